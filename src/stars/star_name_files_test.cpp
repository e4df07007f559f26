// starname.bin and fbdes.bin: layouts, sorting, the offset table, damage.
#include "stars/star_name_files.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/byte_io.h"
#include "testsupport/globals_reset.h"

namespace {

class StarNameFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        std::remove(kPath);
    }
    void TearDown() override { std::remove(kPath); }
    static constexpr const char* kPath = "names_fixture.bin";
};

StarNameRecord Name(int32_t ra, int8_t mag, const char* text)
{
    StarNameRecord r;
    r.ra = ra;
    r.dec = -1;
    r.magnitude = mag;
    std::strncpy(r.name, text, kStarNameFieldBytes);
    return r;
}

TEST_F(StarNameFilesTest, StarNamesSortedCutAndTerminated)
{
    ASSERT_EQ(WriteStarNameFile(kPath, {Name(500, -15, "Sirius"),
                                        Name(100, 7, "A name of twenty-five ch")}),
              kStarFileOk);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(kPath, &bytes));
    ASSERT_EQ(bytes.size(), 62u);
    EXPECT_EQ(GetI32(bytes.data()), 100) << "sorted by right ascension";
    EXPECT_EQ(bytes[9 + 21], 0) << "at most 21 characters, then a NUL";
    EXPECT_EQ(static_cast<int8_t>(bytes[31 + 8]), -15) << "signed magnitude byte";
    std::vector<StarNameRecord> back;
    ASSERT_EQ(ReadStarNameFile(kPath, &back), kStarFileOk);
    EXPECT_STREQ(back[0].name, "A name of twenty-five");
    EXPECT_STREQ(back[1].name, "Sirius");
}

TEST_F(StarNameFilesTest, UnterminatedNameFieldIsTerminatedOnReading)
{
    uint8_t bytes[kStarNameRecordBytes];
    std::memset(bytes, 'x', sizeof bytes);
    const StarNameRecord r = DecodeStarNameRecord(bytes);
    EXPECT_EQ(std::strlen(r.name), static_cast<size_t>(kStarNameFieldBytes));
}

TEST_F(StarNameFilesTest, FbdesOffsetTableAndRecords)
{
    const FbdesRecord a{.ra = 8000000, .dec = 10, .magnitude = 20, .flamsteed = 3, .bayer = 1, .superscript = 2};
    const FbdesRecord b{.ra = 400000, .dec = -10, .magnitude = 255, .flamsteed = 0, .bayer = 24, .superscript = 0};
    ASSERT_EQ(WriteFbdesFile(kPath, {a, b}), kStarFileOk);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(kPath, &bytes));
    ASSERT_EQ(bytes.size(), 96u + 24u);
    EXPECT_EQ(GetI32(bytes.data()), 96) << "first entry: the first record";
    EXPECT_EQ(GetI32(bytes.data() + 4 * 2), 108) << "from 2h on: the 22h record";
    EXPECT_EQ(GetI32(bytes.data() + 4 * 23), 120) << "nothing after 23h: the end";
    EXPECT_EQ(bytes[96 + 10], 24);
    EXPECT_EQ(bytes[108 + 11], 2);
    std::vector<FbdesRecord> back;
    ASSERT_EQ(ReadFbdesFile(kPath, &back), kStarFileOk);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].flamsteed, 3);

    PutI32(bytes.data(), 5000);   // first entry past the end
    std::FILE* f = std::fopen(kPath, "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    EXPECT_EQ(ReadFbdesFile(kPath, &back), kStarFileDamaged);
}

}  // namespace
