// Chart symbols: geometry rules on recordings, pixel results on the screen
// image, and the deep-sky symbol half-sizes.
#include "chart/symbol_painters.h"

#include <QImage>
#include <gtest/gtest.h>

#include "chart/star_painters.h"
#include "platform/device_context.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

constexpr COLORREF kRed = PaletteRgb(255, 0, 0);
constexpr COLORREF kGreen = PaletteRgb(0, 255, 0);

class SymbolPainterTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

int CountColour(const QImage& image, QRgb rgb)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF) ? 1 : 0;
    return n;
}

QRect LitRect(const QImage& image)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                r |= QRect(x, y, 1, 1);
    return r;
}

// Draws one symbol in a red element pen with a red brush and a green outline
// pen on a black image.
QImage DrawOnImage(int shape, int filled, float sizeX, float sizeY, int w = 80, int h = 80)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(0);
    DeviceContext dc(&image);
    dc.SelectPen(SolidPen(0, kRed));
    dc.SelectBrush(SolidBrush(kRed));
    g_symbolPen.colour = kGreen;
    (void)DrawChartSymbol(&dc, w / 2, h / 2, shape, filled, sizeX, sizeY, kNoMagnitude, kNoPositionAngle, kRed,
                          kDeviceScreen);
    return image;
}

TEST_F(SymbolPainterTest, EllipsePolygonOfMajorTenHasFortyOnePoints)
{
    // u = -9 .. 9 on one side, 10 .. -9 on the other, the axis end twice.
    int n = 0;
    int ax = 0, ay = 0, bx = 0, by = 0;
    BuildEllipsePolygon(50, 50, 5, 10, 0.0, &n, &ax, &ay, &bx, &by);
    EXPECT_EQ(n, 41);
    EXPECT_EQ(g_polygonPoints[0].x, g_polygonPoints[40].x);
    EXPECT_EQ(g_polygonPoints[0].y, g_polygonPoints[40].y);
    // Position angle 0 (north): the major axis runs up and down.
    EXPECT_EQ(ax, 50);
    EXPECT_EQ(bx, 50);
    EXPECT_EQ(std::abs(ay - by), 20);
}

TEST_F(SymbolPainterTest, EllipsePolygonOfAHugeAxisStaysInTheBuffer)
{
    // major squared is far beyond int32: computed in floating point.
    int n = 0;
    int ax = 0, ay = 0, bx = 0, by = 0;
    BuildEllipsePolygon(0, 0, 200000, 400000, 30.0, &n, &ax, &ay, &bx, &by);
    EXPECT_GT(n, 100);
    EXPECT_LT(n, kPolygonPointCapacity);
    for (int i = 0; i < n; ++i) {
        const double u = g_polygonPoints[i].x;
        const double v = g_polygonPoints[i].y;
        EXPECT_LE(std::hypot(u, v), 400001.0);
        EXPECT_GE(std::hypot(u, v), 199999.0);
    }
}

struct TiltCase {
    const char* what;
    int shape;
    int filled;
    float size;
    int rotation;
    uint8_t angle;
    DrawOpKind expected;
};
// Source: the tilt test (r >= 5 and |cos(rotation + angle)| >= 0.017), taken
// on the symbol's own radius: a filled figure grows by one pixel for its
// edge, which must not tip a small ellipse into the tilted polygon.
constexpr TiltCase kTiltCases[] = {
    {"r = 4 always upright", kShapeEllipse, 0, 4.0f, 0, 30, DrawOpKind::kEllipse},
    {"filled r = 4 upright like the outline", kShapeEllipse, 1, 4.0f, 0, 30, DrawOpKind::kEllipse},
    {"r = 5 tilts", kShapeEllipse, 0, 5.0f, 0, 30, DrawOpKind::kPolygon},
    {"filled r = 5 tilts like the outline", kShapeEllipse, 1, 5.0f, 0, 30, DrawOpKind::kPolygon},
    {"no angle, unrotated", kShapeEllipse, 0, 8.0f, 0, kNoPositionAngle, DrawOpKind::kEllipse},
    {"no angle, rotated 30", kShapeEllipse, 0, 8.0f, 30, kNoPositionAngle, DrawOpKind::kPolygon},
    {"angle 45", kShapeEllipse, 0, 8.0f, 0, 45, DrawOpKind::kPolygon},
    {"ellbar angle 45", kShapeEllBar, 0, 8.0f, 0, 45, DrawOpKind::kPolygon},
    {"circle r = 4, s = 2 upright", kShapeCircle, 0, 4.0f, 0, 30, DrawOpKind::kEllipse},
    {"filled circle r = 4, s = 2 upright", kShapeCircle, 1, 4.0f, 0, 30, DrawOpKind::kEllipse},
};

