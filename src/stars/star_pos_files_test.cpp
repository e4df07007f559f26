// Record codecs of the zone-indexed star files and their writer.
#include "stars/star_pos_files.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

#include "platform/byte_io.h"
#include "testsupport/globals_reset.h"

namespace {

class StarPosFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        std::remove(kPath);
    }
    void TearDown() override { std::remove(kPath); }
    static constexpr const char* kPath = "starpos_fixture.bin";
};

TEST_F(StarPosFilesTest, StarPosRecordLayout)
{
    const StarPosRecord r{.ra = 8639999, .dec = -3240000, .magnitude = -15, .colourClass = 14};
    uint8_t bytes[kStarPosRecordBytes];
    EncodeStarPosRecord(r, bytes);
    EXPECT_EQ(GetI32(bytes), 8639999);
    EXPECT_EQ(GetI32(bytes + 4), -3240000);
    EXPECT_EQ(GetI16(bytes + 8), -15);
    EXPECT_EQ(bytes[10], 14);
    const StarPosRecord back = DecodeStarPosRecord(bytes);
    EXPECT_EQ(back.ra, r.ra);
    EXPECT_EQ(back.dec, r.dec);
    EXPECT_EQ(back.magnitude, r.magnitude);
    EXPECT_EQ(back.colourClass, r.colourClass);
}

TEST_F(StarPosFilesTest, Tycho2RecordLayoutAndMagnitude)
{
    struct Row {
        int16_t stored;
        uint16_t flags;
        int32_t tenths;
        const char* why;
    };
    const Row rows[] = {
        {987, 0, 99, "VT 9.87 is listed as 99 tenths"},
        {1004, 0, 100, "VT 10.04 becomes 100, excluded by a faint limit of 99"},
        {1125, kTycho2NoVtBit | (1125u << kTycho2BtShift), 113, "no VT: offset 12 holds BT"},
        {-5, 0, 0, "(-5 + 5) / 10"},
    };
    for (const Row& row : rows) {
        const Tycho2PosRecord r{.ra = 1, .dec = -2, .tycRegion = 4321, .tycNumber = 1234,
                                .magnitude = row.stored, .flags = row.flags};
        uint8_t bytes[kTycho2PosRecordBytes];
        EncodeTycho2PosRecord(r, bytes);
        EXPECT_EQ(GetI16(bytes + 8), 4321);
        EXPECT_EQ(GetI16(bytes + 10), 1234);
        EXPECT_EQ(GetI16(bytes + 12), row.stored);
        EXPECT_EQ(GetU16(bytes + 14), row.flags);
        EXPECT_EQ(Tycho2MagnitudeTenths(DecodeTycho2PosRecord(bytes)), row.tenths) << row.why;
    }
}

TEST_F(StarPosFilesTest, TychoIdRecordLayout)
{
    const TychoIdRecord r{.ra = 5, .dec = 6, .magnitude = 7, .ppm = -123, .sao = -23456, .hd = 48915};
    uint8_t bytes[kTychoIdRecordBytes];
    EncodeTychoIdRecord(r, bytes);
    EXPECT_EQ(GetI16(bytes + 8), 7);
    EXPECT_EQ(GetI32(bytes + 10), -123);
    EXPECT_EQ(GetI32(bytes + 14), -23456);
    EXPECT_EQ(GetI32(bytes + 18), 48915);
    EXPECT_EQ(DecodeTychoIdRecord(bytes).sao, -23456);
}

TEST_F(StarPosFilesTest, CatalogueUnitsFromDegrees)
{
    EXPECT_EQ(RaUnitsFromDegrees(101.2872), 2430893);   // Sirius, 6h45m08.93s
    EXPECT_EQ(RaUnitsFromDegrees(-0.0001), 8639998) << "negative longitudes wrap";
    EXPECT_EQ(RaUnitsFromDegrees(360.0), 0);
    EXPECT_EQ(DecUnitsFromDegrees(-16.7161), -601780);
    EXPECT_EQ(DecUnitsFromDegrees(90.5), 3240000) << "clamped to the pole";
}

TEST_F(StarPosFilesTest, WriterSortsByZoneAndIndexesTheSlices)
{
    // Given out of order: a southern star, then two northern ones.
    std::vector<ZoneRecordBytes> records(3);
    const StarPosRecord stars[3] = {
        {.ra = 100, .dec = -3000000, .magnitude = 50, .colourClass = 1},
        {.ra = 8000000, .dec = 3100000, .magnitude = 60, .colourClass = 2},
        {.ra = 200, .dec = 3100000, .magnitude = 70, .colourClass = 3},
    };
    for (int i = 0; i < 3; ++i) {
        records[static_cast<size_t>(i)].key = ZoneSortKey{stars[i].ra, stars[i].dec};
        EncodeStarPosRecord(stars[i], records[static_cast<size_t>(i)].bytes);
    }
    std::vector<int32_t> order;
    ASSERT_EQ(WriteZoneIndexedFile(kPath, kStarPosRecordBytes, records, &order), kStarFileOk);
    EXPECT_EQ(order, (std::vector<int32_t>{2, 1, 0}));

    CatalogueZoneIndex index;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ReadZoneIndexedFile(kPath, kStarPosRecordBytes, &index, &bytes), kStarFileOk);
    ASSERT_EQ(bytes.size(), 33u);
    EXPECT_EQ(DecodeStarPosRecord(bytes.data()).colourClass, 3);
    EXPECT_EQ(index.values[0][0], kZoneIndexBytes);
    EXPECT_EQ(index.values[0][1], kZoneIndexBytes + 11) << "the 22h star starts slice 88";
    EXPECT_EQ(index.values[0][96], kZoneIndexBytes + 22);
    EXPECT_EQ(index.values[17][96], kZoneIndexBytes + 33);

    uint8_t one[kStarPosRecordBytes];
    EXPECT_TRUE(ReadZoneIndexedRecord(kPath, kStarPosRecordBytes, 2, one));
    EXPECT_EQ(DecodeStarPosRecord(one).colourClass, 1);
    EXPECT_FALSE(ReadZoneIndexedRecord(kPath, kStarPosRecordBytes, 3, one)) << "past the end";
}

TEST_F(StarPosFilesTest, ReaderRefusesDamagedFiles)
{
    CatalogueZoneIndex index;
    std::vector<uint8_t> bytes;
    EXPECT_EQ(ReadZoneIndexedFile(kPath, 11, &index, &bytes), kStarFileMissing);
    std::FILE* f = std::fopen(kPath, "wb");
    const std::vector<uint8_t> shortHeader(100, 0);
    std::fwrite(shortHeader.data(), 1, shortHeader.size(), f);
    std::fclose(f);
    EXPECT_EQ(ReadZoneIndexedFile(kPath, 11, &index, &bytes), kStarFileDamaged);
    f = std::fopen(kPath, "wb");
    const std::vector<uint8_t> partRecord(kZoneIndexBytes + 12, 0);
    std::fwrite(partRecord.data(), 1, partRecord.size(), f);
    std::fclose(f);
    EXPECT_EQ(ReadZoneIndexedFile(kPath, 11, &index, &bytes), kStarFileDamaged);
}

}  // namespace
