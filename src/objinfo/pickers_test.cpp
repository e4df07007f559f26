// Picking: the window search, the radii, the catalogue star search on small
// position files (with the three faults of the plain method mended), and the
// data box windows offscreen.
#include <gtest/gtest.h>

#include <cstdio>

#include "chart/render_test_support.h"
#include "objinfo/data_win.h"
#include "objinfo/objinfo_globals.h"
#include "objinfo/pickers.h"
#include "platform/ui_metrics.h"
#include "settings/stored_settings.h"
#include "stars/star_lists.h"
#include "stars/star_pos_files.h"

namespace {

struct Pt {
    int32_t x, y;
};

// Every search starts from a best distance of 1000 and skips no entry, so a row's result depends
// only on the window and the distances.
int32_t Nearest(const std::vector<Pt>& pts, int32_t px, int32_t py, int32_t r, bool clamped)
{
    float best = 1000.0f;
    return NearestInWindow(
        static_cast<int32_t>(pts.size()), [&](int32_t i, int32_t* x, int32_t* y) { *x = pts[i].x; *y = pts[i].y; },
        [](int32_t) { return false; }, px, py, r, clamped, &best);
}

TEST(WindowSearch, TiesStrictBoundsAndClamping)
{
    // Only the clamped rows read these two globals: their window is cut to x 0 to 100 and y 0 to
    // 80.
    g_chartWidthPx = 100;
    g_chartHeightPx = 80;
    // Around (10, 10) with r 5 the window runs from 5 to 15 with both ends outside, so x 15 fails
    // and 14 passes. Around x 2 the low edge is -3; clamping raises it to 0, and an entry at x 0
    // then lies on the edge. Around x 98 the high edge 103 is cut to 100.
    struct Row {
        const char* what;
        std::vector<Pt> pts;
        int32_t px, py, r;
        bool clamped;
        int32_t expected;
    } rows[] = {
        {"equal distances: the earlier entry wins", {{13, 10}, {7, 10}}, 10, 10, 5, false, 0},
        {"strictly nearer later entry wins", {{13, 10}, {12, 10}}, 10, 10, 5, false, 1},
        {"on the window edge: outside", {{15, 10}}, 10, 10, 5, false, -1},
        {"one pixel inside the edge", {{14, 10}}, 10, 10, 5, false, 0},
        {"clamped window: x 0 is its edge", {{0, 10}}, 2, 10, 5, true, -1},
        {"unclamped window reaches past the plot", {{0, 10}}, 2, 10, 5, false, 0},
        {"clamped at the right edge of the plot", {{100, 10}}, 98, 10, 5, true, -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Nearest(row.pts, row.px, row.py, row.r, row.clamped), row.expected) << row.what;
}

TEST(PickRadius, ScreenWidthsAndDeepSkyBounds)
{
    ResetGlobalsForTest();
    SetScreenMetrics(640, 480);
    EXPECT_EQ(StarPickRadius(), 3);   // trunc(1 x 3.9)
    EXPECT_EQ(WidePickRadius(), 7);
    SetScreenMetrics(1280, 1024);
    EXPECT_EQ(StarPickRadius(), 7);   // trunc(2 x 3.9)
    EXPECT_EQ(WidePickRadius(), 15);
    // A 5000" field: 90" in pixels, at least R8 = 15, at most 50 / 2 = 25.
    ViewParams.fieldSize = 5000.0f;
    // 90 x 0.1 = 9 is raised to 15, 90 x 0.2 = 18 lies between the bounds and 90 x 0.5 = 45 is cut
    // to 25.
    struct Row {
        float pxPerArcsec;
        int32_t expected;
    } rows[] = {{0.1f, 15}, {0.2f, 18}, {0.5f, 25}};
    for (const Row& row : rows) {
        g_devicePxPerArcsec[kDeviceScreen] = row.pxPerArcsec;
        EXPECT_EQ(DsoPickRadius(), row.expected) << row.pxPerArcsec;
    }
    // The scale of the last row, 0.5, is still set; a narrower field would give 25 with it, so 15
    // shows that the wide rule was used.
    ViewParams.fieldSize = 6000.0f;
    EXPECT_EQ(DsoPickRadius(), 15) << "wide fields use R8";
}

// A tycho_pos.bin of the given stars (RA seconds, Dec arc seconds, mag 0.1).
struct FixtureStar {
    double ra;
    double dec;
    int16_t mag;
};

// On return order holds, for each record number, the index of the input star stored there.
void WriteTychoFixture(const std::vector<FixtureStar>& stars, std::vector<int32_t>* order)
{
    std::vector<ZoneRecordBytes> records;
    for (const FixtureStar& s : stars) {
        StarPosRecord r;
        // RA is stored in hundredths of a second and Dec in tenths of an arc second: 36001.0
        // becomes 3600100 and 36005.0 becomes 360050. Rounding keeps a product that falls a hair
        // below a whole number from losing a unit.
        r.ra = static_cast<int32_t>(std::lround(s.ra * 100.0));
        r.dec = static_cast<int32_t>(std::lround(s.dec * 10.0));
        r.magnitude = s.mag;
        ZoneRecordBytes z;
        z.key = ZoneSortKey{r.ra, r.dec};
        EncodeStarPosRecord(r, z.bytes);
        records.push_back(z);
    }
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_EQ(WriteZoneIndexedFile(kTychoPosFile, kStarPosRecordBytes, records, order), kStarFileOk);
}

// The record number of input star i.
int32_t RecordOf(const std::vector<int32_t>& order, int32_t i)
{
    // This inverts order: with {1, 0}, input star 0 is record 1. A star that is not listed gives
    // -1.
    for (size_t n = 0; n < order.size(); ++n)
        if (order[n] == i)
            return static_cast<int32_t>(n);
    return -1;
}

// Each test starts from a fresh chart state set up so that FindStarNearPoint searches the Tycho
// position file and not the plotted star list.
class StarSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles(800, 600);
        ViewParams.useHipparcos = 0;
        // The limit is kept in tenths of a magnitude; 74 is 7.4, the faintest limit at which the
        // position file is still searched.
        ViewParams.starFaintMag = 74;
    }
    // Lays the chart out at the point and returns the pick at the plot centre.
    int32_t PickAt(float ra, int32_t dec, float field)
    {
        EXPECT_TRUE(render_test::LayOut(ra, dec, field));
        ViewParams.starFaintMag = 74;   // the layout's automatic limit would pick the plotted list
        int32_t x = 0, y = 0;
        // The projection gives plot pixels while the picker takes client pixels, so the plot's
        // corner is added before the call.
        ProjectToChartUnclipped(ra, dec, &x, &y);
        int32_t source = -1;
        return FindStarNearPoint(x + ChartState.plotLeft, y + ChartState.plotTop, &source);
    }
};

