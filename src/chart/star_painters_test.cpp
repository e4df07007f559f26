// Star discs, variable-star rings and their labels on the screen image;
// variable stars on a recording for the printer.
#include "chart/star_painters.h"

#include <QImage>
#include <gtest/gtest.h>

#include "chart/symbol_painters.h"
#include "platform/colour_font.h"
#include "platform/device_context.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

// Draws stars into small black images or recordings and compares the results with expected
// numbers. The disc and ring tables are checked through LitBox, which sees the number and extent
// of lit pixels but not their shape; the two smallest discs are also probed pixel by pixel. The
// printer tests read recorded ellipses, pens and brushes instead. The painters take their settings
// from globals, so the fixture resets these before each test.
constexpr COLORREF kWhite = PaletteRgb(255, 255, 255);

struct Box {
    int count = 0;
    // The starting values lie far outside the image, so the first lit pixel replaces all four.
    // With no lit pixel, each minimum stays above its maximum.
    int minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
};

// Lit pixels of the image relative to (cx, cy).
Box LitBox(const QImage& image, int cx, int cy)
{
    Box b;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // pixel() returns alpha 0xFF for this format, so without the mask black would not
            // equal 0.
            if ((image.pixel(x, y) & 0xFFFFFF) == 0)
                continue;
            ++b.count;
            b.minX = std::min(b.minX, x - cx);
            b.maxX = std::max(b.maxX, x - cx);
            b.minY = std::min(b.minY, y - cy);
            b.maxY = std::max(b.maxY, y - cy);
        }
    }
    return b;
}

QImage BlackImage(int w = 60, int h = 60)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(0);
    return image;
}

class StarPainterTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

// Expected values: the screen disc table (pixel counts summed from its rows;
// extents from its first and last rows and widest runs).
struct DiscCase {
    int sizeClass;
    int count;
    int minX, maxX, minY, maxY;
    int radius;
};
// Counts are the row widths added up: class 11 has 1 + 3 + 2 + 1 = 7. Even-sized discs are
// lopsided, such as -1..2 for class 10. Class 13 is one past the table and expects the single
// pixel with radius 1.
constexpr DiscCase kDiscCases[] = {
    {0, 221, -8, 8, -8, 8, 10},  {1, 177, -7, 7, -7, 7, 9},  {2, 148, -6, 7, -6, 7, 9},
    {3, 115, -6, 6, -5, 5, 7},   {4, 89, -5, 5, -5, 5, 6},   {5, 69, -4, 4, -4, 4, 6},
    {6, 52, -3, 4, -3, 4, 5},    {7, 37, -3, 3, -3, 3, 4},   {8, 30, -2, 3, -3, 3, 4},
    {9, 21, -2, 2, -2, 2, 3},    {10, 12, -1, 2, -1, 2, 3},  {11, 7, -1, 1, -1, 2, 2},
    {12, 5, -1, 1, -1, 1, 2},    {13, 1, 0, 0, 0, 0, 1},
};

TEST_F(StarPainterTest, EachDiscClassSetsItsPatternAndReturnsItsRadius)
{
    for (const DiscCase& c : kDiscCases) {
        SCOPED_TRACE(c.sizeClass);
        QImage image = BlackImage();
        int radius = 0;
        {
            DeviceContext dc(&image);
            // The class is passed directly, so magnitude 50 doesn't affect the pattern. The final
            // 0 keeps a label out of the pixel count.
            radius = DrawStarDisc(&dc, 30, 30, 50, c.sizeClass, kWhite, 0);
        }
        const Box b = LitBox(image, 30, 30);
        EXPECT_EQ(b.count, c.count);
        EXPECT_EQ(b.minX, c.minX);
        EXPECT_EQ(b.maxX, c.maxX);
        EXPECT_EQ(b.minY, c.minY);
        EXPECT_EQ(b.maxY, c.maxY);
        EXPECT_EQ(radius, c.radius);
    }
}

