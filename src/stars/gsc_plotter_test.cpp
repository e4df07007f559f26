// The GSC zone plotter on fixture zone files written by the project's own
// writer: the window through 0h, class filters, damaged indexes, Esc.
#include <QDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "chart/render_test_support.h"
#include "platform/device_context.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/shell_state.h"
#include "stars/gsc_zone_file.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"

namespace {

TEST(GscZoneFile, DeclinationOffsetsAndRightAscension)
{
    // Zone 35's northern edge is 324000 - 9000 x 35 = 9000".
    EXPECT_EQ(GscDecArcsec(35, 0), 9000) << "offset 0 lies on the northern edge";
    // 9000 - 65535 x 0.1373291015625 = 0.1373291015625, truncated.
    EXPECT_EQ(GscDecArcsec(35, 65535), 0);
    EXPECT_EQ(GscDecTenths(35, 65535), 1);
    // -36000 - 8999.86...: truncation goes toward zero south of the equator.
    EXPECT_EQ(GscDecArcsec(40, 65535), -44999);
    EXPECT_NEAR(GscRaSeconds(8388607u << 9), 86400.0, 1e-9);
    const uint32_t word = GscPositionWord(43200.0, 37);
    EXPECT_EQ(word & 0x1FFu, 37u);
    EXPECT_NEAR(GscRaSeconds(word), 43200.0, 0.006);
}

int g_polls = 0;
int32_t EscOnSecondPoll()
{
    return ++g_polls == 2 ? 1 : 0;
}

GscZoneRecord Star(int32_t zone, double raSeconds, double decArcsec, uint32_t number, uint8_t classByte = 0,
                   uint8_t magnitude = 80)
{
    return GscZoneRecord{.identifier = GscIdentifier(1234, number, 3),
                         .position = GscPositionWord(raSeconds, 5),
                         .decOffset = GscDecOffset(zone, decArcsec),
                         .magnitude = magnitude,
                         .classByte = classByte};
}

class GscPlotterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles(800, 600);
        std::snprintf(g_dirGscData, sizeof g_dirGscData, "%s", (QDir::currentPath() + "/gsc-fixture").toUtf8().constData());
        QDir(g_dirGscData).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(g_dirGscData));
        // Centre 0h, +1.25 degrees, 4 degrees high: RA about 23h38m to 0h21m
        // (through 0h), Dec -0.75 to +3.25 degrees (zones 34 to 36).
        ASSERT_TRUE(render_test::LayOut(0.0f, 4500, 14400.0f));
        ASSERT_GT(ChartState.visibleRaMin, ChartState.visibleRaMax);
        ViewParams.starMagAuto = 0;
        ViewParams.starBrightMag = -20;
        ViewParams.starFaintMag = 150;
        ViewParams.gscSuppressNonexistent = 1;
        g_starListCount = 0;
        g_starHooks.pollEscapeKey = nullptr;
        g_polls = 0;
    }
    void TearDown() override { g_starHooks.pollEscapeKey = nullptr; }
    void Write(int32_t zone, const std::vector<GscZoneRecord>& records)
    {
        ASSERT_EQ(WriteGscZoneFile(std::string(g_dirGscData) + "/" + GscZoneFileName(zone), records), kStarFileOk);
    }
    std::vector<uint32_t> ListedNumbers() const
    {
        std::vector<uint32_t> out;
        for (int32_t i = 0; i < g_starListCount; ++i)
            out.push_back((static_cast<uint32_t>(g_starList[i].record) >> 4) & 0x3FFFu);
        return out;
    }
    void Plot()
    {
        DrawRecording rec;
        DeviceContext dc(&rec, kDeviceScreen);
        PlotGscZoneStars(&dc, kDeviceScreen, -20, 170);
    }
};

