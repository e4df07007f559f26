// Constellation boundaries, stick figures and names.
//
// The boundary points, their 128 polyline boxes and the stick figures are
// loaded once at start-up (LoadChartBackgroundData, which also builds the
// ecliptic table) and never change; the names are read from conname.bin on
// every pass. Drawers work in plot coordinates for any output device with
// the pens of style entries 77 (boundaries) and 78 (stick figures) and font
// 12 with text colour 139 (names). Reads ViewParams.showConstellationBoundaries,
// showConstellationLines, fieldSize, the visible window and orientation of
// ChartState and g_devicePxPerArcsec.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chart/constellation_files.h"

class DeviceContext;

// Bounding box of one boundary polyline, widened by 1 on every side.
struct BoundaryBox {
    float raLow = 0.0f;    // seconds of time
    float raHigh = 0.0f;
    float decLow = 0.0f;   // arc seconds
    float decHigh = 0.0f;
};

// A box at least this wide in right ascension (seconds of time, 10 hours)
// is never culled on right ascension: it spans most of the sky's hours.
inline constexpr float kWideBoundaryBox = 36000.0f;
// Boundaries are not drawn at this scale or finer (device units per arc second).
inline constexpr float kBoundaryMaxScale = 4.0f;
// Stick figures need a field above this, arc seconds (2 degrees).
inline constexpr float kFigureMinField = 7200.0f;

// The in-memory data; empty vectors when a file was missing or short.
extern std::vector<float> g_boundaryRa;      // kBoundaryPointCount entries
extern std::vector<int32_t> g_boundaryDec;
extern std::array<BoundaryBox, kBoundaryPolylineCount> g_boundaryBoxes;
extern std::vector<ConstellationSegment> g_constellationLines;   // kConstellationSegmentCount

// The visible sky window a box is tested against.
struct SkyWindow {
    float raMin = 0.0f;     // seconds of time; raMin > raMax runs through 0h
    float raMax = 86400.0f;
    int32_t decMin = 0;     // arc seconds
    int32_t decMax = 0;
};

// Start-up loading: conbound.bin with its boxes, conlines.bin, and the
// ecliptic table. A missing or short file leaves its layer empty.
void LoadChartBackgroundData();

// Boxes of the polylines of the current boundary points.
void ComputeBoundaryBoxes();

// 1 when the polyline's box may meet the window (it is then drawn).
int BoundaryBoxVisible(const BoundaryBox& box, const SkyWindow& window);

// The chart's current window.
SkyWindow CurrentSkyWindow();

// Boundaries, then stick figures.
void DrawConstellationFigures(DeviceContext* dc, int device);

// Names of conname.bin at their label points inside the plot.
void DrawConstellationNames(DeviceContext* dc, int device);

// Start-up values: no data.
void ResetConstellationLayerDefaults();
