// The variable-star and double-star option dialogs and their commands:
// validation (message, focus, nothing stored), Auto and Manual, Cancel.
#include "stars/star_option_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <QLabel>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dialog_controls.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/defaults.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "stars/star_lists.h"
#include "settings/view_params.h"
#include "shell/document_commands.h"
#include "testsupport/globals_reset.h"

namespace {

// Drives the star option dialogs by control number and checks what they store in ViewParams,
// GlobalParams and StyleSet, which messages they show and what Cancel undoes. Tests of validation
// build a dialog on the stack, call OnInitDialog to fill it, change controls and call OnOK
// directly. Tests of undo queue a step first and then run the menu command, because the command's
// handler holds the snapshot that Cancel restores. Settings, file-present flags and the message
// and dialog scripts are global, so they are reset before each case.
QLineEdit* Edit(QDialog& d, int id) { return d.findChild<QLineEdit*>(QString::number(id)); }
// The text is decoded as Latin-1, one character per byte, so this suits plain ASCII input; UTF-8
// text has to be set on the field directly.
void Type(QDialog& d, int id, const char* text) { Edit(d, id)->setText(QString::fromLatin1(text)); }
QAbstractButton* Button(QDialog& d, int id) { return d.findChild<QAbstractButton*>(QString::number(id)); }
// click() emits clicked and so runs the dialog's handler, but does nothing on a disabled button.
// Tests that want only the button's state call setChecked instead.
void Click(QDialog& d, int id) { Button(d, id)->click(); }
// Stands in for a focus check: a refused field is expected to have its text selected. An empty
// field has nothing to select, so it passes as well, which rows that leave the refused field blank
// rely on.
bool Selected(QDialog& d, int id) { return Edit(d, id)->hasSelectedText() || Edit(d, id)->text().isEmpty(); }

// Gives each test default globals, empty scripts and the GCVS and WDS catalogues marked present,
// so that a missing-file warning appears only where a test clears a flag.
class StarOptionDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearDialogScript();
        ClearMessageScript();
        g_haveGcvsData = 1;
        g_wdsFilePresent = 1;
    }
    // Drops steps that no dialog consumed, which would otherwise run in the first dialog of a
    // later test.
    void TearDown() override { ClearDialogScript(); }
};

TEST_F(StarOptionDialogsTest, VariableLimitsAreCheckedBeforeAnythingIsStored)
{
    struct Row {
        const char* bright;
        const char* faint;
        const char* message;
        int focus;
    };
    // Each row holds a single fault, so the expected message does not depend on the order of the
    // checks. 25.5 and -2.1 lie one tenth outside the range. In the last row both numbers are
    // valid alone and only the pair is wrong; the focus then goes to the faint limit.
    const Row rows[] = {
        {"1.0", "x", "Invalid value for Magnitude Faint Limit.", 3509},
        {"1.0", "25.5", "Mag Faint Limit is out of range\nValid range is -2.0 to 25.4.", 3509},
        {"", "10", "Invalid value for Magnitude Bright Limit.", 3508},
        {"-2.1", "10", "Magnitude is out of range.\nValid range is -2.0 to 25.4.", 3508},
        {"9", "8", "Mag Bright Limit is less than Faint Limit.", 3509},
    };
    for (const Row& row : rows) {
        ResetGlobalsForTest();
        ClearMessageScript();
        // Manual mode is needed here, since the limits are not validated in Auto.
        ViewParams.variableMagAuto = 0;
        ViewParams.varShowGcvs = 0;
        CVariableStarOptionsDlg dialog;
        dialog.OnInitDialog();
        // A change that would be stored if OnOK wrote anything before the limits had passed; the
        // varShowGcvs check below depends on it.
        Button(dialog, 3500)->setChecked(true);
        Type(dialog, 3508, row.bright);
        Type(dialog, 3509, row.faint);
        EXPECT_EQ(dialog.OnOK(), 0) << row.message;
        // The fatal form stops the test before MessagesShown()[0] is read from an empty list.
        ASSERT_EQ(MessagesShown().size(), 1u) << row.message;
        EXPECT_EQ(MessagesShown()[0], row.message);
        EXPECT_TRUE(Selected(dialog, row.focus)) << row.message;
        EXPECT_EQ(ViewParams.varShowGcvs, 0) << "nothing stored: " << row.message;
        // 100, that is 10.0, is the value left by the reset, so neither typed limit has reached
        // the setting.
        EXPECT_EQ(ViewParams.variableFaintMag, 100) << row.message;
    }
}

