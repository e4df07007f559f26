// Comets and asteroids on the chart.
#include <cstdint>

#include "chart/chart_layers.h"
#include "chart/chart_state.h"
#include "chart/projection.h"
#include "chart/symbol_painters.h"
#include "platform/device_context.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "solarsys/comet_file.h"
#include "solarsys/solar_drawing.h"
#include "solarsys/solar_plot_tables.h"

namespace {

constexpr float kUnknownBelow = -999.0f;   // drawers: any magnitude below this is unknown

bool CometPassesFilters(float magnitude)
{
    if (magnitude < kUnknownBelow)
        return ViewParams.cometPlotUnknownMag != 0;
    return ViewParams.cometPlotAnyMag != 0 || magnitude <= ViewParams.cometMagLimit;
}

// Selects element's pen and solid brush; returns the old ones through the arguments.
void SelectElement(DeviceContext* dc, int element, int device, Pen* oldPen, Brush* oldBrush)
{
    const COLORREF colour = ElementColour(device, element);
    *oldPen = dc->SelectPen(SolidPen(StyleSet.symbols[device][element].penWidth, colour));
    *oldBrush = dc->SelectBrush(SolidBrush(colour));
    g_symbolPen.colour = ElementColour(device, kColourSymbolOutline);
}

}  // namespace

void PlotComets(DeviceContext* dc, int device)
{
    if (g_cometTable.empty() || device < kDeviceScreen || device > kDeviceClipboard)
        return;
    Pen oldPen;
    Brush oldBrush;
    SelectElement(dc, kElementComet, device, &oldPen, &oldBrush);
    const SymbolStyle& style = StyleSet.symbols[device][kElementComet];
    const COLORREF colour = ElementColour(device, kElementComet);
    const float radius = ElementHalfSize(kElementComet, device);
    const auto draw = [&](CometRecord& r) -> bool {
        r.x = kCometNotPlotted;
        r.y = kCometNotPlotted;
        int32_t x = 0;
        int32_t y = 0;
        if (r.ra < 0.0f || !ProjectToChart(r.ra, r.dec, &x, &y) || !InsideChart(x, y))
            return false;
        r.x = static_cast<int16_t>(x);
        r.y = static_cast<int16_t>(y);
        (void)DrawChartSymbol(dc, x, y, style.shape, style.filled, radius, radius, kNoMagnitude, kNoPositionAngle,
                              colour, device);
        return true;
    };
    for (size_t i = 0; i < g_cometTable.size(); ++i) {
        CometRecord& r = g_cometTable[i];
        if (r.active == 0 || !CometPassesFilters(r.magnitude)) {
            r.x = kCometNotPlotted;
            r.y = kCometNotPlotted;
            continue;
        }
        if (draw(r) && ViewParams.ssShowLabels != 0 && i < g_cometNames.size())
            DrawSolarSystemLabel(dc, kLabelComet, g_cometNames[i].name, g_cometNames[i].designation,
                                 static_cast<int32_t>(i), r.magnitude, r.jd, r.x, r.y, static_cast<int>(radius), 1, 0,
                                 device);
    }
    for (int32_t i = 0; i < g_cometTrailCount && i < static_cast<int32_t>(g_cometTrail.size()); ++i)
        (void)draw(g_cometTrail[static_cast<size_t>(i)]);
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
}
