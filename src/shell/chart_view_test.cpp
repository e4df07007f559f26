#include "shell/chart_view.h"

#include <QImage>
#include <QRect>
#include <gtest/gtest.h>
#include <vector>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "chart/readout_strip.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/view_params.h"
#include "shell/shell_state.h"
#include "testsupport/globals_reset.h"
#include "ui/shell_hooks.h"

namespace {

struct DataBoxCall {
    int32_t kind, x, y;
};
std::vector<DataBoxCall> g_boxes;
std::vector<int32_t> g_keys;
int g_placing = 0;
int g_overlayPresses = 0;
int g_zoomAnswer = 1;
float g_gotoRa = -1.0f;

void FakeClient(ClientRect* rect) { *rect = ClientRect{0, 0, 804, 604}; }

class ChartViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        g_boxes.clear();
        g_keys.clear();
        g_placing = 0;
        g_overlayPresses = 0;
        g_zoomAnswer = 1;
        g_gotoRa = -1.0f;
        g_chartHooks.getChartClientRect = FakeClient;
        g_shellHooks.showDataBox = [](int32_t kind, int32_t x, int32_t y) { g_boxes.push_back({kind, x, y}); };
        g_shellHooks.overlayPlacing = [] { return int32_t{g_placing}; };
        g_shellHooks.overlayKey = [](int32_t key) { g_keys.push_back(key); };
        g_shellHooks.overlayLeftDown = [](int32_t, int32_t) { ++g_overlayPresses; };
        g_shellHooks.confirmZoomField = [] { return int32_t{g_zoomAnswer}; };
        g_shellHooks.setGotoTarget = [](float ra, int32_t) { g_gotoRa = ra; };
        ChartState.readoutBarPosition = 0;
        ViewParams.fieldSize = 36000.0f;
        g_chartCentreRa = 20000.0f;
        g_chartCentreDec = 100000;
        GlobalParams.confirmZoom = 0;
        GlobalParams.useContextMenu = 0;
        ASSERT_EQ(ComputePlotLayout(), kPlotReady);   // plot (2, 2)-(802, 602), 800 x 600
    }
    void TearDown() override { g_chartHooks = ChartHooksRecord{}; }
    void Drag(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        view.OnLButtonDown(x1, y1, false);
        view.OnMouseMove(x2, y2);
        view.OnLButtonUp(x2, y2);
    }
    COv5View view;
};

TEST_F(ChartViewTest, ANarrowDragNeitherZoomsNorIdentifies)
{
    Drag(100, 100, 109, 150);
    EXPECT_FLOAT_EQ(ViewParams.fieldSize, 36000.0f);
    EXPECT_TRUE(g_boxes.empty());
    EXPECT_EQ(g_overlayPlacementPending, 0);
    EXPECT_EQ(g_zoomBand, nullptr);
}

