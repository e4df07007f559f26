// The page renderer: one chart of a printed page (full page, one chart of a
// double or quad page, or the main chart and inset of an inset page), and
// the layer sequence it shares with the clipboard chart.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/print_setup.h"

class DeviceContext;

// Draws the chart of layout (PageLayout), title slot and position slot on
// the page measured by metrics, as output device (1 printer, 2 clipboard).
// Writes the plot rectangle, chart size, field fit, projection constants and
// the device's star radii, fonts, g_devicePxPerMm and g_outputDpi; the caller
// restores the chart state.
void RenderHardcopyChart(DeviceContext* dc, const PageDeviceMetrics& metrics, int layout, int titleSlot,
                         int positionSlot, int device);

// Reloads the device's font set and scales each font height by
// g_outputDpi / the reference resolution of the device.
void ScaleHardcopyFonts(int device);

// Makes the chart (plot rectangle and chart size) width x height device
// units, with its corner at the origin.
void SetHardcopyChartSize(int32_t width, int32_t height);

// Sets the projection constants for a chart of width x height device units.
void SetHardcopyProjection(int device, int32_t width, int32_t height);

// The chart layers from the horizon to the coordinate grid, in their printed
// order, with device. The label drawers switch between the page's clip
// regions while the page renderer has them in force (SelectPrintClipRegion:
// the printer only). imageDrawn: a survey image lies under the chart.
void DrawHardcopyLayers(DeviceContext* dc, int device, bool imageDrawn);

// The stars in magnitude bands, brightest first (the first band reaches
// every bright star; Tycho-2 runs once after it), then the star labels.
void DrawHardcopyStarBands(DeviceContext* dc, int device, bool imageDrawn);

// The box with the north and east directions, size mm, top-left (x, y).
void DrawOrientationBox(DeviceContext* dc, int32_t x, int32_t y, int device, float sizeMm);

// The lower star limit of each band of a band walk from brightMag to
// faintMag (tenths), with the upper limits in faint: the first band starts at
// -20 so the brightest stars are drawn.
struct StarBand {
    int32_t bright;
    int32_t faint;
};
std::vector<StarBand> StarBandsFor(int32_t brightMag, int32_t faintMag);
