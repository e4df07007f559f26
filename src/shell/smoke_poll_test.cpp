#include "shell/smoke_poll.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <gtest/gtest.h>
#include <memory>

#include "chart/chart_layers.h"
#include "platform/event_guard.h"
#include "testsupport/globals_reset.h"

namespace {

// Processes events for ms milliseconds, as a cancel probe or a wait does.
void ProcessEventsFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The start-up test once finished from inside a slow chart's event guard,
// where the close that its Exit sends is eaten, and then waited for ever.
TEST(SmokePoll, StandsBackWhileAnEventGuardIsInForce)
{
    ResetGlobalsForTest();
    g_chartImage = QImage(64, 48, QImage::Format_RGB32);
    g_offscreenValid = 1;
    QObject owner;
    int finished = 0;
    StartSmokeTestPoll(&owner, [&finished] { ++finished; });
    {
        const auto guard = std::make_unique<EventGuard>(kGuardCancel);
        EXPECT_FALSE(SmokeTestMayFinish());
        ProcessEventsFor(10 * kSmokePollMs);   // the poll's timer fires several times in here
        EXPECT_EQ(finished, 0) << "nothing is finished inside the guard";
    }
    EXPECT_TRUE(SmokeTestMayFinish());
    ProcessEventsFor(5 * kSmokePollMs);
    EXPECT_EQ(finished, 1) << "finished once the guard ended, and only once";
    ResetGlobalsForTest();
}

} // namespace
