// Asteroid element files and the positions file: identification, the packed
// epoch, parsing, the full run with bad records, Cancel and write failures,
// and the asteroid drawer's filters and caps.
#include "solarsys/asteroid_element_file.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "chart/render_test_support.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/device_context.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/solar_drawing.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solar_plot_tables.h"
#include "solarsys/solarsys_fixtures.h"

namespace {

std::vector<std::string> g_shown;

class AsteroidFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles();
        g_shown.clear();
        g_solarSysHooks.showMessage = [](const char* t) { g_shown.push_back(t); };
        for (const char* f : {"a.lwl", "a.lwlpos", "a.mpc", "a.txt"})
            std::filesystem::remove_all(f);
    }
};

// Ceres (JPL SBDB, epoch 2022 Aug 9 = MJD 59800).
AsteroidElements Ceres()
{
    AsteroidElements e;
    std::snprintf(e.name, sizeof e.name, "%-18s", "Ceres");
    e.number = 1;
    e.epochYear = 2022;
    e.epochMonth = 8;
    e.epochDay = 9.0f;
    e.M = 334.3271698971151;
    e.a = 2.766619044655007;
    e.e = 0.07863575691875528;
    e.omega = 73.53162522557164;
    e.node = 80.2664361119415;
    e.i = 10.58679512153367;
    e.H = 3.33f;
    e.G = 0.12f;
    e.codes[0] = 0;
    e.diameter = 939.4f;
    return e;
}

std::string Record(const AsteroidElements& e, int layout)
{
    std::string line;
    EXPECT_TRUE(FormatAsteroidElementLine(e, layout, &line));
    return line;
}

void WriteLines(const char* path, const std::vector<std::string>& lines, const char* end, const std::string& tail = "")
{
    std::string text;
    for (const std::string& l : lines)
        text += l + end;
    text += tail;
    ASSERT_EQ(WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end())), kWriteOk);
}

TEST_F(AsteroidFilesTest, PackedEpochBothWays)
{
    struct Row {
        const char* packed;
        int year, month, day;   // source: the packed-date rules (MPC format)
    };
    const Row rows[] = {{"K107E", 2010, 7, 14}, {"J99AV", 1999, 10, 31}, {"I8511", 1885, 1, 1},
                        {"K2291", 2022, 9, 1},  {"K22C9", 2022, 12, 9}, {"K229F", 2022, 9, 15}};
    for (const Row& row : rows) {
        int16_t y = 0, m = 0;
        float d = 0;
        UnpackEpoch(row.packed, &y, &m, &d);
        EXPECT_EQ(y, row.year) << row.packed;
        EXPECT_EQ(m, row.month) << row.packed;
        EXPECT_EQ(d, static_cast<float>(row.day)) << row.packed;
        char back[6];
        ASSERT_TRUE(PackEpoch(row.year, row.month, row.day, back));
        EXPECT_STREQ(back, row.packed);
    }
    for (int day = 1; day <= 31; ++day) {
        char p[6];
        ASSERT_TRUE(PackEpoch(2022, 5, day, p));
        int16_t y = 0, m = 0;
        float d = 0;
        UnpackEpoch(p, &y, &m, &d);
        EXPECT_EQ(static_cast<int>(d), day);
    }
    char p[6];
    EXPECT_FALSE(PackEpoch(2100, 1, 1, p));
}

