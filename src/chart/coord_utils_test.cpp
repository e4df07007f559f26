// Tests of the coordinate utilities, checked against ERFA (precession,
// sidereal time, horizon coordinates, the Earth's ephemeris) with the stated
// tolerances, and against a small constell.bin written by the format's writer.
#include "chart/coord_utils.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <erfa.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>
#include <erfam.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "chart/constell_file.h"
#include "platform/byte_io.h"
#include "settings/astro_time.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"
#include "solarsys/sun_position.h"
#include "testsupport/generated_data.h"
#include "testsupport/globals_reset.h"

namespace {

constexpr double kHoustonLat = 29.7572;
constexpr double kHoustonLonWest = 95.3603;

double ErfaJd(int year, int month, int day, double hours = 0.0)
{
    double djm0 = 0.0;
    double djm = 0.0;
    EXPECT_EQ(eraCal2jd(year, month, day, &djm0, &djm), 0);
    return djm0 + djm + hours / 24.0;
}

// ERFA's mean place of the date of a J2000 position (IAU 1976 precession,
// eraPmat76), radians.
void ErfaMeanOfDate(double jd, double raRad, double decRad, double* raDate, double* decDate)
{
    double rmat[3][3];
    eraPmat76(jd, 0.0, rmat);
    double v[3];
    double w[3];
    eraS2c(raRad, decRad, v);
    eraRxp(rmat, v, w);
    eraC2s(w, raDate, decDate);
}

// ERFA's altitude and azimuth (degrees) of a fixed J2000 position at the UT
// date: the mean place of the date against IAU 1982 mean sidereal time;
// longitude west positive as in ViewParams.
void ErfaHorizon(double jdUt, double raRad, double decRad, double latDeg, double lonWestDeg,
                 double* azDeg, double* altDeg)
{
    const double gmst = eraGmst82(2400000.5, jdUt - 2400000.5);
    ErfaMeanOfDate(jdUt, raRad, decRad, &raRad, &decRad);
    const double ha = gmst - lonWestDeg * ERFA_DD2R - raRad;
    double az = 0.0;
    double el = 0.0;
    eraHd2ae(ha, decRad, latDeg * ERFA_DD2R, &az, &el);
    *azDeg = az * ERFA_DR2D;
    *altDeg = el * ERFA_DR2D;
}

double AngleDiffDeg(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), 360.0);
    return std::fmin(d, 360.0 - d);
}

class CoordUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ViewParams.usePcClock = 0;
    }
};

// ---------------------------------------------------------------- precession

