/*
 * Checks the option dialogs against the global settings they edit. Two tests build a dialog
 * directly and call its handlers by hand, since setChecked emits no clicked signal. The third
 * queues steps that act inside the modal run, so the commands are exercised from opening to
 * result.
 */
#include "shell/settings/display_option_dialogs.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

class DisplayOptionDialogsTest : public ::testing::Test {
protected:
    // Settings and queued dialog steps are global, so a leftover from one test would otherwise
    // reach the next.
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearDialogScript();
    }
};

TEST_F(DisplayOptionDialogsTest, GridDependantsKeepTheirTicks)
{
    ViewParams.gridLabelsShown = 1;
    ViewParams.gridTopLabels = 1;
    ViewParams.gridLinesShown = 0;
    // Value 2 is the third spacing button, control 3702.
    ViewParams.gridSpacing = 2;
    CCoordinateGridSelectionDlg dialog;
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.control(3501)->isEnabled());
    EXPECT_FALSE(dialog.control(3702)->isEnabled());   // lines off: spacing greyed
    EXPECT_TRUE(dialog.control(3702)->isChecked());
    dialog.control(3505)->setChecked(false);
    dialog.OnMasterClicked();
    EXPECT_FALSE(dialog.control(3501)->isEnabled());
    EXPECT_TRUE(dialog.control(3501)->isChecked());
    dialog.control(3505)->setChecked(true);
    dialog.OnMasterClicked();
    EXPECT_TRUE(dialog.control(3501)->isChecked());
    // OK is given while the grid lines are off, so the spacing of 2 must be stored from greyed
    // buttons.
    ASSERT_EQ(dialog.OnOK(), kDialogOk);
    EXPECT_EQ(ViewParams.gridTopLabels, 1);
    EXPECT_EQ(ViewParams.gridSpacing, 2);
}

TEST_F(DisplayOptionDialogsTest, GscListOptionsTickAppending)
{
    // The middle row shows that ticking is one-way: with the new title cleared again, appending
    // stays at 1, but the title rule no longer applies and leaves 0.
    struct Row {
        const char* what;
        int32_t click;           // the indented option clicked on, then off again when `again`
        bool again;
        int32_t append, includeTitle;   // stored by OK (title box left clear)
    } rows[] = {
        {"new title ticks appending and the title", 3605, false, 1, 1},
        {"unticking again keeps appending", 3605, true, 1, 0},
        {"blank line ticks appending", 3604, false, 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row stores settings through OK, so the next must start from a clean state.
        ResetGlobalsForTest();
        ViewParams.gscFileAlwaysAppend = 0;
        ViewParams.gscFileIncludeTitle = 0;
        CGscOptionsDlg dialog;
        dialog.OnInitDialog();
        dialog.control(r.click)->setChecked(true);
        dialog.OnAppendOptionClicked();
        EXPECT_TRUE(dialog.control(1028)->isChecked());
        EXPECT_EQ(ViewParams.gscFileAlwaysAppend, 0);   // nothing stored before OK
        if (r.again) {
            dialog.control(r.click)->setChecked(false);
            dialog.OnAppendOptionClicked();
        }
        ASSERT_EQ(dialog.OnOK(), kDialogOk);
        EXPECT_EQ(ViewParams.gscFileAlwaysAppend, r.append);
        EXPECT_EQ(ViewParams.gscFileIncludeTitle, r.includeTitle);
    }
}

TEST_F(DisplayOptionDialogsTest, BoxesAndGroupsRoundTripAndCancelKeeps)
{
    g_dataBoxSettings[3].enabled = 1;
    // The step unticks kind 3 (3500 + 3) but ends with Cancel and without OnOK, so the setting
    // must stay at 1.
    QueueDialogStep([](QDialog& d) {
        static_cast<CDataBoxesDlg&>(d).control(3503)->setChecked(false);
        return static_cast<int32_t>(kDialogCancel);
    });
    OnDataBoxOptions();
    EXPECT_EQ(g_dataBoxSettings[3].enabled, 1);
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CDataBoxesDlg&>(d);
        dialog.control(3503)->setChecked(false);
        return dialog.OnOK();
    });
    OnDataBoxOptions();
    EXPECT_EQ(g_dataBoxSettings[3].enabled, 0);

    ViewParams.decFormat = 7;   // outside the group: shows its first button
    // Each step casts to the dialog type that the next command opens, so the steps and commands
    // must stay in the same order.
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CCoordinateFormatsDlg&>(d);
        EXPECT_TRUE(dialog.control(3603)->isChecked());
        // Only the RA group is touched: 3601 is its second button, hence 1. The declination format
        // goes from 7 to 0 merely because OK stores the button shown.
        dialog.control(3601)->setChecked(true);
        return dialog.OnOK();
    });
    OnCoordinateFormats();
    EXPECT_EQ(ViewParams.coordinateFormat, 1);
    EXPECT_EQ(ViewParams.decFormat, 0);

    ViewParams.showConstellationLines = 1;
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CConstellationsDlg&>(d);
        dialog.control(3501)->setChecked(false);
        return dialog.OnOK();
    });
    EXPECT_EQ(RunConstellationsDialog(), 1);
    EXPECT_EQ(ViewParams.showConstellationLines, 0);
}

} // namespace
