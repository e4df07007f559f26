#include "platform/idle_pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>

#include "platform/event_guard.h"

namespace {

// The events that count as messages for the idle count: what the user does,
// closes, and timers. Painting and housekeeping do not.
bool IsMessageEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::Shortcut:
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::Timer:
        return true;
    default:
        return false;
    }
}

} // namespace

IdlePump::IdlePump()
{
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { OnIdleTimer(); });
}

IdlePump::~IdlePump() { Stop(); }

void IdlePump::Start(IdleHandler handler)
{
    Stop();
    handler_ = std::move(handler);
    idleCount_ = 0;
    resting_ = false;
    started_ = true;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        blockConnection_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                                            this, [this] { OnAboutToBlock(); });
    }
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

void IdlePump::Stop()
{
    if (!started_)
        return;
    started_ = false;
    QObject::disconnect(blockConnection_);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    timer_.stop();
    handler_ = nullptr;
}

void IdlePump::OnAboutToBlock()
{
    if (!started_ || resting_ || timer_.isActive())
        return;
    timer_.start();
}

void IdlePump::OnIdleTimer()
{
    if (!started_ || !handler_)
        return;
    if (InsideEventGuard())
        return;   // a wait or probe is processing events; try on the next turn
    const bool again = handler_(idleCount_);
    ++idleCount_;
    if (!again) {
        timer_.stop();
        resting_ = true;
    }
}

void IdlePump::NoteMessage()
{
    idleCount_ = 0;
    resting_ = false;
}

bool IdlePump::eventFilter(QObject* watched, QEvent* event)
{
    if (IsMessageEvent(event->type())) {
        // The pump's own zero-interval timer is not a message.
        const bool ownTimer = event->type() == QEvent::Timer && watched == &timer_;
        if (!ownTimer)
            NoteMessage();
    }
    return false;
}
