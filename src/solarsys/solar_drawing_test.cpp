// Drawing the Sun, Moon and planets: phases, the size thresholds, pictures,
// labels and the plotted positions.
#include "solarsys/solar_drawing.h"

#include <QImage>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "chart/render_test_support.h"
#include "chart/symbol_painters.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/colour_font.h"
#include "platform/device_context.h"
#include "settings/view_params.h"
#include "solarsys/planet_pictures.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_plot_tables.h"

namespace {

// Opaque black. Comparisons with it OR in 0xFF000000 on the pixel side, so only the colour bytes
// decide, and a pixel that differs has been painted.
constexpr uint32_t kBackground = 0xFF000000u;

// The drawers read global state (ViewParams, ChartState, g_solarBodies, the plot tables) and
// picture files from the working directory. Each test therefore starts from ResetWithStyles and
// leaves no picture behind.
class SolarDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { render_test::ResetWithStyles(); }
    void TearDown() override
    {
        // Removing a name that does not exist is not an error, so tests that write no pictures
        // pass through here too. A leftover pair would break the test that first expects Jupiter
        // without pictures.
        for (const char* f : {"!jup30.bmp", "_jup30.bmp"})
            std::filesystem::remove(f);
    }
};

QImage BlackImage(int w = 200, int h = 200)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

// With blackDisc it writes a mask, a black disc on white, and ignores colour; otherwise an image,
// a coloured disc on black. ANDing the mask clears the disc and keeps the surroundings, then the
// image fills the hole while its black corners add nothing. A failed ASSERT returns from this
// helper only, which is why it must return void.
void WritePicture(const char* name, uint32_t colour, bool blackDisc)
{
    QImage p(30, 30, QImage::Format_RGB32);
    p.fill(blackDisc ? 0xFFFFFFFFu : 0xFF000000u);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if ((x - 15) * (x - 15) + (y - 15) * (y - 15) < 15 * 15)
                p.setPixel(x, y, blackDisc ? 0xFF000000u : colour);
    ASSERT_EQ(WriteFileAtomically(name, EncodePictureBitmap(p)), kWriteOk);
}

// Lit pixels of a 100-pixel Moon (the body colour, outline included) and the
// mean x offset of those pixels from the centre.
TEST_F(SolarDrawingTest, PhasedDiscLightsTheFractionOnTheSunwardSide)
{
    struct Row {
        int illumination;
        int elongationSign;
        int mirror;
        int expectedSide;   // +1 right, -1 left: east elongation puts the Sun west (right, unmirrored)
    };
    // The rows cover crescents (10, 30), the half disc (50) and gibbous phases (70, 90), since the
    // terminator bulges to opposite sides below and above 50 percent. Negative elongation and
    // mirror each swap the lit side, so {30, -1, 1, 1} swaps twice and ends on the right.
    const Row rows[] = {
        {10, 1, 0, 1}, {10, -1, 0, -1}, {10, 1, 1, -1}, {30, -1, 1, 1},
        {50, 1, 0, 1}, {70, -1, 0, -1}, {90, 1, 0, 1},  {90, 1, 1, -1},
    };
    const uint32_t moon = ColourToPixel(ElementColour(kDeviceScreen, kElementFirstBody + kBodyMoon));
    for (const Row& row : rows) {
        // Set on every row, because the value is global and would otherwise carry over from the
        // row before.
        ChartState.mirror = row.mirror;
        QImage image = BlackImage();
        {
            DeviceContext dc(&image);
            DrawPhasedDisc(&dc, kDeviceScreen, 100, 100, 50, kBodyMoon,
                           static_cast<int16_t>(row.elongationSign * 900), static_cast<uint8_t>(row.illumination));
        }
        int lit = 0;
        double sumX = 0.0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) | 0xFF000000u) == (moon | 0xFF000000u)) {
                    ++lit;
                    // Signed offsets from the centre column cancel on a symmetric disc, so the
                    // sign of the sum tells which side is lit.
                    sumX += x - 100;
                }
        // About 7854 pixels for radius 50. The 10 percent row should light about 785 of them, and
        // the tolerance accepts roughly 550 to 1021.
        const double disc = M_PI * 50.0 * 50.0;
        SCOPED_TRACE(row.illumination);
        SCOPED_TRACE(row.mirror);
        // Tolerance 3 % of the disc: the outline pixels and the rounding of the terminator.
        EXPECT_NEAR(lit / disc, row.illumination / 100.0, 0.03);
        EXPECT_EQ(sumX > 0 ? 1 : -1, row.expectedSide);
    }
}

