// The ephemeris listings: the clock of the header (12-hour clock, the local
// year across New Year), the columns of the Sun, Moon and planets, the comet
// name column, and the Sun's printed place against ERFA.
#include "solarsys/ephemeris_text.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "chart/coord_format.h"
#include "chart/render_test_support.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "settings/astro_time.h"
#include "settings/view_params.h"
#include "solarsys/comet_file.h"
#include "solarsys/planet_tracks.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solarsys_fixtures.h"
#include "solarsys/solarsys_reference.h"

namespace {

class EphemerisTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles();
        ViewParams.utcOffsetHours = -5.0f;
        ViewParams.useDaylightSaving = 0;
        ViewParams.time12Hour = 1;
        ViewParams.coordinateFormat = kRaDecimalHours;
        ViewParams.decFormat = kDecDecimalDegrees;
        g_cometTable.clear();
        g_cometNames.clear();
    }
    void TearDown() override
    {
        g_cometTable.clear();
        g_cometNames.clear();
        std::remove(kPlanetTracksFileName);
    }
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The data line that follows a body's name.
std::string BodyLine(const std::string& text, const char* name)
{
    const std::vector<std::string> lines = Lines(text);
    for (size_t k = 0; k + 1 < lines.size(); ++k)
        if (lines[k] == name)
            return lines[k + 1];
    return {};
}

std::string RaDec(float ra, int32_t dec)
{
    char r[kCoordTextBytes];
    char d[kCoordTextBytes];
    FormatRaDecText(static_cast<int>(ra * 100.0 + 0.5), dec * 10, r, d, kRaDecimalHours, kDecDecimalDegrees, 5, 3, 1,
                    4, 2, 0, kDegreeMarkWindows, 1);
    return std::string(r) + " " + d;
}

}  // namespace

TEST_F(EphemerisTextTest, HeaderClock)
{
    const struct {
        int year, month, day, hour, minute;   // local time, UT = local + 5 h
        int twelveHour;
        const char* header;   // worked by hand from the header format
    } rows[] = {
        {2024, 12, 31, 22, 0, 1, "Local Time: Dec 31, 2024  10:00pm    UT: Jan 1  3:00"},   // the local year
        {2025, 3, 4, 0, 30, 1, "Local Time: Mar 4, 2025  12:30am    UT: Mar 4  5:30"},
        {2025, 3, 4, 12, 5, 1, "Local Time: Mar 4, 2025  12:05pm    UT: Mar 4  17:05"},
        {2025, 3, 4, 23, 59, 1, "Local Time: Mar 4, 2025  11:59pm    UT: Mar 5  4:59"},
        {2025, 3, 4, 23, 59, 0, "Local Time: Mar 4, 2025  23:59     UT: Mar 5  4:59"},
    };
    for (const auto& row : rows) {
        ViewParams.time12Hour = static_cast<int16_t>(row.twelveHour);
        g_solarBodies[0].jd = JulianDateFromCalendar(row.year, row.month, row.day, row.hour, row.minute, 0, 0, 0);
        EXPECT_EQ(Lines(SolarSystemEphemerisText())[0], row.header);
    }
    // An empty comet table: the chart time stands in for the first comet's.
    ViewParams.usePcClock = 0;
    ViewParams.chartJd = g_solarBodies[0].jd;
    EXPECT_EQ(Lines(CometEphemerisText())[0], rows[4].header);
}

TEST_F(EphemerisTextTest, BodyColumns)
{
    for (SolarBodyRecord& r : g_solarBodies)
        r = SolarBodyRecord{};
    g_solarBodies[0] = {.jd = 2460000.5, .ra = 1000.0f, .dec = 3600, .earthDistance = 0.987654f, .semidiameter = 960.0f};
    const struct {
        int32_t body;
        SolarBodyRecord record;
        const char* columns;   // after the RA and Dec texts
    } rows[] = {
        // The Moon: kilometres, the Sun's distance, dashes for 0 and 180 degrees.
        {1, {.ra = 2000.0f, .dec = -7200, .illuminatedPercent = 42, .earthDistance = 384400.9f, .elongation = 0,
             .semidiameter = 930.0f},
         "    --  31.0'  42    ---  384400    0.99"},
        {1, {.ra = 2000.0f, .dec = -7200, .illuminatedPercent = 42, .earthDistance = 384400.9f, .elongation = 1800,
             .semidiameter = 930.0f},
         "    --  31.0'  42    ---  384400    0.99"},
        {1, {.ra = 2000.0f, .dec = -7200, .illuminatedPercent = 42, .earthDistance = 384400.9f, .elongation = 1234,
             .semidiameter = 930.0f},
         "    --  31.0'  42  123.4  384400    0.99"},
        // Mars west of the Sun: the elongation without its sign; diameter in arc seconds.
        {4, {.ra = 3000.0f, .dec = 100, .magnitude = 1.25f, .illuminatedPercent = 91, .earthDistance = 1.5f,
             .sunDistance = 1.4f, .elongation = -453, .semidiameter = 4.5f},
         "   1.2   9.0\"  91   45.3    1.50    1.40"},
        // The Sun itself.
        {0, g_solarBodies[0], "    --  32.0'  --    ---    0.99     ---"},
    };
    for (const auto& row : rows) {
        g_solarBodies[row.body] = row.record;
        const std::string expected = RaDec(row.record.ra, row.record.dec) + row.columns;
        EXPECT_EQ(BodyLine(SolarSystemEphemerisText(), kSolarBodyNames[row.body]), expected) << row.body;
    }
}

