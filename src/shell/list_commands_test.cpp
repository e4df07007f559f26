// The list commands: which open the Object List, in which mode, and when
// they open nothing.
#include "shell/list_commands.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QDir>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <QEvent>

#include "deepsky/double_list.h"
#include "deepsky/object_list_dlg.h"
#include "deepsky/object_list_model.h"
#include "deepsky/object_list_options.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/document_commands.h"
#include "stars/double_star_files.h"
#include "stars/star_lists.h"
#include "testsupport/globals_reset.h"
#include "testsupport/user_input.h"
#include "ui/shell_hooks.h"

namespace {

// Connects the commands to a registry of the fixture's own, without an owner widget. A test
// dispatches a command number as a menu would, then checks the windows or settings it left behind.
class ListCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        // Connected last, so the hook stored in g_shellHooks goes in after the globals are reset.
        ConnectListCommands(registry_, nullptr);
    }
    void TearDown() override
    {
        // A list command returns with its list still open, so the list has to be closed here or it
        // would be there when the next test starts.
        if (g_objectListDlg != nullptr)
            g_objectListDlg->OnCancel();
        // A deferred delete waits for an event loop, and none runs between tests. The null
        // receiver delivers the pending deletes of all objects now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DestroyDummyOwnerWin();
        ClearDialogScript();
    }
    CommandRegistry registry_;
};

TEST_F(ListCommandsTest, CommandsOpenTheirModes)
{
    struct Row {
        int32_t command;
        int32_t mode;
        const char* caption;
    };
    const Row rows[] = {
        {32798, kListPlottedDsos, "DSO List:  0 objects"},
        {32787, kListVariableStars, "Variable List:  0 objects"},
    };
    // The list is not closed between rows, so the second row also checks that a list command works
    // while a list of another mode is open.
    for (const Row& row : rows) {
        ASSERT_TRUE(registry_.Dispatch(row.command)) << row.command;
        ASSERT_NE(g_objectListDlg, nullptr) << row.command;
        EXPECT_EQ(g_objectListDlg->listMode(), row.mode);
        EXPECT_EQ(g_objectListDlg->windowTitle().toStdString(), row.caption);
    }
}

TEST_F(ListCommandsTest, ListDoublesOpensOnlyAfterOk)
{
    // The cancelled run must come first: the null check below holds only while no list has been
    // opened in this test.
    QueueDialogStep([](QDialog&) { return static_cast<int32_t>(kDialogCancel); });
    ASSERT_TRUE(registry_.Dispatch(32912));
    EXPECT_EQ(g_objectListDlg, nullptr);

    // OnOK runs on the untouched form, and the step hands back the result code it set, which is
    // what OnListDoubles compares with kDialogOk.
    QueueDialogStep([](QDialog& d) {
        static_cast<CDoubleStarListFilterDlg&>(d).OnOK();
        return d.result();
    });
    ASSERT_TRUE(registry_.Dispatch(32912));
    ASSERT_NE(g_objectListDlg, nullptr);
    EXPECT_EQ(g_objectListDlg->listMode(), kListDoubleStars);
    // Two titles prove that the cancelled command ran its dialog too, so the missing list came
    // from the cancel and not from a command that did nothing.
    EXPECT_EQ(DialogsRun(), (std::vector<std::string>{"Double Star List Filter", "Double Star List Filter"}));
}

