/*
 * Checks how the fonts dialog ties its buttons and swatches to the chosen set and device. The
 * handlers are called directly on dialogs that are initialised but not run, with chooser steps and
 * message answers queued beforehand. Results are read from the button texts, the message and
 * dialog scripts, and the live font and colour tables.
 */
#include "shell/settings/text_fonts_dialog.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QPushButton>
#include <cstdio>
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/font_file.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

class TextFontsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        // All three device font sets are created, so a case can change one and compare it with
        // another.
        for (int device = 0; device < 3; ++device)
            ASSERT_NE(CreateDefaultFontSet(device, 1), kFontsNotSaved);
        SetDefaultTextColours(kAllStyleSets);
    }
    void TearDown() override { std::remove("custcolors.dat"); }
    // The dialog names each button after its control number, which is what findChild looks up
    // here.
    static QString Text(QDialog& d, const char* id) { return d.findChild<QPushButton*>(id)->text(); }
};

TEST_F(TextFontsDialogTest, ButtonsFollowTheDevice)
{
    CTextFontsAndColorsDlg dialog(kStyleSetPrinter, 1);
    dialog.OnInitDialog();
    EXPECT_EQ(Text(dialog, "3516"), QStringLiteral("Chart Title"));
    EXPECT_EQ(Text(dialog, "3517"), QStringLiteral("Chart Legend"));
    EXPECT_EQ(CTextFontsAndColorsDlg::FontForButton(3516, 1), 20);
    EXPECT_EQ(CTextFontsAndColorsDlg::FontForButton(3517, 1), 22);
    // Radio 3703 moves the same dialog from printer to screen, so the two buttons must be renamed
    // in place.
    dialog.OnSelectSet(3703);
    EXPECT_EQ(dialog.fontDevice(), 0);
    EXPECT_EQ(dialog.editedSet(), kStyleSetNormal);
    EXPECT_EQ(Text(dialog, "3516"), QStringLiteral("Readout Bar"));
    EXPECT_EQ(Text(dialog, "3517"), QStringLiteral("Command Window"));
    EXPECT_EQ(CTextFontsAndColorsDlg::FontForButton(3516, 0), 21);
    EXPECT_EQ(CTextFontsAndColorsDlg::FontForButton(3517, 0), 20);
    dialog.OnSelectSet(3704);   // chart mode edits the one screen font set too
    EXPECT_EQ(dialog.fontDevice(), 0);
}

TEST_F(TextFontsDialogTest, SwatchesThatCannotBeEdited)
{
    struct Row {
        int32_t set, device, swatch;
        const char* message;
    } rows[] = {
        {kStyleSetPrinter, 1, 3615, "This setting cannot be modified."},
        {kStyleSetClipboard, 2, 3615, "This setting cannot be modified."},
        {kStyleSetNormal, 0, 3617, "Command Window text color cannot be changed."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.swatch);
        ClearMessageScript();
        ClearDialogScript();
        // Turns the swatch number into its colour element: 3615 gives 145 and 3617 gives 147.
        const COLORREF before = StyleSet.colours[r.set].element[130 + r.swatch - 3600];
        CTextFontsAndColorsDlg dialog(r.set, r.device);
        dialog.OnInitDialog();
        dialog.OnSwatch(r.swatch);
        ASSERT_EQ(MessagesShown().size(), 1u);
        EXPECT_EQ(MessagesShown()[0], r.message);
        EXPECT_TRUE(DialogsRun().empty());   // no chooser
        EXPECT_EQ(StyleSet.colours[r.set].element[130 + r.swatch - 3600], before);
    }
}

TEST_F(TextFontsDialogTest, NightVisionSwatchesAreBlackAndInert)
{
    // Must be set before OnInitDialog, which paints the swatches according to this flag.
    ViewParams.nightVision = 1;
    CTextFontsAndColorsDlg dialog(kStyleSetNight, 0);
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.swatch(0)->styleSheet().contains(QStringLiteral("#000000")));
    dialog.OnSwatch(3600);
    EXPECT_TRUE(DialogsRun().empty());
    // The colour of a printer swatch, chosen by day, reaches its set only.
    ViewParams.nightVision = 0;
    // Night vision has to be off by now, or OnSwatch would return before opening the chooser. The
    // screen colour is saved to show that editing the printer set leaves it alone.
    const COLORREF screen = StyleSet.colours[kStyleSetNormal].element[131];
    CTextFontsAndColorsDlg printer(kStyleSetPrinter, 1);
    printer.OnInitDialog();
    QueueDialogStep([](QDialog& d) {
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(1, 2, 3));
        return static_cast<int32_t>(kDialogOk);
    });
    printer.OnSwatch(3601);
    // Red is in the low byte, so QColor(1, 2, 3) is stored as 0x030201.
    EXPECT_EQ(StyleSet.colours[kStyleSetPrinter].element[131] & 0xFFFFFFu, 0x030201u);
    EXPECT_EQ(StyleSet.colours[kStyleSetNormal].element[131], screen);
}

TEST_F(TextFontsDialogTest, LoadDefaultsTouchesOnlyItsDevice)
{
    LogFont big = g_deviceFonts[0].font[1];
    // A height of -40 serves as a marker: it is put into both the screen and clipboard fonts, and
    // only the clipboard's may be replaced.
    big.lfHeight = -40;
    g_deviceFonts[0].font[1] = big;
    g_deviceFonts[2].font[1] = big;
    // The same colour marker goes into element 134 of two sets, so a reset reaching beyond the
    // edited set would show.
    StyleSet.colours[kStyleSetNormal].element[134] = 0x02010101u;
    StyleSet.colours[kStyleSetClipboard].element[134] = 0x02010101u;
    CTextFontsAndColorsDlg dialog(kStyleSetClipboard, 2);
    dialog.OnInitDialog();
    // Without a Yes, OnLoadDefaults returns before changing anything.
    QueueMessageAnswer(kAnswerYes);
    dialog.OnLoadDefaults();
    EXPECT_NE(g_deviceFonts[2].font[1].lfHeight, -40);
    EXPECT_EQ(g_deviceFonts[0].font[1].lfHeight, -40);
    EXPECT_NE(StyleSet.colours[kStyleSetClipboard].element[134], 0x02010101u);
    EXPECT_EQ(StyleSet.colours[kStyleSetNormal].element[134], 0x02010101u);
}

} // namespace
