// The printer and clipboard star: the radius rule and what the painter draws.
#include <gtest/gtest.h>

#include <cmath>

#include "chart/star_painters.h"
#include "chart/symbol_painters.h"
#include "hardcopy/hardcopy_globals.h"
#include "hardcopy/hardcopy_star.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/defaults.h"
#include "settings/global_params.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

constexpr float kP600 = 7015.0f / 297.0f;   // units per mm of an A4 page at 600 dpi

class HardcopyStarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        SetDefaultHardcopyStarSizes();
        SetDefaultSymbolColours(kAllStyleSets);
        SetDefaultTextColours(kAllStyleSets);
        g_devicePxPerMm[1] = kP600;
        g_devicePxPerMm[2] = kP600;
    }
};

TEST_F(HardcopyStarTest, RadiusRuleAt600Dpi)
{
    // Worked examples of the rule: 7.6 mm class 0 gives trunc(89.76) = 89,
    // 0.65 mm class 15 gives 7; with k 0.7 class 15 would be 5, below the
    // minimum trunc(0.6 x 23.62 / 2) = 7.
    struct Row {
        float k;
        int cls;
        int32_t radius;
    } rows[] = {{1.0f, 0, 89}, {1.0f, 15, 7}, {0.7f, 15, 7}, {0.7f, 0, 62}};
    for (const Row& r : rows) {
        ComputeHardcopyStarRadii(1, r.k);
        EXPECT_EQ(g_starRadiusPx[1][r.cls], r.radius) << "k " << r.k << " class " << r.cls;
    }
}

TEST_F(HardcopyStarTest, DamagedSizesAreHeldToTheDialogsRange)
{
    // Values a damaged global.ovp can hold: each becomes a radius of 0.2 to 15 mm.
    struct Row {
        float mm;
        int32_t radius;
    } rows[] = {{0.0f, 7}, {-3.0f, 7}, {std::nanf(""), 7}, {1e30f, 177}};
    for (const Row& r : rows) {
        GlobalParams.hardcopyStarSizesMm[1][3] = r.mm;
        ComputeHardcopyStarRadii(1, 1.0f);
        EXPECT_EQ(g_starRadiusPx[1][3], r.radius) << r.mm;
    }
}

TEST_F(HardcopyStarTest, ClipboardRowIsItsOwn)
{
    GlobalParams.hardcopyStarSizesMm[2][0] = 2.0f;
    ComputeHardcopyStarRadii(2, 1.0f);
    ComputeHardcopyStarRadii(1, 1.0f);
    EXPECT_EQ(g_starRadiusPx[2][0], 23);   // trunc(2 x 23.62 / 2)
    EXPECT_EQ(g_starRadiusPx[1][0], 89);
}

struct PaintCase {
    const char* what;
    int16_t colour;       // GlobalParams.printColour
    int16_t black;        // black background
    int32_t maxDpi;
    float borderMm;
    int square;           // caller's square flag
    int16_t squares;      // "Plot GSC nonstars as squares"
    DrawOpKind kind;
    int32_t penStyle;
    COLORREF penColour;
    COLORREF brushColour;
    int32_t radius;       // returned: class radius + rim
};

