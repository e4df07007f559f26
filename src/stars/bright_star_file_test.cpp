// brtstar.bin: entry layout, conversion from catalogue units, exact count.
#include "stars/bright_star_file.h"

#include <cstdio>
#include <gtest/gtest.h>

#include "platform/byte_io.h"
#include "testsupport/globals_reset.h"

namespace {

class BrightStarFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        std::remove(kPath);
    }
    void TearDown() override { std::remove(kPath); }
    static constexpr const char* kPath = "brtstar_fixture.bin";
};

TEST_F(BrightStarFileTest, EntryFromCatalogueUnits)
{
    struct Row {
        int32_t ra, dec, mag;
        uint16_t tableRa;
        int16_t tableDec;
        uint8_t tableMag;
        const char* why;
    };
    const Row rows[] = {
        {2430893, -601780, -14, 18438, -6018, 0, "Sirius: negative magnitude becomes 0"},
        {8639999, 3240000, 300, 65535, 32400, 255, "24h is 65535; magnitude capped at 25.5"},
        {0, -55, 74, 0, -1, 74, "-5.5\" rounds away from zero to -10\""},
    };
    for (const Row& row : rows) {
        const BrightStarEntry e = BrightStarEntryFrom(row.ra, row.dec, row.mag, 5);
        EXPECT_EQ(e.ra, row.tableRa) << row.why;
        EXPECT_EQ(e.dec, row.tableDec) << row.why;
        EXPECT_EQ(e.magnitude, row.tableMag) << row.why;
    }
}

TEST_F(BrightStarFileTest, WritesExactlyTheTableSize)
{
    std::vector<BrightStarEntry> entries(kBrightStarCount - 1);
    EXPECT_EQ(WriteBrightStarFile(kPath, entries), kStarFileCannotWrite);
    entries.push_back(BrightStarEntry{.ra = 10, .dec = -2, .magnitude = 3, .colourClass = 4});
    entries[0].ra = 20;
    ASSERT_EQ(WriteBrightStarFile(kPath, entries), kStarFileOk);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(kPath, &bytes));
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kBrightStarFileBytes));
    const BrightStarEntry last = DecodeBrightStarEntry(bytes.data() + bytes.size() - 6);
    EXPECT_EQ(last.ra, 20) << "sorted by right ascension";
    EXPECT_EQ(DecodeBrightStarEntry(bytes.data() + (kBrightStarCount - 2) * 6).colourClass, 4);
}

}  // namespace