TEST_F(StarOptionDialogsTest, VariableOkStoresEveryControl)
{
    ViewParams.variableMagAuto = 0;
    // The NSV box is still ticked below, to show that a missing file costs only that one setting
    // while OK succeeds and stores the rest.
    g_nsvFilePresent = 0;
    CVariableStarOptionsDlg dialog;
    dialog.OnInitDialog();
    Type(dialog, 3508, "1.5");
    Type(dialog, 3509, "12.3");
    Button(dialog, 3500)->setChecked(true);
    Button(dialog, 3501)->setChecked(true);
    Button(dialog, 3505)->setChecked(true);
    Button(dialog, 3514)->setChecked(true);
    Button(dialog, 3515)->setChecked(true);
    EXPECT_EQ(dialog.OnOK(), kDialogOk);
    // Magnitudes are stored as whole tenths: "1.5" becomes 15 and "12.3" becomes 123.
    EXPECT_EQ(ViewParams.variableBrightMag, 15);
    EXPECT_EQ(ViewParams.variableFaintMag, 123);
    EXPECT_EQ(ViewParams.varShowGcvs, 1);
    EXPECT_EQ(ViewParams.showNsv, 0) << "the tick is taken back without the file";
    // Comparing the whole list proves both the text and that no other message was shown.
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"NSV file cannot be found. Cannot display NSV stars."});
    EXPECT_EQ(ViewParams.varScaleToMin, 1);
    EXPECT_EQ(ViewParams.varScaleToMax, 0);
    EXPECT_EQ(ViewParams.variableMagFilterMode, 2);
    EXPECT_EQ(ViewParams.varPlotUnknownMag, 0);
}

TEST_F(StarOptionDialogsTest, HideLabelsAndManualAfterAuto)
{
    // Set before OnInitDialog, which reads it to decide whether the label control 3502 starts
    // disabled.
    ViewParams.variableHideLabels = 1;
    ViewParams.variableMagAuto = 0;
    ViewParams.variableFaintMag = 87;
    CVariableStarOptionsDlg dialog;
    dialog.OnInitDialog();
    EXPECT_FALSE(Button(dialog, 3502)->isEnabled());
    // Has to be a click, because the enabling of 3502 is done by the button's handler.
    Click(dialog, 3516);
    EXPECT_TRUE(Button(dialog, 3502)->isEnabled());
    Click(dialog, 3510);   // Auto: the automatic limit for the field, at once
    EXPECT_EQ(ViewParams.variableMagAuto, 1);
    EXPECT_FALSE(Edit(dialog, 3509)->isEnabled());
    Type(dialog, 3508, "junk");   // Auto: the limits are not validated
    Click(dialog, 3511);          // Manual: the limit the dialog opened with
    // 87 was in ViewParams when the dialog opened. Manual puts it back over the limit set by Auto
    // and rewrites the field as 8.7, replacing what was there.
    EXPECT_EQ(ViewParams.variableFaintMag, 87);
    EXPECT_EQ(Edit(dialog, 3509)->text(), QStringLiteral("8.7"));
}

