// Star disc and variable-star painters.
#include "chart/star_painters.h"

#include <cstdio>
#include <string>
#include <vector>

#include "chart/symbol_painters.h"
#include "platform/device_context.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

// Draws stars on the screen from pixel patterns, and on the printer and clipboard as ellipses
// whose radii come from a table per device. StarSizeClass turns a magnitude into a size class,
// which then picks the pattern or the radius. The text patterns are expanded into offset lists
// once, on first use, and the screen painters and lookup functions share them.
// g_hardcopyStarPainter starts with the plain disc, so it can be called before another painter is
// connected.
HardcopyStarPainter g_hardcopyStarPainter = DrawPlainHardcopyStar;

namespace {

// The screen discs, one row of pixels per entry from the top row down:
// "a..b" is a run of columns (offsets from x), "a" a single column, and
// " and " joins two parts of one row.
struct PatternText {
    // The value returned to callers, stored apart from the rows: the class 0 disc reaches 8 pixels
    // from the centre but reports 10.
    int radius;
    int labelOffset;   // discs only: x minus the label's right edge
    int topRow;        // dy of the first row
    const char* rows;
};

// The index is the size class, so the order must match kRings. topRow and the number of rows
// together fix the vertical extent: class 2 has 14 rows from -6 and ends at 7. Its columns also
// run from -6 to 7, so (x, y) is the upper left of the four central pixels.
constexpr PatternText kDiscs[kScreenStarClassCount] = {
    {10, 10, -8, "-2..2; -4..4; -5..5; -6..6; -7..7; -7..7; -8..8; -8..8; -8..8; -8..8; -8..8; -7..7; -7..7; "
                 "-6..6; -5..5; -4..4; -2..2"},
    {9, 9, -7, "-2..2; -4..4; -5..5; -6..6; -6..6; -7..7; -7..7; -7..7; -7..7; -7..7; -6..6; -6..6; -5..5; "
               "-4..4; -2..2"},
    {9, 8, -6, "-1..2; -3..4; -4..5; -5..6; -5..6; -6..7; -6..7; -6..7; -6..7; -5..6; -5..6; -4..5; -3..4; "
               "-1..2"},
    {7, 8, -5, "-3..3; -4..4; -5..5; -5..5; -6..6; -6..6; -6..6; -5..5; -5..5; -4..4; -3..3"},
    {6, 7, -5, "-1..1; -3..3; -4..4; -4..4; -5..5; -5..5; -5..5; -4..4; -4..4; -3..3; -1..1"},
    {6, 7, -4, "-2..2; -3..3; -4..4; -4..4; -4..4; -4..4; -4..4; -3..3; -2..2"},
    {5, 6, -3, "-1..2; -2..3; -3..4; -3..4; -3..4; -3..4; -2..3; -1..2"},
    {4, 6, -3, "-1..1; -2..2; -3..3; -3..3; -3..3; -2..2; -1..1"},
    {4, 6, -3, "0..1; -1..2; -2..3; -2..3; -2..3; -1..2; 0..1"},
    {3, 5, -2, "-1..1; -2..2; -2..2; -2..2; -1..1"},
    {3, 5, -1, "0..1; -1..2; -1..2; 0..1"},
    {2, 4, -1, "0; -1..1; -1 and 1; 0"},
    {2, 4, -1, "0; -1..1; 0"},
};

// " and " leaves out the columns between the two sides, so the ring doesn't paint over its disc:
// in class 12 the sides lie at -4 and 4, the disc within -1..1.
constexpr PatternText kRings[kScreenStarClassCount] = {
    {11, 0, -12, "-3..3; -5..-4 and 4..5; -7..-6 and 6..7; -8 and 8; -9 and 9; -10 and 10; -10 and 10; "
                 "-11 and 11; -11 and 11; -12 and 12; -12 and 12; -12 and 12; -12 and 12; -12 and 12; "
                 "-12 and 12; -12 and 12; -11 and 11; -11 and 11; -10 and 10; -10 and 10; -9 and 9; -8 and 8; "
                 "-7..-6 and 6..7; -5..-4 and 4..5; -3..3"},
    {11, 0, -11, "-3..3; -5..-4 and 4..5; -7..-6 and 6..7; -8 and 8; -9 and 9; -9 and 9; -10 and 10; "
                 "-10 and 10; -11 and 11; -11 and 11; -11 and 11; -11 and 11; -11 and 11; -11 and 11; "
                 "-11 and 11; -10 and 10; -10 and 10; -9 and 9; -9 and 9; -8 and 8; -7..-6 and 6..7; "
                 "-5..-4 and 4..5; -3..3"},
    {10, 0, -9, "-3..4; -5..-4 and 5..6; -6 and 7; -7 and 8; -8 and 9; -8 and 9; -9 and 9; -9 and 9; -9 and 9; "
                "-9 and 9; -9 and 9; -9 and 9; -9 and 9; -9..-8 and 9; -8 and 9; -7 and 8; -6 and 7; "
                "-5..-4 and 5..6; -3..4"},
    {10, 0, -9, "-3..3; -5..-4 and 4..5; -6 and 6; -7 and 7; -8 and 8; -8 and 8; -9 and 9; -9 and 9; -9 and 9; "
                "-9 and 9; -9 and 9; -9 and 9; -9 and 9; -8 and 8; -8 and 8; -7 and 7; -6 and 6; "
                "-5..-4 and 4..5; -3..3"},
    {9, 0, -8, "-3..3; -5..-4 and 4..5; -6 and 6; -7 and 7; -7 and 7; -8 and 8; -8 and 8; -8 and 8; -8 and 8; "
               "-8 and 8; -8 and 8; -8 and 8; -7 and 7; -7 and 7; -6 and 6; -5..-4 and 4..5; -3..3"},
    {8, 0, -7, "-3..3; -5..-4 and 4..5; -6 and 6; -6 and 6; -7 and 7; -7 and 7; -7 and 7; -7 and 7; -7 and 7; "
               "-7 and 7; -7 and 7; -6 and 6; -6 and 6; -5..-4 and 4..5; -3..3"},
    {7, 0, -6, "-2..3; -4..-3 and 4..5; -5 and 6; -5 and 6; -6 and 7; -6 and 7; -6 and 7; -6 and 7; -6 and 7; "
               "-6 and 7; -5 and 6; -5 and 6; -4..-3 and 4..5; -2..3"},
    {7, 0, -6, "-2..2; -4..-3 and 3..4; -5 and 5; -5 and 5; -6 and 6; -6 and 6; -6 and 6; -6 and 6; -6 and 6; "
               "-5 and 5; -5 and 5; -4..-3 and 3..4; -2..2"},
    {6, 0, -6, "-2..3; -3 and 4; -4 and 5; -5 and 6; -5 and 6; -5 and 6; -5 and 6; -5 and 6; -5 and 6; -5 and 6; "
               "-4 and 5; -3 and 4; -2..3"},
    {6, 0, -5, "-2..2; -3 and 3; -4 and 4; -5 and 5; -5 and 5; -5 and 5; -5 and 5; -5 and 5; -4 and 4; -3 and 3; "
               "-2..2"},
    {6, 0, -4, "-2..3; -3 and 4; -4 and 5; -4 and 5; -4 and 5; -4 and 5; -4 and 5; -4 and 5; -3 and 4; -2..3"},
    {5, 0, -4, "-2..2; -3 and 3; -4 and 4; -4 and 4; -4 and 4; -4 and 4; -4 and 4; -4 and 4; -3 and 3; -2..2"},
    {5, 0, -4, "-2..2; -3 and 3; -4 and 4; -4 and 4; -4 and 4; -4 and 4; -4 and 4; -3 and 3; -2..2"},
};

// Expands a pattern text into pixel offsets.
std::vector<PixelOffset> Expand(const PatternText& pattern)
{
    std::vector<PixelOffset> pixels;
    const std::string text = pattern.rows;
    int dy = pattern.topRow;
    size_t at = 0;
    // The last row has no semicolon: end becomes the text size, at moves one past it and the loop
    // stops.
    while (at <= text.size()) {
        size_t end = text.find(';', at);
        if (end == std::string::npos)
            end = text.size();
        std::string row = text.substr(at, end - at);
        size_t part = 0;
        while (part < row.size()) {
            size_t next = row.find(" and ", part);
            const std::string piece = row.substr(part, next == std::string::npos ? std::string::npos : next - part);
            int a = 0;
            int b = 0;
            // A lone column such as "-8" yields one number, so sscanf returns 1 and the run
            // shrinks to that column.
            if (std::sscanf(piece.c_str(), " %d..%d", &a, &b) != 2)
                b = a;
            // The middle row of class 12, "-1..1", gives (-1, 0), (0, 0) and (1, 0). Offsets must
            // fit int8_t.
            for (int dx = a; dx <= b; ++dx)
                pixels.push_back({static_cast<int8_t>(dx), static_cast<int8_t>(dy)});
            if (next == std::string::npos)
                break;
            part = next + 5;
        }
        ++dy;
        at = end + 1;
    }
    return pixels;
}

struct Patterns {
    std::vector<PixelOffset> discs[kScreenStarClassCount];
    std::vector<PixelOffset> rings[kScreenStarClassCount];
};

const Patterns& ScreenPatterns()
{
    // Built on the first call, once even if threads race for it. The vectors don't change
    // afterwards, so the pointers handed out by StarDiscPixels and VariableRingPixels stay valid
    // and callers must not free them.
    static const Patterns patterns = [] {
        Patterns p;
        for (int k = 0; k < kScreenStarClassCount; ++k) {
            p.discs[k] = Expand(kDiscs[k]);
            p.rings[k] = Expand(kRings[k]);
        }
        return p;
    }();
    return patterns;
}

int ClampDevice(int device)
{
    // The result indexes per-device tables, so a number outside 0..2 falls back to device 0.
    return device < 0 || device > 2 ? 0 : device;
}

// Colour output on the device: the printer with "print in colour", the
// clipboard with "Color Chart".
bool HardcopyInColour(int device)
{
    return (device == kDevicePrinter && GlobalParams.printColour != 0) ||
           (device == kDeviceClipboard && GlobalParams.clipboardColourChart != 0);
}

}  // namespace

