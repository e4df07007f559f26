// Print Options, Clipboard Options and the legend composition, driven as a
// user would, and the commands that reach them.
#include "hardcopy/hardcopy_commands.h"
#include "hardcopy/print_options_dlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "hardcopy/hardcopy_globals.h"
#include "hardcopy/star_symbol_dlg.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "ui/shell_hooks.h"
#include "testsupport/globals_reset.h"

namespace {

// Controls carry their number as object name, which is what findChild matches. SetEdit and Tick
// use the result unchecked, so the number must exist in that dialog with the type asked for.
template <class T>
T* Find(QWidget& d, int id)
{
    return d.findChild<T*>(QString::number(id));
}

void SetEdit(QWidget& d, int id, const char* text) { Find<QLineEdit>(d, id)->setText(QString::fromLatin1(text)); }
// QAbstractButton covers check boxes and radio buttons alike. setChecked sends toggled when the
// state changes, so the dialog's own handlers run, and it also works on a disabled box.
void Tick(QWidget& d, int id, bool on) { Find<QAbstractButton>(d, id)->setChecked(on); }

// The dialogs work on process-wide settings, scripted messages and dialogs, and a file in the
// working directory, so each test starts by putting these back to a known state.
class PrintOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ConnectShellHooks();   // the Symbols and Fonts buttons open the shell's dialogs
        ClearMessageScript();
        ClearDialogScript();
        // Without this, a file left by an earlier test could satisfy the checks that global.ovp
        // was written. Removing a file that is not there is no error.
        std::filesystem::remove("global.ovp");
    }
};

TEST_F(PrintOptionsTest, MarginChecks)
{
    // Limits 0-150 mm; full-page fields before multi-chart ones, each in the
    // order left, right, top, bottom.
    const struct {
        int control;
        const char* text;
        int32_t result;
        const char* message;
    } rows[] = {
        {3510, "150", kDialogOk, nullptr},
        {3511, "150.1", 0, "Margin is out of range."},
        {3513, "-0.1", 0, "Margin is out of range."},
        {3520, "", 0, "Invalid value for margin."},
        {3523, "0", kDialogOk, nullptr},
    };
    // Each row opens a new dialog on the same globals, so what an accepted row stored is loaded
    // again by the rows after it.
    for (const auto& r : rows) {
        ClearMessageScript();
        CPrintOptionsDlg d;
        d.OnInitDialog();
        SetEdit(d, 3600, "Orion and Monoceros");
        SetEdit(d, 3601, "   ");
        // Fills a title with blanks only, to show that OnOK stores it as an empty line.
        SetEdit(d, r.control, r.text);
        EXPECT_EQ(d.OnOK(), r.result) << r.control << " " << r.text;
        if (r.message != nullptr) {
            ASSERT_EQ(MessagesShown().size(), 1u);
            EXPECT_EQ(MessagesShown()[0], r.message);
            // The dialog is never shown, but focusWidget still gives the child that last asked for
            // focus, here the refused field.
            EXPECT_EQ(d.focusWidget(), Find<QWidget>(d, r.control));
        }
        // Titles are stored even when a margin is refused.
        EXPECT_STREQ(g_fullPageTitles[0], "Orion and Monoceros");
        EXPECT_STREQ(g_fullPageTitles[1], "") << "blanks only become empty";
    }
    // The 150 from the first row is still there after the last one: each later dialog loaded it as
    // "150.0", and the last accepted OK stored it back.
    EXPECT_FLOAT_EQ(GlobalParams.printMarginFullLeft, 150.0f);
    EXPECT_FLOAT_EQ(GlobalParams.printMarginBottomMulti, 0.0f);
}

TEST_F(PrintOptionsTest, RefusedMarginStoresNoMarginAndBoxes)
{
    CPrintOptionsDlg d;
    d.OnInitDialog();
    SetEdit(d, 3510, "20");
    // Control 3522 is the multi-chart top margin, checked well after the valid 20 in 3510. The 20
    // must still not be stored, so the left margin stays at its default of 10.
    SetEdit(d, 3522, "200");
    Tick(d, 3516, true);
    Tick(d, 3506, true);
    EXPECT_EQ(d.OnOK(), 0);
    EXPECT_FLOAT_EQ(GlobalParams.printMarginFullLeft, 10.0f);
    EXPECT_EQ(GlobalParams.printColour, 0);
    // The same dialog is corrected and accepted, which shows that the ticks made before the
    // refusal were kept in the controls and are stored now.
    SetEdit(d, 3522, "20");
    Tick(d, 3501, true);
    EXPECT_EQ(d.OnOK(), kDialogOk);
    EXPECT_FLOAT_EQ(GlobalParams.printMarginFullLeft, 20.0f);
    EXPECT_FLOAT_EQ(GlobalParams.printMarginTopMulti, 20.0f);
    EXPECT_EQ(GlobalParams.printColour, 1);
    EXPECT_EQ(GlobalParams.printBlackBackground, 1);
    EXPECT_EQ(g_printPromptTitle, 1);
}

