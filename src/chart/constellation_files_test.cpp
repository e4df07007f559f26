#include "chart/constellation_files.h"

#include "platform/atomic_file.h"
#include "platform/byte_io.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <numeric>

TEST(ConstellationFiles, FixedTableAddsUpToThePointCount)
{
    const int32_t points = std::accumulate(kBoundaryPolylineLastIndex.begin(),
                                           kBoundaryPolylineLastIndex.end(), 0) +
                           kBoundaryPolylineCount;
    EXPECT_EQ(points, kBoundaryPointCount);
}

TEST(ConstellationFiles, RoundTripAndShortFiles)
{
    BoundaryPoints points;
    for (int i = 0; i < kBoundaryPointCount; ++i) {
        points.ra.push_back(static_cast<float>(i) * 18.25f);
        points.dec.push_back(-324000 + i * 136);
    }
    ASSERT_EQ(WriteBoundaryPoints("conbound.bin", points), kConDataOk);
    BoundaryPoints read;
    ASSERT_EQ(ReadBoundaryPoints("conbound.bin", &read), kConDataOk);
    EXPECT_EQ(read.ra, points.ra);
    EXPECT_EQ(read.dec, points.dec);

    std::vector<ConstellationSegment> segments(kConstellationSegmentCount,
                                               ConstellationSegment{1.5f, -3600.0f, 86399.0f, 7.25f});
    ASSERT_EQ(WriteConstellationSegments("conlines.bin", segments), kConDataOk);
    std::vector<ConstellationSegment> readSegments;
    ASSERT_EQ(ReadConstellationSegments("conlines.bin", &readSegments), kConDataOk);
    ASSERT_EQ(readSegments.size(), segments.size());
    EXPECT_EQ(readSegments[734].endDec, 7.25f);

    // A file one byte short disables the layer.
    std::vector<uint8_t> shortFile(37880 - 1, 0);
    ASSERT_EQ(WriteFileAtomically("conbound.bin", shortFile), kWriteOk);
    EXPECT_EQ(ReadBoundaryPoints("conbound.bin", &read), kConDataReadError);
    EXPECT_TRUE(read.ra.empty());
    EXPECT_EQ(ReadConstellationSegments("missing.bin", &readSegments), kConDataCannotOpen);
    EXPECT_EQ(WriteConstellationSegments("conlines.bin", {}), kConDataBadInput);
}

TEST(ConstellationFiles, WhatStandsAtThePathGivesTheStatus)
{
    // Only a file that opens can fail in the read; anything that cannot be
    // opened as a file (missing, a folder, a pipe) is "cannot open".
    struct Row {
        const char* why;
        const char* name;
        int (*make)(const char* name);
        ConstellationDataStatus expected;
    };
    const Row rows[] = {
        {"missing", "conbound_missing.bin", [](const char*) { return 0; }, kConDataCannotOpen},
        {"a folder", "conbound_folder.bin", [](const char* n) { return ::mkdir(n, 0755); }, kConDataCannotOpen},
        {"a pipe", "conbound_pipe.bin", [](const char* n) { return ::mkfifo(n, 0644); }, kConDataCannotOpen},
        {"one byte short", "conbound_short.bin",
         [](const char* n) {
             return WriteFileAtomically(n, std::vector<uint8_t>(37880 - 1, 0)) == kWriteOk ? 0 : -1;
         },
         kConDataReadError},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(row.make(row.name), 0) << row.why;
        BoundaryPoints read;
        EXPECT_EQ(ReadBoundaryPoints(row.name, &read), row.expected) << row.why;
        EXPECT_TRUE(read.ra.empty()) << row.why;
        std::remove(row.name);
    }
}

