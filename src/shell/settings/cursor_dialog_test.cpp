/*
 * Checks the cursor rasterizer pixel by pixel and then the dialog that picks from it. The shape
 * tests call the drawing functions directly and compare a few chosen pixels, both inked and empty,
 * with the table. The dialog test works through shared state: it presets GlobalParams, queues a
 * step that acts on the open dialog, calls OnCursorStyle, and then reads GlobalParams and the
 * pixmap of Cursors.chart.
 */
#include "shell/settings/cursor_dialog.h"

#include <QCheckBox>
#include <gtest/gtest.h>

#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "shell/artwork.h"
#include "shell/settings/cursor_shapes.h"
#include "shell/shell_state.h"
#include "testsupport/globals_reset.h"

namespace {

// Pixels each style must draw and must leave empty, from the shape table:
// centre (15, 15); squares by half side, crosses by arm, open crosses by
// their first and last arm pixel, circles by radius, 2-px lines doubled to
// the right or below.
TEST(CursorShapes, EveryStyleDrawsItsTableShape)
{
    // Points are (x, y), and the off points sit just past an end or inside a gap. Style 6 has arms
    // from 3 to 9, so 15 - 3 = 12 and 15 - 9 = 6 are inked while 13 and 5 are empty.
    struct Row {
        int32_t style;
        std::vector<QPoint> on;
        std::vector<QPoint> off;
    } rows[] = {
        {0, {{10, 10}, {20, 20}, {15, 10}}, {{15, 15}, {9, 9}, {21, 15}}},
        {1, {{8, 8}, {22, 22}}, {{15, 15}, {7, 7}}},
        {2, {{5, 5}, {25, 25}}, {{15, 15}, {4, 4}, {6, 6}}},
        {3, {{9, 15}, {21, 15}, {15, 9}, {15, 15}}, {{8, 15}, {16, 16}}},
        {4, {{5, 15}, {25, 15}}, {{4, 15}, {16, 16}}},
        {5, {{0, 15}, {30, 15}, {15, 0}, {15, 30}}, {{31, 15}, {16, 14}}},
        {6, {{12, 15}, {6, 15}, {15, 24}}, {{15, 15}, {13, 15}, {5, 15}}},
        {7, {{11, 15}, {2, 15}}, {{12, 15}, {1, 15}, {15, 15}}},
        {8, {{11, 15}, {0, 15}, {15, 30}}, {{12, 15}, {15, 15}}},
        {10, {{10, 10}, {9, 9}, {21, 21}}, {{15, 15}, {8, 8}}},
        {13, {{9, 15}, {9, 16}, {16, 9}}, {{9, 17}, {17, 9}}},
        {16, {{12, 15}, {12, 16}, {16, 12}}, {{15, 15}, {16, 16}, {13, 15}}},
        {19, {{22, 15}, {8, 15}, {15, 8}}, {{15, 15}, {23, 15}, {20, 15}}},
        {20, {{22, 15}, {21, 15}}, {{15, 15}, {23, 15}, {19, 15}}},
        {21, {{27, 15}, {3, 15}}, {{15, 15}, {28, 15}, {25, 15}}},
        {22, {{27, 15}, {26, 15}}, {{28, 15}, {24, 15}}},
        {23, {{3, 3}, {27, 27}, {11, 15}, {19, 15}, {15, 15}}, {{10, 15}, {20, 15}, {4, 4}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.style);
        const CursorShape shape = ChartCursorShape(r.style);
        // The grids are indexed row first, so y comes before x here.
        for (const QPoint& p : r.on)
            EXPECT_TRUE(shape.ink[p.y()][p.x()]) << p.x() << "," << p.y();
        for (const QPoint& p : r.off)
            EXPECT_FALSE(shape.ink[p.y()][p.x()]) << p.x() << "," << p.y();
        EXPECT_EQ(ChartCursorHotSpot(r.style), QPoint(15, 15));
    }
    // The arrow: its tip is the hot spot, white inside a black outline.
    const CursorShape arrow = ChartCursorShape(kArrowCursorStyle);
    EXPECT_TRUE(arrow.ink[1][7]);
    EXPECT_TRUE(arrow.fill[10][9]);
    EXPECT_EQ(ChartCursorHotSpot(kArrowCursorStyle), QPoint(7, 1));
}

TEST(CursorShapes, SetsAreBlackOnWhiteAndWhiteOnBlack)
{
    // Style 3 is a cross with arms of 6, so it covers 9 to 21 on both axes and its edge lies at 8
    // and 22.
    const QImage black = ChartCursorImage(0, 3);
    const QImage white = ChartCursorImage(1, 3);
    EXPECT_EQ(black.pixel(15, 15), qRgba(0, 0, 0, 255));
    EXPECT_EQ(black.pixel(15, 14 - 6), qRgba(255, 255, 255, 255));   // the edge beyond the arm's end
    EXPECT_EQ(black.pixel(16, 16), qRgba(255, 255, 255, 255));       // the edge beside the lines
    EXPECT_EQ(qAlpha(black.pixel(20, 20)), 0);                        // transparent elsewhere
    EXPECT_EQ(white.pixel(15, 15), qRgba(255, 255, 255, 255));
    EXPECT_EQ(white.pixel(16, 16), qRgba(0, 0, 0, 255));
    // Style 9 is the arrow, whose hot spot is the tip and not the centre, whichever set is asked
    // for.
    const QCursor c = ChartCursor(1, 9);
    EXPECT_EQ(c.hotSpot(), QPoint(7, 1));
}

TEST(CursorDialog, PicksShowAtOnceAndCancelPutsThemBack)
{
    ResetGlobalsForTest();
    ClearDialogScript();
    GlobalParams.cursorStyle = 7;
    GlobalParams.cursorStyleOption = 0;
    // The step has to be queued before OnCursorStyle, which opens the dialog it acts on.
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CSelectCursorDlg&>(d);
        d.findChild<QCheckBox*>(QStringLiteral("3600"))->setChecked(true);
        dialog.OnCommand(3600);   // the box alone: the option, not the pointer
        EXPECT_EQ(GlobalParams.cursorStyleOption, 1);
        EXPECT_EQ(GlobalParams.cursorStyle, 7);
        // 3521 - 3500 gives style 21, a circle of radius 12, so its ring crosses the middle row at
        // 15 + 12 = 27. White ink there shows that the option set before is used too.
        dialog.OnCommand(3521);
        EXPECT_EQ(GlobalParams.cursorStyle, 21);
        EXPECT_EQ(Cursors.chart.pixmap().toImage().pixel(27, 15), qRgba(255, 255, 255, 255));
        return static_cast<int32_t>(kDialogCancel);
    });
    OnCursorStyle();
    EXPECT_EQ(GlobalParams.cursorStyle, 7);
    EXPECT_EQ(GlobalParams.cursorStyleOption, 0);
    // The open cross begins 4 pixels off the centre, at 15 - 4 = 11. The circle of style 21 leaves
    // that pixel empty, so black here proves that both shape and set are back.
    EXPECT_EQ(Cursors.chart.pixmap().toImage().pixel(11, 15), qRgba(0, 0, 0, 255));   // style 7, black set

    // The second round leaves through OnOK, so the picked style 3504 - 3500 = 4 must stay.
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CSelectCursorDlg&>(d);
        dialog.OnCommand(3504);
        return dialog.OnOK();
    });
    OnCursorStyle();
    EXPECT_EQ(GlobalParams.cursorStyle, 4);
}

} // namespace
