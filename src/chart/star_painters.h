// Star disc and variable-star painters.
//
// On the screen a star is a fixed pixel pattern chosen by size class: 13
// discs from 17 pixels across (class 0) to a five-pixel plus (class 12); a
// variable star adds a one-pixel ring. On the printer and clipboard discs and
// rings are ellipses sized from g_starRadiusPx and millimetres.
#pragma once

#include <cstdint>

#include "platform/colour_ref.h"
#include "settings/painter_metrics.h"   // kMaxStarClasses, g_starRadiusPx

class DeviceContext;

inline constexpr int kScreenStarClassCount = 13;

// Size class of a magnitude (tenths) on a device: count - 1 - (base - m)/10,
// clamped to 0..count-1.
int StarSizeClass(int magnitude, int device);

// Sets the pixels of the screen disc of sizeClass in colour; when withLabel
// is non-zero and the magnitude lies within the label limits, also draws the
// magnitude label. Returns the disc radius (1 for a class above 12).
int DrawStarDisc(DeviceContext* dc, int x, int y, int magnitude, int sizeClass, COLORREF colour, int withLabel);

// Screen variable-star symbol: disc and ring of the magnitude's class.
// Returns the ring radius.
int DrawVariableStarDisc(DeviceContext* dc, int x, int y, int magnitude, COLORREF colour);

// The printer and clipboard star disc belongs to the hardcopy output, which
// connects its painter here (border, black-and-white output, non-star
// squares, magnitude labels). Until then the chart symbols draw the plain
// disc below.
using HardcopyStarPainter = int (*)(DeviceContext* dc, int x, int y, int magnitude, int sizeClass,
                                    COLORREF colour, int labelFlag, int nonStarFlag, int device);
extern HardcopyStarPainter g_hardcopyStarPainter;

// A filled disc of radius g_starRadiusPx[device][sizeClass] in the colour,
// with a one-pixel pen of the same colour. Returns the radius.
int DrawPlainHardcopyStar(DeviceContext* dc, int x, int y, int magnitude, int sizeClass, COLORREF colour,
                          int labelFlag, int nonStarFlag, int device);

// Printer and clipboard variable-star symbol. Returns the ring radius.
int DrawHardcopyVariableStar(DeviceContext* dc, int x, int y, int magnitude, COLORREF colour, int device);

// The screen disc of a class as (dx, dy) offsets, for tests and the legend.
struct PixelOffset {
    int8_t dx;
    int8_t dy;
};
const PixelOffset* StarDiscPixels(int sizeClass, int* count);
const PixelOffset* VariableRingPixels(int sizeClass, int* count);
// Radius and label offset of a screen disc class (0-12).
int StarDiscRadius(int sizeClass);
int StarDiscLabelOffset(int sizeClass);

// Start-up value of g_hardcopyStarPainter (the radii are reset with the other
// painter metrics, ResetPainterMetrics).
void ResetStarPainterDefaults();
