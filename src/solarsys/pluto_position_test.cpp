// Pluto against libnova, and its record rules.
#include "solarsys/pluto_position.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <libnova/libnova.h>

#include "settings/view_params.h"
#include "solarsys/pluto_data_file.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solarsys_fixtures.h"
#include "solarsys/solarsys_reference.h"
#include "testsupport/globals_reset.h"

namespace {

class PlutoPositionTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

struct PlutoCall {
    float earthDistance = 0, sunDistance = 0, magnitude = 0, semidiameter = 0, ra = 0;
    uint8_t illuminatedPercent = 0;
    int16_t elongation = 0;
    int32_t dec = 0;
    int status = 0;
};

PlutoCall CallPluto(double jd)
{
    PlutoCall c;
    c.status = ComputePlutoPosition(jd, &c.earthDistance, &c.sunDistance, &c.illuminatedPercent,
                                    &c.elongation, &c.magnitude, &c.semidiameter, &c.ra, &c.dec);
    return c;
}

// Worst separation from libnova's geocentric J2000 Pluto (its own Earth)
// over the series' range 1885-2099.
double WorstAgainstLibnova()
{
    double worst = 0.0;
    for (double jd = 2409541.5; jd <= 2487704.5; jd += 293.7) {
        const PlutoCall c = CallPluto(jd);
        EXPECT_EQ(c.status, 1);
        ln_equ_posn nova{};
        ln_get_pluto_equ_coords(jd, &nova);
        double ours[3], theirs[3];
        StoredPlaceVector(c.ra, c.dec, ours);
        eraS2c(nova.ra * ERFA_DD2R, nova.dec * ERFA_DD2R, theirs);
        worst = std::fmax(worst, SeparationArcsec(ours, theirs));
        EXPECT_NEAR(c.earthDistance, ln_get_pluto_earth_dist(jd), 1.0e-3);
    }
    return worst;
}

TEST_F(PlutoPositionTest, AgreesWithLibnova)
{
    // libnova's Pluto is the same published method and table; the routine's
    // own Earth and the storage's whole arc second of declination remain:
    // allowed 1.5" (measured 1.13" with the truncated Sun, 1.04" with the
    // full series). A first-edition constant term would add 2" to 11". PAL's
    // palPlanet, the other reference, returns no Pluto in the packaged version.
    WriteFixtureSeriesFiles();
    WriteFixturePlutoFile();
    const double worst = WorstAgainstLibnova();
    EXPECT_LT(worst, 1.5);
    std::printf("Pluto (truncated Sun): within %.2f\" of libnova\n", worst);
}

TEST_F(PlutoPositionTest, BuiltTableAgreesWithLibnova)
{
    std::string why;
    if (!InstallFullSeriesFromSources(&why))
        GTEST_SKIP() << why;
    const double worst = WorstAgainstLibnova();
    EXPECT_LT(worst, 1.5);
    std::printf("Pluto: within %.2f\" of libnova, 1885-2099\n", worst);
}

TEST_F(PlutoPositionTest, HeliocentricPlaceAgreesWithLibnova)
{
    // The heliocentric place itself: the same table and constant terms as
    // libnova's, to 0.3" (measured 0.20"); the first edition's constant terms
    // (238.956785, -3.908202, 40.7247248) would be 2" to 11" away.
    WriteFixturePlutoFile();
    double worst = 0.0;
    for (double jd = 2409541.5; jd <= 2487704.5; jd += 293.7) {
        double l = 0, b = 0, r = 0;
        ASSERT_EQ(ComputePlutoHeliocentric(jd, &l, &b, &r), 1);
        ln_helio_posn nova{};
        ln_get_pluto_helio_coords(jd, &nova);
        double a[3], c[3];
        eraS2c(l, b, a);
        eraS2c(nova.L * ERFA_DD2R, nova.B * ERFA_DD2R, c);
        worst = std::fmax(worst, SeparationArcsec(a, c));
    }
    EXPECT_LT(worst, 0.3);
    std::printf("Pluto heliocentric: within %.2f\" of libnova\n", worst);
}

TEST_F(PlutoPositionTest, RecordRules)
{
    WriteFixtureSeriesFiles();
    WriteFixturePlutoFile();
    ViewParams.siteLatitude = 10.0;
    const PlutoCall a = CallPluto(2460000.5);
    ViewParams.siteLatitude = -60.0;
    ViewParams.siteLongitude = 120.0;
    const PlutoCall b = CallPluto(2460000.5);
    EXPECT_EQ(a.ra, b.ra);   // geocentric: the site does not move Pluto
    EXPECT_EQ(a.dec, b.dec);
    EXPECT_EQ(a.semidiameter, 0.5f);
    EXPECT_EQ(a.illuminatedPercent, 99);   // phase angle about 1.5 degrees, truncated
    EXPECT_NEAR(a.magnitude, 5.0 * std::log10(a.earthDistance * a.sunDistance) - 1.0, 1e-5);
    EXPECT_GE(a.elongation, 0);
    EXPECT_LE(a.elongation, 1800);
}

TEST_F(PlutoPositionTest, MissingOrShortTableIsNotAvailable)
{
    WriteFixtureSeriesFiles();
    std::remove(kPlutoDataFileName);
    PlutoCall c = CallPluto(2451545.0);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.ra, -1.0f);
    EXPECT_STREQ(PendingSolarMessage(), "Error opening file plutodat.bin");
    ShowPendingSolarMessage();
    std::FILE* f = std::fopen(kPlutoDataFileName, "wb");
    ASSERT_NE(f, nullptr);
    const char bytes[1289] = {};
    ASSERT_EQ(std::fwrite(bytes, 1, sizeof bytes, f), sizeof bytes);
    std::fclose(f);
    c = CallPluto(2451545.0);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.ra, -1.0f);
    EXPECT_STREQ(PendingSolarMessage(), "Error reading file plutodat.bin");
}

}  // namespace
