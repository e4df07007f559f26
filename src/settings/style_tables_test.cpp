// Style sets: active-set selection, default symbol styles and colours, night
// vision and the range checks of stored styles.
#include "settings/style_tables.h"

#include <gtest/gtest.h>

#include "platform/app_palette.h"
#include "platform/ui_metrics.h"
#include "settings/global_params.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

class StyleTablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        // A recognisable value in every element and entry of each set.
        for (int set = 0; set < kStyleSetCount; ++set) {
            for (int e = 0; e < kColourSetSize; ++e)
                StyleSet.colours[set][e] = static_cast<COLORREF>(set * 1000 + e);
            for (int e = 0; e < kSymbolSetSize; ++e)
                StyleSet.symbols[set][e].colourIndex = set * 1000 + e;
        }
    }
};

struct ModeCase {
    const char* what;
    int32_t chartMode;
    int32_t nightVision;
    int expectedSet;
};
constexpr ModeCase kModes[] = {
    {"normal", 0, 0, kStyleSetNormal},
    {"chart mode", 1, 0, kStyleSetChartMode},
    {"night vision", 0, 1, kStyleSetNight},
    {"chart mode wins", 1, 1, kStyleSetChartMode},
};

TEST_F(StyleTablesTest, SelectActiveStyleSetCopiesTheModeSet)
{
    for (const ModeCase& c : kModes) {
        SCOPED_TRACE(c.what);
        ViewParams.chartMode = c.chartMode;
        ViewParams.nightVision = c.nightVision;
        SelectActiveStyleSet();
        for (int e = 0; e < kColourSetSize; ++e)
            ASSERT_EQ(StyleSet.colours[0][e], static_cast<COLORREF>(c.expectedSet * 1000 + e));
        for (int e = 0; e < kSymbolElementCount; ++e)
            ASSERT_EQ(StyleSet.symbols[0][e].colourIndex, c.expectedSet * 1000 + e);
        // Entries 87-119 of set 0 keep what they held.
        for (int e = kSymbolElementCount; e < kSymbolSetSize; ++e)
            ASSERT_EQ(StyleSet.symbols[0][e].colourIndex, e);
    }
}

TEST_F(StyleTablesTest, RestoreStyleSetBackupCopiesTheNormalSetWhateverTheMode)
{
    ViewParams.nightVision = 1;
    RestoreStyleSetBackup();
    EXPECT_EQ(StyleSet.colours[0][24], 3024u);
    EXPECT_EQ(StyleSet.symbols[0][86].colourIndex, 3086);
    EXPECT_EQ(StyleSet.symbols[0][87].colourIndex, 87);
}

// Rows of the default symbol table: set 3 and the other sets, small screens
// (scale below 1.7) and large ones. Source: the default symbol table.
struct SymbolCase {
    int element;
    int set;
    float scale;
    int32_t filled;
    int32_t shape;
    float size;
    uint32_t allowed;
};
constexpr SymbolCase kSymbolCases[] = {
    {0, 3, 1.69f, 1, kShapeEllipse, 7, 0x3},
    {0, 3, 1.7f, 1, kShapeEllipse, 9, 0x3},
    {2, 4, 1.69f, 0, kShapeEllBar, 7, 0x3},
    {3, 5, 1.7f, 0, kShapeDblCircle, 16, 0x18},
    {4, 3, 1.7f, 0, kShapeCirclePlus, 7, 0xFFFAFBF4},
    {7, 3, 1.69f, 0, kShapePlanetary, 6, 0xFFFAFBF4},
    {9, 4, 1.7f, 1, kShapeRectangle, 9, 0x310},
    {13, 3, 1.7f, 0, kShapeCircleDiagBar, 7, 0xFFFAFBF4},
    {16, 3, 1.69f, 0, kShapePlus, 7, 0xFFFAFFF4},
    {18, 3, 1.69f, 0, kShapePlus, 7, 0xFFFEFBF4},
    {21, 3, 1.7f, 0, kShapeCircle, 12, 0x18},
    {22, 3, 1.69f, 0, kShapeRectangle, 8, 0x310},
    {25, 3, 1.7f, 1, kShapeStellar, -1, 0x400},
    {27, 3, 1.7f, 1, kShapeDblStar, 4, 0x41910},
    {29, 5, 1.7f, 1, kShapeVarStar, 4, 0xFFFBFBF4},
    {30, 3, 1.7f, 0, kShapeComet, 10, 0xFFFAFBF4},
    {33, 3, 1.69f, 1, kShapeCircle, 8, 0xFFFAFBF4},
    {40, 3, 1.7f, 1, kShapeCircle, 6, 0xFFFAFBF4},
    {74, 4, 1.7f, 1, kShapeCircle, 6, 0xFFFAFFF4},
    {80, 3, 1.7f, 0, kShapeNone, -1, 0},
    {86, 3, 1.7f, 1, kShapeNebulaContour, -10, 0},
    // printer and clipboard: the minimum size of the element's shape
    {0, 1, 1.7f, 0, kShapeEllBar, 1.5f, 0x3},
    {3, 2, 1.0f, 0, kShapeDblCircle, 3.0f, 0x18},
    {30, 1, 1.0f, 0, kShapeComet, 1.5f, 0xFFFAFBF4},
    {24, 2, 1.0f, 1, kShapeStellar, -1, 0x400},
};

