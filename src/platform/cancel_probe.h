// The one cancel probe of long work (catalogue drawing, list building,
// computing positions, printing).
//
// ProbeForCancel lets Qt process the events that are waiting, behind a guard
// that admits painting only, and reports whether the user asked to stop: Esc
// pressed, or the progress window's Cancel button pressed (for a window
// registered with kCancelClickOrKeys, Esc on that window and Space on its
// focused Cancel count as the press, event_guard.h). A press on Cancel
// stays reported by every later probe until the window goes (or another
// registers its button): a layer that looks only for Esc cannot take it from
// the job that owns the window. Every other key
// is handed back to its window to be handled once the work is done; clicks
// and closes that arrived meanwhile are dropped. A probe inside another guard
// (a wait, a nested probe) processes nothing and reports only a Cancel
// pressed before.
#pragma once

#include <cstdint>

enum CancelRequest : int32_t {
    kCancelNone = 0,
    kCancelEscape = 1,   // Esc was pressed
    kCancelButton = 2,   // the progress window's Cancel was pressed (or its keys)
};

[[nodiscard]] CancelRequest ProbeForCancel();
