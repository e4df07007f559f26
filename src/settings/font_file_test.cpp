// Default fonts and the font files.
#include "settings/font_file.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <gtest/gtest.h>
#include <vector>

#include "platform/byte_io.h"
#include "platform/message_box.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/style_tables.h"
#include "testsupport/globals_reset.h"

namespace {

class FontFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        for (int d = 0; d < kFontDeviceCount; ++d)
            std::remove(FontFileName(d));
    }
};

std::vector<uint8_t> FileBytes(const char* name)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(name, &bytes));
    return bytes;
}

// A record that differs from every default: height -(100 + k).
LogFont MakeLogFontForTest(int k)
{
    LogFont f{};
    f.lfHeight = -(100 + k);
    f.lfWeight = 400 + k;
    f.lfCharSet = static_cast<uint8_t>(k);
    std::snprintf(f.lfFaceName, sizeof f.lfFaceName, "Face %d", k);
    return f;
}

void WriteBytes(const char* name, const std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

// Screen defaults by width. Source: the screen default records and their
// worked examples (1216 pixels is 1.9 rounded down in single precision, 832
// pixels 1.3 rounded down).
struct ScreenCase {
    int32_t width;
    int32_t font0Height;
    int32_t font3Height;
    int32_t font13Height;
    int32_t font13Weight;
    int32_t font14Width;
    int32_t font21Height;
    int32_t readoutH;
};
constexpr ScreenCase kScreenCases[] = {
    {640, -10, -15, -12, 400, 6, -11, 13},     // s = 1.0
    {768, -10, -15, -12, 400, 6, -13, 15},     // s = 1.2
    {832, -10, -15, -12, 400, 6, -13, 15},     // s just below 1.3
    {896, -10, -15, -12, 400, 6, -17, 19},     // s = 1.4
    {960, -11, -17, -14, 700, 0, -16, 19},     // s = 1.5
    {1024, -11, -17, -14, 700, 0, -16, 19},    // s = 1.6
    {1216, -11, -17, -14, 700, 0, -16, 19},    // s just below 1.9
    {1280, -13, -18, -15, 700, 0, -15, 19},    // s = 2.0
    {3840, -13, -18, -15, 700, 0, -13, 19},    // capped at s = 3.0
};

TEST_F(FontFileTest, ScreenDefaultsFollowTheScale)
{
    for (const ScreenCase& c : kScreenCases) {
        SCOPED_TRACE(c.width);
        SetScreenMetrics(c.width, 1000);
        int32_t h = 0;
        EXPECT_EQ(DefaultFontRecord(0, 0, nullptr).lfHeight, c.font0Height);
        EXPECT_EQ(DefaultFontRecord(0, 3, nullptr).lfHeight, c.font3Height);
        EXPECT_EQ(DefaultFontRecord(0, 13, nullptr).lfHeight, c.font13Height);
        EXPECT_EQ(DefaultFontRecord(0, 13, nullptr).lfWeight, c.font13Weight);
        EXPECT_EQ(DefaultFontRecord(0, 14, nullptr).lfWidth, c.font14Width);
        EXPECT_EQ(DefaultFontRecord(0, 21, &h).lfHeight, c.font21Height);
        EXPECT_EQ(h, c.readoutH);
    }
}

TEST_F(FontFileTest, FixedFieldsOfTheDefaults)
{
    const LogFont bayer = DefaultFontRecord(0, 3);
    EXPECT_STREQ(bayer.lfFaceName, "Symbol");
    EXPECT_EQ(bayer.lfCharSet, kSymbolCharSet);
    const LogFont readout = DefaultFontRecord(0, 21);
    EXPECT_EQ(readout.lfWeight, 500);
    EXPECT_EQ(readout.lfQuality, 2);
    EXPECT_EQ(readout.lfPitchAndFamily, 2);
    const LogFont list = DefaultFontRecord(0, 22);
    EXPECT_STREQ(list.lfFaceName, "Courier New");
    EXPECT_EQ(list.lfPitchAndFamily, 1);
    const LogFont paperBayer = DefaultFontRecord(1, 3);
    EXPECT_EQ(paperBayer.lfHeight, -18);
    EXPECT_EQ(paperBayer.lfOutPrecision, 3);
    EXPECT_EQ(paperBayer.lfClipPrecision, 2);
    EXPECT_EQ(paperBayer.lfQuality, 1);
    EXPECT_EQ(paperBayer.lfPitchAndFamily, 18);
    EXPECT_EQ(DefaultFontRecord(2, 20).lfHeight, -17);
    EXPECT_EQ(DefaultFontRecord(2, 23).lfHeight, -15);
    EXPECT_EQ(DefaultFontRecord(1, 0).lfPitchAndFamily, 34);
}

TEST_F(FontFileTest, DefaultsWriteTheFileAndFontFifteenIsFontZeroUnderlined)
{
    SetScreenMetrics(1280, 1024);
    EXPECT_EQ(CreateDefaultFontSet(0, 0), kFontsDefaultsWritten);
    const std::vector<uint8_t> bytes = FileBytes("sfonts.ovp");
    ASSERT_EQ(bytes.size(), 1500u);
    // Record 15 of the file equals record 14 ...
    EXPECT_EQ(0, std::memcmp(bytes.data() + 15 * 60, bytes.data() + 14 * 60, 60));
    // ... while the live font 15 is font 0 with underline on.
    LogFont expected = g_deviceFonts[0].font[0];
    expected.lfUnderline = 1;
    EXPECT_EQ(0, std::memcmp(&g_deviceFonts[0].font[15], &expected, sizeof expected));
    EXPECT_EQ(UiMetrics.readoutBarTextHeight, 19);
}

TEST_F(FontFileTest, LoadRebuildsFontFifteenFromRecordZero)
{
    LogFont records[kFontsPerDevice];
    for (int k = 0; k < kFontsPerDevice; ++k)
        records[k] = MakeLogFontForTest(k);
    std::vector<uint8_t> bytes(1500);
    for (int k = 0; k < kFontsPerDevice; ++k)
        EncodeFontRecord(records[k], bytes.data() + 60 * k);
    WriteBytes("pfonts.ovp", bytes);

    EXPECT_EQ(LoadFontSet(1, 1), kFontsLoaded);
    EXPECT_EQ(g_deviceFonts[1].font[7].lfHeight, -107);
    EXPECT_EQ(g_deviceFonts[1].font[15].lfHeight, -100);
    EXPECT_EQ(g_deviceFonts[1].font[15].lfUnderline, 1);
    EXPECT_EQ(g_deviceFonts[1].font[0].lfUnderline, 0);
}

TEST_F(FontFileTest, DamagedSizesAreHeldOnLoading)
{
    // Record sizes from damaged files; the product of a width above
    // 21,474,836 and 100 overflowed where the font was built.
    struct Row {
        int32_t height, width;
        int32_t expectedHeight, expectedWidth;   // source: the loading rule
    } rows[] = {
        {-13, 21474837, -13, kMaxFontRecordSize},
        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -kMaxFontRecordSize,
         kMaxFontRecordSize},
        {std::numeric_limits<int32_t>::max(), -5, kMaxFontRecordSize, 0},
        {-10000, 10000, -10000, 10000},   // the largest sizes kept as they are
    };
    std::vector<uint8_t> bytes(1500);
    for (int k = 0; k < kFontsPerDevice; ++k)
        EncodeFontRecord(MakeLogFontForTest(k), bytes.data() + 60 * k);
    for (size_t i = 0; i < std::size(rows); ++i) {
        PutI32(bytes.data() + 60 * i, rows[i].height);
        PutI32(bytes.data() + 60 * i + 4, rows[i].width);
    }
    WriteBytes("sfonts.ovp", bytes);
    ASSERT_EQ(LoadFontSet(0, 1), kFontsLoaded);
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(g_deviceFonts[0].font[i].lfHeight, rows[i].expectedHeight) << i;
        EXPECT_EQ(g_deviceFonts[0].font[i].lfWidth, rows[i].expectedWidth) << i;
    }
}