TEST_F(GscPlotterTest, WindowThroughZeroHoursListsExactlyTheFieldsRecords)
{
    Write(35, {Star(35, 100, 3600, 1), Star(35, 86300, 3600, 2), Star(35, 43200, 3600, 3),
               Star(35, 2000, 3600, 4), Star(35, 85000, 3600, 5)});
    Write(36, {Star(36, 50, -1800, 6), Star(36, 86399, -1800, 7)});
    Write(34, {Star(34, 10, 30000, 8)});   // +8.3 degrees: north of the window
    Plot();
    // Zone by zone from the north; in each, from 0h up to the window's end,
    // then from its start to 24h.
    EXPECT_EQ(ListedNumbers(), (std::vector<uint32_t>{1, 2, 6, 7}));
    ASSERT_GE(g_starListCount, 1);
    EXPECT_EQ(g_starList[0].source, kStarSourceGsc);
    EXPECT_EQ(g_starList[0].dec, GscDecTenths(35, GscDecOffset(35, 3600)));
    EXPECT_EQ(g_starList[0].magnitude, 80);
    EXPECT_EQ(g_starList[0].positionWord & 0x1FFu, 5u);
}

TEST_F(GscPlotterTest, ClassFiltersAndNonexistentRecords)
{
    for (int32_t* option : {&ViewParams.gscShowStars, &ViewParams.gscShowGalaxies, &ViewParams.gscShowBlends,
                            &ViewParams.gscShowNonstars, &ViewParams.gscShowArtifacts})
        *option = 0;
    Write(35, {Star(35, 100, 3600, 1, 0), Star(35, 110, 3600, 2, 5), Star(35, 120, 3600, 3, 0x85),
               Star(35, 130, 3600, 4, 1)});
    Plot();
    EXPECT_EQ(ListedNumbers(), (std::vector<uint32_t>{2})) << "class 5 passes with every option off";
    g_starListCount = 0;
    ViewParams.gscSuppressNonexistent = 0;
    Plot();
    ASSERT_EQ(ListedNumbers(), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(g_starList[1].colourClass, 0x85) << "listed with its class byte unchanged";
}

TEST_F(GscPlotterTest, DamagedZoneFilesAreSkippedAndTheOthersDraw)
{
    Write(35, {Star(35, 100, 3600, 1)});
    Write(36, {Star(36, 50, -1800, 6)});
    // Zone 34: shorter than its index.
    std::FILE* f = std::fopen((std::string(g_dirGscData) + "/34.GSC").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("short", f);
    std::fclose(f);
    // Zone 36: index entry 0 points off a record boundary.
    std::vector<uint8_t> bytes;
    const std::string path36 = std::string(g_dirGscData) + "/36.gsc";
    f = std::fopen(path36.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    const uint8_t bad[4] = {0x05, 0x08, 0, 0};   // 2053
    std::fwrite(bad, 1, 4, f);
    std::fclose(f);
    Plot();
    EXPECT_EQ(ListedNumbers(), (std::vector<uint32_t>{1}));
}

TEST_F(GscPlotterTest, EscAtAChunkPollEndsThePlotter)
{
    Write(35, {Star(35, 100, 3600, 1), Star(35, 86300, 3600, 2)});
    Write(36, {Star(36, 50, -1800, 6)});
    g_starHooks.pollEscapeKey = EscOnSecondPoll;
    Plot();
    // Poll 1 before zone 35's first chunk; the first part ends at 86300 and
    // the poll before the resumed read sees Esc: only record 1 stays listed.
    EXPECT_EQ(ListedNumbers(), (std::vector<uint32_t>{1}));
}

}  // namespace

namespace {

TEST_F(GscPlotterTest, ListingLines)
{
    Write(35, {Star(35, 100, 3600, 567, 0x0B, 123)});   // class 3 (non-star), band-pass 1
    Plot();
    ASSERT_EQ(g_starListCount, 1);
    ViewParams.coordinateFormat = 0;
    ViewParams.decFormat = 0;
    FormatGscStarLine(0);
    const std::string line = g_lineCopyBuffer;
    EXPECT_NE(line.find("  0.5   12.3  0.3   1234: 567   NONS   1"), std::string::npos) << line;
    g_starList[0].colourClass = 0x07;
    FormatGscStarLine(0);
    EXPECT_NE(std::string(g_lineCopyBuffer).find("   UNKN   0"), std::string::npos) << "class 7";
    FormatGscStarLine(1);
    EXPECT_STREQ(g_lineCopyBuffer, "") << "past the list";
}

}  // namespace