TEST_F(StyleTablesTest, DefaultSymbolStyles)
{
    for (const SymbolCase& c : kSymbolCases) {
        SCOPED_TRACE(testing::Message() << "element " << c.element << " set " << c.set << " scale " << c.scale);
        g_screenScale = c.scale;
        SetDefaultSymbolStyles(c.set);
        const SymbolStyle& s = StyleSet.symbols[c.set][c.element];
        EXPECT_EQ(s.colourIndex, c.element);
        EXPECT_EQ(s.filled, c.filled);
        EXPECT_EQ(s.shape, c.shape);
        EXPECT_FLOAT_EQ(s.size, c.size);
        EXPECT_EQ(static_cast<uint32_t>(s.allowedShapes), c.allowed);
    }
}

// Line styles of the elements that differ. Source: the default symbol table.
struct LineCase {
    int element;
    int set;
    int32_t lineStyle;
    int32_t penWidth;
    int32_t penStyle;
};
constexpr LineCase kLineCases[] = {
    {75, 3, 0, 4, kPenSolid},      {75, 1, 0, 4, kPenSolid},  {77, 4, 4, 0, kPenDot},
    {77, 2, 4, 0, kPenDot},        {5, 3, 0, 0, kPenSolid},   {5, 1, 4, 0, kPenDot},
    {76, 5, 4, 0, kPenDot},        {76, 2, 5, 0, kPenDash},   {78, 3, 0, 0, kPenSolid},
};

TEST_F(StyleTablesTest, DefaultLineStyles)
{
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(testing::Message() << "element " << c.element << " set " << c.set);
        SetDefaultSymbolStyles(c.set);
        const SymbolStyle& s = StyleSet.symbols[c.set][c.element];
        EXPECT_EQ(s.lineStyle, c.lineStyle);
        EXPECT_EQ(s.penWidth, c.penWidth);
        EXPECT_EQ(s.penStyle, c.penStyle);
    }
}

TEST_F(StyleTablesTest, DefaultSymbolStylesLeaveReservedAndSpareEntries)
{
    SetDefaultSymbolStyles(3);
    EXPECT_EQ(StyleSet.symbols[3][87].colourIndex, 3087);
    EXPECT_EQ(StyleSet.symbols[3][10].reserved, 0);
    SetDefaultSymbolStyles(0);    // set 0 has no defaults
    SetDefaultSymbolStyles(6);
    EXPECT_EQ(StyleSet.symbols[0][0].colourIndex, 0);
}

// Default colours. Source: the colour element table.
struct ColourCase {
    int set;
    int element;
    COLORREF expected;
};
constexpr ColourCase kColourCases[] = {
    {3, 24, PaletteRgb(255, 255, 255)}, {4, 24, PaletteRgb(0, 0, 0)},       {1, 24, PaletteRgb(0, 0, 0)},
    {3, 6, PaletteRgb(255, 0, 0)},      {4, 6, PaletteRgb(0, 0, 192)},      {3, 29, PaletteRgb(0, 236, 0)},
    {2, 41, PaletteRgb(0, 255, 128)},   {3, 60, PaletteRgb(255, 255, 0)},   {4, 74, PaletteRgb(0, 128, 128)},
    {3, 79, PaletteRgb(0, 128, 255)},   {3, 113, PaletteRgb(244, 102, 40)}, {4, 113, PaletteRgb(0, 0, 0)},
    {3, 138, PaletteRgb(0, 255, 255)},  {4, 138, PaletteRgb(0, 128, 128)},  {1, 138, PaletteRgb(0, 128, 64)},
    {2, 141, PaletteRgb(128, 0, 0)},    {3, 145, PaletteRgb(192, 192, 192)}, {1, 145, PaletteRgb(255, 255, 255)},
    {1, 148, PaletteRgb(0, 0, 0)},      {3, 195, PaletteRgb(0, 0, 0)},      {4, 196, PaletteRgb(255, 255, 255)},
    {3, 197, PaletteRgb(192, 192, 192)}, {2, 198, PaletteRgb(0, 0, 0)},
};

