#include "platform/file_dialogs.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/folder_browser.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "testsupport/globals_reset.h"
#include "testsupport/user_input.h"

namespace {

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearFileDialogScript();
        ClearDialogScript();
    }
};

TEST_F(FileDialogsTest, PatternListsTakeEitherLetterCase)
{
    struct Row {
        const char* patterns;
        const char* expected;   // source: the filter kinds' patterns as written
    };
    const Row rows[] = {
        {"*.txt", "*.txt *.TXT"},
        {"*.*", "*.*"},
        {"*.fit;*.fits;*fts", "*.fit *.FIT *.fits *.FITS *fts *FTS"},
        {"*.LWL;*.MPC;", "*.lwl *.LWL *.mpc *.MPC"},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(QtPatternList(row.patterns), row.expected) << row.patterns;
}

// The filters as the dialog lists them: the patterns once, in either case,
// after a description that may name them already.
TEST_F(FileDialogsTest, FilterTextsNameTheirPatternsOnce)
{
    struct Row {
        FileFilter filter;
        const char* shown;
    };
    const Row rows[] = {
        {{"Text Files (*.TXT)", "*.txt"}, "Text Files (*.txt *.TXT)"},
        {{"All Files (*.*)", "*.*"}, "All Files (*.*)"},
        {{"Hot Key Files (*.HOTKEYS)", "*.HOTKEYS"}, "Hot Key Files (*.hotkeys *.HOTKEYS)"},
        {{"FITS Images", "*.fit;*.fits"}, "FITS Images (*.fit *.FIT *.fits *.FITS)"},
        {{"Stars (bright)", "*.lst"}, "Stars (bright) (*.lst *.LST)"},
        {{"Sch\xF6ne (*.OBS)", "*.obs"}, "Sch\xC3\xB6ne (*.obs *.OBS)"},   // "ö" as Windows-1252, listed in UTF-8
    };
    for (const Row& row : rows)
        EXPECT_EQ(QtFilterText(row.filter), row.shown) << row.filter.description;
}

// Saving over a file named with letters outside ASCII: the question names it
// as the message box takes text, Windows-1252, and No asks again.
TEST_F(FileDialogsTest, ReplaceQuestionNamesTheFileReadably)
{
    const std::string name = "B\xC3\xA4rbel.obs";   // "Bärbel.obs" as the file system names it
    std::filesystem::create_directories("replace_question");
    const std::string path = std::filesystem::absolute("replace_question").string() + "/" + name;
    { std::FILE* f = std::fopen(path.c_str(), "wb"); ASSERT_NE(f, nullptr); std::fclose(f); }
    ClearMessageScript();
    QueueMessageAnswer(kAnswerNo);
    QueueMessageAnswer(kAnswerYes);
    QueueFileDialogAnswer({true, path.substr(0, path.size() - 4), 1});   // typed without the extension
    QueueFileDialogAnswer({true, path, 1});
    FileDialogRequest request;
    request.mode = kFileDialogSave;
    request.filters = {{"Observing List (*.OBS)", "*.obs"}};
    request.forcedExtensions = {".obs"};
    request.overwritePrompt = true;
    const FileDialogAnswer answer = RunFileDialog(request);
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.path, path) << "the file system's bytes";
    const std::string question = "B\xE4rbel.obs already exists.\nDo you want to replace it?";
    EXPECT_EQ(MessagesShown(), (std::vector<std::string>{question, question}));
    ClearMessageScript();
    std::filesystem::remove_all("replace_question");
}

TEST_F(FileDialogsTest, TheFileNameStartsAfterTheLastFolderMark)
{
    struct Row {
        const char* path;
        size_t start;
    };
    const Row rows[] = {
        {"list.obs", 0}, {"/data/list.obs", 6}, {"C:\\lists\\list.obs", 9}, {"/data/", 6}, {"", 0},
        {"/a.b/c", 5},
    };
    for (const Row& row : rows)
        EXPECT_EQ(FileNameStart(row.path), row.start) << row.path;
    // A dot in a folder's name is not the file's extension.
    EXPECT_EQ(PathWithExtension("/a.b/c", ".txt"), "/a.b/c.txt");
}

