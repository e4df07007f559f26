// From the ecliptic and equator of the date to the stored J2000 place.
#pragma once

#include <cstdint>

// Mean obliquity of the ecliptic of the date, radians, at T Julian centuries
// from J2000 (IAU 1976: 84381.448" - 46.8150" T - 0.00059" T^2 + 0.001813" T^3),
// the obliquity that belongs with the IAU 1976 precession used below.
double MeanObliquityOfDate(double T);

// Ecliptic longitude and latitude (radians, mean ecliptic and equinox of the
// date) to right ascension (radians, 0 to 2 pi) and declination (radians),
// with the obliquity eps (radians).
void EclipticToEquatorial(double lambda, double beta, double eps, double* ra, double* dec);

// Carries a right ascension and declination (radians, mean equator and
// equinox of the date jd, UT used unchanged) to J2000 with the IAU 1976
// precession angles (Lieske et al. 1977), and stores it in the system's
// units: raSeconds float seconds of time (below 0 gets 86400 added, above
// 86400 subtracted; exactly 86400 stays), decArcsec int32 arc seconds
// truncated toward zero. The pole is handled like any other point.
void PrecessOfDateToJ2000(double jd, double ra, double dec, float* raSeconds, int32_t* decArcsec);

// Stores a J2000 place (radians) in the system's units: ra degrees x 240 as
// float seconds of time (below 0 gets 86400 added, above 86400 subtracted),
// dec in arc seconds truncated toward zero.
void StoreJ2000Position(double ra, double dec, float* raSeconds, int32_t* decArcsec);
