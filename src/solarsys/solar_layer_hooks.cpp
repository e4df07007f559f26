// The solar system's connections to the render pass and the initialization.
#include "solarsys/solar_layer_hooks.h"

#include "chart/chart_layers.h"
#include "settings/init_hooks.h"
#include "solarsys/solar_drawing.h"
#include "solarsys/solar_plot_tables.h"

void ConnectSolarSystemLayerHooks()
{
    ChartLayerHooksRecord& h = g_chartLayerHooks;
    h.plotSunMoonPlanets = PlotSunMoonPlanets;
    h.resetPlottedAsteroids = [] { g_asteroidPlotCount = 0; };
    h.resetTrackPointHits = [] { g_trackPointHitCount = 0; };
    g_initHooks.resetTransientChartState = ResetSolarPlotTables;
}