TEST_F(FontFileTest, ShortFileGivesTheDefaultsAndIsWrittenAnew)
{
    std::vector<uint8_t> bytes(1499, 0);
    for (int k = 0; k < 24; ++k)
        EncodeFontRecord(MakeLogFontForTest(k), bytes.data() + 60 * k);
    WriteBytes("cfonts.ovp", bytes);

    EXPECT_EQ(LoadFontSet(2, 0), kFontsDefaultsWritten);
    for (int k = 0; k < kFontsPerDevice; ++k) {
        if (k == 15)
            continue;
        const LogFont d = DefaultFontRecord(2, k);
        EXPECT_EQ(0, std::memcmp(&g_deviceFonts[2].font[k], &d, sizeof d)) << k;
    }
    EXPECT_EQ(FileBytes("cfonts.ovp").size(), 1500u);
    EXPECT_EQ(FileBytes("cfonts.ovp.bad"), bytes) << "the short file is kept beside";
}

TEST_F(FontFileTest, MissingFileGivesTheDefaults)
{
    EXPECT_EQ(LoadFontSet(0, 0), kFontsDefaultsWritten);
    EXPECT_EQ(FileBytes("sfonts.ovp").size(), 1500u);
}

TEST_F(FontFileTest, RecordsRoundTripByteForByte)
{
    // Bytes after the face name's NUL are not significant but are kept.
    std::vector<uint8_t> bytes(1500);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    for (int k = 0; k < kFontsPerDevice; ++k)
        bytes[60 * k + 28 + 5] = 0;   // a 5-letter face name
    for (int k = 0; k < kFontsPerDevice; ++k) {
        uint8_t out[60];
        EncodeFontRecord(DecodeFontRecord(bytes.data() + 60 * k), out);
        EXPECT_EQ(0, std::memcmp(out, bytes.data() + 60 * k, 60)) << k;
    }
}

