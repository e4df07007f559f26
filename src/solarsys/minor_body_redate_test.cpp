// Re-dating tracks keeps each track's spacing and number of points, and a
// track that cannot be recomputed keeps its old points whole. The track
// listing prints every point with the unknown values as dashes.
#include "solarsys/minor_body_redate.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "chart/coord_format.h"
#include "chart/render_test_support.h"
#include "settings/astro_time.h"
#include "settings/view_params.h"
#include "solarsys/ephemeris_text.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solarsys_fixtures.h"

namespace {

// Exercises re-dating and the text listing on two tracks that the fixture rebuilds before each
// test: a comet in slot 0 with four points two days apart, and an asteroid in slot 1 with three
// points six hours apart. Messages go through a hook into this list, so a test can check both the
// text and how often it was shown. The tracks and settings are globals, which is why the setup
// resets them before filling them.
std::vector<std::string> g_shown;

AsteroidElements Vesta()
{
    AsteroidElements e;
    std::snprintf(e.name, sizeof e.name, "%-18s", "Vesta");
    e.number = 4;
    e.epochYear = 2022;
    e.epochMonth = 8;
    e.epochDay = 9.0f;
    e.M = 169.35;
    e.a = 2.3615;
    e.e = 0.0885;
    e.omega = 151.02;
    e.node = 103.81;
    e.i = 7.142;
    e.H = 3.2f;
    e.G = 0.32f;
    return e;
}

class RedateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles();
        g_shown.clear();
        g_solarSysHooks.showMessage = [](const char* t) { g_shown.push_back(t); };
        // With no zone offset and no daylight saving, local time equals UT, so the expected dates
        // and both time columns of the listing do not depend on the machine.
        ViewParams.useDaylightSaving = 0;
        ViewParams.utcOffsetHours = 0.0f;
        WriteFixtureSeriesFiles();
        ResetMinorBodyTracks();
        MinorBodyTrack comet;
        const CometElements c = FixtureEncke();
        comet.header = CometTrackHeader(c, "Encke", "2P", 4);
        ASSERT_EQ(ComputeMinorBodyTrack(kMinorComet, 2448170.5, 2.0, 4, &c, nullptr, &comet.points), 1);
        // The returned slot is checked because the tests address the tracks by fixed index, 0 for
        // the comet and 1 for the asteroid.
        ASSERT_EQ(PlaceMinorBodyTrack(comet), 0);
        MinorBodyTrack asteroid;
        const AsteroidElements a = Vesta();
        asteroid.header = AsteroidTrackHeader(a, "Vesta", 3, 3);
        ASSERT_EQ(ComputeMinorBodyTrack(kMinorAsteroid, 2459800.5, 0.25, 3, nullptr, &a, &asteroid.points), 1);
        ASSERT_EQ(PlaceMinorBodyTrack(asteroid), 1);
    }
    void TearDown() override { ResetMinorBodyTracks(); }
};

}  // namespace

TEST_F(RedateTest, AllTracksKeepTheirSpacingAndCounts)
{
    ASSERT_EQ(RedateMinorBodyTracks(-1, 2024, 3, 1.0, 6, 0, 1), 1);
    const double start = JulianDateFromCalendar(2024, 3, 1, 6, 0, 0, 1, 0);
    const struct {
        size_t points;
        double step;   // days, as each track was built
    } rows[] = {{4, 2.0}, {3, 0.25}};
    // The differing counts and steps show that neither is carried from one track to the next. For
    // the asteroid the start is JD 2460370.75, so its points must fall at .75, 1.0 and 1.25 past
    // 2460370. The 1e-9 day allowed is about two units in the last place of a double of that size.
    for (size_t s = 0; s < 2; ++s) {
        const std::vector<TrackPoint>& p = g_minorBodyTracks[s].points;
        ASSERT_EQ(p.size(), rows[s].points) << s;
        for (size_t k = 0; k < p.size(); ++k)
            EXPECT_NEAR(p[k].jd, start + static_cast<double>(k) * rows[s].step, 1e-9) << s << " " << k;
    }
    // The recomputed points are the track's own orbit at the new dates.
    std::vector<TrackPoint> fresh;
    const AsteroidElements a = Vesta();
    ASSERT_EQ(ComputeMinorBodyTrack(kMinorAsteroid, start, 0.25, 3, nullptr, &a, &fresh), 1);
    // The expected place comes from the original elements, while the track's went through its
    // header and back, so this also covers that conversion. The last point is used because it
    // depends on the step as well as the start.
    EXPECT_FLOAT_EQ(g_minorBodyTracks[1].points[2].ra, fresh[2].ra);
    EXPECT_EQ(g_minorBodyTracks[1].points[2].dec, fresh[2].dec);
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(RedateTest, ATrackThatCannotBeComputedKeepsItsPoints)
{
    const std::vector<TrackPoint> before = g_minorBodyTracks[0].points;
    // A damaged orbit (a stored file can hold anything): no position can be computed.
    g_minorBodyTracks[0].header.e = std::nan("");
    g_minorBodyTracks[0].header.q = std::nan("");
    EXPECT_EQ(RedateMinorBodyTracks(0, 2024, 3, 1.0, 6, 0, 1), 0);
    ASSERT_EQ(g_minorBodyTracks[0].points.size(), before.size());
    // Dates alone are enough to tell: the old points lie in 1990 and recomputed ones would lie in
    // 2024.
    for (size_t k = 0; k < before.size(); ++k)
        EXPECT_EQ(g_minorBodyTracks[0].points[k].jd, before[k].jd);
    EXPECT_EQ(g_shown, std::vector<std::string>{"Unable to compute coordinates.\nCheck validity of orbital elements."});
}

TEST_F(RedateTest, TrackListing)
{
    ViewParams.time12Hour = 1;
    ViewParams.coordinateFormat = kRaDecimalHours;
    ViewParams.decFormat = kDecDecimalDegrees;
    TrackPoint& p = g_minorBodyTracks[1].points[0];
    // Half an hour before the new year, so a wrong offset in either time column would change the
    // printed day as well as the hour.
    p.jd = JulianDateFromCalendar(2024, 12, 31, 23, 30, 0, 1, 0);
    p.ra = 3600.0f;
    p.dec = -3600;
    // This magnitude and the zero elongation below are the unknown values: the expected line has
    // "--" and "---" in their places, while 1.234 and 2.5 print as 1.23 and 2.50.
    p.magnitude = -9999.9f;
    p.earthDistance = 1.234f;
    p.sunDistance = 2.5f;
    p.elongation = 0;
    std::istringstream text(TrackEphemerisText(1));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 6u);   // heading, title, 3 points, empty line
    EXPECT_EQ(lines[1], "Vesta (4)");
    char ra[kCoordTextBytes], dec[kCoordTextBytes];
    // The formatter takes finer units than the track point holds: ra times 100, so 3600 becomes
    // 360000, and dec times 10, so -3600 becomes -36000.
    FormatRaDecText(360000, -36000, ra, dec, kRaDecimalHours, kDecDecimalDegrees, 5, 3, 1, 4, 2, 0, kDegreeMarkWindows,
                    1);
    EXPECT_EQ(lines[2], std::string("2024 Dec 31 11:30p  Dec 31 23:30  ") + ra + " " + dec + "  --   1.23  2.50  --- ");
    EXPECT_EQ(lines[5], "");
}
