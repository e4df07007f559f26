// The plotted-position tables of the solar system.
#include "solarsys/solar_plot_tables.h"

#include "settings/chart_state.h"

AsteroidPlotEntry g_asteroidPlotList[kAsteroidPlotCapacity];
int32_t g_asteroidPlotCount = 0;
TrackPointHit g_trackPointHits[kTrackPointHitCapacity];
int32_t g_trackPointHitCount = 0;
PlanetTrackHit g_planetTrackHits[kPlanetTrackHitCapacity];
int32_t g_planetTrackHitCount = 0;

int AppendAsteroidPlot(int32_t x, int32_t y, int32_t index)
{
    if (g_asteroidPlotCount < 0 || g_asteroidPlotCount >= kAsteroidPlotCapacity)
        return 0;
    g_asteroidPlotList[g_asteroidPlotCount++] =
        AsteroidPlotEntry{.x = static_cast<int16_t>(x), .y = static_cast<int16_t>(y), .index = index};
    return 1;
}

int AppendTrackPointHit(int32_t track, int32_t point, int32_t x, int32_t y)
{
    if (g_trackPointHitCount < 0 || g_trackPointHitCount >= kTrackPointHitCapacity)
        return 0;
    g_trackPointHits[g_trackPointHitCount++] =
        TrackPointHit{.track = static_cast<int16_t>(track), .point = static_cast<int16_t>(point),
                      .x = static_cast<int16_t>(x), .y = static_cast<int16_t>(y)};
    return 1;
}

int AppendPlanetTrackHit(int32_t body, int32_t point, int32_t x, int32_t y)
{
    if (g_planetTrackHitCount < 0 || g_planetTrackHitCount >= kPlanetTrackHitCapacity)
        return 0;
    g_planetTrackHits[g_planetTrackHitCount++] =
        PlanetTrackHit{.body = static_cast<uint8_t>(body), .point = static_cast<uint8_t>(point),
                       .x = static_cast<int16_t>(x), .y = static_cast<int16_t>(y)};
    return 1;
}

void ResetSolarPlotTables()
{
    g_asteroidPlotCount = 0;
    g_trackPointHitCount = 0;
    g_planetTrackHitCount = 0;
}
