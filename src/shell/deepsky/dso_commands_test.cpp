// The deep-sky display commands, with their dialogs answered by scripted
// steps as RunModalDialog runs them.
#include "shell/deepsky/dso_commands.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "deepsky/dso_display_dialogs.h"
#include "deepsky/dso_files.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_tables.h"
#include "deepsky/dso_test_fixture.h"
#include "deepsky/object_list_dlg.h"
#include "deepsky/object_list_fill.h"
#include "deepsky/object_list_model.h"
#include "platform/byte_io.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/document_commands.h"
#include "testsupport/globals_reset.h"
#include "testsupport/test_files.h"
#include "testsupport/user_input.h"

namespace {



// The observing-list file dialog answers with this name.
const char* g_chosenListFile = "";

void CloseObjectListWindow()
{
    if (g_objectListDlg != nullptr)
        g_objectListDlg->OnCancel();
    // Deferred deletions wait for an event loop, and none runs here; sending them by hand destroys
    // a closed list before its owner window goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DestroyDummyOwnerWin();
}

class DsoCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        ClearFileDialogScript();
    }
};

std::string FileBytes(const std::string& path)
{
    // Binary mode keeps \r\n as it is in the file. A file that cannot be opened gives an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(DsoCommandsTest, Rc3CancelAfterARejectedValueRestoresTheFactor)
{
    ViewParams.rc3ScaleFactor = 0.8f;
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CRc3ScaleFactorDlg&>(d);
        dialog.findChild<QLineEdit*>(QStringLiteral("3500"))->setText(QStringLiteral("1.01"));
        // 1.01 lies above the upper limit of 1.0: OnOK returns 0 and the dialog stays open, so the
        // step can go on to Cancel.
        EXPECT_EQ(dialog.OnOK(), 0);
        return static_cast<int32_t>(kDialogCancel);
    });
    OnRc3Scaling(nullptr);
    // One entry proves that the rejected OK did not open the dialog a second time.
    EXPECT_EQ(DialogsRun(), std::vector<std::string>{"RC3 Scale Factor"});
    EXPECT_FLOAT_EQ(ViewParams.rc3ScaleFactor, 0.8f);
}

TEST_F(DsoCommandsTest, Rc3FactorRefusesHugeAndNonFiniteNumbersWithItsRange)
{
    // The usual number parsers accept "inf" and "nan", so a check that the text is a number does
    // not stop them. A nan is also neither below nor above any limit, so a test for "too small or
    // too large" would let it pass.
    for (const char* text : {"inf", "nan", "1e10", "-inf"}) {
        ClearMessageScript();
        ViewParams.rc3ScaleFactor = 0.8f;
        QueueDialogStep([text](QDialog& d) {
            auto& dialog = static_cast<CRc3ScaleFactorDlg&>(d);
            dialog.findChild<QLineEdit*>(QStringLiteral("3500"))->setText(QString::fromLatin1(text));
            EXPECT_EQ(dialog.OnOK(), 0) << text;
            return static_cast<int32_t>(kDialogCancel);
        });
        OnRc3Scaling(nullptr);
        // Exactly one message for each text, as the script is cleared at the top of the loop.
        ASSERT_EQ(MessagesShown().size(), 1u) << text;
        EXPECT_EQ(MessagesShown()[0], "Value is out of range.\nValid range is 0.30 to 1.0.") << text;
        EXPECT_FLOAT_EQ(ViewParams.rc3ScaleFactor, 0.8f);
    }
}

TEST_F(DsoCommandsTest, FilterByTypeAllOffHidesTheLayerAndCancelRestores)
{
    // All Off with OK leaves no type on, which OnFilterByType reports as g_dsoTypeFilterActive 1.
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CSelectObjectTypesToDisplayDlg&>(d);
        dialog.OnAllOff();
        return dialog.OnOK();
    });
    OnFilterByType(nullptr);
    EXPECT_EQ(g_dsoTypeFilterActive, 1);
    EXPECT_EQ(ViewParams.dsoTypeFilter[0], 0);

    // The second run starts from the stored all-off filter. All On followed by Cancel must leave
    // it all off, so the first type is still 0.
    QueueDialogStep([](QDialog& d) {
        static_cast<CSelectObjectTypesToDisplayDlg&>(d).OnAllOn();
        return static_cast<int32_t>(kDialogCancel);
    });
    OnFilterByType(nullptr);
    EXPECT_EQ(ViewParams.dsoTypeFilter[0], 0);
}

TEST_F(DsoCommandsTest, CatalogFilterNeedsItsNameList)
{
    // No dialog step is queued: the message has to come before any dialog is run. The test needs a
    // working folder without catalogs.txt.
    OnCatalogFilter(nullptr);
    EXPECT_TRUE(DialogsRun().empty());
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "File \"catalogs.txt\" not found.");
}

