// Comets and asteroids: osculating elements to the topocentric J2000 place,
// distances, phase and magnitude for one Julian date.
//
// Callers: read the elements; when their equinox is not 2000 reduce i, node
// and omega with PrecessOrbitalElements; compute the orbit's equatorial
// constants once per object; compute the Sun's vector once per date
// (ComputeSunVectorJ2000, vsop87.h); then call ComputeMinorBodyPosition.
// No state is kept between calls.
#pragma once

#include <cstdint>

#include "solarsys/asteroid_elements.h"
#include "solarsys/topocentric.h"

// One parsed line of the comet file (in the caller's memory).
struct CometElements {
    char name[31] = {};          // the 30 name columns as read, NUL-terminated
    char designation[13] = {};   // columns 30-41 as read, NUL-terminated
    int16_t perihelionYear = 0;
    int16_t perihelionMonth = 0;
    float perihelionDay = 0.0f;
    double q = 0.0;              // perihelion distance, au
    double perihelionJd = 0.0;   // Julian date of perihelion (0 h of the day, taken as UT)
    double e = 0.0;              // eccentricity
    double omega = 0.0;          // argument of perihelion, degrees, equinox J2000 after reading
    double node = 0.0;           // longitude of the ascending node, degrees
    double i = 0.0;              // inclination, degrees
    float g = -99.9f;            // absolute magnitude g; -99.9 blank
    float k = -99.0f;            // activity coefficient k; -99.0 blank
    float equinox = 2000.0f;     // equinox of the elements, years
    int16_t active = 1;          // 0 when the file marks the comet "X"
};

// Object kinds of ComputeMinorBodyPosition.
enum MinorBodyKind : int32_t {
    kMinorComet = 1,
    kMinorAsteroid = 2,
};

inline constexpr float kUnknownMagnitude = -9999.9f;

// Reduces i, node and omega (degrees, read and written) from the ecliptic and
// equinox of fromEquinox to those of toEquinox (years, e.g. 1950.0, 2000.0).
// When the new inclination is zero the node is undefined: the longitude of
// perihelion is kept (advanced by the general precession) and omega is
// unchanged. Method: Meeus, Astronomical Algorithms, ch. 24.
void PrecessOrbitalElements(double* i, double* node, double* omega, float fromEquinox,
                            float toEquinox);

// The orbit's equatorial constants for the J2000 mean obliquity from node and
// i (degrees): a, b, c dimensionless, A, B, C radians in 0 to 2 pi. The
// heliocentric equatorial J2000 place at true anomaly v and radius r is then
// x = r a sin(A + omega + v), y = r b sin(B + omega + v), z = r c sin(C + omega + v).
// Method: Meeus, Astronomical Algorithms, ch. 33.
void ComputeOrbitEquatorialConstants(double node, double i, double* a, double* b, double* c,
                                     double* A, double* B, double* C);

// Eccentric anomaly (radians, -pi to pi) for e below 1 and the mean anomaly
// M in degrees (any value): Newton's method safeguarded by the bisection
// bracket, to the precision of 50 bisection steps (Meeus, Astronomical
// Algorithms, ch. 30, the third method, which an e outside 0 to 1 still uses).
double SolveKeplerEquation(double e, double M);

// True anomaly v (radians, 0 to 2 pi) and heliocentric distance r (au) for
// the eccentricity e, perihelion distance q (au) and t days since perihelion
// (negative before it), by the near-parabolic series (Meeus ch. 35); within
// 0.0001 day of perihelion v = 0, r = q. Where the series does not converge
// the orbit is solved as an ellipse (e below 1) or a hyperbola (e above 1)
// instead. Returns 1, or 0 for a parabola (e = 1) whose series fails, after
// noting "Unable to compute coordinates.  No convergence." (solar_messages.h).
[[nodiscard]] int SolveNearParabolicOrbit(double e, double q, double t, double* v, double* r);