const PixelOffset* StarDiscPixels(int sizeClass, int* count)
{
    // With the count set to 0, a caller's loop over the null result does nothing. count itself
    // must not be null.
    if (sizeClass < 0 || sizeClass >= kScreenStarClassCount) {
        *count = 0;
        return nullptr;
    }
    const std::vector<PixelOffset>& v = ScreenPatterns().discs[sizeClass];
    *count = static_cast<int>(v.size());
    return v.data();
}

const PixelOffset* VariableRingPixels(int sizeClass, int* count)
{
    if (sizeClass < 0 || sizeClass >= kScreenStarClassCount) {
        *count = 0;
        return nullptr;
    }
    const std::vector<PixelOffset>& v = ScreenPatterns().rings[sizeClass];
    *count = static_cast<int>(v.size());
    return v.data();
}

int StarDiscRadius(int sizeClass)
{
    // 1 matches what DrawStarDisc returns for its single pixel. A negative class also gives 1
    // here, while DrawStarDisc draws it as class 0.
    return sizeClass >= 0 && sizeClass < kScreenStarClassCount ? kDiscs[sizeClass].radius : 1;
}

int StarDiscLabelOffset(int sizeClass)
{
    return sizeClass >= 0 && sizeClass < kScreenStarClassCount ? kDiscs[sizeClass].labelOffset : 0;
}

