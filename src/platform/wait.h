// WaitMilliseconds: the short waits of the telescope protocols, the
// clipboard copy, the splash minimum and the timed popup.
//
// The wait ends when the absolute difference of the tick count (tick_count.h)
// from its value at entry reaches ms. Meanwhile the windows keep painting
// (the popup's text and the splash appear), but nothing else runs: user input
// stays queued for afterwards, closes are dropped, and our own timer work
// stands back (event_guard.h).
#pragma once

#include <cstdint>

void WaitMilliseconds(uint32_t ms);
