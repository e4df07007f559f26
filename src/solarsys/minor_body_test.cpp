// Minor-body orbits against PAL (palPlanel, universal variables) and the
// worked examples of the published method.
#include "solarsys/minor_body.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
extern "C" {
#include <star/pal.h>
}

#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solarsys_reference.h"
#include "testsupport/globals_reset.h"

namespace {

constexpr double kMjdZero = 2400000.5;
constexpr double kDeg = ERFA_DD2R;

class MinorBodyTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

// The Sun's geocentric vector from ERFA, so the comparisons test the orbit
// code alone.
void ErfaSunVector(double jd, double* X, double* Y, double* Z)
{
    double earth[3];
    ErfaEarthHelio(jd, earth);
    *X = -earth[0];
    *Y = -earth[1];
    *Z = -earth[2];
}

struct Orbit {
    const char* what;
    int kind;
    double q_or_a, e, i, node, omega;
    double epochJd;   // perihelion (comet) or epoch of M (asteroid)
    double M;         // asteroid mean anomaly, degrees
    double jd;        // date of the place
};

// PAL's light-time corrected geocentric vector for the orbit.
void PalGeocentric(const Orbit& o, double geo[3], double* r)
{
    double earth[3];
    ErfaEarthHelio(o.jd, earth);
    double tau = 0.0;
    for (int pass = 0; pass < 4; ++pass) {
        double pv[6];
        int status = 0;
        if (o.kind == kMinorComet)
            palPlanel(o.jd - tau - kMjdZero, 3, o.epochJd - kMjdZero, o.i * kDeg, o.node * kDeg,
                      o.omega * kDeg, o.q_or_a, o.e, 0.0, 0.0, pv, &status);
        else
            palPlanel(o.jd - tau - kMjdZero, 2, o.epochJd - kMjdZero, o.i * kDeg, o.node * kDeg,
                      o.omega * kDeg, o.q_or_a, o.e, o.M * kDeg, 0.0, pv, &status);
        EXPECT_EQ(status, 0) << o.what;
        *r = eraPm(pv);
        for (int k = 0; k < 3; ++k)
            geo[k] = pv[k] - earth[k];
        tau = eraPm(geo) * 0.0057755183;
    }
}

int Geocentric(const Orbit& o, double geo[3], double* r)
{
    double a, b, c, A, B, C;
    ComputeOrbitEquatorialConstants(o.node, o.i, &a, &b, &c, &A, &B, &C);
    double X, Y, Z;
    ErfaSunVector(o.jd, &X, &Y, &Z);
    CometElements comet;
    AsteroidElements asteroid;
    if (o.kind == kMinorComet) {
        comet.q = o.q_or_a;
        comet.e = o.e;
        comet.i = o.i;
        comet.node = o.node;
        comet.omega = o.omega;
        comet.perihelionJd = o.epochJd;
        return ComputeMinorBodyGeocentric(kMinorComet, a, b, c, A, B, C, o.jd, X, Y, Z, &comet,
                                          nullptr, geo, r);
    }
    int year = 0, month = 0, hour = 0, minute = 0;
    double day = 0.0;
    (void)CalendarFromJulianDate(o.epochJd, &year, &month, &day, &hour, &minute, 1);
    asteroid.epochYear = static_cast<int16_t>(year);
    asteroid.epochMonth = static_cast<int16_t>(month);
    asteroid.epochDay = static_cast<float>(std::floor(day));
    asteroid.a = o.q_or_a;
    asteroid.e = o.e;
    asteroid.i = o.i;
    asteroid.node = o.node;
    asteroid.omega = o.omega;
    asteroid.M = o.M;
    return ComputeMinorBodyGeocentric(kMinorAsteroid, a, b, c, A, B, C, o.jd, X, Y, Z, nullptr,
                                      &asteroid, geo, r);
}

TEST_F(MinorBodyTest, OrbitsAgreeWithPalPlanel)
{
    // Rows: each kind of orbit and solver. Expected: PAL palPlanel with the
    // same elements (universal variables), light time iterated; 0.5" and a
    // part in 3e8 of the distances allowed (PAL's constants of motion differ
    // in the last digits).
    const Orbit rows[] = {
        {"asteroid, elliptic", kMinorAsteroid, 2.7675, 0.0758, 10.59, 80.33, 73.5, 2459945.5, 12.3, 2460100.5},
        {"comet, elliptic (Kepler)", kMinorComet, 0.3309, 0.8502, 11.945, 334.75, 186.23, 2448193.0, 0, 2448170.5},
        {"comet, e 0.98 (series)", kMinorComet, 0.9, 0.98, 45.0, 20.0, 300.0, 2460000.5, 0, 2460150.5},
        {"comet, parabolic", kMinorComet, 1.2, 1.0, 130.0, 250.0, 10.0, 2460000.5, 0, 2459900.5},
        {"comet, e 1.05", kMinorComet, 0.5, 1.05, 70.0, 100.0, 200.0, 2460000.5, 0, 2460040.5},
        {"comet, e 0.999 far out", kMinorComet, 0.5, 0.999, 80.0, 10.0, 50.0, 2460000.5, 0, 2463000.5},
        {"comet, e 3.36 (hyperbolic Kepler)", kMinorComet, 2.0, 3.36, 44.0, 308.1, 209.1, 2458826.5, 0, 2459200.5},
        {"comet, e 1.2 a year out", kMinorComet, 0.255, 1.2, 122.7, 24.6, 241.8, 2458006.5, 0, 2458400.5},
    };
    for (const Orbit& o : rows) {
        double ours[3], pal[3], r = 0.0, rPal = 0.0;
        ASSERT_EQ(Geocentric(o, ours, &r), 1) << o.what;
        PalGeocentric(o, pal, &rPal);
        EXPECT_LT(SeparationArcsec(ours, pal), 0.5) << o.what;
        EXPECT_NEAR(r, rPal, 3e-8 * rPal) << o.what;
        EXPECT_NEAR(eraPm(ours), eraPm(pal), 3e-8 * eraPm(pal)) << o.what;
    }
    EXPECT_STREQ(PendingSolarMessage(), "");
}

TEST_F(MinorBodyTest, KeplerEquation)
{
    // Rows: e, M (degrees), expected E (degrees) and its source.
    struct Row {
        double e, M, E;
        const char* source;
    };
    const Row rows[] = {
        {0.1, 5.0, 5.554589, "worked example 30.a of the published method"},
        {0.0, 123.0, 123.0, "circle: E = M"},
        {0.99, 180.0, 180.0, "aphelion"},
        {0.5, 30.0, 52.8270872, "E - e sin E = M solved by hand"},
        {0.5, 330.0, -52.8270872, "330 degrees: the negative of the 30-degree solution"},
        {0.5, -30.0, -52.8270872, "the same mean anomaly taken negative"},
        {0.5, 30.0 + 720.0, 52.8270872, "two whole turns added"},
    };
    for (const Row& r : rows) {
        const double E = SolveKeplerEquation(r.e, r.M) / kDeg;
        EXPECT_NEAR(E, r.E, 1e-6) << r.source;
        // The solution satisfies the equation itself.
        EXPECT_NEAR(eraAnpm(E * kDeg - r.e * std::sin(E * kDeg) - r.M * kDeg), 0.0, 1e-12)
            << r.source;
    }
}

// Asteroid elements for the distance estimate, epoch 2024 March 31.
AsteroidElements EstimateOrbit(double a, double e, double i, double node, double omega, double M)
{
    AsteroidElements el;
    el.epochYear = 2024;
    el.epochMonth = 3;
    el.epochDay = 31.0f;
    el.a = a;
    el.e = e;
    el.i = i;
    el.node = node;
    el.omega = omega;
    el.M = M;
    el.H = 14.0f;
    el.G = 0.15f;
    return el;
}

MinorBodyDate EstimateDate(double jd)
{
    double X, Y, Z;
    ErfaSunVector(jd, &X, &Y, &Z);
    MinorBodyDate date;
    PrepareMinorBodyDate(jd, X, Y, Z, &date);
    return date;
}

TEST_F(MinorBodyTest, AsteroidDistanceEstimateStaysWithinItsBound)
{
    // Orbits drawn over main-belt, near-Earth, distant and highly eccentric
    // ones (e up to 0.998, where the Kepler bound grows as 1 / (1 - e)), for
    // dates from decades before the epoch to decades after it. Expected:
    // the exact first-pass distance lies within the estimate's bound; the
    // bound stays small enough that nearly every float is decided.
    uint64_t state = 12345;
    auto unit = [&state]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    const double dates[] = {2433282.5, 2451545.0, 2460400.5, 2461392.0, 2470000.25};
    int estimates = 0, undecided = 0;
    double worst = 0.0;
    for (int n = 0; n < 4000; ++n) {
        const int family = n % 4;
        double a = 2.1 + 1.3 * unit(), e = 0.3 * unit();
        if (family == 1) {
            a = 0.5 + 1.3 * unit();
            e = 0.8 * unit();
        } else if (family == 2) {
            a = 5.0 + 300.0 * unit();
            e = 0.5 * unit();
        } else if (family == 3) {
            a = 3.0 + 100.0 * unit();
            e = 0.9 + 0.098 * unit();
        }
        const AsteroidElements el =
            EstimateOrbit(a, e, 180.0 * unit(), 360.0 * unit(), 360.0 * unit(), 360.0 * unit());
        const MinorBodyDate date = EstimateDate(dates[n % 5]);
        double exact = 0.0, estimate = 0.0, bound = 0.0;
        ASSERT_EQ(AsteroidEarthDistanceAtDate(date, el, &exact), 1);
        ASSERT_EQ(EstimateAsteroidEarthDistance(date, el, &estimate, &bound), 1) << n;
        ++estimates;
        EXPECT_LE(std::fabs(estimate - exact), bound) << n << " a " << a << " e " << e;
        worst = std::max(worst, std::fabs(estimate - exact) / bound);
        if (static_cast<float>(estimate - bound) != static_cast<float>(estimate + bound))
            ++undecided;
    }
    EXPECT_LT(worst, 0.5);   // the bound is generous, not tight
    EXPECT_LT(undecided, estimates / 100);
}

TEST_F(MinorBodyTest, KeplerSolutionWithinTheEstimateAllowance)
{
    // The distance estimate allows the exact solver's eccentric anomaly to
    // lie 1e-14 / (1 - e) + 4e-15 from the true root. Draws: ordinary
    // orbits, and eccentric ones near perihelion and aphelion, where the
    // solver now and then reaches its step limit. Expected: the root by
    // Newton's method in long double from the solver's answer.
    uint64_t state = 99;
    auto unit = [&state]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) * 0x1.0p-53;
    };
    double worst = 0.0;
    for (int n = 0; n < 200000; ++n) {
        double e = 0.999 * unit(), M = 180.0 * unit();
        if (n % 3 == 1) {
            e = 0.9 + 0.099 * unit();
            M = 10.0 * unit();
        } else if (n % 3 == 2) {
            M = 180.0 - 0.05 * unit();
        }
        const double E = SolveKeplerEquation(e, M);
        // The solver's own reduction of M to 0 to pi (radians), which the
        // estimate shares: the root of that m is the one both approach.
        const double turns = M * kDegToRad / (2.0 * ERFA_DPI);
        double reduced = 2.0 * ERFA_DPI * (turns - std::floor(turns));
        double sign = 1.0;
        if (reduced > ERFA_DPI) {
            sign = -1.0;
            reduced = 2.0 * ERFA_DPI - reduced;
        }
        const long double m = reduced;
        long double root = sign * E;
        for (int k = 0; k < 6; ++k)
            root -= (root - e * std::sin(root) - m) / (1.0L - e * std::cos(root));
        const double error = static_cast<double>(std::fabs(E - root));
        worst = std::max(worst, error / (1.0e-14 / (1.0 - e) + 4.0e-15));
    }
    EXPECT_LT(worst, 0.5);
}

