// The Sun's stored place against ERFA: geocentric Sun of eraEpv00 seen from
// the site (observer vector with eraGmst82 and eraPmat76), on the fixture
// series (always) and the full series (when the source cache holds it).
#include "solarsys/sun_position.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

#include "settings/view_params.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solarsys_fixtures.h"
#include "solarsys/solarsys_reference.h"
#include "testsupport/globals_reset.h"

namespace {

class SunPositionTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

// Worst separation (arc seconds) over 1900-2100 at three sites.
double WorstSunSeparation(double* worstAu)
{
    struct Site {
        double lat, lonWest;
    };
    const Site sites[] = {{29.7572, 95.3603}, {-33.9, -18.4}, {78.2, -15.6}};
    double worst = 0.0;
    *worstAu = 0.0;
    int n = 0;
    for (double jd = 2415020.5; jd <= 2488069.5; jd += 211.37, ++n) {
        const Site& site = sites[n % 3];
        ViewParams.siteLatitude = site.lat;
        ViewParams.siteLongitude = site.lonWest;
        float distance = 0.0f, semidiameter = 0.0f, ra = 0.0f;
        int dec = 0;
        ComputeSunPosition(jd, &distance, &semidiameter, &ra, &dec);
        EXPECT_GE(ra, 0.0f);
        EXPECT_LE(ra, 86400.0f);
        EXPECT_FLOAT_EQ(semidiameter, static_cast<float>(959.63 / distance));
        double earth[3], obs[3], topo[3], ours[3];
        ErfaEarthHelio(jd, earth);
        ObserverVectorJ2000(jd, site.lat, site.lonWest, obs);
        for (int i = 0; i < 3; ++i)
            topo[i] = -earth[i] - obs[i];
        StoredPlaceVector(ra, dec, ours);
        worst = std::fmax(worst, SeparationArcsec(ours, topo));
        *worstAu = std::fmax(*worstAu, std::fabs(distance - eraPm(earth)));
    }
    return worst;
}

TEST_F(SunPositionTest, TruncatedSeriesFollowErfa)
{
    // Truncation (8.4") plus the storage (1" of declination): 12".
    WriteFixtureSeriesFiles();
    double au = 0.0;
    EXPECT_LT(WorstSunSeparation(&au), 12.0);
    EXPECT_LT(au, 4.0e-5);
}

TEST_F(SunPositionTest, FullSeriesWithinTheStorageLimit)
{
    // The whole arc second of declination the storage truncates, plus
    // 0.3" for the theory and the IAU 1976 precession over two centuries.
    std::string why;
    if (!InstallFullSeriesFromSources(&why))
        GTEST_SKIP() << why;
    double au = 0.0;
    const double worst = WorstSunSeparation(&au);
    EXPECT_LT(worst, 1.3);
    EXPECT_LT(au, 1.0e-6);
    std::printf("ComputeSunPosition: within %.3f\" and %.1e au of ERFA, 1900-2100\n", worst, au);
}

TEST_F(SunPositionTest, WithoutTheSeries)
{
    // The series form reports the Sun not available; the chart's form falls
    // back to the low-precision Sun: within 0.01 degree of ERFA (about 30"
    // with the storage and the parallax it leaves out).
    std::remove("PLANETS.NDX");
    std::remove("PLANETS.BIN");
    const double jd = 2460389.75;
    float distance = 1.0f, semidiameter = 1.0f, ra = 0.0f;
    int dec = 5;
    EXPECT_EQ(ComputeSunFromSeries(jd, &distance, &semidiameter, &ra, &dec), 0);
    EXPECT_EQ(ra, -1.0f);
    EXPECT_EQ(dec, 0);
    EXPECT_STREQ(PendingSolarMessage(), "Error opening file PLANETS.NDX");
    ComputeSunPosition(jd, &distance, &semidiameter, &ra, &dec);
    double earth[3], ours[3];
    ErfaEarthHelio(jd, earth);
    double sun[3] = {-earth[0], -earth[1], -earth[2]};
    StoredPlaceVector(ra, dec, ours);
    EXPECT_LT(SeparationArcsec(ours, sun), 36.0);
    EXPECT_NEAR(distance, eraPm(earth), 2e-4);
    ComputeSunPosition(std::nan(""), &distance, &semidiameter, &ra, &dec);
    EXPECT_EQ(ra, 0.0f);
    EXPECT_EQ(dec, 0);
}

}  // namespace
