// Start-up values of every deep-sky global, and the deep-sky display switches
// that are not saved with the view.
#pragma once

#include <cstdint>

// Observing-list mode ("Show Observing List Only"): true draws only the
// objects on the active observing list (identity bit 5) whose display class
// is not 0, whatever their drawn flag. Not saved; false at start-up.
extern bool g_plotListedDsosOnly;

// "Hide All DSOs  (Primary and Auxiliary)": 1 hides the whole deep-sky layer
// (objects, labels and nebula contours); 0 shows it. Not saved; 0 at start-up.
extern int32_t g_hideAllDsos;

// Frees the tables and puts the codec tables, flags, plotted list, hooks and
// display switches back to their start-up values.
void ResetDeepSkyGlobals();
