// The solar-system box from fixture records (golden lines per body kind),
// the picker's order of lists, and the rise, transit and set times against
// ERFA: the Sun and the Moon by their own search, a planet's transit by the
// fixed-position routine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <erfa.h>
#include <erfam.h>

#include "objinfo/box_text.h"
#include "objinfo/objinfo_globals.h"
#include "objinfo/pickers.h"
#include "objinfo/solar_system_box.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/ui_metrics.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"
#include "shell/shell_state.h"
#include "solarsys/comet_file.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/planet_tracks.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_plot_tables.h"
#include "solarsys/solarsys_fixtures.h"
#include "solarsys/solarsys_reference.h"
#include "testsupport/globals_reset.h"

namespace {

constexpr double kJd = 2460800.3;   // 2025 May 4, 19:12 UT; 14:12 at UT-5

std::vector<std::string> BoxLines()
{
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadBoxTextFile(kDataBoxFiles[kBoxSolarSystem], &lines));
    return lines;
}

// The lines before the four horizon lines.
std::vector<std::string> BlockLines()
{
    std::vector<std::string> lines = BoxLines();
    EXPECT_GE(lines.size(), 4u);
    if (lines.size() >= 4) {
        EXPECT_EQ(lines[lines.size() - 4].rfind("Alt: ", 0), 0u);
        lines.resize(lines.size() - 4);
    }
    return lines;
}

class SolarBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ViewParams.coordinateFormat = 0;
        ViewParams.decFormat = 0;
        ViewParams.utcOffsetHours = -5.0f;
        ViewParams.useDaylightSaving = 0;
        ViewParams.usePcClock = 0;
        ViewParams.chartJd = kJd;
        ViewParams.time12Hour = 0;
        ViewParams.siteLatitude = 40.0;
        ViewParams.siteLongitude = 75.0;
    }
};

SolarBodyRecord Body(float ra, int32_t dec, float magnitude, uint8_t illuminated, float earth, float sun,
                     int16_t elongation, float semidiameter)
{
    SolarBodyRecord b;
    b.jd = kJd;
    b.ra = ra;
    b.dec = dec;
    b.magnitude = magnitude;
    b.illuminatedPercent = illuminated;
    b.earthDistance = earth;
    b.sunDistance = sun;
    b.elongation = elongation;
    b.semidiameter = semidiameter;
    return b;
}

TEST_F(SolarBoxTest, SunMoonAndPlanetBlocks)
{
    g_solarBodies[kBodySun] = Body(10125.0f, 58500, -26.7f, 100, 1.0086f, 0.0f, -9999, 952.0f);
    g_solarBodies[kBodyMoon] = Body(43200.0f, -36000, 1.1f, 67, 384400.4f, 0.0166f, 1089, 932.0f);
    g_solarBodies[kBodyJupiter] = Body(23400.0f, 82800, -1.9f, 99, 5.8812f, 5.1403f, -453, 16.5f);
    const std::string times[3] = {"2460800.3000 JD UT", "May 4 2025  19:12 UT", "May 4 2025  14:12"};
    struct Row {
        int32_t body;
        std::vector<std::string> expected;   // from the records above
    } rows[] = {
        {kBodySun,
         {"Sun", times[0], times[1], times[2], "RA: 02h 48m 45.0s", "Dec: +16\xB0 15' 00\"", "Mag: -26.7",
          "Size: 31.7'", "Earth Dist: 1.01 AU"}},
        {kBodyMoon,
         {"Moon", times[0], times[1], times[2], "RA: 12h 00m 00.0s", "Dec: -10\xB0 00' 00\"", "Size: 31.1'",
          "% Illum: 67", "Earth Dist: 384400 km", "Sun Elong: 108.9"}},
        {kBodyJupiter,
         {"Jupiter", times[0], times[1], times[2], "RA: 06h 30m 00.0s", "Dec: +23\xB0 00' 00\"", "Mag: -1.9",
          "Size: 33.0\"", "% Illum: 99", "Earth Dist: 5.88 AU", "Sun Dist: 5.14 AU", "Sun Elong: 45.3"}},
    };
    for (const Row& row : rows) {
        g_ssPickKind = kSsPickBody;
        g_ssPickIndex = row.body;
        EXPECT_EQ(WriteSolarSystemBox(), static_cast<int32_t>(row.expected.size()) + 4) << row.body;
        EXPECT_EQ(BlockLines(), row.expected) << row.body;
    }
    // The 12-hour clock: 14:12 is 2:12 in the afternoon.
    ViewParams.time12Hour = 1;
    ASSERT_GT(WriteSolarSystemBox(), 0);
    EXPECT_EQ(BoxLines()[3], "May 4 2025   2:12p");
    g_ssPickIndex = kSolarBodyCount;
    EXPECT_EQ(WriteSolarSystemBox(), 0) << "a body number past the table";
}

