// The printer and clipboard star: per-device star radii from the user's
// sizes in millimetres, and the painter every star drawer calls on those
// devices (connected to g_hardcopyStarPainter at start-up).
#pragma once

#include <cstdint>

#include "platform/colour_ref.h"

class DeviceContext;

inline constexpr int kHardcopyStarSizeClasses = 16;   // classes 0 (brightest) to 15
inline constexpr int kMinimumSizeElement = 16;        // element of the smallest-disc diameter

// Radius rule: with P = g_devicePxPerMm[device] and the star reduction k,
// class i gets trunc(Di x P x k / 2), raised to the minimum
// min(trunc(0.6 x P), trunc(D16 x P / 2)), which k does not reduce. Di are
// GlobalParams.hardcopyStarSizesMm[device]. Writes g_starRadiusPx[device][0..15].
void ComputeHardcopyStarRadii(int device, float reduction);

// Draws one star of sizeClass at (x, y) on the printer (1) or clipboard (2):
// a disc (or, for a GSC non-star with "Plot GSC nonstars as squares", a
// square) of the class radius plus the rim b = trunc(g_jobStarBorderMm x P),
// in colour or black and white by the device's colour setting, the rim in
// the page background colour. With labelFlag and the magnitude-label
// settings, writes the magnitude (tenths) right-aligned 0.3 mm left of the
// disc in the font selected. Returns the outer radius in device units.
int DrawHardcopyStar(DeviceContext* dc, int x, int y, int magnitude, int sizeClass, COLORREF colour,
                     int labelFlag, int squareFlag, int device);

// Connects DrawHardcopyStar to the chart engine's painter hook.
void ConnectHardcopyStarPainter();