TEST_F(AsteroidFilesTest, Identification)
{
    const std::string l3 = Record(Ceres(), 3);
    const std::string l1 = Record(Ceres(), 1);
    std::string l2 = l3;
    l2.erase(6, 1);   // layout 2: no column after the number
    struct Row {
        const char* what;
        const char* path;
        std::vector<std::string> lines;
        const char* end;
        std::string tail;
        AsteroidFileStatus status;
        int layout;
        uint32_t length;
        int count;
    };
    const Row rows[] = {
        {"layout 3 CRLF", "a.lwl", {l3, l3, l3}, "\r\n", "", kAsteroidFileOk, 3, 269, 3},
        {"layout 3 LF", "a.lwl", {l3, l3, l3}, "\n", "", kAsteroidFileOk, 3, 268, 3},
        {"layout 2 CRLF", "a.lwl", {l2, l2}, "\r\n", "", kAsteroidFileOk, 2, 268, 2},
        {"partial record", "a.lwl", {l3, l3}, "\n", std::string(100, 'x'), kAsteroidFileOk, 3, 268, 2},
        {"265 characters", "a.lwl", {l3.substr(0, 264), l3.substr(0, 264)}, "\n", "", kAsteroidFileBadFormat, 0, 0, 0},
        {"layout 1", "a.mpc", {l1, l1}, "\r\n", "", kAsteroidFileOk, 1, 191, 2},
        {"layout 1 line end too early", "a.mpc", {l1.substr(0, 150), l1.substr(0, 150)}, "\n", "",
         kAsteroidFileBadFormat, 1, 0, 0},
        {"other extension", "a.txt", {l3}, "\n", "", kAsteroidFileBadFormat, 0, 0, 0},
        {"missing", "absent.lwl", {}, "", "", kAsteroidFileCannotOpen, 0, 0, 0},
    };
    for (const Row& row : rows) {
        std::filesystem::remove(row.path);
        if (!row.lines.empty())
            WriteLines(row.path, row.lines, row.end, row.tail);
        int32_t layout = -1, count = -1;
        uint32_t length = 0;
        char end[4];
        const AsteroidFileStatus status = IdentifyAsteroidElementFile(row.path, &layout, &count, &length, end);
        SCOPED_TRACE(row.what);
        EXPECT_EQ(status, row.status);
        EXPECT_EQ(layout, row.layout);
        EXPECT_EQ(count, row.count);
        if (status == kAsteroidFileOk) {
            EXPECT_EQ(length, row.length);
            EXPECT_STREQ(end, row.end);
        }
    }
}

TEST_F(AsteroidFilesTest, ParseKeepsWrittenMagnitudesAndTheLastColumn)
{
    // Pluto's H is -0.7: a written H is kept, negative included.
    AsteroidElements pluto = Ceres();
    std::snprintf(pluto.name, sizeof pluto.name, "%-18s", "Pluto");
    pluto.number = 134340;
    pluto.H = -0.7f;
    pluto.a = 39.58862938517124;   // the last digit of a stands in column 128 of layout 1
    for (int layout : {1, 3}) {
        AsteroidElements back;
        ASSERT_EQ(ParseAsteroidElementLine(Record(pluto, layout), layout, &back), 1) << layout;
        EXPECT_FLOAT_EQ(back.H, -0.7f);
        EXPECT_EQ(back.number, 134340);
        EXPECT_NEAR(back.a, pluto.a, 1e-6);
        EXPECT_NEAR(back.M, pluto.M, 1e-5);
        EXPECT_NEAR(back.e, pluto.e, 1e-7);
    }
    // A blank H is missing.
    AsteroidElements blank = Ceres();
    blank.H = -9.9f;
    AsteroidElements back;
    ASSERT_EQ(ParseAsteroidElementLine(Record(blank, 3), 3, &back), 1);
    EXPECT_FLOAT_EQ(back.H, -9.9f);
    EXPECT_FLOAT_EQ(back.diameter, 939.4f);
    // A layout 1 block of six numbers is refused.
    std::string six = Record(Ceres(), 1);
    six.replace(118, 11, std::string(11, ' '));
    EXPECT_EQ(ParseAsteroidElementLine(six, 1, &back), 0);
}

