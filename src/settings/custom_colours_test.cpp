// custcolors.dat and the night-vision toolbar offsets.
#include "settings/custom_colours.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

class CustomColoursTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        std::remove("custcolors.dat");
    }
};

TEST_F(CustomColoursTest, MissingFileReadsNothing)
{
    EXPECT_EQ(ReadCustomColours(), 0);
    EXPECT_EQ(g_customColours[0], kPaletteWhite);
}

TEST_F(CustomColoursTest, WrittenFileIsSixtyFourBytesAndReadsBack)
{
    COLORREF colours[kCustomColourCount];
    for (int i = 0; i < kCustomColourCount; ++i)
        colours[i] = 0x00010203u * static_cast<COLORREF>(i + 1);
    ASSERT_TRUE(WriteCustomColours(colours));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile("custcolors.dat", &bytes));
    EXPECT_EQ(bytes.size(), 64u);
    EXPECT_EQ(GetU32(bytes.data() + 4), colours[1]);
    EXPECT_EQ(ReadCustomColours(), 1);
    for (int i = 0; i < kCustomColourCount; ++i)
        EXPECT_EQ(g_customColours[i], colours[i]);
}

TEST_F(CustomColoursTest, ShortFileFillsOnlyTheValuesItHolds)
{
    // 20 bytes: five colours from the file, eleven left from before.
    ByteWriter w;
    for (uint32_t i = 0; i < 5; ++i)
        w.U32(0x00112233u + i);
    ASSERT_EQ(WriteFileAtomically("custcolors.dat", w.bytes()), kWriteOk);
    g_customColours[5] = 0x00ABCDEFu;
    EXPECT_EQ(ReadCustomColours(), 1);
    EXPECT_EQ(g_customColours[0], 0x00112233u);
    EXPECT_EQ(g_customColours[4], 0x00112237u);
    EXPECT_EQ(g_customColours[5], 0x00ABCDEFu);
    EXPECT_EQ(g_customColours[15], kPaletteWhite);
}

TEST_F(CustomColoursTest, NightToolbarOffsets)
{
    ViewParams.nightVision = 1;
    EXPECT_EQ(SetNightToolbarOffsets(), 1);
    EXPECT_EQ(g_nightImageOffsetB, 24);   // Stars
    EXPECT_EQ(g_nightImageOffsetA, 25);   // Animation
    EXPECT_EQ(g_toolbarImageBase5, 23);   // Orientation
    EXPECT_EQ(g_toolbarImageBase2, 16);   // Solar System
    ViewParams.nightVision = 0;
    (void)SetNightToolbarOffsets();
    for (int32_t v : {g_toolbarImageBase1, g_toolbarImageBase2, g_toolbarImageBase3, g_toolbarImageBase4,
                      g_toolbarImageBase5, g_toolbarImageBase6, g_toolbarImageBase7, g_toolbarImageBase8,
                      g_nightImageOffsetA, g_nightImageOffsetB})
        EXPECT_EQ(v, 0);
}

}  // namespace