TEST_F(StarOptionDialogsTest, VariableCancelPutsBackWhatAutoChanged)
{
    ViewParams.variableMagAuto = 0;
    ViewParams.variableFaintMag = 87;
    ViewParams.variableBrightMag = 5;
    ViewParams.variableMagFilterMode = 1;
    // The step has to be queued before the command runs, because the command returns only when its
    // dialog has ended. The step plays the user and hands back the dialog's result.
    QueueDialogStep([](QDialog& d) {
        Click(static_cast<QDialog&>(d), 3510);
        return static_cast<CVariableStarOptionsDlg&>(d).OnCancel();
    });
    // The undo is tested through the command, not on a bare dialog: Auto has already changed
    // ViewParams by the time Cancel is pressed, and the old values are in the handler's snapshot.
    OnVariableStarOptions();
    EXPECT_EQ(ViewParams.variableMagAuto, 0);
    EXPECT_EQ(ViewParams.variableFaintMag, 87);
    EXPECT_EQ(ViewParams.variableBrightMag, 5);
    EXPECT_EQ(ViewParams.variableMagFilterMode, 1);
}

TEST_F(StarOptionDialogsTest, DoubleSeparationAndMagnitudeChecks)
{
    struct Row {
        const char* sepMin;
        const char* sepMax;
        const char* bright;
        const char* faint;
        const char* message;   // "" accepted
        int focus;
    };
    // The first row takes both ends of the separation range, 0.1 and 3600.0, and must pass. The
    // others break one rule each: a number that cannot be read, one out of range, or a pair in the
    // wrong order, where the second field of the pair gets the focus.
    const Row rows[] = {
        {"0.1", "3600.0", "1", "9", "", 0},
        {"0.0", "10", "1", "9", "Minimum Separation is out of range", 3506},
        {"x", "10", "1", "9", "Invalid value for Minimum Separation", 3506},
        {"1", "", "1", "9", "Invalid value for Maximum Separation", 3507},
        {"1", "3601", "1", "9", "Maximum Separation is out of range", 3507},
        {"5", "4", "1", "9", "Maximum Separation is less than Minimum Separation", 3507},
        {"1", "10", "", "9", "Invalid value for Mag Bright Limit", 3508},
        {"1", "10", "-3", "9", "Mag Bright Limit is out of range", 3508},
        {"1", "10", "1", "?", "Invalid value for Mag Faint Limit", 3509},
        {"1", "10", "1", "26", "Mag Faint Limit is out of range", 3509},
        {"1", "10", "9", "1", "Mag Bright Limit is less than Faint Limit.", 3509},
    };
    for (const Row& row : rows) {
        ResetGlobalsForTest();
        ClearMessageScript();
        g_wdsFilePresent = 1;
        // Mode and target start as the opposite of what is selected below, so a value stored too
        // early would show.
        ViewParams.doubleMagAuto = 1;
        ViewParams.doubleMagPrimary = 1;
        CDoubleStarOptionsDlg dialog;
        dialog.OnInitDialog();
        // A click would run OnManual and clear doubleMagAuto at once, and the check that a refused
        // OK leaves the mode alone would then fail for the wrong reason.
        Button(dialog, 3511)->setChecked(true);   // Manual, without the button's action
        Button(dialog, 3513)->setChecked(true);   // Companion
        Type(dialog, 3506, row.sepMin);
        Type(dialog, 3507, row.sepMax);
        Type(dialog, 3508, row.bright);
        Type(dialog, 3509, row.faint);
        const int32_t result = dialog.OnOK();
        if (*row.message == '\0') {
            EXPECT_EQ(result, kDialogOk);
            EXPECT_EQ(ViewParams.doubleSepMin, 1u);
            // Separations are kept in tenths of an arc second: 3600.0 becomes 36000, and 0.1
            // becomes 1.
            EXPECT_EQ(ViewParams.doubleSepMax, 36000u);
            EXPECT_EQ(ViewParams.doubleMagPrimary, 0);
            EXPECT_EQ(ViewParams.doubleMagAuto, 0);
            continue;
        }
        EXPECT_EQ(result, 0) << row.message;
        ASSERT_EQ(MessagesShown().size(), 1u) << row.message;
        EXPECT_EQ(MessagesShown()[0], row.message);
        EXPECT_TRUE(Selected(dialog, row.focus)) << row.message;
        // A refused OK changes neither the mode nor the filter target.
        EXPECT_EQ(ViewParams.doubleMagAuto, 1) << row.message;
        EXPECT_EQ(ViewParams.doubleMagPrimary, 1) << row.message;
    }
}

