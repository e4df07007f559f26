// The VSOP87 evaluator and the Sun's vector against ERFA and libnova, on the
// truncated fixture series (always) and on the full series built from the
// source cache (when the cache holds them).
#include "solarsys/vsop87.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <libnova/libnova.h>

#include "solarsys/light_time_estimate.h"
#include "solarsys/planet_position.h"
#include "solarsys/planet_series_file.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solarsys_fixtures.h"
#include "solarsys/solarsys_reference.h"
#include "testsupport/globals_reset.h"

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kFirstJd = 2415020.5;    // 1900 January 1
constexpr double kLastJd = 2488069.5;     // 2100 January 1
constexpr double kStepDays = 397.3;       // not a multiple of any period of note
constexpr double kArcsec = ERFA_DAS2R;

class Vsop87Test : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

// Worst separation (arc seconds) and distance error (au) of the Sun's vector
// against ERFA eraEpv00 over 1900-2100.
void CompareSunVector(double* worstArcsec, double* worstAu)
{
    *worstArcsec = 0.0;
    *worstAu = 0.0;
    for (double jd = kFirstJd; jd <= kLastJd; jd += kStepDays) {
        double sun[3];
        ASSERT_EQ(ComputeSunVectorJ2000(jd, &sun[0], &sun[1], &sun[2]), 1);
        double earth[3];
        ErfaEarthHelio(jd, earth);
        double erfaSun[3] = {-earth[0], -earth[1], -earth[2]};
        *worstArcsec = std::fmax(*worstArcsec, SeparationArcsec(sun, erfaSun));
        *worstAu = std::fmax(*worstAu, std::fabs(eraPm(sun) - eraPm(erfaSun)));
    }
}

// Planet geometry against ERFA eraPlan94 (heliocentric planet at the
// light-time date) and eraEpv00 (the Earth), turned to the ecliptic of the
// date with eraEcm06. Tolerance per sample: the documented maximum errors of
// eraPlan94 over 1800-2050 (longitude, latitude and distance) seen from the
// Earth, plus extra arc seconds (the truncation of a fixture).
void ComparePlanet(int body, double extraArcsec)
{
    // eraPlan94 planet numbers and documented errors (arcsec, arcsec, km).
    struct Plan94 {
        int np;
        double lonErr, latErr, distKm;
    };
    const Plan94 table[] = {{1, 4, 1, 300},      {2, 5, 1, 800},      {4, 17, 1, 7700},
                            {5, 71, 5, 76000},   {6, 81, 13, 267000}, {7, 86, 7, 712000},
                            {8, 11, 1, 253000}};
    const Plan94& ref = table[body - 2];
    double worstSep = 0.0;
    for (double jd = kFirstJd; jd <= kLastJd; jd += kStepDays) {
        PlanetGeometry g;
        EXPECT_EQ(ComputePlanetGeometry(body, jd, &g), 1);
        double earth[3];
        ErfaEarthHelio(jd, earth);
        double geo[3] = {0, 0, 0};
        double tau = 0.0;
        for (int pass = 0; pass < 3; ++pass) {
            double pv[2][3];
            EXPECT_EQ(eraPlan94(jd - tau, 0.0, ref.np, pv), 0);
            eraPmp(pv[0], earth, geo);
            tau = eraPm(geo) * 0.0057755183;
        }
        double rm[3][3];
        eraEcm06(jd, 0.0, rm);
        double ecl[3];
        eraRxp(rm, geo, ecl);
        double ours[3];
        eraS2c(g.lambda, g.beta, ours);
        const double delta = eraPm(geo);
        const double r = g.sunDistance;
        const double tol = (ref.lonErr + ref.latErr) * r / delta +
                           ref.distKm / (delta * 149597870.7) / kArcsec +
                           extraArcsec;
        const double sep = SeparationArcsec(ours, ecl);
        EXPECT_LT(sep, tol) << "body " << body << " jd " << jd;
        worstSep = std::fmax(worstSep, sep);
        EXPECT_NEAR(g.earthDistance, delta, ref.distKm / 149597870.7 * 3 + 1e-6);
    }
    std::printf("body %d: geometry within %.2f\" of eraPlan94\n", body, worstSep);
}

TEST_F(Vsop87Test, TruncatedSunVectorFollowsErfa)
{
    // The fixture keeps the Earth's terms of 1e-5 and above: the Sun's
    // direction stays within 12 arc seconds of eraEpv00 and its distance
    // within 4e-5 au over 1900-2100 (measured 8.4" and 2.8e-5 au).
    WriteFixtureSeriesFiles();
    double arcsec = 0.0, au = 0.0;
    CompareSunVector(&arcsec, &au);
    EXPECT_LT(arcsec, 12.0);
    EXPECT_LT(au, 4.0e-5);
    std::printf("truncated series: Sun vector within %.3f\" and %.2e au of eraEpv00\n", arcsec, au);
}

