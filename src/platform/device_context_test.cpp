// The drawing rules of the device context, pinned on the screen image, and
// the printer and clipboard targets.
#include "platform/device_context.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <gtest/gtest.h>

#include <memory>

#include "platform/colour_font.h"

namespace {

constexpr COLORREF kWhite = PaletteRgb(255, 255, 255);
constexpr COLORREF kRed = PaletteRgb(255, 0, 0);
constexpr COLORREF kBlue = PaletteRgb(0, 0, 255);

// Each test starts on black, so whatever the context paints in another colour can be found by
// looking for pixels that are not black. Black ink on this image is invisible to the helpers
// below.
QImage BlackImage(int w = 64, int h = 64)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(0);
    return image;
}

bool Lit(const QImage& image, int x, int y)
{
    // The mask drops the alpha byte: pixel() reports a black RGB32 pixel as 0xFF000000, which
    // would otherwise count as lit. Any colour but black is lit, so fills and background colours
    // count as well as pen strokes.
    return (image.pixel(x, y) & 0xFFFFFF) != 0;
}

int CountLit(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += Lit(image, x, y) ? 1 : 0;
    return n;
}

QRect LitRect(const QImage& image)
{
    // Starts as a null rectangle, which a union ignores, and stays QRect() when nothing is lit;
    // the "a point" line case compares against exactly that. QRect is inclusive, so right() and
    // bottom() name the last lit pixel, not the one after it.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Lit(image, x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

// Lines: the end point is never painted. Expected: the pixels from the start
// up to the one before the end.
struct LineCase {
    const char* what;
    QPoint from;
    QPoint to;
    // The longer of the two extents, since the line takes one pixel per step along its major axis
    // and leaves out the last. From (0, 0) to (10, 3) that is 10 pixels, x 0 to 9.
    int count;
    QRect lit;
};
// Direction decides which end is missing. From (8, 5) to (2, 5) the pixels are x 8 down to 3, so
// the lit box starts at 3, while the same line drawn rightwards covers 2 to 7. The shallow line is
// already on row 3 at x = 9 (9 * 0.3 = 2.7), hence a height of 4.
const LineCase kLineCases[] = {
    {"horizontal right", {2, 5}, {8, 5}, 6, QRect(2, 5, 6, 1)},
    {"horizontal left", {8, 5}, {2, 5}, 6, QRect(3, 5, 6, 1)},
    {"vertical down", {4, 1}, {4, 9}, 8, QRect(4, 1, 1, 8)},
    {"diagonal", {10, 10}, {20, 20}, 10, QRect(10, 10, 10, 10)},
    {"shallow", {0, 0}, {10, 3}, 10, QRect(0, 0, 10, 4)},
    {"a point", {7, 7}, {7, 7}, 0, QRect()},
};

TEST(DeviceContextTest, LinesExcludeTheirEndPoint)
{
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.what);
        QImage image = BlackImage();
        {
            // The context lives in an inner block so that its painter is finished and gone before
            // the pixels are read. Most tests here are laid out this way.
            DeviceContext dc(&image);
            dc.SelectPen(SolidPen(0, kWhite));
            dc.MoveTo(c.from.x(), c.from.y());
            dc.LineTo(c.to.x(), c.to.y());
            // The end point is not painted but still becomes the current position, which is what
            // lets consecutive LineTo calls join without a gap or a doubled pixel.
            EXPECT_EQ(dc.currentPosition(), c.to);
        }
        EXPECT_EQ(CountLit(image), c.count);
        EXPECT_EQ(LitRect(image), c.lit);
    }
}

TEST(DeviceContextTest, ClosedPolylineWithNotPaintsEveryPixelOnce)
{
    // Inverting twice would leave a dark vertex: each must be hit once.
    QImage image = BlackImage();
    {
        DeviceContext dc(&image);
        dc.SetROP2(kRopNot);
        // The first point is repeated at the end to close the contour. The last segment stops just
        // before (10, 10), so that corner is painted by the first segment alone.
        const DcPoint box[] = {{10, 10}, {30, 10}, {30, 20}, {10, 20}, {10, 10}};
        dc.Polyline(box, 5);
    }
    // Four half-open segments of 20, 10, 20 and 10 pixels give 60. A corner hit twice would turn
    // black again and lower the count; one left out would lower it too.
    EXPECT_EQ(CountLit(image), 2 * 20 + 2 * 10);
    EXPECT_TRUE(Lit(image, 10, 10));
    EXPECT_TRUE(Lit(image, 30, 20));
}

