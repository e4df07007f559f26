// The field-star plotters and label drawers on small fixture files: window
// and magnitude tests, the plotted-star list, the Esc poll, printer bands,
// the bright-star table and the three kinds of labels.
#include "stars/star_plotters.h"

#include <QDir>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "chart/render_test_support.h"
#include "chart/star_painters.h"
#include "chart/symbol_painters.h"
#include "platform/device_context.h"
#include "settings/initialization.h"
#include "settings/stored_settings.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"
#include "stars/star_name_files.h"
#include "stars/star_pos_files.h"

namespace {

constexpr int32_t kRaUnitsPerSecond = 100;
constexpr int32_t kDecUnitsPerArcsec = 10;

StarPosRecord Star(double raSeconds, int32_t decArcsec, int16_t mag, uint8_t colourClass = 0)
{
    return StarPosRecord{.ra = static_cast<int32_t>(raSeconds * kRaUnitsPerSecond),
                         .dec = decArcsec * kDecUnitsPerArcsec, .magnitude = mag, .colourClass = colourClass};
}

void WriteStarPosFile(const std::string& path, const std::vector<StarPosRecord>& stars)
{
    std::vector<ZoneRecordBytes> records;
    for (const StarPosRecord& s : stars) {
        ZoneRecordBytes r;
        r.key = ZoneSortKey{s.ra, s.dec};
        EncodeStarPosRecord(s, r.bytes);
        records.push_back(r);
    }
    ASSERT_EQ(WriteZoneIndexedFile(path, kStarPosRecordBytes, records), kStarFileOk);
}

int OpenFileCount()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d) != nullptr)
            ++n;
        closedir(d);
    }
    return n;
}

int g_pollCalls = 0;
int32_t EscOnSecondPoll()
{
    return ++g_pollCalls == 2 ? 1 : 0;
}

class StarPlottersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles(800, 600);
        ViewParams.starMagAuto = 0;
        ViewParams.starBrightMag = -20;
        ViewParams.starFaintMag = 120;
        g_pollCalls = 0;
        // The tests share one program folder: start without star files.
        for (const char* f : {kHippPosFile, kTychoPosFile, kStarNameFile, kFbdesFile, kFbdesReducedFile})
            std::remove(f);
        QDir(g_starCatalogDir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(g_starCatalogDir));
        // 0h, 0 degrees, a 2-degree field: the window wraps through 0h.
        ASSERT_TRUE(render_test::LayOut(0.0f, 0, 7200.0f));
        ViewParams.starCatalogMode = 1;   // Hipparcos (the layout chose the GSC for this field)
        ASSERT_GT(ChartState.visibleRaMin, ChartState.visibleRaMax);
        image_ = QImage(g_chartWidthPx + 1, g_chartHeightPx + 1, QImage::Format_RGB32);
        image_.fill(Qt::black);
    }
    QImage image_;
};

TEST_F(StarPlottersTest, HipparcosStarsOfAWindowThroughZeroHours)
{
    WriteStarPosFile(kHippPosFile, {Star(10.0, 0, 50, 5), Star(86390.0, 300, 60, 13), Star(43200.0, 0, 40),
                                    Star(20.0, 100, 125), Star(30.0, 8000, 50)});
    ViewParams.colourStars = 1;
    DeviceContext dc(&image_);
    PlotHipparcosTychoStars(&dc, kDeviceScreen, -20, 170);
    ASSERT_EQ(g_starListCount, 2) << "12h is outside, 12.5 too faint, +2.2 degrees off the chart";
    // File order: zone 8 (north of 0 degrees): 20 s, 30 s, 86390 s are
    // records 0-2; zone 9 (0 degrees and south): 10 s, 43200 s are 3 and 4.
    // Zone by zone, each from 0h up to the window's end, then from its start
    // to 24h.
    EXPECT_EQ(g_starList[0].record, 2);
    EXPECT_EQ(g_starList[1].record, 3);
    EXPECT_EQ(g_starList[0].source, kStarSourceHipparcos);
    EXPECT_EQ(g_starList[0].colourClass, 13);
    EXPECT_EQ(g_fieldBrightestStarMag, 50);
    const COLORREF classColour = StyleSet.colours[kDeviceScreen][kColourStarUnclassed + 13];
    EXPECT_EQ(dc.GetPixel(g_starListX[0], g_starListY[0]), classColour & 0x00FFFFFFu) << "drawn in class 13";
    EXPECT_EQ(StyleSet.colours[kDeviceScreen][kColourStarUnclassed],
              StyleSet.colours[kDeviceScreen][kColourStarInForce]);
    EXPECT_GT(g_starListX[0], g_starListX[1]) << "east is to the left: 23h59m50s lies right of 0h00m10s";
}

