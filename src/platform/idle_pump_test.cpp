#include "platform/idle_pump.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

#include "platform/event_guard.h"
#include "testsupport/globals_reset.h"

namespace {

class IdlePumpTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

TEST_F(IdlePumpTest, CountsUpUntilTheHandlerRestsThenWaitsForAMessage)
{
    std::vector<int32_t> calls;
    IdlePump pump;
    pump.Start([&calls](int32_t count) {
        calls.push_back(count);
        return count < 3;   // rest after the call with count 3
    });
    pump.OnAboutToBlock();
    EXPECT_TRUE(pump.timerActive());
    for (int i = 0; i < 6; ++i)
        pump.OnIdleTimer();
    // The stopped timer makes no more calls; the direct calls above past the
    // rest still reach the handler only while the pump is not resting.
    EXPECT_TRUE(pump.resting());
    EXPECT_FALSE(pump.timerActive());
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ((std::vector<int32_t>(calls.begin(), calls.begin() + 4)), (std::vector<int32_t>{0, 1, 2, 3}));

    pump.OnAboutToBlock();
    EXPECT_FALSE(pump.timerActive()) << "a resting pump waits for a message";
    pump.NoteMessage();
    pump.OnAboutToBlock();
    EXPECT_TRUE(pump.timerActive());
    calls.clear();
    pump.OnIdleTimer();
    EXPECT_EQ(calls, (std::vector<int32_t>{0}));
}

TEST_F(IdlePumpTest, MakesNoCallInsideAGuard)
{
    int calls = 0;
    IdlePump pump;
    pump.Start([&calls](int32_t) {
        ++calls;
        return true;
    });
    {
        EventGuard guard(kGuardPaintOnly);
        pump.OnIdleTimer();
    }
    EXPECT_EQ(calls, 0);
    pump.OnIdleTimer();
    EXPECT_EQ(calls, 1);
}

TEST_F(IdlePumpTest, RunsFromTheEventLoopAndAKeyPutsTheCountBack)
{
    QWidget target;
    std::vector<int32_t> counts;
    QEventLoop loop;
    IdlePump pump;
    bool keySent = false;
    pump.Start([&](int32_t count) {
        counts.push_back(count);
        if (count == 3 && !keySent) {
            keySent = true;
            QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
        }
        if (keySent && count == 2)
            loop.quit();
        return true;
    });
    QTimer safety;   // ends a broken loop instead of hanging the test run
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, &loop, &QEventLoop::quit);
    safety.start(10000);
    loop.exec();
    pump.Stop();
    ASSERT_GE(counts.size(), 7u);
    EXPECT_EQ((std::vector<int32_t>(counts.begin(), counts.begin() + 4)), (std::vector<int32_t>{0, 1, 2, 3}));
    // After the key the count starts again from 0.
    EXPECT_EQ((std::vector<int32_t>(counts.end() - 3, counts.end())), (std::vector<int32_t>{0, 1, 2}));
}

} // namespace
