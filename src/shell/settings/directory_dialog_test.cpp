#include "shell/settings/directory_dialog.h"

#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>

#include "objinfo/catalogue_lookups.h"
#include "platform/atomic_file.h"
#include "platform/folder_browser.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/settings_test_support.h"
#include "settings/startup_files.h"
#include "settings/stored_settings.h"
#include "testsupport/globals_reset.h"
#include "testsupport/test_files.h"
#include "testsupport/user_input.h"

namespace {

namespace fs = std::filesystem;

// The program folder of the test holds the star and deep-sky files and two
// data folders; the GSC folder lacks its index gscreg.bin.
class DirectoryDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        Touch("tycho_pos.bin");
        Touch("dsodata.bin");
        fs::create_directories("gsc_new");
        fs::create_directories("stars_new");
        fs::remove("dirs.txt");
        std::snprintf(g_dirGscData, sizeof g_dirGscData, "%s", "gsc_old");
        std::snprintf(g_starCatalogDir, sizeof g_starCatalogDir, "%s", "stars_old");
        std::snprintf(g_thumbnailsPath, sizeof g_thumbnailsPath, "%s", "thumbs.dat");
    }
    void TearDown() override
    {
        for (const char* f : {"tycho_pos.bin", "dsodata.bin", "dirs.txt"})
            fs::remove(f);
        fs::remove_all("gsc_new");
        fs::remove_all("stars_new");
    }
    static void Touch(const char* name)
    {
        std::FILE* f = std::fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    static void TypeNewPaths(CDirectoryPathsDlg& d)
    {
        d.edit(0)->setText(QStringLiteral("gsc_new"));
        d.edit(1)->setText(QStringLiteral("stars_new"));
        d.edit(2)->setText(QStringLiteral("new.dat"));
    }
    static void ExpectOldPaths()
    {
        EXPECT_STREQ(g_dirGscData, "gsc_old");
        EXPECT_STREQ(g_starCatalogDir, "stars_old");
        EXPECT_STREQ(g_thumbnailsPath, "thumbs.dat");
    }
};

TEST_F(DirectoryDialogTest, LargeGscQuestionGuardsTheWrite)
{
    CDirectoryPathsDlg dialog;
    dialog.OnInitDialog();
    TypeNewPaths(dialog);
    QueueMessageAnswer(kAnswerNo);
    EXPECT_EQ(dialog.OnOK(), 0);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "'Large' GSC has been selected.\nDirectory specified may not be correct.\nUse anyway?");
    ExpectOldPaths();
    EXPECT_FALSE(fs::exists("dirs.txt"));

    ClearMessageScript();
    QueueMessageAnswer(kAnswerYes);
    ASSERT_EQ(dialog.OnOK(), kDialogOk);
    EXPECT_EQ(dialog.result, kDirectoriesDone);
    EXPECT_STREQ(g_dirGscData, "gsc_new");
    EXPECT_STREQ(g_thumbnailsPath, "new.dat");
    EXPECT_TRUE(fs::exists("dirs.txt"));

    // With the index present the question is not asked.
    Touch("gsc_new/gscreg.bin");
    ClearMessageScript();
    CDirectoryPathsDlg again;
    again.OnInitDialog();
    ASSERT_EQ(again.OnOK(), kDialogOk);
    EXPECT_TRUE(MessagesShown().empty());
}

