// Comets and asteroids from their osculating elements.
#include "solarsys/minor_body.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "solarsys/light_time_estimate.h"
#include "solarsys/precession.h"
#include "solarsys/solar_messages.h"
#include "solarsys/topocentric.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kGaussK = 0.01720209895;            // Gaussian gravitational constant, rad/day
constexpr double kMeanMotionAt1Au = 0.9856076686;    // degrees per day at a = 1 au
constexpr double kLightDaysPerAu = 0.0057755183;
constexpr double kObliquityJ2000Arcsec = 84381.448;
constexpr double kPerihelionWindowDays = 0.0001;     // v = 0 and r = q this close to perihelion
constexpr double kSeriesTolerance = 1.0e-10;
constexpr double kNearParabolicLimit = 0.98;         // from this eccentricity on, the series
constexpr char kNoConvergence[] = "Unable to compute coordinates.  No convergence.";

double ClampUnit(double x)
{
    return x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x);
}

double Reduce360(double deg)
{
    return std::fmod(std::fmod(deg, 360.0) + 360.0, 360.0);
}

// The mean anomaly M (degrees, any value) as m in 0 to pi (radians) and the
// sign f (1 or -1) of the eccentric anomaly: the solution for M is f times
// that for m. Shared by the exact solver and the distance estimate, so that
// both start from the same bits.
[[gnu::always_inline]] inline void ReduceMeanAnomaly(double M, double* mOut, double* fOut)
{
    double m = M * kDegToRad;
    double f = m < 0.0 ? -1.0 : 1.0;
    const double turns = std::fabs(m) / kTwoPi;
    m = f * kTwoPi * (turns - std::floor(turns));
    if (m < 0.0)
        m += kTwoPi;
    if (m > kPi) {
        f = -1.0;
        m = kTwoPi - m;
    } else {
        f = 1.0;
    }
    *mOut = m;
    *fOut = f;
}

// The near-parabolic series; false when it does not converge.
bool NearParabolicSeries(double e, double q, double t, double* v)
{
    const double q1 = kGaussK * std::sqrt((1.0 + e) / q) / (2.0 * q);
    const double g = (1.0 - e) / (1.0 + e);
    const double q2 = q1 * t;
    double s = 2.0 / (3.0 * std::fabs(q2));
    s = 2.0 / std::tan(2.0 * std::atan(std::cbrt(std::tan(std::atan(s) / 2.0))));
    if (t < 0.0)
        s = -s;
    for (int pass = 1;; ++pass) {
        const double s0 = s;
        double z = 1.0;
        const double y = s * s;
        double g1 = -y * s;
        double q3 = q2 + 2.0 * g * s * y / 3.0;
        double f = 0.0;
        do {
            z += 1.0;
            g1 = -g1 * g * y;
            f = g1 * (z - (z + 1.0) * g) / (2.0 * z + 1.0);
            q3 += f;
            if (z > 70.0 || std::fabs(f) > 10000.0 || !std::isfinite(f))
                return false;
        } while (std::fabs(f) > kSeriesTolerance);
        if (pass > 70)
            return false;
        for (int n = 0; n < 1000; ++n) {
            const double s1 = s;
            s = (2.0 * s * s * s / 3.0 + q3) / (s * s + 1.0);
            if (std::fabs(s - s1) < kSeriesTolerance)
                break;
        }
        if (!std::isfinite(s))
            return false;
        if (std::fabs(s - s0) < kSeriesTolerance)
            break;
    }
    *v = 2.0 * std::atan(s);
    return true;
}

// The hyperbolic Kepler equation e sinh H - H = M (radians) by Newton's
// method kept inside a bracket, where it falls back to halving.
double SolveHyperbolicKepler(double e, double M)
{
    const double m = std::fabs(M);
    double lo = 0.0;
    double hi = std::asinh(m / (e - 1.0));   // e sinh H - H >= (e - 1) sinh H
    double H = std::asinh(m / e);            // e sinh H - H < M here
    for (int n = 0; n < 200; ++n) {
        const double f = e * std::sinh(H) - H - m;
        if (f > 0.0)
            hi = H;
        else
            lo = H;
        double next = H - f / (e * std::cosh(H) - 1.0);
        if (!(next > lo && next < hi))
            next = 0.5 * (lo + hi);
        if (std::fabs(next - H) <= 1.0e-15 * (1.0 + std::fabs(H))) {
            H = next;
            break;
        }
        H = next;
    }
    return M < 0.0 ? -H : H;
}