TEST_F(ChartViewTest, ATenPixelDragZoomsAndRemembersTheUndo)
{
    const float oldRa = g_chartCentreRa;
    Drag(100, 100, 110, 110);
    EXPECT_FLOAT_EQ(ViewParams.fieldSize, 36000.0f * 10.0f / 600.0f);
    EXPECT_FLOAT_EQ(g_undoZoomFieldSize, 36000.0f);
    EXPECT_FLOAT_EQ(g_undoZoomRa, oldRa);
    EXPECT_EQ(ViewParams.presetToggle, 1);
    EXPECT_FLOAT_EQ(ViewParams.fieldSizeToggleB, ViewParams.fieldSize);
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(ChartViewTest, AZoomAnsweredNoChangesNothing)
{
    GlobalParams.confirmZoom = 1;
    g_zoomAnswer = 0;
    Drag(100, 100, 200, 200);
    EXPECT_FLOAT_EQ(ViewParams.fieldSize, 36000.0f);
    EXPECT_TRUE(g_boxes.empty()) << "the release lies far from the press";
}

TEST_F(ChartViewTest, ClicksIdentifyInOrderAndMeasure)
{
    Drag(300, 200, 301, 201);
    const std::vector<int32_t> order = {0, 6, 1, 3, 4, 2, 5, 7};
    ASSERT_EQ(g_boxes.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(g_boxes[i].kind, order[i]);
        EXPECT_EQ(g_boxes[i].x, 301);
    }
    EXPECT_FLOAT_EQ(ClickMeasure.separation, -1.0f) << "no previous click";
    Drag(301, 201, 301, 201);
    EXPECT_LE(ClickMeasure.separation, 0.05f);
    EXPECT_FLOAT_EQ(ClickMeasure.positionAngle, 0.0f);
}

TEST_F(ChartViewTest, AShiftPressOnAnEmptySpotStartsNothingAndLeavesNothingPending)
{
    view.OnLButtonDown(300, 300, true);
    EXPECT_EQ(g_labelDragActive, 0);
    EXPECT_EQ(g_zoomDragState, 0);
    EXPECT_EQ(g_overlayPlacementPending, 0);
}

TEST_F(ChartViewTest, CentringPicksTheDataBoxesWhereTheObjectNowLies)
{
    float ra = 0.0f;
    int32_t dec = 0;
    ChartToSky(600, 150, &ra, &dec);
    view.OnRButtonDown(600, 150, QPoint());
    EXPECT_FLOAT_EQ(g_chartCentreRa, ra);
    EXPECT_EQ(g_chartCentreDec, dec);
    ASSERT_EQ(g_boxes.size(), 8u);
    EXPECT_EQ(g_boxes[0].x, (ChartState.plotLeft + ChartState.plotRight) / 2);
    EXPECT_EQ(g_boxes[0].y, (ChartState.plotTop + ChartState.plotBottom) / 2);
    EXPECT_FLOAT_EQ(g_gotoRa, -1.0f) << "right-click centring sets no go-to target";

    ChartToSky(400, 300, &ra, &dec);
    view.OnLButtonDblClk(400, 300);
    EXPECT_FLOAT_EQ(g_gotoRa, ra) << "the double click also sets the go-to target";
    EXPECT_EQ(g_chartCentreDec, dec);
}

std::vector<QRect> g_presented;

// The readout strip follows the pointer: each move over the plot draws the
// strip for the position under the pointer and shows the strip's rectangle
// alone; the chart image outside it is not touched, and the readout
// position that a redraw shows stays where it was.
TEST_F(ChartViewTest, TheReadoutStripFollowsThePointerAndOnlyTheStripIsShown)
{
    ChartState.readoutBarPosition = 1;
    ChartState.readoutBarHeight = 20;
    ASSERT_EQ(ComputePlotLayout(), kPlotReady);
    for (int32_t& code : GlobalParams.readoutOrder)
        code = -1;
    GlobalParams.readoutOrder[0] = kReadoutCoordinates;
    constexpr QRgb kChartPixel = 0xFF123456u;
    g_chartImage = QImage(804, 604, QImage::Format_RGB32);
    g_chartImage.fill(kChartPixel);
    g_offscreenValid = 1;
    g_presented.clear();
    g_chartLayerHooks.presentChartImage = [](int l, int t, int r, int b) { g_presented.push_back(QRect(l, t, r - l, b - t)); };
    g_readoutRa = 1234.0f;
    g_readoutDec = 5678;
    const ReadoutStripLayout strip = ComputeReadoutStripLayout(0, 0, 804, 604);
    const QRect stripRect(strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top);
    ASSERT_LT(stripRect.bottom(), ChartState.plotTop) << "the strip lies above the plot";

    view.OnMouseMove(200, 300);
    const QImage atA = g_chartImage.copy(stripRect);
    view.OnMouseMove(600, 100);
    const QImage atB = g_chartImage.copy(stripRect);
    EXPECT_NE(atA, atB) << "the coordinates change with the pointer";
    ASSERT_EQ(g_presented.size(), 2u);
    for (const QRect& r : g_presented)
        EXPECT_EQ(r, stripRect) << "only the strip is shown again";
    EXPECT_EQ(g_chartImage.pixel(400, 300), kChartPixel) << "the chart is not redrawn";
    EXPECT_FLOAT_EQ(g_readoutRa, 1234.0f);
    EXPECT_EQ(g_readoutDec, 5678);

    float ra = 0.0f;
    int32_t dec = 0;
    ChartToSky(200, 300, &ra, &dec);
    DrawReadoutBar(ra, dec);
    EXPECT_EQ(g_chartImage.copy(stripRect), atA) << "the strip showed the position under the pointer";

    g_presented.clear();
    view.OnMouseMove(200, 5);
    EXPECT_TRUE(g_presented.empty()) << "a move over the strip itself leaves it as it is";
    g_chartImage = QImage();
}

TEST_F(ChartViewTest, DuringAPlacementTheMouseAndKeysGoToTheOverlay)
{
    g_placing = 1;
    view.OnLButtonDown(300, 300, false);
    EXPECT_EQ(g_overlayPresses, 1);
    EXPECT_EQ(g_zoomDragState, 0);
    EXPECT_TRUE(view.OnKeyDown(Qt::Key_Escape));
    EXPECT_TRUE(view.OnKeyDown(Qt::Key_A));
    EXPECT_EQ(g_keys, (std::vector<int32_t>{27, Qt::Key_A}));
    g_placing = 0;
    EXPECT_FALSE(view.OnKeyDown(Qt::Key_A));
}

} // namespace
