/*
 * Checks the ccd.lis reader, writer and unit conversion against real files in the working
 * directory. Each test starts from reset globals and no ccd.lis, then goes through the public
 * functions and compares bytes, records or globals. Damaged input is made by patching or cutting a
 * well-formed encoded list, so a row differs from a good file in one respect. The tests share one
 * file name and must not run at the same time in one folder.
 */
#include "settings/ccd_list_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/byte_io.h"
#include "settings/settings_test_support.h"
#include "settings/stored_settings.h"
#include "testsupport/globals_reset.h"

namespace {

// A failed ASSERT here leaves only this helper, not the calling test, which goes on to its own
// checks.
void WriteBytes(const char* path, const std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
}

class CcdListFileTest : public ::testing::Test {
protected:
    // ApplyCcdFrame writes globals and the tests write ccd.lis, so both are cleared to keep one
    // test from affecting the next.
    void SetUp() override
    {
        ResetGlobalsForTest();
        std::remove("ccd.lis");
    }
};

TEST_F(CcdListFileTest, RoundTripIs245Bytes)
{
    CcdListRecord list = DefaultCcdList();
    list.selectedFrame = 3;
    list.units = 2;
    list.mouseAction = 1;
    list.showGuiderChip = 1;
    // The longest text that fits: 20 characters fill bytes 0-19 and the terminator takes byte 20.
    std::strcpy(list.frames[4].description, "exactly twenty chars");
    list.frames[4].guiderPosition = 3;
    ASSERT_EQ(WriteCcdList("ccd.lis", list), kWriteOk);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile("ccd.lis", &bytes));
    ASSERT_EQ(bytes.size(), 245u) << "the format's size";
    // Offset 220: 20 bytes of header, 180 for frames 0-3, then byte 20 of the last frame's
    // description.
    EXPECT_EQ(bytes[20 + 4 * 45 + 20], 0) << "byte 20 of a description is always 0";
    CcdListRecord back;
    int frames = 0;
    ASSERT_EQ(ReadCcdList("ccd.lis", &back, &frames), kCcdListOk);
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(back.selectedFrame, 3);
    EXPECT_EQ(back.units, 2);
    EXPECT_EQ(back.mouseAction, 1);
    EXPECT_STREQ(back.frames[4].description, "exactly twenty chars");
    EXPECT_EQ(back.frames[4].guiderPosition, 3);
    EXPECT_FLOAT_EQ(back.frames[0].width, 0.544f);
}

