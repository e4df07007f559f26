// Tests of the survey-image painter: the grey ramp and the hardened bitmap
// reader. Every malformed bitmap below is a regression fixture of the
// reader's header checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "chart/render_test_support.h"
#include "chart/survey_image_painter.h"
#include "platform/byte_io.h"
#include "platform/device_context.h"
#include "platform/message_box.h"
#include "settings/stored_settings.h"

namespace {

// Checks the grey ramp, the header checks and the drawing against small bitmaps built in memory.
// MakeBitmap writes the file bytes, and Patched and Cut damage copies of them at chosen places for
// the table of refused cases. The drawing tests write such bytes to the screen image file in the
// working directory and then check pixels, recorded draw calls or shown messages. SetUp resets the
// shared settings, clears the message script and deletes that file before each test, so a file
// left by one test is not found by the next.
class SurveyImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles();
        ClearMessageScript();
        std::remove(kScreenImageFile);
    }
};

// An 8-bit bitmap file of w x h pixels, value (x + y) per pixel, with the
// given header size (12 core, 40 or more info) and colour count.
std::vector<uint8_t> MakeBitmap(int32_t w, int32_t h, uint32_t headerBytes = 40, uint16_t bits = 8,
                                uint32_t colours = 256)
{
    const uint32_t entry = headerBytes == 12 ? 3 : 4;
    // Rows are sized for 8 bits whatever bits says, so a file built with another depth can hold
    // rows of a different length than its header implies.
    const uint32_t stride = ((w * 8 + 31) / 32) * 4;
    ByteWriter dib;
    dib.U32(headerBytes);
    if (headerBytes == 12) {
        dib.U16(static_cast<uint16_t>(w));
        dib.U16(static_cast<uint16_t>(h));
        dib.U16(1);
        dib.U16(bits);
    } else {
        dib.I32(w);
        dib.I32(h);
        dib.U16(1);
        dib.U16(bits);
        // Offsets 16 to 31 stay zero, which leaves the compression word at 0 and puts the colour
        // count at offset 32.
        for (int i = 0; i < 4; ++i)
            dib.U32(0);
        dib.U32(colours);
        dib.U32(0);
        while (dib.bytes().size() < headerBytes)
            dib.U8(0);
    }
    // A colour count of 0 means a full table for 8 bits, none for 24.
    const uint32_t tableEntries = colours != 0 ? colours : (bits <= 8 ? (1u << bits) : 0);
    for (uint32_t i = 0; i < tableEntries * entry; ++i)
        dib.U8(0);
    for (int32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < stride; ++x)
            dib.U8(static_cast<uint8_t>(x + y));
    ByteWriter file;
    file.U16(0x4D42);
    // The size word counts the 14-byte file header too. The two zero words after it are not read
    // by the decoder, which finds the pixels from the header and palette sizes.
    file.U32(static_cast<uint32_t>(14 + dib.bytes().size()));
    file.U32(0);
    file.U32(0);
    file.Bytes(dib.bytes().data(), dib.bytes().size());
    return file.bytes();
}

TEST_F(SurveyImageTest, GreyRamp)
{
    uint8_t levels[256];
    BuildGreyRamp(0, 0, levels);
    for (int j = 0; j < 256; ++j)
        EXPECT_EQ(levels[j], j);
    BuildGreyRamp(50, 10, levels);
    EXPECT_EQ(levels[10], 0) << "below 30 the brightness is ignored, then 10 - 10";
    EXPECT_EQ(levels[60], 100) << "60 + 50 = 110, - 10";
    EXPECT_EQ(levels[100], 128) << "150 - 10 held within 0-128";
    EXPECT_EQ(levels[200], 255) << "250 + 10 held within 129-255";
    BuildGreyRamp(-100, -120, levels);
    EXPECT_EQ(levels[40], 120) << "0 + 120 within 0-128";
    EXPECT_EQ(levels[250], 129) << "150 - 120 raised to 129";
}

struct BitmapCase {
    std::vector<uint8_t> bytes;
    SurveyBitmapStatus status;
    const char* source;
};

