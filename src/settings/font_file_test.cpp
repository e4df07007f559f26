// Default fonts and the font files.
#include "settings/font_file.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

#include "platform/byte_io.h"
#include "platform/message_box.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/style_tables.h"
#include "testsupport/globals_reset.h"

namespace {

// The font files have fixed names in the working directory and the live fonts are global, so both
// are cleared before each test. Tests run at the same time in one directory would disturb each
// other.
class FontFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        for (int d = 0; d < kFontDeviceCount; ++d)
            std::remove(FontFileName(d));
    }
};

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// read the test goes on with whatever bytes came back.
std::vector<uint8_t> FileBytes(const char* name)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(name, &bytes));
    return bytes;
}

// A record that differs from every default: height -(100 + k).
LogFont MakeLogFontForTest(int k)
{
    // For k from 0 to 24 each field stays within what FontRecordSound accepts (heights -100 to
    // -124, weights 400 to 424), so a test can spoil one field and know that it alone is refused.
    // Starting from zeros also fixes the bytes behind the face name.
    LogFont f{};
    f.lfHeight = -(100 + k);
    f.lfWeight = 400 + k;
    f.lfCharSet = k % 2 == 0 ? 0 : kSymbolCharSet;
    std::snprintf(f.lfFaceName, sizeof f.lfFaceName, "Face %d", k);
    return f;
}

// Returns void because ASSERT needs it. A failed ASSERT ends only this helper, not the calling
// test. The close flushes the bytes before the code under test opens the file.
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
    // Heights are negative where GDI is to take them as character height; a positive lfHeight
    // means the height of the whole cell.
    int32_t font0Height;
    int32_t font3Height;
    int32_t font13Height;
    int32_t font13Weight;
    int32_t font14Width;
    int32_t font21Height;
    // The height rule H that DefaultFontRecord hands back through its pointer, not a field of the
    // record.
    int32_t readoutH;
};
// The scale is width / 640, so 1024 gives 1.6, and 3840 would give 6.0 but for the cap. Rows sit
// on both sides of the steps at 1.5 and 2.0. The readout font does not simply grow with the scale:
// it is -17 at 1.4, -16 at 1.5 and -13 at the cap, while H stays at 19 from 1.4 on.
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
        // The metrics must be set before a record is asked for, since the screen heights are
        // worked out from the current scale.
        SetScreenMetrics(c.width, 1000);
        // Cleared for each row, so that a value left from the row before cannot pass.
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
    // Pitch and family share one byte: 1 is fixed pitch with no family, 18 (0x12) is variable
    // pitch in the roman family, and 34 (0x22) is variable pitch in the swiss family.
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
    // A width of 1280 is scale 2.0, for which the readout text height checked at the end is 19.
    SetScreenMetrics(1280, 1024);
    EXPECT_EQ(CreateDefaultFontSet(0, 0), kFontsDefaultsWritten);
    const std::vector<uint8_t> bytes = FileBytes("sfonts.ovp");
    ASSERT_EQ(bytes.size(), 1500u);
    // Record 15 of the file equals record 14 ...
    EXPECT_EQ(0, std::memcmp(bytes.data() + 15 * 60, bytes.data() + 14 * 60, 60));
    // ... while the live font 15 is font 0 with underline on.
    LogFont expected = g_deviceFonts[0].font[0];
    expected.lfUnderline = 1;
    // Compares whole records, so the face name bytes behind the NUL have to match too.
    EXPECT_EQ(0, std::memcmp(&g_deviceFonts[0].font[15], &expected, sizeof expected));
    // Making the screen set also publishes H for the readout bar, which is a side effect outside
    // the font tables.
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
    // Record 15 was written with height -115. The loaded font shows -100, the height of record 0,
    // which proves that the file's own record 15 was passed over.
    EXPECT_EQ(g_deviceFonts[1].font[15].lfHeight, -100);
    EXPECT_EQ(g_deviceFonts[1].font[15].lfUnderline, 1);
    // The underline is set on the copy, so font 0 must stay without it.
    EXPECT_EQ(g_deviceFonts[1].font[0].lfUnderline, 0);
}

