/*
 * Checks the exit decision, what the exit and toolbar dialogs store, how data sources are read
 * from a notice text, and how the About box presents them. The dialogs are never run modally: a
 * test constructs one, calls OnInitDialog where it exists, sets controls and calls the handler
 * directly, then looks at the returned code and at GlobalParams. The About tests compare the label
 * with the notice compiled into the program, so they follow its wording instead of a fixed copy.
 */
#include "shell/shell_dialogs.h"

#include <QLabel>
#include <QScrollArea>
#include <gtest/gtest.h>
#include <string_view>
#include <vector>

#include "platform/modal_dialogs.h"
#include "platform/ui_metrics.h"
#include "settings/global_params.h"
#include "shell/notice_text.h"
#include "testsupport/globals_reset.h"

namespace {

class ShellDialogsTest : public ::testing::Test {
protected:
    // The settings and screen metrics are shared globals, so each test starts from a reset. The
    // toolbar test relies on it for boxes 2 and 3 starting as shown.
    void SetUp() override { ResetGlobalsForTest(); }
};

TEST_F(ShellDialogsTest, ExitSaveDecision)
{
    struct Row {
        int32_t mode;
        bool withPrompt;
        ExitDecision expected;   // source: the exit-save modes
    };
    // All six combinations of the three modes and the prompt flag.
    const Row rows[] = {
        {0, false, kExitAskDialog}, {0, true, kExitAskDialog},   {1, false, kExitSaveFull},
        {1, true, kExitAskDialog},  {2, false, kExitSavePartial}, {2, true, kExitAskDialog},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DecideExitSave(row.mode, row.withPrompt), row.expected) << row.mode << " " << row.withPrompt;
}

TEST_F(ShellDialogsTest, EveryWayOutOfTheExitDialogStoresTheMode)
{
    struct Row {
        int32_t (CExitOrvantisDlg::*handler)();
        int32_t result;
    };
    const Row rows[] = {{&CExitOrvantisDlg::OnOK, kDialogOk},
                        {&CExitOrvantisDlg::OnNo, kDialogNo},
                        {&CExitOrvantisDlg::OnCancel, kDialogCancel}};
    for (const Row& row : rows) {
        // Set back to 1 for each handler. Otherwise the 2 left by the previous row would let a
        // handler that stores nothing pass.
        GlobalParams.exitSaveMode = 1;
        CExitOrvantisDlg dialog;
        dialog.OnInitDialog();
        dialog.SelectMode(2);
        EXPECT_EQ((dialog.*row.handler)(), row.result);
        EXPECT_EQ(GlobalParams.exitSaveMode, 2);
    }
}

TEST_F(ShellDialogsTest, ToolbarsDialogStoresItsBoxesOnOkOnly)
{
    CToolbarsDlg dialog;
    dialog.OnInitDialog();
    dialog.SetChecked(3, false);
    EXPECT_EQ(dialog.OnCancel(), kDialogCancel);
    EXPECT_EQ(GlobalParams.toolbarShown[3], 1);
    // The same dialog is used again, so its boxes are first reloaded from the settings that Cancel
    // left alone.
    dialog.OnInitDialog();
    dialog.SetChecked(3, false);
    EXPECT_EQ(dialog.OnOK(), kDialogOk);
    EXPECT_EQ(GlobalParams.toolbarShown[3], 0);
    // A neighbouring box keeps its value, which shows that the change went to the right index.
    EXPECT_EQ(GlobalParams.toolbarShown[2], 1);
}

// The data-source entries read from a NOTICE text. Source: the layout of
// the project's NOTICE (an underlined "Data files" heading, "- " entries
// wrapped with two-space indents, blank lines between some entries).
TEST_F(ShellDialogsTest, NoticeDataSourcesReadTheDataSection)
{
    struct Row {
        const char* what;
        std::string_view notice;
        std::vector<QString> entries;
    };
    // Wrapped lines are joined by one space, so "one", a line break and an indented "source."
    // become "one source.". An unindented line closes the entry, and an indented line following
    // that prose is not added to it. Without the "Data files" heading a "- " line yields nothing.
    const Row rows[] = {
        {"wrapped entries, a paragraph before them",
         "Orvantis\nTools: Qt.\n\nData files\n----------\nThe builder writes them.\n\n- a.bin: one\n  source.\n- b.bin: two.\n",
         {"a.bin: one source.", "b.bin: two."}},
        {"a blank line between entries, CRLF lines",
         "Data files\r\n----------\r\n- a.bin: one.\r\n\r\n- b.bin: two\r\n  lines.\r\n",
         {"a.bin: one.", "b.bin: two lines."}},
        {"the next section is not data",
         "Data files\n----------\n- a.bin: one.\n\nFonts\n-----\n- Liberation.\n",
         {"a.bin: one."}},
        {"text after an entry ends it", "Data files\n----------\n- a.bin: one.\nMore prose.\n  indented prose\n",
         {"a.bin: one."}},
        {"no data section", "Orvantis\n- not data\n", {}},
        {"an indented block after a blank line belongs to the entry",
         "Data files\n----------\n- a.bin: one. The licence:\n\n    Copyright.\n\n    1. Keep it.\n\n- b.bin: two.\n",
         {"a.bin: one. The licence: Copyright. 1. Keep it.", "b.bin: two."}},
    };
    for (const Row& row : rows) {
        // Names the failing row in the output, as all rows share one expectation.
        SCOPED_TRACE(row.what);
        EXPECT_EQ(NoticeDataSources(row.notice), row.entries);
    }
}

// The About box credits exactly the data sources of the NOTICE compiled
// into the program: every entry, nothing more (no catalogue the program
// does not read yet, such as the double and variable star catalogues,
// unless NOTICE names it).
TEST_F(ShellDialogsTest, AboutBoxCreditsExactlyTheNoticeSources)
{
    const std::vector<QString> sources = NoticeDataSources(NoticeText());
    // Without a lower bound, an empty list would satisfy the count and the loop below without
    // checking anything.
    ASSERT_GE(sources.size(), 5u);
    CAboutOrvantisDlg dialog;
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("1000"));
    ASSERT_NE(label, nullptr);
    const QString text = label->text();
    // Entries are escaped, so a literal tag inside one cannot add to this count.
    EXPECT_EQ(text.count(QStringLiteral("<li>")), static_cast<qsizetype>(sources.size()));
    // The label holds the escaped form, so the source is escaped the same way before the search.
    for (const QString& source : sources)
        EXPECT_TRUE(text.contains(source.toHtmlEscaped())) << source.toStdString();
    // The text is converted with its explicit length, so nothing here depends on a terminating
    // zero.
    const QString notice = QString::fromUtf8(NoticeText().data(), static_cast<qsizetype>(NoticeText().size()));
    for (const char* name : {"Washington Double Star", "WDS", "General Catalogue of Variable Stars", "GCVS"}) {
        SCOPED_TRACE(name);
        // Both sides must agree: a name is credited if the notice mentions it and absent if it
        // does not.
        EXPECT_EQ(text.contains(QLatin1String(name)), notice.contains(QLatin1String(name)));
    }
    for (const char* file : {"constell.bin", "conbound.bin", "conlines.bin", "conname.bin"})
        EXPECT_TRUE(text.contains(QLatin1String(file))) << file << ": the constellation sources are credited";
}

