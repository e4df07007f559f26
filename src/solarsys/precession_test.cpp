// Precession of the date to J2000 and the storage units, against ERFA.
#include "solarsys/precession.h"

#include <cmath>
#include <gtest/gtest.h>

#include "solarsys/solarsys_reference.h"
#include "testsupport/globals_reset.h"

namespace {

class PrecessionTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

TEST_F(PrecessionTest, AgreesWithErfaPmat76)
{
    // Rows: date and place of the date (radians). Expected: ERFA eraPmat76
    // (the same IAU 1976 angles) applied backwards; the storage truncates the
    // declination to whole arc seconds and keeps RA in float seconds, so
    // 1.05" is allowed on the sky.
    struct Row {
        double jd, ra, dec;
    };
    const Row rows[] = {
        {2451545.0, 1.0, 0.5},          {2469807.5, 4.0, -1.2},   {2415020.5, 6.0, 1.4},
        {2460000.5, 0.001, 1.5707},     {2488069.5, 3.14, -1.5707}, {2433282.5, 5.5, 0.0},
    };
    for (const Row& r : rows) {
        float raSeconds = 0.0f;
        int32_t decArcsec = 0;
        PrecessOfDateToJ2000(r.jd, r.ra, r.dec, &raSeconds, &decArcsec);
        double ofDate[3], j2000[3], rp[3][3], ours[3];
        eraS2c(r.ra, r.dec, ofDate);
        eraPmat76(r.jd, 0.0, rp);
        eraTrxp(rp, ofDate, j2000);
        StoredPlaceVector(raSeconds, decArcsec, ours);
        EXPECT_LT(SeparationArcsec(ours, j2000), 1.05) << "jd " << r.jd;
    }
}

TEST_F(PrecessionTest, StorageUnits)
{
    // At J2000 nothing moves: only the conversion and truncation act.
    // Rows: input (radians), expected stored values (source: the units of
    // the sky positions, truncation toward zero).
    struct Row {
        double ra, dec;
        float raSeconds;
        int32_t decArcsec;
    };
    const double as = ERFA_DAS2R;
    const Row rows[] = {
        {0.0, -12.7 * as, 0.0f, -12},
        {0.0, 12.7 * as, 0.0f, 12},
        {ERFA_DPI, 0.0, 43200.0f, 0},
        {2.0 * ERFA_DPI - 1e-12, 0.0, 86400.0f, 0},   // just below 24h stays at 86400
    };
    for (const Row& r : rows) {
        float raSeconds = -5.0f;
        int32_t decArcsec = 99;
        PrecessOfDateToJ2000(2451545.0, r.ra, r.dec, &raSeconds, &decArcsec);
        EXPECT_NEAR(raSeconds, r.raSeconds, 0.01f);
        EXPECT_EQ(decArcsec, r.decArcsec);
    }
    // Damaged input never reaches the int32 conversion out of range: a
    // declination that is not a number is stored as 0, one beyond a pole at
    // the pole (a shifted PLANETS.BIN once sent a NaN here).
    float raSeconds = 0.0f;
    int32_t decArcsec = 99;
    StoreJ2000Position(1.0, std::nan(""), &raSeconds, &decArcsec);
    EXPECT_EQ(decArcsec, 0);
    StoreJ2000Position(1.0, -1.0e300, &raSeconds, &decArcsec);
    EXPECT_EQ(decArcsec, -324000);
    PrecessOfDateToJ2000(2451545.0, 1.0, std::nan(""), &raSeconds, &decArcsec);
    EXPECT_EQ(decArcsec, 0);
}

TEST_F(PrecessionTest, PointAtRightAnglesKeepsItsSide)
{
    // A place whose B component is a hair above zero with A negative lies at
    // 18h; a special case that took B's sign would put it at 6h.
    float raSeconds = 0.0f;
    int32_t decArcsec = 0;
    PrecessOfDateToJ2000(2451545.0, 1.5 * ERFA_DPI + 1e-13, 0.0, &raSeconds, &decArcsec);
    EXPECT_NEAR(raSeconds, 64800.0f, 0.01f);
}

TEST_F(PrecessionTest, MeanObliquityIsIau1976)
{
    for (const double jd : {2415020.5, 2451545.0, 2488069.5}) {
        const double T = (jd - 2451545.0) / 36525.0;
        EXPECT_NEAR(MeanObliquityOfDate(T), eraObl80(jd, 0.0), 1e-12);
    }
}

}  // namespace