TEST_F(StarOptionDialogsTest, DoubleCancelPutsBackModeLimitsAndTarget)
{
    ViewParams.doubleMagAuto = 0;
    ViewParams.doubleMagFaint = 95;
    ViewParams.doubleMagPrimary = 1;
    g_wdsFilePresent = 0;
    // Combines an immediate change, a pending one and a refused OK before Cancel, so the restore
    // is checked after a failed attempt to store as well.
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CDoubleStarOptionsDlg&>(d);
        Click(d, 3510);                      // Auto acts at once
        Button(d, 3513)->setChecked(true);   // Companion
        Type(d, 3506, "0");                  // refused: nothing stored
        (void)dialog.OnOK();
        return dialog.OnCancel();
    });
    OnDoubleStarOptions();
    EXPECT_EQ(ViewParams.doubleMagAuto, 0);
    EXPECT_EQ(ViewParams.doubleMagFaint, 95);
    EXPECT_EQ(ViewParams.doubleMagPrimary, 1);
    EXPECT_EQ(ViewParams.showDoubleStars, 0);
}

TEST_F(StarOptionDialogsTest, DisplayDoubleStarsWithoutTheFileWarnsAndStores)
{
    g_wdsFilePresent = 0;
    CDoubleStarOptionsDlg dialog;
    dialog.OnInitDialog();
    Button(dialog, 3500)->setChecked(true);
    EXPECT_EQ(dialog.OnOK(), kDialogOk);
    // Unlike the NSV tick, this one stays stored although the file is missing; the warning does
    // not stop OK.
    EXPECT_EQ(ViewParams.showDoubleStars, 1);
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"File WDS.BIN not found.\nCannot display Double Stars."});
}

}  // namespace