TEST(DeviceContextTest, RubberBandDrawnTwiceLeavesNoTrace)
{
    QImage image = BlackImage();
    // A pixel that is neither black nor white, placed on the line at y = 15, so the test covers
    // inversion of all three channels: (10, 200, 30) becomes (245, 55, 225) and then returns.
    image.setPixel(12, 15, qRgb(10, 200, 30));
    const QImage before = image.copy();
    {
        DeviceContext dc(&image);
        dc.SetROP2(kRopNot);
        dc.SelectBrush(kNullBrush);
        // Within one pass the line crosses the rectangle's edges at x = 5 and x = 39, so those
        // pixels are inverted twice per pass and four times in all. Every pixel touched is hit an
        // even number of times over the two passes, which is why the image must come back exactly.
        for (int pass = 0; pass < 2; ++pass) {
            dc.Rectangle(5, 5, 40, 30);
            dc.MoveTo(0, 15);
            dc.LineTo(60, 15);
        }
    }
    EXPECT_EQ(image, before);
}

// Box rules: with a pen the figure covers (l, t) to (r - 1, b - 1); without a
// pen one pixel less on the right and bottom.
struct BoxCase {
    const char* what;
    bool ellipse;
    bool withPen;
    // QRect stores a width, so r - l fits the exclusive right edge without adjustment. The 9x9 box
    // at (20, 20) means l = 20 and r = 29, and the figure may reach x = 28.
    QRect box;        // l, t, r, b given as (l, t, r - l, b - t)
    // Without a pen there is no edge to paint and only the inside remains: the 9x9 ellipse shrinks
    // to 8x8 and the 10x7 rectangle to 9x6, with the top-left corner unmoved.
    QRect expected;
};
const BoxCase kBoxCases[] = {
    {"ellipse 9x9", true, true, QRect(20, 20, 9, 9), QRect(20, 20, 9, 9)},
    {"ellipse 21x11", true, true, QRect(5, 30, 21, 11), QRect(5, 30, 21, 11)},
    {"ellipse 4x4", true, true, QRect(40, 40, 4, 4), QRect(40, 40, 4, 4)},
    {"ellipse no pen", true, false, QRect(20, 20, 9, 9), QRect(20, 20, 8, 8)},
    {"rectangle", false, true, QRect(3, 4, 10, 7), QRect(3, 4, 10, 7)},
    {"rectangle no pen", false, false, QRect(3, 4, 10, 7), QRect(3, 4, 9, 6)},
};