TEST_F(Vsop87Test, TruncatedMarsFollowsErfaPlan94)
{
    WriteFixtureSeriesFiles();
    ComparePlanet(4, 12.0);
}

TEST_F(Vsop87Test, FullSunVectorWithinATenthOfAnArcsecond)
{
    std::string why;
    if (!InstallFullSeriesFromSources(&why))
        GTEST_SKIP() << why;
    double arcsec = 0.0, au = 0.0;
    CompareSunVector(&arcsec, &au);
    EXPECT_LT(arcsec, 0.1);
    EXPECT_LT(au, 1.0e-7);
    std::printf("full series: Sun vector within %.4f\" and %.2e au of eraEpv00, 1900-2100\n",
                arcsec, au);
}

TEST_F(Vsop87Test, FullPlanetsWithinTheDocumentedErrorOfErfaPlan94)
{
    std::string why;
    if (!InstallFullSeriesFromSources(&why))
        GTEST_SKIP() << why;
    for (int body = 2; body <= 8; ++body)
        ComparePlanet(body, 0.0);
}

// libnova's heliocentric coordinates are the full VSOP87 for the J2000
// ecliptic, moved to the FK5 frame (-0.09033" in longitude and the small
// latitude term of the published method). The test takes the FK5 step off
// and, for the series of the date, carries libnova's J2000 place to the
// ecliptic of the date with the IAU 1976 ecliptic precession (the frames of
// VSOP87 B and D agree through it to about 0.007" over 1900-2100).
struct LibnovaBody {
    int record;
    void (*helio)(double, struct ln_helio_posn*);
};

void TakeOffFk5(double T, double* lDeg, double* bDeg)
{
    const double l = *lDeg * ERFA_DD2R;
    const double b = *bDeg * ERFA_DD2R;
    const double lp = l - (1.397 * T + 0.00031 * T * T) * ERFA_DD2R;
    *lDeg -= (-0.09033 + 0.03916 * (std::cos(lp) + std::sin(lp)) * std::tan(b)) / 3600.0;
    *bDeg -= 0.03916 * (std::cos(lp) - std::sin(lp)) / 3600.0;
}

void EclipticJ2000ToDate(double t, double l0, double b0, double* l, double* b)
{
    const double eta = (47.0029 * t - 0.03302 * t * t + 0.000060 * t * t * t) * kArcsec;
    const double Pi = 174.876384 * ERFA_DD2R + (-869.8089 * t + 0.03536 * t * t) * kArcsec;
    const double p = (5029.0966 * t + 1.11113 * t * t - 0.000006 * t * t * t) * kArcsec;
    const double A = std::cos(eta) * std::cos(b0) * std::sin(Pi - l0) - std::sin(eta) * std::sin(b0);
    const double B = std::cos(b0) * std::cos(Pi - l0);
    const double C = std::cos(eta) * std::sin(b0) + std::sin(eta) * std::cos(b0) * std::sin(Pi - l0);
    *l = eraAnp(p + Pi - std::atan2(A, B));
    *b = std::asin(C);
}

