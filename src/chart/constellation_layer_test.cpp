// Tests of the constellation boundaries (box culling and strokes), stick
// figures and names, on small files written by the program's own writers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/constellation_layer.h"
#include "chart/render_test_support.h"
#include "platform/device_context.h"

namespace {

class ConstellationLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles();
        // The test folder is shared by the tests of this program.
        for (const char* name : {kBoundaryFileName, kConstellationLinesFileName, kConstellationNamesFileName})
            std::remove(name);
    }
};

struct BoxCase {
    BoundaryBox box;
    SkyWindow window;
    int visible;
    const char* source;
};

TEST_F(ConstellationLayerTest, BoxCullingTable)
{
    const SkyWindow day{20000.0f, 30000.0f, -36000, 36000};        // 5h33m-8h20m, +-10 deg
    const SkyWindow across0h{80000.0f, 6000.0f, -36000, 36000};    // 22h13m-1h40m
    const BoxCase cases[] = {
        {{21000, 22000, 0, 3600}, day, 1, "inside"},
        {{31000, 32000, 0, 3600}, day, 0, "east of the window"},
        {{10000, 19000, 0, 3600}, day, 0, "west of the window"},
        {{21000, 22000, 40000, 50000}, day, 0, "north of the window"},
        {{21000, 22000, -50000, -40000}, day, 0, "south of the window"},
        {{3600, 82800, 0, 3600}, day, 1, "a wide box around the window is drawn (its middle may show)"},
        {{25000, 80000, 0, 3600}, day, 1, "a wide box touching the window's east end"},
        {{0, 36000, 0, 3600}, day, 1, "a box of exactly 10 h is wide"},
        {{82000, 84000, 0, 3600}, across0h, 1, "in the window's part before 0h"},
        {{1000, 3000, 0, 3600}, across0h, 1, "in the window's part after 0h"},
        {{20000, 30000, 0, 3600}, across0h, 0, "in the gap of a window through 0h"},
        {{10000, 60000, 0, 3600}, across0h, 1, "a wide box is never culled on right ascension"},
        {{10000, 60000, 50000, 60000}, across0h, 0, "but a wide box is still culled on declination"},
    };
    for (const BoxCase& c : cases)
        EXPECT_EQ(BoundaryBoxVisible(c.box, c.window), c.visible) << c.source;
}

// Writes conbound.bin with every point parked far away, except polyline 0,
// whose points the caller gives (at most 76).
void WriteBoundaries(const std::vector<std::pair<float, int32_t>>& first)
{
    BoundaryPoints p;
    p.ra.assign(kBoundaryPointCount, 0.0f);
    p.dec.assign(kBoundaryPointCount, -320000);
    for (size_t i = 0; i < first.size(); ++i) {
        p.ra[i] = first[i].first;
        p.dec[i] = first[i].second;
    }
    ASSERT_EQ(WriteBoundaryPoints(kBoundaryFileName, p), kConDataOk);
}

TEST_F(ConstellationLayerTest, BoundaryThatLeavesTheProjectionIsTwoStrokes)
{
    // Polyline 0 has 76 points: 30 near 6h on the equator, 16 at 18h (the
    // far side of the sky, refused by the range-tested projection), 30 near 6h.
    std::vector<std::pair<float, int32_t>> points;
    for (int i = 0; i < 30; ++i)
        points.emplace_back(21600.0f, -18000 + i * 1200);
    for (int i = 0; i < 16; ++i)
        points.emplace_back(64800.0f, i * 1000);
    for (int i = 0; i < 30; ++i)
        points.emplace_back(22600.0f, -18000 + i * 1200);
    WriteBoundaries(points);
    LoadChartBackgroundData();
    ASSERT_TRUE(render_test::LayOut(21600.0f, 0, 216000.0f));
    ViewParams.showConstellationLines = 0;
    DrawRecording rec;
    {
        DeviceContext dc(&rec);
        DrawConstellationFigures(&dc, kDeviceScreen);
    }
    EXPECT_EQ(rec.Count(DrawOpKind::kLine), 58) << "29 lines in each stroke, none across the gap";
    for (const DrawOp& op : rec.ops) {
        if (op.kind == DrawOpKind::kLine) {
            EXPECT_LT(std::abs(op.points[0].x - op.points[1].x), 20) << "no line joins the two strokes";
        }
    }
}

TEST_F(ConstellationLayerTest, StickFiguresNeedAFieldAboveTwoDegrees)
{
    std::vector<ConstellationSegment> segments(kConstellationSegmentCount,
                                               ConstellationSegment{21600.0f, 0.0f, 21610.0f, 100.0f});
    ASSERT_EQ(WriteConstellationSegments(kConstellationLinesFileName, segments), kConDataOk);
    LoadChartBackgroundData();
    ViewParams.showConstellationBoundaries = 0;
    struct Case {
        float field;
        int lines;
        const char* source;
    };
    const Case cases[] = {{7200.0f, 0, "exactly 7200\" draws none"}, {7201.0f, kConstellationSegmentCount, "7201\" draws all"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(render_test::LayOut(21605.0f, 50, c.field));
        ViewParams.fieldSize = c.field;   // the layout may round the field; the test is on the setting
        DrawRecording rec;
        {
            DeviceContext dc(&rec);
            DrawConstellationFigures(&dc, kDeviceScreen);
        }
        EXPECT_EQ(rec.Count(DrawOpKind::kLine), c.lines) << c.source;
    }
}

TEST_F(ConstellationLayerTest, NamesOnTheWindowEdgeAreNotWritten)
{
    ASSERT_TRUE(render_test::LayOut(21600.0f, 0, 36000.0f));
    ConstellationNameRecord inside{};
    inside.ra = 21600.0f;
    inside.dec = 0;
    std::strcpy(inside.name, "ORION");
    ConstellationNameRecord onEdge = inside;
    onEdge.dec = ChartState.visibleDecMax;
    std::strcpy(onEdge.name, "EDGE");
    ASSERT_EQ(WriteConstellationNames(kConstellationNamesFileName, {inside, onEdge}), kConDataOk);
    DrawRecording rec;
    {
        DeviceContext dc(&rec);
        DrawConstellationNames(&dc, kDeviceScreen);
    }
    ASSERT_EQ(rec.Count(DrawOpKind::kText), 1);
    for (const DrawOp& op : rec.ops) {
        if (op.kind == DrawOpKind::kText) {
            EXPECT_EQ(op.text.toStdString(), "ORION");
        }
    }
}

TEST_F(ConstellationLayerTest, MissingOrShortFilesDisableTheLayers)
{
    std::vector<uint8_t> shortFile(100, 0);
    std::FILE* f = std::fopen(kBoundaryFileName, "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(shortFile.data(), 1, shortFile.size(), f);
    std::fclose(f);
    LoadChartBackgroundData();
    EXPECT_TRUE(g_boundaryRa.empty());
    EXPECT_TRUE(g_constellationLines.empty());
    ASSERT_TRUE(render_test::LayOut(21600.0f, 0, 36000.0f));
    DrawRecording rec;
    {
        DeviceContext dc(&rec);
        DrawConstellationFigures(&dc, kDeviceScreen);
        DrawConstellationNames(&dc, kDeviceScreen);
    }
    EXPECT_EQ(rec.Count(DrawOpKind::kLine), 0);
    EXPECT_EQ(rec.Count(DrawOpKind::kText), 0);
}

}  // namespace