TEST(DeviceContextTest, EllipseAndRectangleFitTheirBox)
{
    for (const BoxCase& c : kBoxCases) {
        SCOPED_TRACE(c.what);
        QImage image = BlackImage();
        {
            DeviceContext dc(&image);
            dc.SelectPen(c.withPen ? SolidPen(0, kWhite) : kNullPen);
            // The fill is red and the pen white, and both count as lit, so the measured box is
            // that of edge and fill together.
            dc.SelectBrush(SolidBrush(kRed));
            const QRect& b = c.box;
            // The call below adds the width to left() because QRect::right() is left + width - 1;
            // passing right() would make each figure one pixel too small.
            if (c.ellipse)
                dc.Ellipse(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
            else
                dc.Rectangle(b.left(), b.top(), b.left() + b.width(), b.top() + b.height());
        }
        EXPECT_EQ(LitRect(image), c.expected);
    }
}

// The box covers x 10 to 40 and y 20 to 34, so the mirror of x is 10 + 40 - x = 50 - x and that of
// y is 20 + 34 - y = 54 - y. Both sums have to change with the box.
TEST(DeviceContextTest, EllipseIsSymmetric)
{
    QImage image = BlackImage();
    {
        DeviceContext dc(&image);
        dc.SelectPen(SolidPen(0, kWhite));
        dc.SelectBrush(kNullBrush);
        dc.Ellipse(10, 20, 10 + 31, 20 + 15);
    }
    for (int y = 20; y < 35; ++y)
        for (int x = 10; x < 41; ++x) {
            EXPECT_EQ(Lit(image, x, y), Lit(image, 50 - x, y)) << x << "," << y;
            EXPECT_EQ(Lit(image, x, y), Lit(image, x, 54 - y)) << x << "," << y;
        }
}

TEST(DeviceContextTest, WholeArcEqualsTheEllipseOutline)
{
    QImage arc = BlackImage();
    QImage outline = BlackImage();
    {
        DeviceContext dc(&arc);
        dc.SelectPen(SolidPen(0, kWhite));
        // Start and end are the same point, which asks for the whole ellipse rather than an empty
        // arc. The other image uses a null brush because Arc draws no inside, and the two must
        // then agree pixel for pixel.
        dc.Arc(10, 10, 31, 25, 10, 17, 10, 17);
    }
    {
        DeviceContext dc(&outline);
        dc.SelectPen(SolidPen(0, kWhite));
        dc.SelectBrush(kNullBrush);
        dc.Ellipse(10, 10, 31, 25);
    }
    EXPECT_EQ(arc, outline);
}

TEST(DeviceContextTest, QuarterArcRunsCounterClockwise)
{
    // From east (right) to north (top): only the upper right quarter.
    QImage image = BlackImage();
    {
        DeviceContext dc(&image);
        dc.SelectPen(SolidPen(0, kWhite));
        // The box covers 10 to 50, so its centre is (30, 30). The start and end points lie outside
        // the ellipse: only their directions from the centre count, east for (60, 30) and north
        // for (30, 0).
        dc.Arc(10, 10, 51, 51, 60, 30, 30, 0);
    }
    const QRect lit = LitRect(image);
    // One pixel of slack is left around the centre lines. An arc running the other way would cover
    // the remaining three quarters and reach x = 10 and y = 50.
    EXPECT_GE(lit.left(), 29);
    EXPECT_LE(lit.bottom(), 31);
    EXPECT_TRUE(Lit(image, 50, 30));
    EXPECT_TRUE(Lit(image, 30, 10));
}

// Dash patterns of one-pixel pens, first pixels along a horizontal line.
struct DashCase {
    int style;
    const char* pattern;   // '#' painted, '.' gap
};
// Each row shows 26 pixels: 24 hold whole repeats of the pattern (one dash of 18 + 6, or four dots
// of 3 + 3) and the last two show it starting again.
const DashCase kDashCases[] = {
    {kPenDash, "##################......##"},
    {kPenDot, "###...###...###...###...##"},
    {kPenDashDot, "#########......###......##"},
    {kPenDashDotDot, "#########...###...###...##"},
};

TEST(DeviceContextTest, StyledPenPatterns)
{
    for (const DashCase& c : kDashCases) {
        SCOPED_TRACE(c.style);
        QImage image = BlackImage();
        {
            DeviceContext dc(&image);
            // Needed for the gaps to be seen: in the default opaque mode they would be filled with
            // the white background colour and count as lit.
            dc.SetBkMode(kTransparent);
            dc.SelectPen(Pen{c.style, 1, kWhite});
            dc.MoveTo(0, 3);
            dc.LineTo(60, 3);
        }
        std::string got;
        for (int x = 0; x < 26; ++x)
            got += Lit(image, x, 3) ? '#' : '.';
        EXPECT_EQ(got, c.pattern);
    }
}

TEST(DeviceContextTest, OpaqueBackgroundFillsTheGapsOfStyledPens)
{
    QImage image = BlackImage();
    {
        DeviceContext dc(&image);
        dc.SetBkColor(kBlue);
        dc.SelectPen(Pen{kPenDot, 0, kWhite});
        dc.MoveTo(0, 3);
        dc.LineTo(12, 3);
    }
    // The dot pattern is three on, three off, so x = 0 is the first pen pixel and x = 3 the first
    // gap pixel, which takes the blue background colour.
    EXPECT_EQ(image.pixel(0, 3) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(3, 3) & 0xFFFFFF, 0x0000FFu);
}

TEST(DeviceContextTest, WideStyledPenDrawsSolid)
{
    QImage image = BlackImage();
    {
        DeviceContext dc(&image);
        dc.SetBkMode(kTransparent);
        dc.SelectPen(Pen{kPenDot, 3, kWhite});
        dc.MoveTo(5, 10);
        dc.LineTo(40, 10);
    }
    // The range stays a few pixels inside the ends at 5 and 40, so the check does not depend on
    // how a wide pen caps its line. Dots of any length would leave a dark pixel in it.
    for (int x = 8; x < 38; ++x)
        EXPECT_TRUE(Lit(image, x, 10)) << x;
    EXPECT_TRUE(Lit(image, 20, 9));
    EXPECT_TRUE(Lit(image, 20, 11));
}

TEST(DeviceContextTest, WindingFillsTheCentreOfAStarAlternateDoesNot)
{
    // Each edge skips a corner, so the outline crosses itself and goes round the centre twice.
    // Winding fills there because 2 is not zero; alternate leaves a hole because 2 is even. The
    // points of the star are enclosed once and are filled in both modes.
    const DcPoint star[] = {{32, 2}, {50, 60}, {3, 22}, {61, 22}, {14, 60}};
    for (int mode : {kWinding, kAlternate}) {
        QImage image = BlackImage();
        {
            DeviceContext dc(&image);
            dc.SelectPen(kNullPen);
            dc.SelectBrush(SolidBrush(kWhite));
            dc.SetPolyFillMode(mode);
            dc.Polygon(star, 5);
        }
        EXPECT_EQ(Lit(image, 32, 33), mode == kWinding);
        EXPECT_TRUE(Lit(image, 32, 10));   // a point of the star
    }
}

TEST(DeviceContextTest, SetPixelIgnoresTheRasterOperationAndHonoursTheClip)
{
    QImage image = BlackImage();
    {
        DeviceContext dc(&image);
        dc.SetROP2(kRopNot);
        dc.SetPixel(5, 5, kRed);
        // GetPixel returns the colour with the palette flag clear, so the flag byte of PaletteRgb
        // is masked off before comparing. Red here also shows that NOT was not applied, as
        // inverting black would give white.
        EXPECT_EQ(dc.GetPixel(5, 5), PaletteRgb(255, 0, 0) & 0x00FFFFFFu);
        // The right and bottom edges are excluded, so (10, 10) and (19, 19) are the outermost
        // pixels still painted, while x = 9 and x = 20 fall just outside.
        dc.SetClipRect(10, 10, 20, 20);
        dc.SetPixel(9, 15, kRed);
        dc.SetPixel(20, 15, kRed);
        dc.SetPixel(10, 10, kRed);
        dc.SetPixel(19, 19, kRed);
        dc.ClearClip();
        dc.SetPixel(63, 63, kRed);
        dc.SetPixel(64, 64, kRed);   // outside the image: ignored
    }
    // The four are (5, 5), (10, 10), (19, 19) and (63, 63).
    EXPECT_EQ(CountLit(image), 4);
    EXPECT_FALSE(Lit(image, 9, 15));
    EXPECT_FALSE(Lit(image, 20, 15));
}

TEST(DeviceContextTest, ClipRegionLimitsLinesAndFills)
{
    QImage image = BlackImage();
    {
        DeviceContext dc(&image);
        dc.SetClipRegion(QRegion(0, 0, 10, 64) + QRegion(30, 0, 10, 64));
        dc.SelectPen(SolidPen(0, kWhite));
        dc.MoveTo(0, 5);
        dc.LineTo(64, 5);
        dc.FillRect(0, 20, 64, 22, SolidBrush(kWhite));
    }
    // The two clip strips are 10 pixels wide each, so the line keeps 20 pixels and the fill keeps
    // 20 on each of rows 20 and 21.
    EXPECT_EQ(CountLit(image), 20 + 40);
    EXPECT_FALSE(Lit(image, 20, 5));
    EXPECT_TRUE(Lit(image, 35, 21));
}

// Lines that start or end far outside the image and its clip: each pixel
// inside must be the one the same line draws on an image large enough to
// hold the whole of it (shifted there by the viewport origin), with the dash
// pattern in step. Segments run on from one another in one polyline, so a
// pattern miscounted over the part outside shows in the next segment.
struct FarLineCase {
    const char* what;
    int style;
    int bkMode;
    QRegion clip;        // small-image coordinates; empty for none
    DcPoint points[3];
};
// The dash phase has to survive the invisible part. The steep dash line starts at y = -800 and
// reaches the image 800 steps later; with a period of 24 that is 33 whole repeats and 8 steps, so
// row 0 must fall inside the 18-pixel dash.
const FarLineCase kFarLineCases[] = {
    {"shallow through, solid", kPenSolid, kTransparent, QRegion(), {{-900, 10}, {900, 50}, {30, -700}}},
    {"steep through, dash", kPenDash, kTransparent, QRegion(), {{20, -800}, {45, 860}, {-300, 31}}},
    {"dot with opaque gaps, clipped", kPenDot, kOpaque, QRegion(8, 6, 40, 30), {{-700, -650}, {700, 700}, {5, 60}}},
    {"dash-dot, two clip boxes", kPenDashDot, kOpaque, QRegion(0, 0, 20, 64) + QRegion(40, 10, 24, 30),
     {{-500, 33}, {600, 20}, {-100, -400}}},
    {"right to left, bottom to top", kPenDashDotDot, kTransparent, QRegion(), {{800, 63}, {-800, 1}, {61, 900}}},
    {"missing the image", kPenDash, kOpaque, QRegion(), {{-900, -10}, {900, -20}, {10, 10}}},
};

TEST(DeviceContextTest, LinesFarBeyondTheImageMatchTheWholeLine)
{
    // Must be larger than the greatest distance in the table, 900, so that the shifted polyline
    // lies wholly inside the large image. A case reaching farther needs a larger shift, or the
    // reference image would itself be cut off.
    constexpr int kShift = 1000;
    for (const FarLineCase& c : kFarLineCases) {
        SCOPED_TRACE(c.what);
        // One routine draws both images, so pen, colours and points cannot differ between them;
        // only the clip and the viewport origin do.
        auto draw = [&c](DeviceContext& dc) {
            dc.SetBkMode(c.bkMode);
            dc.SetBkColor(kBlue);
            dc.SelectPen(Pen{c.style, 1, kWhite});
            dc.Polyline(c.points, 3);
        };
        QImage small = BlackImage();
        {
            DeviceContext dc(&small);
            // An empty region in the table stands for "no clip" and is therefore not handed to the
            // context.
            if (!c.clip.isEmpty())
                dc.SetClipRegion(c.clip);
            draw(dc);
        }
        QImage large = BlackImage(2 * kShift + 64, 2 * kShift + 64);
        {
            DeviceContext dc(&large);
            dc.SetViewportOrg(kShift, kShift);
            draw(dc);
        }
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const bool inside = c.clip.isEmpty() || c.clip.contains(QPoint(x, y));
                // The large image is drawn without a clip, so the clip is applied here instead:
                // pixels outside it must have kept the black of the untouched image.
                const QRgb expected = inside ? large.pixel(x + kShift, y + kShift) : qRgb(0, 0, 0);
                // ASSERT ends the test at the first wrong pixel; a shifted pattern would otherwise
                // report hundreds.
                ASSERT_EQ(small.pixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(DeviceContextTest, ViewportAndWindowOriginsShiftDrawing)
{
    QImage image = BlackImage();
    {
        DeviceContext dc(&image);
        dc.SetViewportOrg(10, 20);
        dc.SetWindowOrg(3, 4);
        dc.SetPixel(0, 0, kWhite);
        // GetPixel takes logical coordinates like SetPixel, so the same (0, 0) finds the pixel. On
        // the image it is at (0 - 3 + 10, 0 - 4 + 20) = (7, 16).
        EXPECT_EQ(dc.GetPixel(0, 0), 0x00FFFFFFu);
    }
    EXPECT_TRUE(Lit(image, 7, 16));
    EXPECT_EQ(CountLit(image), 1);
}

TEST(DeviceContextTest, FrameRectDrawsTheEdgeOfTheBox)
{
    QImage image = BlackImage();
    {
        DeviceContext dc(&image);
        dc.FrameRect(2, 3, 12, 9, SolidBrush(kBlue));
    }
    EXPECT_EQ(LitRect(image), QRect(2, 3, 10, 6));
    // The box is 10 by 6 and the frame one pixel thick: two full rows of 10, and two columns of
    // the 4 rows between them.
    EXPECT_EQ(CountLit(image), 2 * 10 + 2 * 4);
}

// Text alignment: the lit text lies on the side of the reference point the
// alignment names.
struct AlignCase {
    const char* what;
    int align;
    bool rightOfX;     // text starts at or right of x
    bool leftOfX;      // text ends at or left of x
    bool belowY;       // text top at or below y
    bool aboveY;       // text bottom at or above y
};
const AlignCase kAlignCases[] = {
    {"left top", kTaLeft | kTaTop, true, false, true, false},
    {"right top", kTaRight | kTaTop, false, true, true, false},
    {"left bottom", kTaLeft | kTaBottom, true, false, false, true},
    {"right baseline", kTaRight | kTaBaseline, false, true, false, true},
};

TEST(DeviceContextTest, TextAlignmentPlacesTheReferencePoint)
{
    for (const AlignCase& c : kAlignCases) {
        SCOPED_TRACE(c.what);
        QImage image = BlackImage(200, 100);
        {
            DeviceContext dc(&image);
            dc.SelectFont(MakeLogFont("Arial", -16, 400));
            dc.SetTextColor(kWhite);
            // Leaves only the glyphs lit. With the opaque default the whole cell would be
            // measured, and the baseline case would fail on the part of the cell below the
            // baseline.
            dc.SetBkMode(kTransparent);
            dc.SetTextAlign(c.align);
            // Capitals without descenders, so with baseline alignment the lowest lit row can be
            // held against y = 50.
            dc.TextOut(100, 50, "MAX");
        }
        const QRect lit = LitRect(image);
        // An empty result has right() and bottom() of -1 and would pass the "left of" and "above"
        // checks, so it is ruled out first.
        ASSERT_FALSE(lit.isEmpty());
        if (c.rightOfX) {
            EXPECT_GE(lit.left(), 100);
        }
        if (c.leftOfX) {
            EXPECT_LE(lit.right(), 100);
        }
        if (c.belowY) {
            EXPECT_GE(lit.top(), 50);
        }
        if (c.aboveY) {
            EXPECT_LE(lit.bottom(), 50);
        }
        EXPECT_GT(lit.width(), 16);
    }
}

TEST(DeviceContextTest, CentredOpaqueTextFillsItsCell)
{
    QImage image = BlackImage(200, 100);
    QSize extent;
    {
        DeviceContext dc(&image);
        dc.SelectFont(MakeLogFont("Arial", -16, 400));
        dc.SetTextColor(kWhite);
        dc.SetBkColor(kBlue);
        dc.SetTextAlign(kTaCenter | kTaTop);
        extent = dc.GetTextExtent("WWW");
        dc.TextOut(100, 20, "WWW");
    }
    const QRect lit = LitRect(image);
    // The background mode is still the opaque default, so the lit area is the blue cell rather
    // than the glyphs, and it must match the extent measured in the same font.
    EXPECT_EQ(lit.width(), extent.width());
    EXPECT_EQ(lit.height(), extent.height());
    EXPECT_EQ(lit.top(), 20);
    // One pixel of slack, since a cell of even width has no middle pixel.
    EXPECT_LE(std::abs(lit.center().x() - 100), 1);
}

// A recording keeps the cell each text covers: the same cell the opaque
// background fills, for each alignment.
TEST(DeviceContextTest, RecordedTextBoxIsTheFilledCell)
{
    const int32_t alignments[] = {kTaLeft | kTaTop, kTaCenter | kTaTop, kTaRight | kTaBaseline,
                                  kTaLeft | kTaBottom};
    for (int32_t align : alignments) {
        QImage image = BlackImage(200, 100);
        DrawRecording recording;
        {
            DeviceContext dc(&image);
            // With a recording attached to a painting context, the one TextOut below both paints
            // and records, so the two boxes come from the same call.
            dc.SetRecording(&recording);
            dc.SelectFont(MakeLogFont("Arial", -16, 400));
            dc.SetTextColor(kWhite);
            dc.SetBkColor(kBlue);
            dc.SetTextAlign(align);
            dc.TextOut(100, 50, "M 42");
        }
        ASSERT_EQ(recording.Count(DrawOpKind::kText), 1) << align;
        const std::array<int32_t, 4>& box = recording.ops.back().box;
        const QRect lit = LitRect(image);
        EXPECT_EQ(box[0], lit.left()) << align;
        EXPECT_EQ(box[1], lit.top()) << align;
        // The recorded box excludes its right and bottom edges, while QRect::right() and bottom()
        // are the last lit pixels, hence the + 1.
        EXPECT_EQ(box[2], lit.right() + 1) << align;
        EXPECT_EQ(box[3], lit.bottom() + 1) << align;
    }
}

// Text and the background mode on every device. Each case first draws a
// figure while the mode is still the default opaque one (as a layer's fill
// or line leaves it), then switches the mode and writes red text on a white
// background colour over black. Transparent: every pixel is black or a shade
// of the red text (no white box). Opaque: the whole text cell takes the
// background colour, with the glyphs on it. The printer and clipboard cases
// draw through the same code on an antialiased image.
constexpr int kScreenDevice = 0;
constexpr int kPrinterDevice = 1;
constexpr int kClipboardDevice = 2;

struct TextBackgroundCase {
    const char* what;
    int device;
    int mode;
};
const TextBackgroundCase kTextBackgroundCases[] = {
    {"screen, transparent", kScreenDevice, kTransparent},
    {"printer, transparent", kPrinterDevice, kTransparent},
    {"clipboard, transparent", kClipboardDevice, kTransparent},
    {"screen, opaque", kScreenDevice, kOpaque},
    {"printer, opaque", kPrinterDevice, kOpaque},
    {"clipboard, opaque", kClipboardDevice, kOpaque},
};

TEST(DeviceContextTest, TextHonoursTheBackgroundModeOnEveryDevice)
{
    for (const TextBackgroundCase& c : kTextBackgroundCases) {
        SCOPED_TRACE(c.what);
        QImage image = BlackImage(240, 60);
        QSize extent;
        {
            // The one-argument constructor selects the screen rules; the other takes the same
            // image as a plain paint device and so goes down the antialiased printer and clipboard
            // path. The pointer lets both share the calls that follow.
            std::unique_ptr<DeviceContext> dc = c.device == kScreenDevice
                                                    ? std::make_unique<DeviceContext>(&image)
                                                    : std::make_unique<DeviceContext>(&image, c.device);
            dc->SelectPen(kNullPen);
            dc->SelectBrush(kBlackBrush);
            dc->Rectangle(0, 0, 10, 10);   // black on black: leaves the painter in the opaque mode
            dc->SelectFont(MakeLogFont("Arial", -20, 400));
            dc->SetBkColor(kWhite);
            dc->SetTextColor(kRed);
            dc->SetBkMode(c.mode);
            extent = dc->GetTextExtent("Orvantis W");
            dc->TextOut(20, 20, "Orvantis W");
        }
        const QRect cell(20, 20, extent.width(), extent.height());
        int white = 0;
        int blackInCell = 0;
        int foreign = 0;   // neither black, nor red on black, nor red on white
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                const int r = qRed(p), g = qGreen(p), b = qBlue(p);
                white += (r == 255 && g == 255 && b == 255) ? 1 : 0;
                if (cell.contains(x, y) && (p & 0xFFFFFF) == 0)
                    ++blackInCell;
                // Antialiased edges are blends, so shades are accepted: red over black keeps green
                // and blue at 0, and red over white keeps red at 255 with green and blue equal, as
                // in (255, 128, 128). White itself fits the second form, which is why that form is
                // accepted in opaque mode only.
                const bool redOnBlack = g == 0 && b == 0;
                const bool redOnWhite = r == 255 && g == b;
                if (!redOnBlack && !(c.mode == kOpaque && redOnWhite))
                    ++foreign;
            }
        }
        EXPECT_EQ(foreign, 0);
        if (c.mode == kTransparent) {
            EXPECT_EQ(white, 0) << "no pixel of the background colour";
            EXPECT_GT(CountLit(image), 20) << "the glyphs are drawn";
        } else {
            EXPECT_EQ(blackInCell, 0) << "the whole cell is filled";
            EXPECT_EQ(image.pixel(cell.left(), cell.top()) & 0xFFFFFF, 0xFFFFFFu);
            EXPECT_EQ(image.pixel(cell.right(), cell.bottom()) & 0xFFFFFF, 0xFFFFFFu);
            // cell.right() is the last column inside, so this samples the second column outside
            // and leaves one for a soft edge.
            EXPECT_EQ(image.pixel(cell.right() + 2, cell.top()) & 0xFFFFFF, 0u) << "nothing right of the cell";
        }
    }
}

TEST(DeviceContextTest, RecordingKeepsDeviceCoordinatesAndState)
{
    DrawRecording rec;
    DeviceContext dc(&rec, 1);
    dc.SetViewportOrg(100, 0);
    dc.SelectPen(Pen{kPenDash, 1, kRed});
    dc.MoveTo(1, 2);
    dc.LineTo(3, 4);
    dc.SelectFont(MakeLogFont("Symbol", -12, 400));
    // The character set is what turns Latin letters into Greek ones, so it is set explicitly on a
    // copy of the current font.
    LogFont greek = dc.font();
    greek.lfCharSet = kSymbolCharSet;
    dc.SelectFont(greek);
    dc.TextOut(0, 0, "abg");
    // State setters and MoveTo add no entry, so only the line and the text are recorded. ASSERT
    // guards the indexing below.
    ASSERT_EQ(rec.ops.size(), 2u);
    EXPECT_EQ(rec.ops[0].kind, DrawOpKind::kLine);
    // Points are stored after the origin shift: logical x = 1 with the viewport at 100 gives 101.
    // Clearing or changing the origin later does not alter them.
    EXPECT_EQ(rec.ops[0].points[0].x, 101);
    EXPECT_EQ(rec.ops[0].points[1].y, 4);
    EXPECT_EQ(rec.ops[0].pen.style, kPenDash);
    // The recording holds the text as shown, after the Greek substitution, not the bytes passed
    // in.
    EXPECT_EQ(rec.ops[1].text, QString::fromUtf8("αβγ"));
}

TEST(DeviceContextTest, PrinterTargetWritesAPdf)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        // Declared after the writer, so it is destroyed before it; the painter must not outlive
        // its paint device.
        DeviceContext dc(&writer, 1);
        dc.SelectPen(SolidPen(3, kRed));
        dc.Ellipse(100, 100, 400, 300);
        dc.TextOut(100, 400, "Orvantis");
        // End() is called while the writer still exists, because the PDF is complete only once
        // painting has finished. Its result also reports a failed device.
        EXPECT_TRUE(dc.End());
    }
    EXPECT_TRUE(buffer.data().startsWith("%PDF"));
    EXPECT_GT(buffer.data().size(), 500);
}

