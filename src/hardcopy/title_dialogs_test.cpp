// The title prompts show the titles that print and store them on OK only.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <cstring>
#include <string>

#include "hardcopy/title_dialogs.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_state.h"
#include "testsupport/globals_reset.h"

namespace {

// The tests type into the prompts' edit fields, end them with OnOK or OnCancel, and then read the
// title arrays the print commands use. Those arrays are globals, so each test first calls
// ResetGlobalsForTest and then sets the titles and slots it needs before it builds a prompt. The
// last test runs its prompt as a modal dialog, so its step has to be queued before RunModalDialog
// starts.
TEST(TitleDialogs, OkStoresCancelKeeps)
{
    const std::string longLine(120, 'x');
    struct Row {
        const char* what;
        const char* typed;
        bool ok;
        // A null pointer here switches the check from the text to its length: 120 characters
        // typed, 99 stored.
        const char* stored;   // line 0 afterwards
    } rows[] = {
        {"OK stores", "Orion and Monoceros", true, "Orion and Monoceros"},
        {"blanks become empty", "    ", true, ""},
        {"Cancel keeps", "Something else", false, "Kept"},
        {"cut at 99 characters", longLine.c_str(), true, nullptr},
    };
    for (const Row& r : rows) {
        ResetGlobalsForTest();
        std::strcpy(g_quadChartTitles[0], "Kept");
        CQuadChartTitlesDlg dialog;
        EXPECT_EQ(dialog.edit[0]->text(), QStringLiteral("Kept")) << r.what;   // shows what prints
        // With the field's limit raised to 200, all 120 characters reach OnOK, so the cut to 99 is
        // made while storing and not by the edit control.
        dialog.edit[0]->setMaxLength(200);
        dialog.edit[0]->setText(QString::fromLatin1(r.typed));
        if (r.ok)
            (void)dialog.OnOK();
        else
            (void)dialog.OnCancel();
        if (r.stored != nullptr)
            EXPECT_STREQ(g_quadChartTitles[0], r.stored) << r.what;
        else
            EXPECT_EQ(std::strlen(g_quadChartTitles[0]), 99u) << r.what;
    }
}

TEST(TitleDialogs, EachPromptEditsItsOwnTitles)
{
    ResetGlobalsForTest();
    CChartTitlesDlg doublePrompt;
    doublePrompt.edit[2]->setText(QStringLiteral("Chart two"));
    (void)doublePrompt.OnOK();
    EXPECT_STREQ(g_doubleChartTitles[2], "Chart two");
    // Built after the double-page prompt stored its lines, so reading "Chart two" back shows that
    // both prompts work on the same array.
    CPrintTitlesDlg insetPrompt(g_doubleChartTitles);
    EXPECT_EQ(insetPrompt.edit[2]->text(), QStringLiteral("Chart two"));
    CPrintTitlesDlg fullPrompt;
    fullPrompt.edit[0]->setText(QStringLiteral("Full page"));
    (void)fullPrompt.OnOK();
    EXPECT_STREQ(g_fullPageTitles[0], "Full page");
    EXPECT_STREQ(g_doubleChartTitles[0], "");
}

TEST(TitleDialogs, DoubleChartPromptShowsEachSlotsCentreAndField)
{
    ResetGlobalsForTest();
    ClearDialogScript();
    g_chartWidthPx = 800;
    g_chartHeightPx = 600;
    // Slot 1 holds a 20-degree view at 5h35m, -5 degrees 24'; slot 2 is empty.
    g_printSlotA = 1;
    // RA is in seconds of time (5 x 3600 + 35 x 60 = 20100), Dec in arc seconds (-(5 x 3600 + 24 x
    // 60) = -19440) and the field in arc seconds (20 x 3600 = 72000).
    g_doubleSlotRa[0] = 20100.0f;
    g_doubleSlotDec[0] = -19440;
    g_doubleSlotFieldSize[0] = 72000.0f;
    g_printSlotB = 0;
    std::strcpy(g_doubleChartTitles[0], "Orion");

    struct Shown {
        QString centre[2], field[2];
        bool titlesEnabled[4] = {};
    } shown;
    // The labels are read while the dialog runs, and the value of OnOK becomes the dialog's
    // result.
    QueueDialogStep([&shown](QDialog& dialog) {
        for (int i = 0; i < 2; ++i) {
            shown.centre[i] = FindControl<QLabel>(&dialog, 3500 + 2 * i)->text();
            shown.field[i] = FindControl<QLabel>(&dialog, 3501 + 2 * i)->text();
        }
        for (int i = 0; i < 4; ++i)
            shown.titlesEnabled[i] = FindControl<QLineEdit>(&dialog, 3600 + i)->isEnabled();
        return static_cast<CChartTitlesDlg&>(dialog).OnOK();
    });
    CChartTitlesDlg prompt;
    EXPECT_EQ(RunModalDialog(prompt), kDialogOk);

    struct Row {
        int slot;
        const char* centre;   // the slot setup dialog's texts: RA hours, Dec degrees
        // The width follows the chart's shape: 20 x 800 / 600 = 26.7 degrees.
        const char* field;    // 20 degrees high on an 800 x 600 chart
        bool titles;
    } rows[] = {
        {0, "RA 5.583, Dec -5.40", "26.7 deg x 20.0 deg", true},
        {1, "Undefined", "", false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(shown.centre[r.slot], QString::fromLatin1(r.centre)) << r.slot;
        EXPECT_EQ(shown.field[r.slot], QString::fromLatin1(r.field)) << r.slot;
        EXPECT_EQ(shown.titlesEnabled[2 * r.slot], r.titles) << r.slot;
        EXPECT_EQ(shown.titlesEnabled[2 * r.slot + 1], r.titles) << r.slot;
    }
    EXPECT_STREQ(g_doubleChartTitles[0], "Orion");   // OK keeps what was shown
}

}  // namespace