TEST_F(StarSearchTest, MendedFaultsOfTheFileSearch)
{
    // At Dec 36000" (10 degrees) the second star of the first row is 15 x cos 10 = 14.8" away
    // against 5" for the first. From 86399.5 s to 0.3 s is 0.8 s across 0h, about 12". The polar
    // click is 5" from the pole at -324000".
    struct Row {
        const char* what;
        float clickRa;
        int32_t clickDec;
        std::vector<FixtureStar> stars;
        int32_t expectedStar;   // input index, -1 none
    } rows[] = {
        // 5" north against 1 s of time (15") east: in mixed units the second
        // star would be "1" away and win.
        {"distance in arc seconds, RA scaled by 15 cos Dec", 36000.0f, 36000,
         {{36000.0, 36005.0, 50}, {36001.0, 36000.0, 50}}, 0},
        {"a star across 0h is found", 86399.5f, 3600, {{0.3, 3600.0, 50}}, 0},
        {"a star just before 0h from the other side", 0.3f, 3600, {{86399.6, 3600.0, 50}}, 0},
        {"near the south pole the zone stays inside the index", 43200.0f, -323995,
         {{43200.0, -323998.0, 50}}, 0},
        {"brighter than the bright limit: never found", 36000.0f, 36000, {{36000.0, 36001.0, -30}}, -1},
        {"fainter than the faint limit: never found", 36000.0f, 36000, {{36000.0, 36001.0, 80}}, -1},
    };
    for (const Row& row : rows) {
        std::vector<int32_t> order;
        WriteTychoFixture(row.stars, &order);
        // The writer may store the stars in another order than the row lists them, so the expected
        // input index is turned into a record number first.
        const int32_t expected = row.expectedStar < 0 ? -1 : RecordOf(order, row.expectedStar);
        EXPECT_EQ(PickAt(row.clickRa, row.clickDec, 3000.0f), expected) << row.what;
    }
}

TEST_F(StarSearchTest, DamagedIndexOffsetsReadNothing)
{
    std::vector<int32_t> order;
    WriteTychoFixture({{36000.0, 36001.0, 50}}, &order);
    // Every index entry far past the end of the file.
    std::FILE* f = std::fopen(kTychoPosFile, "r+b");
    ASSERT_NE(f, nullptr);
    // Only the index is overwritten; the star record, 1" from the click, is left as written, so -1
    // can only come from the damaged offsets.
    for (int i = 0; i < kZoneIndexBytes / 4; ++i) {
        const uint8_t big[4] = {0xFF, 0xFF, 0xFF, 0x70};
        std::fwrite(big, 1, 4, f);
    }
    // Closing flushes the buffered bytes, so the search below reads the damaged index from the
    // disk.
    std::fclose(f);
    EXPECT_EQ(PickAt(36000.0f, 36000, 3000.0f), -1);
}