// A whole font file with one record holding what no font dialog gives is
// damaged: kept beside, named, the defaults used and written; nothing of it
// is used. The largest sizes a dialog can give still load.
TEST_F(FontFileTest, ARecordNoDialogGivesMakesTheFileDamaged)
{
    std::vector<uint8_t> sound(kFontFileBytes);
    for (int k = 0; k < kFontsPerDevice; ++k)
        EncodeFontRecord(MakeLogFontForTest(k), sound.data() + 60 * k);
    // Each row changes one field of one record: `offset` counts from the start of the 60-byte
    // record, `width` says how many bytes `value` fills, and `loads` whether the file must still
    // be accepted. The row for record 15 shows that this record is checked even though its content
    // is replaced on loading.
    struct Row {
        const char* what;
        int record;
        int offset;
        int width;   // 4 or 1 bytes
        int64_t value;
        bool loads;
    } rows[] = {
        {"readout bar 10000 high", kFontReadoutBar, 0, 4, 10000, false},
        {"height -10000", 3, 0, 4, -10000, false},
        {"height 0", 0, 0, 4, 0, false},
        {"height beyond int", 1, 0, 4, std::numeric_limits<int32_t>::min(), false},
        {"width 21474837", 2, 4, 4, 21474837, false},
        {"negative width", 2, 4, 4, -5, false},
        {"escapement past a turn", 4, 8, 4, 3601, false},
        {"weight 5000", 5, 16, 4, 5000, false},
        {"italic 2", 6, 20, 1, 2, false},
        {"unknown character set", 7, 23, 1, 3, false},
        {"output precision 11", 8, 24, 1, 11, false},
        {"quality 7", 9, 26, 1, 7, false},
        {"pitch 3", 10, 27, 1, 3, false},
        {"family 6", 11, 27, 1, 0x60, false},
        {"empty face name", 12, 28, 1, 0, false},
        {"control character in the face", 13, 29, 1, 0x07, false},
        {"record 15 damaged too", 15, 0, 4, 99999, false},
        {"largest height", 16, 0, 4, -kMaxFontRecordSize, true},
        {"largest width", 17, 4, 4, kMaxFontRecordSize, true},
        {"bold", 18, 16, 4, 700, true},
        {"cell height", 19, 0, 4, 14, true},
    };
    for (const Row& row : rows) {
        ResetGlobalsForTest();
        // The copy kept from the row before goes too, so that the one compared below was made by
        // this row.
        for (const char* f : {"sfonts.ovp", "sfonts.ovp.bad"})
            std::remove(f);
        // Starts again from the sound bytes, so that only this row's field can cause a refusal.
        std::vector<uint8_t> bytes = sound;
        uint8_t* at = bytes.data() + 60 * row.record + row.offset;
        if (row.width == 4)
            PutI32(at, static_cast<int32_t>(row.value));
        else
            *at = static_cast<uint8_t>(row.value);
        WriteBytes("sfonts.ovp", bytes);
        ClearMessageScript();
        if (row.loads) {
            EXPECT_EQ(LoadFontSet(0, 0), kFontsLoaded) << row.what;
            EXPECT_TRUE(MessagesShown().empty()) << row.what;
            // A file that loads must not be rewritten, not even with equal values in another form.
            EXPECT_EQ(FileBytes("sfonts.ovp"), bytes) << row.what;
            continue;
        }
        EXPECT_EQ(LoadFontSet(0, 0), kFontsDefaultsWritten) << row.what;
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{"The font file sfonts.ovp is damaged; it was kept as "
                                                            "sfonts.ovp.bad and the defaults are used."})
            << row.what;
        EXPECT_EQ(FileBytes("sfonts.ovp.bad"), bytes) << row.what;
        for (int k = 0; k < kFontsPerDevice; ++k) {
            // The live font 15 is font 0 underlined, not default record 15, so it would not
            // compare equal.
            if (k == kFontDsoNameUnderlined)
                continue;
            const LogFont d = DefaultFontRecord(0, k);
            EXPECT_EQ(0, std::memcmp(&g_deviceFonts[0].font[k], &d, sizeof d)) << row.what << " " << k;
        }
    }
    // A face name that fills its field with no NUL.
    std::vector<uint8_t> bytes = sound;
    // Fills bytes 1228 to 1259, the whole face name of record 20. The check must see this before
    // decoding, which would put a NUL at the end and make the name look whole.
    std::memset(bytes.data() + 60 * 20 + 28, 'Z', 32);
    WriteBytes("pfonts.ovp", bytes);
    EXPECT_EQ(LoadFontSet(1, 0), kFontsDefaultsWritten);
    EXPECT_EQ(FileBytes("pfonts.ovp.bad"), bytes);
    std::remove("pfonts.ovp.bad");
}

