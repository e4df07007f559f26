#include "platform/file_dialogs.h"

#include <QDialog>
#include <gtest/gtest.h>

#include "platform/modal_dialogs.h"
#include "testsupport/globals_reset.h"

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

} // namespace
