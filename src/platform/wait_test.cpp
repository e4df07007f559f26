#include "platform/wait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/cancel_probe.h"
#include "platform/event_guard.h"
#include "platform/tick_count.h"
#include "testsupport/globals_reset.h"

namespace {

uint32_t g_fakeTicks = 0;
uint32_t g_tickStep = 7;
uint32_t FakeTicks() { return g_fakeTicks += g_tickStep; }

class PaintCounter : public QWidget {
public:
    int paints = 0;
    int closes = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        event->accept();
    }
};

class WaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        g_fakeTicks = 0;
        g_tickStep = 7;
        SetTickSourceForTest(&FakeTicks);
    }
    void TearDown() override { SetTickSourceForTest(nullptr); }
};

TEST_F(WaitTest, EndsWhenTheTickDifferenceReachesTheWait)
{
    // Ticks advance 7 per reading: the entry reading is 7, the wait needs a
    // reading of at least 7 + 100.
    WaitMilliseconds(100);
    EXPECT_GE(g_fakeTicks, 107u);
    EXPECT_LT(g_fakeTicks, 107u + 7u * 3u);
    EXPECT_FALSE(InsideEventGuard());
}

TEST_F(WaitTest, EndsAlsoWhenTheClockRunsBackwards)
{
    // The absolute difference counts, so a clock that steps back ends the wait.
    g_fakeTicks = 100000;
    g_tickStep = static_cast<uint32_t>(-50);
    WaitMilliseconds(120);
    EXPECT_LE(g_fakeTicks, 100000u - 150u);
}

TEST_F(WaitTest, PaintsButDropsClosesWhileWaiting)
{
    PaintCounter widget;
    widget.resize(40, 30);
    widget.show();
    QApplication::processEvents();
    const int paintsBefore = widget.paints;
    widget.update();
    QCoreApplication::postEvent(&widget, new QCloseEvent());
    g_tickStep = 1;
    WaitMilliseconds(30);
    EXPECT_GT(widget.paints, paintsBefore);
    EXPECT_EQ(widget.closes, 0);
    EXPECT_TRUE(widget.isVisible());
}

} // namespace
