// The fastest and brightest search against a small fixture whose answer is
// worked out here from the positions file's own run at the two times and
// ERFA's separation; fastmagroid.tmp's checks on reading.
#include "solarsys/fast_asteroids.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "chart/render_test_support.h"
#include "platform/byte_io.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solarsys_fixtures.h"
#include "solarsys/solarsys_reference.h"

namespace {

// 0h UT on 31 March 2024, 30 days after the epoch of 1 March that ElementText gives every orbit.
constexpr double kJd = 2460400.5;
constexpr double kInterval = 60.0;   // minutes

struct Orbit {
    const char* name;
    double a, e, i, M;
    float H;
};
// Near-Earth to main belt: different speeds and brightnesses.
constexpr Orbit kOrbits[] = {
    {"Fast", 1.05, 0.20, 3.0, 10.0, 18.0f},  {"Belt", 2.7, 0.08, 10.0, 120.0, 5.0f},
    {"Far", 3.9, 0.05, 2.0, 200.0, 9.0f},    {"Mid", 1.9, 0.15, 20.0, 300.0, 12.0f},
    {"Dim", 2.4, 0.10, 5.0, 45.0, 15.0f},
};

// Writes one element line per orbit in the order of kOrbits; Reference relies on that order when
// it pairs record k with the name of kOrbits[k].
std::string ElementText()
{
    std::string text;
    for (const Orbit& o : kOrbits) {
        AsteroidElements e;
        // Pads the name with blanks to the record's 18 characters, so "Fast" gets 14 of them; Name
        // strips them again before the comparison.
        std::snprintf(e.name, sizeof e.name, "%-18s", o.name);
        e.epochYear = 2024;
        e.epochMonth = 3;
        e.epochDay = 1.0f;
        e.a = o.a;
        e.e = o.e;
        e.i = o.i;
        e.M = o.M;
        e.node = 40.0;
        e.omega = 70.0;
        e.H = o.H;
        e.G = 0.15f;
        std::string line;
        EXPECT_TRUE(FormatAsteroidElementLine(e, 3, &line));
        text += line + "\n";
    }
    return text;
}

struct Expected {
    std::string name;
    float magnitude;
    double speed;   // arc seconds per minute
};

// Runs the positions code at kJd and one interval later, then turns the arc between the two places
// into a mean speed. Magnitudes come from the first run alone.
std::vector<Expected> Reference(const std::string& text)
{
    std::vector<uint8_t> now;
    std::vector<uint8_t> later;
    const int32_t n = static_cast<int32_t>(std::size(kOrbits));
    ComputeAsteroidPositionBytes(text.data(), text.size(), 268, 3, n, kJd, &now);
    // The date counts in days, so 60 minutes become 60 / 1440 = 1/24 day.
    ComputeAsteroidPositionBytes(text.data(), text.size(), 268, 3, n, kJd + kInterval / 1440.0, &later);
    std::vector<Expected> out;
    for (int32_t k = 0; k < n; ++k) {
        const AsteroidPositionRecord a = DecodeAsteroidPosition(now.data() + k * kAsteroidPositionBytes);
        const AsteroidPositionRecord b = DecodeAsteroidPosition(later.data() + k * kAsteroidPositionBytes);
        // Right ascension is scaled from seconds of time and declination from arc seconds, hence
        // two different factors to radians.
        const double sep = eraSeps(a.ra * ERFA_DS2R, a.dec * ERFA_DAS2R, b.ra * ERFA_DS2R, b.dec * ERFA_DAS2R);
        // From radians to arc seconds, then per minute: an arc of 30 arc seconds over 60 minutes
        // gives 0.5.
        out.push_back({kOrbits[k].name, a.magnitude, sep * ERFA_DR2AS / kInterval});
    }
    return out;
}

class FastAsteroidsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles();
        g_solarSysHooks.showMessage = [](const char*) {};
        WriteFixtureSeriesFiles();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // IdentifySelectedAsteroidFile opens it.
        std::ofstream("fast.lwl", std::ios::binary) << ElementText();
        std::snprintf(g_asteroidElementPath, sizeof g_asteroidElementPath, "%s", "fast.lwl");
        ASSERT_EQ(IdentifySelectedAsteroidFile(g_asteroidElementPath), kAsteroidFileOk);
        ViewParams.asteroidFileSubsetMode = 1;
    }
    // Also removes the table that the searches write, so that no later test can load it.
    void TearDown() override
    {
        std::filesystem::remove("fast.lwl");
        std::filesystem::remove(kFastAsteroidFileName);
    }
};

