// The number of constellations: the sky's 88, the size of every
// per-constellation table (the constellation file's records, the deep-sky
// filter by constellation).
#pragma once

#include <cstdint>

inline constexpr int32_t kConstellationCount = 88;