// Heliocentric distance and true anomaly of an orbit given by q and e at t
// days from perihelion, by the elliptic or hyperbolic Kepler equation.
void KeplerOrbit(double e, double q, double t, double* v, double* r)
{
    if (e < 1.0) {
        const double a = q / (1.0 - e);
        const double M = kMeanMotionAt1Au / (a * std::sqrt(a)) * t;
        const double E = SolveKeplerEquation(e, M);
        *v = 2.0 * std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * std::tan(E / 2.0));
        *r = a * (1.0 - e * std::cos(E));
    } else {
        const double a = q / (e - 1.0);
        const double M = kGaussK / (a * std::sqrt(a)) * t;
        const double H = SolveHyperbolicKepler(e, M);
        *v = 2.0 * std::atan(std::sqrt((e + 1.0) / (e - 1.0)) * std::tanh(H / 2.0));
        *r = a * (e * std::cosh(H) - 1.0);
    }
    if (*v < 0.0)
        *v += kTwoPi;
}

struct OrbitConstants {
    double a, b, c, A, B, C;
};

// The orbit's plane as two unit vectors, the equatorial J2000 directions
// of the ascending node (F, G, H) and of the point 90 degrees further along
// the orbit (P, Q, R): the place at the angle u from the node is
// r (cos u (F, G, H) + sin u (P, Q, R)). Mathematically a sin A = F and
// a cos A = P, and so on (A is the angle of (F, P)).
struct OrbitAxes {
    double F, G, H, P, Q, R;
};

// ComputeOrbitEquatorialConstants, with the axes it starts from.
void ComputeOrbitConstantsAndAxes(double node, double i, OrbitConstants* k, OrbitAxes* axes)
{
    const double eps = kObliquityJ2000Arcsec * kArcsecToRad;
    const double se = std::sin(eps);
    const double ce = std::cos(eps);
    const double sn = std::sin(node * kDegToRad);
    const double cn = std::cos(node * kDegToRad);
    const double si = std::sin(i * kDegToRad);
    const double ci = std::cos(i * kDegToRad);
    const double F = cn;
    const double G = sn * ce;
    const double H = sn * se;
    const double P = -sn * ci;
    const double Q = cn * ci * ce - si * se;
    const double R = cn * ci * se + si * ce;
    double angleA = std::fabs(std::atan2(F, P));
    double angleB = std::fabs(std::atan2(G, Q));
    double angleC = std::fabs(std::atan2(H, R));
    if (cn < 0.0)
        angleA = -angleA;
    if (sn < 0.0) {
        angleB = -angleB;
        angleC = -angleC;
    }
    k->A = angleA < 0.0 ? angleA + kTwoPi : angleA;
    k->B = angleB < 0.0 ? angleB + kTwoPi : angleB;
    k->C = angleC < 0.0 ? angleC + kTwoPi : angleC;
    k->a = std::sqrt(F * F + P * P);
    k->b = std::sqrt(G * G + Q * Q);
    k->c = std::sqrt(H * H + R * R);
    axes->F = F;
    axes->G = G;
    axes->H = H;
    axes->P = P;
    axes->Q = Q;
    axes->R = R;
}

// The parts of an asteroid's motion that do not change with the date, shared
// by both passes of the light-time step.
struct AsteroidMotion {
    double epoch;           // Julian date of the elements (UT)
    double n;               // mean motion, degrees per day
    double anomalyFactor;   // sqrt((1 + e) / (1 - e)): tan(v/2) over tan(E/2)
    double omegaRad;        // argument of perihelion, radians
};

// False when the asteroid's elements cannot be computed.
bool PrepareAsteroidMotion(const AsteroidElements& el, AsteroidMotion* m)
{
    if (el.epochYear < 1 || el.epochMonth < 1 || !(el.a > 0.0) || !(el.e >= 0.0 && el.e < 1.0))
        return false;
    m->epoch = JulianDateFromCalendar(el.epochYear, el.epochMonth, el.epochDay, 0, 0, 0, 1, 0);
    m->n = kMeanMotionAt1Au / (el.a * std::sqrt(el.a));
    m->anomalyFactor = std::sqrt((1.0 + el.e) / (1.0 - el.e));
    m->omegaRad = el.omega * kDegToRad;
    return true;
}

