// Rules every field-star plotter shares: the disc size class, the colour
// class of a spectral type or colour index. (Which plotters run is the
// render pass's choice, chart/render_pass.cpp.)
#pragma once

#include <cstdint>

// Disc size class of a magnitude (tenths): classCount - 1 when shrink is on;
// else classCount - 1 - (baseMag - magnitude) / 10 (division truncating
// toward zero), limited to 0..classCount - 1. Class 0 is the largest disc.
int32_t StarDiscSizeClass(int32_t magnitude, int32_t baseMag, int32_t classCount, bool shrink);

// Colour class 1-14 (O0-4, O5-9, B0-4, ... M5-9) of a spectral type text
// such as "A1V+DA", "kA2hF0mF2" or "M1-M2Ia-Iab": the first class letter
// O B A F G K M found (lower-case prefixes and white-dwarf D skipped), its
// digit choosing the half (no digit: the first half). Wolf-Rayet (W) counts
// as O0-4, carbon and S-type stars (C, R, N, S) as M5-9. 0 when the text
// names no class.
uint8_t ColourClassFromSpectralType(const char* type);

// Colour class of a B-V colour index on the main sequence (O5 -0.33 ...
// M5 +1.64). 0 for NaN.
uint8_t ColourClassFromBv(double bv);