TEST_F(EphemerisTextTest, CometNameColumnIsThirtyEightWide)
{
    g_cometTable.resize(1);
    g_cometNames.resize(1);
    g_cometTable[0] = {.jd = 2460000.5, .ra = 100.0f, .dec = -100, .magnitude = -9999.9f, .earthDistance = 1.0f,
                       .sunDistance = 2.0f, .elongation = -300};
    std::snprintf(g_cometNames[0].name, sizeof g_cometNames[0].name, "%s", "A Thirty Character Comet Name!");
    std::snprintf(g_cometNames[0].designation, sizeof g_cometNames[0].designation, "%s", "C/2024 AB12");
    const std::vector<std::string> lines = Lines(CometEphemerisText());
    ASSERT_GE(lines.size(), 5u);
    // 45 characters cut to 37 and padded to 38; an unknown magnitude shows dashes;
    // a comet's elongation keeps its sign.
    EXPECT_EQ(lines[4], std::string("A Thirty Character Comet Name! (C/202  ") + RaDec(100.0f, -100) +
                            "    --  -30.0    1.00    2.00");
}

// The Sun's place as printed, read back, against ERFA's geometric Sun: the
// truncated fixture series within 12", the parallax the program applies (up
// to 9") and the printed places (0.15" and 0.36").
TEST_F(EphemerisTextTest, SunPlaceAgainstErfa)
{
    WriteFixtureSeriesFiles();
    for (double jd : {2451545.0, 2458849.5, 2461000.25}) {
        ComputePlanetPositions(jd, 0, 0);
        const std::string line = BodyLine(SolarSystemEphemerisText(), "Sun");
        ASSERT_FALSE(line.empty());
        const double hours = std::strtod(line.c_str(), nullptr);
        const double degrees = std::strtod(line.c_str() + line.find(' ') + 1, nullptr);
        double ours[3];
        eraS2c(hours * 15.0 * ERFA_DD2R, degrees * ERFA_DD2R, ours);
        double earth[3];
        ErfaEarthHelio(jd, earth);
        const double sun[3] = {-earth[0], -earth[1], -earth[2]};
        EXPECT_LT(SeparationArcsec(ours, sun), 22.0) << jd;
    }
}

// planetephem.txt: one line per point of each body's group, and the Sun's
// printed places against ERFA at each point's own time.
TEST_F(EphemerisTextTest, PlanetTrackListingAgainstErfa)
{
    WriteFixtureSeriesFiles();
    std::string failure;
    EXPECT_TRUE(PlanetTrackEphemerisText(&failure).empty());
    EXPECT_EQ(failure, "Error opening file planets.trk");
    g_planetTrackParams.startYear = 2024;
    g_planetTrackParams.startMonth = 4;
    g_planetTrackParams.startDay = 8;
    g_planetTrackParams.startHour = 18;
    g_planetTrackParams.useUt = 1;
    g_planetTrackParams.sunPoints = 3;
    g_planetTrackParams.sunStepDays = 10.0;
    g_planetTrackParams.moonPoints = 2;
    g_planetTrackParams.planetPoints = 4;
    ASSERT_EQ(ComputePlanetTracksFile(), 1);
    failure.clear();
    const std::vector<std::string> lines = Lines(PlanetTrackEphemerisText(&failure));
    EXPECT_TRUE(failure.empty());
    // The heading, then per body its name, its points and an empty line. The
    // Moon (no lunar table) and Pluto (no Pluto table) are not computed, and a
    // body none of whose points was computed is left out.
    ASSERT_EQ(lines.size(), 1u + (1 + 3 + 1) + 7 * (1 + 4 + 1));
    EXPECT_EQ(lines[1], "Sun");
    EXPECT_EQ(lines[6], "Mercury");
    EXPECT_EQ(lines[42], "Neptune");
    const double start = JulianDateFromCalendar(2024, 4, 8, 18, 0, 0, 1, 0);
    for (int k = 0; k < 3; ++k) {
        const std::string& line = lines[2 + static_cast<size_t>(k)];
        // "2024 Apr  8  1:00p  Apr  8 18:00  <ra> <dec> ...": RA and Dec follow the UT time.
        const size_t at = line.find(':', line.find("  ", 12) + 2) + 4;
        const double hours = std::strtod(line.c_str() + at, nullptr);
        const double degrees = std::strtod(line.c_str() + line.find(' ', at + 1) + 1, nullptr);
        double ours[3];
        eraS2c(hours * 15.0 * ERFA_DD2R, degrees * ERFA_DD2R, ours);
        double earth[3];
        ErfaEarthHelio(start + 10.0 * k, earth);
        const double sun[3] = {-earth[0], -earth[1], -earth[2]};
        EXPECT_LT(SeparationArcsec(ours, sun), 22.0) << line;
    }
    EXPECT_EQ(lines[2].substr(0, 32), "2024 Apr  8  1:00p  Apr  8 18:00") << "local time 5 hours behind UT";
}