TEST_F(SolarDrawingTest, DarkAndFullDiscs)
{
    // Filled mode at 1 % shows only the grey outline; hollow mode (night
    // vision) a cross-hatched disc; 99 % a full disc.
    const uint32_t grey = 0xFF808080u;
    QImage dark = BlackImage();
    {
        DeviceContext dc(&dark);
        DrawPhasedDisc(&dc, kDeviceScreen, 100, 100, 40, kBodyMoon, 900, 1);
    }
    // (100, 60) is the top of the circle, 40 above the centre, so it lies on the outline; the
    // centre checked next must stay unpainted.
    EXPECT_EQ(dark.pixel(100, 60) | 0xFF000000u, grey);
    EXPECT_EQ(dark.pixel(100, 100) | 0xFF000000u, kBackground);

    QImage full = BlackImage();
    {
        DeviceContext dc(&full);
        DrawPhasedDisc(&dc, kDeviceScreen, 100, 100, 40, kBodyMoon, 900, 99);
    }
    // Points 30 pixels left and right of the centre, both well inside the radius of 40. Checking
    // both sides shows that the whole disc is lit and not just the sunward part.
    EXPECT_NE(full.pixel(70, 100) | 0xFF000000u, kBackground);
    EXPECT_NE(full.pixel(130, 100) | 0xFF000000u, kBackground);

    ViewParams.nightVision = 1;
    // Recorded operations are checked here instead of pixels, because the brush style can be read
    // from them directly. The ASSERT on the ellipse count also guarantees that ops is not empty
    // before back() is called.
    DrawRecording rec;
    DeviceContext dc(&rec);
    DrawPhasedDisc(&dc, kDeviceScreen, 100, 100, 40, kBodyMoon, 900, 1);
    ASSERT_EQ(rec.Count(DrawOpKind::kEllipse), 1);
    EXPECT_EQ(rec.ops.back().brush.style, kBrushHatched);
}

TEST_F(SolarDrawingTest, SizeThresholdsChooseDiscSymbolOrPictures)
{
    WritePicture("!jup30.bmp", 0, true);
    WritePicture("_jup30.bmp", 0xFFC08040u, false);
    struct Row {
        int body;
        float radius;
        int polygons;   // a phased disc draws its lit part as a polygon
        int pictures;   // DrawSolarBodySymbol's result (source: the radius rules)
    };
    // Pairs just below and exactly at kPhasedDiscMinRadius (6) and kPictureMinRadius (10): the
    // limits are inclusive, and 5.9 or 9.9 must not be rounded up to them. Illumination 50 gives
    // the phased disc a lit part to draw as a polygon.
    const Row rows[] = {
        {kBodyMoon, 5.9f, 0, 0}, {kBodyMoon, 6.0f, 1, 0}, {kBodyVenus, 6.0f, 1, 0},
        {kBodyJupiter, 9.9f, 0, 0}, {kBodyJupiter, 10.0f, 0, 1},
    };
    for (const Row& row : rows) {
        DrawRecording rec;
        QImage image = BlackImage();
        DeviceContext dc(&image);
        dc.SetRecording(&rec);
        const int pictures = DrawSolarBodySymbol(&dc, row.body, 100, 100, row.radius, 900, 50, kDeviceScreen);
        SCOPED_TRACE(row.radius);
        EXPECT_EQ(rec.Count(DrawOpKind::kPolygon), row.polygons);
        EXPECT_EQ(pictures, row.pictures);
    }
    // Body 10 is out of range and the context is null, so the body number has to be checked before
    // the context is used.
    EXPECT_EQ(DrawSolarBodySymbol(nullptr, 10, 0, 0, 5.0f, 0, 0, kDeviceScreen), 0);
}

