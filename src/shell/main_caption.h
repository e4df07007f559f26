// The caption clock of the main window: the program title followed, by
// option, by the chart's date, local time, Universal Time and local sidereal
// time, and "   (static)" when the chart time does not follow the PC clock.
//
// Reads ViewParams.captionShowDate, captionShowLt, captionShowUt,
// captionShowSidereal, dateFormat, time12Hour, usePcClock, chartJd and
// siteLongitude; the clock through the chart engine's time routines. Writes
// only the main window's caption.
#pragma once

#include <string>

inline constexpr char kMainCaptionTitle[] = "Orvantis V5   ";
inline constexpr char kBareProgramTitle[] = "Orvantis V5";

// The date and times the caption shows.
struct CaptionTimes {
    int year = 2000;          // local date and time
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int utHour = 0;           // Universal Time
    int utMinute = 0;
    double siderealDegrees = 0.0;   // local sidereal angle, 0-360 (360 may stay)
};

// Local, UT and sidereal times of the chart time (or of the PC clock when the
// chart follows it).
CaptionTimes ReadCaptionTimes();

// Local sidereal angle in degrees of a local calendar time: Greenwich mean
// sidereal time of its UT Julian date minus the west longitude, brought into
// 0-360 by adding 360 while negative and subtracting 360 while above 360.
double CaptionSiderealDegrees(double jdUt, double longitudeWest);

// Hours and minutes of a sidereal angle: H = angle / 15 in single precision,
// minutes truncated from the fraction; 60 minutes carry to the hour and 24
// hours wrap to 0.
void SiderealHoursMinutes(double degrees, int* hours, int* minutes);

// The caption text for the given times and the caption settings.
std::string ComposeMainCaption(const CaptionTimes& times);

// Rebuilds the main window's caption from the settings and the chart time.
void UpdateMainCaption();
