// The VSOP87 series evaluator and the Sun's J2000 vector.
//
// Both read the series held in memory (planet_series_file.h), loading them
// from the program folder on first use. Time arguments are the chart time
// (a UT Julian date or centuries from it) used unchanged: no Delta T.
#pragma once

#include <cstdint>

// Heliocentric position of one record's series.
struct Vsop87Position {
    double L = 0.0;   // longitude, radians, 0 to 2 pi
    double B = 0.0;   // latitude, radians
    double R = 0.0;   // radius vector, au
};

// Sums the 18 series of record (0-8, planet_series_file.h) at T Julian
// centuries from J2000: each coordinate is the sum over powers k = 0..5 of
// t^k times the series' sum of A cos(B + C t), t = T / 10, terms in file
// order; L is then brought into 0 to 2 pi.
// Returns 1, or 0 when the series cannot be loaded (the message is noted,
// solar_messages.h), when a coordinate sums to a value that is not finite
// (a damaged PLANETS.BIN: "Error reading file PLANETS.BIN" is noted) or
// record is outside 0-8; *out is then not written.
// Method: VSOP87 (Bretagnon and Francou 1988).
[[nodiscard]] int EvaluateVsop87Body(int32_t record, double T, Vsop87Position* out);

// EvaluateVsop87Body's sums estimated with a cheaper cosine, each with a
// bound on how far it can lie from what EvaluateVsop87Body gives for the
// same T (L as an angle, up to whole turns). For a step that only needs a
// result rounded coarsely: when the rounding of the whole bounded range is
// one value, it is the rounding of the evaluated sums too.
struct Vsop87Estimate {
    Vsop87Position position;
    double errorL = 0.0;   // radians
    double errorB = 0.0;   // radians
    double errorR = 0.0;   // au
};

// Returns 1, or 0 when the series are not loaded (this never loads them),
// record is outside 0-8, T is not finite or a sum or bound is not finite.
[[nodiscard]] int EstimateVsop87Body(int32_t record, double T, Vsop87Estimate* out);

// The cosine EstimateVsop87Body uses: within 1e-14 of cos x.
double ApproximateCosine(double x);

// While one of these lives, the Earth's series of the date (record 3) are
// summed once per time and the sum is reused by every later evaluation for
// that time: the whole body table needs the Earth for the Sun and each of
// the seven planets. The series must not change meanwhile.
class EarthSeriesMemo {
public:
    EarthSeriesMemo();
    ~EarthSeriesMemo();
    EarthSeriesMemo(const EarthSeriesMemo&) = delete;
    EarthSeriesMemo& operator=(const EarthSeriesMemo&) = delete;
};

// The Sun's geocentric rectangular equatorial coordinates for the equator and
// equinox J2000, au, at the UT Julian date jd: the Earth's J2000 series
// (record 0) turned round (lambda = L + pi, beta = -B) and rotated from the
// VSOP87 ecliptic to the FK5 equator with the VSOP87 rotation matrix.
// Returns 1, or 0 when the series cannot be loaded or sum to a value that is
// not finite (outputs not written; the message is noted).
[[nodiscard]] int ComputeSunVectorJ2000(double jd, double* X, double* Y, double* Z);

// Notes "Error reading file PLANETS.BIN": a body's series gave a result that
// is not a place.
void NoteDamagedPlanetSeries();