TEST_F(SymbolPainterTest, TiltTestChoosesUprightOrPolygon)
{
    for (const TiltCase& c : kTiltCases) {
        SCOPED_TRACE(c.what);
        ViewParams.rotationAngle = c.rotation;
        DrawRecording rec;
        DeviceContext dc(&rec);
        (void)DrawChartSymbol(&dc, 40, 40, c.shape, c.filled, c.size, c.size / 2, 0, c.angle, kRed,
                              kDeviceScreen);
        int figure = -1;   // the first closed figure drawn (a filled symbol may select pens first)
        for (size_t i = 0; i < rec.ops.size() && figure < 0; ++i)
            if (rec.ops[i].kind == DrawOpKind::kEllipse || rec.ops[i].kind == DrawOpKind::kPolygon)
                figure = static_cast<int>(i);
        ASSERT_GE(figure, 0);
        EXPECT_EQ(rec.ops[static_cast<size_t>(figure)].kind, c.expected);
    }
}

TEST_F(SymbolPainterTest, UprightEllipseWithoutAngleIsWiderThanHigh)
{
    const QImage image = DrawOnImage(kShapeEllipse, 0, 10.0f, 5.0f);
    const QRect lit = LitRect(image);
    EXPECT_EQ(lit, QRect(30, 35, 21, 11));   // Ellipse(10, 5): box (30, 35)-(51, 46)
}

TEST_F(SymbolPainterTest, FilledFiguresAreOnePixelLargerAndEdgedInTheOutlineColour)
{
    for (int shape : {kShapeTriangle, kShapeDiamond, kShapeComet}) {
        SCOPED_TRACE(shape);
        const QImage outline = DrawOnImage(shape, 0, 12.0f, 12.0f);
        const QImage filled = DrawOnImage(shape, 1, 12.0f, 12.0f);
        const QRect a = LitRect(outline);
        const QRect b = LitRect(filled);
        EXPECT_EQ(b.width(), a.width() + 2);
        EXPECT_EQ(CountColour(outline, qRgb(0, 255, 0)), 0);
        EXPECT_GT(CountColour(filled, qRgb(0, 255, 0)), 0);   // the edge
        EXPECT_GT(CountColour(filled, qRgb(255, 0, 0)), 0);   // the inside
    }
}

// DBLCIRCLE gap on the screen: trunc(scale x 3), at most r/3, at least 2.
struct GapCase {
    float scale;
    int r;
    int innerRadius;
};
constexpr GapCase kGapCases[] = {
    {1.0f, 6, 4},     // 3 capped at r/3 = 2
    {1.0f, 30, 27},   // 3
    {2.0f, 30, 24},   // 6
    {1.0f, 2, -1},    // gap 2 leaves no inner circle
};

TEST_F(SymbolPainterTest, DoubleCircleGap)
{
    for (const GapCase& c : kGapCases) {
        SCOPED_TRACE(c.r);
        g_screenScale = c.scale;
        DrawRecording rec;
        DeviceContext dc(&rec);
        (void)DrawChartSymbol(&dc, 100, 100, kShapeDblCircle, 0, static_cast<float>(c.r), static_cast<float>(c.r),
                              0, kNoPositionAngle, kRed, kDeviceScreen);
        if (c.innerRadius < 0) {
            EXPECT_EQ(rec.Count(DrawOpKind::kEllipse), 1);
            continue;
        }
        ASSERT_EQ(rec.Count(DrawOpKind::kEllipse), 2);
        EXPECT_EQ(100 - rec.ops[1].points[0].x, c.innerRadius);
    }
}

TEST_F(SymbolPainterTest, StellarWithoutMagnitudeIsATwelfthMagnitudeStar)
{
    g_starSizeBaseMag = 120;   // 12.0 falls in the last class
    DrawRecording rec;
    DeviceContext dc(&rec);
    const int offset = DrawChartSymbol(&dc, 40, 40, kShapeStellar, 1, 4, 4, kNoMagnitude, kNoPositionAngle, kRed,
                                       kDeviceScreen);
    EXPECT_EQ(rec.Count(DrawOpKind::kPixel), 5);   // class 12, the plus
    EXPECT_EQ(offset, 2 + 5);                      // radius + trunc(5 x 1.0)
}