TEST_F(SolarDrawingTest, PicturesPresentAbsentOrMaskOnly)
{
    const uint32_t jupiter = 0xFFC08040u;
    const auto draw = [](QImage* image) {
        DeviceContext dc(image);
        return DrawSolarBodySymbol(&dc, kBodyJupiter, 100, 100, 20.0f, 900, 100, kDeviceScreen);
    };
    // Absent: the symbol.
    QImage none = BlackImage();
    EXPECT_EQ(draw(&none), 0);

    // Both: the image inside the disc, the sky kept outside it.
    WritePicture("!jup30.bmp", 0, true);
    WritePicture("_jup30.bmp", jupiter, false);
    QImage both = BlackImage();
    // 18 pixels from the centre on both axes is a distance of about 25.5: outside the disc of
    // radius 20 but still inside its 40-pixel square, where only the white part of the mask keeps
    // the star.
    both.setPixel(82, 82, 0xFF0000FFu);   // a star near the corner of the square
    EXPECT_EQ(draw(&both), 1);
    EXPECT_EQ(both.pixel(100, 100), jupiter);
    EXPECT_EQ(both.pixel(82, 82), 0xFF0000FFu);

    // Mask only: the mask is drawn and the symbol over it.
    std::filesystem::remove("_jup30.bmp");
    QImage mask = BlackImage();
    // A coloured background is needed, because ANDing a mask onto black would change nothing
    // visible.
    mask.fill(0xFF204060u);
    EXPECT_EQ(draw(&mask), 0);
    EXPECT_NE(mask.pixel(100, 100), 0xFF204060u);
}

TEST_F(SolarDrawingTest, PrinterGetsMaskAndImageComposed)
{
    // The printer cannot AND and OR: the mask turns into transparency.
    WritePicture("!jup30.bmp", 0, true);
    WritePicture("_jup30.bmp", 0xFFC08040u, false);
    QImage page(200, 200, QImage::Format_ARGB32);
    page.fill(0xFF0000FFu);
    {
        DeviceContext dc(&page, kDevicePrinter);
        // The mask call must come before the image call, which uses it as transparency. The
        // results differ: 30 equals the side of the picture file, 60 the requested size.
        EXPECT_EQ(DrawBitmapFile(&dc, kDevicePrinter, "!jup30.bmp", 100, 100, 60, kBitmapAnd), 30);
        EXPECT_EQ(DrawBitmapFile(&dc, kDevicePrinter, "_jup30.bmp", 100, 100, 60, kBitmapPaint), 60);
        ASSERT_TRUE(dc.End());
    }
    EXPECT_EQ(page.pixel(100, 100), 0xFFC08040u);   // the planet
    // 28 pixels off on both axes is about 39.6 from the centre, beyond the disc radius of 30 but
    // inside the 60-pixel square.
    EXPECT_EQ(page.pixel(72, 72), 0xFF0000FFu);     // the corner of the square keeps the page
}

TEST_F(SolarDrawingTest, DamagedPicturesAreRefused)
{
    QImage p(8, 8, QImage::Format_RGB32);
    p.fill(0xFFFFFFFFu);
    const std::vector<uint8_t> good = EncodePictureBitmap(p);
    struct Row {
        const char* what;
        size_t offset;      // byte changed (ignored when keep is shorter)
        uint32_t value;     // new 32-bit value
        size_t keep;        // bytes kept of the file
        int drawn;
    };
    // Offsets follow the BMP headers: 2 file size, 14 header size, 22 height, 30 compression. A
    // negative height means rows stored top-down, and 64 rows need more bytes than the 8 stored.
    // Thirty bytes end inside the headers.
    const Row rows[] = {
        {"good", 0, 0, good.size(), 8},
        {"declared size beyond the bytes", 2, 100000, good.size(), 0},
        {"rows beyond the bytes", 22, 64, good.size(), 0},
        {"top-down", 22, static_cast<uint32_t>(-8), good.size(), 0},
        {"compressed", 30, 1, good.size(), 0},
        {"header size 20", 14, 20, good.size(), 0},
        {"cut short", 0, 0, 30, 0},
    };
    for (const Row& row : rows) {
        std::vector<uint8_t> bytes = good;
        // Offset 0 means that no field is changed, as in the good and the cut short rows.
        if (row.offset != 0)
            PutU32(bytes.data() + row.offset, row.value);
        bytes.resize(row.keep);
        ASSERT_EQ(WriteFileAtomically("!jup30.bmp", bytes), kWriteOk);
        QImage image = BlackImage();
        DeviceContext dc(&image);
        SCOPED_TRACE(row.what);
        // Any positive result counts as 8, so the row tells only drawn from refused, not the drawn
        // size.
        EXPECT_EQ(DrawBitmapFile(&dc, kDeviceScreen, "!jup30.bmp", 50, 50, 20, kBitmapAnd) > 0 ? 8 : 0, row.drawn);
    }
}

