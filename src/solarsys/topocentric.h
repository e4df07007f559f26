// The observer's corrections shared by the Sun, the planets and the minor
// bodies, and the east/west sign of an elongation.
#pragma once

#include <cstdint>

// Observer terms of the site latitude (ViewParams.siteLatitude, degrees,
// north positive) with the polar-to-equatorial axis ratio 0.99664719 and no
// height: u = atan(0.99664719 tan phi), rho sin phi' = 0.99664719 sin u,
// rho cos phi' = cos u.
void ObserverTerms(double* rhoSinPhi, double* rhoCosPhi);

// Moves a geocentric place (ra, dec radians, read and written) to the
// observer at the site of ViewParams (siteLatitude; siteLongitude degrees,
// WEST positive), for a body distance au from the Earth, at the UT Julian
// date jd: horizontal parallax sin pi = sin(8.794") / distance, hour angle
// from the Greenwich mean sidereal time of jd. The right ascension shift and
// the declination are taken with atan2 of the topocentric components, so a
// body close to a pole or very close to the Earth keeps its hemisphere.
// ra comes back in 0 to 2 pi. A distance that is not positive leaves the
// place unchanged.
// Method: Meeus, Astronomical Algorithms, ch. 40 (the parallax in right
// ascension and declination).
void ApplyTopocentricCorrection(double jd, double distanceAu, double* ra, double* dec);

// The part of ApplyTopocentricCorrection that depends only on the date and
// the site, for callers that move many bodies to the observer for one date
// (the asteroid positions run). ApplyTopocentricTerms then gives exactly the
// bits of ApplyTopocentricCorrection for the same jd and site.
struct TopocentricTerms {
    double rhoSinPhi = 0.0;       // observer terms of ObserverTerms
    double rhoCosPhi = 0.0;
    double sinParallax1Au = 0.0;  // sin(8.794"): the horizontal parallax at 1 au
    double localSidereal = 0.0;   // Greenwich mean sidereal time of jd less the west longitude, radians
};
void PrepareTopocentricTerms(double jd, TopocentricTerms* terms);
void ApplyTopocentricTerms(const TopocentricTerms& terms, double distanceAu, double* ra, double* dec);

// The elongation sign rule: with s the Sun's right ascension and a the
// body's (seconds of time), the body is west of the Sun (the elongation made
// negative) when s >= 43200 and s - 43200 <= a <= s, or when s < 43200 and
// (a <= s or a >= s + 43200). A body exactly at the Sun's right ascension
// counts as west. Returns the elongation with its sign.
int16_t SignElongation(int16_t elongation, float sunRa, float bodyRa);
