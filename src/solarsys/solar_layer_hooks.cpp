// The solar system's connections to the render pass and the initialization.
#include "solarsys/solar_layer_hooks.h"

#include "chart/chart_layers.h"
#include "chart/render_pass.h"
#include "settings/init_hooks.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/comet_file.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/moon_data_file.h"
#include "solarsys/planet_tracks.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_drawing.h"
#include "solarsys/solar_plot_tables.h"
#include "ui/shell_hooks.h"

namespace {

// Kinds of a locked object that the solar system answers for.
constexpr int32_t kLockedComet = 1;   // index of the comet table
constexpr int32_t kLockedBody = 3;    // index 0-9 of the body table

int32_t LockedObjectPosition(int32_t kind, int32_t index, float* ra, int32_t* dec)
{
    if (kind == kLockedBody && index >= 0 && index < kComputedBodyCount && g_solarBodies[index].ra >= 0.0f) {
        *ra = g_solarBodies[index].ra;
        *dec = g_solarBodies[index].dec;
        return 1;
    }
    if (kind == kLockedComet)
        return GetCometPosition(index, ra, dec);
    return 0;
}

}  // namespace

void ConnectSolarSystemLayerHooks()
{
    ChartLayerHooksRecord& h = g_chartLayerHooks;
    h.plotSunMoonPlanets = PlotSunMoonPlanets;
    h.plotComets = PlotComets;
    h.plotAsteroids = PlotAsteroids;
    h.plotMinorBodyTracks = PlotMinorBodyTracks;
    h.plotPlanetTracks = PlotPlanetTracks;
    h.trackCount = [] { return static_cast<int>(g_minorBodyTracks.size()); };
    h.resetPlottedAsteroids = [] { g_asteroidPlotCount = 0; };
    h.resetTrackPointHits = [] { g_trackPointHitCount = 0; };
    AddInitReset(&g_initHooks.resetTransientChartState, kInitOwnerSolarSystem, ResetSolarPlotTables);
    // A missing moondat.bin leaves g_moonDataLoaded 0; a damaged astcom.trk
    // is set aside by its reader.
    g_initHooks.loadMoonSeries = [] { (void)LoadMoonCoefficients(); };
    g_initHooks.clearMinorBodyTracks = ResetMinorBodyTracks;
    g_initHooks.loadMinorBodyTracks = [] { (void)LoadTracksFile(); };
    g_initHooks.identifyAsteroidElementFile = [](const char* path) { (void)IdentifySelectedAsteroidFile(path); };
    g_initHooks.computeCometPositions = [] { ComputeCometPositions(-1.0, 0, 0); };
    g_shellHooks.computeCometPositions = ComputeCometPositions;
    g_shellHooks.saveTracksFile = [] { (void)SaveTracksFile(); };
    g_cometHooks.redrawChart = RedrawChart;
    g_cometHooks.closeInfoWindows = [] {
        if (g_shellHooks.closeDataBoxes)
            g_shellHooks.closeDataBoxes();
    };
    g_shellHooks.lockedObjectPosition = LockedObjectPosition;
}
