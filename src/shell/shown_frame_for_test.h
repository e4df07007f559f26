// For the shell's tests: the main frame started as the program starts it
// and shown as the active window, so keys and clicks go through the
// application's filters as a user's do.
#pragma once

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/profile_settings.h"
#include "platform/tick_count.h"
#include "settings/chart_hooks.h"
#include "settings/init_hooks.h"
#include "shell/main_frame.h"
#include "ui/shell_hooks.h"

// Starts a frame on the program folder as it stands, with a profile of the
// test's own and the given clock; the frame is shown at 1280 x 720 and
// active. Null (with the test failed) when the start or the activation fails.
inline std::unique_ptr<CMainFrame> StartShownFrameForTest(const char* profile, uint32_t (*ticks)())
{
    SetProfileFileForTest(profile);
    SetTickSourceForTest(ticks);
    ConnectShellHooks();
    auto frame = std::make_unique<CMainFrame>();
    if (frame->OnCreate() != 0) {
        ADD_FAILURE() << "the frame did not start";
        return nullptr;
    }
    ClearDialogScript();   // the start-up directory prompt (no dirs.txt here)
    frame->resize(1280, 720);
    frame->show();
    QApplication::setActiveWindow(frame.get());
    if (!QTest::qWaitForWindowActive(frame.get())) {
        ADD_FAILURE() << "the frame did not become the active window";
        return nullptr;
    }
    return frame;
}

// Closes the frame and undoes what StartShownFrameForTest set up: the clock,
// the profile, the hooks the frame connected and the scripted answers.
inline void EndShownFrameForTest(std::unique_ptr<CMainFrame>* frame)
{
    frame->reset();
    SetTickSourceForTest(nullptr);
    SetProfileFileForTest("");
    g_chartHooks = ChartHooksRecord{};
    g_initHooks = InitHooksRecord{};
    g_shellHooks = ShellHooksRecord{};
    ClearDialogScript();
    ClearMessageScript();
}
