// Catalogue zone index: zones and slices, the window-to-runs walk, the
// header a writer builds, and runs over an untrustworthy header.
#include "deepsky/zone_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "testsupport/globals_reset.h"

namespace {

class ZoneIndexTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

TEST_F(ZoneIndexTest, ZoneOfDeclination)
{
    struct Row {
        int32_t dec;   // arc seconds
        int32_t zone;
    } rows[] = {
        {324000, 0},  {288001, 0},   {288000, 1},   // the northern edge belongs to the zone
        {0, 9},       {-1, 9},       {-18000, 9},   {18000, 8},
        {-288000, 17}, {-324000, 17},               // (324000 + 324000) / 36000 = 18, clamped
    };
    for (const Row& r : rows)
        EXPECT_EQ(ZoneOfDeclination(r.dec), r.zone) << r.dec;
}

TEST_F(ZoneIndexTest, SliceRunsOfWindows)
{
    struct Row {
        const char* what;
        ZoneWindow window;
        int32_t runs;
        ZoneSliceRun first;
        ZoneSliceRun second;
    } rows[] = {
        {"pole inside", {10000.0f, 20000.0f, 200000, 323997, 1}, 1, {0, 96}, {}},
        {"23h50m to 0h10m wraps", {85800.0f, 600.0f, 0, 3600, 0}, 2, {95, 96}, {0, 1}},
        {"0h00m to 0h14m", {0.0f, 840.0f, 0, 3600, 0}, 1, {0, 1}, {}},
        {"ends at 24h: index 97 clamped", {80000.0f, 86400.0f, 0, 3600, 0}, 1, {88, 96}, {}},
        {"start beyond 24h clamped to slice 95", {86399.0f, 86400.0f, 0, 3600, 0}, 1, {95, 96}, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ZoneSliceRun runs[2];
        ASSERT_EQ(SliceRunsOfWindow(r.window, runs), r.runs);
        EXPECT_EQ(runs[0].startIndex, r.first.startIndex);
        EXPECT_EQ(runs[0].endIndex, r.first.endIndex);
        if (r.runs == 2) {
            EXPECT_EQ(runs[1].startIndex, r.second.startIndex);
            EXPECT_EQ(runs[1].endIndex, r.second.endIndex);
        }
    }
}

TEST_F(ZoneIndexTest, ZoneRangeOfWindows)
{
    int32_t first = 0;
    int32_t last = 0;
    ZoneRangeOfWindow(ZoneWindow{0.0f, 900.0f, -18000, 18000, 0}, &first, &last);
    EXPECT_EQ(first, 8);   // (324000 - 18000) / 36000
    EXPECT_EQ(last, 9);    // (324000 + 18000) / 36000
    ZoneRangeOfWindow(ZoneWindow{}, &first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 17);
}

// Records as a writer orders them: RA in 0.01 s, Dec in 0.1 arc second.
std::vector<ZoneSortKey> SortedKeys(std::vector<ZoneSortKey> keys)
{
    std::stable_sort(keys.begin(), keys.end(), ZoneOrderLess);
    return keys;
}

TEST_F(ZoneIndexTest, BuiltHeaderFollowsTheLayoutRules)
{
    constexpr int32_t kSize = 59;
    const std::vector<ZoneSortKey> keys = SortedKeys({
        {100, 2880000},      // +80 00 00 exactly: zone 1, slice 0
        {100, 2880010},      // +80 00 01: zone 0
        {8639999, 0},        // 23h59m59.99s on the equator: zone 9, slice 95
        {90000, 10},         // 0h15m: zone 8 (Dec 1"), slice 1
        {0, -3240000},       // south pole: zone 17
    });
    const CatalogueZoneIndex index = BuildCatalogueZoneIndex(keys, kSize);
    EXPECT_EQ(index.values[0][0], kZoneIndexBytes);
    EXPECT_EQ(index.values[0][96], kZoneIndexBytes + kSize);       // zone 0: one record
    EXPECT_EQ(index.values[1][96], kZoneIndexBytes + 2 * kSize);   // zone 1: one record
    EXPECT_EQ(index.values[17][96], kZoneIndexBytes + 5 * kSize);  // end = file size
    for (int32_t z = 0; z + 1 < kZoneCount; ++z)
        EXPECT_EQ(index.values[z][96], index.values[z + 1][0]) << z;
    // Zone 8: its one record lies in slice 1, so slices 0 and 1 start at it.
    EXPECT_EQ(index.values[8][0], index.values[8][1]);
    EXPECT_EQ(index.values[8][2], index.values[8][96]);
    // Zone 9: the record of slice 95 only.
    EXPECT_EQ(index.values[9][95], index.values[9][0]);
    EXPECT_EQ(index.values[9][96] - index.values[9][95], kSize);

    // An empty zone gives runs of no records.
    int32_t firstRecord = -1;
    int32_t count = -1;
    RecordsOfRun(index, 5, ZoneSliceRun{0, 96}, kSize, 5, &firstRecord, &count);
    EXPECT_EQ(count, 0);
    RecordsOfRun(index, 9, ZoneSliceRun{95, 96}, kSize, 5, &firstRecord, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(keys[static_cast<size_t>(firstRecord)].ra, 8639999);

    // Encoded and read back through a file.
    const std::vector<uint8_t> bytes = EncodeCatalogueZoneIndex(index);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kZoneIndexBytes));
    std::FILE* f = std::fopen("zones.bin", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size() - 1, f);   // one byte short
    std::fclose(f);
    CatalogueZoneIndex back;
    EXPECT_EQ(ReadCatalogueZoneIndexFile("zones.bin", &back), kZoneIndexShort);
    f = std::fopen("zones.bin", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ASSERT_EQ(ReadCatalogueZoneIndexFile("zones.bin", &back), kZoneIndexOk);
    EXPECT_EQ(back.values[9][95], index.values[9][95]);
    EXPECT_EQ(ReadCatalogueZoneIndexFile("no-such.bin", &back), kZoneIndexMissing);
}

TEST_F(ZoneIndexTest, RunsOverBadHeaderValuesStayInsideTheTable)
{
    constexpr int32_t kSize = 11;
    constexpr int32_t kTable = 10;
    CatalogueZoneIndex index;
    index.values[3][0] = kZoneIndexBytes + 4 * kSize;
    index.values[3][1] = kZoneIndexBytes + 2 * kSize;     // end before start
    index.values[3][2] = -5;                              // before the records
    index.values[3][3] = 0x7FFFFFFF;                      // far past the file
    index.values[3][4] = kZoneIndexBytes + 8 * kSize;
    struct Row {
        ZoneSliceRun run;
        int32_t first;
        int32_t count;
    } rows[] = {
        {{0, 1}, 4, 0},   // decreasing values: no records
        {{2, 4}, 0, 8},   // start clamped to the first record
        {{4, 3}, 0, 0},   // run indexes reversed: nothing
        {{0, 3}, 4, 6},   // end clamped to the table's end
        {{3, 3}, 0, 0},   // both past the end
    };
    for (const Row& r : rows) {
        int32_t first = -1;
        int32_t count = -1;
        RecordsOfRun(index, 3, r.run, kSize, kTable, &first, &count);
        EXPECT_EQ(count, r.count) << r.run.startIndex << "-" << r.run.endIndex;
        if (r.count > 0) {
            EXPECT_EQ(first, r.first);
        }
        EXPECT_LE(first + count, kTable);
    }
}

}  // namespace
