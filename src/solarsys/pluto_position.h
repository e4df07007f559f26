// Pluto from the 43-term series of plutodat.bin.
#pragma once

#include <cstdint>

// Pluto's heliocentric ecliptic place for the ecliptic and equinox J2000 at
// the Julian date d (time argument used unchanged): l, b radians, r au.
// Returns 1, or 0 when plutodat.bin cannot be loaded (outputs not written).
// Method: Meeus, Astronomical Algorithms, 2nd ed., ch. 37, with that
// edition's constant terms (238.958116 deg, -3.908239 deg, 40.7241346 au),
// which belong with its table.
[[nodiscard]] int ComputePlutoHeliocentric(double d, double* l, double* b, double* r);

// Pluto's record fields for the UT Julian date jd: geocentric astrometric
// place for J2000 (Sun vector of ComputeSunVectorJ2000 plus the light-time
// corrected heliocentric place; no observer correction), distances, phase
// (truncated), unsigned elongation (-9999 outside 0-180 degrees), magnitude
// 5 log10(r Delta) - 1.0, semidiameter 0.5 arc second.
// Returns 1, or 0 when the table or the series cannot be loaded: ra is then
// -1.0 (not available) and the other outputs are not written.
[[nodiscard]] int ComputePlutoPosition(double jd, float* earthDistance, float* sunDistance,
                                       uint8_t* illuminatedPercent, int16_t* elongation,
                                       float* magnitude, float* semidiameter, float* ra,
                                       int32_t* dec);