// The heliocentric equatorial J2000 place from the true anomaly v and the
// radius r; false when it is not finite.
bool PlaceInOrbit(const OrbitConstants& k, double w, double r, double xyz[3])
{
    xyz[0] = r * k.a * std::sin(k.A + w);
    xyz[1] = r * k.b * std::sin(k.B + w);
    xyz[2] = r * k.c * std::sin(k.C + w);
    return std::isfinite(xyz[0]) && std::isfinite(xyz[1]) && std::isfinite(xyz[2]);
}

// An asteroid's eccentric anomaly (radians) at the Julian date d.
double AsteroidEccentricAnomaly(const AsteroidElements& el, const AsteroidMotion& m, double d)
{
    return SolveKeplerEquation(el.e, el.M + m.n * (d - m.epoch));
}

// An asteroid's heliocentric equatorial J2000 place and distance at the
// eccentric anomaly E.
bool AsteroidPlaceAtAnomaly(const AsteroidElements& el, const AsteroidMotion& m, const OrbitConstants& k, double E,
                            double xyz[3], double* r)
{
    const double v = 2.0 * std::atan(m.anomalyFactor * std::tan(E / 2.0));
    *r = el.a * (1.0 - el.e * std::cos(E));
    return PlaceInOrbit(k, m.omegaRad + v, *r, xyz);
}

// An asteroid's heliocentric equatorial J2000 place at the Julian date d.
bool AsteroidHeliocentric(const AsteroidElements& el, const AsteroidMotion& m, const OrbitConstants& k, double d,
                          double xyz[3], double* r)
{
    return AsteroidPlaceAtAnomaly(el, m, k, AsteroidEccentricAnomaly(el, m, d), xyz, r);
}

// Heliocentric equatorial J2000 place at the Julian date d; false when the
// orbit cannot be solved.
bool Heliocentric(int32_t kind, const OrbitConstants& k, double d, const CometElements* comet,
                  const AsteroidElements* asteroid, double xyz[3], double* r)
{
    if (kind == kMinorAsteroid) {
        AsteroidMotion m;
        return PrepareAsteroidMotion(*asteroid, &m) && AsteroidHeliocentric(*asteroid, m, k, d, xyz, r);
    }
    double v = 0.0;
    const CometElements& el = *comet;
    if (!(el.q > 0.0) || !(el.e >= 0.0))
        return false;
    if (el.e < kNearParabolicLimit) {
        const double a = el.q / (1.0 - el.e);
        const double n = kMeanMotionAt1Au / (a * std::sqrt(a));
        if (!(n > 0.0))
            return false;
        const double E = SolveKeplerEquation(el.e, n * (d - el.perihelionJd));
        v = 2.0 * std::atan(std::sqrt((1.0 + el.e) / (1.0 - el.e)) * std::tan(E / 2.0));
        *r = el.q * (1.0 + el.e) / (1.0 + el.e * std::cos(v));
    } else if (!SolveNearParabolicOrbit(el.e, el.q, d - el.perihelionJd, &v, r)) {
        return false;
    }
    return PlaceInOrbit(k, el.omega * kDegToRad + v, *r, xyz);
}

// The distance from the Earth of the heliocentric place xyz.
double EarthDistanceExact(const MinorBodyDate& date, const double xyz[3])
{
    const double X = date.X, Y = date.Y, Z = date.Z;
    return std::sqrt((X + xyz[0]) * (X + xyz[0]) + (Y + xyz[1]) * (Y + xyz[1]) + (Z + xyz[2]) * (Z + xyz[2]));
}

// The same rounded to float, as the light time takes it.
float EarthDistance(const MinorBodyDate& date, const double xyz[3])
{
    return static_cast<float>(EarthDistanceExact(date, xyz));
}

// CheapSinCos holds its error below 1e-14 for |x| below
// kCheapTrigLimit; the cheap place takes it only there.
using solarsys_detail::CheapSinCos;
constexpr double kCheapTrigLimit = 1.0e5;

