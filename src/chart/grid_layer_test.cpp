// Tests of the coordinate grid: step tables, label texts, edge choice and
// the traced lines on a recording.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chart/grid_layer.h"
#include "chart/render_test_support.h"
#include "platform/device_context.h"

namespace {

class GridTest : public ::testing::Test {
protected:
    void SetUp() override { render_test::ResetWithStyles(); }
};

struct RaStepCase {
    int32_t spacing;
    int32_t span;
    int32_t step;
    int32_t width;
    int32_t precision;
    const char* source;
};

TEST_F(GridTest, RaStepAtRowBoundaries)
{
    const RaStepCase cases[] = {
        {0, 6, 1, 2, 2, "row 6, 1 s step shows minute hundredths"},
        {1, 6, 1, 2, 2, "row 6 medium, 1 s step shows minute hundredths"},
        {0, 12, 1, 2, 2, "row 12 fine"},
        {2, 6, 2, 2, 2, "row 6 coarse"},
        {0, 97, 6, 1, 1, "row 97 fine"},
        {0, 98, 10, 2, 2, "98 s belongs to the row 150"},
        {0, 150, 10, 2, 2, "row 150 fine"},
        {1, 45, 6, 1, 1, "row 45 medium"},
        {1, 46, 10, 2, 2, "46 s: row 66"},
        {2, 240, 60, 0, 0, "row 240 coarse"},
        {1, 28800, 3600, kWholeHoursWidth, 0, "step of an hour: whole hours"},
        {0, 28801, 1800, 0, 0, "above the last row, fine"},
        {2, 86400, 14400, kWholeHoursWidth, 0, "above the last row, coarse"},
        {7, 6, 1, 2, 2, "an unknown spacing acts as medium"},
    };
    for (const RaStepCase& c : cases) {
        ViewParams.gridSpacing = c.spacing;
        int32_t width = -99;
        int32_t precision = -99;
        EXPECT_EQ(ChooseRaGridStep(c.span, &width, &precision), c.step) << c.source;
        EXPECT_EQ(width, c.width) << c.source;
        EXPECT_EQ(precision, c.precision) << c.source;
    }
}

struct DecStepCase {
    int32_t spacing;
    int32_t field;
    int32_t step;
    int32_t width;
    int32_t precision;
    const char* source;
};

TEST_F(GridTest, DecStepAtRowBoundariesAndLabelFormat)
{
    const DecStepCase cases[] = {
        {0, 6, 1, 4, 1, "row 6: arc seconds"},
        {1, 480, 60, 2, 0, "row 480: whole arc minutes"},
        {1, 21600, 3600, 0, 0, "row 21600: whole degrees"},
        {1, 71999, 7200, 0, 0, "just below 72000"},
        {1, 72000, 18000, 0, 0, "exactly 72000 belongs to the row 126000"},
        {2, 360000, 36000, 0, 0, "row 360000 coarse"},
        {0, 360001, 36000, 0, 0, "above the last row"},
        {0, 97, 10, 4, 1, "row 97 fine"},
    };
    for (const DecStepCase& c : cases) {
        ViewParams.gridSpacing = c.spacing;
        int32_t width = -99;
        int32_t precision = -99;
        EXPECT_EQ(ChooseDecGridStep(c.field, &width, &precision), c.step) << c.source;
        EXPECT_EQ(width, c.width) << c.source;
        EXPECT_EQ(precision, c.precision) << c.source;
    }
}

TEST_F(GridTest, OneSecondStepGivesDistinctLabels)
{
    ViewParams.gridSpacing = 0;
    int32_t width = 0;
    int32_t precision = 0;
    const int32_t step = ChooseRaGridStep(6, &width, &precision);
    std::string previous;
    for (int32_t ra = 36000; ra < 36000 + 60; ra += step) {
        char text[48];
        FormatRaGridLabel(static_cast<float>(ra), width, precision, text, sizeof text);
        EXPECT_NE(previous, text) << "RA " << ra;
        previous = text;
    }
}

struct LabelCase {
    float ra;
    int32_t width;
    int32_t precision;
    const char* text;
    const char* source;
};

TEST_F(GridTest, RaLabelTextsAtCarryThresholds)
{
    const LabelCase cases[] = {
        {36000.0f, 0, 0, "10h 0m", "whole minutes"},
        {36000.0f + 59.0f * 60 + 59.8f, 2, 2, "11h 0.00m", "59.995 minutes carry into the hour"},
        {36000.0f + 59.0f * 60 + 59.4f, 2, 2, "10h 59.99m", "below the carry"},
        {36000.0f + 59.0f * 60 + 40.0f, 0, 0, "11h 0m", "precision 0 never prints 60m"},
        {36000.0f + 59.0f * 60 + 58.0f, 1, 1, "11h 0.0m", "precision 1 never prints 60.0m"},
        {86400.0f, kWholeHoursWidth, 0, "0h", "hour circle at 86400 s reads 0h"},
        {82800.0f + 3599.9f, kWholeHoursWidth, 0, "0h", "23h 59.998m in whole hours carries to 0h"},
        {3600.0f * 7 + 90.0f, 2, 2, "7h 1.50m", "minute decimals with width 2"},
    };
    for (const LabelCase& c : cases) {
        char text[48];
        FormatRaGridLabel(c.ra, c.width, c.precision, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.source;
    }
}

struct DecLabelCase {
    int32_t dec;
    int32_t width;
    int32_t precision;
    const char* text;
    const char* source;
};

TEST_F(GridTest, DecLabelTexts)
{
    const DecLabelCase cases[] = {
        {-1800, 2, 0, "- 0\xB0 30'", "edge case of the grid: -30' with a 30' step"},
        {36000, 0, 0, "+10\xB0", "whole degrees"},
        {3600 * 45 + 59 * 60 + 58, 4, 1, "+46\xB0 00.0'", "59.97' carries at precision 1"},
        {3600 * 45 + 59 * 60 + 56, 4, 1, "+45\xB0 59.9'", "59.93' stays"},
        {3600 * 5 + 59 * 60 + 45, 2, 0, "+ 6\xB0 00'", "59.75' at precision 0 never prints 60'"},
        {0, 4, 1, "+ 0\xB0 00.0'", "zero has the plus sign"},
    };
    for (const DecLabelCase& c : cases) {
        char text[48];
        FormatDecGridLabel(c.dec, c.width, c.precision, GridDegreeCharacter(0), text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.source;
    }
    EXPECT_EQ(GridDegreeCharacter(255), static_cast<char>(0xF8));
    EXPECT_EQ(GridDegreeCharacter(2), 'd');
}

TEST_F(GridTest, LabelEdgesFollowTheRotation)
{
    struct Case {
        int32_t angle;
        bool raTopBottom;
    };
    const Case cases[] = {{0, true},    {20, true},   {45, true},    {46, false},  {90, false},
                          {134, false}, {135, true},  {225, true},   {226, false}, {314, false},
                          {315, true},  {340, true},  {-340, true},  {-90, false}};
    for (const Case& c : cases) {
        int32_t ra[kGridEdgeSlots] = {7, 0, 0, 0, 0};
        int32_t dec[kGridEdgeSlots] = {7, 0, 0, 0, 0};
        SetGridLabelEdges(c.angle, ra, dec);
        const int32_t tb = c.raTopBottom ? 1 : 0;
        EXPECT_EQ(ra[kEdgeTop], tb) << c.angle;
        EXPECT_EQ(ra[kEdgeBottom], tb) << c.angle;
        EXPECT_EQ(ra[kEdgeLeft], 1 - tb) << c.angle;
        EXPECT_EQ(dec[kEdgeRight], tb) << c.angle;
        EXPECT_EQ(dec[kEdgeTop], 1 - tb) << c.angle;
        EXPECT_EQ(ra[0], 7) << "entry 0 is not an edge";
    }
}

TEST_F(GridTest, CrossingEdgeTiesGoToTheEarlierEdge)
{
    struct Case {
        int32_t x, y, edge;
        const char* source;
    };
    const Case cases[] = {
        {100, 0, kEdgeTop, "on the top edge"},
        {100, 600, kEdgeBottom, "on the bottom edge"},
        {0, 300, kEdgeLeft, "on the left edge"},
        {800, 300, kEdgeRight, "on the right edge"},
        {0, 0, kEdgeLeft, "corner: left is tried before top"},
        {800, 600, kEdgeRight, "corner: right before bottom"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindCrossingEdge(c.x, c.y, 800, 600), c.edge) << c.source;
}

int CountTexts(const DrawRecording& r) { return r.Count(DrawOpKind::kText); }

TEST_F(GridTest, EdgeSwitchesOffWriteNoLabelsButLinesStay)
{
    ASSERT_TRUE(render_test::LayOut(20000.0f, 0, 36000.0f));
    ViewParams.gridLinesShown = 1;
    ViewParams.gridLabelsShown = 1;
    ViewParams.gridTopLabels = ViewParams.gridBottomLabels = ViewParams.gridLeftLabels = ViewParams.gridRightLabels = 0;
    DrawRecording none;
    {
        DeviceContext dc(&none);
        DrawCoordinateGrid(&dc, kDeviceScreen);
    }
    EXPECT_EQ(CountTexts(none), 0);
    EXPECT_GT(none.Count(DrawOpKind::kLine), 50);

    ViewParams.gridBottomLabels = ViewParams.gridRightLabels = 1;
    DrawRecording some;
    {
        DeviceContext dc(&some);
        DrawCoordinateGrid(&dc, kDeviceScreen);
    }
    EXPECT_GT(CountTexts(some), 3);
}

TEST_F(GridTest, TickModeDrawsShortTicksAtBothEnds)
{
    ASSERT_TRUE(render_test::LayOut(20000.0f, 0, 36000.0f));
    ViewParams.gridLinesShown = 0;
    ViewParams.gridLabelsShown = 1;
    ViewParams.gridTopLabels = ViewParams.gridBottomLabels = 1;
    const int32_t raEdges[kGridEdgeSlots] = {1, 1, 1, 0, 0};
    DrawRecording rec;
    {
        DeviceContext dc(&rec);
        DrawRaGridLine(&dc, 20000.0f, ComputeGridLengths(kDeviceScreen).segment, 0, 0, 0, raEdges, kDeviceScreen);
    }
    // Every drawn segment lies within a tick length (plus a segment) of the
    // top or bottom edge; none crosses the middle of the chart.
    const float reach = ComputeGridLengths(kDeviceScreen).tick + 2 * ComputeGridLengths(kDeviceScreen).segment;
    int nearTop = 0;
    int nearBottom = 0;
    for (const DrawOp& op : rec.ops) {
        if (op.kind != DrawOpKind::kLine)
            continue;
        for (const DcPoint& p : op.points) {
            const bool top = p.y <= reach;
            const bool bottom = p.y >= g_chartHeightPx - reach;
            EXPECT_TRUE(top || bottom) << "segment point at y " << p.y;
            nearTop += top;
            nearBottom += bottom;
        }
    }
    EXPECT_GT(nearTop, 0);
    EXPECT_GT(nearBottom, 0);
    EXPECT_EQ(CountTexts(rec), 2) << "one label where it enters, one where it leaves";
}

TEST_F(GridTest, HourCirclesAroundThePoleShowWholeHours)
{
    ASSERT_TRUE(render_test::LayOut(0.0f, 324000 - 3600, 36000.0f));
    ASSERT_NE(g_visiblePole, 0);
    ViewParams.gridRightLabels = ViewParams.gridLeftLabels = ViewParams.gridTopLabels = ViewParams.gridBottomLabels = 1;
    DrawRecording rec;
    {
        DeviceContext dc(&rec);
        DrawCoordinateGrid(&dc, kDeviceScreen);
    }
    int hourLabels = 0;
    for (const DrawOp& op : rec.ops) {
        if (op.kind != DrawOpKind::kText)
            continue;
        const std::string text = op.text.toStdString();
        if (text.empty() || text.back() != 'h')
            continue;
        ++hourLabels;
        const int hour = std::stoi(text);
        EXPECT_GE(hour, 0) << text;
        EXPECT_LE(hour, 23) << text;
    }
    EXPECT_GE(hourLabels, 12) << "lines every hour around the pole";
}

}  // namespace
