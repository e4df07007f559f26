// Astronomical time: the current Julian date, calendar <-> Julian date with
// the observer's UT offset and daylight saving, the daylight-saving rule, and
// local mean sidereal time.
//
// Reads ViewParams.chartJd, usePcClock, utcOffsetHours (local standard time
// minus UT, hours), useDaylightSaving, dst, siteLongitude (degrees, WEST
// positive) and g_deltaT (TT - UT, days); the computer clock through
// g_chartHooks.readLocalClock (the real local clock when the hook is empty).
// Writes no globals and keeps no state of its own.
// A Julian date is a double in days; chart time is always UT. Daylight saving
// adds exactly one hour to local standard time while it is in force.
// "Truncate" below means conversion toward zero, not floor or rounding.
#pragma once

#include <cstdint>

// Month abbreviations for dates shown to the user: entries 1 to 12 hold
// "Jan" to "Dec", so a calendar month indexes it directly; entry 0 is empty.
inline constexpr const char* kMonthAbbrevs[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Current Julian date (UT): the computer clock (read afresh on every call, as
// local time, seconds included; UT offset and daylight saving applied, no
// delta T) when ViewParams.usePcClock is set, else ViewParams.chartJd.
double CurrentJulianDate();

// Local date and time of the computer clock, to the second, with a four-digit
// year (2050 reads as 2050, 1950 as 1950). With toUt non-zero the outputs are
// converted to UT through JulianDateFromCalendar (seconds left out) and
// CalendarFromJulianDate; the day is truncated and the clock's seconds kept.
void ReadSystemDateTime(int* year, int* month, int* day, int* hour, int* minute,
                        int* second, int toUt);

// Calendar date and time to Julian date; day may carry a fraction. The
// Gregorian calendar is used for every date (proleptically before 1582), with
// the full century rule. With timesAreUt zero the time is local clock time
// and is converted to UT (daylight saving tested at the instant the time has
// when read as standard time); with subtractDeltaT non-zero the time is
// Terrestrial Time and g_deltaT is subtracted.
double JulianDateFromCalendar(int year, int month, double day, int hour, int minute,
                              int second, int timesAreUt, int subtractDeltaT);

// Julian date to calendar (Julian calendar before 15 October 1582, Gregorian
// from then). day receives the day of month with the fraction of the day plus
// 0.000012 (about a second, so that whole minutes do not come out a minute
// short); minute is rounded to the nearest, and the carry stops at the hour,
// which may come out as 24 on the same day. With timesAreUt zero the outputs
// are local clock time. A Julian date that is not a number, or more than 1e8
// days from the epoch, gives all outputs 0. Returns 1 always.
int CalendarFromJulianDate(double jd, int* year, int* month, double* day, int* hour,
                           int* minute, int timesAreUt);

// 1 when daylight saving is in force at the UT instant, else 0; always 0 when
// ViewParams.useDaylightSaving is 0. Both transition hours of the rule are
// local standard time. A day-of-week transition falls about one second after
// its hour (the excess of the calendar split), a fixed-date one on the hour.
// A rule whose start month is after its end month spans the new year.
int DaylightSavingOffset(double jdUt);

// Local mean sidereal time in seconds of time, 0-86400 (no nutation, no delta
// T); jd < 0 means CurrentJulianDate(). Callers pass -1.0 for the chart time.
float LocalSiderealTime(double jd);

// Steps of the daylight-saving rule: local standard date and hour to UT
// (never daylight saving), and UT to the local standard calendar, by the
// steps of JulianDateFromCalendar and CalendarFromJulianDate.
double JulianDateFromDayAndHour(int year, int month, double day, int hour);
void StandardCalendarFromJulianDate(double jdUt, int* year, int* month, double* day,
                                    int* hour, int* minute);

// Greenwich mean sidereal time in degrees at the UT Julian date:
// 280.46061837 + 360.98564736629 d + 0.000387933 T^2 - T^3 / 38710000
// (d days and T centuries from J2000.0), brought into 0-360 by whole turns
// (a positive multiple of 360 reads 360). Agrees with the IAU 1982 expression
// to well under a millisecond of time for 1900-2100.
double GreenwichMeanSiderealDegrees(double jd);