TEST_F(ListCommandsTest, ListDoublesFiltersOnTheFirstSeparation)
{
    // Regression: the list filtered on the last separation, else the first.
    std::snprintf(g_starCatalogDir, sizeof g_starCatalogDir, "stars");
    // Clears what an aborted run may have left, so the catalogue holds just the pairs written
    // below.
    QDir("stars").removeRecursively();
    ASSERT_TRUE(QDir().mkpath("stars"));
    struct Star {
        uint16_t first, last;   // 0.1 arc second
        bool listed;            // with the filter 1.0" to 5.0"
        const char* why;
    };
    // Separations are stored in tenths, so 20 is 2.0" and passes 1.0" to 5.0", while 200 is 20.0"
    // and fails. A first separation of 0 lets the last one decide: 30 is 3.0" and passes. With
    // both 0 there is nothing to compare.
    const Star stars[] = {
        {20, 200, true, "first 2.0\" inside, last outside"},
        {200, 20, false, "first 20.0\" outside, last inside"},
        {0, 30, true, "measured once: the one measure, kept as the last"},
        {0, 0, false, "unknown separation, not included"},
    };
    std::vector<WdsRecord> pairs;
    int32_t k = 0;
    // Magnitudes and declination are the same for all the pairs, so only the separations can
    // decide which are listed. The right ascensions differ, 0, 6000, 12000 and 18000, which keeps
    // the pairs apart in the file.
    for (const Star& star : stars) {
        WdsRecord r;
        std::memcpy(r.discoverer, "STF", 3);
        r.number = static_cast<int16_t>(k + 1);
        r.ra = k * 6000;
        r.dec = 36000;
        r.primaryMag = 5.0f;
        r.secondaryMag = 6.0f;
        r.firstSeparation = star.first;
        r.lastSeparation = star.last;
        pairs.push_back(r);
        ++k;
    }
    ASSERT_EQ(WriteWdsFile(std::string(g_starCatalogDir) + "/" + kWdsFile, pairs), kStarFileOk);
    // Replaces the global cancel probe so that nothing can interrupt the listing; ProbeForCancel
    // is put back at the end of the test.
    g_doubleListCancelProbe = [] { return kCancelNone; };
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CDoubleStarListFilterDlg&>(d);
        DoubleListFilterForm form = dialog.Form();
        // Texts 4 and 5 are the lower and upper separation limits, typed in arc seconds and not in
        // the file's tenths. The other fields keep what the dialog loaded.
        form.text[4] = "1.0";
        form.text[5] = "5.0";
        dialog.SetForm(form);
        dialog.OnOK();
        return d.result();
    });
    ASSERT_TRUE(registry_.Dispatch(32912));
    ASSERT_NE(g_objectListDlg, nullptr);
    EXPECT_EQ(g_objectListDlg->windowTitle().toStdString(), "Double Star List:  2 objects");
    const std::vector<std::string>& lines = g_objectListDlg->lines();
    // One line more than the two objects of the caption: the pairs stand at 1 and 2. The second is
    // the pair stored with a first separation of 0, and its line must contain dashes.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("   2.0"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("  ----"), std::string::npos) << lines[2];
    g_doubleListCancelProbe = ProbeForCancel;
    QDir("stars").removeRecursively();
}

