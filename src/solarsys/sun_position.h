// The Sun's position for the chart.
//
// This is the low-precision geometric Sun (mean longitude, mean anomaly and
// equation of centre on the ecliptic of date, brought to the equinox J2000 and
// turned to the equator with the J2000 obliquity), good to about 0.01 degree
// for several centuries around 2000. A full planetary theory will replace the
// body of ComputeSunPosition later; its signature and units stay as they are.
#pragma once

// Sun's position at the UT Julian date jd (g_deltaT is added to reach the
// dynamical time of the theory).
// Writes:
//   distance      Earth-Sun distance, astronomical units
//   semidiameter  apparent semidiameter, arc seconds (959.63 / distance)
//   ra            right ascension, seconds of time, 0-86400, equinox J2000
//   dec           declination, arc seconds (truncated), equinox J2000
// No failure. Geocentric: the Sun's parallax (under 9 arc seconds) and the
// aberration of light are not applied.
// Method: the solar coordinates of the low-accuracy chapter of Meeus,
// Astronomical Algorithms (2nd ed., ch. 25), with the precession of the
// longitude to J2000 given there.
void ComputeSunPosition(double jd, float* distance, float* semidiameter, float* ra, int* dec);