std::string Name(const FastAsteroidEntry& e)
{
    std::string s(e.name);
    // For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0: the result
    // is empty.
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

}  // namespace

TEST_F(FastAsteroidsTest, FastestAndBrightestAgainstTheReference)
{
    std::vector<Expected> ref = Reference(ElementText());
    FastAsteroidSearch search;
    search.intervalMinutes = kInterval;
    // Reference works out no altitudes, so the search must not drop asteroids by altitude.
    search.altitudeTest = 0;
    search.faintest = 16.0f;
    ASSERT_EQ(FindFastestOrBrightestAsteroids(kJd, search), kFastSearchDone);
    std::vector<Expected> fastest;
    for (const Expected& e : ref)
        if (e.magnitude >= 0.0f && e.magnitude <= search.faintest)
            fastest.push_back(e);
    std::sort(fastest.begin(), fastest.end(), [](const Expected& x, const Expected& y) { return x.speed > y.speed; });
    ASSERT_FALSE(fastest.empty());
    ASSERT_LT(fastest.size(), std::size(kOrbits)) << "the faint limit must leave one out for the test to bite";
    for (size_t k = 0; k < fastest.size(); ++k) {
        EXPECT_EQ(Name(g_fastAsteroidTable[k]), fastest[k].name) << k;
        EXPECT_NEAR(g_fastAsteroidTable[k].speed, fastest[k].speed, 0.05) << k;   // float places, arc seconds
    }
    EXPECT_EQ(g_fastAsteroidTable[fastest.size()].speed, -1.0f) << "empty entries stay empty";

    search.fastest = 0;
    ASSERT_EQ(FindFastestOrBrightestAsteroids(kJd, search), kFastSearchDone);
    // Brightest mode has no faint limit, so all five orbits are expected, the smallest magnitude
    // first.
    std::sort(ref.begin(), ref.end(), [](const Expected& x, const Expected& y) { return x.magnitude < y.magnitude; });
    for (size_t k = 0; k < ref.size(); ++k)
        EXPECT_EQ(Name(g_fastAsteroidTable[k]), ref[k].name) << k;

    // The table on disk reads back; a damaged one is refused.
    FastAsteroidEntry saved[kFastAsteroidEntries];
    // Loading overwrites g_fastAsteroidTable, so the result of the second search is kept here to
    // compare with what comes back from disk.
    std::copy(g_fastAsteroidTable, g_fastAsteroidTable + kFastAsteroidEntries, saved);
    ASSERT_TRUE(LoadFastAsteroidTable());
    EXPECT_EQ(EncodeFastAsteroidTable(g_fastAsteroidTable), EncodeFastAsteroidTable(saved));
    std::vector<uint8_t> bytes = EncodeFastAsteroidTable(saved);
    // Byte 18 is the last of the first name's 19, where its NUL belongs. Byte 26 is the high byte
    // of the little-endian index at 23 to 26; 0x80 there sets the sign, so index 0 would become
    // -2147483648. 779 is one byte less than 20 entries of 39.
    const struct {
        const char* what;
        size_t at;
        uint8_t value;
        size_t size;
    } damaged[] = {{"short", 0, 0, 779}, {"unterminated name", 18, 'x', 780}, {"index below -1", 26, 0x80, 780}};
    for (const auto& d : damaged) {
        std::vector<uint8_t> b = bytes;
        b.resize(d.size);
        if (d.at < b.size())
            b[d.at] = d.value;
        FastAsteroidEntry table[kFastAsteroidEntries];
        EXPECT_FALSE(DecodeFastAsteroidTable(b, table)) << d.what;
    }
    // The search is still in brightest mode here, so a zero interval must be refused even when the
    // order does not depend on speed.
    search.intervalMinutes = 0.0;
    EXPECT_EQ(FindFastestOrBrightestAsteroids(kJd, search), kFastSearchBadInterval);
}