// The object's place for the UT Julian date jd (used unchanged):
//   kind            kMinorComet with comet, or kMinorAsteroid with asteroid
//                   (the other pointer null)
//   a .. C          the orbit constants of ComputeOrbitEquatorialConstants
//   X, Y, Z         the Sun's geocentric equatorial J2000 vector for jd, au
// Writes earthDistance (au), r (heliocentric, au), illuminatedPercent
// (truncated), elongation (0.1 degree, unsigned; -9999 outside 0-180),
// magnitude (H, G system for an asteroid, g + 5 log Delta + k log r for a
// comet; kUnknownMagnitude when the element magnitudes are not both above
// -9), ra (seconds of time, J2000) and dec (arc seconds, J2000), topocentric
// for the site of ViewParams, light time applied once.
// Returns 1, or 0 when the place cannot be computed (outputs partly written,
// not to be used): a comet whose orbit cannot be solved or whose mean motion
// is not a positive number; an asteroid whose epoch year or month is below 1;
// a mismatched kind and pointer.
// Method: Meeus, Astronomical Algorithms, ch. 33.
[[nodiscard]] int ComputeMinorBodyPosition(int32_t kind, double a, double b, double c, double A,
                                           double B, double C, double jd, double X, double Y,
                                           double Z, const CometElements* comet,
                                           const AsteroidElements* asteroid, float* earthDistance,
                                           double* r, uint8_t* illuminatedPercent,
                                           int16_t* elongation, float* magnitude, float* ra,
                                           int32_t* dec);

// The geocentric part of ComputeMinorBodyPosition: the light-time corrected
// geocentric equatorial J2000 vector (au) and heliocentric distance, before
// the observer's correction. Same failures, returns 1 or 0.
[[nodiscard]] int ComputeMinorBodyGeocentric(int32_t kind, double a, double b, double c, double A,
                                             double B, double C, double jd, double X, double Y,
                                             double Z, const CometElements* comet,
                                             const AsteroidElements* asteroid, double geo[3],
                                             double* r);

// What ComputeAsteroidPlaces needs of the date, computed once for many
// objects: the Sun's vector and distance and the observer's terms for jd and
// the site of ViewParams.
struct MinorBodyDate {
    double jd = 0.0;               // UT Julian date
    double X = 0.0;                // the Sun's geocentric equatorial J2000 vector, au
    double Y = 0.0;
    double Z = 0.0;
    double R = 0.0;                // the Sun's distance from the Earth, au
    TopocentricTerms site;         // observer terms and sidereal angle of jd
};
void PrepareMinorBodyDate(double jd, double X, double Y, double Z, MinorBodyDate* date);

// One place of ComputeAsteroidPlaces: the outputs of ComputeMinorBodyPosition
// and its result (ok 1 or 0).
struct MinorBodyPlace {
    int32_t ok = 0;
    float earthDistance = 0.0f;    // au
    double r = 0.0;                // heliocentric distance, au
    uint8_t illuminatedPercent = 0;
    int16_t elongation = -9999;    // 0.1 degree, unsigned; -9999 none
    float magnitude = kUnknownMagnitude;
    float ra = 0.0f;               // seconds of time, J2000
    int32_t dec = 0;               // arc seconds, J2000
};

// The places of count asteroids for the date, each with exactly the bits of
// ComputeMinorBodyPosition for the orbit constants of its elements (elements
// of another equinox reduced to 2000.0 first, on a copy). The work of the
// date is done once in date; the asteroid positions run calls this with a
// block of records. Outputs of a place whose ok is 0 are not to be used.
void ComputeAsteroidPlaces(const MinorBodyDate& date, int32_t count, const AsteroidElements* elements,
                           MinorBodyPlace* places);

// The light-time step's distance at date.jd (before its light time) of an
// asteroid, as ComputeAsteroidPlaces takes it: exactly, in double before the
// rounding to float, and as the cheap estimate with its proven bound (the
// exact value lies within bound of distance). ComputeAsteroidPlaces uses the
// estimate's float when distance - bound and distance + bound round to the
// same float. Return 1, or 0 when the place cannot be computed (exact) or
// the estimate is not to be used (unusual elements, values not finite).
[[nodiscard]] int AsteroidEarthDistanceAtDate(const MinorBodyDate& date, const AsteroidElements& elements,
                                              double* distance);
[[nodiscard]] int EstimateAsteroidEarthDistance(const MinorBodyDate& date, const AsteroidElements& elements,
                                                double* distance, double* bound);
