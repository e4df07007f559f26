// The Sun's position for the chart, and its altitude.
#pragma once

#include <cstdint>

// Sun's topocentric position for the equinox J2000 at the UT Julian date jd
// (the chart time, used unchanged as the time argument: no Delta T, no
// nutation, no aberration), from the planetary series.
// Writes:
//   distance      Earth-Sun distance, au
//   semidiameter  apparent semidiameter, arc seconds (959.63 / distance)
//   ra            right ascension, seconds of time, 0-86400, equinox J2000
//   dec           declination, arc seconds (truncated), equinox J2000
// Returns 1, or 0 when the series cannot be loaded (a failure noted in
// solar_messages.h): ra is then -1.0 (not available) and the other outputs 0.
// Reads ViewParams.siteLatitude and siteLongitude.
// Method: the Earth's VSOP87 D series of the date turned round (lambda =
// L + pi, beta = -B), to the equator with the mean obliquity of the date,
// the topocentric correction (topocentric.h) with the parallax of the
// distance, then the IAU 1976 precession to J2000.
[[nodiscard]] int ComputeSunFromSeries(double jd, float* distance, float* semidiameter, float* ra,
                                       int* dec);

// The Sun for the chart's own uses (its altitude): ComputeSunFromSeries, or,
// when the series cannot be loaded, the low-precision geocentric Sun (mean
// elements and the equation of centre, Meeus ch. 25; about 0.01 degree), so
// a missing data file does not leave the Sun's altitude undefined. A jd
// that is not a number gives distance 1, ra 0, dec 0. The solar body table
// does not use the fallback: there the Sun is marked not available.
void ComputeSunPosition(double jd, float* distance, float* semidiameter, float* ra, int* dec);

// The Sun's altitude in degrees plus 0.7 at the UT Julian date, so that zero
// marks sunrise and sunset (ComputeSunPosition, turned to the horizon by
// SkyToHorizontal of chart/coord_utils.h). Returns 1.
int ComputeSunAltitude(double jd, float* altitude);