TEST_F(DirectoryDialogTest, ActionsAfterAFailedCheck)
{
    fs::remove("dsodata.bin");
    Touch("gsc_new/gscreg.bin");
    struct Row {
        const char* what;
        void (CSelectActionToTakeDlg::*choice)();
        int32_t ok;          // OnOK's return
        int32_t result;
        bool written;        // dirs.txt
        const char* gsc;     // the GSC path in use afterwards
    } rows[] = {
        {"re-select keeps the dialog and the paths", &CSelectActionToTakeDlg::OnReselect, 0, kDirectoriesDone, false, "gsc_old"},
        {"exit ends without writing", &CSelectActionToTakeDlg::OnExit, kDialogOk, kDirectoriesEndProgram, false, "gsc_new"},
        {"run without the data writes", &CSelectActionToTakeDlg::OnRunWithout, kDialogOk, kDirectoriesDone, true, "gsc_new"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove("dirs.txt");
        std::snprintf(g_dirGscData, sizeof g_dirGscData, "%s", "gsc_old");
        ClearMessageScript();
        QueueMessageAnswer(kAnswerNo);   // "DSO ... Use anyway?" declined: the check fails
        QueueDialogStep([&r](QDialog& d) {
            (static_cast<CSelectActionToTakeDlg&>(d).*r.choice)();
            return static_cast<int32_t>(kDialogOk);
        });
        CDirectoryPathsDlg dialog;
        dialog.OnInitDialog();
        TypeNewPaths(dialog);
        EXPECT_EQ(dialog.OnOK(), r.ok);
        EXPECT_EQ(dialog.result, r.result);
        EXPECT_EQ(fs::exists("dirs.txt"), r.written);
        EXPECT_STREQ(g_dirGscData, r.gsc);
    }
}

// A rejected set of paths takes back the presence flags the check set for it,
// with the paths themselves.
TEST_F(DirectoryDialogTest, RejectedPathsLeaveThePresenceFlagsOfThePathsInUse)
{
    fs::create_directories("stars_new");
    Touch("stars_new/wds.bin");   // the new places hold other data than the old ones
    Touch("stars_new/gcvs.bin");
    fs::create_directories("gsc_new");
    Touch("gsc_new/00.gsc");
    struct Row {
        const char* what;
        bool dsoMissing;                 // the check fails, then "Re-Select"
        MessageAnswer largeGscAnswer;    // else the 'Large' GSC question
    } rows[] = {
        {"re-select after a failed check", true, kAnswerNo},
        {"no to the 'Large' GSC question", false, kAnswerNo},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.dsoMissing)
            fs::remove("dsodata.bin");
        else
            Touch("dsodata.bin");
        g_wdsFilePresent = 0;
        g_haveGcvsData = 0;
        g_nsvFilePresent = 1;
        g_gscZoneFilesPresent = 0;
        g_thumbnailsValid = 1;
        ClearMessageScript();
        ClearDialogScript();
        if (r.dsoMissing) {
            QueueMessageAnswer(kAnswerNo);   // "DSO ... Use anyway?"
            QueueDialogStep([](QDialog& d) {
                static_cast<CSelectActionToTakeDlg&>(d).OnReselect();
                return static_cast<int32_t>(kDialogOk);
            });
        } else {
            QueueMessageAnswer(r.largeGscAnswer);
        }
        CDirectoryPathsDlg dialog;
        dialog.OnInitDialog();
        TypeNewPaths(dialog);
        EXPECT_EQ(dialog.OnOK(), 0);
        ExpectOldPaths();
        EXPECT_EQ(g_wdsFilePresent, 0);
        EXPECT_EQ(g_haveGcvsData, 0);
        EXPECT_EQ(g_nsvFilePresent, 1);
        EXPECT_EQ(g_gscZoneFilesPresent, 0);
        EXPECT_EQ(g_thumbnailsValid, 1);
    }
}

TEST_F(DirectoryDialogTest, TheGscIndexIsFoundWhateverTheCaseOfItsName)
{
    for (const char* name : {"gsc_new/gscreg.bin", "gsc_new/GSCREG.BIN", "gsc_new/GscReg.Bin"}) {
        SCOPED_TRACE(name);
        fs::remove_all("gsc_new");
        fs::create_directories("gsc_new");
        Touch(name);
        ClearMessageScript();
        CDirectoryPathsDlg dialog;
        dialog.OnInitDialog();
        TypeNewPaths(dialog);
        EXPECT_EQ(dialog.OnOK(), kDialogOk);
        EXPECT_TRUE(MessagesShown().empty()) << "no 'Large' GSC question";
        EXPECT_STREQ(g_dirGscData, "gsc_new");
    }
}

// A dirs.txt that cannot be written is reported; the paths stay in force.
TEST_F(DirectoryDialogTest, AFailedWriteOfDirsTxtIsReported)
{
    Touch("gsc_new/gscreg.bin");
    g_atomicFileFaults.failCommitOf = "dirs.txt";
    CDirectoryPathsDlg dialog;
    dialog.OnInitDialog();
    TypeNewPaths(dialog);
    const int32_t ok = dialog.OnOK();
    g_atomicFileFaults = AtomicFileFaults{};
    EXPECT_EQ(ok, kDialogOk);
    EXPECT_STREQ(g_dirGscData, "gsc_new");
    EXPECT_FALSE(fs::exists("dirs.txt"));
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Error saving dirs.txt.\nDisk full or possible drive error.");
}