// The listings leave out what was not computed: a body without a place, a
// comet line that did not read or could not be computed (it once printed a
// line with an empty name and marker values), a track point without a place.
TEST_F(EphemerisTextTest, WhatWasNotComputedIsLeftOut)
{
    for (SolarBodyRecord& r : g_solarBodies)
        r = SolarBodyRecord{};
    g_solarBodies[kBodySun] = {.jd = 2460000.5, .ra = 1000.0f, .dec = 3600, .earthDistance = 0.98f,
                               .semidiameter = 960.0f};
    g_solarBodies[kBodyMars] = {.jd = 2460000.5, .ra = 3000.0f, .dec = 100, .magnitude = 1.2f,
                                .earthDistance = 1.5f, .sunDistance = 1.4f, .elongation = 400};
    const std::string bodies = SolarSystemEphemerisText();
    const struct {
        const char* name;
        bool listed;
    } bodyRows[] = {{"Sun", true}, {"Mars", true}, {"Moon", false}, {"Venus", false}, {"Pluto", false}};
    for (const auto& row : bodyRows)
        EXPECT_EQ(!BodyLine(bodies, row.name).empty(), row.listed) << row.name;

    // Three comet lines: computed, not read (no name, no place), not computed.
    g_cometTable.assign(3, CometRecord{});
    g_cometNames.assign(3, CometNameRecord{});
    for (CometRecord& r : g_cometTable)
        r.jd = 2460000.5;
    g_cometTable[0].ra = 100.0f;
    g_cometTable[0].earthDistance = 1.0f;
    std::snprintf(g_cometNames[0].name, sizeof g_cometNames[0].name, "%s", "Encke");
    std::snprintf(g_cometNames[0].designation, sizeof g_cometNames[0].designation, "%s", "2P");
    std::snprintf(g_cometNames[2].name, sizeof g_cometNames[2].name, "%s", "Far Away");
    const std::vector<std::string> lines = Lines(CometEphemerisText());
    // The header and heading (4 lines), then one comet and its empty line.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4].substr(0, 9), "Encke (2P");
    EXPECT_EQ(CometEphemerisText().find("Far Away"), std::string::npos);
}

// A damaged planets.trk is named once by the listing and set aside; it then
// counts as missing.
TEST_F(EphemerisTextTest, DamagedPlanetTrackFileIsSetAside)
{
    WriteFixtureSeriesFiles();
    g_planetTrackParams.startYear = 2024;
    g_planetTrackParams.startMonth = 4;
    g_planetTrackParams.startDay = 8;
    g_planetTrackParams.useUt = 1;
    g_planetTrackParams.planetPoints = 2;
    ASSERT_EQ(ComputePlanetTracksFile(), 1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(kPlanetTracksFileName, &bytes));
    // Mars's first right ascension far out of its range (once an undefined conversion).
    PutF32(bytes.data() + kPlanetTrackHeaderSize + kBodyMars * 3500 + 8, 3.0e38f);
    ASSERT_EQ(WriteFileAtomically(kPlanetTracksFileName, bytes), kWriteOk);
    std::string failure;
    EXPECT_TRUE(PlanetTrackEphemerisText(&failure).empty());
    EXPECT_EQ(failure, kPlanetTracksDamagedMessage);
    EXPECT_TRUE(std::filesystem::exists(kPlanetTracksSetAsideName));
    failure.clear();
    EXPECT_TRUE(PlanetTrackEphemerisText(&failure).empty());
    EXPECT_EQ(failure, "Error opening file planets.trk");
    std::filesystem::remove(kPlanetTracksSetAsideName);
}