TEST_F(StarPainterTest, SmallestDiscsAreAPlusAndAnOpenDiamond)
{
    QImage image = BlackImage();
    {
        DeviceContext dc(&image);
        (void)DrawStarDisc(&dc, 10, 10, 0, 12, kWhite, 0);
        (void)DrawStarDisc(&dc, 40, 40, 0, 11, kWhite, 0);
    }
    for (auto [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}})
        EXPECT_NE(image.pixel(10 + dx, 10 + dy) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(40, 41) & 0xFFFFFF, 0u);   // class 11 leaves (x, y + 1) unset
    // The disc's last row is at dy = 2, so the unset pixel above it is a hole, not the end of the
    // pattern.
    EXPECT_NE(image.pixel(40, 42) & 0xFFFFFF, 0u);
}

// Ring radii and extents: the variable-star ring table.
struct RingCase {
    int sizeClass;
    int radius;
    int minX, maxX, minY, maxY;
};
// The extents are those of the ring, which encloses the disc. The radius is the returned value and
// can differ from them: class 0 reaches 12 but returns 11.
constexpr RingCase kRingCases[] = {
    {0, 11, -12, 12, -12, 12}, {1, 11, -11, 11, -11, 11}, {2, 10, -9, 9, -9, 9}, {3, 10, -9, 9, -9, 9},
    {4, 9, -8, 8, -8, 8},      {5, 8, -7, 7, -7, 7},      {6, 7, -6, 7, -6, 7},  {7, 7, -6, 6, -6, 6},
    {8, 6, -5, 6, -6, 6},      {9, 6, -5, 5, -5, 5},      {10, 6, -4, 5, -4, 5}, {11, 5, -4, 4, -4, 5},
    {12, 5, -4, 4, -4, 4},
};

TEST_F(StarPainterTest, VariableStarRingSurroundsTheDiscOfItsClass)
{
    // With base magnitude 74 and 13 classes, magnitude 74 - 10 (12 - k) falls
    // in class k.
    g_starSizeBaseMag = 74;
    for (const RingCase& c : kRingCases) {
        SCOPED_TRACE(c.sizeClass);
        QImage image = BlackImage();
        int radius = 0;
        {
            DeviceContext dc(&image);
            // For class 5 the magnitude is 74 - 70 = 4, and the painter gets back 12 - (74 - 4) /
            // 10 = 5. This holds only with 13 screen classes.
            radius = DrawVariableStarDisc(&dc, 30, 30, 74 - 10 * (12 - c.sizeClass), kWhite);
        }
        const Box b = LitBox(image, 30, 30);
        EXPECT_EQ(radius, c.radius);
        EXPECT_EQ(b.minX, c.minX);
        EXPECT_EQ(b.maxX, c.maxX);
        EXPECT_EQ(b.minY, c.minY);
        EXPECT_EQ(b.maxY, c.maxY);
    }
}

TEST_F(StarPainterTest, MagnitudeLabelEndsAtTheLabelOffsetBelowTheCentre)
{
    ViewParams.starLabelMagnitudes = 1;
    ViewParams.starLabelMagBright = 0;
    ViewParams.starLabelFaintMag = 90;
    UiMetrics.labelTextHeight = 12;
    g_deviceFonts[kDeviceScreen].font[kFontStarMagnitude] = MakeLogFont("Arial", -11, 400);
    StyleSet.colours[kStyleSetActive][kColourStarMagnitude] = PaletteRgb(255, 255, 0);

    DrawRecording rec;
    QImage image = BlackImage(100, 60);
    {
        DeviceContext dc(&image);
        // One call now gives both the exact text arguments, from the recording, and the pixels in
        // the image.
        dc.SetRecording(&rec);
        EXPECT_EQ(DrawStarDisc(&dc, 60, 20, 45, 5, kWhite, 1), 6);
    }
    ASSERT_EQ(rec.Count(DrawOpKind::kText), 1);
    const DrawOp& text = rec.ops.back();
    EXPECT_EQ(text.text, QString("45"));
    EXPECT_EQ(text.points[0].x, 60 - 7);    // class 5 label offset
    EXPECT_EQ(text.points[0].y, 20 + 3);    // labelTextHeight / 4
    EXPECT_EQ(text.align, kTaRight | kTaTop);
    EXPECT_EQ(text.colour, PaletteRgb(255, 255, 0));
    // The yellow text lies left of the label point, below its top.
    int rightmost = -1;
    int topmost = 1000;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Red without blue picks out the yellow text, dimmer edge pixels included, and passes
            // over the white disc and the black ground.
            if (qRed(p) > 60 && qBlue(p) < 40) {
                rightmost = std::max(rightmost, x);
                topmost = std::min(topmost, y);
            }
        }
    }
    EXPECT_LE(rightmost, 60 - 7);
    // Allows up to two columns between the last text pixel and the alignment point. It also fails
    // when no text is found, as rightmost is then still -1.
    EXPECT_GE(rightmost, 60 - 7 - 2);
    EXPECT_GE(topmost, 23);
}