TEST_F(StarPlottersTest, EscStopsAtThe501stStarWithTheFileClosed)
{
    std::vector<StarPosRecord> stars;
    for (int i = 0; i < 600; ++i)
        stars.push_back(Star(1.0 + i * 0.05, 0, 80));
    WriteStarPosFile(kTychoPosFile, stars);
    ViewParams.starCatalogMode = 0;
    g_starHooks.pollEscapeKey = EscOnSecondPoll;
    const int before = OpenFileCount();
    DeviceContext dc(&image_);
    PlotHipparcosTychoStars(&dc, kDeviceScreen, -20, 170);
    EXPECT_EQ(g_pollCalls, 2) << "polled before the 1st and the 501st star";
    EXPECT_EQ(g_starListCount, 501) << "the 501st star was listed before the poll";
    EXPECT_EQ(g_starList[0].source, kStarSourceTycho);
    EXPECT_EQ(OpenFileCount(), before);
}

TEST_F(StarPlottersTest, Tycho2MagnitudesInTenths)
{
    std::vector<ZoneRecordBytes> records(2);
    const int16_t vt[2] = {987, 1004};
    for (int i = 0; i < 2; ++i) {
        const Tycho2PosRecord r{.ra = 1000 + i * 1000, .dec = 0, .tycRegion = 0, .tycNumber = 0,
                                .magnitude = vt[i], .flags = 0};
        records[static_cast<size_t>(i)].key = ZoneSortKey{r.ra, r.dec};
        EncodeTycho2PosRecord(r, records[static_cast<size_t>(i)].bytes);
    }
    ASSERT_EQ(WriteZoneIndexedFile(std::string(g_starCatalogDir) + "/" + kTycho2PosFile, kTycho2PosRecordBytes,
                                   records),
              kStarFileOk);
    ViewParams.starFaintMag = 99;
    DeviceContext dc(&image_);
    PlotTycho2Stars(&dc, kDeviceScreen, -20, 170);
    ASSERT_EQ(g_starListCount, 1) << "10.04 becomes 100 and is fainter than 99";
    EXPECT_EQ(g_starList[0].magnitude, 99);
    EXPECT_EQ(g_starList[0].source, kStarSourceTycho2);
    EXPECT_EQ(g_starList[0].colourClass, 0);
}

TEST_F(StarPlottersTest, PrinterBandListsEveryStarDrawsTheBand)
{
    WriteStarPosFile(kHippPosFile, {Star(10.0, 0, 75), Star(20.0, 0, 74)});
    for (int k = 0; k < 16; ++k)
        g_starRadiusPx[kDevicePrinter][k] = 16 - k;
    DrawRecording recording;
    DeviceContext dc(&recording, kDevicePrinter);
    PlotHipparcosTychoStars(&dc, kDevicePrinter, 65, 74);
    EXPECT_EQ(g_starListCount, 2);
    EXPECT_EQ(recording.Count(DrawOpKind::kEllipse), 1) << "7.5 listed but not drawn; 7.4 drawn";
}

TEST_F(StarPlottersTest, MissingOrShortFilesDrawNothing)
{
    DeviceContext dc(&image_);
    PlotHipparcosTychoStars(&dc, kDeviceScreen, -20, 170);
    std::FILE* f = std::fopen(kHippPosFile, "wb");
    std::fwrite("short", 1, 5, f);
    std::fclose(f);
    PlotHipparcosTychoStars(&dc, kDeviceScreen, -20, 170);
    EXPECT_EQ(g_starListCount, 0);
}

