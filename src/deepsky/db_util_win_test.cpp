// The Database Utility window: one instance, the save question, its size.
#include "deepsky/db_util_win.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "deepsky/dso_list_filter.h"
#include "deepsky/object_list_fill.h"
#include "platform/byte_io.h"
#include "platform/message_box.h"
#include "shell/shell_state.h"
#include "testsupport/globals_reset.h"
#include "ui/shell_hooks.h"

namespace {

// Drives the Database Utility window through opening, commands and both ways of ending it, with
// message answers queued in advance and the Object List opener replaced by one that records the
// mode here. The tests then look at the shared window pointer, the messages shown and the files
// dbinit.ovp and windparm.ovp. Since closing defers the deletion, they deliver the pending delete
// events by hand afterwards.
int32_t g_openedMode = -1;

class DbUtilWinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        // Removed first so that a later check for either file speaks of the current test.
        std::remove("dbinit.ovp");
        std::remove("windparm.ovp");
        g_openedMode = -1;
        SetObjectListOpener([](int32_t mode) { g_openedMode = mode; });
        WindowLayout.dbUtilX = 40;
        WindowLayout.dbUtilY = 50;
        WindowLayout.dbUtilWidth = 400;
        WindowLayout.dbUtilHeight = 90;
    }
    void TearDown() override
    {
        // Does nothing if the test has already closed its window, and otherwise keeps it from
        // reaching the next test.
        DestroyDbUtilWindow();
        SetObjectListOpener(nullptr);
    }
};

bool FileExists(const char* name)
{
    std::FILE* f = std::fopen(name, "rb");
    if (f != nullptr)
        std::fclose(f);
    return f != nullptr;
}

TEST_F(DbUtilWinTest, OneWindowAndTheListCommandOpensMode11)
{
    OpenDbUtilWindow();
    CDBUtilWin* first = g_dbUtilWin;
    ASSERT_NE(first, nullptr);
    // The second call must raise the existing window, so the pointer stays the same.
    OpenDbUtilWindow();
    EXPECT_EQ(g_dbUtilWin, first);
    EXPECT_TRUE(first->OnCommand(kCmdDbUtilListObjects));
    EXPECT_EQ(g_openedMode, 11);
    // The auxiliary lists with no file: No to the question opens nothing.
    g_openedMode = -1;
    // Answers are queued before the command, because the question is asked and answered inside
    // OnCommand.
    QueueMessageAnswer(kAnswerNo);
    EXPECT_TRUE(first->OnCommand(kCmdDbUtilFilteredAux));
    EXPECT_EQ(g_openedMode, -1);
}

TEST_F(DbUtilWinTest, CloseAsksOnlyAfterAFilterChangedAndNoWritesNothing)
{
    OpenDbUtilWindow();
    g_dbUtilWin->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(g_dbUtilWin, nullptr);
    EXPECT_TRUE(MessagesShown().empty());

    OpenDbUtilWindow();
    // Set after opening, since OpenDbUtilWindow resets the flag to 0.
    g_dbUtilFiltersChanged = 1;
    QueueMessageAnswer(kAnswerNo);
    g_dbUtilWin->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // One message in total also confirms that the first close, without a change, stayed silent.
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Save Database Utility filter settings?");
    EXPECT_FALSE(FileExists("dbinit.ovp"));

    // The main window closing asks the same and Yes writes dbinit.ovp.
    OpenDbUtilWindow();
    g_dbUtilFiltersChanged = 1;
    QueueMessageAnswer(kAnswerYes);
    DestroyDbUtilWindow();
    EXPECT_EQ(g_dbUtilWin, nullptr);
    EXPECT_TRUE(FileExists("dbinit.ovp"));
}

TEST_F(DbUtilWinTest, ReopeningKeepsTheSameSize)
{
    OpenDbUtilWindow();
    // The size is taken from the open window and not assumed to be the stored 400 by 90, as layout
    // limits may adjust it.
    const int32_t width = g_dbUtilWin->width();
    const int32_t height = g_dbUtilWin->height();
    // Several rounds make a small error add up: if closing stored the size with the frame
    // included, the window would grow at each reopening.
    for (int i = 0; i < 3; ++i) {
        g_dbUtilWin->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        OpenDbUtilWindow();
    }
    EXPECT_EQ(g_dbUtilWin->width(), width);
    EXPECT_EQ(g_dbUtilWin->height(), height);
    EXPECT_EQ(WindowLayout.dbUtilWidth, width);
    int32_t l = 0, t = 0, r = 0, b = 0;
    ASSERT_EQ(DbUtilWindowRect(&l, &t, &r, &b), 1);
    EXPECT_EQ(r - l, width);   // the main frame stores right - left
}

// Closing stores the window's placement in windparm.ovp through the shell's
// hook, as the program connects it.
TEST_F(DbUtilWinTest, CloseWritesThePlacementThroughTheConnectedHook)
{
    // The hook must be in place before close(), because closeEvent skips the write when it is
    // null.
    ConnectShellHooks();
    ASSERT_NE(g_shellHooks.writeWindowParams, nullptr) << "connected by ConnectShellHooks";
    WindowLayout.mainWidth = 800;
    WindowLayout.mainHeight = 600;
    OpenDbUtilWindow();
    ASSERT_NE(g_dbUtilWin, nullptr);
    const int32_t width = g_dbUtilWin->width();
    const int32_t height = g_dbUtilWin->height();
    g_dbUtilWin->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    std::ifstream in("windparm.ovp", std::ios::binary);
    ASSERT_TRUE(in.good()) << "windparm.ovp written";
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The last value checked starts at offset 28 and takes four bytes, so it ends exactly at 32.
    ASSERT_EQ(bytes.size(), 32u);
    const struct {
        int offset;
        int32_t value;
    } rows[] = {{8, 800},
                {12, 600},
                {16, WindowLayout.dbUtilX},
                {20, WindowLayout.dbUtilY},
                {24, width},
                {28, height}};
    for (const auto& r : rows)
        EXPECT_EQ(GetI32(&bytes[static_cast<size_t>(r.offset)]), r.value) << "offset " << r.offset;
    std::remove("windparm.ovp");
}

} // namespace