TEST_F(SolarDrawingTest, LabelTexts)
{
    ViewParams.ssEndLabelDate = 0;
    ViewParams.ssEndLabelTime = 0;
    struct Row {
        int kind;
        const char* name;
        const char* designation;
        int32_t number;
        float magnitude;
        int magOn, numberOn, provOn, date, time;
        const char* expected;   // source: the label rules
    };
    const double jd = 2451545.0;   // 2000 January 1, 12:00 UT
    // Magnitudes print in tenths without a decimal point, 5.43 as 54. An unknown magnitude or a
    // number of 0 is left out even when its option is on, and a comet's designation follows the
    // name without a space. Date 4 gives a decimal day, so noon is 1.500, and date 5 the Julian
    // date; date and time parts end with a space.
    const Row rows[] = {
        {kLabelBody, "Jupiter", nullptr, 1, 5.43f, 1, 0, 0, 0, 0, "Jupiter 54"},
        {kLabelBody, "Venus", nullptr, 1, -1.46f, 1, 0, 0, 0, 0, "Venus -14"},
        {kLabelBody, "Moon", nullptr, 1, kUnknownMagnitude, 1, 0, 0, 0, 0, "Moon"},
        {kLabelAsteroid, "Eros", nullptr, 433, 9.0f, 0, 1, 0, 0, 0, "Eros (433)"},
        {kLabelAsteroid, "1999 AB", nullptr, 0, 9.0f, 0, 1, 0, 0, 0, "1999 AB"},
        {kLabelComet, "Halley", "1P", 3, 9.0f, 0, 0, 1, 0, 0, "Halley1P"},
        {kLabelBody, "Mars", nullptr, 1, 1.0f, 0, 0, 0, 1, 2, "Mars 2000 Jan 1 12:00 UT "},
        {kLabelBody, "Mars", nullptr, 1, 1.0f, 0, 0, 0, 4, 2, "Mars Jan 1.500 12:00 UT "},
        {kLabelBody, "Mars", nullptr, 1, 1.0f, 0, 0, 0, 5, 0, "Mars 2451545.000 "},
    };
    for (const Row& row : rows) {
        // The ssEndLabel options apply because the call passes endPoint 1.
        ViewParams.ssEndLabelMag = row.magOn;
        ViewParams.ssEndLabelNumber = row.numberOn;
        ViewParams.ssEndLabelProvName = row.provOn;
        ViewParams.ssEndLabelDate = row.date;
        ViewParams.ssEndLabelTime = row.time;
        char text[160];
        FormatSolarSystemLabel(row.kind, row.name, row.designation, row.number, row.magnitude, jd, 1, text,
                               sizeof text);
        EXPECT_STREQ(text, row.expected);
    }
    // The 12-hour clock in local time: the site's zone decides the hour, so
    // only the suffix is checked.
    ViewParams.ssEndLabelDate = 0;
    ViewParams.ssEndLabelTime = 1;
    ViewParams.time12Hour = 1;
    char text[160];
    FormatSolarSystemLabel(kLabelBody, "Sun", nullptr, 1, -26.7f, jd, 1, text, sizeof text);
    const std::string s = text;
    // Guards the index below: size() is unsigned, so size() - 2 on a shorter string would wrap
    // around.
    ASSERT_GE(s.size(), 3u);
    EXPECT_TRUE(s[s.size() - 2] == 'a' || s[s.size() - 2] == 'p') << s;
}

