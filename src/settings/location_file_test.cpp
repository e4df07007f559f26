#include "settings/location_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "settings/settings_test_support.h"

namespace {

using settings_test::EmptyProgramFolder;
using settings_test::FileBytes;

class LocationFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EmptyProgramFolder();
        g_atomicFileFaults = {};
    }
    void TearDown() override { g_atomicFileFaults = {}; }
};

LocationRecord Place(int16_t region, const char* name, int32_t lat, int32_t lon, float offset)
{
    LocationRecord r;
    r.region = region;
    r.name = name;
    r.latitudeArcsec = lat;
    r.longitudeArcsec = lon;
    r.utcOffsetHours = offset;
    return r;
}

TEST_F(LocationFileTest, RegionTableKeepsItsStoredOrder)
{
    // Positions are stored indexes; the table's own listing gives them.
    EXPECT_STREQ(kRegionNames[0], "User Defined Locations");
    EXPECT_STREQ(kRegionNames[9], "District of Columbia");
    EXPECT_STREQ(kRegionNames[44], "Texas");
    EXPECT_STREQ(kRegionNames[52], "Afghanistan");
    EXPECT_STREQ(kRegionNames[216], "R\xE9union");                      // e acute, Windows-1252 0xE9
    EXPECT_STREQ(kRegionNames[243], "S\xE3o Tom\xE9 and Pr\xEDncipe");
    EXPECT_STREQ(kRegionNames[271], "Zimbabwe");
}

TEST_F(LocationFileTest, SixLetterNameMakesA24ByteRecord)
{
    std::vector<uint8_t> bytes;
    ASSERT_EQ(EncodeLocationRecord(Place(44, "Austin", 108000, -351000, -6.0f), &bytes), kLocationOk);
    ASSERT_EQ(bytes.size(), 24u);
    EXPECT_EQ(bytes[0], 23);
    EXPECT_EQ(GetI16(&bytes[1]), 44);
    EXPECT_EQ(GetI32(&bytes[7]), -351000);
    EXPECT_EQ(bytes[23], 0);
    std::vector<LocationRecord> back;
    ASSERT_EQ(ParseLocationRecords(bytes, &back), kLocationOk);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].name, "Austin");
    EXPECT_FLOAT_EQ(back[0].utcOffsetHours, -6.0f);
}

TEST_F(LocationFileTest, DamagedFilesKeepTheRecordsBeforeTheDamage)
{
    std::vector<uint8_t> good;
    ASSERT_EQ(EncodeLocationRecord(Place(1, "Mobile", 1, 2, -6.0f), &good), kLocationOk);
    struct Row {
        const char* what;
        std::vector<uint8_t> tail;
        LocationFileStatus status;
    } rows[] = {
        {"ends inside a record", {23, 1, 0, 0}, kLocationTruncated},
        {"length below the fixed part", {3, 0, 0, 0}, kLocationBadRecord},
        {"name without its NUL", {17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'X'}, kLocationBadRecord},
        {"zero length", {0}, kLocationBadRecord},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<uint8_t> bytes = good;
        bytes.insert(bytes.end(), r.tail.begin(), r.tail.end());
        std::vector<LocationRecord> records;
        EXPECT_EQ(ParseLocationRecords(bytes, &records), r.status);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].name, "Mobile");
    }
}

TEST_F(LocationFileTest, AppendCreatesAMissingFileAndNeverWritesBehindDamage)
{
    // A missing file is an empty list, so the first place can be added.
    std::vector<LocationRecord> records;
    ASSERT_EQ(ReadLocationFile(kLocationFile, &records), kLocationOk);
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(AppendLocationRecord(kLocationFile, Place(0, "Backyard", 3600, -7200, 1.0f)), kLocationOk);
    ASSERT_EQ(AppendLocationRecord(kLocationFile, Place(0, "Club field", 3700, -7300, 1.0f)), kLocationOk);
    ASSERT_EQ(ReadLocationFile(kLocationFile, &records), kLocationOk);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].name, "Club field");
    EXPECT_EQ(records[1].fileOffset, 26u);   // 1 + 17 + "Backyard" + NUL

    // A truncated file is not extended: the new record would be swallowed
    // by the broken one.
    std::vector<uint8_t> bytes = FileBytes(kLocationFile);
    bytes.pop_back();
    ASSERT_EQ(WriteFileAtomically(kLocationFile, bytes), kWriteOk);
    EXPECT_EQ(AppendLocationRecord(kLocationFile, Place(0, "Third", 1, 1, 0.0f)), kLocationTruncated);
    EXPECT_EQ(FileBytes(kLocationFile), bytes);

    EXPECT_EQ(AppendLocationRecord(kLocationFile, Place(0, std::string(239, 'x').c_str(), 1, 1, 0.0f)),
              kLocationTruncated);
    std::remove(kLocationFile);
    EXPECT_EQ(AppendLocationRecord(kLocationFile, Place(0, std::string(239, 'x').c_str(), 1, 1, 0.0f)),
              kLocationTooLong);
    EXPECT_EQ(AppendLocationRecord(kLocationFile, Place(0, std::string(238, 'x').c_str(), 1, 1, 0.0f)),
              kLocationOk);
}

TEST_F(LocationFileTest, ReplaceChangesOnlyTheThreeNumbers)
{
    LocationRecord kept = Place(44, "Houston", 107125, -343297, -6.0f);
    kept.reserved = 0x1234;
    ASSERT_EQ(AppendLocationRecord(kLocationFile, Place(5, "Houston", 1, 2, -8.0f)), kLocationOk);
    ASSERT_EQ(AppendLocationRecord(kLocationFile, kept), kLocationOk);
    const std::vector<uint8_t> before = FileBytes(kLocationFile);

    ASSERT_EQ(ReplaceLocationCoordinates(kLocationFile, 44, "Houston", -10, 20, -5.0f), kLocationOk);
    const std::vector<uint8_t> after = FileBytes(kLocationFile);
    ASSERT_EQ(after.size(), before.size());
    std::vector<LocationRecord> records;
    ASSERT_EQ(ParseLocationRecords(after, &records), kLocationOk);
    EXPECT_EQ(records[0].latitudeArcsec, 1);   // same name, other region: untouched
    EXPECT_EQ(records[1].latitudeArcsec, -10);
    EXPECT_EQ(records[1].longitudeArcsec, 20);
    EXPECT_FLOAT_EQ(records[1].utcOffsetHours, -5.0f);
    EXPECT_EQ(records[1].reserved, 0x1234);
    EXPECT_EQ(records[1].name, "Houston");

    EXPECT_EQ(ReplaceLocationCoordinates(kLocationFile, 44, "houston", 0, 0, 0.0f), kLocationNotFound);

    // A failed write leaves the file as it was.
    g_atomicFileFaults.failCommitOf = kLocationFile;
    EXPECT_EQ(ReplaceLocationCoordinates(kLocationFile, 44, "Houston", 5, 5, 1.0f), kLocationWriteFailed);
    EXPECT_EQ(AppendLocationRecord(kLocationFile, Place(0, "New", 1, 1, 0.0f)), kLocationWriteFailed);
    EXPECT_EQ(FileBytes(kLocationFile), after);
}

} // namespace
