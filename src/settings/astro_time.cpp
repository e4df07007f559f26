// Astronomical time: Julian dates, the daylight-saving rule and sidereal time.
#include "settings/astro_time.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstdint>

#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"

namespace {

// Added to the fraction of the day when a Julian date is split into a calendar
// date (about one second), so that whole minutes do not come out a minute short.
constexpr double kDayFractionExcess = 0.000012;

// Julian dates further than this from the epoch are refused by the calendar
// conversion: its integer steps would overflow.
constexpr double kMaxCalendarJd = 1.0e8;

// The Julian date of J2000.0 and the days of a Julian century.
constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;

// Day-of-week ordinal that means "the last one of the month".
constexpr int32_t kLastWeekOfMonth = 4;

// The Gregorian correction of the calendar-to-Julian-date step for year Y
// (the year after January and February have been moved to the year before):
// 2 - floor(Y/100) + floor(Y/400) days; -13 for every date from March 1900
// to February 2100.
double GregorianCorrection(int32_t shiftedYear)
{
    const double y = shiftedYear;
    return 2.0 - std::floor(y / 100.0) + std::floor(y / 400.0);
}

// The calendar steps shared by JulianDateFromCalendar and
// JulianDateFromDayAndHour: the Julian date of the given date and time with no
// conversion of the time scale.
double PlainJulianDate(int32_t year, int32_t month, double day, int32_t hour, int32_t minute,
                       int32_t second)
{
    const double fraction =
        (static_cast<double>(hour) * 60.0 + minute + second / 60.0) / 1440.0 + day;
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    const double a = std::trunc((year + 4716.0) * 365.25);
    const double b = std::trunc((month + 1.0) * 30.6001);
    return a + b + fraction + GregorianCorrection(year) - 1524.5;
}

// Splits a Julian date (already in the wanted time scale) into calendar date
// and time; see CalendarFromJulianDate for the rounding rules.
void SplitJulianDate(double jd, int* year, int* month, double* day, int* hour, int* minute)
{
    if (!std::isfinite(jd) || std::fabs(jd) > kMaxCalendarJd) {
        *year = 0;
        *month = 0;
        *day = 0.0;
        *hour = 0;
        *minute = 0;
        return;
    }
    jd += 0.5;
    const int64_t z = static_cast<int64_t>(jd);
    const double f = (jd - static_cast<double>(z)) + kDayFractionExcess;
    int64_t a = z;
    if (z >= 2299161) {
        const int64_t alpha = static_cast<int64_t>((static_cast<double>(z) - 1867216.25) / 36524.25);
        a = z + 1 + alpha - alpha / 4;
    }
    const int64_t b = a + 1524;
    const int64_t c = static_cast<int64_t>((static_cast<double>(b) - 122.1) / 365.25);
    const int64_t d = static_cast<int64_t>(static_cast<double>(c) * 365.25);
    const int64_t e = static_cast<int64_t>(static_cast<double>(b - d) / 30.6001);
    const int64_t m = e < 14 ? e - 1 : e - 13;
    const int64_t y = m > 2 ? c - 4716 : c - 4715;
    *month = static_cast<int>(m);
    *year = static_cast<int>(y);
    *day = static_cast<double>(b - d - static_cast<int64_t>(static_cast<double>(e) * 30.6001)) + f;
    int h = static_cast<int>(f * 24.0);
    int mi = static_cast<int>((f * 24.0 - h) * 60.0 + 0.5);
    if (mi >= 60) {
        mi -= 60;
        h += 1;   // may reach 24: the day is never carried
    }
    *hour = h;
    *minute = mi;
}

// GMST polynomial in degrees, not reduced.
double GmstPolynomialDegrees(double jd)
{
    const double d = jd - kJ2000;
    const double t = d / kDaysPerCentury;
    return 280.46061837 + 360.98564736629 * d + 0.000387933 * t * t - t * t * t / 38710000.0;
}

// Brings an angle into 0..360 degrees as repeated steps of 360 would: values
// above 360 come down into (0, 360], negative values up into [0, 360).
// fmod is exact, so the result equals that of the repeated steps.
double ReduceDegrees(double theta)
{
    if (!std::isfinite(theta))
        return theta;
    if (theta > 360.0) {
        theta = std::fmod(theta, 360.0);
        if (theta == 0.0)
            theta = 360.0;
    } else if (theta < 0.0) {
        theta = std::fmod(theta, 360.0);
        if (theta < 0.0)
            theta += 360.0;
        theta += 0.0;   // no negative zero
    }
    return theta;
}

bool IsLeapYear(int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t DaysInMonth(int32_t year, int32_t month)
{
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 31;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return kDays[month - 1];
}

// Weekday of a calendar date, 0 Sunday .. 6 Saturday: (JDN + 1) mod 7, the
// JDN being the Julian date of that date's noon.
int32_t WeekdayOfDate(int32_t year, int32_t month, int32_t day)
{
    const int64_t jdn = static_cast<int64_t>(std::floor(PlainJulianDate(year, month, day, 12, 0, 0)));
    int64_t w = (jdn + 1) % 7;
    if (w < 0)
        w += 7;
    return static_cast<int32_t>(w);
}

// The UT instant at which one end of the daylight-saving period falls in year
// `year` (local standard year).
double TransitionInstant(int32_t year, int32_t month, int32_t fixedDay, int32_t hour,
                         int32_t weekday, int32_t ordinal)
{
    const DstRule& rule = ViewParams.dst;
    if (rule.useSpecificDate != 0)
        return JulianDateFromDayAndHour(year, month, fixedDay, hour);

    // The first (or last) day of the month as local standard time, read back
    // through the calendar conversion; its day value keeps the conversion's
    // excess of about a second, so the transition falls that much after the hour.
    const bool last = ordinal >= kLastWeekOfMonth;
    const int32_t anchorDay = last ? DaysInMonth(year, month) : 1;
    int y = 0;
    int m = 0;
    double day = 0.0;
    int h = 0;
    int mi = 0;
    StandardCalendarFromJulianDate(JulianDateFromDayAndHour(year, month, anchorDay, 0), &y, &m,
                                   &day, &h, &mi);
    const int32_t w = WeekdayOfDate(y, m, static_cast<int32_t>(day));
    int32_t k = weekday - w;
    if (last) {
        if (k > 0)
            k -= 7;
        day += k;
    } else {
        if (k < 0)
            k += 7;
        day += k + 7 * ordinal;
    }
    return JulianDateFromDayAndHour(year, month, day, hour);
}

// The computer clock, from the hook when tests or the shell set one.
LocalClockReading ReadLocalClock()
{
    LocalClockReading now;
    if (g_chartHooks.readLocalClock != nullptr) {
        g_chartHooks.readLocalClock(&now);
        return now;
    }
    const QDateTime local = QDateTime::currentDateTime();
    const QDate date = local.date();
    const QTime time = local.time();
    now.year = date.year();
    now.month = date.month();
    now.day = date.day();
    now.hour = time.hour();
    now.minute = time.minute();
    now.second = time.second();
    return now;
}

}  // namespace

double CurrentJulianDate()
{
    if (ViewParams.usePcClock == 0)
        return ViewParams.chartJd;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    ReadSystemDateTime(&year, &month, &day, &hour, &minute, &second, 0);
    return JulianDateFromCalendar(year, month, day, hour, minute, second, 0, 0);
}

void ReadSystemDateTime(int* year, int* month, int* day, int* hour, int* minute, int* second,
                        int toUt)
{
    const LocalClockReading now = ReadLocalClock();
    *year = now.year;
    *month = now.month;
    *day = now.day;
    *hour = now.hour;
    *minute = now.minute;
    *second = now.second;
    if (toUt == 0)
        return;
    const double jd = JulianDateFromCalendar(now.year, now.month, now.day, now.hour, now.minute, 0,
                                             0, 0);
    double utDay = 0.0;
    CalendarFromJulianDate(jd, year, month, &utDay, hour, minute, 1);
    *day = static_cast<int>(utDay);
}

double JulianDateFromCalendar(int year, int month, double day, int hour, int minute, int second,
                              int timesAreUt, int subtractDeltaT)
{
    double jd = PlainJulianDate(year, month, day, hour, minute, second);
    if (subtractDeltaT != 0)
        jd -= g_deltaT;
    if (timesAreUt == 0) {
        const double offset = ViewParams.utcOffsetHours;
        // Daylight saving is tested at the instant the local time has when it
        // is read as standard time.
        const int saving = DaylightSavingOffset(jd - offset / 24.0);
        jd -= (saving + offset) / 24.0;
    }
    return jd;
}

int CalendarFromJulianDate(double jd, int* year, int* month, double* day, int* hour, int* minute,
                           int timesAreUt)
{
    if (timesAreUt == 0)
        jd += (DaylightSavingOffset(jd) + static_cast<double>(ViewParams.utcOffsetHours)) / 24.0;
    SplitJulianDate(jd, year, month, day, hour, minute);
    return 1;
}

int DaylightSavingOffset(double jdUt)
{
    if (ViewParams.useDaylightSaving == 0)
        return 0;
    int year = 0;
    int month = 0;
    double day = 0.0;
    int hour = 0;
    int minute = 0;
    StandardCalendarFromJulianDate(jdUt, &year, &month, &day, &hour, &minute);
    const DstRule& rule = ViewParams.dst;
    const double start = TransitionInstant(year, rule.startMonth, rule.startDay, rule.startHour,
                                           rule.startWeekday, rule.startWeekOrdinal);
    const double end = TransitionInstant(year, rule.endMonth, rule.endDay, rule.endHour,
                                         rule.endWeekday, rule.endWeekOrdinal);
    if (rule.startMonth <= rule.endMonth)
        return (jdUt >= start && jdUt < end) ? 1 : 0;
    // A saving period over the new year, as south of the equator.
    return (jdUt >= start || jdUt < end) ? 1 : 0;
}

float LocalSiderealTime(double jd)
{
    if (jd < 0.0)
        jd = CurrentJulianDate();
    const double theta = ReduceDegrees(GmstPolynomialDegrees(jd) - ViewParams.siteLongitude);
    return static_cast<float>(theta / 15.0 * 3600.0);
}

double JulianDateFromDayAndHour(int year, int month, double day, int hour)
{
    return PlainJulianDate(year, month, day, hour, 0, 0) -
           static_cast<double>(ViewParams.utcOffsetHours) / 24.0;
}

void StandardCalendarFromJulianDate(double jdUt, int* year, int* month, double* day, int* hour,
                                    int* minute)
{
    SplitJulianDate(jdUt + static_cast<double>(ViewParams.utcOffsetHours) / 24.0, year, month, day,
                    hour, minute);
}

double GreenwichMeanSiderealDegrees(double jd)
{
    return ReduceDegrees(GmstPolynomialDegrees(jd));
}