TEST_F(MinorBodyTest, AsteroidDistanceEstimateRefusesUnusualOrbits)
{
    // Rows: elements the estimate leaves to the exact computation.
    const MinorBodyDate date = EstimateDate(2461392.0);
    double d = 0.0, b = 0.0;
    EXPECT_EQ(EstimateAsteroidEarthDistance(date, EstimateOrbit(40.0, 0.9999999, 12, 100, 200, 0.001), &d, &b), 0)
        << "e close to 1";
    EXPECT_EQ(EstimateAsteroidEarthDistance(date, EstimateOrbit(1e120, 0.1, 12, 100, 200, 10), &d, &b), 0)
        << "a huge orbit";
    EXPECT_EQ(EstimateAsteroidEarthDistance(date, EstimateOrbit(2.5, 0.1, 12, 100, 1e8, 10), &d, &b), 0)
        << "omega far outside a turn";
    EXPECT_EQ(EstimateAsteroidEarthDistance(date, EstimateOrbit(2.5, 0.1, 12, 100, 200, std::nan("")), &d, &b), 0)
        << "M not a number";
    EXPECT_EQ(EstimateAsteroidEarthDistance(date, EstimateOrbit(2.5, 1.5, 12, 100, 200, 10), &d, &b), 0)
        << "not an ellipse";
}