// Takes the vector by value, so the source bitmap stays intact for the next case. The patched
// range, at + width, must lie within b.
std::vector<uint8_t> Patched(std::vector<uint8_t> b, size_t at, uint32_t value, int width)
{
    uint8_t bytes[4] = {};
    PutU32(bytes, value);
    std::copy(bytes, bytes + width, b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
}

// Leaves the size word as it was, so a cut file that is meant to pass the size check needs Patched
// as well.
std::vector<uint8_t> Cut(std::vector<uint8_t> b, size_t size)
{
    b.resize(size);
    return b;
}

TEST_F(SurveyImageTest, MalformedBitmapsAreRefused)
{
    // A 1126-byte file: 14 + 40 header bytes, 1024 of palette and 4 rows of 12. The last case
    // drops one byte and lowers the size word to 1125, leaving 47 bytes for 48 of pixels. The
    // 24-bit case is refused for size, since its 4 rows would need 32 bytes each, while the 1-bit
    // case passes the layout checks and is refused for its depth.
    const std::vector<uint8_t> good = MakeBitmap(10, 4);
    const BitmapCase cases[] = {
        {good, kBitmapOk, "an 8-bit info bitmap"},
        {MakeBitmap(10, 4, 12), kBitmapOk, "the core header of 12 bytes"},
        {MakeBitmap(10, 4, 124), kBitmapOk, "a later info header of 124 bytes"},
        {MakeBitmap(10, 4, 40, 8, 0), kBitmapOk, "a colour count of 0 means 256"},
        {MakeBitmap(10, 4, 40, 8, 16), kBitmapOk, "a short colour table"},
        {Cut(good, 10), kBitmapReadError, "shorter than the file header"},
        {Patched(good, 0, 0x4D43, 2), kBitmapReadError, "not BM"},
        {Patched(good, 2, 1u << 30, 4), kBitmapDataError, "file size word above the file"},
        {Patched(good, 2, 5, 4), kBitmapDataError, "file size word below the file header"},
        {Patched(good, 14, 14, 4), kBitmapInvalid, "header size 14"},
        {Patched(good, 14, 16, 4), kBitmapInvalid, "header size 16 is not a form this reader takes"},
        {Patched(good, 14, 11, 4), kBitmapInvalid, "header size 11"},
        {Patched(good, 14, 0xFFFFFFF0u, 4), kBitmapInvalid, "header size beyond the file"},
        {MakeBitmap(10, 4, 40, 24, 0), kBitmapInvalid, "24 bits per pixel"},
        {MakeBitmap(10, 4, 40, 1, 2), kBitmapInvalid, "1 bit per pixel"},
        {Patched(good, 14 + 32, 100000, 4), kBitmapInvalid, "colour count beyond 256"},
        {Patched(good, 14 + 4, 100000, 4), kBitmapInvalid, "rows wider than the file"},
        {Patched(good, 14 + 8, 100000, 4), kBitmapInvalid, "more rows than the file"},
        {Patched(good, 14 + 8, 0, 4), kBitmapInvalid, "no rows"},
        {Patched(good, 14 + 4, 0x80000000u, 4), kBitmapInvalid, "negative width"},
        {Patched(Cut(good, good.size() - 1), 2, static_cast<uint32_t>(good.size() - 1), 4), kBitmapInvalid,
         "last row cut short"},
    };
    for (const BitmapCase& c : cases) {
        QImage image;
        EXPECT_EQ(DecodeSurveyBitmap(c.bytes, 0, 0, &image), c.status) << c.source;
        // A refused file leaves image null, so the size is tested for accepted ones.
        if (c.status == kBitmapOk) {
            EXPECT_EQ(image.width(), 10) << c.source;
            EXPECT_EQ(image.height(), 4) << c.source;
        }
    }
}

TEST_F(SurveyImageTest, RowsAreBottomUpAndPaintedAtTheDrawPosition)
{
    const std::vector<uint8_t> bytes = MakeBitmap(8, 3);
    std::FILE* f = std::fopen(kScreenImageFile, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    QImage target(40, 40, QImage::Format_RGB32);
    // The blue fill has a low byte of 255, which cannot be mistaken for the expected 3 and 5.
    // Those values need a contrast of 0 after the reset; brightness does not matter below 30.
    target.fill(0xFF0000FFu);
    g_skyImageDrawX = 5;
    g_skyImageDrawY = 7;
    DrawRecording recording;
    {
        // The inner scope ends the context before the target's pixels are read.
        DeviceContext dc(&target);
        dc.SetRecording(&recording);
        EXPECT_EQ(DrawSurveyImage(&dc, 0), kBitmapOk);
    }
    EXPECT_EQ(recording.Count(DrawOpKind::kImage), 1) << "one image call, not a pixel loop";
    EXPECT_EQ(recording.Count(DrawOpKind::kPixel), 0);
    // File row 0 is the bottom row: pixel (x, bottom) has value x + 0.
    EXPECT_EQ(target.pixel(5 + 3, 7 + 2) & 0xFFu, 3u);
    EXPECT_EQ(target.pixel(5 + 3, 7 + 0) & 0xFFu, 5u) << "top row is file row 2";
    EXPECT_EQ(target.pixel(4, 7), 0xFF0000FFu) << "nothing left of the image";
    EXPECT_TRUE(MessagesShown().empty());
}

TEST_F(SurveyImageTest, MessagesOfAMissingAndAnInvalidFile)
{
    QImage target(10, 10, QImage::Format_RGB32);
    DeviceContext dc(&target);
    // Must run before the file is written below; SetUp has removed an earlier one.
    EXPECT_EQ(DrawSurveyImage(&dc, 0), kBitmapNotFound);
    std::vector<uint8_t> bad = MakeBitmap(4, 4, 40, 24, 0);
    std::FILE* f = std::fopen(kScreenImageFile, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bad.data(), 1, bad.size(), f);
    std::fclose(f);
    EXPECT_EQ(DrawSurveyImage(&dc, 0), kBitmapInvalid);
    ASSERT_EQ(MessagesShown().size(), 2u);
    EXPECT_EQ(MessagesShown()[0], "Bitmap file rs$tmp.bmp not found.");
    EXPECT_EQ(MessagesShown()[1], "Invalid RealSky bitmap file.");
}

}  // namespace
