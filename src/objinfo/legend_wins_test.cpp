// The legend windows offscreen: the magnitude rows, placement beside each
// other, closing turns the setting off.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "chart/chart_state.h"
#include "chart/symbol_painters.h"
#include "objinfo/legend_wins.h"
#include "platform/ui_metrics.h"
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
    EXPECT_EQ(g_starLegendPos.x, 1000 - g_starLegendWidth) << "top right of the plot";
    EXPECT_EQ(g_starLegendPos.y, 50);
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

} // namespace