TEST_F(SymbolPainterTest, VarstarLegendSampleIsTheLargestClass)
{
    DrawRecording rec;
    DeviceContext dc(&rec);
    const int offset = DrawChartSymbol(&dc, 40, 40, kShapeVarStar, 1, 4, 4, kNoMagnitude, kNoPositionAngle, kRed,
                                       kDeviceScreen);
    EXPECT_EQ(rec.Count(DrawOpKind::kPixel), 221 + 68);   // class 0 disc and ring
    EXPECT_EQ(offset, 11 + 5);
}

// DBLSTAR bar half-length: 2R, at least R + 3 and at most R + 6 on the
// screen (3 and 6 mm at 1 pixel per millimetre); the class is at most
// count - 5.
struct DoubleStarCase {
    const char* what;
    int classCount;
    int magnitude;
    int barHalf;
};
constexpr DoubleStarCase kDoubleStarCases[] = {
    {"class capped at 8, R 4: 2R = 8 fits", 13, 64, 8},
    {"class 12, R 2: 2R = 4 raised to 2 + 3", 17, 64, 5},
    {"class 0, R 10: 2R = 20 lowered to 10 + 6", 13, -60, 16},
};

TEST_F(SymbolPainterTest, DoubleStarBarLength)
{
    g_starSizeBaseMag = 74;
    for (const DoubleStarCase& c : kDoubleStarCases) {
        SCOPED_TRACE(c.what);
        g_starSizeClassCount[kDeviceScreen] = c.classCount;
        DrawRecording rec;
        DeviceContext dc(&rec);
        const int offset = DrawChartSymbol(&dc, 40, 40, kShapeDblStar, 1, 4, 4, c.magnitude, kNoPositionAngle, kRed,
                                           kDeviceScreen);
        ASSERT_EQ(rec.Count(DrawOpKind::kLine), 1);
        const DrawOp& bar = rec.ops.back();
        EXPECT_EQ(bar.points[0].x, 40 - c.barHalf);
        EXPECT_EQ(bar.points[1].x, 40 + c.barHalf + 1);
        EXPECT_EQ(offset, c.barHalf + 5);
    }
}

TEST_F(SymbolPainterTest, UnknownShapeDrawsAPlainEllipse)
{
    DrawRecording rec;
    DeviceContext dc(&rec);
    (void)DrawChartSymbol(&dc, 40, 40, 24, 0, 6, 3, 0, kNoPositionAngle, kRed, kDeviceScreen);
    ASSERT_EQ(rec.ops.size(), 1u);
    EXPECT_EQ(rec.ops[0].kind, DrawOpKind::kEllipse);
    EXPECT_EQ(rec.ops[0].points[0].x, 34);
    EXPECT_EQ(rec.ops[0].points[1].y, 44);
}

// On a mirrored, rotated chart the rectangle turns the same way as the
// ellipse polygon: the long side of RECTANGLE lies along the major axis of
// ELLIPSE for the same position angle.
TEST_F(SymbolPainterTest, RectangleTurnsLikeTheEllipseOnMirroredRotatedCharts)
{
    for (int mirror : {0, 1}) {
        for (int rotation : {0, 25, 140}) {
            SCOPED_TRACE(mirror * 1000 + rotation);
            ChartState.mirror = mirror;
            ViewParams.rotationAngle = rotation;
            int n = 0;
            int ax = 0, ay = 0, bx = 0, by = 0;
            BuildEllipsePolygon(0, 0, 20, 100, 30.0, &n, &ax, &ay, &bx, &by);
            DrawRecording rec;
            DeviceContext dc(&rec);
            // RECTANGLE passes q + 90 with half-sides (sizeX, sizeY).
            DrawRotatedRectangle(&dc, 0, 0, 100.0, 20.0, 1, 30.0 + 90.0);
            ASSERT_EQ(rec.Count(DrawOpKind::kPolygon), 1);
            const auto& p = rec.ops[0].points;
            // Midpoint of the short side P1-P4 lies at one end of the long axis.
            const double mx = (p[0].x + p[3].x) / 2.0;
            const double my = (p[0].y + p[3].y) / 2.0;
            const double toA = std::hypot(mx - ax, my - ay);
            const double toB = std::hypot(mx - bx, my - by);
            EXPECT_LT(std::min(toA, toB), 2.0);
        }
    }
}

