// The zone walk: record numbers for plain and 0h-wrapping windows, chunk
// boundaries, and damaged zone indexes.
#include "stars/star_zone_walk.h"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "stars/star_pos_files.h"
#include "testsupport/globals_reset.h"

namespace {

constexpr int32_t kZone0Dec = 3060000;   // +85 degrees, 0.1"
constexpr int32_t kZone1Dec = 2700000;   // +75 degrees

// Two zones in file order: zone 0 records 0-5, zone 1 records 6-7.
const StarPosRecord kStars[] = {
    {.ra = 60000, .dec = kZone0Dec},     // 0h10m
    {.ra = 240000, .dec = kZone0Dec},    // 0h40m
    {.ra = 4320000, .dec = kZone0Dec},   // 12h
    {.ra = 8400000, .dec = kZone0Dec},   // 23h20m, slice 93
    {.ra = 8470000, .dec = kZone0Dec},   // 23h31m40s, slice 94 before 23h33m20s
    {.ra = 8550000, .dec = kZone0Dec},   // 23h45m
    {.ra = 120000, .dec = kZone1Dec},    // 0h20m
    {.ra = 8580000, .dec = kZone1Dec},   // 23h50m
};

class StarZoneWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        std::vector<ZoneRecordBytes> records;
        for (const StarPosRecord& s : kStars) {
            ZoneRecordBytes r;
            r.key = ZoneSortKey{s.ra, s.dec};
            EncodeStarPosRecord(s, r.bytes);
            records.push_back(r);
        }
        ASSERT_EQ(WriteZoneIndexedFile(kPath, kStarPosRecordBytes, records), kStarFileOk);
    }
    void TearDown() override { std::remove(kPath); }

    // Record numbers the walk visits with chunks of two records.
    std::vector<int32_t> Walk(const ZoneWindow& window, ZoneWalkResult* result = nullptr,
                              int32_t stopAfter = 1000)
    {
        std::FILE* f = std::fopen(kPath, "rb");
        CatalogueZoneIndex index;
        EXPECT_EQ(ReadCatalogueZoneIndex(f, &index), kZoneIndexOk);
        for (const auto& [z, s, v] : patches_)
            index.values[z][s] = v;
        uint8_t buffer[22];
        StarZoneWalk walk(f, index, kStarPosRecordBytes, sizeof buffer, buffer);
        std::vector<int32_t> seen;
        const ZoneWalkResult r = walk.Run(window, [&](const ZoneWalkRecord& rec) {
            seen.push_back(rec.number);
            EXPECT_EQ(GetI32(rec.bytes), kStars[rec.number].ra) << "record bytes match the number";
            return static_cast<int32_t>(seen.size()) < stopAfter;
        });
        if (result)
            *result = r;
        std::fclose(f);
        return seen;
    }

    static ZoneWindow Window(float raMin, float raMax)
    {
        ZoneWindow w;
        w.raMin = raMin;
        w.raMax = raMax;
        w.decMin = 260000;   // zone 1
        w.decMax = 323000;   // zone 0
        return w;
    }

    static constexpr const char* kPath = "zonewalk_fixture.bin";
    struct Patch {
        int z, s;
        int32_t value;
    };
    std::vector<Patch> patches_;
};

TEST_F(StarZoneWalkTest, WindowWrappingThroughZeroHours)
{
    // 23h33m20s to 0h30m: each zone from slice 0 up to 0h30m, then from the
    // slice of 23h33m20s (which starts at 23h30m) to the zone's end.
    EXPECT_EQ(Walk(Window(84800.0f, 1800.0f)), (std::vector<int32_t>{0, 4, 5, 6, 7}));
}

TEST_F(StarZoneWalkTest, PlainWindow)
{
    EXPECT_EQ(Walk(Window(300.0f, 1800.0f)), (std::vector<int32_t>{0, 6}));
    EXPECT_EQ(Walk(Window(0.0f, 86400.0f)), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}))
        << "a pole in the window reads whole zones";
}

TEST_F(StarZoneWalkTest, VisitorStopsTheWalk)
{
    ZoneWalkResult result;
    EXPECT_EQ(Walk(Window(0.0f, 86400.0f), &result, 3), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(result, kWalkStopped);
}

TEST_F(StarZoneWalkTest, DamagedZoneIndex)
{
    ZoneWalkResult result;
    // Zone 1's start beyond the file: zone 0 is drawn, then the walk ends.
    patches_ = {{1, 0, kZoneIndexBytes + 11 * 100}};
    EXPECT_EQ(Walk(Window(300.0f, 1800.0f), &result), (std::vector<int32_t>{0}));
    EXPECT_EQ(result, kWalkSeekFailed);
    // Off a record boundary: refused the same way.
    patches_ = {{1, 0, kZoneIndexBytes + 5}};
    EXPECT_EQ(Walk(Window(300.0f, 1800.0f), &result), (std::vector<int32_t>{0}));
    EXPECT_EQ(result, kWalkSeekFailed);
    // A zone end past the file is cut to the last record.
    patches_ = {{1, 96, 0x7FFFFFFF}};
    EXPECT_EQ(Walk(Window(0.0f, 86400.0f), &result), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(result, kWalkFinished);
}

TEST_F(StarZoneWalkTest, DeclinationRounding)
{
    struct Row {
        int32_t tenths, arcsec;
    };
    const Row rows[] = {{-4, 0}, {-5, -1}, {4, 0}, {5, 1}, {0, 0}, {-3240000, -324000},
                        // Damaged records: the extremes of the field overflowed the rounding.
                        {INT32_MIN, -324000}, {INT32_MAX, 324000}, {3240050, 324000}};
    for (const Row& row : rows)
        EXPECT_EQ(RoundedDecArcsec(row.tenths), row.arcsec) << row.tenths;
}

}  // namespace

TEST_F(StarZoneWalkTest, OpenZoneIndexedFileRefusesWhatHoldsNoIndex)
{
    const std::vector<uint8_t> shortIndex(kZoneIndexBytes - 1, 0);
    ASSERT_EQ(WriteFileAtomically("zonewalk_short.bin", shortIndex), kWriteOk);
    const struct {
        const char* why;
        const char* path;
        bool opens;
    } rows[] = {
        {"the fixture", kPath, true},
        {"an empty path", "", false},
        {"a missing file", "zonewalk_missing.bin", false},
        {"an index one byte short", "zonewalk_short.bin", false},
    };
    for (const auto& row : rows) {
        CatalogueZoneIndex index;
        std::FILE* f = OpenZoneIndexedFile(row.path, &index);
        EXPECT_EQ(f != nullptr, row.opens) << row.why;
        if (f != nullptr) {
            EXPECT_EQ(index.values[1][0], kZoneIndexBytes + 6 * kStarPosRecordBytes) << row.why;
            std::fclose(f);
        }
    }
    std::remove("zonewalk_short.bin");
}