TEST_F(StarPlottersTest, BrightStarTable)
{
    for (BrightStarEntry& e : g_brightStars)
        e = BrightStarEntry{.ra = 32768, .dec = 0, .magnitude = 30, .colourClass = 0};   // 12h: outside
    g_brightStars[0] = BrightStarEntry{.ra = 5, .dec = 0, .magnitude = 0, .colourClass = 0};       // 6.6 s
    g_brightStars[kBrightStarCount - 1] = BrightStarEntry{.ra = 65535, .dec = 0, .magnitude = 0};  // 24h
    g_haveStarDataB = 1;
    DeviceContext dc(&image_);
    PlotBrightStars(&dc, kDeviceScreen, -20, 170);
    EXPECT_EQ(g_starListCount, 0) << "the bright-star plotter lists nothing";
    EXPECT_EQ(g_fieldBrightestStarMag, 0) << "magnitude 0 drawn with a bright limit of -2.0";
    g_fieldBrightestStarMag = kFieldBrightestUnset;
    ViewParams.starBrightMag = 1;
    PlotBrightStars(&dc, kDeviceScreen, -20, 170);
    EXPECT_EQ(g_fieldBrightestStarMag, kFieldBrightestUnset) << "skipped with a bright limit of 0.1";
}

std::vector<std::string> Texts(const DrawRecording& r)
{
    std::vector<std::string> out;
    for (const DrawOp& op : r.ops)
        if (op.kind == DrawOpKind::kText)
            out.push_back(op.text.toStdString());
    return out;
}

TEST_F(StarPlottersTest, CommonNamesNeedTheDeclinationStrictlyInside)
{
    StarNameRecord onEdge;
    onEdge.ra = 1000;
    onEdge.dec = ChartState.visibleDecMin * 10;
    onEdge.magnitude = 10;
    std::strcpy(onEdge.name, "Edge");
    StarNameRecord inside = onEdge;
    inside.dec = 0;
    std::strcpy(inside.name, "Inside");
    ASSERT_EQ(WriteStarNameFile(kStarNameFile, {onEdge, inside}), kStarFileOk);
    DrawRecording recording;
    DeviceContext dc(&recording, kDeviceScreen);
    PlotStarNames(&dc, kDeviceScreen);
    EXPECT_EQ(Texts(recording), (std::vector<std::string>{"Inside"}));
}

TEST_F(StarPlottersTest, BayerLetterSuperscriptAndFlamsteedNumber)
{
    const FbdesRecord alpha{.ra = 8639000, .dec = 0, .magnitude = 20, .flamsteed = 58, .bayer = 1, .superscript = 2};
    ASSERT_EQ(WriteFbdesFile(kFbdesFile, {alpha}), kStarFileOk);
    ASSERT_EQ(WriteFbdesFile(kFbdesReducedFile, {}), kStarFileOk);
    ViewParams.starBayerLabels = 1;
    ViewParams.starLabelFlamsteed = 1;
    ViewParams.fieldSize = 18000.0f;   // exactly 5 degrees: the full file
    DrawRecording recording;
    DeviceContext dc(&recording, kDeviceScreen);
    DrawBayerFlamsteedLabels(&dc, kDeviceScreen);
    const std::vector<std::string> texts = Texts(recording);
    ASSERT_EQ(texts.size(), 3u) << "labelled once in a window through 0h";
    EXPECT_EQ(texts[0], "\u03b1") << "the Symbol-font a is alpha";
    EXPECT_EQ(texts[1], "2");
    EXPECT_EQ(texts[2], "58");
    std::vector<int32_t> xs;
    for (const DrawOp& op : recording.ops)
        if (op.kind == DrawOpKind::kText)
            xs.push_back(op.points[0].x);
    EXPECT_LT(xs[0], xs[1]);
    EXPECT_LT(xs[1], xs[2]);

    ViewParams.fieldSize = 18036.0f;   // 5.01 degrees: the reduced file, empty here
    DrawRecording reduced;
    DeviceContext dc2(&reduced, kDeviceScreen);
    DrawBayerFlamsteedLabels(&dc2, kDeviceScreen);
    EXPECT_TRUE(Texts(reduced).empty());
}

TEST_F(StarPlottersTest, SaoNumbersByAbsoluteValue)
{
    std::vector<ZoneRecordBytes> records(1);
    const TychoIdRecord r{.ra = 1000, .dec = 0, .magnitude = 50, .ppm = 0, .sao = -23456, .hd = 1};
    records[0].key = ZoneSortKey{r.ra, r.dec};
    EncodeTychoIdRecord(r, records[0].bytes);
    ASSERT_EQ(WriteZoneIndexedFile(std::string(g_starCatalogDir) + "/" + kTychoIdsFile, kTychoIdRecordBytes, records),
              kStarFileOk);
    DrawRecording recording;
    DeviceContext dc(&recording, kDeviceScreen);
    DrawTychoIdLabels(&dc, kDeviceScreen);
    EXPECT_EQ(Texts(recording), (std::vector<std::string>{"23456"}));
}

}  // namespace
