// The style tables: definitions, active-set selection, night-vision colours
// and the range checks of stored symbol styles.
#include "settings/style_tables.h"

#include <cstring>
#include <initializer_list>

#include "platform/app_palette.h"
#include "settings/global_params.h"
#include "settings/view_params.h"

StyleSetRecord StyleSet{};
FontSet g_deviceFonts[kFontDeviceCount]{};

LineStyleRow g_lineStyleTable[kLineStyleCount] = {
    {.penWidth = 1, .penStyle = kPenSolid}, {.penWidth = 2, .penStyle = kPenSolid},
    {.penWidth = 3, .penStyle = kPenSolid}, {.penWidth = 4, .penStyle = kPenSolid},
    {.penWidth = 1, .penStyle = kPenDot},   {.penWidth = 1, .penStyle = kPenDash},
    {.penWidth = 1, .penStyle = kPenDashDot}, {.penWidth = 1, .penStyle = kPenDashDotDot},
};

// Zero until the program defaults (or ResetStyleTables) fill it.
float g_minSymbolSize[kStyleSetCount][kSymbolSetSize] = {};

// Fill choice and line style of each shape in the symbol editor: the star
// shapes are always solid, the shapes drawn as open figures or crossed
// outlines are outline only; every shape takes a line style.
ShapeCapability g_shapeCapabilities[kSymbolShapeCount] = {
    {1, 1},    // 0 ELLIPSE
    {0, 1},    // 1 ELLBAR
    {1, 1},    // 2 CIRCLEDIAGBAR
    {0, 1},    // 3 DBLCIRCLE
    {1, 1},    // 4 CIRCLE
    {0, 1},    // 5 CIRCLEPLUS
    {1, 1},    // 6 PLANETARY
    {0, 1},    // 7 CIRCLEX
    {1, 1},    // 8 RECTANGLE
    {0, 1},    // 9 RECTX
    {-1, 1},   // 10 STELLAR
    {1, 1},    // 11 TRIANGLE
    {1, 1},    // 12 DIAMOND
    {0, 1},    // 13 DIAMONDPLUS
    {0, 1},    // 14 PLUS
    {0, 1},    // 15 X
    {-1, 1},   // 16 VARSTAR
    {1, 1},    // 17 COMET
    {-1, 1},   // 18 DBLSTAR
    {1, 1},    // 19 SATURN
    {1, 1},    // 20 CIRCLEBARFW
    {1, 1},    // 21 CIRCLEBARVT
    {0, 1},    // 22 HOLLOWX
    {0, 1},    // 23 HOLLOWPLUS
};

namespace {

void CopyStyleSet(int from)
{
    StyleSet.colours[kStyleSetActive] = StyleSet.colours[from];
    for (int e = 0; e < kSymbolElementCount; ++e)
        StyleSet.symbols[kStyleSetActive][e] = StyleSet.symbols[from][e];
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

void SetStartupMinSymbolSizes()
{
    for (int set = 0; set < kStyleSetCount; ++set) {
        const bool hardcopy = set == kStyleSetPrinter || set == kStyleSetClipboard;
        for (int shape = 0; shape < kSymbolSetSize; ++shape) {
            float size = 0.0f;
            if (shape < kSymbolShapeCount) {
                if (hardcopy)
                    size = shape == kShapeDblCircle ? 3.0f : 1.5f;
                else
                    size = (shape == kShapeEllipse || shape == kShapeEllBar || shape == kShapeDblCircle) ? 7.0f : 4.0f;
            }
            g_minSymbolSize[set][shape] = size;
        }
    }
}

}  // namespace

int32_t ActiveScreenSet()
{
    if (ViewParams.chartMode != 0)
        return kStyleSetChartMode;
    return ViewParams.nightVision != 0 ? kStyleSetNight : kStyleSetNormal;
}

void SelectActiveStyleSet() { CopyStyleSet(ActiveScreenSet()); }

void RestoreStyleSetBackup()
{
    CopyStyleSet(kStyleSetNormal);
}

void SetNightSystemColours()
{
    const COLORREF night = GlobalParams.nightVisionColour;
    const COLORREF nightSys = GlobalParams.nightSysColour;
    COLORREF sys[kSystemColourCount];
    for (int i = 0; i < kSystemColourCount; ++i)
        sys[i] = kPaletteBlack;
    for (int i : {6, 7, 8, 9, 10, 18, 21, 22, 23})
        sys[i] = night;
    for (int i : {11, 13, 16, 17, 19})
        sys[i] = nightSys;
    ApplySystemColours(sys);

    ColourSet& set = StyleSet.colours[kStyleSetNight];
    for (COLORREF& c : set.element)
        c = night;
    set[kColourDataBoxBackground] = kPaletteBlack;
    set[kColourSymbolOutline] = kPaletteBlack;
    set[kColourChartBackground] = kPaletteBlack;
    set[kColourFlagged] = nightSys;
}

void RestoreSystemColours()
{
    RestoreApplicationPalette();
}

void ClampSymbolSet(SymbolSet& set)
{
    for (SymbolStyle& s : set.entry) {
        s.lineStyle = Clamp(s.lineStyle, 0, kLineStyleCount - 1);
        s.penStyle = Clamp(s.penStyle, kPenSolid, kLastStoredPenStyle);
        s.penWidth = Clamp(s.penWidth, 0, 64);
        s.shape = Clamp(s.shape, kShapeNebulaContour, kSymbolShapeCount - 1);
    }
}

void ResetStyleTables()
{
    std::memset(&StyleSet, 0, sizeof StyleSet);
    std::memset(g_deviceFonts, 0, sizeof g_deviceFonts);
    static const LineStyleRow kRows[kLineStyleCount] = {
        {1, kPenSolid}, {2, kPenSolid}, {3, kPenSolid}, {4, kPenSolid},
        {1, kPenDot}, {1, kPenDash}, {1, kPenDashDot}, {1, kPenDashDotDot},
    };
    for (int i = 0; i < kLineStyleCount; ++i)
        g_lineStyleTable[i] = kRows[i];
    SetStartupMinSymbolSizes();
    RestoreApplicationPalette();
}
