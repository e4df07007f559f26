// Survey image bitmaps: layout, value mapping, mirroring and the file.
#include "images/sky_image_bitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chart/render_test_support.h"
#include "chart/survey_image_painter.h"
#include "images/fits_image.h"
#include "images/sky_image_state.h"
#include "platform/byte_io.h"
#include "settings/stored_settings.h"

namespace {

TEST(SkyBitmapLayoutTest, PadAndPrinterCap)
{
    struct Row {
        int32_t cols, rows, device;
        SkyBitmapLayout expected;
        const char* source;
    };
    const Row rows[] = {
        {1001, 700, 0, {1001, 700, 3, 1004}, "rows padded to 4 bytes"},
        {1000, 700, 0, {1000, 700, 0, 1000}, "already a multiple of 4"},
        {4800, 3600, 1, {2000, 1500, 0, 2000}, "printer: longer side held to 2000"},
        {3600, 4800, 1, {1500, 2000, 0, 1500}, "printer, portrait"},
        {4800, 3600, 0, {4800, 3600, 0, 4800}, "the screen is never capped"},
    };
    for (const Row& r : rows) {
        const SkyBitmapLayout l = ComputeSkyBitmapLayout(r.cols, r.rows, r.device);
        EXPECT_EQ(l.cols, r.expected.cols) << r.source;
        EXPECT_EQ(l.rows, r.expected.rows) << r.source;
        EXPECT_EQ(l.pad, r.expected.pad) << r.source;
        EXPECT_EQ(l.rowBytes, r.expected.rowBytes) << r.source;
    }
}

TEST(SkyBitmapRenderTest, ValuesSpanTheWholeRangeWithoutWrapping)
{
    // A range wider than 16 bits: the ends must still map to 0 and 255.
    const std::vector<int32_t> image = {-40000, 40000, -40000, 40000};
    SkyBitmapLayout l = ComputeSkyBitmapLayout(2, 2, 0);
    SkyBitmapMapping m;
    m.cx = 1;
    m.cy = 1;
    m.background = 77;
    const std::vector<uint8_t> out = RenderSkyBitmap(image, 2, 2, l, m);
    ASSERT_EQ(out.size(), 8u);
    // dx, dy in -1..0 land on image (0..1, 0..1); columns start after the pad.
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 254);   // (max - min) x 255 / (range + 1)
    m.invert = true;
    EXPECT_EQ(RenderSkyBitmap(image, 2, 2, l, m)[2], 255);
    EXPECT_EQ(out[0], 77) << "pad bytes keep the background";
}

TEST(SkyBitmapRenderTest, ConstantImageAndBackground)
{
    const std::vector<int32_t> image(9, 1234);
    const SkyBitmapLayout l = ComputeSkyBitmapLayout(8, 8, 0);
    SkyBitmapMapping m;
    m.cx = 1;
    m.cy = 1;
    m.background = 255;
    const std::vector<uint8_t> out = RenderSkyBitmap(image, 3, 3, l, m);
    // Chart pixels dx, dy in -1..1 cover the image; columns 3..5, rows 3..5.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const bool covered = r >= 3 && r <= 5 && c >= 3 && c <= 5;
            EXPECT_EQ(out[r * 8 + c], covered ? 0 : 255) << r << "," << c;
        }
}

TEST(SkyBitmapRenderTest, MirroringFlipsRowsExactly)
{
    std::vector<int32_t> image(16 * 12);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<int32_t>(i);
    const SkyBitmapLayout l = ComputeSkyBitmapLayout(12, 10, 0);
    SkyBitmapMapping m;
    m.cx = 8;
    m.cy = 6;
    m.zoom = 1.0;
    const std::vector<uint8_t> plain = RenderSkyBitmap(image, 16, 12, l, m);
    m.mirrored = true;
    const std::vector<uint8_t> mirrored = RenderSkyBitmap(image, 16, 12, l, m);
    for (int r = 0; r < l.rows; ++r)
        EXPECT_TRUE(std::equal(plain.begin() + r * l.rowBytes, plain.begin() + (r + 1) * l.rowBytes,
                               mirrored.begin() + (l.rows - 1 - r) * l.rowBytes))
            << "row " << r;
}