// A dirs.txt that is there but cannot be read is never written over by OK:
// the user is told what stands there, and the paths given are in force for
// the run.
TEST_F(DirectoryDialogTest, OkLeavesADirsTxtThatCannotBeReadAsItIs)
{
    using settings_test::UnreadableKind;
    const struct {
        UnreadableKind kind;
        const char* message;
    } rows[] = {
        {UnreadableKind::kSelfLink, "The data folder file dirs.txt cannot be read, so it was not written over; "
                                    "the folders given are used for this run only."},
        {UnreadableKind::kFolder, "The data folder file dirs.txt is not a regular file, so it was not written "
                                  "over; the folders given are used for this run only."},
        {UnreadableKind::kPipe, "The data folder file dirs.txt is not a regular file, so it was not written "
                                "over; the folders given are used for this run only."},
    };
    Touch("gsc_new/gscreg.bin");
    for (const auto& row : rows) {
        SCOPED_TRACE(settings_test::UnreadableKindName(row.kind));
        ASSERT_TRUE(settings_test::PlaceUnreadable("dirs.txt", row.kind));
        ClearMessageScript();
        QueueDialogStep([](QDialog& d) {
            TypeNewPaths(static_cast<CDirectoryPathsDlg&>(d));
            ClickAsUser(d.findChild<QPushButton*>(QStringLiteral("1")));
            return d.result();
        });
        EXPECT_EQ(RunDirectoryPathsDialog(3602), kDirectoriesDone);
        EXPECT_STREQ(g_dirGscData, "gsc_new");
        EXPECT_STREQ(g_starCatalogDir, "stars_new");
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message});
        EXPECT_TRUE(settings_test::StillAsPlaced("dirs.txt", row.kind));
    }
    fs::remove_all("dirs.txt");
}

// A folder's Browse button opens the folder browser on the edit's folder
// and puts the folder chosen there into the edit; the path in use waits for OK.
TEST_F(DirectoryDialogTest, BrowseFillsTheEditFromTheFolderBrowser)
{
    const std::string start = fs::absolute("stars_new").string();
    const std::string chosen = fs::absolute("gsc_new").string();
    std::string opened;
    QueueDialogStep([&](QDialog& d) {
        auto& paths = static_cast<CDirectoryPathsDlg&>(d);
        paths.edit(1)->setText(QString::fromStdString(start));
        d.findChild<QPushButton*>(QStringLiteral("1074"))->click();
        EXPECT_EQ(paths.edit(1)->text().toStdString(), chosen);
        paths.OnCancel();
        return static_cast<int32_t>(kDialogCancel);
    });
    QueueDialogStep([&](QDialog& d) {
        auto& window = static_cast<FolderBrowserWindow&>(d);
        opened = window.SelectedFolder();
        auto* model = static_cast<QFileSystemModel*>(window.tree()->model());
        window.tree()->setCurrentIndex(model->index(QString::fromStdString(chosen)));
        window.okButton()->click();
        return d.result();
    });
    EXPECT_EQ(RunDirectoryPathsDialog(3601), kDirectoriesDone);
    EXPECT_EQ(opened, start);
    ExpectOldPaths();
}

TEST_F(DirectoryDialogTest, CancelKeepsThePathsInUse)
{
    Touch("gsc_new/gscreg.bin");
    QueueDialogStep([](QDialog& d) {
        auto& paths = static_cast<CDirectoryPathsDlg&>(d);
        TypeNewPaths(paths);
        paths.OnCancel();
        return static_cast<int32_t>(kDialogCancel);
    });
    EXPECT_EQ(RunDirectoryPathsDialog(3602), kDirectoriesDone);
    ExpectOldPaths();
    EXPECT_FALSE(fs::exists("dirs.txt"));

    // Exit chosen through the start-up prompt gives -1 to the caller.
    fs::remove("dsodata.bin");
    QueueMessageAnswer(kAnswerNo);
    QueueDialogStep([](QDialog& d) { return static_cast<CDirectoryPathsDlg&>(d).OnOK(); });
    QueueDialogStep([](QDialog& d) {
        static_cast<CSelectActionToTakeDlg&>(d).OnExit();
        return static_cast<int32_t>(kDialogOk);
    });
    EXPECT_EQ(RunDirectoryPathsDialog(3601), kDirectoriesEndProgram);
    EXPECT_FALSE(fs::exists("dirs.txt"));
}