TEST_F(Vsop87Test, FullSeriesAgreeWithLibnova)
{
    std::string why;
    if (!InstallFullSeriesFromSources(&why))
        GTEST_SKIP() << why;
    const LibnovaBody bodies[] = {
        {kSeriesEarthJ2000, ln_get_earth_helio_coords}, {kSeriesMercury, ln_get_mercury_helio_coords},
        {kSeriesVenus, ln_get_venus_helio_coords},      {kSeriesEarth, ln_get_earth_helio_coords},
        {kSeriesMars, ln_get_mars_helio_coords},        {kSeriesJupiter, ln_get_jupiter_helio_coords},
        {kSeriesSaturn, ln_get_saturn_helio_coords},    {kSeriesUranus, ln_get_uranus_helio_coords},
        {kSeriesNeptune, ln_get_neptune_helio_coords},
    };
    for (const LibnovaBody& body : bodies) {
        // Same series: 0.001" and 1e-12 au for the J2000 record. The series
        // of the date meet libnova through the precession of the frames
        // (0.03", measured 0.023" for Uranus); their radius vectors are a fit
        // of their own (1e-6 au, measured 6.4e-7 au for Uranus).
        const bool sameSeries = body.record == kSeriesEarthJ2000;
        const double tolerance = sameSeries ? 0.001 : 0.03;
        const double toleranceAu = sameSeries ? 1.0e-12 : 1.0e-6;
        double worst = 0.0;
        double worstR = 0.0;
        for (double jd = kFirstJd; jd <= kLastJd; jd += kStepDays) {
            const double T = (jd - kJ2000) / 36525.0;
            Vsop87Position ours;
            ASSERT_EQ(EvaluateVsop87Body(body.record, T, &ours), 1);
            ASSERT_GE(ours.L, 0.0);
            ASSERT_LT(ours.L, 2.0 * M_PI);
            ln_helio_posn nova{};
            body.helio(jd, &nova);
            TakeOffFk5(T, &nova.L, &nova.B);
            double l = nova.L * ERFA_DD2R;
            double b = nova.B * ERFA_DD2R;
            if (body.record != kSeriesEarthJ2000)
                EclipticJ2000ToDate(T, nova.L * ERFA_DD2R, nova.B * ERFA_DD2R, &l, &b);
            double a[3], c[3];
            eraS2c(ours.L, ours.B, a);
            eraS2c(l, b, c);
            worst = std::fmax(worst, SeparationArcsec(a, c));
            worstR = std::fmax(worstR, std::fabs(ours.R - nova.R));
        }
        EXPECT_LT(worst, tolerance) << "record " << body.record;
        EXPECT_LT(worstR, toleranceAu) << "record " << body.record;
        std::printf("record %d: within %.4f\" and %.1e au of libnova\n", body.record, worst, worstR);
    }
}

TEST_F(Vsop87Test, EvaluatorRules)
{
    // Hand-made series: record 1 all counts zero; record 2 one term in L t^0
    // and one in L t^1 (rows: value expected at T, with its source).
    std::vector<PlanetSeriesBody> bodies(kPlanetSeriesRecords);
    bodies[2].series[0].push_back({-1.0, 0.0, 0.0});            // L0 = -1 rad
    bodies[2].series[1].push_back({2.0, 0.0, 0.0});             // L1 = 2 t
    bodies[2].series[12].push_back({1.5, 0.0, 1000.0});         // R0 = 1.5 cos(1000 t)
    ASSERT_EQ(WritePlanetSeriesFiles(kPlanetIndexFileName, kPlanetTermFileName, bodies),
              kPlanetSeriesOk);
    Vsop87Position p;
    ASSERT_EQ(EvaluateVsop87Body(1, 0.37, &p), 1);   // all counts zero: all zero
    EXPECT_EQ(p.L, 0.0);
    EXPECT_EQ(p.B, 0.0);
    EXPECT_EQ(p.R, 0.0);
    ASSERT_EQ(EvaluateVsop87Body(2, 0.0, &p), 1);    // t = 0: the t^0 series only
    EXPECT_NEAR(p.L, 2.0 * M_PI - 1.0, 1e-15);       // brought into 0 to 2 pi
    EXPECT_NEAR(p.R, 1.5, 1e-15);
    ASSERT_EQ(EvaluateVsop87Body(2, 10.0, &p), 1);   // t = 1 millennium
    EXPECT_NEAR(p.L, 1.0, 1e-15);
    EXPECT_NEAR(p.R, 1.5 * std::cos(1000.0), 1e-12);
    EXPECT_EQ(EvaluateVsop87Body(9, 0.0, &p), 0);    // no record 9
}

TEST_F(Vsop87Test, MissingFilesNoteOneMessageAndWriteNothing)
{
    std::remove(kPlanetIndexFileName);
    std::remove(kPlanetTermFileName);
    Vsop87Position p{1.0, 2.0, 3.0};
    EXPECT_EQ(EvaluateVsop87Body(3, 0.1, &p), 0);
    EXPECT_EQ(p.L, 1.0);
    double X = 7.0, Y = 7.0, Z = 7.0;
    EXPECT_EQ(ComputeSunVectorJ2000(kJ2000, &X, &Y, &Z), 0);
    EXPECT_EQ(X, 7.0);
    EXPECT_STREQ(PendingSolarMessage(), "Error opening file PLANETS.NDX");
}

