/*
 * Tests the comet list dialog against a two-line comet file and a matching two-record table, both
 * set up afresh for each test. The tests drive the dialog through its methods, then compare file
 * text, table, list rows and remembered selection, since an activation has to reach the first
 * three together. Write failures come from g_atomicFileFaults, and the locate test goes through
 * the command registry with a queued dialog step in place of a user.
 */
#include "solarsys/comet_dialogs.h"

#include <QListWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"
#include "solarsys/comet_file.h"
#include "testsupport/globals_reset.h"
#include "ui/command_registry.h"
#include "ui/shell_hooks.h"
#include "ui/ui_helpers.h"

namespace {

// Two comet lines in the file's columns: the second marked not active.
std::string CometLine(const char* name, const char* designation, bool active)
{
    // Starts from blanks so that each field sits at its fixed column: name at 0, designation at
    // 30, year at 42. An 'X' in column 125 marks the comet not active.
    std::string line(140, ' ');
    line.replace(0, std::string(name).size(), name);
    line.replace(30, std::string(designation).size(), designation);
    line.replace(42, 4, "1986");
    if (!active)
        line[125] = 'X';
    return line;
}

// Ends each line with "|", so one string comparison checks the content, the order and the number
// of lines.
std::string FileText()
{
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadCometFileLines(&lines));
    std::string text;
    for (const std::string& l : lines)
        text += l + "|";
    return text;
}

class CometDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        g_listSlot = 0;
        for (int32_t& s : g_listSelection)
            s = 0;
        g_atomicFileFaults = {};
        ASSERT_TRUE(WriteCometFileLines({CometLine("Halley", "1P", true), CometLine("Encke", "2P", false)}));
        // Record order follows the file: Halley is 0, Encke 1. Only Encke gets a place, which the
        // locate test expects as the chart centre.
        g_cometTable.assign(2, CometRecord{});
        g_cometTable[0].active = 1;
        g_cometTable[1].ra = 3000.0f;
        g_cometTable[1].dec = 4000;
        g_cometTable[1].magnitude = 5.0f;
        ViewParams.cometMagLimit = 12.0f;
    }
    void TearDown() override
    {
        // The faults are global and the failed-rewrite test leaves one set, so it is cleared
        // before another test writes the file.
        g_atomicFileFaults = {};
        std::filesystem::remove(kCometFileName);
        g_cometTable.clear();
    }
};

QListWidget* List(QDialog& d) { return qobject_cast<QListWidget*>(DialogControl(&d, 3500)); }

}  // namespace

TEST_F(CometDialogsTest, ListShowsTheMarksAndActivationRewritesTheFile)
{
    CCometActivationDlg d;
    d.OnInitDialog();
    ASSERT_EQ(List(d)->count(), 2);
    EXPECT_EQ(List(d)->item(0)->text().toStdString(), "* 1P        Halley");
    EXPECT_EQ(List(d)->item(1)->text().toStdString(), "  2P        Encke");
    List(d)->setCurrentRow(1);
    d.OnActivate(1);
    EXPECT_EQ(d.activationChanged, 1);
    EXPECT_EQ(g_cometTable[1].active, 1);
    EXPECT_EQ(FileText(), CometLine("Halley", "1P", true) + "|" + CometLine("Encke", "2P", true) + "|");
    // OnAll passes index -1, so both lines lose their mark in one rewrite.
    d.OnAll(0);
    EXPECT_EQ(FileText(), CometLine("Halley", "1P", false) + "|" + CometLine("Encke", "2P", false) + "|");
    EXPECT_TRUE(List(d)->item(0)->text().startsWith(QStringLiteral("  ")));
}

// Runs All ON once for each fault. Encke starts not active, so a change that got past the failed
// write would show in file, table or list. Comparing the whole message list also proves that just
// one message appeared.
TEST_F(CometDialogsTest, AFailedRewriteLeavesFileTableAndListAlone)
{
    const std::string before = FileText();
    for (const char* fault : {"commit", "rename"}) {
        ClearMessageScript();
        g_atomicFileFaults = {};
        if (std::string(fault) == "commit")
            g_atomicFileFaults.failCommitOf = kCometFileName;
        else
            g_atomicFileFaults.failRenameOnto = kCometFileName;
        CCometActivationDlg d;
        d.OnInitDialog();
        d.OnAll(1);
        EXPECT_EQ(FileText(), before) << fault;
        EXPECT_EQ(g_cometTable[1].active, 0) << fault;
        EXPECT_TRUE(List(d)->item(1)->text().startsWith(QStringLiteral("  "))) << fault;
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Error.  Could not modify activation."}) << fault;
    }
}

// The queued step picks Encke's row and locates it while the modal dialog runs. The null frame
// skips the toolbar refresh, and the show setting starts at 0 to prove that a locate turns it on.
TEST_F(CometDialogsTest, LocateActivatesAndCentresOnTheComet)
{
    QueueDialogStep([](QDialog& d) {
        List(d)->setCurrentRow(1);
        return static_cast<CCometActivationDlg&>(d).OnLocate();
    });
    CommandRegistry registry;
    ConnectCometDialogs(registry, nullptr);
    ViewParams.ssShowComets = 0;
    ASSERT_TRUE(registry.Dispatch(kCmdListLocateComets));
    EXPECT_EQ(ViewParams.ssShowComets, 1);
    EXPECT_FLOAT_EQ(g_chartCentreRa, 3000.0f);
    EXPECT_EQ(g_chartCentreDec, 4000);
    EXPECT_EQ(g_listSelection[0], 1) << "remembered for the next opening";
    EXPECT_EQ(g_cometTable[1].active, 1) << "a located comet is activated";
    EXPECT_EQ(DialogsRun(), std::vector<std::string>{"List Comets"});
}