TEST_F(FileDialogsTest, ScriptedAnswersAreTakenAndRequestsRecorded)
{
    QueueFileDialogAnswer({true, "/data/list.obs", 2});
    FileDialogRequest request;
    request.mode = kFileDialogSave;
    request.title = "Save List";
    request.initialFolder = "/data";
    request.filters = {{"Observing List (*.OBS)", "*.obs"}, {"Text File (*.TXT)", "*.txt"}};
    const FileDialogAnswer answer = RunFileDialog(request);
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.path, "/data/list.obs");
    EXPECT_EQ(answer.filterIndex, 2);
    ASSERT_EQ(FileDialogsShown().size(), 1u);
    EXPECT_EQ(FileDialogsShown()[0].title, "Save List");
    // With the script used up, the offscreen platform shows nothing: cancelled.
    EXPECT_FALSE(RunFileDialog(request).accepted);
    EXPECT_FALSE(RunFolderDialog("Pick", "/data").accepted);
    QueueFolderDialogAnswer({true, "/stars"});
    EXPECT_EQ(RunFolderDialog("Pick", "").folder, "/stars");
}

TEST_F(FileDialogsTest, ModalDialogsRunTheirScriptOrEndCancelled)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Zoom Field?"));
    QueueDialogStep([](QDialog& d) {
        d.setObjectName(QStringLiteral("touched"));
        return int32_t{kDialogNo};
    });
    EXPECT_EQ(RunModalDialog(dialog), kDialogNo);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("touched"));
    EXPECT_EQ(RunModalDialog(dialog), kDialogCancel);
    EXPECT_EQ(DialogsRun(), (std::vector<std::string>{"Zoom Field?", "Zoom Field?"}));
}

// The folder browser opened from an empty field, as the user meets it: the
// window shown, the tree with the focus (which makes its first item, "/",
// current without selecting it), OK disabled, so a press on it stores no
// folder. OK comes once the user clicks a folder; the answer is the folder's
// path as the file system names it, letters outside ASCII included.
TEST_F(FileDialogsTest, FolderBrowserFromNoFolderWaitsForTheUsersChoice)
{
    const std::string chosen = std::filesystem::absolute("browse_from_none/st\xC3\xA4rs").string();
    std::filesystem::create_directories(chosen);
    bool okAtStart = true, openAfterOk = false, okAfterPick = false;
    std::string selectedAtStart = "unset", picked;
    QueueDialogStep([&](QDialog& d) {
        auto& window = static_cast<FolderBrowserWindow&>(d);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        window.tree()->setFocus();   // the first control: where the focus lands when the window opens
        EXPECT_TRUE(window.tree()->currentIndex().isValid()) << "the focus made the tree's first item current";
        okAtStart = window.okButton()->isEnabled();
        selectedAtStart = window.SelectedFolder();
        ClickAsUser(window.okButton());
        openAfterOk = window.isVisible() && window.result() == 0;
        PickFolderAsUser(window, chosen);
        picked = window.SelectedFolder();
        okAfterPick = window.okButton()->isEnabled();
        ClickAsUser(window.okButton());
        return window.result() == QDialog::Accepted ? static_cast<int32_t>(kDialogOk)
                                                    : static_cast<int32_t>(kDialogCancel);
    });
    const FolderDialogAnswer answer = RunFolderDialog("Pick", "");
    EXPECT_FALSE(okAtStart) << "no folder chosen yet";
    EXPECT_EQ(selectedAtStart, "") << "the item made current by the focus is no choice";
    EXPECT_TRUE(openAfterOk) << "OK pressed before a choice does nothing";
    EXPECT_EQ(picked, chosen);
    EXPECT_TRUE(okAfterPick);
    EXPECT_TRUE(answer.accepted);
    EXPECT_EQ(answer.folder, chosen) << "the folder's bytes, not Windows-1252 text";
    std::filesystem::remove_all("browse_from_none");
}

} // namespace
