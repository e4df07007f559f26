// Connects the star layer to the render pass and the initialisation.
#include "chart/chart_layers.h"
#include "settings/init_hooks.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"

void ConnectStarLayerHooks()
{
    ChartLayerHooksRecord& h = g_chartLayerHooks;
    h.resetPlottedStarList = [] { g_starListCount = 0; };
    h.resetUsnoList = [] { g_usnoListCount = 0; };
    h.resetPlottedDoubles = [] { g_plottedDoubleCount = 0; };
    h.plotBrightStars = PlotBrightStars;
    h.plotHipparcosTychoStars = PlotHipparcosTychoStars;
    h.plotTycho2Stars = PlotTycho2Stars;
    h.plotStarNames = PlotStarNames;
    h.drawBayerFlamsteedLabels = DrawBayerFlamsteedLabels;
    h.drawTychoIdLabels = DrawTychoIdLabels;
    h.plotGscZoneStars = PlotGscZoneStars;
    h.plotUsnoA2Stars = PlotUsnoA2Stars;
    h.plotUsnoTextListStars = PlotUsnoTextListStars;
    h.plotDoubleStars = PlotDoubleStars;
    h.plotGcvsVariables = PlotGcvsVariables;
    h.plotNsvVariables = PlotNsvVariables;
    g_initHooks.clearPlottedStarLists = ClearPlottedStarLists;
}