// The light-time step takes the asteroid's distance at jd only as a float,
// and that rounding hides the last digits of the place: a cheap place with
// a bound on its distance from the exact one decides the float whenever the
// bound leaves one float possible.
//
// The cheap place solves Kepler's equation by four steps of Halley's method
// with CheapSinCos and measures the residual g; as the equation's slope is
// at least 1 - e, the root lies within (|g| + its rounding) / (1 - e), and
// the exact solver's answer, which stops at a step of a few units of the
// last place, within 1e-14 / (1 - e) + 4e-15 of it. (Where that solver
// meets its step limit instead, it has long been halving a bracket against
// the root, and its answer still lies far within that allowance: its test
// holds it there over orbits chosen to reach the limit.) The place in the
// orbit's plane is a (cos E - e), a sqrt(1 - e^2) sin E (the same point as
// r and the true anomaly v), turned by omega onto the orbit's axes: it
// moves by at most 1.5 a per radian of E. Every other rounding, of either
// computation (the library's calls within a unit or two of the last place,
// CheapSinCos within 1e-14), stays far below 1e-12 of the sizes
// involved. A residual that stays large (an orbit Halley's method has not
// solved in four steps) only widens the bound, and the exact place is taken.
constexpr int32_t kEstimateGroup = 32;

// The estimate for n (at most kEstimateGroup) asteroids side by side, each
// step over all of them before the next (loops without branches that the
// compiler runs several asteroids at a time). bound[j] is not a number when
// asteroid j's elements are unusual or a value is not finite: the caller
// then computes the exact place.
void EstimateAsteroidDistances(const MinorBodyDate& date, int32_t n, const AsteroidElements* const* el,
                               const AsteroidMotion* const* m, const OrbitAxes* const* axes, double* distance,
                               double* bound)
{
    // The elements side by side (the loops below then run two asteroids at
    // a time on the vector unit).
    double ecc[kEstimateGroup], mm[kEstimateGroup], sign[kEstimateGroup], E[kEstimateGroup];
    double axis[kEstimateGroup], minorRatio[kEstimateGroup], omega[kEstimateGroup];
    double F[kEstimateGroup], G[kEstimateGroup], H[kEstimateGroup];
    double P[kEstimateGroup], Q[kEstimateGroup], R[kEstimateGroup];
    double usable[kEstimateGroup];   // 0 or a quiet not-a-number added to the bound
    double square[kEstimateGroup], residual[kEstimateGroup];
    for (int32_t j = 0; j < n; ++j) {
        const double e = el[j]->e;
        ReduceMeanAnomaly(el[j]->M + m[j]->n * (date.jd - m[j]->epoch), &mm[j], &sign[j]);
        const bool ok = el[j]->a < 1.0e100 && e < 0.999 && std::fabs(m[j]->omegaRad) < kCheapTrigLimit &&
                        mm[j] >= 0.0 && mm[j] <= kPi;
        usable[j] = ok ? 0.0 : std::numeric_limits<double>::quiet_NaN();
        ecc[j] = ok ? e : 0.0;
        mm[j] = ok ? mm[j] : 0.0;
        axis[j] = ok ? el[j]->a : 0.0;
        // sqrt(1 - e^2), within a few units of the last place.
        minorRatio[j] = ok ? (1.0 - e) * m[j]->anomalyFactor : 0.0;
        omega[j] = ok ? m[j]->omegaRad : 0.0;
        F[j] = axes[j]->F;
        G[j] = axes[j]->G;
        H[j] = axes[j]->H;
        P[j] = axes[j]->P;
        Q[j] = axes[j]->Q;
        R[j] = axes[j]->R;
    }
    for (int32_t j = 0; j < n; ++j) {
        double s = 0.0, c = 0.0;
        CheapSinCos(mm[j], &s, &c);
        E[j] = mm[j] + ecc[j] * s;
    }
    // Halley's method: the error cubed at each step.
    for (int step = 0; step < 4; ++step) {
        for (int32_t j = 0; j < n; ++j) {
            double s = 0.0, c = 0.0;
            CheapSinCos(E[j], &s, &c);
            const double g = E[j] - ecc[j] * s - mm[j];
            const double slope = 1.0 - ecc[j] * c;
            const double next = E[j] - 2.0 * g * slope / (2.0 * slope * slope - g * (ecc[j] * s));
            E[j] = std::min(std::max(next, 0.0), kPi);
        }
    }
    const double X = date.X, Y = date.Y, Z = date.Z;
    for (int32_t j = 0; j < n; ++j) {
        const double e = ecc[j];
        double sE = 0.0, cE = 0.0;
        CheapSinCos(E[j], &sE, &cE);
        residual[j] = std::fabs(E[j] - e * sE - mm[j]);
        // r cos v and r sin v, turned by omega to r cos u and r sin u.
        const double rCosV = axis[j] * (cE - e);
        const double rSinV = axis[j] * minorRatio[j] * (sign[j] * sE);
        double sW = 0.0, cW = 0.0;
        CheapSinCos(omega[j], &sW, &cW);
        const double rCosU = cW * rCosV - sW * rSinV;
        const double rSinU = sW * rCosV + cW * rSinV;
        const double x = X + (F[j] * rCosU + P[j] * rSinU);
        const double y = Y + (G[j] * rCosU + Q[j] * rSinU);
        const double z = Z + (H[j] * rCosU + R[j] * rSinU);
        square[j] = x * x + y * y + z * z;
    }
    for (int32_t j = 0; j < n; ++j) {
        const double e = ecc[j];
        const double d = std::sqrt(square[j]);
        // The root within (|g| + 4e-14) / (1 - e) of the cheap E, the exact
        // solver's E within 1e-14 / (1 - e) + 4e-15 of it: together, doubled.
        const double anomalyError = 2.0 * ((residual[j] + 5.0e-14) / (1.0 - e) + 4.0e-15);
        distance[j] = d;
        bound[j] = 1.5 * axis[j] * anomalyError + 1.0e-12 * (axis[j] * (1.0 + e) + date.R + d) + usable[j];
    }
}

