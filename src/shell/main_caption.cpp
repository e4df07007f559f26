/*
 * Builds the main window's title: a fixed name followed by the date, local time, universal time
 * and sidereal time, each switched on by its own ViewParams setting. UpdateMainCaption drives the
 * path: ReadCaptionTimes gathers the values from the PC clock or the chart's Julian date,
 * ComposeMainCaption turns them into text, and the result goes to the frame. Nothing is kept
 * between calls, so a changed setting or time shows only after the next update.
 */
#include "shell/main_caption.h"

#include <cstdio>

#include "platform/text_codec.h"
#include "platform/text_format.h"
#include "settings/astro_time.h"
#include "settings/view_params.h"
#include "shell/shell_state.h"

#include <QWidget>

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;

} // namespace

// Longitude counts positive to the west, hence the subtraction. The loops bring the angle into 0
// to 360 degrees; exactly 360 is left as it is, and SiderealHoursMinutes turns it into 0h.
double CaptionSiderealDegrees(double jdUt, double longitudeWest)
{
    const double t = (jdUt - kJ2000) / kDaysPerCentury;
    double theta = (jdUt - kJ2000) * 360.98564736629 + 280.46061837 + 0.000387933 * t * t
                   - t * t * t / 38710000.0;
    theta -= longitudeWest;
    while (theta < 0.0)
        theta += 360.0;
    while (theta > 360.0)
        theta -= 360.0;
    return theta;
}

// Minutes are cut off, not rounded: 191.25 degrees is 12.75 hours and gives 12h 45m.
void SiderealHoursMinutes(double degrees, int* hours, int* minutes)
{
    const float h = static_cast<float>(degrees / 15.0);
    int wholeHours = static_cast<int>(h);
    int wholeMinutes = static_cast<int>((h - static_cast<float>(wholeHours)) * 60.0f);
    if (wholeMinutes >= 60) {
        wholeMinutes -= 60;
        ++wholeHours;
    }
    if (wholeHours > 23)
        wholeHours -= 24;
    *hours = wholeHours;
    *minutes = wholeMinutes;
}

CaptionTimes ReadCaptionTimes()
{
    CaptionTimes times;
    int second = 0;
    double day = 1.0;
    if (ViewParams.usePcClock != 0) {
        ReadSystemDateTime(&times.year, &times.month, &times.day, &times.hour, &times.minute, &second, 0);
        // The UT date may differ from the local one; it is read into throwaway variables because
        // the caption shows the local date.
        int y = 0, mo = 0, d = 0;
        ReadSystemDateTime(&y, &mo, &d, &times.utHour, &times.utMinute, &second, 1);
    } else {
        CalendarFromJulianDate(ViewParams.chartJd, &times.year, &times.month, &day, &times.hour,
                               &times.minute, 0);
        times.day = static_cast<int>(day);
        int y = 0, mo = 0;
        double utDay = 0.0;
        CalendarFromJulianDate(ViewParams.chartJd, &y, &mo, &utDay, &times.utHour, &times.utMinute, 1);
    }
    // Uses whole minutes, so the sidereal time advances in one-minute steps.
    const double jd = JulianDateFromCalendar(times.year, times.month, times.day, times.hour, times.minute,
                                             0, 0, 0);
    times.siderealDegrees = CaptionSiderealDegrees(jd, ViewParams.siteLongitude);
    return times;
}

std::string ComposeMainCaption(const CaptionTimes& times)
{
    std::string caption = kMainCaptionTitle;
    const bool showDate = ViewParams.captionShowDate != 0;
    const bool showLt = ViewParams.captionShowLt != 0;
    const bool showUt = ViewParams.captionShowUt != 0;
    const bool showSt = ViewParams.captionShowSidereal != 0;
    if (showDate) {
        const int yy = (times.year - 1900) % 100;
        if (ViewParams.dateFormat == 1)
            caption += FormatText("%d/%d/%02d", times.day, times.month, yy);
        else if (ViewParams.dateFormat == 2)
            caption += FormatText("%d/%d/%02d", yy, times.month, times.day);
        else
            caption += FormatText("%d/%d/%02d", times.month, times.day, yy);
    }
    if (showLt) {
        int hour = times.hour;
        const char* suffix = "";
        // In 12-hour form 0 becomes 12a, 12 stays 12p and 13 becomes 1p.
        if (ViewParams.time12Hour == 1) {
            if (hour < 12) {
                suffix = "a";
                if (hour == 0)
                    hour = 12;
            } else {
                suffix = "p";
                if (hour > 12)
                    hour -= 12;
            }
        }
        char buffer[64];
        // Hour 0 gets here only in 24-hour form and prints as 00; other hours have no leading
        // zero.
        std::snprintf(buffer, sizeof buffer, hour == 0 ? "  %02d:%02d%s LT" : "  %d:%02d%s LT", hour,
                      times.minute, suffix);
        caption += buffer;
    }
    if (showUt)
        caption += FormatText(showLt ? "    %02d:%02d UT" : "  %02d:%02d UT", times.utHour, times.utMinute);
    if (showSt) {
        int hours = 0, minutes = 0;
        SiderealHoursMinutes(times.siderealDegrees, &hours, &minutes);
        caption += FormatText(showLt || showUt ? "    %dh %02dm ST" : "  %dh %02dm ST", hours, minutes);
    }
    // Marks times taken from the chart's date, which do not run with the clock; without any time
    // or date shown there is nothing to mark.
    if (ViewParams.usePcClock == 0 && (showDate || showLt || showUt || showSt))
        caption += "   (static)";
    return caption;
}

void UpdateMainCaption()
{
    if (g_mainFrameHwnd == nullptr)
        return;
    g_mainFrameHwnd->setWindowTitle(Cp1252ToUnicode(ComposeMainCaption(ReadCaptionTimes())));
}
