// The deep-sky display commands, with their dialogs answered by scripted
// steps as RunModalDialog runs them.
#include "shell/dso_commands.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "deepsky/dso_display_dialogs.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_hooks.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/command_registry.h"
#include "testsupport/globals_reset.h"

namespace {

// Each test starts from reset globals and empty scripts, so steps or answers left unused by one
// test cannot leak into the next.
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

// Opened in binary so the bytes compare exactly, CR LF included; a file that cannot be opened
// gives an empty string.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(DsoCommandsTest, Rc3CancelAfterARejectedValueRestoresTheFactor)
{
    // Differs from the rejected 1.01, so the last check shows which of the two survived.
    ViewParams.rc3ScaleFactor = 0.8f;
    // The step has to be queued before the command, because it runs inside OnRc3Scaling. A return
    // of 0 from OnOK means the value was refused and the dialog stays up, after which the step
    // answers Cancel.
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CRc3ScaleFactorDlg&>(d);
        dialog.findChild<QLineEdit*>(QStringLiteral("3500"))->setText(QStringLiteral("1.01"));
        EXPECT_EQ(dialog.OnOK(), 0);
        return static_cast<int32_t>(kDialogCancel);
    });
    OnRc3Scaling(nullptr);
    EXPECT_EQ(DialogsRun(), std::vector<std::string>{"RC3 Scale Factor"});
    EXPECT_FLOAT_EQ(ViewParams.rc3ScaleFactor, 0.8f);
}

TEST_F(DsoCommandsTest, FilterByTypeAllOffHidesTheLayerAndCancelRestores)
{
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CSelectObjectTypesToDisplayDlg&>(d);
        dialog.OnAllOff();
        return dialog.OnOK();
    });
    OnFilterByType(nullptr);
    EXPECT_EQ(g_dsoTypeFilterActive, 1);
    EXPECT_EQ(ViewParams.dsoTypeFilter[0], 0);

    // This second run builds on the first: slot 0 is already 0, OnAllOn changes the choice in the
    // dialog, and Cancel has to leave the stored 0 alone.
    QueueDialogStep([](QDialog& d) {
        static_cast<CSelectObjectTypesToDisplayDlg&>(d).OnAllOn();
        return static_cast<int32_t>(kDialogCancel);
    });
    OnFilterByType(nullptr);
    EXPECT_EQ(ViewParams.dsoTypeFilter[0], 0);
}

// Relies on catalogs.txt being absent from the place where the command looks for it; the command
// then reports the file instead of opening its dialog.
TEST_F(DsoCommandsTest, CatalogFilterNeedsItsNameList)
{
    OnCatalogFilter(nullptr);
    EXPECT_TRUE(DialogsRun().empty());
    // An ASSERT, since indexing an empty list in the next check would be undefined.
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "File \"catalogs.txt\" not found.");
}

TEST_F(DsoCommandsTest, CommandsAreConnectedUnlessBoundBefore)
{
    CommandRegistry registry;
    bool earlier = false;
    // Bound first, so the dispatch at the end shows that ConnectDeepSkyCommands leaves an existing
    // handler in place while still connecting the other ids.
    registry.Connect(32797, [&earlier] { earlier = true; });
    ConnectDeepSkyCommands(registry, nullptr);
    for (int32_t id : {32791, 32794, 32795, 32797, 33076, 33077})
        EXPECT_TRUE(registry.IsConnected(id)) << id;
    EXPECT_TRUE(registry.Dispatch(32797));
    EXPECT_TRUE(earlier);
}

TEST_F(DsoCommandsTest, CreatingANewAuxiliaryFileAsksAboutTheNameWithItsExtension)
{
    // The user types "mine" under the .AUX filter while mine.aux already holds objects.
    struct Row {
        MessageAnswer answer;
        int32_t result;
        bool keptBytes;
    };
    // No returns 0 with the old bytes kept and no file name stored; Yes returns 1, changes the
    // file and stores the full path ending in .aux.
    const Row rows[] = {{kAnswerNo, 0, true}, {kAnswerYes, 1, false}};
    const std::string folder = std::filesystem::absolute("aux_save").string();
    std::filesystem::create_directories(folder);
    const std::string existing = folder + "/mine.aux";
    const std::string content = "M 31 object rows\r\n";
    CommandRegistry registry;
    ConnectDeepSkyCommands(registry, nullptr);
    // Calling an empty hook would crash, so the test stops here if none is set.
    ASSERT_NE(g_dsoHooks.selectAuxiliaryDsoFile, nullptr);
    for (const Row& row : rows) {
        ClearMessageScript();
        ClearFileDialogScript();
        { std::ofstream(existing, std::ios::binary) << content; }
        ViewParams.auxDsoFile[0] = '\0';
        // The answer carries no extension. A check on plain "mine" would find nothing and ask
        // nothing, so the question naming mine.aux shows that the extension is added before the
        // check.
        QueueFileDialogAnswer({true, folder + "/mine", 1});
        QueueMessageAnswer(row.answer);
        EXPECT_EQ(g_dsoHooks.selectAuxiliaryDsoFile(0), row.result);
        ASSERT_FALSE(MessagesShown().empty());
        EXPECT_EQ(MessagesShown()[0], "mine.aux already exists.\nDo you want to replace it?");
        EXPECT_EQ(FileBytes(existing) == content, row.keptBytes);
        EXPECT_EQ(std::string(ViewParams.auxDsoFile), row.result != 0 ? existing : std::string());
    }
}

}  // namespace