TEST(ConstellationFiles, NamesAreTerminatedAndPartialRecordsDropped)
{
    ConstellationNameRecord r;
    r.ra = 20160.0f;
    r.dec = 10800;
    std::memcpy(r.name, "Orion", 6);
    ASSERT_EQ(WriteConstellationNames("conname.bin", {r, r}), kConDataOk);
    // Append a name field without a NUL and a partial record.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile("conname.bin", &bytes));
    const uint8_t noNul[25] = {0, 0, 0, 0, 0, 0, 0, 0, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H',
                               'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q'};
    bytes.insert(bytes.end(), noNul, noNul + 25);
    bytes.insert(bytes.end(), 10, 0x41);
    ASSERT_EQ(WriteFileAtomically("conname.bin", bytes), kWriteOk);
    std::vector<ConstellationNameRecord> names;
    ASSERT_EQ(ReadConstellationNames("conname.bin", &names), kConDataOk);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_STREQ(names[0].name, "Orion");
    EXPECT_EQ(names[1].dec, 10800);
    EXPECT_STREQ(names[2].name, "ABCDEFGHIJKLMNOP");
}

TEST(ConstellationFiles, DamagedPositionsAreHeldOnTheSky)
{
    // Rows: a damaged value in conlines.bin and what the reader keeps (source:
    // the file's units; the chart converts declinations to int32, so 1e30
    // overflowed the conversion before the reader held it at the pole).
    struct Row {
        const char* what;
        int field;   // 0 start RA, 1 start Dec, 2 end RA, 3 end Dec
        float stored, kept;
    };
    const Row rows[] = {
        {"end Dec 1e30", 3, 1.0e30f, 324000.0f},
        {"start Dec -1e30", 1, -1.0e30f, -324000.0f},
        {"end Dec not a number", 3, std::nanf(""), 0.0f},
        {"start RA infinite", 0, INFINITY, 0.0f},
        {"end RA beyond the day", 2, 1.0e9f, 86400.0f},
        {"start RA negative", 0, -12.0f, 0.0f},
        {"an ordinary value stays", 1, -3600.5f, -3600.5f},
    };
    for (const Row& r : rows) {
        std::vector<ConstellationSegment> segments(kConstellationSegmentCount,
                                                   ConstellationSegment{1.5f, -3600.0f, 86399.0f, 7.25f});
        ASSERT_EQ(WriteConstellationSegments("conlines.bin", segments), kConDataOk);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadWholeFile("conlines.bin", &bytes));
        PutF32(bytes.data() + 16 * 100 + 4 * r.field, r.stored);
        ASSERT_EQ(WriteFileAtomically("conlines.bin", bytes), kWriteOk);
        std::vector<ConstellationSegment> read;
        ASSERT_EQ(ReadConstellationSegments("conlines.bin", &read), kConDataOk);
        const float values[] = {read[100].startRa, read[100].startDec, read[100].endRa, read[100].endDec};
        EXPECT_EQ(values[r.field], r.kept) << r.what;
    }
    // The int32 fields of the boundary and name files are held the same way.
    BoundaryPoints points{std::vector<float>(kBoundaryPointCount, 100.0f),
                          std::vector<int32_t>(kBoundaryPointCount, 0)};
    points.dec[7] = INT32_MIN;
    points.ra[8] = -1.0e38f;
    ASSERT_EQ(WriteBoundaryPoints("conbound.bin", points), kConDataOk);
    BoundaryPoints read;
    ASSERT_EQ(ReadBoundaryPoints("conbound.bin", &read), kConDataOk);
    EXPECT_EQ(read.dec[7], -324000);
    EXPECT_EQ(read.ra[8], 0.0f);
    ConstellationNameRecord name;
    name.ra = 1.0e20f;
    name.dec = INT32_MAX;
    ASSERT_EQ(WriteConstellationNames("conname.bin", {name}), kConDataOk);
    std::vector<ConstellationNameRecord> names;
    ASSERT_EQ(ReadConstellationNames("conname.bin", &names), kConDataOk);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].ra, 86400.0f);
    EXPECT_EQ(names[0].dec, 324000);
}