TEST_F(MinorBodyTest, UndecidedDistanceTakesTheExactPlace)
{
    // The mean anomaly halved between two values whose exact distances round
    // to different floats, until it lies a unit of the last place from the
    // float boundary: there the estimate cannot decide the float, and the
    // block computation must still give the bits of the one-at-a-time call
    // (which never estimates).
    ViewParams.siteLatitude = 29.76;
    ViewParams.siteLongitude = 95.36;
    const MinorBodyDate date = EstimateDate(2461392.0);
    AsteroidElements el = EstimateOrbit(2.77, 0.0758, 10.59, 80.33, 73.5, 100.0);
    auto floatAt = [&](double M) {
        el.M = M;
        double d = 0.0;
        EXPECT_EQ(AsteroidEarthDistanceAtDate(date, el, &d), 1);
        return static_cast<float>(d);
    };
    double lo = 100.0, hi = 100.001;
    ASSERT_NE(floatAt(lo), floatAt(hi));
    const float low = floatAt(lo);
    while (std::nextafter(lo, hi) < hi) {
        const double mid = 0.5 * (lo + hi);
        (floatAt(mid) == low ? lo : hi) = mid;
    }
    for (const double M : {lo, hi}) {
        el.M = M;
        double estimate = 0.0, bound = 0.0;
        ASSERT_EQ(EstimateAsteroidEarthDistance(date, el, &estimate, &bound), 1);
        EXPECT_NE(static_cast<float>(estimate - bound), static_cast<float>(estimate + bound)) << M;
        double a, b, c, A, B, C;
        ComputeOrbitEquatorialConstants(el.node, el.i, &a, &b, &c, &A, &B, &C);
        float earthDistance = 0.0f, magnitude = 0.0f, ra = 0.0f;
        double r = 0.0;
        uint8_t illuminated = 0;
        int16_t elongation = 0;
        int32_t dec = 0;
        ASSERT_EQ(ComputeMinorBodyPosition(kMinorAsteroid, a, b, c, A, B, C, date.jd, date.X, date.Y, date.Z,
                                           nullptr, &el, &earthDistance, &r, &illuminated, &elongation,
                                           &magnitude, &ra, &dec),
                  1);
        MinorBodyPlace place;
        ComputeAsteroidPlaces(date, 1, &el, &place);
        ASSERT_EQ(place.ok, 1);
        EXPECT_EQ(std::memcmp(&place.earthDistance, &earthDistance, sizeof earthDistance), 0) << M;
        EXPECT_EQ(std::memcmp(&place.r, &r, sizeof r), 0) << M;
        EXPECT_EQ(std::memcmp(&place.ra, &ra, sizeof ra), 0) << M;
        EXPECT_EQ(place.dec, dec) << M;
        EXPECT_EQ(std::memcmp(&place.magnitude, &magnitude, sizeof magnitude), 0) << M;
    }
}