TEST_F(SolarBoxTest, CometAndAsteroidTrackBlocks)
{
    CometRecord comet;
    comet.index = 0;
    comet.jd = kJd;
    comet.ra = 3600.0f;
    comet.dec = 0;
    comet.magnitude = -99.9f;   // unknown
    comet.illuminatedPercent = 100;
    comet.earthDistance = 1.23456f;
    comet.sunDistance = 0.98755f;
    comet.elongation = -9999;
    g_cometTable = {comet};
    CometNameRecord name;
    std::strcpy(name.name, "Halley");
    std::strcpy(name.designation, "1P");
    g_cometNames = {name};
    g_cometCount = 1;
    g_keepLockedObjectCentred = 1;
    g_ssPickKind = kSsPickComet;
    g_ssPickIndex = 0;
    ASSERT_GT(WriteSolarSystemBox(), 0);
    EXPECT_EQ(BlockLines(), (std::vector<std::string>{"Halley  1P", "Comet", "2460800.3000 JD UT",
                                                     "May 4 2025  19:12 UT", "May 4 2025  14:12",
                                                     "RA: 01h 00m 00.0s", "Dec: +00\xB0 00' 00\"", "Mag: ---",
                                                     "% Illum: 100", "Earth Dist: 1.2346 AU",
                                                     "Sun Dist: 0.9876 AU", "Sun Elong: ---"}));
    EXPECT_EQ(g_ssBoxKind, 1) << "the picked comet becomes the locked object";
    EXPECT_EQ(g_ssBoxIndex, 0);

    // An asteroid track point of an element file with diameters, colours
    // and codes: the colour index is kept in magnitudes.
    MinorBodyTrack track;
    std::strcpy(track.header.name, "Vesta");
    track.header.number = 4;
    track.header.kind = kMinorAsteroid;
    track.header.layout = 2;
    track.header.pointCount = 1;
    track.header.diameter = 0.0f;
    track.header.bv = 0.78f;
    const int16_t codes[6] = {0, 5, 0, 0, 0, 12};
    std::memcpy(track.header.codes, codes, sizeof codes);
    TrackPoint p;
    p.jd = kJd;
    p.ra = 3600.0f;
    p.dec = 0;
    p.magnitude = 6.4f;
    p.illuminatedPercent = 93;
    p.earthDistance = 1.5f;
    p.sunDistance = 2.4f;
    p.elongation = 1201;
    track.points = {p};
    g_minorBodyTracks = {track};
    g_trackPointHitCount = 0;
    ASSERT_EQ(AppendTrackPointHit(0, 0, 10, 10), 1);
    g_ssPickKind = kSsPickTrackPoint;
    g_ssPickIndex = 0;
    ASSERT_GT(WriteSolarSystemBox(), 0);
    const std::vector<std::string> lines = BlockLines();
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "Vesta (4)");
    EXPECT_EQ(lines[1], "Asteroid");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.end()),
              (std::vector<std::string>{"Mag: 6.4", "% Illum: 93", "Earth Dist: 1.5000 AU", "Sun Dist: 2.4000 AU",
                                        "Sun Elong: 120.1", "Diam: ---", "B-V: 0.78", "Code 1: ---", "Code 2: 5",
                                        "Code 3: ---", "Code 4: ---", "Code 5: ---", "Code 6: 12"}));
    g_minorBodyTracks[0].header.bv = -9.9f;
    ASSERT_GT(WriteSolarSystemBox(), 0);
    EXPECT_EQ(BlockLines()[13], "B-V: ---") << "-9.9 is the missing colour index";
}