TEST_F(Vsop87Test, ApproximateCosineStaysWithinItsBound)
{
    // Rows: arguments where a quarter-turn reduction goes wrong first (on
    // and either side of multiples of pi/4 and pi/2, near the 1e6 limit,
    // negative), and beyond the limit (the library's cosine itself).
    const double rows[] = {0.0, -0.0, 1e-300, M_PI_4, M_PI_2, M_PI, 3 * M_PI_2, 2 * M_PI,
                           std::nextafter(M_PI_4, 0.0), std::nextafter(M_PI_4, 1.0),
                           -M_PI_2, -M_PI, 710.0 * M_PI_2, 999999.9, -999999.9,
                           636619.0 * M_PI_2, 1.0e6, -3.0e7, 1.0e300};
    for (double x : rows)
        EXPECT_NEAR(ApproximateCosine(x), std::cos(x), 1e-14) << x;
    EXPECT_TRUE(std::isnan(ApproximateCosine(std::nan(""))));
    // A sweep over the range of the series' arguments.
    double worst = 0.0;
    for (int i = -200000; i <= 200000; ++i) {
        const double x = i * 4.99997 + 0.123 * (i % 7);
        worst = std::fmax(worst, std::fabs(ApproximateCosine(x) - std::cos(x)));
    }
    EXPECT_LT(worst, 1e-14);
    std::printf("worst cosine error %.2e\n", worst);
}

// The sine beside that cosine, which the asteroid distance estimate takes
// for arguments below 1e5, held to the same bound by the same kind of sweep.
TEST_F(Vsop87Test, CheapSineStaysWithinItsBound)
{
    double worst = 0.0;
    for (int i = -200000; i <= 200000; ++i) {
        const double x = i * 0.499997 + 0.0123 * (i % 7);
        double sinX, cosX;
        solarsys_detail::CheapSinCos(x, &sinX, &cosX);
        worst = std::fmax(worst, std::fabs(sinX - std::sin(x)));
        worst = std::fmax(worst, std::fabs(cosX - std::cos(x)));
    }
    EXPECT_LT(worst, 1e-14);
}

// The estimate against the evaluation for every record at dates from 1800 to
// 2200: within its bounds, and the bounds small enough to decide a float
// distance nearly always.
void ExpectEstimatesWithinBounds(double* worstBound)
{
    *worstBound = 0.0;
    for (int32_t record = 0; record < kPlanetSeriesRecords; ++record) {
        for (double jd = 2378496.5; jd < 2524593.5; jd += 913.37) {
            const double T = (jd - kJ2000) / 36525.0;
            Vsop87Position exact;
            Vsop87Estimate estimate;
            ASSERT_EQ(EvaluateVsop87Body(record, T, &exact), 1);
            ASSERT_EQ(EstimateVsop87Body(record, T, &estimate), 1);
            double dL = std::fabs(exact.L - estimate.position.L);
            dL = std::fmin(dL, 2.0 * M_PI - dL);
            EXPECT_LE(dL, estimate.errorL) << record << " " << jd;
            EXPECT_LE(std::fabs(exact.B - estimate.position.B), estimate.errorB) << record << " " << jd;
            EXPECT_LE(std::fabs(exact.R - estimate.position.R), estimate.errorR) << record << " " << jd;
            *worstBound = std::fmax(*worstBound, std::fmax(estimate.errorL, estimate.errorB));
            *worstBound = std::fmax(*worstBound, estimate.errorR);
        }
    }
}

TEST_F(Vsop87Test, EstimatesStayWithinTheirBounds)
{
    double worst = 0.0;
    WriteFixtureSeriesFiles();
    ASSERT_EQ(LoadPlanetSeries(), kPlanetSeriesOk);
    ExpectEstimatesWithinBounds(&worst);
    EXPECT_LT(worst, 1e-10);
    std::string why;
    if (!InstallFullSeriesFromSources(&why))
        GTEST_SKIP() << why;
    FreePlanetSeries();
    ASSERT_EQ(LoadPlanetSeries(), kPlanetSeriesOk);
    ExpectEstimatesWithinBounds(&worst);
    // The bounds grow with |t| and the size of the secular terms (Mercury's
    // longitude at 2200 is the worst): well below the float steps of a
    // distance (6e-8 of it), so the estimate decides it nearly always.
    EXPECT_LT(worst, 1e-8);
    std::printf("worst bound %.2e\n", worst);
    Vsop87Estimate estimate;
    EXPECT_EQ(EstimateVsop87Body(9, 0.0, &estimate), 0);
    EXPECT_EQ(EstimateVsop87Body(3, std::nan(""), &estimate), 0);
    FreePlanetSeries();
    EXPECT_EQ(EstimateVsop87Body(3, 0.0, &estimate), 0);   // never loads the series
    EXPECT_STREQ(PendingSolarMessage(), "");
}

}  // namespace