// The J2000 elements, motion and orbit constants of an asteroid for its
// places; false when it cannot be computed.
bool PrepareAsteroid(const AsteroidElements& given, AsteroidElements* el, AsteroidMotion* m, OrbitConstants* k,
                     OrbitAxes* axes)
{
    *el = given;
    if (static_cast<int32_t>(el->equinox) != 2000)
        PrecessOrbitalElements(&el->i, &el->node, &el->omega, el->equinox, 2000.0f);
    ComputeOrbitConstantsAndAxes(el->node, el->i, k, axes);
    return PrepareAsteroidMotion(*el, m);
}

// Steps from the light-time corrected geocentric vector geo and the
// heliocentric distance r on: the topocentric place, distances, phase,
// elongation and magnitude.
void FinishPlace(const MinorBodyDate& date, int32_t kind, const double geo[3], double rr,
                 const CometElements* comet, const AsteroidElements* asteroid, MinorBodyPlace* out)
{
    const float deltaF = static_cast<float>(std::sqrt(geo[0] * geo[0] + geo[1] * geo[1] + geo[2] * geo[2]));
    out->earthDistance = deltaF;
    out->r = rr;
    const double delta = deltaF;
    double alpha = std::atan2(geo[1], geo[0]);
    double decl = std::asin(ClampUnit(geo[2] / delta));
    ApplyTopocentricTerms(date.site, delta, &alpha, &decl);
    StoreJ2000Position(alpha, decl, &out->ra, &out->dec);

    const double R = date.R;
    const double phase = std::acos(ClampUnit((rr * rr + delta * delta - R * R) / (2.0 * rr * delta)));
    const double psi =
        std::acos(ClampUnit((R * R + delta * delta - rr * rr) / (2.0 * R * delta))) * kRadToDeg;
    out->elongation = psi >= 0.0 && psi < 180.0 ? static_cast<int16_t>(10.0 * psi + 0.5) : -9999;
    out->illuminatedPercent = static_cast<uint8_t>(50.0 * std::cos(phase) + 50.0);

    out->magnitude = kUnknownMagnitude;
    if (kind == kMinorAsteroid && asteroid->H > -9.0f && asteroid->G > -9.0f) {
        const double tanHalf = std::tan(phase / 2.0);
        const double phi1 = std::exp(-3.33 * std::pow(tanHalf, 0.63));
        const double phi2 = std::exp(-1.87 * std::pow(tanHalf, 1.22));
        const double G = asteroid->G;
        out->magnitude = static_cast<float>(asteroid->H + 5.0 * std::log10(rr * delta) -
                                            2.5 * std::log10((1.0 - G) * phi1 + G * phi2));
    } else if (kind == kMinorComet && comet->g > -9.0f && comet->k > -9.0f) {
        out->magnitude = static_cast<float>(comet->g + 5.0 * std::log10(delta) + comet->k * std::log10(rr));
    }
}

}  // namespace