TEST_F(HardcopyStarTest, PainterDrawsTheDiscTheSettingsAskFor)
{
    const COLORREF red = PaletteRgb(255, 0, 0);
    const int32_t r15 = 7;
    const PaintCase cases[] = {
        // Colour: the fill colour with a rim in the page background.
        {"colour on white", 1, 0, 600, 0.2f, 0, 0, DrawOpKind::kEllipse, kPenInsideFrame, kPaletteWhite, red, r15 + 4},
        {"colour on black", 1, 1, 600, 0.2f, 0, 0, DrawOpKind::kEllipse, kPenInsideFrame, kPaletteBlack, red, r15 + 4},
        // Black and white: black disc, white rim; white disc, black rim.
        {"b/w on white", 0, 0, 600, 0.2f, 0, 0, DrawOpKind::kEllipse, kPenInsideFrame, kPaletteWhite, kPaletteBlack,
         r15 + 4},
        {"b/w on black", 0, 1, 600, 0.2f, 0, 0, DrawOpKind::kEllipse, kPenInsideFrame, kPaletteBlack, kPaletteWhite,
         r15 + 4},
        // At 90 dpi the rim is the disc's own colour.
        {"b/w at 90 dpi", 0, 0, 90, 0.2f, 0, 0, DrawOpKind::kEllipse, kPenSolid, kPaletteBlack, kPaletteBlack, r15 + 4},
        // A zero border: no rim added.
        {"no border", 0, 0, 600, 0.0f, 0, 0, DrawOpKind::kEllipse, kPenInsideFrame, kPaletteWhite, kPaletteBlack, r15},
        // Squares need both flags.
        {"square flag only", 0, 0, 600, 0.2f, 1, 0, DrawOpKind::kEllipse, kPenInsideFrame, kPaletteWhite,
         kPaletteBlack, r15 + 4},
        {"square with setting", 0, 0, 600, 0.2f, 1, 1, DrawOpKind::kRectangle, kPenInsideFrame, kPaletteWhite,
         kPaletteBlack, r15 + 4},
    };
    for (const PaintCase& c : cases) {
        GlobalParams.printColour = c.colour;
        GlobalParams.printBlackBackground = c.black;
        GlobalParams.printGscSquares = c.squares;
        g_outputMaxDpi = c.maxDpi;
        g_jobStarBorderMm = c.borderMm;
        ComputeHardcopyStarRadii(1, 1.0f);
        DrawRecording rec;
        DeviceContext dc(&rec, 1);
        const int r = DrawHardcopyStar(&dc, 500, 400, 65, 15, red, 0, c.square, 1);
        EXPECT_EQ(r, c.radius) << c.what;
        ASSERT_EQ(rec.ops.size(), 1u) << c.what;
        const DrawOp& op = rec.ops[0];
        EXPECT_EQ(op.kind, c.kind) << c.what;
        EXPECT_EQ(op.pen.style, c.penStyle) << c.what;
        EXPECT_EQ(op.pen.colour, c.penColour) << c.what;
        EXPECT_EQ(op.pen.width, static_cast<int32_t>(c.borderMm * kP600)) << c.what;
        EXPECT_EQ(op.brush.colour, c.brushColour) << c.what;
        EXPECT_EQ(op.points[0].x, 500 - r) << c.what;
        EXPECT_EQ(op.points[1].x, 501 + r) << c.what;
    }
}

TEST_F(HardcopyStarTest, MagnitudeLabelOnlyInsideTheLimits)
{
    ViewParams.starLabelMagnitudes = 1;
    ViewParams.starLabelMagBright = 30;
    ViewParams.starLabelFaintMag = 90;
    ComputeHardcopyStarRadii(1, 1.0f);
    struct Row {
        int magnitude;
        int labelFlag;
        int texts;
    } rows[] = {{65, 1, 1}, {95, 1, 0}, {25, 1, 0}, {65, 0, 0}, {0, 0, 0}};
    for (const Row& r : rows) {
        DrawRecording rec;
        DeviceContext dc(&rec, 1);
        const int radius = DrawHardcopyStar(&dc, 500, 400, r.magnitude, 10, kPaletteBlack, r.labelFlag, 0, 1);
        ASSERT_EQ(rec.Count(DrawOpKind::kText), r.texts) << r.magnitude;
        if (r.texts == 1) {
            const DrawOp& text = rec.ops.back();
            EXPECT_EQ(text.text, QString::number(r.magnitude));
            EXPECT_EQ(text.points[0].x, 500 - radius - static_cast<int>(0.3f * kP600));
            EXPECT_EQ(text.align & kTaRight, kTaRight);
        }
    }
}

}  // namespace