TEST_F(CoordUtilsTest, PrecessionStartEpochs)
{
    struct Row {
        float epoch;
        double expectedJd;
        const char* source;
    };
    const Row rows[] = {
        {1900.0f, 2415020.3135, "B1900.0, used as it stands"},
        {1950.0f, 2433282.4235, "B1950.0, not January 0.0 (2433281.5)"},
        {2000.0f, 2451543.5, "January 0.0 of 2000"},
        {1875.0f, 2405888.5, "January 0.0 of 1875 (ERFA eraCal2jd of 1874-12-31)"},
        {2050.0f, 2469806.5, "January 0.0 of 2050 (ERFA eraCal2jd of 2049-12-31)"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PrecessionStartJulianDate(r.epoch), r.expectedJd) << r.source;
}

struct PrecessionCase {
    int ra;    // 0.01 s of time
    int dec;   // 0.1 arc second
    const char* what;
};

// Positions of the epoch in catalogue units: all quadrants, near both poles,
// through 0h, and where the rotation's B term passes zero (6h on the equator).
const PrecessionCase kPrecessionCases[] = {
    {0, 0, "0h on the equator"},
    {2160000, 0, "6h on the equator (B near zero)"},
    {2159000, 1000, "just before 6h, just north"},
    {4320000, 1620000, "12h, +45"},
    {6480000, -1080000, "18h, -30"},
    {8639999, 0, "one unit before 24h"},
    {8639999, 3236400, "23h59m59.99s, +89.9"},
    {1080000, -3222000, "3h, -89.5"},
    {5130000, 2160000, "14h15m, +60"},
    {2160000, 3239990, "6h, 1 arc second from the north pole"},
};
const float kPrecessionEpochs[] = {1875.0f, 1900.0f, 1950.0f, 2050.0f};

// The position a catalogue position precesses to with ERFA: the IAU 1976
// matrix from J2000 to the start epoch, transposed, applied to the vector.
void ErfaPrecessToJ2000(float epoch, double raRad, double decRad, double v2000[3])
{
    double rmat[3][3];
    eraPmat76(PrecessionStartJulianDate(epoch), 0.0, rmat);
    double v0[3];
    eraS2c(raRad, decRad, v0);
    eraTrxp(rmat, v0, v2000);
}

TEST_F(CoordUtilsTest, PrecessionAgreesWithErfaPmat76)
{
    // Compared before the cut to catalogue units; allowed 0.01 arc second.
    for (float epoch : kPrecessionEpochs) {
        for (const PrecessionCase& c : kPrecessionCases) {
            const double ra0 = c.ra / 100.0 * kSecTimeToRad;
            const double dec0 = c.dec / 10.0 * kArcsecToRad;
            double raDeg = 0.0;
            double decDeg = 0.0;
            PrecessMeanPositionToJ2000(epoch, ra0, dec0, &raDeg, &decDeg);
            EXPECT_GE(raDeg, 0.0);
            EXPECT_LT(raDeg, 360.0);
            double ours[3];
            eraS2c(raDeg * ERFA_DD2R, decDeg * ERFA_DD2R, ours);
            double erfa[3];
            ErfaPrecessToJ2000(epoch, ra0, dec0, erfa);
            EXPECT_LT(eraSepp(ours, erfa) * ERFA_DR2AS, 0.01) << epoch << ": " << c.what;
        }
    }
}

TEST_F(CoordUtilsTest, PrecessToJ2000CutsToCatalogueUnits)
{
    // In place, truncated toward zero: within one unit (0.01 s, 0.1") of the
    // truncated ERFA position; never 24h. Positions below 60 degrees, where
    // 0.01 arc second is less than a unit of right ascension.
    for (float epoch : kPrecessionEpochs) {
        for (const PrecessionCase& c : kPrecessionCases) {
            if (std::abs(c.dec) > 2160000)
                continue;
            double erfa[3];
            ErfaPrecessToJ2000(epoch, c.ra / 100.0 * kSecTimeToRad, c.dec / 10.0 * kArcsecToRad, erfa);
            double a = 0.0;
            double d = 0.0;
            eraC2s(erfa, &a, &d);
            const double expectedRa = eraAnp(a) * ERFA_DR2D / 15.0 * 360000.0;
            const double expectedDec = d * ERFA_DR2AS * 10.0;
            int ra = c.ra;
            int dec = c.dec;
            PrecessToJ2000(epoch, &ra, &dec);
            EXPECT_GE(ra, 0) << epoch << ": " << c.what;
            EXPECT_LT(ra, 8640000) << epoch << ": " << c.what;
            double raDiff = std::fabs(ra - std::trunc(expectedRa));
            raDiff = std::fmin(raDiff, 8640000.0 - raDiff);
            EXPECT_LE(raDiff, 1.0) << epoch << ": " << c.what;
            EXPECT_LE(std::fabs(dec - std::trunc(expectedDec)), 1.0) << epoch << ": " << c.what;
        }
    }
}

// ---------------------------------------------------------------- separation

TEST_F(CoordUtilsTest, AngularSeparationKnownValues)
{
    struct Row {
        float ra1, dec1, ra2, dec2;
        float expected;
        const char* what;
    };
    const Row rows[] = {
        {0.0f, 0.0f, 43200.0f, 0.0f, 648000.0f, "12 h apart on the equator"},
        {3600.0f, 36000.0f, 3600.0f, 39600.0f, 3600.0f, "same RA, 1 degree apart"},
        {3600.0f, 36000.0f, 3600.0f, 36000.0f, 0.0f, "the same point"},
        {0.0f, 324000.0f, 50000.0f, 0.0f, 324000.0f, "pole to equator"},
        {86399.0f, 0.0f, 1.0f, 0.0f, 30.0f, "across 0h: 2 s of time on the equator"},
    };
    for (const Row& r : rows) {
        float sep = -1.0f;
        AngularSeparation(r.ra1, r.dec1, r.ra2, r.dec2, &sep);
        EXPECT_NEAR(sep, r.expected, 0.01) << r.what;
    }
}

TEST_F(CoordUtilsTest, AngularSeparationAgreesWithErfaSepp)
{
    // Allowed 0.1 arc second (the float result near 180 degrees keeps 0.06).
    const float points[][2] = {
        {0.0f, 0.0f},           {12345.6f, 123456.0f}, {80000.0f, -300000.0f},
        {43210.0f, 323000.0f},  {50000.0f, 50001.0f},  {50000.1f, 50000.0f},
        {21600.0f, -324000.0f}, {64800.0f, 1.0f},
    };
    for (const auto& p : points) {
        for (const auto& q : points) {
            float sep = -1.0f;
            AngularSeparation(p[0], p[1], q[0], q[1], &sep);
            double a[3];
            double b[3];
            eraS2c(p[0] * ERFA_DS2R, p[1] * ERFA_DAS2R, a);
            eraS2c(q[0] * ERFA_DS2R, q[1] * ERFA_DAS2R, b);
            EXPECT_NEAR(sep, eraSepp(a, b) * ERFA_DR2AS, 0.1) << p[0] << "," << p[1] << " to "
                                                              << q[0] << "," << q[1];
        }
    }
}

// ---------------------------------------------------------------- rise, transit, set

struct Star {
    const char* name;
    float ra;   // seconds of time, J2000
    int dec;    // arc seconds
};
const Star kSirius = {"Sirius", 24308.9f, -60178};
const Star kVega = {"Vega", 67016.3f, 139621};
const Star kAntares = {"Antares", 59364.5f, -95155};
const Star kDeneb = {"Deneb", 74485.9f, 163009};

// UT minutes of the day of an output in local clock time.
double UtMinutesOfLocal(int hour, int minute, double localMinusUtHours)
{
    return std::fmod(hour * 60.0 + minute - localMinusUtHours * 60.0 + 2880.0, 1440.0);
}

TEST_F(CoordUtilsTest, RiseTransitSetAgreeWithErfaHorizon)
{
    // At each reported time (a whole minute, local clock time) ERFA must see the
    // position cross h0 within one minute either side, rising at the rise and
    // setting at the set, and the hour angle at transit within one minute
    // (0.25 degree) of zero. (The one-step method lands within half a minute
    // of the true times for these rows, before the rounding to whole minutes.)
    constexpr double kWindowMinutes = 1.0;
    constexpr double kH0 = -0.5667;
    struct Row {
        double lat, lonWest;
        float offset;
        int16_t dst;
        int year, month, day;
        double localMinusUt;   // offset plus daylight saving on that date
        Star star;
    };
    const Row rows[] = {
        {kHoustonLat, kHoustonLonWest, -6.0f, 1, 2024, 1, 15, -6.0, kSirius},
        {kHoustonLat, kHoustonLonWest, -6.0f, 1, 2024, 7, 15, -5.0, kVega},
        {kHoustonLat, kHoustonLonWest, -6.0f, 1, 2024, 5, 20, -5.0, kAntares},
        {kHoustonLat, kHoustonLonWest, -6.0f, 1, 2024, 10, 1, -5.0, kDeneb},
        {-33.87, -151.21, 10.0f, 0, 2024, 3, 1, 10.0, kAntares},
        {51.48, 0.0, 0.0f, 0, 2023, 12, 21, 0.0, kAntares},
        {64.0, 21.0, -1.0f, 0, 2024, 6, 10, -1.0, kSirius},
    };
    for (const Row& r : rows) {
        ViewParams.siteLatitude = r.lat;
        ViewParams.siteLongitude = r.lonWest;
        ViewParams.utcOffsetHours = r.offset;
        ViewParams.useDaylightSaving = r.dst;
        int rh = 0;
        int rm = 0;
        int sh = 0;
        int sm = 0;
        int th = 0;
        int tm = 0;
        ComputeRiseTransitSet(r.year, r.month, r.day, r.star.ra, r.star.dec, kH0, &rh, &rm, &sh,
                              &sm, &th, &tm);
        const double jd0 = ErfaJd(r.year, r.month, r.day);
        const double raRad = r.star.ra * ERFA_DS2R;
        const double decRad = r.star.dec * ERFA_DAS2R;
        auto altitudeAt = [&](double utMinutes) {
            double az = 0.0;
            double alt = 0.0;
            ErfaHorizon(jd0 + utMinutes / 1440.0, raRad, decRad, r.lat, r.lonWest, &az, &alt);
            return alt;
        };
        ASSERT_GE(rh, 0) << r.star.name;
        ASSERT_GE(sh, 0) << r.star.name;
        ASSERT_GE(th, 0) << r.star.name;
        const double rise = UtMinutesOfLocal(rh, rm, r.localMinusUt);
        EXPECT_LT(altitudeAt(rise - kWindowMinutes), kH0) << r.star.name << " rise " << rh << ":" << rm;
        EXPECT_GT(altitudeAt(rise + kWindowMinutes), kH0) << r.star.name << " rise " << rh << ":" << rm;
        const double set = UtMinutesOfLocal(sh, sm, r.localMinusUt);
        EXPECT_GT(altitudeAt(set - kWindowMinutes), kH0) << r.star.name << " set " << sh << ":" << sm;
        EXPECT_LT(altitudeAt(set + kWindowMinutes), kH0) << r.star.name << " set " << sh << ":" << sm;
        const double transit = UtMinutesOfLocal(th, tm, r.localMinusUt);
        const double gmst = eraGmst82(2400000.5, jd0 + transit / 1440.0 - 2400000.5);
        double raDate = 0.0;
        double decDate = 0.0;
        ErfaMeanOfDate(jd0, raRad, decRad, &raDate, &decDate);
        const double ha = eraAnpm(gmst - r.lonWest * ERFA_DD2R - raDate) * ERFA_DR2D;
        EXPECT_LT(std::fabs(ha), kWindowMinutes * 0.25) << r.star.name << " transit";
    }
}

TEST_F(CoordUtilsTest, PositionsThatNeverCrossTheHorizonOrAreNotNumbers)
{
    constexpr int kNever = -1;
    struct Row {
        double lat;
        float ra;
        int dec;
        bool transitValid;
        const char* what;
    };
    const Row rows[] = {
        {45.0, 3600.0f, 320400, true, "dec +89 from +45: always up"},
        {45.0, 3600.0f, -320400, true, "dec -89 from +45: never up"},
        {90.0, 3600.0f, 162000, true, "site at the north pole"},
        {-90.0, 3600.0f, -162000, true, "site at the south pole"},
        {30.0, 3600.0f, 324000, true, "position at the north celestial pole"},
        {90.0, 3600.0f, 324000, true, "pole seen from the pole"},
        {-90.0, 3600.0f, 324000, true, "north pole seen from the south pole"},
        {45.0, NAN, 0, false, "right ascension not a number"},
    };
    for (const Row& r : rows) {
        ViewParams.siteLatitude = r.lat;
        int out[6] = {0, 0, 0, 0, 0, 0};
        ComputeRiseTransitSet(2024, 6, 1, r.ra, r.dec, -0.5667, &out[0], &out[1], &out[2], &out[3],
                              &out[4], &out[5]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(out[i], kNever) << r.what << ", output " << i;
        if (r.transitValid) {
            EXPECT_GE(out[4], 0) << r.what;
            EXPECT_LE(out[4], 24) << r.what;
            EXPECT_GE(out[5], 0) << r.what;
            EXPECT_LT(out[5], 60) << r.what;
        } else {
            EXPECT_EQ(out[4], kNever) << r.what;
            EXPECT_EQ(out[5], kNever) << r.what;
        }
    }
}

LocalClockReading g_clock;
void ReadTestClock(LocalClockReading* now) { *now = g_clock; }

TEST_F(CoordUtilsTest, NegativeYearMeansToday)
{
    int expected[6];
    ComputeRiseTransitSet(2024, 7, 15, kVega.ra, kVega.dec, -0.5667, &expected[0], &expected[1],
                          &expected[2], &expected[3], &expected[4], &expected[5]);
    // The chart's static time: 15 July 2024, 22:30 local (03:30 UT on the 16th).
    ViewParams.usePcClock = 0;
    ViewParams.chartJd = JulianDateFromCalendar(2024, 7, 15, 22, 30, 0, 0, 0);
    int got[6];
    ComputeRiseTransitSet(-1, 0, 0, kVega.ra, kVega.dec, -0.5667, &got[0], &got[1], &got[2], &got[3],
                          &got[4], &got[5]);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(got[i], expected[i]) << "chart time, output " << i;
    // The computer clock.
    ViewParams.usePcClock = 1;
    g_clock = LocalClockReading{2024, 7, 15, 23, 59, 0};
    g_chartHooks.readLocalClock = ReadTestClock;
    ComputeRiseTransitSet(-1, 0, 0, kVega.ra, kVega.dec, -0.5667, &got[0], &got[1], &got[2], &got[3],
                          &got[4], &got[5]);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(got[i], expected[i]) << "computer clock, output " << i;
}

// ---------------------------------------------------------------- Sun altitude

TEST_F(CoordUtilsTest, SunAltitudeAgreesWithErfa)
{
    // ERFA: geometric Sun from eraEpv00, IAU 1982 sidereal time; the routine
    // adds 0.7 degree. Allowed 0.02 degree (the Sun's own accuracy).
    struct Row {
        double lat, lonWest, jd;
    };
    const Row rows[] = {
        {kHoustonLat, kHoustonLonWest, 2460389.75},
        {kHoustonLat, kHoustonLonWest, 2460500.1},
        {51.48, 0.0, 2460300.5},
        {-33.87, -151.21, 2451545.0},
        {78.2, -15.6, 2460482.3},
    };
    for (const Row& r : rows) {
        ViewParams.siteLatitude = r.lat;
        ViewParams.siteLongitude = r.lonWest;
        float altitude = 0.0f;
        EXPECT_EQ(ComputeSunAltitude(r.jd, &altitude), 1);
        double pvh[2][3];
        double pvb[2][3];
        ASSERT_EQ(eraEpv00(r.jd, 0.0, pvh, pvb), 0);
        double sun[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
        double ra = 0.0;
        double dec = 0.0;
        eraC2s(sun, &ra, &dec);
        double az = 0.0;
        double alt = 0.0;
        ErfaHorizon(r.jd, ra, dec, r.lat, r.lonWest, &az, &alt);
        EXPECT_NEAR(altitude, alt + 0.7, 0.02) << r.jd;
    }
}

// ---------------------------------------------------------------- horizon

TEST_F(CoordUtilsTest, SkyToHorizontalAgreesWithErfaHd2ae)
{
    // Allowed 1e-4 degree (the float results keep 3e-5 near 360).
    struct Row {
        double lat, lonWest, jd;
        float ra;
        int dec;
    };
    const Row rows[] = {
        {kHoustonLat, kHoustonLonWest, 2460389.75, 24308.9f, -60178},
        {kHoustonLat, kHoustonLonWest, 2460500.1, 67016.3f, 139621},
        {51.48, 0.0, 2460300.5, 10000.0f, 200000},
        {-33.87, -151.21, 2451545.0, 59364.5f, -95155},
        {-33.87, -151.21, 2451545.3, 40000.0f, -300000},
        {0.0, 45.0, 2455000.0, 80000.0f, 10},
        {78.2, -15.6, 2460482.3, 5000.0f, 280000},
    };
    for (const Row& r : rows) {
        ViewParams.siteLatitude = r.lat;
        ViewParams.siteLongitude = r.lonWest;
        float az = 0.0f;
        float alt = 0.0f;
        SkyToHorizontal(r.ra, r.dec, r.jd, &az, &alt);
        double eAz = 0.0;
        double eAlt = 0.0;
        ErfaHorizon(r.jd, r.ra * ERFA_DS2R, r.dec * ERFA_DAS2R, r.lat, r.lonWest, &eAz, &eAlt);
        EXPECT_GT(az, 0.0f);
        EXPECT_LE(az, 360.0f);
        EXPECT_LT(AngleDiffDeg(az, eAz), 1e-4) << r.jd;
        EXPECT_NEAR(alt, eAlt, 1e-4) << r.jd;
    }
}

// ERFA's observed place (eraAtco13: precession, nutation, aberration, light
// deflection; pressure 0, so no refraction; UT1 = UTC) of a J2000 position:
// azimuth from north through east and altitude, degrees.
void ErfaObserved(double jdUt, double raRad, double decRad, double latDeg, double lonWestDeg,
                  double* azDeg, double* altDeg)
{
    double aob = 0.0, zob = 0.0, hob = 0.0, dob = 0.0, rob = 0.0, eo = 0.0;
    const int status = eraAtco13(raRad, decRad, 0.0, 0.0, 0.0, 0.0, jdUt, 0.0, 0.0, -lonWestDeg * ERFA_DD2R,
                                 latDeg * ERFA_DD2R, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.55, &aob, &zob, &hob, &dob,
                                 &rob, &eo);
    EXPECT_GE(status, 0);
    *azDeg = aob * ERFA_DR2D;
    *altDeg = 90.0 - zob * ERFA_DR2D;
}

struct ObservedRow {
    const char* what;
    double lat, lonWest;
    int year, month, day;
    double utHours;
    float ra;   // seconds of time, J2000
    int dec;    // arc seconds
};

// Dates years away from J2000, where the place of the date has moved by
// precession (50 arc seconds a year) from the chart's J2000 place.
const ObservedRow kObservedRows[] = {
    {"Regulus, low in the east, 2027", kHoustonLat, kHoustonLonWest, 2027, 2, 10, 1.5, 36503.1f, 43083},
    {"Regulus, high, 2027", kHoustonLat, kHoustonLonWest, 2027, 3, 20, 4.0, 36503.1f, 43083},
    {"Vega, 2040", 51.48, 0.0, 2040, 7, 1, 22.0, 67016.3f, 139621},
    {"Sirius, 2030, south", -33.87, -151.21, 2030, 1, 15, 12.0, 24308.9f, -60178},
    {"Antares, 1985", 64.0, 21.0, 1985, 6, 10, 23.0, 59364.5f, -95155},
    {"Polaris, 2050", 45.0, -10.0, 2050, 11, 1, 3.0, 10293.0f, 321588},
};

TEST_F(CoordUtilsTest, HorizonAgreesWithErfaObservedPlaceWithinAnArcMinute)
{
    // What the observer sees differs from the mean place of the date only by
    // nutation and aberration (under 40 arc seconds): the J2000 place must be
    // precessed, or the altitude is 0.4 degree off by 2027.
    constexpr double kArcMinute = 1.0 / 60.0;
    for (const ObservedRow& r : kObservedRows) {
        ViewParams.siteLatitude = r.lat;
        ViewParams.siteLongitude = r.lonWest;
        const double jd = ErfaJd(r.year, r.month, r.day, r.utHours);
        float az = 0.0f;
        float alt = 0.0f;
        SkyToHorizontal(r.ra, r.dec, jd, &az, &alt);
        double eAz = 0.0;
        double eAlt = 0.0;
        ErfaObserved(jd, r.ra * ERFA_DS2R, r.dec * ERFA_DAS2R, r.lat, r.lonWest, &eAz, &eAlt);
        EXPECT_NEAR(alt, eAlt, kArcMinute) << r.what;
        EXPECT_LT(AngleDiffDeg(az, eAz) * std::cos(eAlt * ERFA_DD2R), kArcMinute) << r.what;

        // And back: the observed altitude and azimuth give the J2000 place.
        float ra2 = 0.0f;
        int dec2 = 0;
        HorizontalToSky(&ra2, &dec2, jd, static_cast<float>(eAz), static_cast<float>(eAlt));
        float sep = 0.0f;
        AngularSeparation(r.ra, static_cast<float>(r.dec), ra2, static_cast<float>(dec2), &sep);
        EXPECT_LT(sep, 60.0f) << r.what;
    }
}

TEST_F(CoordUtilsTest, RiseAndSetWithinAMinuteOfErfaObservedPlace)
{
    // ERFA's crossing of h0 is found by halving on the observed altitude; the
    // routine's whole-minute local times must lie within one minute of it.
    constexpr double kH0 = -0.5667;
    for (const ObservedRow& r : kObservedRows) {
        ViewParams.siteLatitude = r.lat;
        ViewParams.siteLongitude = r.lonWest;
        ViewParams.utcOffsetHours = 0.0f;
        ViewParams.useDaylightSaving = 0;
        int rh = 0, rm = 0, sh = 0, sm = 0, th = 0, tm = 0;
        ComputeRiseTransitSet(r.year, r.month, r.day, r.ra, r.dec, kH0, &rh, &rm, &sh, &sm, &th, &tm);
        if (rh < 0)
            continue;   // circumpolar here
        const double jd0 = ErfaJd(r.year, r.month, r.day);
        auto altitudeAt = [&](double utMinutes) {
            double az = 0.0;
            double alt = 0.0;
            ErfaObserved(jd0 + utMinutes / 1440.0, r.ra * ERFA_DS2R, r.dec * ERFA_DAS2R, r.lat, r.lonWest, &az,
                         &alt);
            return alt;
        };
        // The crossing nearest a reported time, by halving within two minutes.
        auto crossingNear = [&](double minutes) {
            double lo = minutes - 2.0;
            double hi = minutes + 2.0;
            const bool risingAtLo = altitudeAt(lo) < kH0;
            EXPECT_NE(risingAtLo, altitudeAt(hi) < kH0) << r.what << " no crossing near " << minutes;
            for (int i = 0; i < 40; ++i) {
                const double mid = (lo + hi) / 2.0;
                if ((altitudeAt(mid) < kH0) == risingAtLo)
                    lo = mid;
                else
                    hi = mid;
            }
            return lo;
        };
        const double rise = rh * 60.0 + rm;
        const double set = sh * 60.0 + sm;
        EXPECT_NEAR(crossingNear(rise), rise, 1.0) << r.what << " rise " << rh << ":" << rm;
        EXPECT_NEAR(crossingNear(set), set, 1.0) << r.what << " set " << sh << ":" << sm;
    }
}

TEST_F(CoordUtilsTest, HorizontalRoundTripReturnsThePosition)
{
    // Within 1.5 arc seconds: the declination comes back truncated to a whole
    // arc second, and azimuth and altitude pass through floats.
    ViewParams.chartJd = 2460500.123;
    const double lats[] = {kHoustonLat, -33.87, 64.0};
    for (double lat : lats) {
        ViewParams.siteLatitude = lat;
        for (float ra = 500.0f; ra < 86400.0f; ra += 7919.0f) {
            for (int dec = -280000; dec <= 280000; dec += 70000) {
                float az = 0.0f;
                float alt = 0.0f;
                SkyToHorizontal(ra, dec, -1.0, &az, &alt);
                if (alt > 85.0f)
                    continue;   // near the zenith the azimuth carries little
                float ra2 = 0.0f;
                int dec2 = 0;
                HorizontalToSky(&ra2, &dec2, -1.0, az, alt);
                float sep = 0.0f;
                AngularSeparation(ra, static_cast<float>(dec), ra2, static_cast<float>(dec2), &sep);
                EXPECT_LT(sep, 1.5f) << lat << " " << ra << " " << dec;
            }
        }
    }
}

TEST_F(CoordUtilsTest, FacingTheFourPointsAndTheZenith)
{
    ViewParams.siteLatitude = 30.0;
    const double jd = 2460500.25;
    const double lst = LocalSiderealTime(jd);
    struct Row {
        float azimuth, altitude;
        double raMinusLstSeconds;
        int expectedDec;   // arc seconds
        int decTolerance;
        const char* what;
    };
    const Row rows[] = {
        {180.0f, 0.0f, 0.0, -216000, 1, "Face South: dec -60, the meridian"},
        {0.0f, 0.0f, 43200.0, 216000, 1, "Face North: dec +60, below the pole"},
        {90.0f, 0.0f, 21600.0, 0, 1, "Face East: the rising equator, hour angle -6 h"},
        {270.0f, 0.0f, -21600.0, 0, 1, "Face West: the setting equator, hour angle +6 h"},
        {0.0f, 89.9999f, 0.0, 108000, 1, "Look Up: the zenith, dec = latitude"},
    };
    // The expected places are of the mean equinox of the date; the chart's
    // J2000 place is ERFA's (the transpose of eraPmat76).
    double rmat[3][3];
    eraPmat76(jd, 0.0, rmat);
    for (const Row& r : rows) {
        float ra = 0.0f;
        int dec = 0;
        HorizontalToSky(&ra, &dec, jd, r.azimuth, r.altitude);
        EXPECT_GE(ra, 0.0f) << r.what;
        EXPECT_LE(ra, 86400.0f) << r.what;
        double vDate[3];
        double v2000[3];
        eraS2c((lst + r.raMinusLstSeconds) * ERFA_DS2R, r.expectedDec * ERFA_DAS2R, vDate);
        eraTrxp(rmat, vDate, v2000);
        double ra2000 = 0.0;
        double dec2000 = 0.0;
        eraC2s(v2000, &ra2000, &dec2000);
        double diff = std::fmod(ra - eraAnp(ra2000) / ERFA_DS2R + 2.0 * 86400.0, 86400.0);
        diff = std::fmin(diff, 86400.0 - diff);
        EXPECT_LT(diff, 0.05) << r.what;   // seconds of time
        EXPECT_NEAR(dec, dec2000 / ERFA_DAS2R, r.decTolerance + 0.5) << r.what;
    }
}

// ---------------------------------------------------------------- constellations

ConstellationBoundaryRecord Boundary(float raLow, float raHigh, float decLow, const char* abbrev)
{
    return MakeConstellationBoundaryRecord(raLow, raHigh, decLow, abbrev);
}

class FindConstellationTest : public CoordUtilsTest {
protected:
    void SetUp() override
    {
        CoordUtilsTest::SetUp();
        std::remove(kConstellationFileName);
    }
    void TearDown() override
    {
        std::remove(kConstellationFileName);
        std::remove("CONSTELL.BIN");
    }
    // A made-up table in B1875 coordinates: a polar cap, a band split at 8h,
    // a band split at 12h, and everything south of the equator.
    static std::vector<ConstellationBoundaryRecord> Fixture()
    {
        return {
            Boundary(0.0f, 24.0f, 88.0f, "UMi"), Boundary(0.0f, 8.0f, 80.0f, "Cep"),
            Boundary(8.0f, 24.0f, 80.0f, "Dra"), Boundary(0.0f, 12.0f, 0.0f, "Ori"),
            Boundary(12.0f, 24.0f, 0.0f, "Vir"), Boundary(0.0f, 24.0f, -90.0f, "Oct"),
        };
    }
    static void Write(const char* name, const std::vector<ConstellationBoundaryRecord>& records)
    {
        ASSERT_EQ(WriteConstellationBoundaryFile(name, records), kConstellOk);
    }
};

TEST_F(FindConstellationTest, LooksUpTheB1875Position)
{
    Write(kConstellationFileName, Fixture());
    struct Row {
        double raHours, decDeg;
        const char* expected;
        int index;
        const char* why;
    };
    const Row rows[] = {
        {0.0, 90.0, "UMi", 83, "the north celestial pole"},
        {0.0, 85.0, "Dra", 33, "0h J2000 is 23h53m in B1875: west of 0h"},
        {4.0, 85.0, "Cep", 19, "inside the 0h-8h part of the band"},
        {10.0, 84.0, "Dra", 33, "inside the 8h-24h part of the band"},
        {0.0, 80.3, "Vir", 85, "+80.3 J2000 is +79.6 in B1875: below the band"},
        {6.0, 30.0, "Ori", 59, "east half of the wide band"},
        {18.0, 30.0, "Vir", 85, "west half of the wide band"},
        {6.0, -89.99, "Oct", 57, "the south celestial pole's cap"},
        {12.0, -20.0, "Oct", 57, "south of the equator"},
    };
    for (const Row& r : rows) {
        char abbrev[4] = {'?', '?', '?', '?'};
        int index = -2;
        FindConstellationAt(r.raHours, r.decDeg, abbrev, &index);
        EXPECT_STREQ(abbrev, r.expected) << r.why;
        EXPECT_EQ(index, r.index) << r.why;
    }
}

TEST_F(FindConstellationTest, FailuresGiveBlanks)
{
    struct Row {
        std::vector<ConstellationBoundaryRecord> table;   // empty: no file
        double raHours, decDeg;
        const char* expected;
        int index;
        const char* why;
    };
    const Row rows[] = {
        {{}, 0.0, 90.0, "   ", -1, "no constell.bin"},
        {{Boundary(0.0f, 24.0f, 0.0f, "Ori")}, 3.0, -30.0, "   ", -1,
         "the table ends before the position's band"},
        {{Boundary(0.0f, 5.0f, -90.0f, "Oct")}, 12.0, -30.0, "   ", -1,
         "no right ascension range holds the position"},
        {{Boundary(0.0f, 24.0f, -90.0f, "Xyz")}, 3.0, 10.0, "Xyz", -1,
         "an abbreviation not in the list"},
        {Fixture(), NAN, 10.0, "   ", -1, "a position that is not a number"},
    };
    for (const Row& r : rows) {
        std::remove(kConstellationFileName);
        if (!r.table.empty())
            Write(kConstellationFileName, r.table);
        char abbrev[4] = {'?', '?', '?', '?'};
        int index = -2;
        FindConstellationAt(r.raHours, r.decDeg, abbrev, &index);
        EXPECT_STREQ(abbrev, r.expected) << r.why;
        EXPECT_EQ(index, r.index) << r.why;
    }
}

TEST_F(FindConstellationTest, TruncatedFileGivesBlanks)
{
    // Regression: a file cut inside its last record must end the scan, not be
    // read past.
    Write(kConstellationFileName, Fixture());
    std::FILE* f = std::fopen(kConstellationFileName, "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ftruncate(fileno(f), 5 * kConstellationRecordSize + 7), 0);
    std::fclose(f);
    char abbrev[4];
    int index = 0;
    FindConstellationAt(12.0, -20.0, abbrev, &index);
    EXPECT_STREQ(abbrev, "   ");
    EXPECT_EQ(index, -1);
}

TEST_F(FindConstellationTest, FileNameCaseDoesNotMatter)
{
    Write("CONSTELL.BIN", Fixture());
    char abbrev[4];
    int index = 0;
    FindConstellationAt(0.0, 90.0, abbrev, &index);
    EXPECT_STREQ(abbrev, "UMi");
    EXPECT_EQ(index, 83);
}

// The lookup as it was when it read constell.bin on every call: the
// reference the kept table must agree with.
void FindConstellationReadingFile(double raHours, double decDegrees, char* abbreviation, int* index)
{
    *index = -1;
    std::memcpy(abbreviation, "   ", 4);
    if (!std::isfinite(raHours) || !std::isfinite(decDegrees))
        return;
    ConstellationBoundaryReader reader;
    if (reader.Open(FindConstellationBoundaryFile()) != kConstellOk)
        return;
    double ra1875 = 0.0;
    double dec1875 = 0.0;
    PrecessJ2000ToB1875(raHours, decDegrees, &ra1875, &dec1875);
    ConstellationBoundaryRecord record;
    double lastDec = 91.0;
    while (lastDec > dec1875) {
        if (reader.Next(&record) != kConstellOk)
            return;
        lastDec = record.decLowDeg;
    }
    while (!(record.raLowHours <= ra1875 && ra1875 < record.raHighHours)) {
        if (reader.Next(&record) != kConstellOk)
            return;
    }
    std::memcpy(abbreviation, record.abbrev, 4);
    abbreviation[3] = '\0';
    *index = ConstellationIndex(abbreviation);
}

// Every place of a grid (every 30 minutes of right ascension and every 2
// degrees of declination, with the poles, 0h and 24h): the answer from the
// table kept in memory equals the file-reading one.
void ExpectKeptTableAgreesWithFile(const char* why)
{
    int differences = 0;
    for (int raMinutes = 0; raMinutes <= 24 * 60; raMinutes += 30) {
        for (int decDeg = -90; decDeg <= 90; decDeg += 2) {
            const double ra = raMinutes / 60.0;
            char kept[4];
            char read[4];
            int keptIndex = -2;
            int readIndex = -2;
            FindConstellationAt(ra, decDeg, kept, &keptIndex);
            FindConstellationReadingFile(ra, decDeg, read, &readIndex);
            if (std::strcmp(kept, read) != 0 || keptIndex != readIndex) {
                if (++differences <= 5)
                    ADD_FAILURE() << why << ": " << ra << "h " << decDeg << "d: " << kept << " against " << read;
            }
        }
    }
    EXPECT_EQ(differences, 0) << why;
}

TEST_F(FindConstellationTest, KeptTableAnswersAsTheFileDoesAndFollowsItsChanges)
{
    // Where each table comes from: the fixture; the fixture with its
    // abbreviations changed but the same size (read again on a changed
    // stamp); the file cut inside its fifth record (the table ends there, as
    // the scan did); no file at all.
    Write(kConstellationFileName, Fixture());
    ExpectKeptTableAgreesWithFile("the fixture");

    // Rewritten in place at the same size, not through the program's writer,
    // so only the file's stamp tells of the change.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(kConstellationFileName, &bytes));
    for (size_t at = 12; at < bytes.size(); at += kConstellationRecordSize)
        if (bytes[at] == 'O')
            bytes[at] = 'X';
    {
        std::FILE* f = std::fopen(kConstellationFileName, "r+b");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
        // The file system's clock may not have moved since the first write:
        // give the rewrite a later modification time, as any later edit has.
        struct timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
        ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &times[1]), 0);
        times[1].tv_sec += 2;
        ASSERT_EQ(utimensat(AT_FDCWD, kConstellationFileName, times, 0), 0);
    }
    char abbrev[4];
    int index = 0;
    FindConstellationAt(6.0, 30.0, abbrev, &index);
    EXPECT_STREQ(abbrev, "Xri") << "the rewritten file is read again";
    ExpectKeptTableAgreesWithFile("rewritten in place");

    std::FILE* f = std::fopen(kConstellationFileName, "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ftruncate(fileno(f), 4 * kConstellationRecordSize + 7), 0);
    std::fclose(f);
    ExpectKeptTableAgreesWithFile("cut inside a record");

    std::remove(kConstellationFileName);
    ExpectKeptTableAgreesWithFile("no file");
}

// The same over the constell.bin the data builder makes.
class FindConstellationFullDataTest : public GeneratedDataTest {};

TEST_F(FindConstellationFullDataTest, KeptTableAnswersAsTheBuiltFileDoes)
{
    ASSERT_TRUE(EnterDataFolder());
    ExpectKeptTableAgreesWithFile("the built constell.bin");
}

TEST_F(CoordUtilsTest, B1875PrecessionStepAgreesWithErfa)
{
    // The fixed matrix stays within 1.5 arc seconds of ERFA's IAU 1976
    // precession from J2000 to B1875.0 (eraEpb2jd, eraPmat76); allowed 2 arc
    // seconds, far below the scale of the boundary table. A transposed or
    // misapplied matrix would be off by degrees.
    double djm0 = 0.0;
    double djm = 0.0;
    eraEpb2jd(1875.0, &djm0, &djm);
    double rmat[3][3];
    eraPmat76(djm0, djm, rmat);
    double worst = 0.0;
    for (double raH = 0.25; raH < 24.0; raH += 1.7) {
        for (double decD = -89.5; decD <= 89.5; decD += 14.9) {
            double v[3];
            eraS2c(raH * 15.0 * ERFA_DD2R, decD * ERFA_DD2R, v);
            double expected[3];
            eraRxp(rmat, v, expected);
            double ra1875 = 0.0;
            double dec1875 = 0.0;
            PrecessJ2000ToB1875(raH, decD, &ra1875, &dec1875);
            EXPECT_GE(ra1875, 0.0);
            EXPECT_LT(ra1875, 24.0);
            double ours[3];
            eraS2c(ra1875 * 15.0 * ERFA_DD2R, dec1875 * ERFA_DD2R, ours);
            worst = std::fmax(worst, eraSepp(ours, expected) * ERFA_DR2AS);
        }
    }
    EXPECT_LT(worst, 2.0);
}

}  // namespace
