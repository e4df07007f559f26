// The Moon from the truncated ELP-2000/82 series held in kMoonCoefficients.
#pragma once

#include <cstdint>

// The Moon's geocentric place on the mean ecliptic and equinox of the date.
struct MoonGeocentric {
    double lambda = 0.0;   // longitude, radians, 0 to 2 pi
    double beta = 0.0;     // latitude, radians
    double distance = 0.0; // centre to centre, km
};

// Sums the lunar series at the UT Julian date jd (used unchanged as the time
// argument). Returns 1, or 0 when g_moonDataLoaded is 0 (*out not written).
// Method: Meeus, Astronomical Algorithms, 2nd ed., ch. 47.
[[nodiscard]] int ComputeMoonGeocentric(double jd, MoonGeocentric* out);

// The Moon's record fields for the UT Julian date jd:
//   earthDistance       km from the Earth's centre
//   sunDistance         the equatorial horizontal parallax, radians
//   semidiameter        topocentric, arc seconds
//   ra, dec             topocentric, J2000 (seconds of time, arc seconds)
// and, only when sunRa > -0.1 (the Sun's right ascension for jd, seconds of
// time; -1.0 when there is none):
//   illuminatedPercent  from the elongation of an approximate Sun
//   elongation          tenths of a degree, negative west of the Sun
//   magnitude           the east/west marker: +1.1 east, -1.1 west
// Reads ViewParams.siteLatitude and siteLongitude. The ecliptic place goes
// to the equator with the mean obliquity of the date, then to the observer
// rigorously (with the Earth's flattening), then to J2000.
// Returns 1, or 0 when the coefficient table is not loaded (nothing written).
[[nodiscard]] int ComputeMoonPosition(double jd, float sunRa, float* earthDistance,
                                      float* sunDistance, uint8_t* illuminatedPercent,
                                      int16_t* elongation, float* magnitude, float* semidiameter,
                                      float* ra, int32_t* dec);