void PrecessOrbitalElements(double* i, double* node, double* omega, float fromEquinox,
                            float toEquinox)
{
    const double T = (static_cast<double>(fromEquinox) - 2000.0) / 100.0;
    const double t = (static_cast<double>(toEquinox) - static_cast<double>(fromEquinox)) / 100.0;
    const double eta = ((47.0029 - 0.06603 * T + 0.000598 * T * T) * t +
                        (-0.033015 + 0.000598 * T) * t * t + 0.00006 * t * t * t) *
                       kArcsecToRad;
    const double piDeg = 174.0 + (52.0 + (34.982 + 3289.4789 * T + 0.60622 * T * T -
                                          (869.80885 + 0.50491 * T) * t + 0.03536 * t * t) /
                                             60.0) /
                                     60.0;
    const double p = ((5029.0966 + 2.22226 * T - 0.000042 * T * T) * t +
                      (1.11113 - 0.000042 * T) * t * t - 0.000006 * t * t * t) /
                     3600.0;   // degrees
    const double psi = (piDeg + p) * kDegToRad;
    const double Pi = piDeg * kDegToRad;
    const double inc = *i * kDegToRad;
    const double nodeMinusPi = *node * kDegToRad - Pi;
    const double cosI = std::cos(inc) * std::cos(eta) + std::sin(inc) * std::sin(eta) * std::cos(nodeMinusPi);
    const double S = std::sin(inc) * std::sin(nodeMinusPi);
    const double K = -std::sin(eta) * std::cos(inc) + std::cos(eta) * std::sin(inc) * std::cos(nodeMinusPi);
    const double newInc = std::atan2(std::sqrt(S * S + K * K), cosI);
    const double sinNewInc = std::sin(newInc);
    if (sinNewInc < 1.0e-12) {
        // The orbit lies in the new ecliptic: the node is undefined, so keep
        // the longitude of perihelion, advanced by the precession in longitude.
        *i = newInc * kRadToDeg;
        *node = Reduce360(*node + p);
        return;
    }
    const double newNode = std::atan2(S, K) + psi;
    const double deltaOmega =
        std::atan2(-std::sin(eta) * std::sin(nodeMinusPi) / sinNewInc,
                   std::cos(newNode - psi) * std::cos(nodeMinusPi) +
                       std::cos(eta) * std::sin(newNode - psi) * std::sin(nodeMinusPi));
    *i = newInc * kRadToDeg;
    *node = Reduce360(newNode * kRadToDeg + 360.0);
    *omega = Reduce360(*omega + deltaOmega * kRadToDeg + 360.0);
}

void ComputeOrbitEquatorialConstants(double node, double i, double* a, double* b, double* c,
                                     double* A, double* B, double* C)
{
    OrbitConstants k;
    OrbitAxes axes;
    ComputeOrbitConstantsAndAxes(node, i, &k, &axes);
    *a = k.a;
    *b = k.b;
    *c = k.c;
    *A = k.A;
    *B = k.B;
    *C = k.C;
}

double SolveKeplerEquation(double e, double M)
{
    double m = 0.0;
    double f = 0.0;
    ReduceMeanAnomaly(M, &m, &f);
    if (e >= 0.0 && e < 1.0) {
        // Newton's method kept inside the bracket [0, pi] that holds the root
        // for m in [0, pi], halving the bracket whenever a step would leave
        // it: the bisection's answer to the last bit in a handful of steps.
        double lo = 0.0;
        double hi = kPi;
        double E = m + e * std::sin(m);
        for (int n = 0; n < 60; ++n) {
            const double g = E - e * std::sin(E) - m;
            if (g > 0.0)
                hi = E;
            else
                lo = E;
            if (g == 0.0)
                break;
            const double next = E - g / (1.0 - e * std::cos(E));
            const double step = next > lo && next < hi ? next : 0.5 * (lo + hi);
            const bool done = std::fabs(step - E) <= 4e-16 * (1.0 + E);
            E = step;
            if (done)
                break;
        }
        return f * E;
    }
    double E = kPi / 2.0;
    double D = kPi / 4.0;
    for (int n = 0; n < 50; ++n) {
        if (m - (E - e * std::sin(E)) > 0.0)
            E += D;
        else
            E -= D;
        D /= 2.0;
    }
    return f * E;
}

