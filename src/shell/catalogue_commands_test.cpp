// Tests of the catalogue, list and observing-list commands built in the
// shell, with scripted dialogs, and of the GSC listing's text.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "deepsky/object_list_fill.h"
#include "deepsky/user_data_dialogs.h"
#include "deepsky/user_data_import.h"
#include "hardcopy/hardcopy_globals.h"
#include "hardcopy/title_dialogs.h"
#include "objinfo/objinfo_globals.h"
#include "platform/atomic_file.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/catalogue_commands.h"
#include "ui/command_registry.h"
#include "shell/document_commands.h"
#include "shell/gsc_listing_file.h"
#include "stars/star_lists.h"
#include "testsupport/globals_reset.h"
#include "testsupport/test_files.h"
#include "testsupport/user_input.h"

namespace {



// Commands run here without a user: each test queues the answers its dialogs will get, calls the
// command, then checks the recorded messages, the globals and the files on disk. Because all of
// these are global, the fixture clears the scripts before and after each test. Test files go in
// the working directory with the prefix "cc_", by which the teardown finds them. The listing's
// text is checked apart from the fixture, as it depends on its arguments alone.
class CatalogueCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        ClearFileDialogScript();
    }
    void TearDown() override
    {
        // An opener installed by a test may write through a pointer to that test's local variable,
        // so it must not outlast the test.
        SetObjectListOpener(nullptr);
        ClearMessageScript();
        ClearDialogScript();
        ClearFileDialogScript();
        std::error_code error;
        // The error_code overloads report failure without throwing, so a missing or locked file
        // can't break the teardown.
        for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            if (name.rfind("cc_", 0) == 0)
                std::filesystem::remove(entry.path(), error);
        }
        ResetUserDataGlobals();
    }
};

TEST(GscListing, TextForEachOption)
{
    // The gaps at the second and fourth places show that empty titles leave no blank line in the
    // output.
    const std::vector<std::string> titles = {"Field of M 31", "", "Second line", ""};
    // Stands in for the star formatter and echoes its index, so the expected text also proves that
    // counting starts at 0 and runs in order.
    auto line = [](int32_t i) { return "star " + std::to_string(i); };
    const std::string header = std::string(kGscListingHeader) + "\r\n";
    struct Row {
        const char* what;
        GscListingOptions options;
        int32_t lines;
        std::string text;
    };
    // The braces fill the options in the order new file, blank line, include title, new title each
    // time, headers. Rows that append with headers on still expect no header, since it belongs to
    // a new file.
    const Row rows[] = {
        // The steps of the listing command, one option at a time.
        {"new file with header", {true, false, false, false, true}, 2, header + "star 0\r\nstar 1\r\n"},
        {"new file, no header", {true, false, false, false, false}, 1, "star 0\r\n"},
        {"new file with title: non-empty lines only", {true, false, true, false, true}, 1,
         "Field of M 31\r\nSecond line\r\n" + header + "star 0\r\n"},
        {"appending with a blank line: no title, no header", {false, true, true, false, true}, 1,
         "\r\nstar 0\r\n"},
        {"appending with a new title each time", {false, false, true, true, true}, 1,
         "Field of M 31\r\nSecond line\r\nstar 0\r\n"},
        {"a blank line only when appending", {true, true, false, false, false}, 1, "star 0\r\n"},
        {"single star", {false, false, false, false, true}, 1, "star 0\r\n"},
    };
    // EXPECT lets the loop go on after a mismatch, and the row's text tells which case failed.
    for (const Row& row : rows)
        EXPECT_EQ(FormatGscListing(row.options, titles, row.lines, line), row.text) << row.what;
    // Both calls ask for a title; the second is refused because it appends without a new title
    // each time. The command relies on this answer to decide whether to run the titles dialog.
    EXPECT_TRUE(GscListingWantsTitle({true, false, true, false, true}));
    EXPECT_FALSE(GscListingWantsTitle({false, false, true, false, true}));
}

TEST_F(CatalogueCommands, GscsToFileNeedsTheZoneFiles)
{
    // The catalogue mode is the accepted one, so the region layout alone must cause the refusal.
    ViewParams.starCatalogMode = 2;
    g_gscRegionLayout = 1;
    OnGscsToFile(nullptr);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "The current catalog must be 'Large GSC' to perform this function.");
    // No file dialog may appear, which shows that the check comes before the user is asked for a
    // name.
    EXPECT_TRUE(FileDialogsShown().empty());
}

