// Definitions of the render pass's globals and hook table, and the shared
// style helpers of the chart layers.
#include "chart/chart_layers.h"

#include "settings/chart_state.h"
#include "settings/style_tables.h"

ChartLayerHooksRecord g_chartLayerHooks{};

int32_t g_renderTarget = 0;
int32_t g_offscreenValid = 0;
QImage g_chartImage;
int16_t g_realSkyImageShown = 0;
int16_t g_dssFileImageShown = 0;
int16_t g_dssNetImageShown = 0;

namespace {

bool ValidDevice(int device) { return device >= kStyleSetActive && device <= kStyleSetClipboard; }
bool ValidElement(int element) { return element >= 0 && element < kColourSetSize; }

}  // namespace

QRegion g_printChartClipRgn;
QRegion g_printLabelClipRgn;
int32_t g_printClipRegionsSet = 0;

void SelectPrintClipRegion(DeviceContext* dc, int device, bool label)
{
    if (device != kDevicePrinter || !g_printClipRegionsSet)
        return;
    dc->SetDeviceClipRegion(label ? g_printLabelClipRgn : g_printChartClipRgn);
}

COLORREF ElementColour(int device, int element)
{
    if (!ValidDevice(device) || !ValidElement(element))
        return kPaletteBlack;
    return StyleSet.colours[device][element];
}

Pen ElementPen(int device, int element)
{
    Pen pen{};
    pen.colour = ElementColour(device, element);
    if (ValidDevice(device) && element >= 0 && element < kSymbolSetSize) {
        const SymbolStyle& style = StyleSet.symbols[device][element];
        // Stored styles are clamped on reading; a style out of range still
        // draws a plain solid pen rather than nothing.
        pen.style = (style.penStyle >= kPenSolid && style.penStyle <= kLastStoredPenStyle) ? style.penStyle
                                                                                          : kPenSolid;
        pen.width = style.penWidth >= 0 ? style.penWidth : 0;
    }
    return pen;
}

void ResetChartLayerDefaults()
{
    g_chartLayerHooks = ChartLayerHooksRecord{};
    g_renderTarget = 0;
    g_printChartClipRgn = QRegion();
    g_printLabelClipRgn = QRegion();
    g_printClipRegionsSet = 0;
    g_offscreenValid = 0;
    g_chartImage = QImage();
    g_realSkyImageShown = 0;
    g_dssFileImageShown = 0;
    g_dssNetImageShown = 0;
}