int SolveNearParabolicOrbit(double e, double q, double t, double* v, double* r)
{
    if (t > -kPerihelionWindowDays && t < kPerihelionWindowDays) {
        *v = 0.0;
        *r = q;
        return 1;
    }
    double anomaly = 0.0;
    if (NearParabolicSeries(e, q, t, &anomaly)) {
        *r = q * (1.0 + e) / (1.0 + e * std::cos(anomaly));
        *v = anomaly < 0.0 ? anomaly + kTwoPi : anomaly;
        return 1;
    }
    if (e != 1.0 && q > 0.0 && e > 0.0) {
        KeplerOrbit(e, q, t, v, r);
        if (std::isfinite(*v) && std::isfinite(*r))
            return 1;
    }
    NoteSolarMessage(kNoConvergence);
    return 0;
}

void PrepareMinorBodyDate(double jd, double X, double Y, double Z, MinorBodyDate* date)
{
    date->jd = jd;
    date->X = X;
    date->Y = Y;
    date->Z = Z;
    date->R = std::sqrt(X * X + Y * Y + Z * Z);
    PrepareTopocentricTerms(jd, &date->site);
}

int ComputeMinorBodyGeocentric(int32_t kind, double a, double b, double c, double A, double B,
                               double C, double jd, double X, double Y, double Z,
                               const CometElements* comet, const AsteroidElements* asteroid,
                               double geo[3], double* r)
{
    if ((kind == kMinorComet && comet == nullptr) ||
        (kind == kMinorAsteroid && asteroid == nullptr) ||
        (kind != kMinorComet && kind != kMinorAsteroid))
        return 0;
    const OrbitConstants k{a, b, c, A, B, C};
    MinorBodyDate date;
    date.X = X;
    date.Y = Y;
    date.Z = Z;
    double xyz[3];
    if (!Heliocentric(kind, k, jd, comet, asteroid, xyz, r))
        return 0;
    const float delta = EarthDistance(date, xyz);
    if (!Heliocentric(kind, k, jd - delta * kLightDaysPerAu, comet, asteroid, xyz, r))
        return 0;
    geo[0] = X + xyz[0];
    geo[1] = Y + xyz[1];
    geo[2] = Z + xyz[2];
    return 1;
}

int ComputeMinorBodyPosition(int32_t kind, double a, double b, double c, double A, double B,
                             double C, double jd, double X, double Y, double Z,
                             const CometElements* comet, const AsteroidElements* asteroid,
                             float* earthDistance, double* r, uint8_t* illuminatedPercent,
                             int16_t* elongation, float* magnitude, float* ra, int32_t* dec)
{
    double geo[3];
    if (!ComputeMinorBodyGeocentric(kind, a, b, c, A, B, C, jd, X, Y, Z, comet, asteroid, geo, r))
        return 0;
    MinorBodyDate date;
    PrepareMinorBodyDate(jd, X, Y, Z, &date);
    MinorBodyPlace place;
    FinishPlace(date, kind, geo, *r, comet, asteroid, &place);
    *earthDistance = place.earthDistance;
    *illuminatedPercent = place.illuminatedPercent;
    *elongation = place.elongation;
    *magnitude = place.magnitude;
    *ra = place.ra;
    *dec = place.dec;
    return 1;
}