TEST(SkyBitmapFileTest, HeaderFields)
{
    const std::vector<uint8_t> file = EncodeGreyBitmapFile(std::vector<uint8_t>(1004 * 3, 9), 1004, 3);
    ASSERT_EQ(file.size(), 1078u + 1004 * 3);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(GetU32(file.data() + 2), 1078u + 1004 * 3);
    EXPECT_EQ(GetU32(file.data() + 10), 1078u);
    EXPECT_EQ(GetU32(file.data() + 14), 40u);
    EXPECT_EQ(GetI32(file.data() + 18), 1004);
    EXPECT_EQ(GetI32(file.data() + 22), 3);
    EXPECT_EQ(GetU16(file.data() + 28), 8);
    EXPECT_EQ(file[54 + 4 * 200], 200);
    QImage decoded;
    EXPECT_EQ(DecodeSurveyBitmap(file, 0, 0, &decoded), kBitmapOk) << "the painter accepts it";
}

// A plate-solved image whose pixel value encodes its position, laid under a
// North Up chart: the image centre lands on the chart centre, every build
// gives the same file, and east is on the left.
TEST(SkyImageBuildTest, ImageLiesUnderTheChartAndBuildsAreRepeatable)
{
    render_test::ResetWithStyles(401, 300);
    // A linear-free plate: 1 mm = 60", 25-micron pixels (1.5" per pixel).
    PlateSolution = PlateSolutionRecord{};
    PlateSolution.plateScale = 60.0;
    PlateSolution.xPixelSize = 25.0;
    PlateSolution.yPixelSize = 25.0;
    PlateSolution.amdx[0] = 60.0;
    PlateSolution.amdy[0] = 60.0;
    PlateSolution.ppo[2] = 100 * 25.0;   // plate centre at pixel (100, 100)
    PlateSolution.ppo[5] = 100 * 25.0;
    PlateSolution.hasPolynomial = 'T';
    ComputePlateCentre(10, 0, 0.0, '+', 20, 0, 0.0, &PlateSolution.plateCentreRa, &PlateSolution.plateCentreDec);
    SkyImageFrame = {100, 100, 200, 200};
    g_skyImagePixels.assign(200 * 200, 0);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            g_skyImagePixels[y * 200 + x] = x < 100 ? 0 : 1000;   // right half of the image bright
    ASSERT_TRUE(render_test::LayOut(36000.0f, 72000, 300.0f));

    ASSERT_EQ(BuildSkyImageBitmap(0, 0), kSkyBitmapBuilt);
    std::vector<uint8_t> first, second;
    ASSERT_TRUE(ReadWholeFile(kScreenImageFile, &first));
    ASSERT_EQ(BuildSkyImageBitmap(0, 0), kSkyBitmapBuilt);
    ASSERT_TRUE(ReadWholeFile(kScreenImageFile, &second));
    EXPECT_EQ(first, second);
    EXPECT_EQ(SkyImageGeometry.builtFieldSize, 300.0f);

    QImage shown;
    ASSERT_EQ(DecodeSurveyBitmap(first, 0, 0, &shown), kBitmapOk);
    // Plate x grows westward, so the bright half is right of the centre.
    const int cx = g_chartWidthPx / 2 - g_skyImageDrawX;
    const int cy = g_chartHeightPx / 2;
    EXPECT_GT(qGray(shown.pixel(cx + 20, cy)), 200);
    EXPECT_LT(qGray(shown.pixel(cx - 20, cy)), 10);
    // 300" of field over 300 rows; the image is 300" high (1.5" x 200).
    EXPECT_EQ(SkyImageGeometry.sectionHeight, 300.0f);
}

TEST(SkyImageBuildTest, NoImageFailsQuietly)
{
    render_test::ResetWithStyles(400, 300);
    ASSERT_TRUE(render_test::LayOut(36000.0f, 72000, 300.0f));
    EXPECT_EQ(BuildSkyImageBitmap(0, 0), kSkyBitmapFailed);
}

}  // namespace