// A star-data folder named with "ä", chosen the way the user does it: the
// dialog shown, its field emptied, Browse clicked; the folder browser opens
// on no folder with OK disabled, the folder is clicked in its tree and OK
// pressed; the dialog's OK writes dirs.txt. The line holds the folder's own
// bytes, and after the next start's reading a lookup finds its star there.
TEST_F(DirectoryDialogTest, AFolderNamedWithAnUmlautIsChosenStoredAndRead)
{
    const std::string stars = fs::absolute("st\xC3\xA4rs").string();
    fs::create_directories(stars);
    ASSERT_TRUE(WritePositionIndexFile(stars + "/sao.idx", kSaoLast, {{5, 123456, -654321}}));
    Touch("gsc_new/gscreg.bin");
    std::snprintf(g_dirGscData, sizeof g_dirGscData, "%s", "gsc_new");
    bool browserOkAtStart = true;
    QString shown;
    QueueDialogStep([&](QDialog& d) {
        auto& paths = static_cast<CDirectoryPathsDlg&>(d);
        paths.edit(1)->clear();
        ClickAsUser(d.findChild<QPushButton*>(QStringLiteral("1074")));
        shown = paths.edit(1)->text();
        ClickAsUser(d.findChild<QPushButton*>(QStringLiteral("1")));
        return d.result();
    });
    QueueDialogStep([&](QDialog& d) {
        auto& window = static_cast<FolderBrowserWindow&>(d);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        window.tree()->setFocus();   // where the focus lands when the window opens
        browserOkAtStart = window.okButton()->isEnabled();
        PickFolderAsUser(window, stars);
        ClickAsUser(window.okButton());
        return window.result() == QDialog::Accepted ? static_cast<int32_t>(kDialogOk)
                                                    : static_cast<int32_t>(kDialogCancel);
    });
    EXPECT_EQ(RunDirectoryPathsDialog(3602), kDirectoriesDone);
    EXPECT_FALSE(browserOkAtStart) << "browsing from an empty field: OK waits for a folder";
    EXPECT_EQ(shown, QString::fromUtf8(stars.c_str())) << "the field shows the folder's name";
    EXPECT_TRUE(MessagesShown().empty()) << MessagesShown().front();
    EXPECT_EQ(ReadFileText("dirs.txt"), "gsc_new\r\n" + stars + "\r\nthumbs.dat\r\n");

    ResetGlobalsForTest();
    int focus = 0;
    ASSERT_EQ(ReadDataDirs(&focus), 1);
    uint8_t name[kNormalisedNameBytes];
    NormaliseObjectName("SAO 5", name);
    float ra = 0.0f;
    int32_t dec = 0;
    EXPECT_EQ(LookupSaoStar(name, &ra, &dec), 1);
    EXPECT_FLOAT_EQ(ra, 1234.56f);
    EXPECT_EQ(dec, -65432);
    fs::remove_all(stars);
    fs::remove_all("gsc_new");
}

// A path that does not fit its setting is refused with its message, the
// field focused: it is not cut short in the middle of a letter.
TEST_F(DirectoryDialogTest, APathTooLongForItsSettingIsRefused)
{
    CDirectoryPathsDlg dialog;
    dialog.OnInitDialog();
    dialog.show();
    std::string longName = "/data/";
    while (longName.size() < 300)
        longName += "\xC3\xA4";   // 130 letters fit the field, not the setting's bytes
    dialog.edit(1)->setText(QString::fromUtf8(longName.c_str()));
    ClickAsUser(dialog.findChild<QPushButton*>(QStringLiteral("1")));
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0].rfind("The path\n/data/\xE4\xE4", 0), 0u) << MessagesShown()[0];
    EXPECT_NE(MessagesShown()[0].find("is too long to be stored"), std::string::npos);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.edit(1)->hasFocus());
    ExpectOldPaths();
    EXPECT_FALSE(fs::exists("dirs.txt"));
    dialog.hide();
}

} // namespace
