// Chart symbol painters: the 24 symbol shapes, the tilted-ellipse polygon, the
// rotated rectangle, legend samples and the deep-sky symbol half-sizes.
//
// Used by every layer that draws a deep-sky or user-data object, a comet, an
// asteroid, a double or variable star or a legend sample, on the screen
// (device 0), the printer (1) or the clipboard (2). The caller selects the
// element's pen and (for a filled symbol) brush and sets g_symbolPen before
// DrawChartSymbol; the painter may leave the null brush or g_symbolPen
// selected.
#pragma once

#include <cstdint>

#include "platform/colour_ref.h"
#include "platform/device_context.h"
#include "settings/painter_metrics.h"   // the per-device sizes the painters read

inline constexpr int kPolygonPointCapacity = 8170;   // g_polygonPoints
inline constexpr uint8_t kNoPositionAngle = 255;      // "none", drawn as 90 (east-west)
inline constexpr int32_t kNoMagnitude = -999;         // legend samples: no magnitude

using PolygonPoint = DcPoint;

// One-pixel solid pen of colour element 195 of the device's set: the outline
// colour of the chart symbols. Set by the caller before drawing.
struct SymbolPen {
    COLORREF colour = 0x02000000u;
};
extern SymbolPen g_symbolPen;

extern PolygonPoint g_polygonPoints[kPolygonPointCapacity];   // shared vertex buffer
extern float g_devicePxPerMm[3];         // device pixels per millimetre (screen 1.0)

// Draws symbol `shape` at (x, y). sizeX, sizeY: half-sizes in device pixels;
// magnitude in tenths (STELLAR, DBLSTAR: below -99 counts as 120; VARSTAR
// passes it on); positionAngle degrees north through east, 255 none; colour
// goes to the star painters. Returns where the label starts, in device pixels
// right of x. A shape outside 0-23 draws a plain ellipse.
int DrawChartSymbol(DeviceContext* dc, int x, int y, int shape, int filled, float sizeX, float sizeY,
                    int magnitude, uint8_t positionAngle, COLORREF colour, int device);

// Fills g_polygonPoints with a closed ellipse of semi-axes major, minor tilted
// by positionAngle (degrees, north through east, turned for the chart's
// mirror and rotation). Returns the point count and the two major-axis ends.
// A major axis of 0 or less gives the single point (x, y) twice.
void BuildEllipsePolygon(int x, int y, int minor, int major, double positionAngle, int* count,
                         int* axisEndX, int* axisEndY, int* axisEnd2X, int* axisEnd2Y);

// A rectangle of half-sides halfA, halfB turned by angle degrees (chart
// mirror and rotation applied); filled: one winding polygon, else four lines.
void DrawRotatedRectangle(DeviceContext* dc, int x, int y, double halfA, double halfB, int filled,
                          double angle);

// Legend sample of a symbol element in the element's own style.
void DrawLegendSymbol(DeviceContext* dc, int element, int x, int y, float sizeX, float sizeY, int device);

// Half-sizes in device pixels of a deep-sky object's symbol from its record
// (type byte: element in bits 3-7, bit 1 sizes in 0.05", else in 1/3";
// bit 2 scaled by ViewParams.rc3ScaleFactor).
void ComputeDsoSymbolSize(uint8_t typeByte, uint16_t size1, uint16_t size2, uint32_t flags, float* halfX,
                          float* halfY, int device);

// Start-up values of the globals above (the sizes of settings/painter_metrics.h
// are reset by ResetPainterMetrics).
void ResetSymbolPainterDefaults();