// Writes a layout 3 file with a refused record (index 1) and an e >= 1 record
// (index 2) mid-file.
void WriteRunFixture()
{
    AsteroidElements hyper = Ceres();
    hyper.e = 1.5;
    std::string bad = Record(Ceres(), 3);
    bad.replace(115, 60, std::string(60, ' '));
    WriteLines("a.lwl", {Record(Ceres(), 3), bad, Record(hyper, 3), Record(Ceres(), 3)}, "\r\n");
    std::snprintf(g_asteroidElementPath, sizeof g_asteroidElementPath, "%s", "a.lwl");
    ASSERT_EQ(IdentifySelectedAsteroidFile(g_asteroidElementPath), kAsteroidFileOk);
}

std::vector<AsteroidPositionRecord> ReadAll(double* jd)
{
    AsteroidPositionsReader reader;
    std::vector<AsteroidPositionRecord> out;
    if (OpenAsteroidPositions("a.lwlpos", &reader) != kPositionsOpen)
        return out;
    *jd = reader.referenceJd;
    (void)ReadAsteroidPositionBlock(&reader, 0, 1000, &out);
    CloseAsteroidPositions(&reader);
    return out;
}

TEST_F(AsteroidFilesTest, RunWritesOneRecordPerElementRecord)
{
    WriteFixtureSeriesFiles();
    WriteRunFixture();
    ASSERT_EQ(ComputeAsteroidPositionsFile(-1, 2459800.5), kRunDone);
    double jd = 0;
    const std::vector<AsteroidPositionRecord> r = ReadAll(&jd);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(jd, 2459800.5);
    EXPECT_GE(r[0].ra, 0.0f);
    EXPECT_STREQ(r[0].name, "Ceres");
    EXPECT_LT(r[1].ra, 0.0f);   // refused: a placeholder keeps the indices
    EXPECT_LT(r[1].magnitude, -999.0f);
    EXPECT_GE(r[3].ra, 0.0f);   // after the bad records, still Ceres
    EXPECT_EQ(r[3].ra, r[0].ra);
    EXPECT_NE(r[2].ra, r[0].ra);   // an e >= 1 record never copies its neighbour
}

TEST_F(AsteroidFilesTest, CancelAndWriteFailureKeepThePreviousFile)
{
    WriteFixtureSeriesFiles();
    WriteRunFixture();
    ASSERT_EQ(ComputeAsteroidPositionsFile(-1, 2459800.5), kRunDone);
    g_asteroidRunHooks.cancelRequested = [] { return 1; };
    EXPECT_EQ(ComputeAsteroidPositionsFile(-1, 2459900.5), kRunCancelled);
    double jd = 0;
    EXPECT_EQ(ReadAll(&jd).size(), 4u);
    EXPECT_EQ(jd, 2459800.5);
    g_asteroidRunHooks.cancelRequested = nullptr;

    // The positions file cannot be replaced (a folder stands in its place).
    std::filesystem::remove("a.lwlpos");
    std::filesystem::create_directory("a.lwlpos");
    EXPECT_EQ(ComputeAsteroidPositionsFile(-1, 2459900.5), kRunWriteFailed);
    EXPECT_TRUE(std::filesystem::is_directory("a.lwlpos"));
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_NE(g_shown[0].find("Error writing file"), std::string::npos);
    std::filesystem::remove_all("a.lwlpos");
}

