#include "testsupport/user_input.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

bool WaitExposed(QWidget* top)
{
    for (int i = 0; i < 20 && (top->windowHandle() == nullptr || !top->windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents();
    return top->windowHandle() != nullptr && top->windowHandle()->isExposed();
}

} // namespace

bool ShowTopLevel(QWidget* target)
{
    QWidget* top = target->window();
    if (!top->isVisible())
        top->show();
    return WaitExposed(top);
}

bool ShowAsExecShows(QWidget* dialog)
{
    dialog->setAttribute(Qt::WA_ShowModal, true);
    dialog->show();
    return WaitExposed(dialog);
}

void ClickAsUserAt(QWidget* target, QPoint at)
{
    QWidget* top = target->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, at));
}

void ClickAsUser(QWidget* target) { ClickAsUserAt(target, target->rect().center()); }

void ClickAsUserDuringWork(QWidget* target)
{
    QTimer::singleShot(0, [guarded = QPointer<QWidget>(target)] {
        if (!guarded.isNull())
            ClickAsUser(guarded.data());
    });
}
