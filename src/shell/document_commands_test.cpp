// Tests of the document's own commands: Select Directories (the thumbnails
// check and leaving the program), the solar-system recompute and the ids the
// document keeps without doing anything.
#include "shell/document_commands.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/profile_settings.h"
#include "platform/tick_count.h"
#include "settings/init_hooks.h"
#include "settings/startup_files.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/main_frame.h"
#include "shell/settings/directory_dialog.h"
#include "testsupport/globals_reset.h"
#include "ui/shell_hooks.h"
#include "ui/ui_helpers.h"

namespace {

// Fake clock: each read moves it on by 97, so code that measures elapsed ticks sees time pass
// without a real wait. It is not set back between tests, so only differences between reads mean
// anything.
uint32_t g_ticks = 0;
uint32_t FastTicks() { return g_ticks += 97; }
// Global because the hook lambdas that fill it capture nothing. The order of entries is the order
// of the calls.
std::vector<std::string> g_calls;

// Writes 14 bytes: a at offset 2 and b at offset 4, low byte first, the rest zero. 500 is 0x01F4,
// so it is stored as F4 01; 1000 is 0x03E8, stored as E8 03. A failed ASSERT here leaves only this
// helper, not the test that called it.
void WriteThumbnailHeader(const char* path, int16_t a, int16_t b)
{
    std::FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    uint8_t head[14] = {};
    head[2] = static_cast<uint8_t>(a & 0xFF);
    head[3] = static_cast<uint8_t>(a >> 8);
    head[4] = static_cast<uint8_t>(b & 0xFF);
    head[5] = static_cast<uint8_t>(b >> 8);
    ASSERT_EQ(std::fwrite(head, 1, sizeof head, f), sizeof head);
    std::fclose(f);
}

class DocumentCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        // Settings left by an earlier run must not reach the new frame. A missing file only makes
        // remove fail, which is ignored.
        for (const char* f : {"global.ovp", "default.ovi"})
            std::remove(f);
        // The profile file, clock and hooks are set before the frame exists, so that its creation
        // already works with them.
        SetProfileFileForTest("profile-doc.ini");
        SetTickSourceForTest(&FastTicks);
        ConnectShellHooks();
        frame = std::make_unique<CMainFrame>();
        ASSERT_EQ(frame->OnCreate(), 0);
        // Cleared last, so calls recorded before the test body do not count.
        g_calls.clear();
    }
    void TearDown() override
    {
        // The frame goes first, while the hooks and the fake clock it was built with are still in
        // place.
        frame.reset();
        SetTickSourceForTest(nullptr);
        SetProfileFileForTest("");
        g_initHooks = InitHooksRecord{};
        g_shellHooks = ShellHooksRecord{};
    }
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(DocumentCommandsTest, SelectDirectoriesChecksTheThumbnailsFile)
{
    // Any result but -1 skips the exit question and goes straight to the thumbnails check.
    g_shellHooks.runDirectoryPathsDialog = [](int32_t) { return 1; };
    struct Case {
        const char* what;
        int16_t a, b;   // header words; 0/0 = no file at all
        bool valid;
    };
    const Case cases[] = {
        {"500 and 500", 500, 500, true},
        {"1000 and 1000", 1000, 1000, true},
        {"500 and 1000 is not a header", 500, 1000, false},
        {"missing file", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearMessageScript();
        // Without this, the missing-file case would find the 500/1000 file of the case before it,
        // which is refused as well, and would pass without testing a missing file.
        std::remove("thumbs.bin");
        if (c.a != 0)
            WriteThumbnailHeader("thumbs.bin", c.a, c.b);
        std::snprintf(g_thumbnailsPath, sizeof g_thumbnailsPath, "%s", "thumbs.bin");
        OnSelectDirectories();
        EXPECT_EQ(g_thumbnailsValid, c.valid ? 1 : 0);
        EXPECT_EQ(MessagesShown().size(), c.valid ? 0u : 1u);
        if (!c.valid) {
            EXPECT_EQ(MessagesShown()[0],
                      "A valid Thumnail Image file has not been specified.\nImages will not be available.");
        }
    }
}

// The Options menu's item of a command, found by walking the built menu bar.
QAction* OptionsMenuItem(CMainFrame& frame, int32_t id)
{
    for (QAction* top : frame.menuBar()->actions()) {
        // The & of the shortcut letter is taken out of a copy of the text; the menu itself keeps
        // it.
        if (top->menu() == nullptr || top->text().remove(QLatin1Char('&')) != QStringLiteral("Options"))
            continue;
        // An item without data yields 0, so only a non-zero id identifies a command. Submenus are
        // not searched.
        for (QAction* item : top->menu()->actions())
            if (item->data().toInt() == id)
                return item;
    }
    return nullptr;
}

TEST_F(DocumentCommandsTest, SelectDirectoriesFromTheMenuFocusesTheGscPathAndRestoresAutoThumbnails)
{
    // A failed start-up check greyed Auto Thumbnails; the menu item lets the
    // user name a good file, and the item comes back.
    std::snprintf(g_thumbnailsPath, sizeof g_thumbnailsPath, "%s", "missing.dat");
    CheckThumbnails();
    EnableMainMenuItem(kCmdAutoThumbnails, kMenuGrayed);
    ASSERT_FALSE(g_commandRegistry->IsEnabled(kCmdAutoThumbnails));
    WriteThumbnailHeader("good_thumbs.dat", 500, 500);
    std::FILE* index = std::fopen("gscreg.bin", "wb");   // the GSC folder is the program folder here
    ASSERT_NE(index, nullptr);
    std::fclose(index);
    // Gives the GSC path edit a text, so that the selection check below has something to find.
    std::snprintf(g_dirGscData, sizeof g_dirGscData, "%s", ".");
    for (const char* f : {"tycho_pos.bin", "dsodata.bin"}) {
        std::FILE* touch = std::fopen(f, "wb");
        ASSERT_NE(touch, nullptr);
        std::fclose(touch);
    }
    // The number is kCmdSelectDirectories, written out so that a changed id fails here.
    QAction* item = OptionsMenuItem(*frame, 32775);
    ASSERT_NE(item, nullptr) << "Select Directories is in the Options menu";
    EXPECT_EQ(item->text(), QStringLiteral("Select D&irectories..."));
    // Triggering a disabled action does nothing, and the queued step would never run.
    ASSERT_TRUE(item->isEnabled());
    ClearMessageScript();   // the start-up's own questions
    int32_t focus = 0;
    QString selected;
    // Plays the user while the dialog is open. Focus and selection are read first, because setText
    // drops the selection.
    QueueDialogStep([&focus, &selected](QDialog& d) {
        auto& paths = static_cast<CDirectoryPathsDlg&>(d);
        focus = paths.focusControl;
        selected = paths.edit(0)->selectedText();
        paths.edit(0)->setText(QStringLiteral("."));
        paths.edit(2)->setText(QStringLiteral("good_thumbs.dat"));
        return paths.OnOK();
    });
    item->trigger();
    EXPECT_EQ(focus, 3601) << "the GSC path edit";
    EXPECT_EQ(selected, QStringLiteral(".")) << "with its text selected";
    EXPECT_STREQ(g_thumbnailsPath, "good_thumbs.dat");
    EXPECT_EQ(g_thumbnailsValid, 1);
    EXPECT_TRUE(g_commandRegistry->IsEnabled(kCmdAutoThumbnails));
    // front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(MessagesShown().empty()) << MessagesShown().front();
    for (const char* f : {"tycho_pos.bin", "dsodata.bin", "gscreg.bin", "good_thumbs.dat", "dirs.txt"})
        std::remove(f);
}

TEST_F(DocumentCommandsTest, LeavingFromSelectDirectoriesTakesTheNormalExit)
{
    g_shellHooks.runDirectoryPathsDialog = [](int32_t) { return -1; };
    int exits = 0;
    // Counts exit commands.
    g_commandRegistry->Connect(kCmdExit, [&exits] { ++exits; });
    QueueMessageAnswer(kAnswerNo);
    OnSelectDirectories();
    EXPECT_EQ(exits, 0);
    // After No the handler goes on to the thumbnails check, which may add a message; clearing
    // leaves only what the Yes run shows.
    ClearMessageScript();
    QueueMessageAnswer(kAnswerYes);
    OnSelectDirectories();
    EXPECT_EQ(exits, 1);
    ASSERT_EQ(MessagesShown().size(), 1u);   // the question only; no thumbnails check after it
    EXPECT_EQ(MessagesShown()[0], "Exit Orvantis?");
}

TEST_F(DocumentCommandsTest, RecomputeSolarSystemAndTheEmptyCommands)
{
    g_shellHooks.computeCometPositions = [](double jd, int32_t redraw, int32_t trails) {
        // to_string prints six decimals and the two flags are joined without a space, so (-1.0, 0,
        // 0) becomes "comets -1.000000 00".
        g_calls.push_back("comets " + std::to_string(jd) + " " + std::to_string(redraw) + std::to_string(trails));
    };
    g_shellHooks.computePlanetPositions = [](double, int32_t) { g_calls.push_back("planets"); };
    g_shellHooks.recomputeLoadedAsteroids = [] { g_calls.push_back("asteroids"); };
    ViewParams.recomputeAsteroidsOnDateChange = 1;
    RecomputeSolarSystem();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"comets -1.000000 00", "planets", "asteroids"}));
    g_calls.clear();
    // With the flag at 0 the asteroid hook is skipped even though it is set.
    ViewParams.recomputeAsteroidsOnDateChange = 0;
    RecomputeSolarSystem();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"comets -1.000000 00", "planets"}));

    // 19 ids less the two skipped gives the 17 of the table. Dispatch must find a handler for
    // each, even though it does nothing.
    for (int32_t id = 32924; id <= 32942; ++id) {
        if (id == 32926 || id == 32930)
            continue;
        EXPECT_TRUE(IsEmptyDocumentCommand(id)) << id;
        EXPECT_TRUE(g_commandRegistry->Dispatch(id)) << id;
    }
    // The title starts as "Untitled"; it is empty only once ConnectDocumentCommands has called
    // OnNewDocument.
    EXPECT_STREQ(TheDocument().title(), "");

    QWidget* owner = CreateDummyOwnerWin();
    ASSERT_EQ(g_dummyOwnerWin, owner);
    EXPECT_FALSE(owner->isVisible());
    CreateDummyOwnerWin();   // replaces the first
    EXPECT_NE(g_dummyOwnerWin, nullptr);
    DestroyDummyOwnerWin();
    EXPECT_EQ(g_dummyOwnerWin, nullptr);
}

} // namespace
