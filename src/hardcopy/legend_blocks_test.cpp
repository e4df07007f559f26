// Formatters and keys of the printed legends.
#include <gtest/gtest.h>

#include "hardcopy/data_box_print.h"
#include "hardcopy/legend_blocks.h"
#include "testsupport/globals_reset.h"

namespace {

const std::string kDeg(1, static_cast<char>(0xB0));

TEST(LegendFormatters, FieldSizeTexts)
{
    struct Row {
        float height, width;
        std::string want;
    } rows[] = {
        {3600.0f, 5400.0f, "1.5" + kDeg + " x 1.0" + kDeg},   // 1.5 x 1.0 degrees, ANSI degree sign
        {2400.0f, 3000.0f, "50.0' x 40.0'"},                   // 50' x 40'
        {3600.0f, 3600.0f, "60.0' x 60.0'"},                   // exactly one degree stays in minutes
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatFieldSizeTextForFont(r.height, r.width, static_cast<char>(0xB0)), r.want);
    EXPECT_EQ(FormatFieldSizeText(3600.0f, 1500.0f, 1000.0f), "1.5 deg x 1.0 deg");
}

TEST(LegendFormatters, SiteLatitudeAndLongitude)
{
    EXPECT_EQ(FormatSiteLatLongFields(-33.5, 0.0, 'd', 0), "S 33d 30.00'");
    EXPECT_EQ(FormatSiteLatLongFields(29.75, -95.5, 'd', 1), "E 95d 30.00'");
    EXPECT_EQ(FormatSiteLatLongFields(29.75, 95.5, 'd', 2), "N 29d 45.00'  W 95d 30.00'");
}

TEST(LegendFormatters, DatesAndClockTimes)
{
    struct Row {
        int kind, hour, minute;
        bool twelve;
        std::string want;
    } rows[] = {
        {kLegendDate, 0, 0, false, "Mar 5, 2026"},
        {kLegendLocalTime, 0, 7, true, "12:07am LT"},
        {kLegendLocalTime, 12, 30, true, "12:30pm LT"},
        {kLegendLocalTime, 21, 5, true, "9:05pm LT"},
        {kLegendLocalTime, 0, 7, false, "00:07 LT"},
        {kLegendLocalTime, 21, 5, false, "21:05 LT"},
        {kLegendUniversalTime, 3, 4, true, "03:04 UT"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatLegendDateTimeFields(r.kind, 2026, 3, 5, r.hour, r.minute, r.twelve), r.want);
}

TEST(StarKey, ClassesFromTheBrightestStar)
{
    // Brightest 3.2, faint 7.4, base 7.4, 16 printer classes: classes 11-15
    // labelled 3-7.
    StarKeyClasses k = StarKeyClassesFor(32, 74, 74, 16);
    EXPECT_EQ(k.first, 11);
    EXPECT_EQ(k.last, 15);
    EXPECT_EQ(k.firstLabel, 3);
    // Nothing found (200): the first class lies beyond the last, an empty key.
    k = StarKeyClassesFor(200, 74, 74, 16);
    EXPECT_GT(k.first, k.last);
    // Sirius on a wide chart: the first class cannot go below 0.
    k = StarKeyClassesFor(-14, 150, 150, 16);
    EXPECT_EQ(k.first, 0);
    EXPECT_EQ(k.last, 15);
}

}  // namespace

namespace {

TEST(DataBoxPrint, DeepSkyBoxKeepsItsHeadAndTheLinesFromRa)
{
    const std::vector<std::string> dso = {"NGC 1976", "M 42", "Orion Nebula", "Neb", "x1", "x2", "Size: 85'",
                                          "RA: 05h 35m", "Dec: -05 23", "Alt: 30", "Az: 120"};
    int32_t skip = 0;
    // Seven lines before "RA:": skip 2, keep the last before it.
    EXPECT_EQ(PrintedBoxLines(dso, true, &skip),
              (std::vector<std::string>{"NGC 1976", "M 42", "Orion Nebula", "Neb", "Size: 85'", "RA: 05h 35m",
                                        "Dec: -05 23"}));
    EXPECT_EQ(skip, 2);
    // Other kinds print everything before "Alt:".
    EXPECT_EQ(PrintedBoxLines(dso, false, &skip).size(), 9u);
    EXPECT_EQ(skip, 0);
}

}  // namespace