TEST_F(CatalogueCommands, GscsToFileWritesTheListOrThePickedStar)
{
    ViewParams.starCatalogMode = 2;
    g_gscRegionLayout = 0;
    ViewParams.gscListHeaders = 1;
    ViewParams.gscReportCount = 1;
    // Just the count is set, so the test looks at the number of lines and not at what the stars
    // say.
    g_starListCount = 3;
    g_pickedStarIndex = -1;
    const std::string path = std::filesystem::absolute("cc_list.gsc").string();
    QueueFileDialogAnswer({true, path, 1});
    OnGscsToFile(nullptr);
    std::string text = ReadFileText(path);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << "header and three stars";
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Done.  3 entries written.");

    ClearMessageScript();
    // The list count stays at 3, so two newlines, header plus one star, prove that the picked star
    // overrides the list.
    g_pickedStarIndex = 1;
    QueueFileDialogAnswer({true, path, 1});
    QueueMessageAnswer(kAnswerYes);   // replace the listing written above
    OnGscsToFile(nullptr);
    text = ReadFileText(path);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << "written anew: header and the one star";
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"cc_list.gsc already exists.\nDo you want to replace it?"})
        << "no count for a single star";

    // Appending to the named file without asking again.
    ViewParams.gscFileAlwaysAppend = 1;
    // Together with the name left in g_gscFileName by the runs above, these settings meet the
    // condition for skipping the file dialog.
    ViewParams.gscFileOnce = 1;
    ViewParams.gscFileBlankLine = 1;
    // Taken before the run, because earlier dialogs stay in the record; an unchanged count means
    // none was opened.
    const size_t dialogs = FileDialogsShown().size();
    OnGscsToFile(nullptr);
    EXPECT_EQ(FileDialogsShown().size(), dialogs);
    const std::string appended = ReadFileText(path);
    // The old text must still stand unchanged at the front, which tells an append from a rewrite.
    EXPECT_EQ(appended.substr(0, text.size()), text);
    EXPECT_EQ(appended.substr(text.size(), 2), "\r\n") << "the blank line";
    // Two old lines, the blank one and one star make 4. Headers are still on, so a repeated header
    // would give 5.
    EXPECT_EQ(std::count(appended.begin(), appended.end(), '\n'), 4);
}

TEST_F(CatalogueCommands, GscsToFileAsksForTheFullPageTitles)
{
    // The listing's title is the printed chart's: the menu command runs the
    // Print Titles dialog on g_fullPageTitles and writes what it leaves.
    ViewParams.starCatalogMode = 2;
    g_gscRegionLayout = 0;
    // Headers are off so that the stars follow the titles directly and the newline count stays
    // easy to check.
    ViewParams.gscListHeaders = 0;
    ViewParams.gscFileIncludeTitle = 1;
    g_starListCount = 2;
    g_pickedStarIndex = -1;
    std::strcpy(g_fullPageTitles[0], "Orion in winter");
    // Left empty so that the second title in the file can come only from what the dialog step
    // types.
    std::strcpy(g_fullPageTitles[1], "");
    const std::string path = std::filesystem::absolute("cc_titled.gsc").string();
    QueueFileDialogAnswer({true, path, 1});
    // Static, so the captureless step below can reach it; cleared because its value would survive
    // a repeated run in the same process.
    static std::string shown;
    shown.clear();
    QueueDialogStep([](QDialog& dialog) {
        // Should some other dialog come up, the step cancels it and shown stays empty, which fails
        // the check further down.
        auto* titles = dynamic_cast<CPrintTitlesDlg*>(&dialog);
        if (titles == nullptr)
            return static_cast<int32_t>(kDialogCancel);
        shown = titles->findChild<QLineEdit*>(QStringLiteral("3600"))->text().toStdString();
        titles->findChild<QLineEdit*>(QStringLiteral("3601"))->setText(QStringLiteral("Second line"));
        return titles->OnOK();
    });
    // Run through the registry and not by a direct call, so the binding of the command id is
    // tested as well.
    CommandRegistry registry;
    ConnectCatalogueCommands(registry, nullptr);
    ASSERT_TRUE(registry.Dispatch(kCmdGscsToFile));
    EXPECT_EQ(shown, "Orion in winter") << "the dialog opens on the full-page titles";
    EXPECT_STREQ(g_fullPageTitles[1], "Second line") << "and keeps what was typed for the printed chart";
    const std::string text = ReadFileText(path);
    // The 30 characters are 15 for the first title, 11 for the second and 2 for each line end.
    EXPECT_EQ(text.substr(0, 30), "Orion in winter\r\nSecond line\r\n") << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << "two titles and two stars";
}

