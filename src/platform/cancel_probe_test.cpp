#include "platform/cancel_probe.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/event_guard.h"
#include "testsupport/globals_reset.h"

namespace {

class KeyCounter : public QWidget {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

void PostKey(QWidget* target, int key)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

void PostPress(QWidget* target)
{
    const QPointF at(2, 2);
    QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, at, target->mapToGlobal(at),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
}

class CancelProbeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        QApplication::processEvents();
        SetCancelProbeButton(nullptr);
    }
    void TearDown() override { SetCancelProbeButton(nullptr); }
};

TEST_F(CancelProbeTest, ReportsEscAndHandsOtherKeysBack)
{
    struct Row {
        int key;
        CancelRequest expected;
        int keysAfterwards;   // Esc is the probe's; any other key reaches its window later
    };
    const Row rows[] = {{Qt::Key_Escape, kCancelEscape, 0},
                        {Qt::Key_A, kCancelNone, 1},
                        {Qt::Key_Return, kCancelNone, 1}};
    for (const Row& row : rows) {
        KeyCounter widget;
        PostKey(&widget, row.key);
        EXPECT_EQ(ProbeForCancel(), row.expected) << row.key;
        EXPECT_EQ(widget.keys, 0) << "no key is handled while the work runs " << row.key;
        QApplication::processEvents();
        EXPECT_EQ(widget.keys, row.keysAfterwards) << row.key;
    }
}

TEST_F(CancelProbeTest, KeysSurviveRepeatedProbesInOrder)
{
    KeyCounter widget;
    PostKey(&widget, Qt::Key_A);
    PostKey(&widget, Qt::Key_B);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ProbeForCancel(), kCancelNone);
    EXPECT_EQ(widget.keys, 0);
    QApplication::processEvents();
    EXPECT_EQ(widget.keys, 2);
}

TEST_F(CancelProbeTest, ReportsAPressOnTheRegisteredCancelButtonOnly)
{
    QPushButton cancel;
    QPushButton other;
    SetCancelProbeButton(&cancel);
    PostPress(&other);
    EXPECT_EQ(ProbeForCancel(), kCancelNone);
    PostPress(&cancel);
    EXPECT_EQ(ProbeForCancel(), kCancelButton);
}

TEST_F(CancelProbeTest, InsideAnotherGuardProcessesNothing)
{
    KeyCounter widget;
    {
        EventGuard outer(kGuardPaintOnly);
        PostKey(&widget, Qt::Key_Escape);
        EXPECT_EQ(ProbeForCancel(), kCancelNone);
    }
    // The key was left in the queue for the normal loop.
    QApplication::processEvents();
    EXPECT_EQ(widget.keys, 1);
}

} // namespace