namespace {

TEST_F(StarOptionDialogsTest, StarLabelLimits)
{
    struct Row {
        const char* bright;
        const char* faint;
        const char* message;   // "" accepted
        int focus;
    };
    // The accepted row uses both end values, stored as -21 and 160. The next two go one tenth
    // beyond them, and the last has valid limits in the wrong order.
    const Row rows[] = {
        {"-2.1", "16.0", "", 0},
        {"-2.2", "10", "Magnitude is out of range.\nValid range is -2.1 to 16.0.", 3600},
        {"1", "16.1", "Mag Faint Limit is out of range\nValid range is -2.1 to 16.0.", 3601},
        {"9", "8", "Mag Bright Limit is less than Faint Limit.", 3601},
    };
    for (const Row& row : rows) {
        ResetGlobalsForTest();
        ClearMessageScript();
        CStarLabelsDlg dialog;
        dialog.OnInitDialog();
        // Maps to starBayerLabels, which the reset leaves at 0, so it shows whether OK stored
        // anything.
        Button(dialog, 3500)->setChecked(true);
        Type(dialog, 3600, row.bright);
        Type(dialog, 3601, row.faint);
        const int32_t result = dialog.OnOK();
        if (*row.message == '\0') {
            EXPECT_EQ(result, kDialogOk);
            EXPECT_EQ(ViewParams.starLabelMagBright, -21);
            EXPECT_EQ(ViewParams.starLabelFaintMag, 160);
            EXPECT_EQ(ViewParams.starBayerLabels, 1);
            continue;
        }
        EXPECT_EQ(result, 0);
        ASSERT_EQ(MessagesShown().size(), 1u) << row.message;
        EXPECT_EQ(MessagesShown()[0], row.message);
        EXPECT_TRUE(Selected(dialog, row.focus)) << row.message;
        EXPECT_EQ(ViewParams.starBayerLabels, 0) << "nothing stored";
    }
}

TEST_F(StarOptionDialogsTest, MagnitudeLimitsStepAutoManualAndCancel)
{
    struct Row {
        const char* step;
        bool accepted;
        int32_t stored;
    };
    // The step is stored in tenths, so 0.1 gives 1 and 10.0 gives 100. 0.05 and 10.5 fall outside
    // the range and "x" is no number; these three must each show one message.
    const Row rows[] = {{"0.1", true, 1}, {"10.0", true, 100}, {"0.05", false, 0}, {"10.5", false, 0}, {"x", false, 0}};
    for (const Row& row : rows) {
        ResetGlobalsForTest();
        ClearMessageScript();
        ViewParams.starMagAuto = 1;
        CStarMagnitudeLimitsDlg dialog;
        dialog.OnInitDialog();
        Type(dialog, 3600, "junk");   // Auto: the limits are not read
        Type(dialog, 3604, row.step);
        EXPECT_EQ(dialog.OnOK(), row.accepted ? kDialogOk : 0) << row.step;
        if (row.accepted) {
            EXPECT_EQ(ViewParams.starMagStep, row.stored) << row.step;
        } else {
            EXPECT_EQ(MessagesShown().size(), 1u) << row.step;
        }
    }
    // Auto then Manual brings back the faint limit the dialog opened with; a
    // preset and Cancel change nothing.
    ResetGlobalsForTest();
    ViewParams.starMagAuto = 0;
    ViewParams.starFaintMag = 93;
    ViewParams.starBrightMag = -5;
    // The numbers differ from the other dialogs here: 1080 is Auto and 1081 Manual, while 3510,
    // which is Auto in the variable and double star dialogs, is a preset that writes 12.4 into the
    // faint field.
    QueueDialogStep([](QDialog& d) {
        Click(d, 1080);
        Click(d, 1081);
        // Manual has brought back the opening limit: 93 tenths, shown as 9.3.
        EXPECT_EQ(Edit(d, 3601)->text(), QStringLiteral("9.3"));
        Click(d, 3510);
        EXPECT_EQ(Edit(d, 3601)->text(), QStringLiteral("12.4"));
        return static_cast<CStarMagnitudeLimitsDlg&>(d).OnCancel();
    });
    OnStarMagFilter();
    EXPECT_EQ(ViewParams.starMagAuto, 0);
    EXPECT_EQ(ViewParams.starFaintMag, 93);
    EXPECT_EQ(ViewParams.starBrightMag, -5);
}

TEST_F(StarOptionDialogsTest, StarLabelsCancelPutsTheNineSettingsBack)
{
    ViewParams.starLabelSao = 1;
    QueueDialogStep([](QDialog& d) {
        Button(d, 3502)->setChecked(false);
        Type(d, 3601, "12.0");
        EXPECT_EQ(static_cast<CStarLabelsDlg&>(d).OnOK(), kDialogOk);
        ViewParams.starLabelGscId = 1;   // stored by OK; Cancel's restore must not apply here
        // The handler has to see OK as the result, or it would put its snapshot back over what
        // OnOK has just stored.
        return static_cast<int32_t>(kDialogOk);
    });
    OnStarLabels();
    EXPECT_EQ(ViewParams.starLabelSao, 0);
    QueueDialogStep([](QDialog& d) {
        Button(d, 3502)->setChecked(true);
        return static_cast<CStarLabelsDlg&>(d).OnCancel();
    });
    // Setting this after queueing is in time, because the step runs only inside OnStarLabels,
    // which takes its snapshot first.
    ViewParams.starLabelSao = 0;
    OnStarLabels();
    EXPECT_EQ(ViewParams.starLabelSao, 0);
}

}  // namespace

