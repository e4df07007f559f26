// The millisecond tick count behind every wait, the idle clock, the splash
// minimum and the timed popup.
//
// GetTickCount counts milliseconds from an arbitrary start and wraps at 2^32,
// so callers compare two readings by their unsigned difference. Tests replace
// the source with their own clock; nothing else reads the real clock.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start (the first call), wrapping at 2^32.
uint32_t GetTickCount();

// Replaces the clock (tests); nullptr puts the real clock back.
void SetTickSourceForTest(uint32_t (*source)());
