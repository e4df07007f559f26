// Comets and asteroids from their osculating elements.
#include "solarsys/minor_body.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/astro_time.h"
#include "chart/chart_state.h"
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

// The distance from the Earth of the heliocentric place xyz, rounded to float
// as the light time takes it.
float EarthDistance(const MinorBodyDate& date, const double xyz[3])
{
    const double X = date.X, Y = date.Y, Z = date.Z;
    return static_cast<float>(
        std::sqrt((X + xyz[0]) * (X + xyz[0]) + (Y + xyz[1]) * (Y + xyz[1]) + (Z + xyz[2]) * (Z + xyz[2])));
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
    *A = angleA < 0.0 ? angleA + kTwoPi : angleA;
    *B = angleB < 0.0 ? angleB + kTwoPi : angleB;
    *C = angleC < 0.0 ? angleC + kTwoPi : angleC;
    *a = std::sqrt(F * F + P * P);
    *b = std::sqrt(G * G + Q * Q);
    *c = std::sqrt(H * H + R * R);
}

double SolveKeplerEquation(double e, double M)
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
    constexpr int32_t kGroup = 32;
    struct Work {
        AsteroidElements el;
        OrbitConstants k;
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
            w.el = elements[first + j];
            places[first + j].ok = 0;
            if (static_cast<int32_t>(w.el.equinox) != 2000)
                PrecessOrbitalElements(&w.el.i, &w.el.node, &w.el.omega, w.el.equinox, 2000.0f);
            ComputeOrbitEquatorialConstants(w.el.node, w.el.i, &w.k.a, &w.k.b, &w.k.c, &w.k.A, &w.k.B, &w.k.C);
            w.ok = PrepareAsteroidMotion(w.el, &w.m);
            w.d = date.jd;
        }
        // The place at jd, then again at jd less the light time.
        for (int pass = 0; pass < 2; ++pass) {
            for (int32_t j = 0; j < n; ++j) {
                Work& w = work[j];
                if (w.ok)
                    w.E = AsteroidEccentricAnomaly(w.el, w.m, w.d);
            }
            for (int32_t j = 0; j < n; ++j) {
                Work& w = work[j];
                if (!w.ok)
                    continue;
                w.ok = AsteroidPlaceAtAnomaly(w.el, w.m, w.k, w.E, w.xyz, &w.r);
                if (w.ok && pass == 0) {
                    const float delta = EarthDistance(date, w.xyz);
                    w.d = date.jd - delta * kLightDaysPerAu;
                }
            }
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