// Header values and guider positions outside their ranges never reach an
// index; damaged files of every kind read safely.
TEST_F(CcdListFileTest, MalformedFilesReadSafely)
{
    const std::vector<uint8_t> good = EncodeCcdList(DefaultCcdList());
    // Returns a fresh copy with one field changed, so rows do not build on each other. The byte
    // count picks a 16-bit or 32-bit write and has to match the field at that offset.
    const auto patched = [&](size_t offset, int bytes, int32_t value) {
        std::vector<uint8_t> b = good;
        if (bytes == 2)
            PutI16(b.data() + offset, static_cast<int16_t>(value));
        else
            PutI32(b.data() + offset, value);
        return b;
    };
    // Fills all 21 description bytes of frame 0, offsets 20-40, leaving no terminator in the file;
    // the reader has to supply it.
    std::vector<uint8_t> noNul = good;
    std::memset(noNul.data() + 20, 'Z', 21);
    // A list that has grown past its 245 bytes: its records are used.
    std::vector<uint8_t> grown = patched(4, 2, 3);
    // Makes a 545-byte file. The selected frame of 3 patched in above is not the default, so the
    // row shows that the header was really used.
    grown.insert(grown.end(), 300, 0xEE);
    // Expected outcome of a row; position0 is the guider position of frame 0, and frames is the
    // count given through framesRead.
    struct Row {
        const char* what;
        std::vector<uint8_t> bytes;
        CcdListResult result;
        int16_t selected, units;
        int32_t action, chip, position0;
        int frames;
    } rows[] = {
        {"selected frame 5", patched(4, 2, 5), kCcdListBadHeader, 0, 0, 0, 0, 2, 5},
        {"units -1", patched(6, 2, -1), kCcdListBadHeader, 0, 0, 0, 0, 2, 5},
        {"mouse action 7", patched(8, 4, 7), kCcdListOk, 0, 0, 0, 0, 2, 5},
        {"guider flag 9", patched(12, 4, 9), kCcdListOk, 0, 0, 0, 1, 2, 5},
        {"guider position 4", patched(20 + 41, 4, 4), kCcdListOk, 0, 0, 0, 0, 2, 5},
        {"guider position -2", patched(20 + 41, 4, -2), kCcdListOk, 0, 0, 0, 0, 2, 5},
        {"another version", patched(0, 4, 400000), kCcdListBadVersion, 0, 0, 0, 0, 2, 0},
        {"cut inside frame 2", std::vector<uint8_t>(good.begin(), good.begin() + 100), kCcdListShort, 0, 0, 0, 0,
         2, 1},
        {"cut inside the header", std::vector<uint8_t>(good.begin(), good.begin() + 10), kCcdListShort, 0, 0, 0, 0,
         2, 0},
        {"description without NUL", noNul, kCcdListOk, 0, 0, 0, 0, 2, 5},
        {"longer than the list", grown, kCcdListOk, 3, 0, 0, 0, 2, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WriteBytes("ccd.lis", r.bytes);
        CcdListRecord list;
        // Starts at a value no row expects, so a return path that fails to set the count is
        // noticed.
        int frames = -1;
        EXPECT_EQ(ReadCcdList("ccd.lis", &list, &frames), r.result);
        EXPECT_EQ(list.selectedFrame, r.selected);
        EXPECT_EQ(list.units, r.units);
        EXPECT_EQ(list.mouseAction, r.action);
        EXPECT_EQ(list.showGuiderChip, r.chip);
        EXPECT_EQ(list.frames[0].guiderPosition, r.position0);
        EXPECT_EQ(frames, r.frames);
        EXPECT_LE(std::strlen(list.frames[0].description), 20u);
    }
}

TEST_F(CcdListFileTest, InchesBecomeHalfSizesInMillimetres)
{
    // The guider sizes keep their initial -1, which the check on g_ccdGuiderHalfWidth below relies
    // on.
    CcdFrameRecord frame;
    frame.width = 0.544f;
    frame.height = 0.362f;
    ApplyCcdFrame(frame, 0);
    // 0.544 x 25.4 / 2 and 0.362 x 25.4 / 2.
    EXPECT_NEAR(g_ccdValueB, 6.9088f, 1e-5f);
    EXPECT_NEAR(g_ccdChipHalfHeight, 4.5974f, 1e-5f);
    EXPECT_FLOAT_EQ(g_ccdGuiderHalfWidth, -1.0f) << "not given stays -1";
    EXPECT_FLOAT_EQ(CcdHalfSize(20.0f, 2), 600.0f) << "arc minutes to half arc seconds";
    EXPECT_FLOAT_EQ(CcdOffset(2.0f, 2), 120.0f);
}

// A ccd.lis that is there but cannot be read is never written over by the
// writer itself, whoever calls it.
TEST_F(CcdListFileTest, AListThatCannotBeReadIsNeverWrittenOver)
{
    using namespace settings_test;
    for (UnreadableKind kind : {UnreadableKind::kSelfLink, UnreadableKind::kFolder, UnreadableKind::kPipe,
                                UnreadableKind::kNoReadPermission}) {
        // A kind that could not be set up is skipped, not counted as a failure.
        if (!PlaceUnreadable("ccd.lis", kind))
            continue;
        EXPECT_NE(WriteCcdList("ccd.lis", DefaultCcdList()), kWriteOk) << UnreadableKindName(kind);
        EXPECT_TRUE(StillAsPlaced("ccd.lis", kind)) << UnreadableKindName(kind);
    }
    // The last kind placed may still be there, and remove_all also deletes a folder with contents.
    // The write that follows then succeeds, which shows that the refusals came from the unreadable
    // entry and not from the path.
    std::filesystem::remove_all("ccd.lis");
    EXPECT_EQ(WriteCcdList("ccd.lis", DefaultCcdList()), kWriteOk);
    std::remove("ccd.lis");
}

} // namespace
