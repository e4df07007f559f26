// The legend windows offscreen: the magnitude rows, placement beside each
// other, closing turns the setting off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "chart/grid_layer.h"
#include "chart/render_test_support.h"
#include "chart/symbol_painters.h"
#include "objinfo/legend_wins.h"
#include "platform/device_context.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

TEST(StarLegend, MagnitudeRows)
{
    ResetGlobalsForTest();
    g_starSizeClassCount[kDeviceScreen] = 13;
    struct Row {
        const char* what;
        int32_t brightMag, baseMag;   // 0.1 mag
        int32_t bright, rows;
    } rows[] = {
        {"bright -2.0 raised to 0, base 7.4: rows 0 to 7", -20, 74, 0, 8},
        {"base 12 magnitudes below: 13 rows at most", 0, 200, 0, 13},
        {"base brighter than the bright limit: no rows", 50, 20, 5, 0},
        {"bright 3.6 rounds to 4", 36, 94, 4, 6},
    };
    for (const Row& row : rows) {
        ViewParams.starBrightMag = row.brightMag;
        g_starSizeBaseMag = row.baseMag;
        const StarLegendRows r = ComputeStarLegendRows();
        EXPECT_EQ(r.bright, row.bright) << row.what;
        EXPECT_EQ(r.rows, row.rows) << row.what;
        EXPECT_GE(r.firstClass, 0) << row.what;
        EXPECT_LE(r.firstClass, 13) << row.what;
        if (r.rows > 0) {
            EXPECT_EQ(StarLegendRowClass(r, 0), 13 - r.rows) << row.what;
            EXPECT_EQ(StarLegendRowClass(r, r.rows - 1), 12) << row.what;
        }
    }
}

TEST(LegendWindows, TopRightThenBesideEachOtherAndClosing)
{
    ResetGlobalsForTest();
    SetScreenMetrics(1280, 1024);
    ChartState.plotRight = 1000;
    ChartState.plotTop = 50;
    g_starLegendPos = WindowPos{};
    g_dsoLegendPos = WindowPos{};
    ASSERT_EQ(ShowStarLegendWindow(), 1);
    ASSERT_NE(g_starLegendWindow, nullptr);
    const QPoint corner = DefaultLegendCorner(g_starLegendWidth);
    EXPECT_EQ(g_starLegendPos.x, corner.x()) << "top right of the plot";
    EXPECT_EQ(g_starLegendPos.y, corner.y());
    EXPECT_LT(g_starLegendPos.x, 1000 - g_starLegendWidth) << "left of the right-hand grid labels";
    EXPECT_GT(g_starLegendPos.y, 50) << "below the top grid labels";
    ASSERT_EQ(ShowDsoLegendWindow(), 1);
    EXPECT_EQ(g_dsoLegendPos.x, g_starLegendPos.x - g_dsoLegendWidth - 2) << "left of the star legend";
    // A legend the user moves keeps its new place, each in its own record.
    const WindowPos starBefore = g_starLegendPos;
    for (int i = 0; i < 2; ++i) {   // the first move after showing is the window's own placement
        g_dsoLegendWindow->move(300 + i, 200);
        QApplication::processEvents();
    }
    EXPECT_EQ(g_dsoLegendPos.x, g_dsoLegendWindow->frameGeometry().x());
    EXPECT_EQ(g_dsoLegendPos.y, g_dsoLegendWindow->frameGeometry().y());
    EXPECT_EQ(g_starLegendPos.x, starBefore.x);

    QMouseEvent right(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(g_starLegendWindow, &right);
    QApplication::processEvents();
    EXPECT_EQ(g_starLegendWindow, nullptr) << "a right click closes the star legend";
    EXPECT_EQ(ViewParams.legendStarShown, 0);
    DestroyDsoLegendWindow();
    EXPECT_EQ(ViewParams.legendDsoShown, 0);
}


// On a 1920 x 1080 screen, M 31 at a 3-degree field with grid labels on every
// edge: the star legend's default rectangle covers no pixel the grid draws
// there (labels and edge ticks), where the plot's very top right corner did.
TEST(LegendWindows, DefaultPlaceCoversNoGridLabel)
{
    render_test::ResetWithStyles(1904, 940);
    ASSERT_TRUE(render_test::LayOut(2564.3f, 148569, 3.0f * 3600.0f));   // M 31
    ViewParams.gridLinesShown = 0;   // ticks at the edges only: every drawn pixel is a label or a tick
    ViewParams.gridLabelsShown = 1;
    ViewParams.gridTopLabels = ViewParams.gridBottomLabels = ViewParams.gridLeftLabels = 1;
    ViewParams.gridRightLabels = 1;
    g_starLegendPos = WindowPos{};
    ASSERT_EQ(ShowStarLegendWindow(), 1);
    const int32_t width = g_starLegendWidth;
    const int32_t height = g_starLegendHeight;
    DestroyStarLegendWindow();

    const QRgb untouched = qRgb(1, 2, 3);
    QImage image(render_test::g_client.right, render_test::g_client.bottom, QImage::Format_RGB32);
    image.fill(untouched);
    {
        DeviceContext dc(&image);
        DrawCoordinateGrid(&dc, kDeviceScreen);
        dc.End();
    }
    auto drawnPixels = [&](const QRect& r) {
        int n = 0;
        for (int y = std::max(r.top(), 0); y <= std::min(r.bottom(), image.height() - 1); ++y)
            for (int x = std::max(r.left(), 0); x <= std::min(r.right(), image.width() - 1); ++x)
                n += image.pixel(x, y) != untouched ? 1 : 0;
        return n;
    };
    const QRect plot(QPoint(ChartState.plotLeft, ChartState.plotTop),
                     QPoint(ChartState.plotRight - 1, ChartState.plotBottom - 1));
    ASSERT_GT(drawnPixels(QRect(plot.right() - 60, plot.top(), 61, plot.height())), 100)
        << "the right-hand labels are drawn";
    const QRect placed(DefaultLegendCorner(width), QSize(width, height));
    EXPECT_TRUE(plot.contains(placed)) << "inside the plot";
    EXPECT_EQ(drawnPixels(placed), 0) << "the default place covers no grid label";
    const QRect corner(QPoint(ChartState.plotRight - width, ChartState.plotTop), QSize(width, height));
    EXPECT_GT(drawnPixels(corner), 0) << "the plot's very corner does";

    // A place the user saved is kept as it is.
    g_starLegendPos = WindowPos{1700, 30};
    ASSERT_EQ(ShowStarLegendWindow(), 1);
    EXPECT_EQ(g_starLegendPos.x, 1700);
    EXPECT_EQ(g_starLegendPos.y, 30);
    DestroyStarLegendWindow();
}

} // namespace