TEST_F(CatalogueCommands, GscsToFileThatFailsKeepsTheOldFile)
{
    // Writing a new listing over a file: a write that fails leaves the file
    // as it was, and says so.
    ViewParams.starCatalogMode = 2;
    g_gscRegionLayout = 0;
    g_starListCount = 3;
    g_pickedStarIndex = -1;
    const std::string path = std::filesystem::absolute("cc_kept.gsc").string();
    // Known old content, so that a lost, emptied or partly written file would show in the
    // comparison.
    WriteFileText(path, "earlier listing\r\n");
    // The fault strikes at the commit, after the text has been written in full, so the command
    // must notice the failure from Commit's result.
    g_atomicFileFaults.failCommitOf = "cc_kept.gsc";
    QueueFileDialogAnswer({true, path, 1});
    QueueMessageAnswer(kAnswerYes);   // "cc_kept.gsc already exists. Do you want to replace it?"
    OnGscsToFile(nullptr);
    // Put back before the checks, because a failing ASSERT leaves the test at once and the fault
    // would stay armed.
    g_atomicFileFaults = AtomicFileFaults{};
    EXPECT_EQ(ReadFileText(path), "earlier listing\r\n");
    ASSERT_EQ(MessagesShown().size(), 2u);
    EXPECT_EQ(MessagesShown()[0], "cc_kept.gsc already exists.\nDo you want to replace it?");
    EXPECT_EQ(MessagesShown()[1], "Error writing file " + path);
}

TEST_F(CatalogueCommands, ViewCurrentListWithoutAListSaysHowToChooseOne)
{
    int32_t opened = -1;
    // The opener lambda captures nothing, so it reaches the local variable through this static
    // pointer. The starting value -1 tells "not called" from any mode passed.
    static int32_t* openedMode = nullptr;
    openedMode = &opened;
    SetObjectListOpener([](int32_t mode) { *openedMode = mode; });
    ViewParams.observingListFile[0] = '\0';
    OnViewCurrentList();   // the file dialog is not answered: cancelled
    // Exactly one message: with the name still empty, the command gives the hint and returns
    // without a second attempt.
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0],
              "Observing List file has not been selected.\nGo to 'Database | Observing List | Select Existing List'.");
    EXPECT_EQ(opened, -1);

    WriteFileText("cc_list.obs", "* M 31\r\n");
    std::snprintf(ViewParams.observingListFile, sizeof ViewParams.observingListFile, "cc_list.obs");
    // Drops the hint from the first half, so the empty check at the end speaks for the second call
    // alone.
    ClearMessageScript();
    OnViewCurrentList();
    EXPECT_EQ(opened, 10);
    EXPECT_TRUE(MessagesShown().empty());
}

TEST_F(CatalogueCommands, ImportKeepsTheChoicesMadeSinceStartUp)
{
    // Fixed-width text with columns counted from 1: columns 1 to 2 hold "01" and columns 13 to 15
    // hold "+10", the ranges typed into the dialog below.
    const std::string line = "01 00 00.00 +10 00 00.0                                              NAME\r\n";
    WriteFileText("cc_a.txt", line);
    WriteFileText("cc_b.txt", line);
    // The second pass rescans with the first definition already loaded, so a count of 2 afterwards
    // shows that it was neither lost nor doubled.
    for (const char* name : {"cc_a", "cc_b"}) {
        QueueDialogStep([name](QDialog& d) {
            d.findChild<QLineEdit*>(QString::number(kUddFileNameEdit))->setText(QString(name) + ".txt");
            d.findChild<QLineEdit*>(QString::number(kUddStartEdit))->setText(QStringLiteral("1"));
            d.findChild<QLineEdit*>(QString::number(kUddEndEdit))->setText(QStringLiteral("2"));
            d.findChild<QLineEdit*>(QString::number(kUddStartEdit + 3))->setText(QStringLiteral("13"));
            d.findChild<QLineEdit*>(QString::number(kUddEndEdit + 3))->setText(QStringLiteral("15"));
            return static_cast<CUserDataDefinitionDlg&>(d).OnOK();
        });
        OnImportUserData(nullptr);
    }
    ASSERT_EQ(g_userDataDefinitionCount, 2);
    EXPECT_EQ(g_userDataEnabledCount, 2);
    // "User Data Files" switches the first file off; then a third file is imported.
    QueueDialogStep([](QDialog& d) {
        auto& files = static_cast<CUserDataFilesDlg&>(d);
        // Item 0 is the definition made from cc_a, the one whose switch is followed through the
        // rest of the test.
        files.list()->item(0)->setCheckState(Qt::Unchecked);
        return files.OnOK();
    });
    OnSelectUserData(nullptr);
    EXPECT_EQ(g_userDataEnabledCount, 1);
    WriteFileText("cc_c.txt", line);
    QueueDialogStep([](QDialog& d) {
        d.findChild<QLineEdit*>(QString::number(kUddFileNameEdit))->setText(QStringLiteral("cc_c.txt"));
        d.findChild<QLineEdit*>(QString::number(kUddStartEdit))->setText(QStringLiteral("1"));
        d.findChild<QLineEdit*>(QString::number(kUddEndEdit))->setText(QStringLiteral("2"));
        d.findChild<QLineEdit*>(QString::number(kUddStartEdit + 3))->setText(QStringLiteral("13"));
        d.findChild<QLineEdit*>(QString::number(kUddEndEdit + 3))->setText(QStringLiteral("15"));
        return static_cast<CUserDataDefinitionDlg&>(d).OnOK();
    });
    // This import rescans the definitions from their files. Were the ones in memory not saved
    // first, cc_a would come back enabled.
    OnImportUserData(nullptr);
    ASSERT_EQ(g_userDataDefinitionCount, 3);
    // Confirms that slot 0 still belongs to cc_a after the rescan; otherwise the next check could
    // pass on another file's flag.
    EXPECT_EQ(g_userDataDefinitions[0].loadedFrom, "cc_a.UDD");
    EXPECT_EQ(g_userDataDefinitions[0].enabled, 0) << "the choice survived the rescan";
    // Of three definitions, cc_b and the new cc_c are on.
    EXPECT_EQ(g_userDataEnabledCount, 2);
    // A definition that is off keeps its slot but has no records loaded, so cc_c's single record
    // is found at index 2 in both arrays.
    EXPECT_FALSE(g_userDataRecords[0].present);
    ASSERT_TRUE(g_userDataRecords[2].present);
    EXPECT_EQ(g_userDataRecords[2].records.size(), 1u);
}

