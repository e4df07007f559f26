// Tests of the astronomical time routines: Julian dates, the daylight-saving
// rule, the computer clock and sidereal time, checked against ERFA where it
// has the same quantity.
#include "settings/astro_time.h"

#include <QDateTime>
#include <cmath>
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

// These name the two values of the timesAreUt argument. kUt skips the UT offset and the
// daylight-saving rule; kLocal sends the time through both.
constexpr int kUt = 1;
constexpr int kLocal = 0;

// Julian date of a Gregorian calendar date plus hours, from ERFA.
double ErfaJd(int year, int month, int day, double hours = 0.0)
{
    // ERFA returns the date in two parts whose sum is the Julian date at 0h, so it ends in .5. The
    // hours are added without a range check, and tables below use that: 26.0 hours means 02:00 on
    // the following day.
    double djm0 = 0.0;
    double djm = 0.0;
    const int status = eraCal2jd(year, month, day, &djm0, &djm);
    EXPECT_EQ(status, 0) << year << "-" << month << "-" << day;
    return djm0 + djm + hours / 24.0;
}

// Every calendar day from the first to the last Julian date (0h), walked by
// ERFA's own conversion back to the calendar.
template <typename Visit>
void ForEachDay(double firstJd, double lastJd, Visit visit)
{
    // The start dates end in .5 and the step is 1.0, so each sum is exact in a double. No error
    // builds up over the 400 years, and the last day is included.
    for (double jd = firstJd; jd <= lastJd; jd += 1.0) {
        int y = 0;
        int m = 0;
        int d = 0;
        double fd = 0.0;
        // ASSERT_EQ returns from the enclosing function, which must therefore be void. It ends
        // only this walk: the calling test goes on to its own checks, although it is already
        // marked as failed.
        ASSERT_EQ(eraJd2cal(jd, 0.0, &y, &m, &d, &fd), 0);
        visit(y, m, d, jd);
    }
}

// Each test starts from freshly reset globals. Several tests rely on this for the UT offset of -6
// hours, the factory daylight-saving rule and the switch that turns it on, which they use without
// setting them. With usePcClock at 0, the current time is ViewParams.chartJd unless a test chooses
// the clock.
class AstroTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ViewParams.usePcClock = 0;
    }
};

// ---------------------------------------------------------------- Julian dates

TEST_F(AstroTimeTest, CalendarToJulianDateKnownValues)
{
    struct Row {
        int year, month;
        double day;
        int hour, minute, second;
        double expectedJd;
        const char* source;
    };
    // The 1957 row traces as trunc(6673 * 365.25) = 2437313, trunc(11 * 30.6001) = 336, plus day
    // 4.81, correction 2 - 19 + 4 = -13 and -1524.5, giving 2436116.31. The rows for 1850 and 2100
    // need corrections of -12 and -14, so a fixed -13 would put them a day off.
    const Row rows[] = {
        {2000, 1, 1, 12, 0, 0, 2451545.0, "J2000.0 by definition"},
        {2000, 1, 1, 12, 0, 30, 2451545.0 + 30.0 / 86400.0, "seconds enter as a day fraction"},
        {1957, 10, 4.81, 0, 0, 0, 2436116.31, "textbook example, day with a fraction"},
        {1850, 3, 1, 0, 0, 0, 2396817.5, "ERFA eraCal2jd; the full Gregorian rule"},
        {1900, 3, 1, 0, 0, 0, 2415079.5, "ERFA eraCal2jd"},
        {2100, 3, 1, 0, 0, 0, 2488128.5, "ERFA eraCal2jd; first day after the 2100 non-leap day"},
        {1582, 10, 15, 0, 0, 0, 2299160.5, "first day of the Gregorian calendar"},
    };
    for (const Row& r : rows) {
        const double jd =
            JulianDateFromCalendar(r.year, r.month, r.day, r.hour, r.minute, r.second, kUt, 0);
        // Neighbouring doubles of this size lie about 4.7e-10 day apart, so the tolerance is only
        // about two such steps.
        EXPECT_NEAR(jd, r.expectedJd, 1e-9) << r.source;   // 0.1 ms
    }
}

TEST_F(AstroTimeTest, JulianDateMatchesErfaEveryDay1800To2200)
{
    // The walk compares with != and no tolerance because at 0h each term is a whole number or a
    // half, which a double holds exactly. The correction runs from -11 in January 1800 to -15
    // after February 2200, so several century steps are crossed.
    int mismatches = 0;
    ForEachDay(ErfaJd(1800, 1, 1), ErfaJd(2200, 12, 31), [&](int y, int m, int d, double erfaJd) {
        const double jd = JulianDateFromCalendar(y, m, d, 0, 0, 0, kUt, 0);
        if (jd != erfaJd && mismatches++ == 0)
            ADD_FAILURE() << y << "-" << m << "-" << d << ": " << jd << " vs ERFA " << erfaJd;
    });
    // The counter is raised only when a day differs, and only the first difference is reported in
    // detail. A systematic error thus gives one readable message and a total, not one message for
    // each day.
    EXPECT_EQ(mismatches, 0);
}