TEST_F(StyleTablesTest, DefaultColours)
{
    SetDefaultTextColours(kAllStyleSets);
    SetDefaultSymbolColours(kAllStyleSets);
    for (const ColourCase& c : kColourCases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set << " element " << c.element);
        EXPECT_EQ(StyleSet.colours[c.set][c.element], c.expected);
    }
    // Elements without a default keep what they held.
    for (int e : {87, 99, 100, 115, 129, 149, 194, 199}) {
        EXPECT_EQ(StyleSet.colours[3][e], static_cast<COLORREF>(3000 + e));
        EXPECT_EQ(StyleSet.colours[1][e], static_cast<COLORREF>(1000 + e));
    }
    EXPECT_EQ(StyleSet.colours[3][148], 3148u);
    EXPECT_EQ(StyleSet.colours[0][24], 24u);   // set 0 untouched
}

TEST_F(StyleTablesTest, DataBoxBackgroundFollowsTheInterfaceGrey)
{
    UiColours.lightGrey = PaletteRgb(200, 201, 202);
    SetDefaultTextColours(4);
    EXPECT_EQ(StyleSet.colours[4][145], PaletteRgb(200, 201, 202));
}

TEST_F(StyleTablesTest, NightSetAfterTheProgramDefaults)
{
    GlobalParams.nightVisionColour = PaletteRgb(128, 0, 0);
    GlobalParams.nightSysColour = PaletteRgb(96, 0, 0);
    SetDefaultTextColours(kAllStyleSets);
    SetDefaultSymbolColours(kAllStyleSets);
    for (int e = 0; e < kColourSetSize; ++e) {
        COLORREF expected = PaletteRgb(128, 0, 0);
        if (e == 195 || e == 196)
            expected = kPaletteBlack;
        else if (e == 197)
            expected = PaletteRgb(96, 0, 0);
        ASSERT_EQ(StyleSet.colours[5][e], expected) << e;
    }
}

TEST_F(StyleTablesTest, NightTextDefaultsAloneBlackenTheDataBox)
{
    SetDefaultTextColours(5);
    EXPECT_EQ(StyleSet.colours[5][145], kPaletteBlack);
    EXPECT_EQ(StyleSet.colours[5][130], GlobalParams.nightVisionColour);
    EXPECT_EQ(StyleSet.colours[5][148], 5148u);
    EXPECT_EQ(StyleSet.colours[5][24], 5024u);
}

TEST_F(StyleTablesTest, PrinterDefaultsLeaveTheClipboardSet)
{
    SetDefaultSymbolColours(1);
    SetDefaultTextColours(1);
    EXPECT_EQ(StyleSet.colours[1][0], PaletteRgb(0, 0, 255));
    for (int e = 0; e < kColourSetSize; ++e)
        ASSERT_EQ(StyleSet.colours[2][e], static_cast<COLORREF>(2000 + e));
}

TEST_F(StyleTablesTest, NightVisionFillsSetFiveAndRecoloursTheProgram)
{
    GlobalParams.nightVisionColour = PaletteRgb(140, 0, 0);
    GlobalParams.nightSysColour = PaletteRgb(70, 0, 0);
    StyleSet.colours[5][30] = PaletteRgb(1, 2, 3);   // an edited colour is lost
    SetNightSystemColours();
    EXPECT_EQ(StyleSet.colours[5][30], PaletteRgb(140, 0, 0));
    EXPECT_EQ(StyleSet.colours[5][145], kPaletteBlack);
    EXPECT_EQ(StyleSet.colours[5][195], kPaletteBlack);
    EXPECT_EQ(StyleSet.colours[5][196], kPaletteBlack);
    EXPECT_EQ(StyleSet.colours[5][197], PaletteRgb(70, 0, 0));
    EXPECT_EQ(g_systemColours[5], kPaletteBlack);             // window
    EXPECT_EQ(g_systemColours[8], PaletteRgb(140, 0, 0));     // window text
    EXPECT_EQ(g_systemColours[13], PaletteRgb(70, 0, 0));     // highlight
    RestoreSystemColours();
}

// Indexes read from a file are brought into range before any drawer uses them.
struct ClampCase {
    SymbolStyle in;
    int32_t lineStyle;
    int32_t penStyle;
    int32_t penWidth;
    int32_t shape;
};
constexpr ClampCase kClampCases[] = {
    {{0, 9, 0, 0, 0, 0, 0, 0, 0}, 7, 0, 0, 0},
    {{0, -3, -1, 5, 0, 0, 0, 24, 0}, 0, 4, 0, 23},
    {{0, 3, 1000, 7, 0, 0, 0, -9, 0}, 3, 4, 64, -2},
    {{0, 4, 2, 2, 0, 0, 0, -1, 0}, 4, 2, 2, -1},
};

TEST_F(StyleTablesTest, ClampSymbolSetBringsStoredIndexesIntoRange)
{
    for (const ClampCase& c : kClampCases) {
        SymbolSet set{};
        set[40] = c.in;
        ClampSymbolSet(set);
        EXPECT_EQ(set[40].lineStyle, c.lineStyle);
        EXPECT_EQ(set[40].penStyle, c.penStyle);
        EXPECT_EQ(set[40].penWidth, c.penWidth);
        EXPECT_EQ(set[40].shape, c.shape);
    }
}

}  // namespace
