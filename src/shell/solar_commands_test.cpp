// The Solar System display and computation commands through the frame.
#include "shell/solar_commands.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_hooks.h"
#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/profile_settings.h"
#include "platform/tick_count.h"
#include "settings/init_hooks.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/animation_commands.h"
#include "shell/command_registry.h"
#include "shell/date_time_dialog.h"
#include "shell/document_commands.h"
#include "shell/location_dialog.h"
#include "shell/main_frame.h"
#include "shell/shell_hooks.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/comet_file.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solarsys_fixtures.h"
#include "testsupport/globals_reset.h"

namespace {

// Each reading moves the clock on by 1000, so code that waits for a tick difference sees time pass
// without a real delay. The count carries on from one test to the next.
uint32_t g_fakeTick = 0;
uint32_t FastTicks() { return g_fakeTick += 1000; }

// Builds a new main frame for each test, created but not shown, on a profile file of its own.
// Commands sent to it therefore run through the real registry and change the real globals.
class SolarCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        // Files left by an earlier test or run must not reach this frame's start; comet.txt is
        // written again by the test that needs it.
        for (const char* f : {"global.ovp", "default.ovi", "comet.txt"})
            std::remove(f);
        QFile::remove(QStringLiteral("profile-solar.ini"));
        SetProfileFileForTest("profile-solar.ini");
        SetTickSourceForTest(&FastTicks);
        // Profile, clock and shell hooks are in place before the frame is built, so OnCreate
        // already runs with them.
        ConnectShellHooks();
        frame = std::make_unique<CMainFrame>();
        // A failed start is fatal here: the test body is skipped, while TearDown still runs.
        ASSERT_EQ(frame->OnCreate(), 0);
    }
    void TearDown() override
    {
        // The frame goes first, while the clock, the profile and the hooks it was started with are
        // still in place.
        frame.reset();
        SetTickSourceForTest(nullptr);
        SetProfileFileForTest("");
        g_chartHooks = ChartHooksRecord{};
        g_initHooks = InitHooksRecord{};
        ClearDialogScript();
    }
    std::unique_ptr<CMainFrame> frame;
};

// Sends each command twice, so the test holds whether a switch starts on or off, and leaves the
// switch as it was found.
TEST_F(SolarCommandsTest, ShowCommandsToggleTheirSwitchAndMenuTick)
{
    struct Row {
        int command;
        int16_t* flag;
    };
    const Row rows[] = {{kCmdShowComets, &ViewParams.ssShowComets},
                        {kCmdShowAsteroids, &ViewParams.ssShowAsteroids},
                        {kCmdShowTracks, &ViewParams.showTracks}};
    for (const Row& row : rows) {
        const int16_t before = *row.flag;
        ASSERT_TRUE(frame->SendCommand(row.command)) << row.command;
        // The command stores 0 or 1: from 0 the first send gives 1 and the second gives 0 again.
        EXPECT_EQ(*row.flag, before != 0 ? 0 : 1);
        EXPECT_EQ(frame->registry()->Action(row.command)->isChecked(), *row.flag != 0);
        ASSERT_TRUE(frame->SendCommand(row.command));
        EXPECT_EQ(*row.flag, before);
    }
    EXPECT_TRUE(frame->registry()->IsEnabled(kCmdComputeAllComets));
    EXPECT_TRUE(frame->registry()->IsEnabled(kCmdComputeAllAsteroids));
}

// Relies on no asteroid file being in the working folder, and looks at the last message, so
// messages from the frame's start do not matter.
TEST_F(SolarCommandsTest, ComputeAllAsteroidsWithoutAFileSaysSo)
{
    ASSERT_TRUE(frame->SendCommand(kCmdComputeAllAsteroids));
    EXPECT_FALSE(MessagesShown().empty());
    EXPECT_EQ(MessagesShown().back(), "Asteroid file is not valid.");
}

}  // namespace

namespace {

// comet.txt of one good line and one that does not read, written by the
// program's comet writer; badColumn picks the field spoilt.
void WriteCometsWithABadLine(size_t badColumn, const char* badText)
{
    CometElements e;
    std::snprintf(e.name, sizeof e.name, "%s", "Halley");
    std::snprintf(e.designation, sizeof e.designation, "%s", "1P");
    e.perihelionYear = 1986;
    e.perihelionMonth = 2;
    e.perihelionDay = 9.4589f;
    e.q = 0.587104;
    e.e = 0.967277;
    e.omega = 111.8466;
    e.node = 58.1440;
    e.i = 162.2384;
    e.g = 5.5f;
    e.k = 8.0f;
    std::string good;
    ASSERT_EQ(FormatCometLine(e, nullptr, &good), kCometWriteOk);
    // Overwrites as many characters as badText has, so the later fields keep their columns. With
    // column 47 (counted from 0) and "13", the two month characters become 13, outside 1 to 12.
    std::string bad = good;
    bad.replace(badColumn, std::strlen(badText), badText);
    // The good line goes first, so the spoilt comet is entry 1 of the table.
    ASSERT_TRUE(WriteCometFileLines({good, bad}));
}

// Counts exact matches over all messages shown since the list was last cleared; other messages in
// between do not disturb the count.
size_t Shown(const std::string& message)
{
    const std::vector<std::string> shown = MessagesShown();
    return static_cast<size_t>(std::count(shown.begin(), shown.end(), message));
}

}  // namespace

// A bad line of comet.txt is said once per change of the file: not again at
// the next Compute All Comet Positions, nor at the animation's steps, nor at
// the minute timer; a rewritten file is said again.
TEST_F(SolarCommandsTest, ABadCometLineIsSaidOncePerChangeOfTheFile)
{
    const std::string month = "Perihelion date MONTH is out of range (1 to 12).";
    // Planet series files for the computations; they are removed at the end together with
    // comet.txt.
    WriteFixtureSeriesFiles();
    ViewParams.ssShowComets = 1;
    WriteCometsWithABadLine(47, "13");
    const struct {
        int command;        // 0: the frame's minute timer
        size_t said;        // times the month message has been shown so far
    } rows[] = {
        {kCmdComputeAllComets, 1},
        {kCmdComputeAllComets, 1},
        {kCmdStepAnimationForward, 1},
        {kCmdStepAnimationBackward, 1},
        {0, 1},
    };
    // The expected count is cumulative, as the messages are not cleared between rows. A repeat at
    // any row would give 2 there and fail the later rows too.
    for (const auto& row : rows) {
        if (row.command == 0)
            frame->OnTimer();
        else
            ASSERT_TRUE(frame->SendCommand(row.command)) << row.command;
        EXPECT_EQ(Shown(month), row.said) << row.command << " " << ::testing::PrintToString(MessagesShown());
    }
    // The unreadable line still takes a place in the table, marked by a right ascension of -1, so
    // entries keep the order of the file's lines.
    ASSERT_EQ(g_cometTable.size(), 2u);
    EXPECT_EQ(g_cometTable[1].ra, -1.0f);

    // The file changes (another bad field): said once more, then quiet again.
    WriteCometsWithABadLine(47, "14");
    // Putting "14" for "13" keeps the file's length, so the change has to be noticed by something
    // other than size. The message text is the same, hence a total of 2 after two more
    // computations.
    ASSERT_TRUE(frame->SendCommand(kCmdComputeAllComets));
    ASSERT_TRUE(frame->SendCommand(kCmdComputeAllComets));
    EXPECT_EQ(Shown(month), 2u);
    for (const char* f : {"comet.txt", "PLANETS.NDX", "PLANETS.BIN"})
        std::remove(f);
}
