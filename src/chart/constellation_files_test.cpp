#include "chart/constellation_files.h"

#include "platform/atomic_file.h"
#include "platform/byte_io.h"

#include <cstring>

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
        points.dec.push_back(-324000 + i * 137);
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