// The whole list reaches the box, the last entry's quoted licence included,
// and the box scrolls rather than growing past the screen.
TEST_F(ShellDialogsTest, AboutBoxShowsTheWholeListAndScrolls)
{
    // Must come before the dialog is built, because the constructor reads the screen height once.
    // With 600 the scroll area may be at most 600 * 2 / 3 = 400 high.
    SetScreenMetrics(1024, 600);
    CAboutOrvantisDlg dialog;
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("1000"));
    ASSERT_NE(label, nullptr);
    const QString notice = QString::fromUtf8(NoticeText().data(), static_cast<qsizetype>(NoticeText().size()));
    // The ending is checked only when the notice quotes this licence; another notice skips the
    // check.
    if (notice.contains(QStringLiteral("EVEN IF ADVISED OF THE POSSIBILITY"))) {
        EXPECT_TRUE(label->text().contains(QStringLiteral("EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.")))
            << "the list ends where NOTICE ends, not mid-sentence";
    }
    const auto* scroll = dialog.findChild<QScrollArea*>(QStringLiteral("1001"));
    ASSERT_NE(scroll, nullptr);
    // The label must be the scrolled widget itself; one placed beside the scroll area would still
    // be found by name.
    EXPECT_EQ(scroll->widget(), label);
    EXPECT_LE(dialog.sizeHint().height(), 600);
    EXPECT_LE(scroll->maximumHeight(), 400);
    // At the label's minimum width of 640 the text is taller than the area can become, so part of
    // it is reachable only by scrolling.
    EXPECT_GT(label->heightForWidth(640), scroll->maximumHeight()) << "this NOTICE needs the scroll bar";
}

} // namespace