TEST_F(DsoCommandsTest, CommandsAreConnectedUnlessBoundBefore)
{
    CommandRegistry registry;
    bool earlier = false;
    // Bound before ConnectDeepSkyCommands, which must leave this one command alone and connect the
    // other five.
    registry.Connect(32797, [&earlier] { earlier = true; });
    ConnectDeepSkyCommands(registry, nullptr);
    for (int32_t id : {32791, 32794, 32795, 32797, 33076, 33077})
        EXPECT_TRUE(registry.IsConnected(id)) << id;
    // Reaches the earlier handler; had the binding been replaced, the RC3 dialog would have run
    // instead and the flag stayed false.
    EXPECT_TRUE(registry.Dispatch(32797));
    EXPECT_TRUE(earlier);
    // The hooks the shell serves for the deep-sky dialogs.
    EXPECT_NE(g_dsoHooks.showTimedPopup, nullptr);
    EXPECT_NE(g_dsoHooks.selectAuxiliaryDsoFile, nullptr);
    EXPECT_NE(g_dsoHooks.clearMovedLabels, nullptr);
}

// The Database Options' observing-list controls, run through the menu
// command with the Object List open on the observing-list file.
class DatabaseOptionsListTest : public DsoCommandsTest {
protected:
    void SetUp() override
    {
        // The base goes first, because it resets the globals that the lines below fill.
        DsoCommandsTest::SetUp();
        ConnectObjectList();
        ConnectDeepSkyCommands(registry_, nullptr);
        // The three objects are those named in the two list files below, so each line of the lists
        // has its object in the table.
        ASSERT_FALSE(dso_fixture::WritePrimaryFiles({
                                                       {20.98, 44.5, kDsoBrightNebula, 40, {"NGC 7000"}},
                                                       {0.71, -0.5, kDsoGalaxy, 34, {"NGC 224"}},
                                                       {5.58, -5.4, kDsoBrightNebula, 40, {"NGC 1976"}},
                                                   })
                         .empty());
        ASSERT_EQ(LoadDsoDataTable(0), 1);
        WriteFileText("old.obs", " NGC 7000\r\n NGC 224\r\n");
        WriteFileText("new.obs", " NGC 1976\r\n NGC 224\r\n NGC 7000\r\n");
        std::snprintf(ViewParams.observingListFile, sizeof ViewParams.observingListFile, "old.obs");
        // Stands in for the file chooser: it writes the name held in g_chosenListFile and returns
        // 1 for a choice made.
        g_dsoHooks.chooseObservingListFile = [](int32_t, char* path) {
            std::snprintf(path, kViewPathLength + 1, "%s", g_chosenListFile);
            return 1;
        };
    }
    void TearDown() override
    {
        // The list window is closed before the tables are freed, and the hook is emptied because
        // it is global and outlives the fixture.
        CloseObjectListWindow();
        g_dsoHooks.chooseObservingListFile = nullptr;
        FreeDsoTables();
    }

    CommandRegistry registry_;
};

TEST_F(DatabaseOptionsListTest, BrowsingANewListRefillsTheOpenObjectList)
{
    // Regression: the Object List kept the old file's lines, and its Flag
    // then wrote into the same line number of the newly chosen file.
    OpenObjectList(kListObservingFile);
    ASSERT_NE(g_objectListDlg, nullptr);
    ASSERT_EQ(g_objectListDlg->lines().size(), 2u);
    g_chosenListFile = "new.obs";
    // Button 1111 is Browse. The dialog is cancelled afterwards, yet the new file stays chosen:
    // the choice takes effect on the click.
    QueueDialogStep([](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("1111"))->click();
        return static_cast<int32_t>(kDialogCancel);
    });
    ASSERT_TRUE(registry_.Dispatch(32791));
    EXPECT_STREQ(ViewParams.observingListFile, "new.obs");
    // Browse may leave the old list window waiting for deletion; it is destroyed here, before the
    // new one is examined.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(g_objectListDlg, nullptr);
    EXPECT_EQ(g_objectListDlg->lines(), (std::vector<std::string>{" NGC 1976", " NGC 224", " NGC 7000"}));
    g_objectListDlg->SelectLine(0);
    g_objectListDlg->OnFlag();
    // Flagging puts '*' in place of the blank in the first column, so " NGC 1976" becomes "*NGC
    // 1976" and the other lines keep their bytes.
    EXPECT_EQ(ReadFileText("new.obs"), "*NGC 1976\r\n NGC 224\r\n NGC 7000\r\n");
    EXPECT_EQ(ReadFileText("old.obs"), " NGC 7000\r\n NGC 224\r\n");
}