TEST_F(PrintOptionsTest, CancelledPrintOptionsStillWritesTheGlobalFile)
{
    // The queued step stands in for the user while OnPrintOptions runs the dialog. It types a
    // valid 99 and cancels, so the margin must stay 10 although the file is written.
    QueueDialogStep([](QDialog& dialog) {
        SetEdit(dialog, 3510, "99");
        return static_cast<CPrintOptionsDlg&>(dialog).OnCancel();
    });
    OnPrintOptions();
    EXPECT_TRUE(std::filesystem::exists("global.ovp"));
    EXPECT_FLOAT_EQ(GlobalParams.printMarginFullLeft, 10.0f);
    ASSERT_EQ(DialogsRun().size(), 1u);
    EXPECT_EQ(DialogsRun()[0], "Print Options");
}

TEST_F(PrintOptionsTest, ClipboardChecks)
{
    // Length 100-300 mm stored rounded; factor 0.30-1.0 only while
    // "Reduce star symbol sizes" is ticked.
    const struct {
        const char* length;
        bool reduce;
        const char* factor;
        int32_t result;
        const char* message;
        int focus;
        int32_t storedLength;
    } rows[] = {
        {"99.5", false, "0.8", 0, "Value is out of range.\nValid range is 100 to 300.", 3521, 200},
        {"abc", false, "0.8", 0, "Invalid value.", 3521, 200},
        {"299.6", true, "0.29", 0, "Value is out of range.\nValid range is 0.30 to 1.0.", 1328, 300},
        {"150", true, "0.3", kDialogOk, nullptr, 0, 150},
        {"100", false, "nonsense", kDialogOk, nullptr, 0, 100},
    };
    for (const auto& r : rows) {
        ClearMessageScript();
        // Reset per row, so 200 after OK means the length was refused before being stored. The
        // "299.6" row expects 300 instead, because its length passes and only the factor is
        // refused.
        ViewParams.clipboardChartLengthMm = 200;
        CClipboardOptionsDlg d;
        d.OnInitDialog();
        SetEdit(d, 3521, r.length);
        Tick(d, 1000, r.reduce);
        EXPECT_EQ(Find<QWidget>(d, 1328)->isEnabled(), r.reduce) << "the factor follows the box at once";
        SetEdit(d, 1328, r.factor);
        EXPECT_EQ(d.OnOK(), r.result) << r.length << " " << r.factor;
        EXPECT_EQ(ViewParams.clipboardChartLengthMm, r.storedLength) << r.length;
        if (r.message != nullptr) {
            ASSERT_EQ(MessagesShown().size(), 1u);
            EXPECT_EQ(MessagesShown()[0], r.message);
            EXPECT_EQ(d.focusWidget(), Find<QWidget>(d, r.focus));
        }
    }
    // The 0.3 comes from the fourth row. The last row has the box clear, so its "nonsense" is
    // never read and changes only the flag, which ends at 0.
    EXPECT_FLOAT_EQ(GlobalParams.clipboardScale, 0.3f);
    EXPECT_EQ(GlobalParams.clipboardReduceStars, 0);
    EXPECT_TRUE(std::filesystem::exists("global.ovp"));
}

TEST_F(PrintOptionsTest, ClipboardStoresItsBoxesAndTitle)
{
    CClipboardOptionsDlg d;
    d.OnInitDialog();
    EXPECT_TRUE(Find<QAbstractButton>(d, 1012)->isChecked()) << "legend on by default";
    EXPECT_TRUE(Find<QAbstractButton>(d, 3517)->isChecked()) << "black and white by default";
    SetEdit(d, 3600, "M42 region");
    Tick(d, 3501, true);
    Tick(d, 3504, true);
    Tick(d, 1012, false);
    Tick(d, 3516, true);
    // The length field was not touched, so this also needs the default length to lie within 100 to
    // 300.
    ASSERT_EQ(d.OnOK(), kDialogOk);
    EXPECT_STREQ(g_fullPageTitles[0], "M42 region");
    EXPECT_EQ(ViewParams.clipboardShowDialog, 1);
    EXPECT_EQ(ViewParams.clipOptionA, 1);
    EXPECT_EQ(ViewParams.clipboardPrintLegend, 0);
    EXPECT_EQ(GlobalParams.clipboardColourChart, 1);
}

