#include "testsupport/user_input.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

QWidget* ShownTopLevel(QWidget* widget)
{
    QWidget* top = widget->window();
    if (!top->isVisible())
        top->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(top)) << "the window never appeared";
    return top;
}

}  // namespace

void ClickAsUser(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    ClickAsUser(control, control->rect().center());
}

void ClickAsUser(QWidget* control, QPoint at)
{
    ASSERT_NE(control, nullptr);
    QWidget* top = ShownTopLevel(control);
    ASSERT_NE(top->windowHandle(), nullptr);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, control->mapTo(top, at));
}

void KeyAsUser(QWidget* widget, Qt::Key key)
{
    ASSERT_NE(widget, nullptr);
    QWidget* top = ShownTopLevel(widget);
    ASSERT_NE(top->windowHandle(), nullptr);
    QTest::keyClick(top->windowHandle(), key);
}
