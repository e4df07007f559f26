// Tests of the constell.bin format: the list of 88 abbreviations, the byte
// layout of a record, and what the reader makes of good and bad files.
#include "chart/constell_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "testsupport/globals_reset.h"

namespace {

ConstellationBoundaryRecord Record(float raLow, float raHigh, float decLow, const char* abbrev)
{
    return MakeConstellationBoundaryRecord(raLow, raHigh, decLow, abbrev);
}

class ConstellFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        std::remove(kPath);
    }
    void TearDown() override { std::remove(kPath); }
    static constexpr const char* kPath = "constell_fixture.bin";
};

TEST_F(ConstellFileTest, IndexOfAbbreviation)
{
    struct Row {
        const char* abbrev;
        int expected;
        const char* why;
    };
    const Row rows[] = {
        {"And", 0, "first of the list"},
        {"Vul", 87, "last of the list"},
        {"UMi", 83, "the pole's constellation"},
        {"Ser", 75, "one constellation in two parts, one entry"},
        {"CVn", 12, "mixed case as spelled"},
        {"umi", -1, "case-sensitive"},
        {"UMa!", 82, "only three characters are compared"},
        {"Xyz", -1, "not a constellation"},
        {"   ", -1, "the blanks of a failed lookup"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ConstellationIndex(r.abbrev), r.expected) << r.why;
    EXPECT_EQ(ConstellationIndex(nullptr), -1);
}

TEST_F(ConstellFileTest, EveryAbbreviationIsThreeLettersAndFoundAtItsOwnIndex)
{
    for (int i = 0; i < kConstellationCount; ++i) {
        EXPECT_EQ(std::strlen(kConstellationAbbrevs[i]), 3u) << i;
        EXPECT_EQ(ConstellationIndex(kConstellationAbbrevs[i]), i) << kConstellationAbbrevs[i];
    }
}

TEST_F(ConstellFileTest, RecordBytesFollowTheLayout)
{
    ASSERT_EQ(WriteConstellationBoundaryFile(kPath, {Record(1.5f, 24.0f, -90.0f, "Oct")}), kConstellOk);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(kPath, &bytes));
    // float32 1.5 = 0x3FC00000, 24.0 = 0x41C00000, -90.0 = 0xC2B40000, little-endian.
    const std::vector<uint8_t> expected = {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0xC0, 0x41,
                                           0x00, 0x00, 0xB4, 0xC2, 'O',  'c',  't',  0x00};
    EXPECT_EQ(bytes, expected);
}

TEST_F(ConstellFileTest, WrittenRecordsReadBackInOrder)
{
    const std::vector<ConstellationBoundaryRecord> records = {
        Record(0.0f, 24.0f, 88.0f, "UMi"),
        Record(8.0f, 14.5f, 86.5f, "UMi"),
        Record(21.0f, 23.0f, 0.0f, "Aqr"),
        Record(0.0f, 24.0f, -90.0f, "Oct"),
    };
    ASSERT_EQ(WriteConstellationBoundaryFile(kPath, records), kConstellOk);
    ConstellationBoundaryReader reader;
    ASSERT_EQ(reader.Open(kPath), kConstellOk);
    for (const ConstellationBoundaryRecord& want : records) {
        ConstellationBoundaryRecord got;
        ASSERT_EQ(reader.Next(&got), kConstellOk);
        EXPECT_EQ(got.raLowHours, want.raLowHours);
        EXPECT_EQ(got.raHighHours, want.raHighHours);
        EXPECT_EQ(got.decLowDeg, want.decLowDeg);
        EXPECT_STREQ(got.abbrev, want.abbrev);
    }
    ConstellationBoundaryRecord extra;
    EXPECT_EQ(reader.Next(&extra), kConstellEndOfFile);
}

TEST_F(ConstellFileTest, WriterRefusesBadTablesAndWritesNothing)
{
    struct Row {
        std::vector<ConstellationBoundaryRecord> records;
        const char* why;
    };
    const Row rows[] = {
        {{Record(0, 24, 80, "Cep"), Record(0, 24, 85, "UMi")}, "lower declination rising"},
        {{Record(0, NAN, 80, "Cep")}, "a value that is not a number"},
        {{Record(0, 24, INFINITY, "Cep")}, "an infinite declination"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(WriteConstellationBoundaryFile(kPath, r.records), kConstellBadRecord) << r.why;
        std::FILE* f = std::fopen(kPath, "rb");
        EXPECT_EQ(f, nullptr) << r.why;
        if (f != nullptr)
            std::fclose(f);
    }
}

TEST_F(ConstellFileTest, WriterReportsAFolderThatDoesNotExist)
{
    EXPECT_EQ(WriteConstellationBoundaryFile("no_such_folder/constell.bin",
                                             {Record(0, 24, -90, "Oct")}),
              kConstellWriteError);
}

TEST_F(ConstellFileTest, AbbreviationFieldIsTerminatedWhatEverTheFileHolds)
{
    // A record whose abbreviation field has no NUL (a file from elsewhere).
    ByteWriter out;
    out.F32(0.0f);
    out.F32(24.0f);
    out.F32(-90.0f);
    out.Bytes("Octx", 4);
    std::FILE* f = std::fopen(kPath, "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(out.bytes().data(), 1, out.bytes().size(), f), out.bytes().size());
    ASSERT_EQ(std::fclose(f), 0);
    ConstellationBoundaryReader reader;
    ASSERT_EQ(reader.Open(kPath), kConstellOk);
    ConstellationBoundaryRecord got;
    ASSERT_EQ(reader.Next(&got), kConstellOk);
    EXPECT_STREQ(got.abbrev, "Oct");
}

TEST_F(ConstellFileTest, RecordCutShortIsAReadError)
{
    ASSERT_EQ(WriteConstellationBoundaryFile(kPath, {Record(0, 24, 88, "UMi"), Record(0, 24, -90, "Oct")}),
              kConstellOk);
    // Cut the second record after 10 of its 16 bytes.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(kPath, &bytes));
    bytes.resize(kConstellationRecordSize + 10);
    std::FILE* f = std::fopen(kPath, "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    ASSERT_EQ(std::fclose(f), 0);

    ConstellationBoundaryReader reader;
    ASSERT_EQ(reader.Open(kPath), kConstellOk);
    ConstellationBoundaryRecord got;
    EXPECT_EQ(reader.Next(&got), kConstellOk);
    EXPECT_EQ(reader.Next(&got), kConstellReadError);
}

TEST_F(ConstellFileTest, MissingFileCannotBeOpened)
{
    ConstellationBoundaryReader reader;
    EXPECT_EQ(reader.Open(kPath), kConstellCannotOpen);
    EXPECT_EQ(reader.Open(""), kConstellCannotOpen);
    ConstellationBoundaryRecord got;
    EXPECT_EQ(reader.Next(&got), kConstellReadError);
}

}  // namespace