namespace {

TEST_F(StarOptionDialogsTest, SelectStarCatalogChecksBeforeStoring)
{
    struct Row {
        const char* threshold;
        bool textList, showUsno;
        const char* message;   // "" accepted
    };
    // 0.5 and 10.0 are the inclusive ends of the threshold; 0.49 and 10.01 lie just outside. In
    // the last row the threshold is valid and the refusal comes from the USNO source, a text list
    // that is to be shown.
    const Row rows[] = {
        {"0.5", false, false, ""},
        {"10.0", false, true, ""},
        {"0.49", false, false, "Field Size Threshold out of range.  Valid range is 0.5  to 10.0."},
        {"10.01", false, false, "Field Size Threshold out of range.  Valid range is 0.5  to 10.0."},
        {"", false, false, "Invalid value for GSC Thresshold."},
        {"2", true, true, "Invalid file name: "},
    };
    for (const Row& row : rows) {
        ResetGlobalsForTest();
        ClearMessageScript();
        // Both files must count as present, since a missing catalogue disables its button.
        g_hipparcosFilePresent = 1;
        g_tychoPosPresent = 1;
        // Differs from the 1 that button 3511 stores, so both an accepted and a refused OK can be
        // told from the starting value.
        ViewParams.starCatalogChoice = 2;
        ViewParams.showUsnoStars = 0;
        CSelectStarCatalogDlg dialog;
        dialog.OnInitDialog();
        Button(dialog, 3501)->setChecked(true);
        Button(dialog, 3511)->setChecked(true);
        Type(dialog, 3503, row.threshold);
        Button(dialog, row.textList ? 3602 : 3601)->setChecked(true);
        Button(dialog, 3505)->setChecked(row.showUsno);
        Type(dialog, 3603, "usno");
        const int32_t result = dialog.OnOK();
        if (*row.message == '\0') {
            EXPECT_EQ(result, kDialogOk) << row.threshold;
            EXPECT_EQ(ViewParams.starCatalogChoice, 1);
            EXPECT_EQ(ViewParams.starCatalogMode, 1) << "Tycho / Hipparcos with Hipparcos";
            EXPECT_STREQ(GlobalParams.usnoA2Path, "usno/") << "a folder gets its trailing /";
            EXPECT_EQ(g_usnoList != nullptr, row.showUsno) << "the USNO block exists exactly while shown";
            continue;
        }
        EXPECT_EQ(result, 0);
        ASSERT_EQ(MessagesShown().size(), 1u) << row.message;
        EXPECT_EQ(MessagesShown()[0], row.message);
        EXPECT_EQ(ViewParams.starCatalogChoice, 2) << "nothing stored: " << row.message;
        EXPECT_EQ(ViewParams.showUsnoStars, 0) << row.message;
    }
    // Releases the block an accepted row with USNO display on may have left, so that it does not
    // outlast the test.
    FreeUsnoList();
}

TEST_F(StarOptionDialogsTest, SelectStarCatalogDisablesMissingCatalogues)
{
    g_hipparcosFilePresent = 0;
    g_tychoPosPresent = 1;
    CSelectStarCatalogDlg dialog;
    dialog.OnInitDialog();
    // Only the button that depends on the missing Hipparcos file is disabled; Tycho alone keeps
    // 3510 usable.
    EXPECT_FALSE(Button(dialog, 3511)->isEnabled());
    EXPECT_TRUE(Button(dialog, 3510)->isEnabled());
}

TEST_F(StarOptionDialogsTest, UsnoOptions)
{
    struct Row {
        const char* field;
        const char* faint;
        const char* message;
    };
    const Row rows[] = {
        {"4", "20", ""},
        {"4.1", "20", "Field Size Threshold out of range.  Valid range is 0.5  to 4.0."},
        {"x", "20", "Invalid value for Field Size."},
        {"1", "30.1", "Mag Faint Limit is out of range\nValid range is -2.1 to 30.0."},
    };
    for (const Row& row : rows) {
        ResetGlobalsForTest();
        ClearMessageScript();
        // 231 is no whole magnitude. The list shows it as 23, and an OK without touching the list
        // stores 230, so the tenth is lost.
        ViewParams.usnoLabelMag = 231;
        CUsnoA20OptionsDlg dialog;
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("3611"))->currentText(), QStringLiteral("23"));
        Type(dialog, 3606, row.field);
        Type(dialog, 3601, row.faint);
        Button(dialog, 3608)->setChecked(true);
        const int32_t result = dialog.OnOK();
        if (*row.message == '\0') {
            EXPECT_EQ(result, kDialogOk);
            EXPECT_FLOAT_EQ(ViewParams.usnoMaxFieldDeg, 4.0f);
            EXPECT_EQ(ViewParams.usnoFaintMag, 200);
            EXPECT_EQ(ViewParams.usnoMagChoice, 1);
            EXPECT_EQ(ViewParams.usnoLabelMag, 230);
            continue;
        }
        EXPECT_EQ(result, 0);
        ASSERT_EQ(MessagesShown().size(), 1u) << row.message;
        EXPECT_EQ(MessagesShown()[0], row.message);
        // 2 is the value after the reset; button 3608 would have made it 1.
        EXPECT_EQ(ViewParams.usnoMagChoice, 2) << "nothing stored";
    }
}

