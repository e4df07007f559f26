// PLANETS.NDX and PLANETS.BIN: writer limits and the reader's checks.
#include "solarsys/planet_series_file.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "testsupport/globals_reset.h"

namespace {

class PlanetSeriesFileTest : public ::testing::Test {
protected:
    // Each test starts from reset globals, so nothing one test leaves in them can decide the
    // result of the next.
    void SetUp() override { ResetGlobalsForTest(); }
};

// Gives each record the same terms in series[5] and leaves its other series empty. With 0 it
// yields a table without terms, which the refusal tests then overfill in one chosen place.
std::vector<PlanetSeriesBody> Bodies(int termsEach)
{
    std::vector<PlanetSeriesBody> bodies(kPlanetSeriesRecords);
    for (PlanetSeriesBody& b : bodies)
        b.series[5].assign(static_cast<size_t>(termsEach), Vsop87Term{1e-9, 0.5, 3.0});
    return bodies;
}

TEST_F(PlanetSeriesFileTest, LayoutOfTheIndex)
{
    // Three terms per record: record r starts at 3 r; the count sits in the
    // sixth pair (L t^5); every other first-index field is 0.
    ASSERT_EQ(WritePlanetSeriesFiles("a.ndx", "a.bin", Bodies(3)), kPlanetSeriesOk);
    std::vector<uint8_t> ndx, bin;
    ASSERT_TRUE(ReadWholeFile("a.ndx", &ndx));
    ASSERT_TRUE(ReadWholeFile("a.bin", &bin));
    // A record of 72 bytes has room for eighteen pairs of 16-bit numbers, the first index ahead of
    // the count. The sixth pair therefore begins at byte 20 and its count at byte 22.
    ASSERT_EQ(ndx.size(), 9u * 72u);
    // Nine records of three terms give 27 terms, each stored as three doubles of 8 bytes.
    ASSERT_EQ(bin.size(), 27u * 24u);
    EXPECT_EQ(GetI16(ndx.data() + 4 * 72), 12);        // record 4, first index
    EXPECT_EQ(GetI16(ndx.data() + 4 * 72 + 22), 3);    // its L t^5 count
    EXPECT_EQ(GetI16(ndx.data() + 4 * 72 + 20), 0);    // a later first-index field
    // Skips term 0 (24 bytes), then A and B of term 1 (16 bytes).
    EXPECT_EQ(GetF64(bin.data() + 24 + 16), 3.0);      // term 1, C
    PlanetSeriesTable table;
    std::string failed;
    ASSERT_EQ(ReadPlanetSeriesFiles("a.ndx", "a.bin", &table, &failed), kPlanetSeriesOk);
    // Eight records of three terms come before record 8, so it starts at term 24.
    EXPECT_EQ(table.first[8], 24);
    EXPECT_EQ(table.counts[8][5], 3);
}

TEST_F(PlanetSeriesFileTest, WriterRefusesWhatTheIndexCannotHold)
{
    // Rows: the input, expected status (source: int16 index and count fields).
    std::vector<PlanetSeriesBody> overflowFirst = Bodies(0);
    overflowFirst[0].series[0].assign(20000, Vsop87Term{});
    overflowFirst[1].series[0].assign(20000, Vsop87Term{});   // record 2 would start at 40000
    std::vector<PlanetSeriesBody> overflowCount = Bodies(0);
    // One more than 32767, the largest count an int16 field can hold.
    overflowCount[3].series[2].assign(32768, Vsop87Term{});
    std::vector<PlanetSeriesBody> notFinite = Bodies(1);
    notFinite[6].series[5][0].b = std::nan("");
    const std::vector<PlanetSeriesBody>* inputs[] = {&overflowFirst, &overflowCount, &notFinite};
    for (const auto* input : inputs) {
        // A file left by an earlier row or run would make the fopen check below fail even if the
        // writer had created nothing.
        std::remove("b.ndx");
        EXPECT_EQ(WritePlanetSeriesFiles("b.ndx", "b.bin", *input), kPlanetSeriesBadInput);
        EXPECT_EQ(std::fopen("b.ndx", "rb"), nullptr);   // nothing written
    }
}

TEST_F(PlanetSeriesFileTest, ReaderRefusesShortOrInconsistentFiles)
{
    ASSERT_EQ(WritePlanetSeriesFiles("c.ndx", "c.bin", Bodies(2)), kPlanetSeriesOk);
    std::vector<uint8_t> ndx, bin;
    ASSERT_TRUE(ReadWholeFile("c.ndx", &ndx));
    ASSERT_TRUE(ReadWholeFile("c.bin", &bin));
    struct Row {
        const char* what;
        std::vector<uint8_t> ndx, bin;
        const char* failedFile;
    };
    std::vector<uint8_t> shortBin(bin.begin(), bin.end() - 24);
    // Bodies(2) makes 18 terms, or 432 bytes. Half of that is 216 bytes, exactly nine whole terms,
    // so the length alone looks sound and the loss shows up against the index.
    std::vector<uint8_t> halfBin(bin.begin(), bin.begin() + static_cast<long>(bin.size() / 2));
    std::vector<uint8_t> farFirst = ndx;
    // Record 6 really starts at term 12; 30000 lies far beyond the 18 terms in the file.
    PutI16(farFirst.data() + 6 * 72, 30000);
    std::vector<uint8_t> shortNdx(ndx.begin(), ndx.end() - 1);
    std::vector<uint8_t> negativeCount = ndx;
    // Byte 2 of a record is the count of its first pair.
    PutI16(negativeCount.data() + 3 * 72 + 2, -1);
    std::vector<uint8_t> nanTerm = bin;
    // Byte 8 is B of term 0; the file length stays right, so the value itself has to be checked.
    PutF64(nanTerm.data() + 8, std::nan(""));
    const Row rows[] = {
        {"term file one term short of the index", ndx, shortBin, "PLANETS.BIN"},
        {"term file cut in half", ndx, halfBin, "PLANETS.BIN"},
        {"a record's first term far past the others", farFirst, bin, "PLANETS.NDX"},
        {"index cut short", shortNdx, bin, "PLANETS.NDX"},
        {"negative count", negativeCount, bin, "PLANETS.NDX"},
        {"a term not a number", ndx, nanTerm, "PLANETS.BIN"},
    };
    // The damaged pair is written as d.ndx and d.bin, yet the reader must report the fixed names
    // PLANETS.NDX or PLANETS.BIN, not the paths it was given.
    for (const Row& r : rows) {
        ASSERT_EQ(WriteFileAtomically("d.ndx", r.ndx), kWriteOk);
        ASSERT_EQ(WriteFileAtomically("d.bin", r.bin), kWriteOk);
        PlanetSeriesTable table;
        std::string failed;
        EXPECT_EQ(ReadPlanetSeriesFiles("d.ndx", "d.bin", &table, &failed), kPlanetSeriesReadError)
            << r.what;
        EXPECT_EQ(failed, r.failedFile) << r.what;
    }
}

}  // namespace