TEST_F(AsteroidFilesTest, RecordScanStopsAtItsLimitAndAtCancel)
{
    // Seven records of 4 bytes; rows: limit, total (the progress base),
    // progress calls before Cancel (-1 never), records expected visited.
    {
        std::FILE* f = std::fopen("a.txt", "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("r0\r\nr1\r\nr2\r\nr3\r\nr4\r\nr5\r\nr6\r\n", f);
        std::fclose(f);
    }
    static int s_calls = 0;
    static int s_cancelAt = -1;
    g_asteroidRunHooks.cancelRequested = [] { return s_calls++ == s_cancelAt ? 1 : 0; };
    const struct {
        int32_t limit, total, cancelAt;
        std::vector<std::string> visited;
        bool cancelled;
    } rows[] = {
        {100, 7, -1, {"r0", "r1", "r2", "r3", "r4", "r5", "r6"}, false},   // to the end of the file
        {3, 3, -1, {"r0", "r1", "r2"}, false},                             // a selection of the first 3
        {7, 7, 2, {"r0", "r1"}, true},                                     // Cancel at the third record
        {7, 0, 0, {}, true},                                               // an empty base still asks each record
    };
    for (const auto& row : rows) {
        s_calls = 0;
        s_cancelAt = row.cancelAt;
        std::vector<std::string> visited;
        bool cancelled = false;
        std::FILE* f = std::fopen("a.txt", "rb");
        ASSERT_NE(f, nullptr);
        const int32_t n = ScanAsteroidElementRecords(
            f, 4, row.limit, row.total,
            [&](std::string_view line, int32_t index) {
                EXPECT_EQ(index, static_cast<int32_t>(visited.size()));
                visited.push_back(std::string(line.substr(0, 2)));
                return true;
            },
            &cancelled);
        std::fclose(f);
        EXPECT_EQ(visited, row.visited) << row.limit << " " << row.cancelAt;
        EXPECT_EQ(n, static_cast<int32_t>(row.visited.size()));
        EXPECT_EQ(cancelled, row.cancelled);
    }
    g_asteroidRunHooks.cancelRequested = nullptr;
}

void WritePositions(const std::vector<AsteroidPositionRecord>& records)
{
    std::vector<uint8_t> bytes(records.size() * kAsteroidPositionBytes + 8);
    for (size_t k = 0; k < records.size(); ++k)
        EncodeAsteroidPosition(records[k], bytes.data() + k * kAsteroidPositionBytes);
    PutF64(bytes.data() + records.size() * kAsteroidPositionBytes, 2459800.5);
    ASSERT_EQ(WriteFileAtomically("a.lwlpos", bytes), kWriteOk);
}

TEST_F(AsteroidFilesTest, DrawerFiltersCapsAndShortFile)
{
    ASSERT_TRUE(render_test::LayOut(3600.0f, 0, 36000.0f));
    std::snprintf(g_asteroidElementPath, sizeof g_asteroidElementPath, "%s", "a.lwl");
    ViewParams.ssShowLabels = 0;
    ViewParams.minorMagLimit = 12.0f;
    AsteroidPositionRecord r;
    r.ra = 3600.0f;
    r.magnitude = 10.0f;
    // 310 visible asteroids: all drawn, 300 kept for picking.
    WritePositions(std::vector<AsteroidPositionRecord>(310, r));
    DrawRecording rec;
    DeviceContext dc(&rec);
    g_asteroidPlotCount = 0;
    PlotAsteroids(&dc, kDeviceScreen);
    EXPECT_EQ(g_asteroidPlotCount, 300);
    EXPECT_EQ(g_asteroidPlotList[299].index, 299);

    // Code filters: code 4 value 8 is bit 7; value 0 (and 9) match nothing.
    struct Row {
        int16_t code4;
        uint8_t maskA;
        bool drawn;
    };
    const Row rows[] = {{8, 0x80, true}, {0, 0xFF, false}, {9, 0xFF, false}, {1, 0x01, true}, {1, 0x02, false}};
    g_minorFilterOn = 1;
    for (const Row& row : rows) {
        AsteroidPositionRecord f = r;
        f.codes[3] = row.code4;
        ViewParams.minorClassMaskA = row.maskA;
        EXPECT_EQ(AsteroidPassesCodeFilters(f.codes), row.drawn) << row.code4;
    }
    g_minorFilterOn = 0;

    // A file shorter than its reference time says so once, not at every redraw.
    ASSERT_EQ(WriteFileAtomically("a.lwlpos", std::vector<uint8_t>(5, 0)), kWriteOk);
    PlotAsteroids(&dc, kDeviceScreen);
    PlotAsteroids(&dc, kDeviceScreen);
    EXPECT_EQ(g_shown, (std::vector<std::string>{"Error reading reference time."}));
}

}  // namespace
