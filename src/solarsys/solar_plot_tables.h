// Where the solar-system drawers put each object on the chart: the tables the
// nearest-object picker and the solar-system data box read after a render.
//
// Plain globals on the user-interface thread. The screen positions of the
// Sun, Moon and planets live in their SolarBodyRecords (solar_bodies.h), those
// of comets in their CometRecords (comet_file.h); the tables here hold the
// asteroids of the positions file and the points of the drawn tracks.
//
// "Inside the chart" means 0 <= x <= g_chartWidthPx and 0 <= y <= g_chartHeightPx
// of the device being drawn, both limits included.
#pragma once

#include <cstdint>

inline constexpr int32_t kAsteroidPlotCapacity = 300;
inline constexpr int32_t kTrackPointHitCapacity = 100;
inline constexpr int32_t kPlanetTrackHitCapacity = 200;

// One asteroid drawn inside the chart.
struct AsteroidPlotEntry {
    int16_t x = 0;        // plot coordinates, device units
    int16_t y = 0;
    int32_t index = 0;    // record of the positions file, 0-based over every record
};

// One comet or asteroid track point drawn inside the chart (screen only).
struct TrackPointHit {
    int16_t track = 0;    // track index, 0-19
    int16_t point = 0;    // point index within the track
    int16_t x = 0;
    int16_t y = 0;
};

// One planet-track point drawn inside the chart (screen only).
struct PlanetTrackHit {
    uint8_t body = 0;     // 0-9
    uint8_t point = 0;    // 0-99
    int16_t x = 0;
    int16_t y = 0;
};

extern AsteroidPlotEntry g_asteroidPlotList[kAsteroidPlotCapacity];
extern int32_t g_asteroidPlotCount;      // 0-300; set to 0 before each asteroid drawing
extern TrackPointHit g_trackPointHits[kTrackPointHitCapacity];
extern int32_t g_trackPointHitCount;     // 0-100
extern PlanetTrackHit g_planetTrackHits[kPlanetTrackHitCapacity];
extern int32_t g_planetTrackHitCount;    // 0-200

// Appends an entry when the table has room; the entry after the last slot is
// dropped without notice. Returns 1 when stored.
int AppendAsteroidPlot(int32_t x, int32_t y, int32_t index);
int AppendTrackPointHit(int32_t track, int32_t point, int32_t x, int32_t y);
int AppendPlanetTrackHit(int32_t body, int32_t point, int32_t x, int32_t y);

// Empties every table.
void ResetSolarPlotTables();