TEST_F(MinorBodyTest, EnckeWorkedExample)
{
    // Worked example 33.a of the published method: comet Encke, 1990 October
    // 6.0, alpha 158.558965 deg, delta +19.158496 deg (astrometric J2000).
    // Geocentric here (the site at the Earth's centre is not possible, so
    // the geocentric vector is compared): 1" allowed.
    const Orbit o = {"Encke", kMinorComet, 2.2091404 * (1.0 - 0.8502196), 0.8502196, 11.94524,
                     334.75006, 186.23352, 2448193.04502, 0, 2448170.5};
    double geo[3], r = 0.0;
    ASSERT_EQ(Geocentric(o, geo, &r), 1);
    double expected[3];
    eraS2c(158.558965 * kDeg, 19.158496 * kDeg, expected);
    EXPECT_LT(SeparationArcsec(geo, expected), 1.0);
}

TEST_F(MinorBodyTest, PrecessOrbitalElements)
{
    // Rows: elements from one equinox to another (degrees), expected values
    // and source; 0.0003 degree (1") allowed.
    struct Row {
        double i, node, omega;
        float from, to;
        double i2, node2, omega2;
        const char* source;
    };
    const Row rows[] = {
        {11.93911, 334.04096, 186.24444, 1950.0f, 2000.0f, 11.94524, 334.75006, 186.23352,
         "worked example 24.a of the published method (Encke)"},
        {11.94524, 334.75006, 186.23352, 2000.0f, 1950.0f, 11.93911, 334.04096, 186.24444,
         "the same example backwards"},
        {0.0, 100.0, 20.0, 2000.0f, 2000.0f, 0.0, 100.0, 20.0, "no change, zero inclination"},
    };
    for (const Row& r : rows) {
        double i = r.i, node = r.node, omega = r.omega;
        PrecessOrbitalElements(&i, &node, &omega, r.from, r.to);
        EXPECT_NEAR(i, r.i2, 0.0003) << r.source;
        EXPECT_NEAR(node, r.node2, 0.0003) << r.source;
        EXPECT_NEAR(omega, r.omega2, 0.0003) << r.source;
    }
    // An orbit in the old ecliptic keeps its longitude of perihelion moved
    // by the general precession (about 0.698 degree in 50 years).
    double i = 0.0, node = 100.0, omega = 20.0;
    PrecessOrbitalElements(&i, &node, &omega, 1950.0f, 2000.0f);
    EXPECT_TRUE(std::isfinite(i) && std::isfinite(node) && std::isfinite(omega));
    EXPECT_NEAR(std::fmod(node + omega, 360.0), 120.0 + 0.6984, 0.01);
}

