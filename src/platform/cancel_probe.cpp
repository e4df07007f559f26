#include "platform/cancel_probe.h"

#include <QCoreApplication>

#include "platform/event_guard.h"

CancelRequest ProbeForCancel()
{
    if (InsideEventGuard() || QCoreApplication::instance() == nullptr)
        return CancelProbeButtonPressed() ? kCancelButton : kCancelNone;
    EventGuard guard(kGuardCancel);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    guard.RepostKeptKeys();
    if (CancelProbeButtonPressed())
        return kCancelButton;
    if (guard.escapePressed())
        return kCancelEscape;
    return kCancelNone;
}