TEST(DeviceContextTest, ClipboardTargetWritesSvg)
{
    QBuffer buffer;
    {
        QSvgGenerator svg;
        // The buffer is not opened first as in the PDF test: QSvgGenerator opens its output device
        // itself when painting begins.
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(200, 200));
        DeviceContext dc(&svg, 2);
        dc.SelectPen(SolidPen(1, kBlue));
        dc.Rectangle(10, 10, 50, 50);
        EXPECT_TRUE(dc.End());
    }
    EXPECT_TRUE(buffer.data().contains("<svg"));
}

}  // namespace

TEST(DeviceContextTest, RestoreDcBringsBackTheSavedState)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    DeviceContext dc(&image);
    dc.SelectPen(SolidPen(1, PaletteRgb(255, 0, 0)));
    dc.SetWindowOrg(3, 4);
    // With the window origin at (3, 4) this rectangle covers device x -3 to 6 and y -4 to 5. The
    // origin is therefore set before the clip; the other order would give a different device area.
    dc.SetClipRect(0, 0, 10, 10);
    EXPECT_EQ(dc.SaveDC(), 1);
    dc.SelectPen(kWhitePen);
    dc.SetWindowOrg(-20, -20);
    // Pen, origin and clip are all changed to values that would make the checks below fail if any
    // one of them were not restored.
    dc.SetDeviceClipRegion(QRegion(30, 30, 5, 5));
    EXPECT_EQ(dc.RestoreDC(-1), 0);
    EXPECT_EQ(dc.pen().colour, PaletteRgb(255, 0, 0));
    // The clip is the saved one: a pixel at device (20, 20) stays white.
    dc.SetPixel(23, 24, kPaletteBlack);
    // Logical (23, 24) less the restored origin (3, 4) is device (20, 20), outside the saved clip.
    // The image can be read while the context is alive because single pixels are set directly in
    // it.
    EXPECT_EQ(image.pixel(20, 20), qRgb(255, 255, 255));
    dc.SetPixel(5, 6, kPaletteBlack);   // device (2, 2), inside the saved clip
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(dc.RestoreDC(-1), 0);   // nothing left to restore
}