TEST_F(MinorBodyTest, NearParabolicRules)
{
    double v = -1.0, r = -1.0;
    ASSERT_EQ(SolveNearParabolicOrbit(0.99, 0.7, 0.00005, &v, &r), 1);   // at perihelion
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(r, 0.7);
    ASSERT_EQ(SolveNearParabolicOrbit(1.0, 1.0, -50.0, &v, &r), 1);   // before: v in 0 to 2 pi
    EXPECT_GT(v, ERFA_DPI);
    EXPECT_LT(v, 2.0 * ERFA_DPI);
}

struct MinorCall {
    float earthDistance = 0, magnitude = 0, ra = 0;
    double r = 0;
    uint8_t illuminatedPercent = 0;
    int16_t elongation = 0;
    int32_t dec = 0;
    int status = 0;
};

MinorCall CallMinor(double jd, const CometElements* comet, const AsteroidElements* asteroid)
{
    const double node = comet ? comet->node : asteroid->node;
    const double incl = comet ? comet->i : asteroid->i;
    double a, b, c, A, B, C, X, Y, Z;
    ComputeOrbitEquatorialConstants(node, incl, &a, &b, &c, &A, &B, &C);
    ErfaSunVector(jd, &X, &Y, &Z);
    MinorCall m;
    m.status = ComputeMinorBodyPosition(comet ? kMinorComet : kMinorAsteroid, a, b, c, A, B, C, jd,
                                        X, Y, Z, comet, asteroid, &m.earthDistance, &m.r,
                                        &m.illuminatedPercent, &m.elongation, &m.magnitude, &m.ra,
                                        &m.dec);
    return m;
}

AsteroidElements Ceres()
{
    AsteroidElements el;
    std::strcpy(el.name, "Ceres");
    el.epochYear = 2023;
    el.epochMonth = 9;
    el.epochDay = 13.0f;
    el.M = 60.0787;
    el.a = 2.7670463;
    el.e = 0.0785115;
    el.omega = 73.42179;
    el.node = 80.25496;
    el.i = 10.58688;
    el.H = 3.34f;
    el.G = 0.12f;
    return el;
}

TEST_F(MinorBodyTest, RecordFieldsAndMarkers)
{
    const double jd = 2460300.5;
    AsteroidElements ceres = Ceres();
    MinorCall m = CallMinor(jd, nullptr, &ceres);
    ASSERT_EQ(m.status, 1);
    EXPECT_GT(m.magnitude, 6.5f);   // Ceres is of magnitude 7 to 9.3
    EXPECT_LT(m.magnitude, 9.5f);
    EXPECT_GE(m.elongation, 0);      // unsigned for minor bodies
    EXPECT_LE(m.elongation, 1800);
    EXPECT_GE(m.illuminatedPercent, 90);

    ceres.H = -9.9f;                 // H missing: position, but no magnitude
    m = CallMinor(jd, nullptr, &ceres);
    ASSERT_EQ(m.status, 1);
    EXPECT_EQ(m.magnitude, kUnknownMagnitude);

    ceres.epochMonth = 0;            // no epoch: not available
    EXPECT_EQ(CallMinor(jd, nullptr, &ceres).status, 0);

    CometElements comet;
    comet.q = 1.1;
    comet.e = 0.7;
    comet.i = 20.0;
    comet.node = 40.0;
    comet.omega = 60.0;
    comet.perihelionJd = jd - 30.0;
    comet.g = 8.0f;
    comet.k = -99.0f;                // K blank: magnitude unknown
    m = CallMinor(jd, &comet, nullptr);
    ASSERT_EQ(m.status, 1);
    EXPECT_EQ(m.magnitude, kUnknownMagnitude);
    comet.k = 10.0f;
    m = CallMinor(jd, &comet, nullptr);
    EXPECT_NEAR(m.magnitude, 8.0 + 5.0 * std::log10(m.earthDistance) + 10.0 * std::log10(m.r), 1e-4);

    comet.q = -1.0;                  // a negative perihelion distance: no place, no message
    EXPECT_EQ(CallMinor(jd, &comet, nullptr).status, 0);
    EXPECT_STREQ(PendingSolarMessage(), "");
}

}  // namespace
