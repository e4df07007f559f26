// Connects the nebula outlines, the deep-sky plotter and labels to the render pass.
#include "chart/chart_layers.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_labels.h"
#include "deepsky/dso_plotter.h"
#include "deepsky/nebula_layer.h"

void ConnectDeepSkyLayerHooks()
{
    ChartLayerHooksRecord& h = g_chartLayerHooks;
    h.deepSkyHidden = [] { return g_hideAllDsos != 0 ? 1 : 0; };
    h.resetPlottedDsoList = [] {
        g_plottedDsoCount = 0;
        g_plottedDsoListFull = 0;
    };
    h.drawNebulaContours = DrawNebulaContours;
    h.drawDeepSkyObjects = DrawDeepSkyObjects;
    h.drawDsoLabels = DrawDsoLabels;
}