TEST_F(AstroTimeTest, CalendarRoundTripEveryDay1800To2200)
{
    struct Time {
        int hour, minute;
    };
    // 23:59 is the time closest to spilling over. Its day fraction 0.999306 plus the excess
    // 0.000012 gives 0.999318, or 23.9836 hours; the minute is then trunc(59.02 + 0.5) = 59, so
    // neither the hour nor the day moves.
    const Time times[] = {{0, 0}, {6, 30}, {12, 0}, {23, 59}};
    int mismatches = 0;
    ForEachDay(ErfaJd(1800, 1, 1), ErfaJd(2200, 12, 31), [&](int y, int m, int d, double) {
        for (const Time& t : times) {
            const double jd = JulianDateFromCalendar(y, m, d, t.hour, t.minute, 0, kUt, 0);
            int y2 = 0;
            int m2 = 0;
            double d2 = 0.0;
            int h2 = 0;
            int mi2 = 0;
            EXPECT_EQ(CalendarFromJulianDate(jd, &y2, &m2, &d2, &h2, &mi2, kUt), 1);
            // The returned day carries the fraction of the day, so it is truncated before the
            // comparison. The range lies wholly after October 1582; before that the two
            // conversions use different calendars and a round trip would not return the same date.
            if ((y2 != y || m2 != m || static_cast<int>(d2) != d || h2 != t.hour ||
                 mi2 != t.minute) &&
                mismatches++ == 0)
                ADD_FAILURE() << y << "-" << m << "-" << d << " " << t.hour << ":" << t.minute
                              << " came back as " << y2 << "-" << m2 << "-" << d2 << " " << h2
                              << ":" << mi2;
        }
    });
    EXPECT_EQ(mismatches, 0);
}