// Regression: the Object List that Browse reopened could not be scrolled,
// saved or flagged until the dialog was closed, as the dialog blocked every
// other window of the program.
TEST_F(DatabaseOptionsListTest, TheListBrowseReopensTakesInputWhileTheDialogIsOpen)
{
    OpenObjectList(kListObservingFile);
    ASSERT_NE(g_objectListDlg, nullptr);
    g_chosenListFile = "new.obs";
    static bool dialogStillOpen = false;
    // The initialiser of a static runs once only, so the value is set again for a repeated run in
    // the same process.
    dialogStillOpen = false;
    QueueDialogStep([](QDialog& d) {
        // The dialog has to be on the screen as exec shows it, since a modal dialog blocks other
        // windows only while it is shown.
        EXPECT_TRUE(ShowAsExecShows(&d));
        ClickAsUser(d.findChild<QPushButton*>(QStringLiteral("1111")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Fetched after the click, because Browse reopens the list and an earlier pointer could be
        // stale.
        CObjectListDlg* list = g_objectListDlg;
        EXPECT_NE(list, nullptr);
        // ASSERT macros need a function that returns void, so the step checks the pointer and
        // leaves by hand.
        if (list == nullptr)
            return static_cast<int32_t>(kDialogCancel);
        EXPECT_TRUE(ShowTopLevel(list));
        // The second line, then Flag, both clicked on the list's window.
        QListWidget* lines = list->list();
        const QRect second = lines->visualItemRect(lines->item(1));
        // The item's rectangle is in the viewport's coordinates, so the click goes to the viewport
        // and not to the list widget.
        ClickAsUser(lines->viewport(), second.center());
        EXPECT_EQ(lines->currentRow(), 1);
        ClickAsUser(list->findChild<QPushButton*>(QStringLiteral("1107")));
        // Noted before hide(), to prove that both clicks reached the list while the dialog was
        // still open.
        dialogStillOpen = d.isVisible();
        d.hide();
        return static_cast<int32_t>(kDialogCancel);
    });
    ASSERT_TRUE(registry_.Dispatch(32791));
    EXPECT_TRUE(dialogStillOpen);
    // The second line carries the flag: item(1) was clicked, and the lines count from 0.
    EXPECT_EQ(ReadFileText("new.obs"), " NGC 1976\r\n*NGC 224\r\n NGC 7000\r\n");
}

TEST_F(DatabaseOptionsListTest, ObservingListOnlyChecksTheObjectListsOwnBox)
{
    OpenObjectList(kListObservingFile);
    ASSERT_NE(g_objectListDlg, nullptr);
    QCheckBox* plotBox = g_objectListDlg->plotBox();
    // Starts unticked, so the first row is a real change; the second row then starts from the
    // ticked state.
    ASSERT_FALSE(plotBox->isChecked());
    struct Row {
        bool check;
        int32_t modeAfter;
    };
    for (const Row& row : {Row{true, 1}, Row{false, 0}}) {
        QueueDialogStep([&row](QDialog& d) {
            auto* box = d.findChild<QCheckBox*>(QStringLiteral("1078"));
            // A click toggles the box, so it is given only when the box is not yet in the wanted
            // state.
            if (box->isChecked() != row.check)
                box->click();
            // Cancelled in both rows: the observing-list switch works at the click and does not
            // wait for OK.
            return static_cast<int32_t>(kDialogCancel);
        });
        ASSERT_TRUE(registry_.Dispatch(32791));
        EXPECT_EQ(g_plotListedDsosOnly != 0, row.modeAfter != 0) << row.check;
        // The box in the Object List window must follow the one in the dialog.
        EXPECT_EQ(plotBox->isChecked(), row.check);
    }
}

TEST_F(DsoCommandsTest, CreatingANewAuxiliaryFileAsksAboutTheNameWithItsExtension)
{
    // The user types "mine" under the .AUX filter while mine.aux already holds objects.
    struct Row {
        MessageAnswer answer;
        int32_t result;
        // Whether mine.aux still holds its old content after the dialog.
        bool keptBytes;
    };
    const Row rows[] = {{kAnswerNo, 0, true}, {kAnswerYes, 1, false}};
    const std::string folder = std::filesystem::absolute("aux_save").string();
    std::filesystem::create_directories(folder);
    const std::string existing = folder + "/mine.aux";
    const std::string content = "M 31 object rows\r\n";
    CommandRegistry registry;
    ConnectDeepSkyCommands(registry, nullptr);
    ASSERT_NE(g_dsoHooks.selectAuxiliaryDsoFile, nullptr);
    for (const Row& row : rows) {
        ClearMessageScript();
        ClearFileDialogScript();
        { std::ofstream(existing, std::ios::binary) << content; }
        // Cleared for each row, so a path found here afterwards was put there by this row.
        ViewParams.auxDsoFile[0] = '\0';
        // The typed name has no extension. It becomes mine.aux before the look for an existing
        // file, or "mine" would count as new and mine.aux would be replaced without a question.
        QueueFileDialogAnswer({true, folder + "/mine", 1});
        QueueMessageAnswer(row.answer);
        EXPECT_EQ(g_dsoHooks.selectAuxiliaryDsoFile(0), row.result);
        ASSERT_FALSE(MessagesShown().empty());
        EXPECT_EQ(MessagesShown()[0], "mine.aux already exists.\nDo you want to replace it?");
        // No returns before the file is opened; Yes opens it for writing, which cuts it to no
        // bytes.
        EXPECT_EQ(FileBytes(existing) == content, row.keptBytes);
        EXPECT_EQ(std::string(ViewParams.auxDsoFile), row.result != 0 ? existing : std::string());
    }
}

// The auxiliary file chosen with Browse in Database Options is loaded on the
// choice, and OK does not load it again: a place off the sky in it is said
// once, whether the auxiliary objects were shown before or the choice
// switches them on.
TEST_F(DsoCommandsTest, AnAuxiliaryFileChosenInDatabaseOptionsIsReadOnce)
{
    std::vector<AuxDsoFileRecord> aux(3);
    // All three records are written with a valid place, and one is damaged afterwards.
    for (size_t i = 0; i < aux.size(); ++i) {
        aux[i].base.ra = 1000;
        aux[i].base.dec = 1000;
        std::snprintf(aux[i].designations[0], sizeof aux[i].designations[0], "A %d", static_cast<int>(i));
    }
    ASSERT_EQ(WriteAuxDsoFile("sky.aux", aux), kDsoFileOk);
    {
        // The writer keeps places on the sky: the damage goes into its bytes.
        std::string bytes = FileBytes("sky.aux");
        // One record length plus 4 bytes from the start lies in the second record, so just one
        // object of the three is off the sky, as the expected message says.
        PutI32(reinterpret_cast<uint8_t*>(bytes.data()) + kAuxFileRecordSize + 4, 3240001);
        WriteFileText("sky.aux", bytes);
    }
    const std::string path = std::filesystem::absolute("sky.aux").string();
    const std::string said = "Error reading file " + path +
                             ": 1 object has a place off the sky (right ascension outside 0 to 24h or declination "
                             "beyond a pole); it is shown at the nearest edge.";
    CommandRegistry registry;
    ConnectDeepSkyCommands(registry, nullptr);
    // Leads the deep-sky messages into the message script, where MessagesShown can count them.
    g_dsoHooks.showMessage = [](const char* text) { (void)ShowMessage(text, kButtonsOk); };
    const struct {
        const char* what;
        int32_t shownBefore;
    } rows[] = {{"auxiliary objects shown before", 1}, {"switched on by the choice", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ClearMessageScript();
        ClearFileDialogScript();
        ViewParams.showAuxiliaryDsos = row.shownBefore;
        ViewParams.auxDsoFile[0] = '\0';
        // Loads the table under the cleared name, so that the second row does not start with the
        // first row's objects.
        LoadAuxDsoTable(0);
        QueueFileDialogAnswer({true, path, 1});
        QueueDialogStep([](QDialog& d) {
            EXPECT_TRUE(ShowAsExecShows(&d));
            ClickAsUser(d.findChild<QPushButton*>(QStringLiteral("1052")));
            // OK is clicked as a user would, so d.result() is what the dialog itself set and the
            // step makes up no answer.
            ClickAsUser(d.findChild<QPushButton*>(QStringLiteral("1")));
            return d.result();
        });
        ASSERT_TRUE(registry.Dispatch(32791));
        EXPECT_EQ(DialogsRun().back(), "DSO Database Options");
        EXPECT_EQ(FileDialogsShown().size(), 1u);
        EXPECT_EQ(std::string(ViewParams.auxDsoFile), path);
        // In the second row the switch was 0, so the choice of a file has turned it on.
        EXPECT_EQ(ViewParams.showAuxiliaryDsos, 1);
        // The damaged object is kept with the other two, not dropped.
        EXPECT_EQ(g_auxDsoCount, 3);
        // The expected list has a single entry, so a second reading of the file, which would
        // report the same place again, fails here.
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{said});
    }
    FreeDsoTables();
}

}  // namespace