TEST_F(StarSearchTest, ClickOpensOneBoxAndTheNextReplacesIt)
{
    std::vector<int32_t> order;
    // The stars are 20 s of RA apart, about 295" at this declination, so both lie in the 3000"
    // field but far enough apart to be picked one by one.
    WriteTychoFixture({{36000.0, 36000.0, 50}, {36020.0, 36000.0, 60}}, &order);
    ASSERT_TRUE(render_test::LayOut(36000.0f, 36000, 3000.0f));
    ViewParams.starFaintMag = 74;
    int32_t x = 0, y = 0;
    ProjectToChartUnclipped(36000.0f, 36000, &x, &y);
    EXPECT_EQ(ShowDataBox(kBoxStar, x + ChartState.plotLeft, y + ChartState.plotTop), 1);
    CDataWin* first = g_dataBoxWindows[kBoxStar];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(g_dataBoxSettings[kBoxStar].selectionB, RecordOf(order, 0));
    EXPECT_GT(g_dataBoxSettings[kBoxStar].lineCount, 4);

    // The chart is not laid out again; the second star is projected through the same layout.
    ProjectToChartUnclipped(36020.0f, 36000, &x, &y);
    EXPECT_EQ(ShowDataBox(kBoxStar, x + ChartState.plotLeft, y + ChartState.plotTop), 1);
    EXPECT_NE(g_dataBoxWindows[kBoxStar], nullptr);
    EXPECT_NE(g_dataBoxWindows[kBoxStar], first) << "the second pick replaces the window";
    EXPECT_EQ(g_dataBoxSettings[kBoxStar].selectionB, RecordOf(order, 1));

    // Nothing near: the open box stays.
    CDataWin* open = g_dataBoxWindows[kBoxStar];
    // Two pixels inside the plot's corner, far from both stars.
    EXPECT_EQ(ShowDataBox(kBoxStar, ChartState.plotLeft + 2, ChartState.plotTop + 2), 0);
    EXPECT_EQ(g_dataBoxWindows[kBoxStar], open);

    // Set by hand so that the -1 checked below can only come from CloseDataBoxes.
    g_pickedDsoIndex = 3;
    CloseDataBoxes();
    for (CDataWin* w : g_dataBoxWindows)
        EXPECT_EQ(w, nullptr);
    EXPECT_EQ(g_pickedDsoIndex, -1);

    // x and y still point at the second star, which opened a box above, so only the disabled kind
    // can make this call return 0.
    g_dataBoxSettings[kBoxStar].enabled = 0;
    EXPECT_EQ(ShowDataBox(kBoxStar, x + ChartState.plotLeft, y + ChartState.plotTop), 0) << "disabled kind";
}

TEST(DataBoxPlacement, DefaultPlaceAndClamping)
{
    ResetGlobalsForTest();
    SetScreenMetrics(1280, 1024);
    ChartState.plotLeft = 10;
    ChartState.plotTop = 20;
    // Kind 2 goes to 10 + 2 x 200 = 410. Kind 7 would start at 10 + 1400 = 1410 and is pulled back
    // to 1280 - 200 = 1080. The y of 1000 becomes 1024 - 100 = 924. With a negative y the stored x
    // of 50 is dropped as well, giving 10 + 200 = 210.
    struct Row {
        const char* what;
        int32_t kind, x, y, width, height;
        int32_t expectX, expectY;
    } rows[] = {
        {"default place: kind x width right of the plot corner", 2, -1, -1, 200, 100, 10 + 400, 20},
        {"default place past the right edge touches it", 7, -1, -1, 200, 100, 1080, 20},
        {"stored place past the right edge", 1, 1200, 50, 200, 100, 1080, 50},
        {"a negative y reads as unplaced", 1, 50, -30, 200, 100, 210, 20},
        {"stored place below the bottom", 1, 50, 1000, 200, 100, 50, 924},
    };
    for (const Row& row : rows) {
        // PlaceDataBox writes its result back into these fields, so each row must set them anew;
        // three rows share kind 1.
        g_dataBoxSettings[row.kind].x = row.x;
        g_dataBoxSettings[row.kind].y = row.y;
        PlaceDataBox(row.kind, row.width, row.height);
        EXPECT_EQ(g_dataBoxSettings[row.kind].x, row.expectX) << row.what;
        EXPECT_EQ(g_dataBoxSettings[row.kind].y, row.expectY) << row.what;
    }
}

} // namespace