TEST_F(FontFileTest, FaceNameWithoutNulIsTerminated)
{
    uint8_t record[60];
    std::memset(record, 'Z', sizeof record);
    const LogFont font = DecodeFontRecord(record);
    EXPECT_EQ(std::strlen(font.lfFaceName), 31u);
}

TEST_F(FontFileTest, WriteFontRecordRewritesOneRecordInPlace)
{
    ASSERT_EQ(CreateDefaultFontSet(1, 0), kFontsDefaultsWritten);
    const std::vector<uint8_t> before = FileBytes("pfonts.ovp");
    const LogFont changed = MakeLogFontForTest(9);
    EXPECT_EQ(WriteFontRecord(9, 1, &changed), kFontRecordOk);
    const std::vector<uint8_t> after = FileBytes("pfonts.ovp");
    ASSERT_EQ(after.size(), 1500u);
    uint8_t expected[60];
    EncodeFontRecord(changed, expected);
    EXPECT_EQ(0, std::memcmp(after.data() + 9 * 60, expected, 60));
    EXPECT_EQ(0, std::memcmp(after.data(), before.data(), 9 * 60));
    EXPECT_EQ(0, std::memcmp(after.data() + 10 * 60, before.data() + 10 * 60, 15 * 60));
}

TEST_F(FontFileTest, WriteFontRecordReportsAMissingFileAndBadIndexes)
{
    const LogFont font = MakeLogFontForTest(1);
    ClearMessageScript();
    EXPECT_EQ(WriteFontRecord(1, 0, &font), kFontRecordNoFile);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Error saving font.\nDisk full or possible drive error.");
    EXPECT_EQ(WriteFontRecord(25, 0, &font), kFontRecordBadIndex);
    EXPECT_EQ(WriteFontRecord(0, 3, &font), kFontRecordBadIndex);
}

}  // namespace
