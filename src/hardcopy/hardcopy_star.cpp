/*
 * Turns star sizes in millimetres into device radii and draws single stars with them.
 * ComputeHardcopyStarRadii fills the device's row of g_starRadiusPx, and DrawHardcopyStar reads
 * that row, so the radii must be computed again after a change of g_devicePxPerMm, the sizes or
 * the reduction. The rim is not part of the table: it is added from g_jobStarBorderMm at each
 * draw.
 */
#include "hardcopy/hardcopy_star.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "chart/chart_layers.h"
#include "chart/star_painters.h"
#include "chart/symbol_painters.h"
#include "hardcopy/hardcopy_globals.h"
#include "platform/device_context.h"
#include "settings/global_params.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

namespace {

constexpr float kMinimumRadiusMm = 0.6f;       // the minimum radius never exceeds trunc(0.6 x P)
constexpr float kLabelGapMm = 0.3f;            // magnitude label to disc
constexpr int32_t kThinRimDpi = 90;            // at or below: the rim is drawn in the disc colour

constexpr float kSmallestSizeMm = 0.2f;        // the sizes the symbols dialog accepts
constexpr float kLargestSizeMm = 15.0f;
constexpr float kLargestBorderMm = 0.51f;

// Any device but 2 is treated as the printer, which keeps the index within the per-device tables.
int ValidDevice(int device) { return device == 2 ? 2 : 1; }

// A size from a damaged settings file (zero, negative, huge, not a number)
// is held to the range the dialog accepts before it becomes an integer.
float BoundedSize(float mm)
{
    // Tested before the clamp, because clamp hands a NaN back unchanged and converting that to an
    // integer is undefined.
    if (!std::isfinite(mm))
        return kSmallestSizeMm;
    return std::clamp(mm, kSmallestSizeMm, kLargestSizeMm);
}

float BoundedBorder(float mm) { return std::isfinite(mm) ? std::clamp(mm, 0.0f, kLargestBorderMm) : 0.0f; }

}  // namespace

void ComputeHardcopyStarRadii(int device, float reduction)
{
    const int d = ValidDevice(device);
    const float p = g_devicePxPerMm[d];
    const float* sizes = GlobalParams.hardcopyStarSizesMm[d];
    const auto fromMin = static_cast<int32_t>(kMinimumRadiusMm * p);
    const auto fromD16 = static_cast<int32_t>(BoundedSize(sizes[kMinimumSizeElement]) * p / 2.0f);
    // With P = 23.62 and a smallest diameter of 0.6 mm this is min(14, 7) = 7; with 2 mm it is
    // min(14, 23) = 14.
    const int32_t minimum = std::min(fromMin, fromD16);
    for (int i = 0; i < kHardcopyStarSizeClasses; ++i) {
        // The factor can only shrink a disc: values above 1 count as 1, and so does one that is
        // not finite.
        const float k = std::isfinite(reduction) ? std::clamp(reduction, 0.0f, 1.0f) : 1.0f;
        const auto r = static_cast<int32_t>(BoundedSize(sizes[i]) * p * k / 2.0f);
        g_starRadiusPx[d][i] = std::max(r, minimum);
    }
}

int DrawHardcopyStar(DeviceContext* dc, int x, int y, int magnitude, int sizeClass, COLORREF colour, int labelFlag,
                     int squareFlag, int device)
{
    const int d = ValidDevice(device);
    const int k = std::clamp(sizeClass, 0, kHardcopyStarSizeClasses - 1);
    const float p = g_devicePxPerMm[d];
    const auto b = static_cast<int32_t>(BoundedBorder(g_jobStarBorderMm) * p);
    // An inside-frame pen stays within the shape, so the shape grows by b to keep the fill at the
    // class radius: 7 plus a rim of 4 gives 11.
    const int32_t r = b + g_starRadiusPx[d][k];
    const bool black = GlobalParams.printBlackBackground != 0;
    const COLORREF background = black ? kPaletteBlack : kPaletteWhite;
    const bool colourMode = d == 1 ? GlobalParams.printColour != 0 : GlobalParams.clipboardColourChart != 0;

    if (colourMode) {
        dc->SelectBrush(SolidBrush(colour));
        dc->SelectPen(Pen{kPenInsideFrame, b, background});
    } else {
        const COLORREF disc = black ? kPaletteWhite : kPaletteBlack;
        dc->SelectBrush(SolidBrush(disc));
        // Above 90 dpi the rim separates touching discs in the background colour; at or below it,
        // a solid pen in the disc colour is used instead.
        if (g_outputMaxDpi > kThinRimDpi)
            dc->SelectPen(Pen{kPenInsideFrame, b, background});
        else
            dc->SelectPen(Pen{kPenSolid, b, disc});
    }
    // The extra 1 makes the box 2r + 1 units wide, since the right and bottom edges of a GDI shape
    // are exclusive.
    if (squareFlag && GlobalParams.printGscSquares)
        dc->Rectangle(x - r, y - r, x + 1 + r, y + 1 + r);
    else
        dc->Ellipse(x - r, y - r, x + 1 + r, y + 1 + r);
    dc->SelectPen(kBlackPen);
    if (colourMode)
        dc->SelectBrush(kNullBrush);

    // Both limits are inclusive. The star keys pass labelFlag 0, so their discs get no magnitude
    // here and the keys write their own.
    if (ViewParams.starLabelMagnitudes && labelFlag && ViewParams.starLabelMagBright <= magnitude &&
        magnitude <= ViewParams.starLabelFaintMag) {
        const TextMetrics m = dc->GetTextMetrics();
        const int32_t h = m.height - m.internalLeading;
        // Alignment, background mode and text colour are restored below, because callers such as
        // DrawStarKey go on writing text with their own settings.
        const int oldAlign = dc->SetTextAlign(kTaRight | kTaTop);
        const int oldMode = dc->SetBkMode(kTransparent);
        const COLORREF oldText = dc->SetTextColor(ElementColour(d, kColourStarMagnitude));
        char text[16];
        std::snprintf(text, sizeof text, "%d", magnitude);
        dc->TextOut(x - r - static_cast<int32_t>(kLabelGapMm * p), y + h / 4, text);
        dc->SetTextColor(oldText);
        dc->SetBkMode(oldMode);
        dc->SetTextAlign(oldAlign);
    }
    return r;
}

void ConnectHardcopyStarPainter() { g_hardcopyStarPainter = DrawHardcopyStar; }