TEST(DeviceContextTest, InsideFramePenStaysInsideTheBox)
{
    // A 6-pixel inside-frame rim on a 40-pixel box: nothing outside the box.
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    DeviceContext dc(&image);
    // A 6-pixel pen centred on the edge would spill about 3 pixels over it; the inside-frame style
    // moves the whole stroke inwards.
    dc.SelectPen(Pen{kPenInsideFrame, 6, kPaletteBlack});
    dc.SelectBrush(kWhiteBrush);
    dc.Ellipse(10, 10, 50, 50);
    for (int y = 0; y < 60; ++y) {
        // Columns 9 and 50 are the first ones outside the box, which covers 10 to 49. The check at
        // (10, 30) below makes sure the rim still touches the edge instead of being drawn too far
        // in.
        EXPECT_EQ(image.pixel(9, y), qRgb(255, 255, 255)) << y;
        EXPECT_EQ(image.pixel(50, y), qRgb(255, 255, 255)) << y;
    }
    EXPECT_EQ(image.pixel(10, 30), qRgb(0, 0, 0));
}

TEST(DeviceContextTest, TextMetricsSplitTheCell)
{
    DrawRecording rec;
    // Font measures need no drawing surface, so a context that only records can answer them.
    DeviceContext dc(&rec, 1);
    dc.SelectFont(MakeLogFont("Arial", -40, 400));
    const TextMetrics m = dc.GetTextMetrics();
    EXPECT_EQ(m.height, m.ascent + m.descent);
    // The bounds are loose because exact measures depend on the font face in use. The height of
    // -40 asks for an em of 40 units, and the internal leading is what the cell adds to that.
    EXPECT_GT(m.ascent, 25);
    EXPECT_GE(m.internalLeading, 0);
    EXPECT_LT(m.internalLeading, 15);
}