TEST_F(SolarDrawingTest, PlotRecordsPositionsAndLeavesTheMoonMagnitudeOut)
{
    // Right ascension is in seconds of time and declination in arc seconds. The Moon sits on the
    // chart centre, hence the expected half width; Jupiter is 100 s (25 arc minutes) west and 10
    // arc minutes north, well inside the 10-degree chart.
    ASSERT_TRUE(render_test::LayOut(3600.0f, 0, 36000.0f));
    ViewParams.ssEndLabelMag = 1;
    ViewParams.ssEndLabelDate = 0;
    ViewParams.ssEndLabelTime = 0;
    g_solarBodies[kBodyMoon] = SolarBodyRecord{.jd = 2451545.0, .ra = 3600.0f, .dec = 0, .magnitude = 1.1f,
                                               .illuminatedPercent = 40, .elongation = 700,
                                               .semidiameter = 900.0f};
    g_solarBodies[kBodyJupiter] = SolarBodyRecord{.jd = 2451545.0, .ra = 3500.0f, .dec = 600, .magnitude = -2.5f,
                                                  .illuminatedPercent = 99, .elongation = -1200,
                                                  .semidiameter = 20.0f};
    // A stale position in a record beyond bodies 0-9 shows that the reset to -9999 covers those
    // records as well.
    g_solarBodies[12].screenX = 5;   // a satellite: never drawn
    DrawRecording rec;
    DeviceContext dc(&rec);
    PlotSunMoonPlanets(&dc, kDeviceScreen);
    EXPECT_EQ(g_solarBodies[kBodyMoon].screenX, g_chartWidthPx / 2);
    EXPECT_NE(g_solarBodies[kBodyJupiter].screenX, -9999);
    EXPECT_EQ(g_solarBodies[kBodySun].screenX, -9999);   // not available
    EXPECT_EQ(g_solarBodies[12].screenX, -9999);
    std::vector<std::string> texts;
    for (const DrawOp& op : rec.ops)
        if (op.kind == DrawOpKind::kText)
            texts.push_back(op.text.toStdString());
    // The texts come in drawing order. The Moon's has no magnitude although the option is on.
    // Jupiter's -2.5 appears as -24, which fits adding half a tenth and cutting toward zero: -25 +
    // 0.5 = -24.5, then -24.
    EXPECT_EQ(texts, (std::vector<std::string>{"Moon", "Jupiter -24"}));

    // With ssShowPlanets 0 the Moon is not drawn either, and its position from the first pass must
    // not survive.
    ViewParams.ssShowPlanets = 0;
    PlotSunMoonPlanets(&dc, kDeviceScreen);
    EXPECT_EQ(g_solarBodies[kBodyMoon].screenX, -9999);
}

TEST_F(SolarDrawingTest, LabelAtXZeroIsNotDrawn)
{
    // 0 and 1 are the two sides of the limit: x = 1 is the first position that gets a label.
    for (int x : {0, 1}) {
        DrawRecording rec;
        DeviceContext dc(&rec);
        DrawSolarSystemLabel(&dc, kLabelBody, "Mars", nullptr, 1, 1.0f, 2451545.0, x, 50, 3, 1, 0, kDeviceScreen);
        EXPECT_EQ(rec.Count(DrawOpKind::kText), x == 0 ? 0 : 1);
    }
}

TEST_F(SolarDrawingTest, PlotTablesStopAtTheirCapacity)
{
    // One append more than fits: the call with i = 300 must return 0 and leave the count at 300.
    // The exact counts in this test also need the tables to be empty at the start.
    for (int i = 0; i < 301; ++i)
        EXPECT_EQ(AppendAsteroidPlot(i, i, i), i < kAsteroidPlotCapacity ? 1 : 0);
    EXPECT_EQ(g_asteroidPlotCount, 300);
    for (int i = 0; i < 101; ++i)
        (void)AppendTrackPointHit(0, i, i, i);
    EXPECT_EQ(g_trackPointHitCount, 100);
    for (int i = 0; i < 201; ++i)
        (void)AppendPlanetTrackHit(0, i % 100, i, i);
    EXPECT_EQ(g_planetTrackHitCount, 200);
}

}  // namespace