TEST_F(SolarBoxTest, PickerKeepsTheFirstListOnATie)
{
    g_screenScale = 2.0f;   // R8 = 15
    ChartState.plotLeft = 0;
    ChartState.plotTop = 0;
    ViewParams.ssShowPlanets = 1;
    ViewParams.ssShowComets = 1;
    g_solarBodies[kBodyMars] = Body(3600.0f, 0, 1.0f, 90, 1.0f, 1.5f, 900, 5.0f);
    g_solarBodies[kBodyMars].screenX = 104;
    g_solarBodies[kBodyMars].screenY = 100;
    CometRecord comet;
    comet.jd = kJd;
    comet.ra = 3600.0f;
    comet.x = 96;
    comet.y = 100;
    g_cometTable = {comet};
    g_cometNames = {CometNameRecord{}};
    // Both 4 pixels away: the comet table is scanned first and the planets
    // must be strictly nearer to replace it.
    EXPECT_EQ(PickNearestSolarSystemObject(100, 100), 1);
    EXPECT_EQ(g_ssPickKind, kSsPickComet);
    EXPECT_EQ(PickNearestSolarSystemObject(101, 100), 1);
    EXPECT_EQ(g_ssPickKind, kSsPickBody);
    EXPECT_EQ(g_ssPickIndex, kBodyMars);
    EXPECT_EQ(BoxLines()[0], "Mars");
    // The window is unclamped: a body 14 pixels left of the plot edge counts.
    g_cometTable.clear();
    g_solarBodies[kBodyMars].screenX = -10;
    EXPECT_EQ(PickNearestSolarSystemObject(3, 100), 1);
    EXPECT_EQ(PickNearestSolarSystemObject(6, 100), 0) << "16 pixels is past R8";
}

// --- rise, transit and set against ERFA ---

// Local clock minutes of an hour and minute, -1 for none.
int Minutes(int hour, int minute) { return hour < 0 ? -1 : hour * 60 + minute; }

// A J2000 vector carried to the mean equinox of the date (eraPmat76).
void ToMeanOfDate(double v[3], double jd, double out[3])
{
    double rmat[3][3];
    eraPmat76(jd, 0.0, rmat);
    eraRxp(rmat, v, out);
}

// Altitude (degrees) of a direction (J2000 vector) at the UT date for the
// test site: its mean place of the date against ERFA's mean sidereal time.
double Altitude(double v[3], double jd)
{
    double w[3];
    ToMeanOfDate(v, jd, w);
    double ra = 0.0, dec = 0.0;
    eraC2s(w, &ra, &dec);
    const double h = eraGmst82(jd, 0.0) - ViewParams.siteLongitude * ERFA_DD2R - ra;
    const double phi = ViewParams.siteLatitude * ERFA_DD2R;
    return std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(h)) / ERFA_DD2R;
}

// ERFA's Sun direction from the Earth at jd.
void ErfaSun(double jd, double v[3])
{
    double earth[3];
    ErfaEarthHelio(jd, earth);
    for (int i = 0; i < 3; ++i)
        v[i] = -earth[i];
}

// ERFA's Moon seen from the site.
void ErfaMoonTopocentric(double jd, double v[3])
{
    double pv[2][3];
    eraMoon98(jd, 0.0, pv);
    double obs[3];
    ObserverVectorJ2000(jd, ViewParams.siteLatitude, ViewParams.siteLongitude, obs);
    for (int i = 0; i < 3; ++i)
        v[i] = pv[0][i] - obs[i];
}

struct Events {
    int rise = -1, set = -1, transit = -1;   // local minutes
};