int StarSizeClass(int magnitude, int device)
{
    const int count = g_starSizeClassCount[ClampDevice(device)];
    // Each full 10 units brighter than the base lowers the class by one. With base 74 and 13
    // classes, 74 gives 12, 65 still gives 12 because 9 / 10 is 0, 64 gives 11 and -46 gives 0.
    int k = count - 1 - (g_starSizeBaseMag - magnitude) / 10;
    if (k > count - 1)
        k = count - 1;
    // This clamp comes last, so a class count of 0 gives 0 and not -1.
    if (k < 0)
        k = 0;
    return k;
}

int DrawStarDisc(DeviceContext* dc, int x, int y, int magnitude, int sizeClass, COLORREF colour, int withLabel)
{
    // A class past the pattern table becomes one pixel, and the early return skips the label too.
    if (sizeClass > kScreenStarClassCount - 1) {
        dc->SetPixel(x, y, colour);
        return 1;
    }
    const int k = sizeClass < 0 ? 0 : sizeClass;
    int count = 0;
    const PixelOffset* pixels = StarDiscPixels(k, &count);
    for (int i = 0; i < count; ++i)
        dc->SetPixel(x + pixels[i].dx, y + pixels[i].dy, colour);

    if (withLabel != 0 && ViewParams.starLabelMagnitudes != 0 && ViewParams.starLabelMagBright <= magnitude &&
        magnitude <= ViewParams.starLabelFaintMag) {
        dc->SelectFont(g_deviceFonts[kDeviceScreen].font[kFontStarMagnitude]);
        dc->SetTextAlign(kTaRight | kTaTop);
        dc->SetTextColor(StyleSet.colours[kStyleSetActive][kColourStarMagnitude]);
        dc->SetBkMode(kTransparent);
        char text[16];
        // Printed as stored, without a decimal point: 45 gives "45". An int needs at most 11
        // characters and the terminator, so 16 bytes are enough.
        std::snprintf(text, sizeof text, "%d", magnitude);
        // Right alignment makes x the label's right edge, so longer numbers grow away from the
        // disc. Class 5 puts that edge at x - 7.
        dc->TextOut(x - kDiscs[k].labelOffset, y + UiMetrics.labelTextHeight / 4, text);
    }
    return kDiscs[k].radius;
}

