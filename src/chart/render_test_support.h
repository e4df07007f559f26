// Helpers shared by the render tests of this folder (test code only): a
// chart view of a given size, the default styles and fonts, and a chart laid
// out at a centre and field.
#pragma once

#include <cstdint>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "chart/render_pass.h"
#include "platform/ui_metrics.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace render_test {

inline ClientRect g_client{0, 0, 800, 600};

inline void ClientRectHook(ClientRect* rect) { *rect = g_client; }

// Fresh globals, the default styles of every set with the normal screen set
// active, the default screen fonts, and a chart view of width x height.
inline void ResetWithStyles(int32_t width = 800, int32_t height = 600)
{
    ResetGlobalsForTest();
    ResetChartRenderState();
    SetScreenMetrics(1280, 1024);
    SetDefaultSymbolColours(kAllStyleSets);
    SetDefaultTextColours(kAllStyleSets);
    for (int set = kStyleSetPrinter; set <= kStyleSetNight; ++set)
        SetDefaultSymbolStyles(set);
    SelectActiveStyleSet();
    (void)CreateDefaultFontSet(kDeviceScreen, 1);
    g_client = ClientRect{0, 0, width, height};
    g_chartHooks.getChartClientRect = ClientRectHook;
    ChartState.readoutBarPosition = 0;
}

// Lays out the chart at the centre and field (arc seconds); true when ready.
inline bool LayOut(float centreRa, int32_t centreDec, float fieldArcsec)
{
    g_chartCentreRa = centreRa;
    g_chartCentreDec = centreDec;
    ViewParams.fieldSize = fieldArcsec;
    return ComputePlotLayout() == kPlotReady;
}

}  // namespace render_test