// Rise and set when the centre is 0.7 degrees below the horizon, and the
// highest point, found by scanning the local day minute by minute.
Events Reference(void (*direction)(double, double[3]), int year, int month, int day)
{
    Events e;
    double best = -100.0;
    double previous = 0.0;
    for (int m = 0; m <= 1440; ++m) {
        const double jd = JulianDateFromCalendar(year, month, day, 0, m, 0, 0, 0);
        double v[3];
        direction(jd, v);
        const double a = Altitude(v, jd) + 0.7;
        if (m > 0 && previous <= 0.0 && a > 0.0 && e.rise < 0)
            e.rise = m;
        if (m > 0 && previous > 0.0 && a <= 0.0 && e.set < 0)
            e.set = m;
        if (m < 1440 && a > best) {
            best = a;
            e.transit = m;
        }
        previous = a;
    }
    return e;
}

TEST_F(SolarBoxTest, SunAndMoonTimesAgreeWithErfa)
{
    InstallFixtureMoonTable();
    struct Site {
        double latitude, longitudeWest;
        float utcOffset;
    } sites[] = {{-34.0, -151.0, 10.0f}, {0.0, 78.5, -5.0f}, {40.0, 75.0, -5.0f}, {52.0, 0.0, 0.0f},
                 {64.0, -25.0, 2.0f}};
    int worst = 0;
    for (const Site& site : sites) {
        ViewParams.siteLatitude = site.latitude;
        ViewParams.siteLongitude = site.longitudeWest;
        ViewParams.utcOffsetHours = site.utcOffset;
        for (int month = 1; month <= 12; month += 1) {
            const int day = 3 + month;
            for (int moon = 0; moon < 2; ++moon) {
                int rh = 0, rm = 0, sh = 0, sm = 0, th = 0, tm = 0;
                if (moon == 0)
                    FindSunRiseTransitSet(2025, month, day, &rh, &rm, &sh, &sm, &th, &tm);
                else
                    FindMoonRiseTransitSet(2025, month, day, &rh, &rm, &sh, &sm, &th, &tm);
                const Events ref = Reference(moon == 0 ? ErfaSun : ErfaMoonTopocentric, 2025, month, day);
                const std::string where = (moon == 0 ? "Sun " : "Moon ") + std::to_string(site.latitude) + " " +
                                          std::to_string(month);
                // The Moon's day is longer than ours: on a day without its
                // culmination the highest point lies at an end of the day,
                // and the search (which refines around the highest hour)
                // gives a time near that end; only culminations are compared.
                const bool culminates = ref.transit >= 60 && ref.transit <= 1380;
                for (const auto& [got, want, what] : {std::tuple{Minutes(rh, rm), ref.rise, "rise"},
                                                      std::tuple{Minutes(sh, sm), ref.set, "set"},
                                                      std::tuple{Minutes(th, tm), ref.transit, "transit"}}) {
                    ASSERT_EQ(got < 0, want < 0) << where << " " << what << " " << got << " " << want;
                    if (got >= 0 && (std::strcmp(what, "transit") != 0 || culminates)) {
                        EXPECT_LE(std::abs(got - want), 2) << where << " " << what;
                        worst = std::max(worst, std::abs(got - want));
                    }
                }
            }
        }
    }
    std::printf("Sun and Moon rise, transit and set: within %d min of ERFA\n", worst);
}

TEST_F(SolarBoxTest, PolarDayAndNightHaveNoRiseOrSet)
{
    ViewParams.siteLatitude = 78.0;
    ViewParams.siteLongitude = -15.0;
    ViewParams.utcOffsetHours = 1.0f;
    for (int month : {1, 6}) {
        int rh = 0, rm = 0, sh = 0, sm = 0, th = 0, tm = 0;
        FindSunRiseTransitSet(2025, month, 21, &rh, &rm, &sh, &sm, &th, &tm);
        EXPECT_EQ(rh, -1) << month;
        EXPECT_EQ(sh, -1) << month;
        const Events ref = Reference(ErfaSun, 2025, month, 21);
        EXPECT_EQ(ref.rise, -1);
        EXPECT_LE(std::abs(Minutes(th, tm) - ref.transit), 2) << "transit refined from the highest hour, " << month;
    }
}

