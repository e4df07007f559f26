#include "platform/cancel_probe.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/event_guard.h"
#include "testsupport/globals_reset.h"
#include "testsupport/user_input.h"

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

// A real click reaches the top-level window first, while the work processes
// events inside the probe: the probe must find the button under the pointer.
TEST_F(CancelProbeTest, ReportsARealClickOnCancelMadeWhileTheWorkRuns)
{
    QWidget top;
    auto* layout = new QVBoxLayout(&top);
    auto* text = new QPushButton(QStringLiteral("Other"), &top);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &top);
    layout->addWidget(text);
    layout->addWidget(cancel);
    int clicked = 0;
    QObject::connect(cancel, &QPushButton::clicked, [&clicked] { ++clicked; });
    ASSERT_TRUE(ShowTopLevel(&top));
    SetCancelProbeButton(cancel);
    struct Row {
        const char* name;
        QWidget* clickOn;
        CancelRequest expected;
    } rows[] = {
        {"another button of the window", text, kCancelNone},
        {"the window's margin", &top, kCancelNone},
        {"Cancel", cancel, kCancelButton},
    };
    for (const Row& row : rows) {
        if (row.clickOn == &top)
            QTimer::singleShot(0, [&top] { QTest::mouseClick(top.windowHandle(), Qt::LeftButton, {}, QPoint(1, 1)); });
        else
            ClickAsUserDuringWork(row.clickOn);
        EXPECT_EQ(ProbeForCancel(), row.expected) << row.name;
    }
    QApplication::processEvents();
    EXPECT_EQ(clicked, 0) << "the click is the probe's; the button's own handler does not run";
}

// A layer of the work that looks only for Esc (the star and deep-sky
// drawers) may be the probe that takes the click: the job that owns the
// progress window must still see it, until that window goes.
TEST_F(CancelProbeTest, ACancelClickStaysReportedUntilTheWindowGoes)
{
    QWidget top;
    auto* layout = new QVBoxLayout(&top);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &top);
    layout->addWidget(cancel);
    ASSERT_TRUE(ShowTopLevel(&top));
    SetCancelProbeButton(cancel);
    ClickAsUserDuringWork(cancel);
    EXPECT_EQ(ProbeForCancel(), kCancelButton) << "taken by a probe that looks only for Esc";
    EXPECT_EQ(ProbeForCancel(), kCancelButton) << "the job's own probe";
    {
        EventGuard wait(kGuardPaintOnly);
        EXPECT_EQ(ProbeForCancel(), kCancelButton) << "a probe inside a wait";
    }
    SetCancelProbeButton(nullptr);
    EXPECT_EQ(ProbeForCancel(), kCancelNone) << "the window has gone";
    SetCancelProbeButton(cancel);
    EXPECT_EQ(ProbeForCancel(), kCancelNone) << "a new progress window starts with no request";
}

// A progress window that takes its keyboard, as a dialog does: Esc pressed
// on it and Space on its focused Cancel are a press on Cancel, kept until the
// window goes like a click, even when a wait takes them; Esc on any other
// window stays a plain Esc, and a window that takes clicks only leaves its
// keys as they were.
TEST_F(CancelProbeTest, TheProgressWindowsKeysPressItsCancel)
{
    QWidget top;
    auto* layout = new QVBoxLayout(&top);
    auto* other = new QPushButton(QStringLiteral("Other"), &top);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &top);
    layout->addWidget(other);
    layout->addWidget(cancel);
    int cancelClicked = 0;
    int otherClicked = 0;
    QObject::connect(cancel, &QPushButton::clicked, [&cancelClicked] { ++cancelClicked; });
    QObject::connect(other, &QPushButton::clicked, [&otherClicked] { ++otherClicked; });
    KeyCounter elsewhere;
    ASSERT_TRUE(ShowTopLevel(&elsewhere));
    ASSERT_TRUE(ShowTopLevel(&top));
    struct Row {
        const char* name;
        CancelButtonKeys keys;
        QWidget* focus;   // the key goes to this widget's window, with the focus on it
        Qt::Key key;
        bool inWait;              // pressed while a wait (a paint-only guard) processes events
        CancelRequest first;      // the probe that runs when the key comes
        CancelRequest later;      // the job's own probe after that
        int cancelClicksAfter;    // once the work is done and the key handed back
        int otherClicksAfter;
    } rows[] = {
        {"Esc on the window", kCancelClickOrKeys, cancel, Qt::Key_Escape, false, kCancelButton, kCancelButton, 0, 0},
        {"Esc, the focus elsewhere in it", kCancelClickOrKeys, other, Qt::Key_Escape, false, kCancelButton,
         kCancelButton, 0, 0},
        {"Space on Cancel", kCancelClickOrKeys, cancel, Qt::Key_Space, false, kCancelButton, kCancelButton, 0, 0},
        {"Esc during a wait", kCancelClickOrKeys, cancel, Qt::Key_Escape, true, kCancelButton, kCancelButton, 0, 0},
        {"Space on another button", kCancelClickOrKeys, other, Qt::Key_Space, false, kCancelNone, kCancelNone, 0, 1},
        {"Esc on another window", kCancelClickOrKeys, &elsewhere, Qt::Key_Escape, false, kCancelEscape, kCancelNone, 0,
         0},
        {"Esc, clicks only", kCancelClickOnly, cancel, Qt::Key_Escape, false, kCancelEscape, kCancelNone, 0, 0},
        {"Space, clicks only", kCancelClickOnly, cancel, Qt::Key_Space, false, kCancelNone, kCancelNone, 1, 0},
    };
    for (const Row& row : rows) {
        cancelClicked = 0;
        otherClicked = 0;
        SetCancelProbeButton(cancel, row.keys);
        row.focus->setFocus();
        QWidget* target = row.focus;
        const Qt::Key key = row.key;
        QTimer::singleShot(0, [target, key] { KeyAsUser(target, key); });
        CancelRequest first = kCancelNone;
        if (row.inWait) {
            EventGuard wait(kGuardPaintOnly);
            QApplication::processEvents();
            first = ProbeForCancel();
        } else {
            first = ProbeForCancel();
        }
        EXPECT_EQ(first, row.first) << row.name;
        EXPECT_EQ(ProbeForCancel(), row.later) << row.name;
        SetCancelProbeButton(nullptr);
        QApplication::processEvents();
        EXPECT_EQ(cancelClicked, row.cancelClicksAfter) << row.name;
        EXPECT_EQ(otherClicked, row.otherClicksAfter) << row.name;
    }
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
