// The horizon line of the observing site at the chart time and the ecliptic.
//
// The ecliptic table is built once at start-up (BuildEclipticTable); the
// horizon's 361 points are built afresh by every pass that draws it. Both
// layers draw in plot coordinates through ProjectToChart for any output
// device, with the pen of style entry 75 (horizon) or 76 (ecliptic).
// Reads ViewParams.siteLatitude, the chart time (CurrentJulianDate),
// g_chartCentreDec and the visible declination window of ChartState.
#pragma once

#include <array>
#include <cstdint>

class DeviceContext;

inline constexpr int32_t kHorizonPointCount = 361;
inline constexpr int32_t kEclipticPointCount = 721;   // point 720 repeats point 0
// Beyond this declination (arc seconds, 23.6 degrees) no window meets the ecliptic.
inline constexpr int32_t kEclipticDecReach = 84960;

struct HorizonPoint {
    float ra = 0.0f;    // seconds of time (may fall outside 0-86400; the projection is periodic)
    int32_t dec = 0;    // arc seconds
};

struct EclipticPoint {
    int32_t ra = 0;     // 0.01 s of time
    int32_t dec = 0;    // 0.1 arc second
};

// The horizon of a site at latitude latitudeDeg (degrees, north positive)
// for the local sidereal time lst (seconds of time): point j and its mirror
// 360 - j about the meridian, for azimuths j = 0 to 180 degrees.
void BuildHorizonPoints(float lst, double latitudeDeg, std::array<HorizonPoint, kHorizonPointCount>* points);

// The horizon as DrawHorizon draws it: BuildHorizonPoints for the local
// sidereal time of the UT Julian date jd, each point then precessed from the
// mean equinox of that date to the chart's J2000 (right ascension 0-86400).
void BuildChartHorizonPoints(double jd, double latitudeDeg, std::array<HorizonPoint, kHorizonPointCount>* points);

// g_eclipticPoints: 720 half-degree steps of ecliptic longitude at the J2000
// obliquity 84381.448", then point 0 again.
void BuildEclipticTable();
extern std::array<EclipticPoint, kEclipticPointCount> g_eclipticPoints;
extern int32_t g_eclipticTableBuilt;   // 1 once BuildEclipticTable has run

// Draws the horizon: every one of the 361 points, lifting the pen at a point
// that does not project or that lies outside the plot on both axes.
void DrawHorizon(DeviceContext* dc, int device);

// Draws the ecliptic, unless the window lies wholly beyond +-84960" or the
// table was not built.
void DrawEcliptic(DeviceContext* dc, int device);

// Start-up values (no ecliptic table).
void ResetHorizonEclipticDefaults();