TEST_F(SolarBoxTest, PlanetTransitAgreesWithErfa)
{
    // Jupiter's place on the chart date; the box's transit line on the local
    // date against the moment ERFA's mean sidereal time reaches its RA.
    g_solarBodies[kBodyJupiter] = Body(23400.0f, 82800, -1.9f, 99, 5.88f, 5.14f, -453, 16.5f);
    g_ssPickKind = kSsPickBody;
    g_ssPickIndex = kBodyJupiter;
    for (const double latitude : {-34.0, 40.0, 64.0}) {
        ViewParams.siteLatitude = latitude;
        ASSERT_GT(WriteSolarSystemBox(), 0);
        const std::vector<std::string> lines = BoxLines();
        int hour = -1, minute = -1;
        ASSERT_EQ(std::sscanf(lines[lines.size() - 3].c_str(), "Transit: %d:%d", &hour, &minute), 2);
        // Local 2025 May 4: the hour angle is zero once a sidereal day.
        // The place of the mean equinox of the date (eraPmat76).
        double v[3];
        eraS2c(23400.0 * ERFA_DS2R, 82800.0 * ERFA_DAS2R, v);
        double w[3];
        ToMeanOfDate(v, JulianDateFromCalendar(2025, 5, 4, 12, 0, 0, 0, 0), w);
        double raDate = 0.0, decDate = 0.0;
        eraC2s(w, &raDate, &decDate);
        int want = -1;
        double bestH = 10.0;
        for (int m = 0; m < 1440; ++m) {
            const double jd = JulianDateFromCalendar(2025, 5, 4, 0, m, 0, 0, 0);
            const double h = std::fabs(eraAnpm(eraGmst82(jd, 0.0) - ViewParams.siteLongitude * ERFA_DD2R - raDate));
            if (h < bestH) {
                bestH = h;
                want = m;
            }
        }
        EXPECT_LE(std::abs(hour * 60 + minute - want), 1) << latitude;
    }
}

// A picked planet track point is read from the solar system's one checked
// copy of planets.trk: the box shows the stored point, and a file whose
// points are damaged anywhere gives no box and is set aside.
TEST_F(SolarBoxTest, PlanetTrackPointsComeFromTheCheckedTrackFile)
{
    ASSERT_TRUE(WriteFixturePlanetTracksFile());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(kPlanetTracksFileName, &bytes));
    const SolarBodyRecord stored = DecodePlanetTrackPoint(bytes, kBodyMars, 2);
    g_solarBodies[kBodyMars] = stored;   // the same values picked as a body, for the expected lines
    g_ssPickKind = kSsPickBody;
    g_ssPickIndex = kBodyMars;
    ASSERT_GT(WriteSolarSystemBox(), 0);
    const std::vector<std::string> expected = BlockLines();

    g_planetTrackHitCount = 0;
    ASSERT_EQ(AppendPlanetTrackHit(kBodyMars, 2, 10, 10), 1);
    g_ssPickKind = kSsPickPlanetTrack;
    g_ssPickIndex = 0;
    ASSERT_GT(WriteSolarSystemBox(), 0);
    EXPECT_EQ(BlockLines(), expected);

    // The first Sun point off the sky: the whole file is damage.
    PutF32(bytes.data() + kPlanetTrackHeaderSize + 8, 1.0e30f);
    ASSERT_EQ(WriteFileAtomically(kPlanetTracksFileName, bytes), kWriteOk);
    std::filesystem::last_write_time(kPlanetTracksFileName,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    EXPECT_EQ(WriteSolarSystemBox(), 0);
    EXPECT_FALSE(std::filesystem::exists(kPlanetTracksFileName));
    EXPECT_TRUE(std::filesystem::exists(kPlanetTracksSetAsideName));
    std::filesystem::remove(kPlanetTracksSetAsideName);
}

} // namespace