// Import User Data with a data file in a folder named with "ä": the name
// typed in the definition dialog reaches the file system as it is, so the
// command loads the file's objects.
TEST_F(CatalogueCommands, ImportFindsADataFileInAFolderNamedWithAnUmlaut)
{
    // The two escapes are the UTF-8 bytes of "ä". The second ends before the "r", which is no hex
    // digit.
    const std::string folder = "cc_M\xC3\xA4rz";
    const std::string dataFile = folder + "/cc_objekte.txt";
    std::error_code error;
    // Clears what an interrupted run may have left; create_directory returns false for an existing
    // folder, and the assertion would fail.
    std::filesystem::remove_all(folder, error);
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    WriteFileText(dataFile, "01 00 00.00 +10 00 00.0                                              NAME\r\n");
    QueueDialogStep([&dataFile](QDialog& d) {
        d.findChild<QLineEdit*>(QString::number(kUddFileNameEdit))->setText(QString::fromUtf8(dataFile));
        d.findChild<QLineEdit*>(QString::number(kUddStartEdit))->setText(QStringLiteral("1"));
        d.findChild<QLineEdit*>(QString::number(kUddEndEdit))->setText(QStringLiteral("2"));
        d.findChild<QLineEdit*>(QString::number(kUddStartEdit + 3))->setText(QStringLiteral("13"));
        d.findChild<QLineEdit*>(QString::number(kUddEndEdit + 3))->setText(QStringLiteral("15"));
        // Presses the real button in place of calling OnOK, so its connection is tested too; the
        // step then returns the result the dialog ended with.
        ClickAsUser(d.findChild<QPushButton*>(QString::number(kDialogOk)));
        return d.result();
    });
    OnImportUserData(nullptr);
    // The streamed text is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(MessagesShown().empty()) << MessagesShown().front();
    ASSERT_EQ(g_userDataDefinitionCount, 1);
    // Compared byte for byte, so a conversion to another encoding along the way would show here.
    EXPECT_EQ(g_userDataDefinitions[0].dataFilePath, dataFile);
    ASSERT_TRUE(g_userDataRecords[0].present);
    EXPECT_EQ(g_userDataRecords[0].records.size(), 1u);
    // The teardown's remove can't delete a folder that still has files in it, so this test clears
    // its own.
    std::filesystem::remove_all(folder, error);
}

TEST_F(CatalogueCommands, SelectCatalogCancelPutsBackChoiceAndThreshold)
{
    // Both start values differ from what the step writes, so a cancel that restores just one of
    // them is caught.
    ViewParams.starCatalogChoice = 2;
    ViewParams.gscAutoFieldDeg = 4.5f;
    QueueDialogStep([](QDialog& d) {
        // The step writes straight into ViewParams, so the old values can return only if the
        // command kept its own copies before running the dialog.
        ViewParams.starCatalogChoice = 0;   // what the dialog's buttons change at once
        ViewParams.gscAutoFieldDeg = 9.0f;
        d.done(kDialogCancel);
        return static_cast<int32_t>(kDialogCancel);
    });
    OnSelectStarCatalog();
    EXPECT_EQ(ViewParams.starCatalogChoice, 2);
    EXPECT_FLOAT_EQ(ViewParams.gscAutoFieldDeg, 4.5f);
}

}  // namespace