void ComputeAsteroidPlaces(const MinorBodyDate& date, int32_t count, const AsteroidElements* elements,
                           MinorBodyPlace* places)
{
    // Each step runs over a group of asteroids before the next step starts:
    // a place is one long chain of dependent library calls, and the calls of
    // different asteroids side by side keep the processor busy while each
    // waits for its results. Every asteroid still goes through exactly the
    // operations of ComputeMinorBodyPosition.
    constexpr int32_t kGroup = kEstimateGroup;
    struct Work {
        AsteroidElements el;
        OrbitConstants k;
        OrbitAxes axes;
        AsteroidMotion m;
        double d;          // the date of the current pass
        double E;          // eccentric anomaly of the current pass, radians
        double xyz[3];
        double r;
        bool ok;
    };
    Work work[kGroup];
    for (int32_t first = 0; first < count; first += kGroup) {
        const int32_t n = std::min(kGroup, count - first);
        for (int32_t j = 0; j < n; ++j) {
            Work& w = work[j];
            places[first + j].ok = 0;
            w.ok = PrepareAsteroid(elements[first + j], &w.el, &w.m, &w.k, &w.axes);
            w.d = date.jd;
        }
        // The light time from the distance at jd: the estimate's float when
        // its bound decides it, else the exact place's (the same float).
        const AsteroidElements* els[kGroup];
        const AsteroidMotion* motions[kGroup];
        const OrbitAxes* constants[kGroup];
        double distance[kGroup], bound[kGroup];
        int32_t usable = 0;
        int32_t index[kGroup];
        for (int32_t j = 0; j < n; ++j) {
            if (!work[j].ok)
                continue;
            els[usable] = &work[j].el;
            motions[usable] = &work[j].m;
            constants[usable] = &work[j].axes;
            index[usable++] = j;
        }
        EstimateAsteroidDistances(date, usable, els, motions, constants, distance, bound);
        bool exact[kGroup];
        for (int32_t j = 0; j < n; ++j)
            exact[j] = false;
        for (int32_t u = 0; u < usable; ++u) {
            const int32_t j = index[u];
            Work& w = work[j];
            float delta = 0.0f;
            if (solarsys_detail::DecidedFloat(distance[u], bound[u], &delta))
                w.d = date.jd - delta * kLightDaysPerAu;
            else
                exact[j] = true;
        }
        for (int32_t j = 0; j < n; ++j) {
            Work& w = work[j];
            if (w.ok && exact[j])
                w.E = AsteroidEccentricAnomaly(w.el, w.m, w.d);
        }
        for (int32_t j = 0; j < n; ++j) {
            Work& w = work[j];
            if (!w.ok || !exact[j])
                continue;
            w.ok = AsteroidPlaceAtAnomaly(w.el, w.m, w.k, w.E, w.xyz, &w.r);
            if (w.ok) {
                const float delta = EarthDistance(date, w.xyz);
                w.d = date.jd - delta * kLightDaysPerAu;
            }
        }
        // The place at jd less the light time.
        for (int32_t j = 0; j < n; ++j) {
            Work& w = work[j];
            if (w.ok)
                w.E = AsteroidEccentricAnomaly(w.el, w.m, w.d);
        }
        for (int32_t j = 0; j < n; ++j) {
            Work& w = work[j];
            if (w.ok)
                w.ok = AsteroidPlaceAtAnomaly(w.el, w.m, w.k, w.E, w.xyz, &w.r);
        }
        for (int32_t j = 0; j < n; ++j) {
            Work& w = work[j];
            if (!w.ok)
                continue;
            const double geo[3] = {date.X + w.xyz[0], date.Y + w.xyz[1], date.Z + w.xyz[2]};
            FinishPlace(date, kMinorAsteroid, geo, w.r, nullptr, &w.el, &places[first + j]);
            places[first + j].ok = 1;
        }
    }
}

int AsteroidEarthDistanceAtDate(const MinorBodyDate& date, const AsteroidElements& elements, double* distance)
{
    AsteroidElements el;
    AsteroidMotion m;
    OrbitConstants k;
    OrbitAxes axes;
    double xyz[3];
    double r = 0.0;
    if (!PrepareAsteroid(elements, &el, &m, &k, &axes) || !AsteroidHeliocentric(el, m, k, date.jd, xyz, &r))
        return 0;
    *distance = EarthDistanceExact(date, xyz);
    return 1;
}

int EstimateAsteroidEarthDistance(const MinorBodyDate& date, const AsteroidElements& elements, double* distance,
                                  double* bound)
{
    AsteroidElements el;
    AsteroidMotion m;
    OrbitConstants k;
    OrbitAxes axes;
    if (!PrepareAsteroid(elements, &el, &m, &k, &axes))
        return 0;
    const AsteroidElements* pe = &el;
    const AsteroidMotion* pm = &m;
    const OrbitAxes* pa = &axes;
    EstimateAsteroidDistances(date, 1, &pe, &pm, &pa, distance, bound);
    return std::isfinite(*distance) && std::isfinite(*bound) ? 1 : 0;
}