// Pairs of unknown values left out by the filter are counted after the list
// stands, with the boxes that list them: the dialog shown, its "Include if
// Unknown" boxes and OK clicked as the user clicks them.
TEST_F(ListCommandsTest, ListDoublesSaysWhichUnknownValuesLeftPairsOut)
{
    std::snprintf(g_starCatalogDir, sizeof g_starCatalogDir, "stars");
    QDir("stars").removeRecursively();
    ASSERT_TRUE(QDir().mkpath("stars"));
    constexpr float kUnknown = kWdsUnknownMagnitude;
    struct Pair {
        float primary, secondary;
        uint16_t separation;   // 0.1 arc second, 0 unknown
    };
    // The last pair guards the count: its secondary magnitude is unknown, but the known primary
    // magnitude already rules it out, so no message may include it.
    const Pair pairs[] = {
        {5.0f, 6.0f, 20},       // passes the factory filter
        {5.0f, kUnknown, 30},   // secondary magnitude unknown
        {6.0f, kUnknown, 40},
        {5.0f, 6.0f, 0},        // separation unknown
        {5.0f, kUnknown, 0},    // both
        {12.0f, kUnknown, 50},  // primary too faint: out on a known value
    };
    std::vector<WdsRecord> records;
    for (size_t k = 0; k < std::size(pairs); ++k) {
        WdsRecord r;
        std::memcpy(r.discoverer, "STF", 3);
        r.number = static_cast<int16_t>(k + 1);
        r.ra = static_cast<int32_t>(k) * 6000;
        r.dec = 36000;
        r.primaryMag = pairs[k].primary;
        r.secondaryMag = pairs[k].secondary;
        r.lastSeparation = pairs[k].separation;
        records.push_back(r);
    }
    ASSERT_EQ(WriteWdsFile(std::string(g_starCatalogDir) + "/" + kWdsFile, records), kStarFileOk);
    g_doubleListCancelProbe = [] { return kCancelNone; };

    struct Run {
        std::vector<int32_t> boxes;   // "Include if Unknown" boxes clicked
        const char* caption;
        std::vector<std::string> messages;
    };
    // With no box, pairs 2 to 5 are left out: 1 listed, 4 counted. Box 3611 admits unknown
    // secondary magnitudes, so 2 and 3 join and 4 and 5 remain. Box 3612 admits unknown
    // separations, so 4 joins and 2, 3 and 5 remain. Pair 5 needs both boxes; with both, 5 are
    // listed and no message appears.
    const Run runs[] = {
        {{}, "Double Star List:  1 objects",
         {"4 double stars were not listed because their secondary magnitude or separation is unknown.\n"
          "Check \"Include if Unknown\" for Sec Mag and Separation to list them."}},
        {{3611}, "Double Star List:  3 objects",
         {"2 double stars were not listed because their separation is unknown.\n"
          "Check \"Include if Unknown\" for Separation to list them."}},
        {{3612}, "Double Star List:  2 objects",
         {"3 double stars were not listed because their secondary magnitude is unknown.\n"
          "Check \"Include if Unknown\" for Sec Mag to list them."}},
        {{3611, 3612}, "Double Star List:  5 objects", {}},
    };
    for (const Run& run : runs) {
        // A click toggles a box, so each run has to start from the factory filter: a box still
        // checked from the run before would be cleared by the click. The message script is emptied
        // so that MessagesShown holds this run's messages alone.
        StoreDoubleListFilter(DoubleListFilter{});   // the factory filter
        ClearMessageScript();
        // Capturing run by reference is sound because the step is executed inside the Dispatch
        // below, within the same loop pass.
        QueueDialogStep([&run](QDialog& d) {
            EXPECT_TRUE(ShowAsExecShows(&d));
            for (int32_t id : run.boxes) {
                // The boxes have no text beside them: the click lands on the box itself.
                auto* box = d.findChild<QCheckBox*>(QString::number(id));
                QStyleOptionButton option;
                // The style needs the box's own rectangle and state to work out where the
                // indicator is drawn.
                option.initFrom(box);
                ClickAsUser(box, box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
                EXPECT_TRUE(box->isChecked()) << id;
            }
            // Child widgets are found by object name, which is the control number as text; "1" is
            // the OK button.
            ClickAsUser(d.findChild<QPushButton*>(QStringLiteral("1")));
            d.hide();
            return d.result();
        });
        ASSERT_TRUE(registry_.Dispatch(32912));
        ASSERT_NE(g_objectListDlg, nullptr);
        EXPECT_EQ(g_objectListDlg->windowTitle().toStdString(), run.caption);
        EXPECT_EQ(MessagesShown(), run.messages) << run.caption;
    }
    g_doubleListCancelProbe = ProbeForCancel;
    QDir("stars").removeRecursively();
}

TEST_F(ListCommandsTest, ObservingListNeedsAReadableFile)
{
    // No file named and none chosen: nothing opens.
    ASSERT_TRUE(registry_.Dispatch(33190));
    EXPECT_EQ(g_objectListDlg, nullptr);

    // Binary mode writes the CR LF pair exactly as given. The line expected below has lost both
    // characters but keeps its leading space.
    std::FILE* f = std::fopen("a.obs", "wb");
    std::fputs(" NGC 7000\r\n", f);
    std::fclose(f);
    std::snprintf(ViewParams.observingListFile, sizeof ViewParams.observingListFile, "a.obs");
    ASSERT_TRUE(registry_.Dispatch(33190));
    ASSERT_NE(g_objectListDlg, nullptr);
    EXPECT_EQ(g_objectListDlg->lines(), (std::vector<std::string>{" NGC 7000"}));

    // The chart's observing-list switch reaches the open list's box.
    g_shellHooks.setObjectListObservingMode(1);
    EXPECT_TRUE(g_objectListDlg->plotBox()->isChecked());
}

TEST_F(ListCommandsTest, ObservingListOptionsStoreBothBoxes)
{
    // Both boxes are set from code, without showing the dialog; OnOK then copies them into
    // GlobalParams, where a checked box is stored as 1.
    QueueDialogStep([](QDialog& d) {
        d.findChild<QCheckBox*>(QStringLiteral("3500"))->setChecked(true);
        d.findChild<QCheckBox*>(QStringLiteral("3501"))->setChecked(true);
        static_cast<CObservingListOptionsDlg&>(d).OnOK();
        return d.result();
    });
    ASSERT_TRUE(registry_.Dispatch(33189));
    EXPECT_EQ(GlobalParams.obsListOption, 1);
    EXPECT_EQ(GlobalParams.obsListShowAlternates, 1);
}

// The two name lists open under their own names, not a blank caption.
TEST_F(ListCommandsTest, TheNameListsCarryTheirNames)
{
    struct Row {
        int32_t command;
        const char* caption;
    };
    // The caption has a single ampersand, unlike the menu text, where it is doubled so as not to
    // mark a shortcut letter.
    const Row rows[] = {
        {32848, "DSO & Misc Names"},
        {32849, "Star Names"},
    };
    for (const Row& row : rows) {
        // Emptied for each row, so DialogsRun holds just the one dialog this command ran.
        ClearDialogScript();
        ASSERT_TRUE(registry_.Dispatch(row.command)) << row.command;
        EXPECT_EQ(DialogsRun(), std::vector<std::string>{row.caption}) << row.command;
    }
}

}  // namespace
