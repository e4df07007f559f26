// The lunar theory against ERFA eraMoon98 (the same truncated series), which
// proves every slot and sign of moondat.bin, and the Moon's record fields.
#include "solarsys/moon_position.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "settings/view_params.h"
#include "solarsys/moon_data_file.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solarsys_fixtures.h"
#include "solarsys/solarsys_reference.h"
#include "testsupport/globals_reset.h"

namespace {

constexpr double kAuKm = 149597870.7;

class MoonPositionTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

// ERFA's Moon (GCRS, au) on the mean ecliptic and equinox of the date.
void ErfaMoonEcliptic(double jd, double* lambda, double* beta, double* km, double gcrs[3])
{
    double pv[2][3];
    eraMoon98(jd, 0.0, pv);
    double rm[3][3];
    eraEcm06(jd, 0.0, rm);
    double ecl[3];
    eraRxp(rm, pv[0], ecl);
    double r = 0.0;
    eraP2s(ecl, lambda, beta, &r);
    *km = r * kAuKm;
    for (int i = 0; i < 3; ++i)
        gcrs[i] = pv[0][i];
}

void CompareWithErfa(double* worstArcsec, double* worstKm)
{
    *worstArcsec = 0.0;
    *worstKm = 0.0;
    for (double jd = 2415020.5; jd <= 2488069.5; jd += 17.31) {
        MoonGeocentric g;
        ASSERT_EQ(ComputeMoonGeocentric(jd, &g), 1);
        double lambda = 0.0, beta = 0.0, km = 0.0, gcrs[3];
        ErfaMoonEcliptic(jd, &lambda, &beta, &km, gcrs);
        double a[3], b[3];
        eraS2c(g.lambda, g.beta, a);
        eraS2c(lambda, beta, b);
        *worstArcsec = std::fmax(*worstArcsec, SeparationArcsec(a, b));
        *worstKm = std::fmax(*worstKm, std::fabs(g.distance - km));
    }
}

TEST_F(MoonPositionTest, SeriesAgreeWithErfaMoon98)
{
    // 1" and 1 km over 1900-2100 (measured below; ERFA starts the mean
    // longitude from a constant 0.74" apart from the published one).
    InstallFixtureMoonTable();
    double arcsec = 0.0, km = 0.0;
    CompareWithErfa(&arcsec, &km);
    EXPECT_LT(arcsec, 1.0);
    EXPECT_LT(km, 1.0);
    std::printf("lunar series: within %.3f\" and %.3f km of eraMoon98, 1900-2100\n", arcsec, km);
}

TEST_F(MoonPositionTest, BuiltTableAgreesWithErfaMoon98)
{
    std::string why;
    if (!InstallFullSeriesFromSources(&why))
        GTEST_SKIP() << why;
    double arcsec = 0.0, km = 0.0;
    CompareWithErfa(&arcsec, &km);
    EXPECT_LT(arcsec, 1.0);
    EXPECT_LT(km, 1.0);
}

TEST_F(MoonPositionTest, TopocentricPlaceAgreesWithErfa)
{
    // The stored place against ERFA's Moon seen from the site (observer from
    // eraGmst82 and eraPmat76): theory 1", storage 1", the rigorous
    // parallax of the Earth's figure: 2.5" in all.
    InstallFixtureMoonTable();
    struct Site {
        double lat, lonWest;
    };
    const Site sites[] = {{29.7572, 95.3603}, {-41.3, -174.8}, {64.1, 21.9}, {0.0, 0.0}};
    double worst = 0.0;
    int n = 0;
    for (double jd = 2440000.3; jd <= 2470000.0; jd += 97.13, ++n) {
        const Site& s = sites[n % 4];
        ViewParams.siteLatitude = s.lat;
        ViewParams.siteLongitude = s.lonWest;
        float earthKm = 0, parallax = 0, magnitude = 0, semidiameter = 0, ra = 0;
        uint8_t illum = 0;
        int16_t elongation = 0;
        int32_t dec = 0;
        ASSERT_EQ(ComputeMoonPosition(jd, -1.0f, &earthKm, &parallax, &illum, &elongation,
                                      &magnitude, &semidiameter, &ra, &dec),
                  1);
        double lambda, beta, km, gcrs[3], obs[3], topo[3], ours[3];
        ErfaMoonEcliptic(jd, &lambda, &beta, &km, gcrs);
        ObserverVectorJ2000(jd, s.lat, s.lonWest, obs);
        for (int i = 0; i < 3; ++i)
            topo[i] = gcrs[i] - obs[i];
        StoredPlaceVector(ra, dec, ours);
        worst = std::fmax(worst, SeparationArcsec(ours, topo));
        EXPECT_NEAR(earthKm, km, 1.0);
        EXPECT_NEAR(parallax, std::asin(6378.14 / earthKm), 1e-7);
        // Topocentric semidiameter: geocentric 358473400 / distance over the
        // observer-to-Moon distance in Earth-centre units.
        EXPECT_NEAR(semidiameter, 358473400.0 / earthKm * km / (eraPm(topo) * kAuKm), 0.05);
    }
    EXPECT_LT(worst, 2.5);
    std::printf("ComputeMoonPosition: within %.3f\" of ERFA seen from the site\n", worst);
}

TEST_F(MoonPositionTest, PhaseFieldsOnlyWithTheSun)
{
    InstallFixtureMoonTable();
    const double jd = 2460000.5;
    float earthKm = 0, parallax = 0, magnitude = 7.0f, semidiameter = 0, ra = 0;
    uint8_t illum = 77;
    int16_t elongation = 777;
    int32_t dec = 0;
    // No Sun: phase, elongation and marker untouched.
    ASSERT_EQ(ComputeMoonPosition(jd, -1.0f, &earthKm, &parallax, &illum, &elongation, &magnitude,
                                  &semidiameter, &ra, &dec),
              1);
    EXPECT_EQ(illum, 77);
    EXPECT_EQ(elongation, 777);
    EXPECT_EQ(magnitude, 7.0f);
    // The Sun at the Moon's own right ascension: west, marker -1.1.
    ASSERT_EQ(ComputeMoonPosition(jd, ra, &earthKm, &parallax, &illum, &elongation, &magnitude,
                                  &semidiameter, &ra, &dec),
              1);
    EXPECT_LT(elongation, 0);
    EXPECT_EQ(magnitude, -1.1f);
    // The Sun 6 hours behind the Moon: east, marker +1.1.
    const float sunRa = std::fmod(ra + 64800.0f, 86400.0f);
    ASSERT_EQ(ComputeMoonPosition(jd, sunRa, &earthKm, &parallax, &illum, &elongation, &magnitude,
                                  &semidiameter, &ra, &dec),
              1);
    EXPECT_GT(elongation, 0);
    EXPECT_EQ(magnitude, 1.1f);
    EXPECT_LE(illum, 100);
}

TEST_F(MoonPositionTest, WithoutTheTableNothingIsWritten)
{
    std::remove(kMoonDataFileName);
    EXPECT_EQ(LoadMoonCoefficients(), kMoonDataCannotOpen);
    float earthKm = 5.0f, parallax = 0, magnitude = 0, semidiameter = 0, ra = 3.0f;
    uint8_t illum = 0;
    int16_t elongation = 0;
    int32_t dec = 0;
    EXPECT_EQ(ComputeMoonPosition(2451545.0, 0.0f, &earthKm, &parallax, &illum, &elongation,
                                  &magnitude, &semidiameter, &ra, &dec),
              0);
    EXPECT_EQ(ra, 3.0f);
    EXPECT_EQ(earthKm, 5.0f);
}

TEST_F(MoonPositionTest, ShortTableIsNotLoaded)
{
    // A file of 1511 bytes (one short) leaves the Moon not available.
    std::vector<uint8_t> bytes(kMoonDataFileSize - 1, 0);
    std::FILE* f = std::fopen(kMoonDataFileName, "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    EXPECT_EQ(LoadMoonCoefficients(), kMoonDataReadError);
    EXPECT_EQ(g_moonDataLoaded, 0);
}

TEST_F(MoonPositionTest, DamagedTableIsRefusedAndSaidOnce)
{
    // Rows: a damage of the fixture's moondat.bin (written by the program's
    // own writer); each leaves the Moon out and notes one message. The
    // flipped top exponent bit of the first longitude series slot (term 7,
    // 0.0588 degree, becomes about 1e307) is the damage that once hung the
    // start-up.
    InstallFixtureMoonTable();
    std::vector<uint8_t> good;
    ASSERT_TRUE(ReadWholeFile(kMoonDataFileName, &good));
    ASSERT_EQ(good.size(), static_cast<size_t>(kMoonDataFileSize));
    std::vector<uint8_t> shortFile(good.begin(), good.end() - 1);
    std::vector<uint8_t> flippedSeries = good;
    const int32_t longitudeSlot = MoonLongitudeSlot(6);
    flippedSeries[8 * longitudeSlot + 7] ^= 0x40;
    ASSERT_GT(std::fabs(GetF64(flippedSeries.data() + 8 * longitudeSlot)), 1e300);
    std::vector<uint8_t> flippedPolynomial = good;
    flippedPolynomial[8 * (kMoonSlotMeanLongitude + 2) + 7] ^= 0x40;
    ASSERT_GT(std::fabs(GetF64(flippedPolynomial.data() + 8 * (kMoonSlotMeanLongitude + 2))), 1e300);
    std::vector<uint8_t> hugeSeries = good;
    PutF64(hugeSeries.data() + 8 * 150, 1.0e6);   // a distance slot, km
    std::vector<uint8_t> notANumber = good;
    PutF64(notANumber.data() + 8 * 100, std::nan(""));
    const struct {
        const char* what;
        const std::vector<uint8_t>* bytes;
    } rows[] = {
        {"one byte short", &shortFile},
        {"a longitude series slot's exponent flipped", &flippedSeries},
        {"a polynomial slot's exponent flipped", &flippedPolynomial},
        {"a series slot beyond 1e5", &hugeSeries},
        {"a slot not a number", &notANumber},
    };
    for (const auto& r : rows) {
        ResetGlobalsForTest();
        ASSERT_EQ(WriteFileAtomically(kMoonDataFileName, *r.bytes), kWriteOk);
        EXPECT_EQ(LoadMoonCoefficients(), kMoonDataReadError) << r.what;
        EXPECT_EQ(g_moonDataLoaded, 0) << r.what;
        EXPECT_STREQ(PendingSolarMessage(), "Error reading file moondat.bin") << r.what;
    }
    // A missing file stays silent.
    ResetGlobalsForTest();
    std::remove(kMoonDataFileName);
    EXPECT_EQ(LoadMoonCoefficients(), kMoonDataCannotOpen);
    EXPECT_STREQ(PendingSolarMessage(), "");
}

TEST_F(MoonPositionTest, HugeArgumentsEndWithAPlaceOrNothing)
{
    // Coefficients no file can bring in any more (the reader bounds them), and
    // dates far from J2000: the routine must return, and either refuse or
    // give a finite place in range. Before angles were reduced by a
    // remainder, a longitude of -1e300 radians looped for ever adding turns.
    const struct {
        const char* what;
        int32_t slot;
        double value;
        double jd;
    } rows[] = {
        {"mean longitude 1e300 degrees", kMoonSlotMeanLongitude, 1.0e300, 2451545.0},
        {"mean longitude -1e300 degrees", kMoonSlotMeanLongitude, -1.0e300, 2451545.0},
        {"elongation rate 1e200", kMoonSlotElongation + 1, 1.0e200, 2460000.5},
        {"a latitude series slot 1e300", MoonLatitudeSlot(0), 1.0e300, 2451545.0},
        {"a longitude series slot 1e307 (it hung)", MoonLongitudeSlot(6), 1.0569177247796014e307,
         2460676.5},
        {"a longitude series slot -1e307", MoonLongitudeSlot(6), -1.0e307, 2451545.5},
        {"the year 27 million", -1, 0.0, 1.0e10},
        {"a date past every rate", -1, 0.0, 1.0e300},
    };
    for (const auto& r : rows) {
        InstallFixtureMoonTable();
        if (r.slot >= 0)
            kMoonCoefficients[r.slot] = r.value;
        MoonGeocentric g;
        if (ComputeMoonGeocentric(r.jd, &g)) {
            EXPECT_TRUE(g.lambda >= 0.0 && g.lambda < 2.0 * 3.14159265358979324) << r.what;
            EXPECT_TRUE(std::isfinite(g.beta) && std::isfinite(g.distance)) << r.what;
        }
        float earthKm = 0, parallax = 0, magnitude = 0, semidiameter = 0, ra = -1.0f;
        uint8_t illum = 0;
        int16_t elongation = 0;
        int32_t dec = 0;
        if (ComputeMoonPosition(r.jd, 1000.0f, &earthKm, &parallax, &illum, &elongation,
                                &magnitude, &semidiameter, &ra, &dec)) {
            EXPECT_TRUE(ra >= 0.0f && ra <= 86400.0f && std::abs(dec) <= 324000) << r.what;
        }
    }
}

}  // namespace