int DrawVariableStarDisc(DeviceContext* dc, int x, int y, int magnitude, COLORREF colour)
{
    const int k = StarSizeClass(magnitude, kDeviceScreen);
    (void)DrawStarDisc(dc, x, y, magnitude, k, colour, 0);
    // When the screen has more classes than patterns, the faintest stars stay the single pixel set
    // above, without a ring.
    if (k >= kScreenStarClassCount)
        return 1;
    int count = 0;
    const PixelOffset* ring = VariableRingPixels(k, &count);
    for (int i = 0; i < count; ++i)
        dc->SetPixel(x + ring[i].dx, y + ring[i].dy, colour);
    return kRings[k].radius;
}

int DrawPlainHardcopyStar(DeviceContext* dc, int x, int y, int magnitude, int sizeClass, COLORREF colour,
                          int labelFlag, int nonStarFlag, int device)
{
    (void)magnitude;
    (void)labelFlag;
    (void)nonStarFlag;
    const int k = sizeClass < 0 ? 0 : (sizeClass >= kMaxStarClasses ? kMaxStarClasses - 1 : sizeClass);
    const int r = g_starRadiusPx[ClampDevice(device)][k];
    const Pen oldPen = dc->SelectPen(SolidPen(0, colour));
    const Brush oldBrush = dc->SelectBrush(SolidBrush(colour));
    // GDI leaves out the right and bottom edges, so the extra 1 makes the box 2r + 1 wide and
    // keeps it centred on (x, y).
    dc->Ellipse(x - r, y - r, x + r + 1, y + r + 1);
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
    return r;
}

int DrawHardcopyVariableStar(DeviceContext* dc, int x, int y, int magnitude, COLORREF colour, int device)
{
    device = ClampDevice(device);
    // k is limited by the device's class count alone, so that count must fit the radius table.
    const int k = StarSizeClass(magnitude, device);
    int r = g_starRadiusPx[device][k];
    // The cast drops the fraction: 23.6 pixels per millimetre give 16.52, so the gap is 16.
    const int gap = static_cast<int>(g_devicePxPerMm[device] * 0.7);
    if (HardcopyInColour(device)) {
        dc->SelectBrush(SolidBrush(colour));
        dc->SelectPen(SolidPen(0, colour));
        dc->Ellipse(x - r, y - r, x + r + 1, y + r + 1);
        // With a solid brush the larger ellipse would cover the disc just drawn.
        dc->SelectBrush(kNullBrush);
        r += gap;
        dc->Ellipse(x - r, y - r, x + r + 1, y + r + 1);
        dc->SelectPen(kBlackPen);
        return r;
    }
    // The colour argument is not used from here on. White applies to the printer alone, so a
    // monochrome clipboard chart is drawn in black.
    const bool whiteOnBlack = device == kDevicePrinter && GlobalParams.printBlackBackground != 0;
    dc->SelectBrush(whiteOnBlack ? kWhiteBrush : kBlackBrush);
    dc->SelectPen(whiteOnBlack ? kWhitePen : kBlackPen);
    dc->Ellipse(x - r, y - r, x + r + 1, y + r + 1);
    r += gap;
    dc->SelectBrush(kNullBrush);
    dc->Ellipse(x - r, y - r, x + r + 1, y + r + 1);
    return r;
}

void ResetStarPainterDefaults()
{
    // This drops a painter connected earlier, so the hardcopy output must connect its own again
    // after a reset.
    g_hardcopyStarPainter = DrawPlainHardcopyStar;
}
