// Start-up values of every deep-sky global.
#pragma once

// Frees the tables and puts the codec tables, flags, plotted list, hooks and
// setting stand-ins back to their start-up values.
void ResetDeepSkyGlobals();
