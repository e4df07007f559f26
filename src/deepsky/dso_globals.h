// Start-up values of every deep-sky global.
#pragma once

// Observing-list mode: only the objects of the observing list are drawn.
extern bool g_plotListedDsosOnly;

// Frees the tables and puts the codec tables, flags, plotted list, hooks and
// setting stand-ins back to their start-up values.
void ResetDeepSkyGlobals();