// Half-sizes of deep-sky symbols. Screen style of the defaults; 1 pixel per
// arc second so catalogue thirds of an arc second read as 3 pixels each.
struct DsoSizeCase {
    const char* what;
    uint8_t typeByte;
    uint16_t size1;
    uint16_t size2;
    uint32_t flags;
    float halfX;
    float halfY;
};

TEST_F(SymbolPainterTest, DeepSkySymbolSizes)
{
    g_screenScale = 1.0f;
    for (int e = 0; e < kSymbolElementCount; ++e)
        StyleSet.symbols[kStyleSetActive][e].size = 10.0f;   // m = 5
    StyleSet.symbols[kStyleSetActive][7].shape = kShapePlanetary;
    StyleSet.symbols[kStyleSetActive][4].shape = kShapeCirclePlus;
    g_devicePxPerArcsec[kDeviceScreen] = 1.0f;
    const DsoSizeCase cases[] = {
        {"galaxy below the minimum: m by 0.7 m", 0 << 3, 1, 1, 0, 5.0f, 3.5f},
        {"galaxy wide but thin: minor raised", 0 << 3, 4, 1, 0, 12.0f, 5.0f},
        {"planetary at least m both ways", 7 << 3, 1, 0, 0, 5.0f, 5.0f},
        {"cluster larger than m", 4 << 3, 3, 0, 0, 9.0f, 9.0f},
        {"sizes in 0.05 arc seconds", (4 << 3) | 2, 300, 250, 0, 15.0f, 12.5f},
        {"small 0.05 sizes keep their fraction", (4 << 3) | 2, 130, 0, 0, 6.5f, 6.5f},
        {"bright nebula with contour flag: no minimum", 10 << 3, 1, 1, 8, 3.0f, 3.0f},
        {"quasar: m", 13 << 3, 40, 40, 0, 5.0f, 5.0f},
    };
    for (const DsoSizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        float hx = 0, hy = 0;
        ComputeDsoSymbolSize(c.typeByte, c.size1, c.size2, c.flags, &hx, &hy, kDeviceScreen);
        EXPECT_FLOAT_EQ(hx, c.halfX);
        EXPECT_FLOAT_EQ(hy, c.halfY);
    }
}

TEST_F(SymbolPainterTest, Rc3ScaleAppliesWhenTheTypeByteAsksForIt)
{
    StyleSet.symbols[kStyleSetActive][0].size = 0.0f;
    g_devicePxPerArcsec[kDeviceScreen] = 1.0f;
    ViewParams.rc3ScaleFactor = 0.5f;
    float hx = 0, hy = 0;
    ComputeDsoSymbolSize((0 << 3) | 4, 10, 4, 0, &hx, &hy, kDeviceScreen);
    EXPECT_FLOAT_EQ(hx, 15.0f);
    EXPECT_FLOAT_EQ(hy, 6.0f);
}

TEST_F(SymbolPainterTest, LegendSampleUsesTheElementStyle)
{
    StyleSet.colours[kDeviceScreen][5] = PaletteRgb(1, 2, 3);
    StyleSet.colours[kDeviceScreen][kColourSymbolOutline] = PaletteRgb(9, 9, 9);
    StyleSet.symbols[kDeviceScreen][5] = SymbolStyle{5, 1, 2, kPenSolid, 0, 0, 7.0f, kShapeCircle, 0};
    DrawRecording rec;
    DeviceContext dc(&rec);
    DrawLegendSymbol(&dc, 5, 20, 20, 6.0f, 6.0f, kDeviceScreen);
    ASSERT_EQ(rec.Count(DrawOpKind::kEllipse), 1);
    EXPECT_EQ(rec.ops[0].pen.colour, PaletteRgb(1, 2, 3));
    EXPECT_EQ(rec.ops[0].pen.width, 2);
    EXPECT_EQ(rec.ops[0].brush.style, kBrushNull);   // outline element
    EXPECT_EQ(g_symbolPen.colour, PaletteRgb(9, 9, 9));
    EXPECT_EQ(dc.pen().style, kPenNull);
}

}  // namespace
