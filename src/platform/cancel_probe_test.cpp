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

TEST_F(CancelProbeTest, ReportsEscAndDropsEveryKey)
{
    struct Row {
        int key;
        CancelRequest expected;   // source: Esc stops a drawing pass, other keys are removed
    };
    const Row rows[] = {{Qt::Key_Escape, kCancelEscape}, {Qt::Key_A, kCancelNone}, {Qt::Key_Return, kCancelNone}};
    for (const Row& row : rows) {
        KeyCounter widget;
        PostKey(&widget, row.key);
        EXPECT_EQ(ProbeForCancel(), row.expected) << row.key;
        QApplication::processEvents();
        EXPECT_EQ(widget.keys, 0) << "the probe removes the key " << row.key;
    }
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