TEST_F(PrintOptionsTest, LegendComposition)
{
    CCompositionOfPrintedChartLegendDlg d;
    d.OnInitDialog();
    // Default flags 0x1C01F: these boxes ticked, the field-data boxes enabled.
    for (int id : {3500, 3501, 3502, 3510, 3511, 3512, 3513, 3514})
        EXPECT_TRUE(Find<QAbstractButton>(d, id)->isChecked()) << id;
    // Their bits 0x20000, 0x20 and 0x40000 are not in the default value; the first is a block box
    // and the other two are detail boxes.
    for (int id : {3503, 3515, 3524})
        EXPECT_FALSE(Find<QAbstractButton>(d, id)->isChecked()) << id;
    EXPECT_TRUE(Find<QWidget>(d, 3517)->isEnabled());

    // Clearing "Field Data" greys the fifteen boxes but keeps their ticks.
    Tick(d, 3502, false);
    // 3510 and 3524 are the first and last rows of the detail table, standing for the ones
    // between.
    EXPECT_FALSE(Find<QWidget>(d, 3510)->isEnabled());
    EXPECT_FALSE(Find<QWidget>(d, 3524)->isEnabled());
    Tick(d, 3524, true);
    GlobalParams.printFlags |= 0x40000000;   // a bit no box shows
    ASSERT_EQ(d.OnOK(), kDialogOk);
    // Bit 0x4000 is gone with the Field Data tick, the five greyed ticks still give 0x1F, and 3524
    // adds 0x40000 though it was ticked while disabled. The extra 0x40000000 is dropped.
    EXPECT_EQ(GlobalParams.printFlags, 0x10000 | 0x8000 | 0x1F | 0x40000);

    CCompositionOfPrintedChartLegendDlg cancelled;
    cancelled.OnInitDialog();
    Tick(cancelled, 3500, false);
    EXPECT_EQ(cancelled.OnCancel(), kDialogCancel);
    EXPECT_EQ(GlobalParams.printFlags, 0x10000 | 0x8000 | 0x1F | 0x40000);
}

TEST_F(PrintOptionsTest, ButtonsOpenTheirDialogs)
{
    const struct {
        int button;
        const char* title;
    } rows[] = {
        {1013, "Select Symbols and Lines"},
        {1009, "Text Fonts and Colors"},
        {1010, "Hardcopy Star Symbols"},
        {1305, "Composition of Printed Chart Legend"},
    };
    for (const auto& r : rows) {
        ClearDialogScript();
        QueueDialogStep([](QDialog& dialog) {
            dialog.done(kDialogCancel);
            return static_cast<int32_t>(kDialogCancel);
        });
        // This dialog is built but not run through RunModalDialog, so the one entry in DialogsRun
        // is the dialog its button opened.
        CPrintOptionsDlg d;
        d.OnInitDialog();
        Find<QAbstractButton>(d, r.button)->click();
        ASSERT_EQ(DialogsRun().size(), 1u) << r.button;
        EXPECT_EQ(DialogsRun()[0], r.title);
    }
    // The clipboard's star sizes are those of the clipboard.
    ClearDialogScript();
    // Static, so the lambda can write to it without a capture.
    static int32_t device = 0;
    QueueDialogStep([](QDialog& dialog) {
        device = static_cast<CHardcopyStarSymbolsDlg&>(dialog).device;
        return static_cast<CHardcopyStarSymbolsDlg&>(dialog).OnCancel();
    });
    CClipboardOptionsDlg clip;
    clip.OnInitDialog();
    Find<QAbstractButton>(clip, 1010)->click();
    EXPECT_EQ(device, 2);
}

TEST_F(PrintOptionsTest, CommandsReachTheirDialogs)
{
    CommandRegistry registry;
    ConnectHardcopyDialogCommands(registry);
    ConnectHardcopyCommands(registry);   // Clipboard Options runs through the engine's command
    const struct {
        int32_t command;
        const char* title;
    } rows[] = {
        {32771, "Print Options"},
        {32773, "Clipboard Options"},
        {33168, "Add Currently Displayed Field To Double-Chart Setup"},
        {33169, "Add Currently Displayed Field To Quad-Chart Setup"},
    };
    for (const auto& r : rows) {
        ClearDialogScript();
        // Queued before the command is dispatched, because the dialog opens and has to be closed
        // within that call.
        QueueDialogStep([](QDialog& dialog) {
            dialog.done(kDialogCancel);
            return static_cast<int32_t>(kDialogCancel);
        });
        EXPECT_TRUE(registry.Dispatch(r.command)) << r.command;
        ASSERT_EQ(DialogsRun().size(), 1u) << r.command;
        EXPECT_EQ(DialogsRun()[0], r.title);
    }
}

} // namespace