TEST_F(AstroTimeTest, LocalRoundTripWithoutDaylightSaving1900To2100)
{
    // With the switch off, DaylightSavingOffset returns 0 at its first check, so the offset alone
    // is taken off on the way to UT and put back on the way to local time.
    ViewParams.useDaylightSaving = 0;
    // These values are exact in a float. Local 21:45 becomes 03:45 UT of the next day at -6, 16:00
    // at 5.75 and 08:45 at 13, so the round trip is also tested where the UT date differs from the
    // local one.
    const float offsets[] = {-6.0f, 5.75f, 13.0f};
    int mismatches = 0;
    for (float offset : offsets) {
        ViewParams.utcOffsetHours = offset;
        ForEachDay(ErfaJd(1900, 1, 1), ErfaJd(2100, 12, 31), [&](int y, int m, int d, double) {
            const double jd = JulianDateFromCalendar(y, m, d, 21, 45, 0, kLocal, 0);
            int y2 = 0;
            int m2 = 0;
            double d2 = 0.0;
            int h2 = 0;
            int mi2 = 0;
            CalendarFromJulianDate(jd, &y2, &m2, &d2, &h2, &mi2, kLocal);
            if ((y2 != y || m2 != m || static_cast<int>(d2) != d || h2 != 21 || mi2 != 45) &&
                mismatches++ == 0)
                ADD_FAILURE() << "offset " << offset << ": " << y << "-" << m << "-" << d
                              << " came back as " << y2 << "-" << m2 << "-" << d2;
        });
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(AstroTimeTest, JulianDateToCalendarEdgeCases)
{
    struct Row {
        double jd;
        int year, month;
        double day;
        int hour, minute;
        const char* source;
    };
    // The last two rows sit on either side of the calendar switch. After 0.5 is added, 2299160.5
    // gives day number 2299161 and takes the Gregorian step, while 2299159.5 gives 2299160 and
    // skips it. JulianDateFromCalendar would not lead back to the last one, since it reads 4
    // October 1582 as Gregorian, 2299149.5.
    const Row rows[] = {
        {2451545.0, 2000, 1, 1.500012, 12, 0, "J2000.0 with the one-second excess of the split"},
        // 20 s before midnight rounds to minute 60; the carry stops at hour 24.
        {ErfaJd(2024, 3, 10, 24.0 - 20.0 / 3600.0), 2024, 3, 10.0 + 1.0 - 20.0 / 86400.0 + 0.000012,
         24, 0, "ERFA eraCal2jd; minute carry without a day carry"},
        {2396817.5, 1850, 3, 1.000012, 0, 0, "ERFA eraCal2jd, 1 March 1850"},
        {2299160.5, 1582, 10, 15.000012, 0, 0, "first Gregorian day"},
        {2299159.5, 1582, 10, 4.000012, 0, 0, "last Julian-calendar day before the reform"},
    };
    for (const Row& r : rows) {
        int y = 0;
        int m = 0;
        double d = 0.0;
        int h = 0;
        int mi = 0;
        EXPECT_EQ(CalendarFromJulianDate(r.jd, &y, &m, &d, &h, &mi, kUt), 1);
        EXPECT_EQ(y, r.year) << r.source;
        EXPECT_EQ(m, r.month) << r.source;
        EXPECT_NEAR(d, r.day, 1e-9) << r.source;
        EXPECT_EQ(h, r.hour) << r.source;
        EXPECT_EQ(mi, r.minute) << r.source;
    }
}

TEST_F(AstroTimeTest, SubtractDeltaTTakesTheTimeAsTerrestrialTime)
{
    // g_deltaT is in days, hence the division. With kUt the offset and daylight saving stay out,
    // so the result can differ from the plain date only by these 69.2 seconds.
    g_deltaT = 69.2 / 86400.0;
    const double tt = JulianDateFromCalendar(2024, 1, 1, 0, 0, 0, kUt, 1);
    EXPECT_NEAR(tt, ErfaJd(2024, 1, 1) - 69.2 / 86400.0, 1e-9);
}

TEST_F(AstroTimeTest, NonFiniteJulianDateGivesZeroCalendar)
{
    // The outputs start at 1 so that a 0 afterwards shows it was written. The conversion must
    // refuse such a value before its integer steps, because converting a NaN to an integer is
    // undefined in C++; the return value is still 1.
    int y = 1;
    int m = 1;
    double d = 1.0;
    int h = 1;
    int mi = 1;
    EXPECT_EQ(CalendarFromJulianDate(std::nan(""), &y, &m, &d, &h, &mi, kUt), 1);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(h, 0);
}

// ---------------------------------------------------------------- daylight saving

// The United States rule of before 2007, which a view may still carry, with
// the hours older views hold (both 2).
DstRule FirstSundayOfAprilToLastOfOctober()
{
    // The weekdays and useSpecificDate keep the defaults of DstRule. Week ordinals count from 0
    // for the first such weekday of the month, and 4 selects the last one, whether the month has
    // four or five.
    DstRule rule;
    rule.startMonth = 4;
    rule.endMonth = 10;
    rule.startWeekOrdinal = 0;
    rule.endWeekOrdinal = 4;
    rule.startHour = 2;
    rule.endHour = 2;
    return rule;
}

TEST_F(AstroTimeTest, FactoryRuleIsTheCurrentUnitedStatesRule)
{
    // Start: 02:00 local standard time on the second Sunday of March = 08:00 UT
    // at offset -6; end: 02:00 local daylight time on the first Sunday of
    // November, which is 01:00 local standard time = 07:00 UT (the civil
    // calendar's Sundays). The rule's hours are standard time.
    const DstRule factory;
    // These checks pin the defaults of a fresh DstRule, while the rows below run the rule that the
    // fixture's reset left in ViewParams. A change of defaults therefore shows here by field and
    // below by its effect.
    EXPECT_EQ(factory.startMonth, 3);
    EXPECT_EQ(factory.startWeekOrdinal, 1);
    EXPECT_EQ(factory.endMonth, 11);
    EXPECT_EQ(factory.endWeekOrdinal, 0);
    EXPECT_EQ(factory.startHour, 2);
    EXPECT_EQ(factory.endHour, 1);
    struct Row {
        int year, marchSunday, novemberSunday;
    };
    // For 2024, 1 March is a Friday (5), so k = 0 - 5 + 7 = 2 and the day is 1 + 2 + 7 = 10; 1
    // November is also a Friday, giving 1 + 2 = 3. The years 2150 and 2027 hold the earliest and
    // latest dates possible, 8 and 14 March, 1 and 7 November.
    const Row rows[] = {
        {1850, 10, 3}, {1950, 12, 5}, {2023, 12, 5}, {2024, 10, 3}, {2027, 14, 7}, {2150, 8, 1}, {2199, 10, 3},
    };
    // This is a minute expressed in hours, the unit ErfaJd adds. It is far wider than the
    // one-second excess of a day-of-week transition, so that excess cannot disturb these checks.
    const double kMinute = 1.0 / 60.0;
    for (const Row& r : rows) {
        EXPECT_EQ(DaylightSavingOffset(ErfaJd(r.year, 3, r.marchSunday, 8.0 - kMinute)), 0) << r.year;
        EXPECT_EQ(DaylightSavingOffset(ErfaJd(r.year, 3, r.marchSunday, 8.0 + kMinute)), 1) << r.year;
        EXPECT_EQ(DaylightSavingOffset(ErfaJd(r.year, 11, r.novemberSunday, 7.0 - kMinute)), 1) << r.year;
        EXPECT_EQ(DaylightSavingOffset(ErfaJd(r.year, 11, r.novemberSunday, 7.0 + kMinute)), 0) << r.year;
        // Where the old rule was an hour off: after the second Sunday of
        // March, and in the week after the last Sunday of October.
        EXPECT_EQ(DaylightSavingOffset(ErfaJd(r.year, 3, r.marchSunday + 1, 12.0)), 1) << r.year;
        EXPECT_EQ(DaylightSavingOffset(ErfaJd(r.year, 10, 31, 12.0)), 1) << r.year;
        EXPECT_EQ(DaylightSavingOffset(ErfaJd(r.year, 3, 1, 12.0)), 0) << r.year;
        EXPECT_EQ(DaylightSavingOffset(ErfaJd(r.year, 11, r.novemberSunday + 1, 12.0)), 0) << r.year;
    }
}

TEST_F(AstroTimeTest, FactorySiteLocalTimeAroundTheTransitions)
{
    // 10 March 2024 and 3 November 2024 at the factory UT offset -6.
    struct Row {
        int month, day, localHour, localMinute;
        double utHours;
    };
    const Row rows[] = {
        {3, 10, 1, 59, 7.0 + 59.0 / 60.0},   // standard time: UT = local + 6 h
        {3, 10, 3, 1, 8.0 + 1.0 / 60.0},     // daylight time: UT = local + 5 h
        {3, 20, 21, 0, 26.0},                // a week later, still daylight time
        {10, 30, 21, 0, 26.0},               // after the last Sunday of October
        {11, 4, 21, 0, 27.0},                // after the first Sunday of November
    };
    for (const Row& r : rows) {
        // Local 03:01 on 10 March is first read as standard time, 09:01 UT. That is past the start
        // at 08:00 UT, so saving is 1 and the result is 03:01 + 6 h - 1 h = 08:01 UT. Local 01:59
        // gives 07:59 UT, before the start, and keeps the full 6 hours.
        const double jd = JulianDateFromCalendar(2024, r.month, r.day, r.localHour, r.localMinute, 0, kLocal, 0);
        EXPECT_NEAR(jd, ErfaJd(2024, r.month, r.day, r.utHours), 1e-9) << r.month << "/" << r.day;
    }
}

TEST_F(AstroTimeTest, FactoryRuleSetsTheClockBackAtTwoDaylightTime)
{
    // 3 November 2024 at the factory UT offset -6: the clock reads 01:59
    // daylight time at 06:59 UT, then goes back to 01:00 standard time, so
    // every instant of the next hour reads 01:xx again and 02:xx comes only
    // at 08:00 UT. An hour that reads 02:xx before 08:00 UT is the hour-late end.
    struct Row {
        double utHours;
        int localHour, localMinute;
    };
    // Only the way from UT to local time is unambiguous in this hour, as 01:01 occurs twice.
    // JulianDateFromCalendar reads such a time as standard time and so picks the later instant:
    // 01:01 goes to 07:01 UT, not 06:01.
    const Row rows[] = {
        {6.0 + 1.0 / 60.0, 1, 1},     // daylight time: local = UT - 5 h
        {6.0 + 59.0 / 60.0, 1, 59},
        {7.0 + 1.0 / 60.0, 1, 1},     // standard time again: local = UT - 6 h
        {7.0 + 59.0 / 60.0, 1, 59},
        {8.0 + 1.0 / 60.0, 2, 1},
    };
    for (const Row& r : rows) {
        int y = 0;
        int m = 0;
        double d = 0.0;
        int h = 0;
        int mi = 0;
        CalendarFromJulianDate(ErfaJd(2024, 11, 3, r.utHours), &y, &m, &d, &h, &mi, kLocal);
        EXPECT_EQ(static_cast<int>(d), 3) << r.utHours << " h UT";
        EXPECT_EQ(h, r.localHour) << r.utHours << " h UT";
        EXPECT_EQ(mi, r.localMinute) << r.utHours << " h UT";
    }
}

TEST_F(AstroTimeTest, OldRuleCarriedByAViewTransitionsAtOffsetMinus6)
{
    // Start: 02:00 local standard time on the first Sunday of April = 08:00 UT;
    // end: 02:00 local standard time on the last Sunday of October = 08:00 UT.
    ViewParams.dst = FirstSundayOfAprilToLastOfOctober();
    struct Row {
        int year, aprilSunday, octoberSunday;   // the civil calendar's Sundays
    };
    // For the last Sunday the search runs back from the end of the month. 31 October 2024 is a
    // Thursday (4), so k = -4 and the day is 27. In 2150 the 31st is a Saturday, which gives k =
    // -6 and the earliest possible date, the 25th.
    const Row rows[] = {
        {1850, 7, 27}, {1950, 2, 29}, {2023, 2, 29}, {2024, 7, 27}, {2150, 5, 25}, {2199, 7, 27},
    };
    const double kMinute = 1.0 / 60.0;
    for (const Row& r : rows) {
        EXPECT_EQ(DaylightSavingOffset(ErfaJd(r.year, 4, r.aprilSunday, 8.0 - kMinute)), 0) << r.year;
        EXPECT_EQ(DaylightSavingOffset(ErfaJd(r.year, 4, r.aprilSunday, 8.0 + kMinute)), 1) << r.year;
        EXPECT_EQ(DaylightSavingOffset(ErfaJd(r.year, 10, r.octoberSunday, 8.0 - kMinute)), 1)
            << r.year;
        EXPECT_EQ(DaylightSavingOffset(ErfaJd(r.year, 10, r.octoberSunday, 8.0 + kMinute)), 0)
            << r.year;
        // A week earlier in April and a week later in October is standard time.
        EXPECT_EQ(DaylightSavingOffset(ErfaJd(r.year, 3, 31, 12.0)), 0) << r.year;
        EXPECT_EQ(DaylightSavingOffset(ErfaJd(r.year, 11, 3, 12.0)), 0) << r.year;
        EXPECT_EQ(DaylightSavingOffset(ErfaJd(r.year, 7, 1, 12.0)), 1) << r.year;
    }
}

TEST_F(AstroTimeTest, LocalTimesAroundTheSpringTransition)
{
    // 7 April 2024, first Sunday of April, UT offset -6, under the old rule.
    ViewParams.dst = FirstSundayOfAprilToLastOfOctober();
    struct Row {
        int localHour, localMinute;
        double utHours;
    };
    // The rows keep clear of 02:00 to 02:59, which the clock skips that day. There 02:30 would be
    // tested at 08:30 UT, count as daylight time and become 07:30 UT, which reads back as 01:30,
    // so no round trip is possible.
    const Row rows[] = {
        {1, 59, 7.0 + 59.0 / 60.0},   // standard time: UT = local + 6 h
        {3, 1, 8.0 + 1.0 / 60.0},     // daylight time: UT = local + 5 h
    };
    for (const Row& r : rows) {
        const double jd = JulianDateFromCalendar(2024, 4, 7, r.localHour, r.localMinute, 0, kLocal, 0);
        EXPECT_NEAR(jd, ErfaJd(2024, 4, 7, r.utHours), 1e-9) << r.localHour << ":" << r.localMinute;
        int y = 0;
        int m = 0;
        double d = 0.0;
        int h = 0;
        int mi = 0;
        CalendarFromJulianDate(jd, &y, &m, &d, &h, &mi, kLocal);
        EXPECT_EQ(h, r.localHour);
        EXPECT_EQ(mi, r.localMinute);
    }
}

TEST_F(AstroTimeTest, WithoutDaylightSavingLocalDiffersByTheOffsetAllYear)
{
    ViewParams.useDaylightSaving = 0;
    // The months lie on both sides of the rule's transitions. With daylight saving on, noon in
    // July would be 17:00 UT; with it off, all four must give 18:00.
    const int months[] = {1, 4, 7, 10};
    for (int month : months) {
        const double jd = JulianDateFromCalendar(2024, month, 15, 12, 0, 0, kLocal, 0);
        EXPECT_NEAR(jd, ErfaJd(2024, month, 15, 18.0), 1e-9) << month;
        EXPECT_EQ(DaylightSavingOffset(jd), 0) << month;
    }
}

TEST_F(AstroTimeTest, OtherRules)
{
    struct Row {
        const char* what;
        DstRule rule;
        float offset;
        int year, month, day;
        double utHours;
        int expected;
    };
    DstRule lastSundayMarch;   // as in much of Europe: last Sunday of March to last of October
    lastSundayMarch.startMonth = 3;
    lastSundayMarch.startWeekOrdinal = 4;
    lastSundayMarch.startHour = 2;
    lastSundayMarch.endHour = 2;
    // The start month is after the end month, so the offset is 1 when the instant is past the
    // start or before the end. Both ends are taken in the same calendar year: February passes by
    // the second test, December by the first, and June by neither.
    DstRule southern;          // first Sunday of October to first Sunday of March
    southern.startMonth = 10;
    southern.endMonth = 3;
    southern.startWeekOrdinal = 0;
    southern.endWeekOrdinal = 0;
    // The search starts from the true last day of February. From the 28th, a Saturday in 2032, it
    // would step back to the 22nd and miss the Sunday on the 29th.
    DstRule lastSundayFebruary;
    lastSundayFebruary.startMonth = 2;
    lastSundayFebruary.startWeekOrdinal = 4;
    DstRule secondSundayMarch;
    secondSundayMarch.startMonth = 3;
    secondSundayMarch.startWeekOrdinal = 1;
    DstRule fixedDates;
    // With this flag set the weekday and ordinal fields are ignored. The transition comes straight
    // from the day and hour, without the trip through the calendar conversion that adds the
    // excess.
    fixedDates.useSpecificDate = 1;
    fixedDates.startMonth = 3;
    fixedDates.startDay = 25;
    fixedDates.endMonth = 10;
    fixedDates.endDay = 25;
    fixedDates.startHour = 2;
    fixedDates.endHour = 2;
    const double kMinute = 1.0 / 60.0;
    const double kSecond = 1.0 / 3600.0;
    // 31 March 2025 gives k = 0 - 1 = -1, hence the 30th; in 2024 the 31st is itself a Sunday, so
    // k = 0 must not step back a week. In the half-second rows the excess of 0.000012 day is 1.04
    // seconds, so 0.5 s is still before the transition and 2 s is after it.
    const Row rows[] = {
        // 31 March 2025 is a Monday: the last Sunday is the 30th (02:00 at +1 = 01:00 UT).
        {"last Sunday of March 2025", lastSundayMarch, 1.0f, 2025, 3, 30, 1.0 - kMinute, 0},
        {"last Sunday of March 2025", lastSundayMarch, 1.0f, 2025, 3, 30, 1.0 + kMinute, 1},
        {"last Sunday of March 2024 (31st)", lastSundayMarch, 1.0f, 2024, 3, 31, 1.0 - kMinute, 0},
        {"last Sunday of March 2024 (31st)", lastSundayMarch, 1.0f, 2024, 3, 31, 1.0 + kMinute, 1},
        {"over the new year: February", southern, 10.0f, 2024, 2, 15, 0.0, 1},
        {"over the new year: June", southern, 10.0f, 2024, 6, 15, 0.0, 0},
        {"over the new year: December", southern, 10.0f, 2024, 12, 15, 0.0, 1},
        // 29 February 2032 is a Sunday; 02:00 at -6 = 08:00 UT.
        {"last Sunday of February 2032 is the 29th", lastSundayFebruary, -6.0f, 2032, 2, 29,
         8.0 - kMinute, 0},
        {"last Sunday of February 2032 is the 29th", lastSundayFebruary, -6.0f, 2032, 2, 29,
         8.0 + kMinute, 1},
        {"second Sunday of March 2024 is the 10th", secondSundayMarch, -6.0f, 2024, 3, 10,
         8.0 - kMinute, 0},
        {"second Sunday of March 2024 is the 10th", secondSundayMarch, -6.0f, 2024, 3, 10,
         8.0 + kMinute, 1},
        // A day-of-week transition falls about a second after the hour (the
        // calendar split's excess), a fixed-date transition exactly on it.
        {"day of week: 0.5 s after the hour", FirstSundayOfAprilToLastOfOctober(), -6.0f, 2024, 4, 7,
         8.0 + 0.5 * kSecond, 0},
        {"day of week: 2 s after the hour", FirstSundayOfAprilToLastOfOctober(), -6.0f, 2024, 4, 7,
         8.0 + 2.0 * kSecond, 1},
        {"fixed date: 0.1 s after the hour", fixedDates, 0.0f, 2024, 3, 25, 2.0 + 0.1 * kSecond, 1},
        {"fixed date: a second before", fixedDates, 0.0f, 2024, 3, 25, 2.0 - kSecond, 0},
        {"fixed date: 0.1 s after the end", fixedDates, 0.0f, 2024, 10, 25, 2.0 + 0.1 * kSecond, 0},
        {"fixed date: a second before the end", fixedDates, 0.0f, 2024, 10, 25, 2.0 - kSecond, 1},
    };
    for (const Row& r : rows) {
        // DaylightSavingOffset takes both the rule and the offset from ViewParams, so each row
        // must store them before the call.
        ViewParams.dst = r.rule;
        ViewParams.utcOffsetHours = r.offset;
        EXPECT_EQ(DaylightSavingOffset(ErfaJd(r.year, r.month, r.day, r.utHours)), r.expected)
            << r.what << " at " << r.utHours << " h UT";
    }
}

TEST_F(AstroTimeTest, DaylightSavingOffIsAlwaysZero)
{
    ViewParams.useDaylightSaving = 0;
    // The factory rule would give 1 on this July day, so a 0 can come only from the switch.
    EXPECT_EQ(DaylightSavingOffset(ErfaJd(2024, 7, 1, 12.0)), 0);
}

// ---------------------------------------------------------------- computer clock

LocalClockReading g_fakeClock;
// Tests use the count to show how often the clock was read, or that it was not read at all.
int g_fakeClockReads = 0;

// The reading is copied before the clock moves on, so the first read returns exactly what the test
// set. The seconds are not carried into minutes: after 59 comes 60, so a test that starts at 59
// must read only once.
void ReadFakeClock(LocalClockReading* now)
{
    *now = g_fakeClock;
    ++g_fakeClockReads;
    ++g_fakeClock.second;   // every read sees a later time
}

class ClockTest : public AstroTimeTest {
protected:
    void SetUp() override
    {
        // The base SetUp resets the globals, so it has to run before the hook is installed.
        AstroTimeTest::SetUp();
        g_chartHooks.readLocalClock = ReadFakeClock;
        g_fakeClockReads = 0;
    }
    static void Set(int y, int mo, int d, int h, int mi, int s)
    {
        g_fakeClock = LocalClockReading{y, mo, d, h, mi, s};
    }
};

TEST_F(ClockTest, FourDigitYearsReadAsThemselves)
{
    const int years[] = {1949, 1950, 2049, 2050, 2100};
    for (int year : years) {
        Set(year, 6, 15, 10, 20, 30);
        int y = 0;
        int m = 0;
        int d = 0;
        int h = 0;
        int mi = 0;
        int s = 0;
        // With toUt at 0 the function returns right after copying the reading, so the six values
        // must come back unchanged.
        ReadSystemDateTime(&y, &m, &d, &h, &mi, &s, 0);
        EXPECT_EQ(y, year);
        EXPECT_EQ(m, 6);
        EXPECT_EQ(d, 15);
        EXPECT_EQ(h, 10);
        EXPECT_EQ(mi, 20);
        EXPECT_EQ(s, 30);
    }
}

TEST_F(ClockTest, CurrentJulianDateFollowsTheClockAsLocalTime)
{
    ViewParams.usePcClock = 1;
    struct Row {
        int year, month, day, hour, minute, second;
        double utHours;   // of the same date
        const char* why;
    };
    // The seconds take part here, unlike in ReadSystemDateTime's conversion to UT: 10:20:30 in
    // June becomes 15:20:30 UT.
    const Row rows[] = {
        {2050, 6, 15, 10, 20, 30, 15.0 + 20.0 / 60.0 + 30.0 / 3600.0, "daylight time, UT = local + 5 h"},
        {1950, 6, 15, 10, 20, 30, 15.0 + 20.0 / 60.0 + 30.0 / 3600.0, "daylight time, UT = local + 5 h"},
        {2050, 1, 15, 10, 20, 30, 16.0 + 20.0 / 60.0 + 30.0 / 3600.0, "standard time, UT = local + 6 h"},
    };
    for (const Row& r : rows) {
        Set(r.year, r.month, r.day, r.hour, r.minute, r.second);
        EXPECT_NEAR(CurrentJulianDate(), ErfaJd(r.year, r.month, r.day, r.utHours), 1e-9) << r.why;
    }
}

TEST_F(ClockTest, ClockIsReadAfreshOnEveryCall)
{
    ViewParams.usePcClock = 1;
    Set(2024, 1, 1, 0, 0, 0);
    const double first = CurrentJulianDate();
    const double second = CurrentJulianDate();
    // The fake clock moves one second for each read, so a cached time would give a difference of 0
    // and a second read within one call would give 2 seconds.
    EXPECT_NEAR(second - first, 1.0 / 86400.0, 1e-9);
    EXPECT_EQ(g_fakeClockReads, 2);
}

TEST_F(ClockTest, StaticTimeIgnoresTheClock)
{
    ViewParams.usePcClock = 0;
    ViewParams.chartJd = 2460000.25;
    // The chart time is returned without arithmetic, so exact equality holds.
    EXPECT_EQ(CurrentJulianDate(), 2460000.25);
    EXPECT_EQ(g_fakeClockReads, 0);
}

TEST_F(ClockTest, ConversionToUtCrossesTheYearAndKeepsTheSeconds)
{
    struct Row {
        float offset;
        LocalClockReading local;
        LocalClockReading expectedUt;
    };
    // The first row gives 22:10 + 6 h = 28:10, which is 04:10 on 1 January of the next year. The
    // last shows why seconds stay out of the conversion: 17:00:59 would round to minute 1, whereas
    // converting 12:00 gives 17:00 and the clock's 59 is kept beside it.
    const Row rows[] = {
        {-6.0f, {2049, 12, 31, 22, 10, 30}, {2050, 1, 1, 4, 10, 30}},
        {3.0f, {2050, 1, 1, 0, 10, 30}, {2049, 12, 31, 21, 10, 30}},
        {-6.0f, {2050, 7, 4, 12, 0, 59}, {2050, 7, 4, 17, 0, 59}},   // daylight time
    };
    for (const Row& r : rows) {
        ViewParams.utcOffsetHours = r.offset;
        g_fakeClock = r.local;
        int y = 0;
        int m = 0;
        int d = 0;
        int h = 0;
        int mi = 0;
        int s = 0;
        ReadSystemDateTime(&y, &m, &d, &h, &mi, &s, 1);
        EXPECT_EQ(y, r.expectedUt.year);
        EXPECT_EQ(m, r.expectedUt.month);
        EXPECT_EQ(d, r.expectedUt.day);
        EXPECT_EQ(h, r.expectedUt.hour);
        EXPECT_EQ(mi, r.expectedUt.minute);
        EXPECT_EQ(s, r.expectedUt.second);
    }
}

TEST_F(AstroTimeTest, RealClockGivesTheLocalTimeWithAFourDigitYear)
{
    ASSERT_EQ(g_chartHooks.readLocalClock, nullptr);
    // The real time cannot be known in advance, so it is held between two readings. Whole seconds
    // are compared because ReadSystemDateTime drops the milliseconds; a call within the same
    // second as the first reading still passes.
    const QDateTime before = QDateTime::currentDateTime();
    int y = 0;
    int m = 0;
    int d = 0;
    int h = 0;
    int mi = 0;
    int s = 0;
    ReadSystemDateTime(&y, &m, &d, &h, &mi, &s, 0);
    const QDateTime after = QDateTime::currentDateTime();
    const QDateTime read(QDate(y, m, d), QTime(h, mi, s));
    ASSERT_TRUE(read.isValid());
    EXPECT_GE(read.toSecsSinceEpoch(), before.toSecsSinceEpoch());
    EXPECT_LE(read.toSecsSinceEpoch(), after.toSecsSinceEpoch());
}

// ---------------------------------------------------------------- sidereal time

TEST_F(AstroTimeTest, LocalSiderealTimeKnownValues)
{
    struct Row {
        double jd;
        double longitudeWest;
        double expectedSeconds;
        const char* source;
    };
    // One degree is 240 seconds of time, so 280.46061837 degrees gives 67310.548. Longitude is
    // positive to the west and is subtracted: at -90 the sum is 370.46, which comes down to 10.46
    // degrees, or 2510.548 seconds.
    const Row rows[] = {
        {2451545.0, 0.0, 67310.548, "280.46061837 degrees at J2000.0"},
        {2451545.0, 90.0, 45710.548, "190.46061837 degrees, 90 degrees west"},
        {2451545.0, -90.0, 2510.548, "10.46061837 degrees, 90 degrees east, wrapped past 360"},
        {2446895.5, 0.0, 47446.3668, "textbook example: 1987 April 10, 0h UT, 13h10m46.3668s"},
    };
    for (const Row& r : rows) {
        ViewParams.siteLongitude = r.longitudeWest;
        // Near 67310 neighbouring floats are about 0.008 seconds apart, so rounding alone can cost
        // 0.004 and the tolerance cannot be much smaller.
        EXPECT_NEAR(LocalSiderealTime(r.jd), r.expectedSeconds, 0.01) << r.source;   // float
    }
}

TEST_F(AstroTimeTest, NegativeJulianDateMeansTheCurrentChartTime)
{
    ViewParams.chartJd = 2460123.75;
    EXPECT_EQ(LocalSiderealTime(-1.0), LocalSiderealTime(2460123.75));
}

TEST_F(AstroTimeTest, GreenwichSiderealTimeMatchesErfaGmst82)
{
    // One millisecond of time, in degrees.
    const double kTolerance = 0.001 / 240.0;
    double worst = 0.0;
    // The fractional start and step move the time of day at each sample, so the daily rotation
    // term is tested at many hours and not just at 0h.
    for (double jd = ErfaJd(1900, 1, 1) + 0.123; jd < ErfaJd(2100, 12, 31); jd += 7.37) {
        // ERFA takes the date in two parts and returns radians; dividing by ERFA_DD2R, the radians
        // in a degree, makes it comparable.
        const double erfa = eraGmst82(2400000.5, jd - 2400000.5) / ERFA_DD2R;
        double diff = std::fabs(GreenwichMeanSiderealDegrees(jd) - erfa);
        // The two angles may fall on opposite sides of the wrap: 359.9999 against 0.0001 differs
        // by 359.9998, but the true distance is 0.0002.
        diff = std::fmin(diff, 360.0 - diff);
        worst = std::fmax(worst, diff);
    }
    EXPECT_LT(worst, kTolerance);
}

TEST_F(AstroTimeTest, GreenwichSiderealTimeStaysInRange)
{
    // The range lies on both sides of J2000.0, so the unreduced angle is negative for early dates
    // and positive for late ones, and both branches of the reduction run. The upper bound includes
    // 360 because a positive whole number of turns is left at 360.
    for (double jd = 2300000.0; jd < 2600000.0; jd += 997.3) {
        const double g = GreenwichMeanSiderealDegrees(jd);
        EXPECT_GE(g, 0.0) << jd;
        EXPECT_LE(g, 360.0) << jd;
    }
}

}  // namespace
