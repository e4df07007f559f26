// The settings of a saved view (.ovi file): chart time and site, display
// options of every subsystem, and the chart's field and orientation.
//
// One instance, `ViewParams`, holds them for the whole run. The saved-view
// reader and writer fill and store it field by field; every subsystem reads
// its own options from it. Units and ranges are given on each field.
#pragma once

#include <cstdint>

// The daylight-saving rule: 44 bytes, eleven int32, stored in this order.
struct DstRule {
    int32_t useSpecificDate = 0;   // 0 day-of-week rule, non-zero fixed dates
    int32_t startMonth = 4;        // 1-12
    int32_t endMonth = 10;         // 1-12
    int32_t startDay = 1;          // day of month, fixed-date mode
    int32_t endDay = 1;            // day of month, fixed-date mode
    int32_t startHour = 2;         // 0-23, local standard time
    int32_t endHour = 2;           // 0-23, local standard time
    int32_t startWeekday = 0;      // 0 Sunday .. 6 Saturday
    int32_t endWeekday = 0;        // 0 Sunday .. 6 Saturday
    int32_t startWeekOrdinal = 0;  // 0 First, 1 Second, 2 Third, 3 Fourth, 4 Last
    int32_t endWeekOrdinal = 4;    // as startWeekOrdinal
};

struct ViewParamsRecord {
    // --- date, time and site ---
    double chartJd = 2451545.0;       // chart date and time, Julian date (UT)
    int16_t useDaylightSaving = 1;    // 1 apply the daylight-saving rule
    int16_t usePcClock = 1;           // 1 chart time follows the computer clock, 0 static time
    int32_t dateEntryInUt = 0;        // 1 dates shown and typed in UT, 0 local time
    DstRule dst{};                    // daylight-saving rule
    float utcOffsetHours = -6.0f;     // local standard time minus UT, hours
    double siteLatitude = 29.7572;       // degrees, north positive
    double siteLongitude = 95.3603;      // degrees, WEST positive
    char siteName[32] = {};           // location name, 29 bytes stored

    // --- coordinate notation ---
    int32_t coordinateFormat = 0;     // RA: 0 "hh  mm  ss.s", 1 "hh  mm.mm", 2 "hh.hhhhhhh"
    int32_t decFormat = 0;            // Dec: 0 "dd  mm  ss", 1 "dd  mm.mm", 2 "dd.ddddddd"

    // --- star catalogue choice and magnitude limits (0.1 magnitude) ---
    float gscAutoFieldDeg = 2.1f;     // degrees; below it the faint-star catalogue is used (automatic)
    float usnoMaxFieldDeg = 1.1f;     // degrees; largest field drawing USNO-A2.0 stars
    int32_t usnoLabelMag = 200;       // 150-230
    int32_t starCatalogChoice = 2;    // 0 GSC, 1 Tycho / Hipparcos, 2 automatic
    int32_t starCatalogMode = 0;      // in use: 0 Tycho, 1 Hipparcos, 2 GSC
    int32_t useHipparcos = 0;         // 0 Tycho, 1 Hipparcos
    int32_t showUsnoStars = 0;        // USNO-A2.0 stars shown
    int32_t starBrightMag = -20;
    int32_t starFaintMag = 74;
    int32_t starMagAuto = 1;          // 1 Auto, 0 Manual
    int32_t variableBrightMag = -20;
    int32_t variableFaintMag = 100;
    int32_t variableMagAuto = 1;
    int32_t doubleMagBright = -20;
    int32_t doubleMagFaint = 100;
    int32_t doubleMagAuto = 1;

    // --- the view part: orientation and field ---
    int32_t rotationAngle = 0;        // field rotation, whole degrees
    float fieldSize = 180000.0f;      // vertical field extent, arc seconds (60-648000)
};

extern ViewParamsRecord ViewParams;