// Esc and the window's close box end "USNO-A2.0 Options" as Cancel does:
// the colour chosen with "Star Color" leaves the chart for the colour of the
// mode's set. Reached as the user reaches it: the Select Catalog command, its
// "A2.0 Options" button, the colour chooser, then a real key or close event.
TEST_F(StarOptionDialogsTest, UsnoOptionsEscAndCloseBoxUndoTheColour)
{
    constexpr int kColourUsnoStar = 26;   // "A2.0 Star" of the colour sets
    enum class End { kEscape, kCloseBox, kCancelButton };
    const struct Row {
        const char* what;
        End end;
    } rows[] = {
        {"Esc", End::kEscape},
        {"close box", End::kCloseBox},
        {"Cancel", End::kCancelButton},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ResetGlobalsForTest();
        ClearDialogScript();
        ClearMessageScript();
        SelectActiveStyleSet();
        const COLORREF modeColour = StyleSet.colours[ActiveScreenSet()][kColourUsnoStar];
        // The final comparison means something only if the active set starts with the mode's
        // colour, so this is made sure of first.
        ASSERT_EQ(StyleSet.colours[kStyleSetActive][kColourUsnoStar], modeColour);
        // No dialog result, so the test fails if the USNO step never runs.
        int32_t usnoResult = -1;
        // Steps are used in the order in which dialogs open. The catalogue dialog takes this one,
        // and its click opens the USNO dialog inside it, which takes the next. Both must therefore
        // be queued before the command starts.
        QueueDialogStep([&](QDialog& catalog) {
            Click(catalog, 3507);   // "A2.0 Options"
            return static_cast<CSelectStarCatalogDlg&>(catalog).OnCancel();
        });
        QueueDialogStep([&](QDialog& usno) {
            // QDialog turns a close event into reject() only while it is visible, and the later
            // isVisible check would prove nothing on a dialog that was never shown.
            usno.show();
            // Queued before the click on "Star Color", because the chooser runs inside that click.
            QueueDialogStep([](QDialog& chooser) {
                static_cast<QColorDialog&>(chooser).setCurrentColor(QColor(1, 2, 3));
                return static_cast<int32_t>(kDialogOk);
            });
            Click(usno, 3612);   // "Star Color"
            // A COLORREF holds red in its lowest byte, so red 1, green 2, blue 3 reads 0x030201.
            // The mask leaves out the top byte, which is not part of the colour.
            EXPECT_EQ(StyleSet.colours[kStyleSetActive][kColourUsnoStar] & 0xFFFFFFu, 0x030201u)
                << "the chart shows the new colour at once";
            switch (row.end) {
            case End::kEscape: {
                // sendEvent delivers the key at once, without an event loop; QDialog answers
                // Escape by calling the virtual reject(), which the dialog overrides to undo the
                // colour.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&usno, &press);
                break;
            }
            case End::kCloseBox:
                usno.close();
                break;
            case End::kCancelButton:
                Click(usno, kDialogCancel);
                break;
            }
            EXPECT_FALSE(usno.isVisible());
            // Read after the dialog has ended itself. Handing the same value back keeps the step
            // from replacing the result under test.
            usnoResult = usno.result();
            return usnoResult;
        });
        OnSelectStarCatalog();
        EXPECT_EQ(usnoResult, kDialogCancel);
        EXPECT_EQ(StyleSet.colours[kStyleSetActive][kColourUsnoStar], modeColour)
            << "the chart is back in its mode's colour";
    }
}

}  // namespace

