// Tests of the low-precision Sun against ERFA's Earth ephemeris.
#include "solarsys/sun_position.h"

#include <cmath>
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include "chart/chart_state.h"
#include "testsupport/globals_reset.h"

namespace {

class SunPositionTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

// The geometric geocentric Sun of ERFA eraEpv00 (minus the heliocentric Earth,
// ICRS axes, which agree with the mean J2000 equator and equinox to well under
// an arc second): unit vector and distance in au.
void ErfaSun(double jdTt, double sun[3], double* distance)
{
    double pvh[2][3];
    double pvb[2][3];
    const int status = eraEpv00(jdTt, 0.0, pvh, pvb);
    EXPECT_EQ(status, 0);
    for (int i = 0; i < 3; ++i)
        sun[i] = -pvh[0][i];
    eraPn(sun, distance, sun);
}

TEST_F(SunPositionTest, DirectionAndDistanceAgreeWithErfa1950To2050)
{
    // The method is good to about 0.01 degree; allowed: 60 arc seconds in
    // direction, 0.0002 au in distance. ΔT of 69 s enters through g_deltaT.
    constexpr double kMaxArcsec = 60.0;
    constexpr double kMaxAu = 0.0002;
    g_deltaT = 69.0 / 86400.0;
    double worstArcsec = 0.0;
    double worstAu = 0.0;
    for (double jd = 2433282.5; jd < 2469807.5; jd += 137.7) {   // 1950 to 2050
        float distance = 0.0f;
        float semidiameter = 0.0f;
        float ra = 0.0f;
        int dec = 0;
        ComputeSunPosition(jd, &distance, &semidiameter, &ra, &dec);
        ASSERT_GE(ra, 0.0f);
        ASSERT_LT(ra, 86400.0f);
        double ours[3];
        eraS2c(ra * ERFA_DS2R, dec * ERFA_DAS2R, ours);
        double erfa[3];
        double erfaDistance = 0.0;
        ErfaSun(jd + g_deltaT, erfa, &erfaDistance);
        worstArcsec = std::fmax(worstArcsec, eraSepp(ours, erfa) * ERFA_DR2AS);
        worstAu = std::fmax(worstAu, std::fabs(distance - erfaDistance));
        EXPECT_NEAR(semidiameter, 959.63 / distance, 0.001);
    }
    EXPECT_LT(worstArcsec, kMaxArcsec);
    EXPECT_LT(worstAu, kMaxAu);
}

TEST_F(SunPositionTest, NotANumberGivesAHarmlessAnswer)
{
    float distance = 0.0f;
    float semidiameter = 0.0f;
    float ra = -1.0f;
    int dec = -1;
    ComputeSunPosition(std::nan(""), &distance, &semidiameter, &ra, &dec);
    EXPECT_EQ(distance, 1.0f);
    EXPECT_EQ(ra, 0.0f);
    EXPECT_EQ(dec, 0);
}

}  // namespace