TEST_F(StarPainterTest, LabelOutsideTheLimitsDrawsNothingAndLeavesTheContextAlone)
{
    ViewParams.starLabelMagnitudes = 1;
    ViewParams.starLabelMagBright = 0;
    ViewParams.starLabelFaintMag = 90;
    // Of the magnitudes below, 95 is past the faint limit of 90 and -5 is past the bright limit of
    // 0, so each limit is tried once.
    DrawRecording rec;
    DeviceContext dc(&rec);
    (void)DrawStarDisc(&dc, 10, 10, 95, 5, kWhite, 1);
    (void)DrawStarDisc(&dc, 10, 10, -5, 5, kWhite, 1);
    EXPECT_EQ(rec.Count(DrawOpKind::kText), 0);
    // The painter changes the alignment and background mode only when it draws a label, so the
    // default values show that it skipped that step.
    EXPECT_EQ(dc.textAlign(), kTaLeft | kTaTop);
    EXPECT_EQ(dc.bkMode(), kOpaque);
}

TEST_F(StarPainterTest, HardcopyVariableStarRingLiesTheGapOutsideTheDisc)
{
    // 600 dpi: 23.6 pixels per millimetre, a 0.7 mm gap of 16 pixels.
    g_devicePxPerMm[kDevicePrinter] = 23.6f;
    g_starRadiusPx[kDevicePrinter][0] = 40;
    GlobalParams.printColour = 1;
    DrawRecording rec;
    DeviceContext dc(&rec, kDevicePrinter);
    // Magnitude -999 is so bright that the class is clamped to 0, which has the radius of 40 set
    // above. The result is 40 + 16 = 56.
    EXPECT_EQ(DrawHardcopyVariableStar(&dc, 100, 100, -999, PaletteRgb(0, 0, 255), kDevicePrinter), 56);
    ASSERT_EQ(rec.Count(DrawOpKind::kEllipse), 2);
    EXPECT_EQ(rec.ops[0].points[0].x, 60);
    EXPECT_EQ(rec.ops[0].brush.style, kBrushSolid);
    // The ring's box runs from 100 - 56 = 44 to 100 + 56 + 1 = 157.
    EXPECT_EQ(rec.ops[1].points[0].x, 44);
    EXPECT_EQ(rec.ops[1].points[1].x, 157);
    EXPECT_EQ(rec.ops[1].brush.style, kBrushNull);
}

TEST_F(StarPainterTest, BlackAndWhitePrintOnBlackUsesWhite)
{
    GlobalParams.printColour = 0;
    GlobalParams.printBlackBackground = 1;
    DrawRecording rec;
    DeviceContext dc(&rec, kDevicePrinter);
    (void)DrawHardcopyVariableStar(&dc, 10, 10, 50, PaletteRgb(0, 0, 255), kDevicePrinter);
    ASSERT_EQ(rec.Count(DrawOpKind::kEllipse), 2);
    // Blue was passed in, so white shows that the black background setting decides the colour when
    // colour printing is off.
    EXPECT_EQ(rec.ops[0].pen.colour, kPaletteWhite);
    EXPECT_EQ(rec.ops[0].brush.colour, kPaletteWhite);
}

}  // namespace
