#include "shell/main_caption.h"

#include <gtest/gtest.h>

#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

class MainCaptionTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

struct CaptionRow {
    const char* name;
    int16_t date, lt, ut, st;   // which parts are shown
    int32_t dateFormat;
    int16_t twelveHour;
    int16_t usePcClock;
    CaptionTimes times;
    const char* expected;       // source: the caption formats and their worked cases
};

TEST_F(MainCaptionTest, ComposesEachPartInItsFormat)
{
    // times: year, month, day, hour, minute, UT hour, UT minute, sidereal degrees
    const CaptionRow rows[] = {
        {"24h midnight hour has a leading zero", 0, 1, 0, 0, 0, 0, 1, {2007, 3, 9, 0, 5, 6, 5, 0.0},
         "Orvantis V5     00:05 LT"},
        {"24h other hours have none", 0, 1, 0, 0, 0, 0, 1, {2007, 3, 9, 1, 5, 7, 5, 0.0}, "Orvantis V5     1:05 LT"},
        {"12h midnight is 12a", 0, 1, 0, 0, 0, 1, 1, {2007, 3, 9, 0, 5, 6, 5, 0.0}, "Orvantis V5     12:05a LT"},
        {"12h noon is 12p", 0, 1, 0, 0, 0, 1, 1, {2007, 3, 9, 12, 30, 18, 30, 0.0}, "Orvantis V5     12:30p LT"},
        {"12h afternoon", 0, 1, 0, 0, 0, 1, 1, {2007, 3, 9, 13, 0, 19, 0, 0.0}, "Orvantis V5     1:00p LT"},
        {"UT alone starts with two spaces", 0, 0, 1, 0, 0, 0, 1, {2007, 3, 9, 13, 0, 19, 7, 0.0},
         "Orvantis V5     19:07 UT"},
        {"UT after LT starts with four", 0, 1, 1, 0, 0, 0, 1, {2007, 3, 9, 13, 0, 19, 7, 0.0},
         "Orvantis V5     13:00 LT    19:07 UT"},
        {"month first", 1, 0, 0, 0, 0, 0, 1, {2007, 3, 9, 0, 0, 0, 0, 0.0}, "Orvantis V5   3/9/07"},
        {"day first", 1, 0, 0, 0, 1, 0, 1, {2007, 3, 9, 0, 0, 0, 0, 0.0}, "Orvantis V5   9/3/07"},
        {"year first: year without, day with a leading zero", 1, 0, 0, 0, 2, 0, 1, {2007, 3, 9, 0, 0, 0, 0, 0.0},
         "Orvantis V5   7/3/09"},
        {"sidereal alone", 0, 0, 0, 1, 0, 0, 1, {2007, 3, 9, 0, 0, 0, 0, 97.5}, "Orvantis V5     6h 30m ST"},
        {"sidereal after UT", 0, 0, 1, 1, 0, 0, 1, {2007, 3, 9, 0, 0, 4, 0, 97.5},
         "Orvantis V5     04:00 UT    6h 30m ST"},
        {"sidereal of 360 degrees wraps to 0h", 0, 0, 0, 1, 0, 0, 1, {2007, 3, 9, 0, 0, 0, 0, 360.0},
         "Orvantis V5     0h 00m ST"},
        {"static chart time is marked", 1, 1, 0, 0, 0, 0, 0, {2007, 3, 9, 1, 5, 0, 0, 0.0},
         "Orvantis V5   3/9/07  1:05 LT   (static)"},
        {"static with nothing shown has no mark", 0, 0, 0, 0, 0, 0, 0, {2007, 3, 9, 1, 5, 0, 0, 0.0},
         "Orvantis V5   "},
    };
    for (const CaptionRow& row : rows) {
        ViewParams.captionShowDate = row.date;
        ViewParams.captionShowLt = row.lt;
        ViewParams.captionShowUt = row.ut;
        ViewParams.captionShowSidereal = row.st;
        ViewParams.dateFormat = row.dateFormat;
        ViewParams.time12Hour = row.twelveHour;
        ViewParams.usePcClock = row.usePcClock;
        EXPECT_EQ(ComposeMainCaption(row.times), row.expected) << row.name;
    }
}

TEST_F(MainCaptionTest, SiderealAngleWrapsIntoOneTurn)
{
    // Greenwich mean sidereal time at J2000.0 is 280.46061837 degrees (the
    // expression's constant term); 100 degrees west leaves 180.46...
    EXPECT_NEAR(CaptionSiderealDegrees(2451545.0, 100.0), 180.46061837, 1e-9);
    EXPECT_NEAR(CaptionSiderealDegrees(2451545.0, -100.0), 20.46061837, 1e-9);
    int hours = -1, minutes = -1;
    SiderealHoursMinutes(359.99, &hours, &minutes);   // 23.9993 h: minutes truncate to 59
    EXPECT_EQ(hours, 23);
    EXPECT_EQ(minutes, 59);
}

TEST_F(MainCaptionTest, ChartTimeGivesLocalAndUniversalTime)
{
    // Static chart time 2451545.0 (2000-01-01 12:00 UT) at UT offset 0.
    ViewParams.usePcClock = 0;
    ViewParams.chartJd = 2451545.0;
    ViewParams.utcOffsetHours = 0.0f;
    ViewParams.useDaylightSaving = 0;
    const CaptionTimes times = ReadCaptionTimes();
    EXPECT_EQ(times.year, 2000);
    EXPECT_EQ(times.month, 1);
    EXPECT_EQ(times.day, 1);
    EXPECT_EQ(times.hour, 12);
    EXPECT_EQ(times.utHour, 12);
    EXPECT_EQ(times.minute, 0);
}

} // namespace