namespace {

// A plain TEST without the fixture, so it resets the globals itself.
TEST(SelectStarCatalogDialog, ShowsTheUsnoListPathThroughTheCodePage)
{
    // global.ovp stores paths as Windows-1252 text: 0x80 is the euro sign,
    // 0xF6 "ö". Read, they are the file's name, and the dialog shows it.
    ResetGlobalsForTest();
    SetDefaults();
    std::vector<uint8_t> bytes = EncodeGlobalParams();
    const char stored[] = "Bo\xf6tes \x80.txt";
    // The bytes are patched after encoding, so the reader meets raw Windows-1252 text that has not
    // passed through the encoder.
    std::memcpy(bytes.data() + 3136, stored, sizeof stored);   // usnoListFile, NUL included
    std::FILE* f = std::fopen(kGlobalFileName, "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    // Closing flushes the buffered bytes, which ReadGlobalParams needs to find in the file.
    std::fclose(f);
    ASSERT_EQ(ReadGlobalParams(), kGlobalReadOk);
    // In memory the path is UTF-8: 0xF6 becomes C3 B6 and 0x80 becomes E2 82 AC. The euro sign is
    // the telling case, because Latin-1 would turn 0x80 into a control character.
    EXPECT_STREQ(GlobalParams.usnoListFile, "Bo\xc3\xb6tes \xe2\x82\xac.txt");
    CSelectStarCatalogDlg dialog;
    dialog.OnInitDialog();
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("3605"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromUtf8("Bo\xc3\xb6tes \xe2\x82\xac.txt"));
    // Removes the file so that a later read of the settings does not pick up this path.
    std::remove(kGlobalFileName);
}

// The USNO folder and list file live in global.ovp, whose text is
// Windows-1252: a name it cannot hold is refused, browsed or typed, and the
// setting stays as it was.
TEST(SelectStarCatalogDialog, RefusesPathsGlobalOvpCannotHold)
{
    ResetGlobalsForTest();
    ClearMessageScript();
    ClearFileDialogScript();
    // Two letters of two UTF-8 bytes each. The messages show two question marks, so replacement
    // goes by character and not by byte.
    const std::string cyrillic = "/media/\xD0\x97\xD0\xB2";
    const std::string refusal = "The path\n/media/??\nholds letters that global.ovp cannot store (Windows-1252 "
                                "text only).\nPlease choose a folder whose name has none.";
    std::snprintf(GlobalParams.usnoA2Path, sizeof GlobalParams.usnoA2Path, "%s", "usno/");
    CSelectStarCatalogDlg dialog;
    dialog.OnInitDialog();
    QueueFolderDialogAnswer({true, cyrillic});
    Click(dialog, 3604);   // Browse, full data
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{refusal});
    EXPECT_STREQ(GlobalParams.usnoA2Path, "usno/");
    // The refused folder must not stay in the field either, or the next OK would try to store it.
    EXPECT_EQ(Edit(dialog, 3603)->text(), QStringLiteral("usno/"));

    ClearMessageScript();
    // Type would read each UTF-8 byte as a character of its own and so test a different name.
    Edit(dialog, 3603)->setText(QString::fromUtf8(cyrillic.c_str()));
    ViewParams.gscAutoFieldDeg = 3.0f;
    // A valid new threshold, so its staying at 3.0 shows that a refused path holds back the other
    // settings too.
    Type(dialog, 3503, "5.0");
    EXPECT_EQ(dialog.OnOK(), 0);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "The path\n/media/??" "/\nholds letters that global.ovp cannot store (Windows-1252 "
                                  "text only).\nPlease choose a folder whose name has none.");
    EXPECT_STREQ(GlobalParams.usnoA2Path, "usno/");
    EXPECT_FLOAT_EQ(ViewParams.gscAutoFieldDeg, 3.0f) << "nothing stored";

    ClearMessageScript();
    // With the text list as source, the same Browse button asks for a file instead of a folder, so
    // the answer is queued for the file dialog.
    SetControlChecked(&dialog, 3602, true);   // the text list
    QueueFileDialogAnswer({true, cyrillic + ".txt", 1});
    Click(dialog, 3604);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_STREQ(GlobalParams.usnoListFile, "");
    ClearFileDialogScript();
}

}  // namespace
