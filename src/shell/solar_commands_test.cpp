// The Solar System display and computation commands through the frame.
#include "shell/solar_commands.h"

#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

#include "chart/chart_hooks.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/profile_settings.h"
#include "platform/tick_count.h"
#include "settings/init_hooks.h"
#include "settings/view_params.h"
#include "shell/command_registry.h"
#include "shell/main_frame.h"
#include "shell/shell_hooks.h"
#include "solarsys/comet_file.h"
#include "solarsys/solar_messages.h"
#include "testsupport/globals_reset.h"

namespace {

uint32_t g_fakeTick = 0;
uint32_t FastTicks() { return g_fakeTick += 1000; }

class SolarCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        for (const char* f : {"global.ovp", "default.ovi", "comet.txt"})
            std::remove(f);
        QFile::remove(QStringLiteral("profile-solar.ini"));
        SetProfileFileForTest("profile-solar.ini");
        SetTickSourceForTest(&FastTicks);
        ConnectShellHooks();
        frame = std::make_unique<CMainFrame>();
        ASSERT_EQ(frame->OnCreate(), 0);
    }
    void TearDown() override
    {
        frame.reset();
        SetTickSourceForTest(nullptr);
        SetProfileFileForTest("");
        g_chartHooks = ChartHooksRecord{};
        g_initHooks = InitHooksRecord{};
        ClearDialogScript();
    }
    std::unique_ptr<CMainFrame> frame;
};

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
        EXPECT_EQ(*row.flag, before != 0 ? 0 : 1);
        EXPECT_EQ(frame->registry()->Action(row.command)->isChecked(), *row.flag != 0);
        ASSERT_TRUE(frame->SendCommand(row.command));
        EXPECT_EQ(*row.flag, before);
    }
    EXPECT_TRUE(frame->registry()->IsEnabled(kCmdComputeAllComets));
    EXPECT_TRUE(frame->registry()->IsEnabled(kCmdComputeAllAsteroids));
}

TEST_F(SolarCommandsTest, ComputeAllAsteroidsWithoutAFileSaysSo)
{
    ASSERT_TRUE(frame->SendCommand(kCmdComputeAllAsteroids));
    EXPECT_FALSE(MessagesShown().empty());
    EXPECT_EQ(MessagesShown().back(), "Asteroid file is not valid.");
}

}  // namespace