// A font file one byte longer than 25 records is no font file; one that is
// there but cannot be read is named and left as it is, Load Defaults too.
TEST_F(FontFileTest, ALongerFileIsDamagedAndAnUnreadableOneIsLeftAlone)
{
    // 1501 bytes whose 25 records are all sound, so nothing but the extra byte can make the file
    // damaged.
    std::vector<uint8_t> bytes(kFontFileBytes + 1);
    for (int k = 0; k < kFontsPerDevice; ++k)
        EncodeFontRecord(MakeLogFontForTest(k), bytes.data() + 60 * k);
    WriteBytes("cfonts.ovp", bytes);
    EXPECT_EQ(LoadFontSet(2, 0), kFontsDefaultsWritten);
    EXPECT_EQ(FileBytes("cfonts.ovp.bad"), bytes);
    EXPECT_EQ(FileBytes("cfonts.ovp").size(), 1500u);
    std::remove("cfonts.ovp.bad");

    // mkfifo fails if the name is taken, and the load above has just written a file there.
    std::remove("cfonts.ovp");
    // A named pipe exists but is no regular file, and unlike permission bits it works the same
    // when the tests run as root. Opening it for reading would wait for a writer, so the load has
    // to notice what it is before it reads.
    ASSERT_EQ(::mkfifo("cfonts.ovp", 0644), 0);
    ClearMessageScript();
    EXPECT_EQ(LoadFontSet(2, 0), kFontsNotSaved);
    // The second load gives the same status without a second message.
    EXPECT_EQ(LoadFontSet(2, 0), kFontsNotSaved);
    const std::string told = "The font file cfonts.ovp is not a regular file; it was left as it is and the "
                             "defaults are used for this run.";
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{told}) << "named once";
    const LogFont d = DefaultFontRecord(2, 1);
    EXPECT_EQ(0, std::memcmp(&g_deviceFonts[2].font[1], &d, sizeof d));
    // The log is emptied here, so the one message found afterwards comes from the call to
    // CreateDefaultFontSet.
    ClearMessageScript();
    EXPECT_EQ(CreateDefaultFontSet(2, 1), kFontsNotSaved) << "Load Defaults does not replace it";
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{told});
    struct stat info {};
    // lstat looks at the name without opening it, so the check cannot block on the pipe.
    ASSERT_EQ(::lstat("cfonts.ovp", &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    std::remove("cfonts.ovp");
}

TEST_F(FontFileTest, ShortFileGivesTheDefaultsAndIsWrittenAnew)
{
    // One byte short: 24 whole records take 1440 bytes and the last has 59 of its 60. The filled
    // records are sound, and the length check comes before any record is looked at.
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
    // SetUp has removed the file, so this goes straight to writing the defaults, with nothing to
    // keep beside.
    EXPECT_EQ(LoadFontSet(0, 0), kFontsDefaultsWritten);
    EXPECT_EQ(FileBytes("sfonts.ovp").size(), 1500u);
}

TEST_F(FontFileTest, RecordsRoundTripByteForByte)
{
    // Bytes after the face name's NUL are not significant but are kept.
    std::vector<uint8_t> bytes(1500);
    // 37 is odd, so the low byte takes 256 different values before it repeats. Two fields swapped
    // by the encoder or decoder would therefore show. Many of these values are no sound font,
    // which does not matter because neither function checks them.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    // Without this NUL, decoding could overwrite the last name byte to end the name, and the
    // record would not come back unchanged.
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
    // 32 letters fill the field, and the last one gives way to the NUL.
    EXPECT_EQ(std::strlen(font.lfFaceName), 31u);
}

TEST_F(FontFileTest, WriteFontRecordRewritesOneRecordInPlace)
{
    // WriteFontRecord only updates a file that exists, so one has to be made first.
    ASSERT_EQ(CreateDefaultFontSet(1, 0), kFontsDefaultsWritten);
    const std::vector<uint8_t> before = FileBytes("pfonts.ovp");
    const LogFont changed = MakeLogFontForTest(9);
    EXPECT_EQ(WriteFontRecord(9, 1, &changed), kFontRecordOk);
    const std::vector<uint8_t> after = FileBytes("pfonts.ovp");
    ASSERT_EQ(after.size(), 1500u);
    uint8_t expected[60];
    EncodeFontRecord(changed, expected);
    // Record 9 covers bytes 540 to 599. The two comparisons after this one check that the 9
    // records before it and the 15 after it kept every byte.
    EXPECT_EQ(0, std::memcmp(after.data() + 9 * 60, expected, 60));
    EXPECT_EQ(0, std::memcmp(after.data(), before.data(), 9 * 60));
    EXPECT_EQ(0, std::memcmp(after.data() + 10 * 60, before.data() + 10 * 60, 15 * 60));
}

TEST_F(FontFileTest, WriteFontRecordReportsAMissingFileAndBadIndexes)
{
    const LogFont font = MakeLogFontForTest(1);
    ClearMessageScript();
    // Index and device are valid here, so the missing file is what gets reported.
    EXPECT_EQ(WriteFontRecord(1, 0, &font), kFontRecordNoFile);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Error saving font.\nDisk full or possible drive error.");
    // 25 and 3 are the first values past the end of their ranges. They are refused before the file
    // is opened, so the status is the bad index although the file is missing as well.
    EXPECT_EQ(WriteFontRecord(25, 0, &font), kFontRecordBadIndex);
    EXPECT_EQ(WriteFontRecord(0, 3, &font), kFontRecordBadIndex);
}

}  // namespace
