#include "platform/event_guard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

namespace {

int g_guardDepth = 0;
QPointer<QObject> g_cancelButton;

// Events a guard never lets through: they would run commands or end windows.
bool IsBlockedEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::Quit:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

} // namespace

EventGuard::EventGuard(EventGuardMode mode) : mode_(mode)
{
    ++g_guardDepth;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);   // the newest filter sees events first
        installed_ = true;
    }
}

EventGuard::~EventGuard()
{
    if (installed_ && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
    --g_guardDepth;
}

bool EventGuard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!IsBlockedEvent(type))
        return false;
    if (mode_ == kGuardCancel) {
        const bool isKey = type == QEvent::KeyPress || type == QEvent::KeyRelease;
        if (isKey && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            if (type == QEvent::KeyPress)
                escapePressed_ = true;
        } else if (isKey) {
            keptKeys_.emplace_back(QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone()));
        }
        if (type == QEvent::MouseButtonPress && !g_cancelButton.isNull() && watched == g_cancelButton)
            cancelPressed_ = true;
    }
    return true;
}

void EventGuard::RepostKeptKeys()
{
    for (auto& [target, key] : keptKeys_) {
        if (!target.isNull())
            QCoreApplication::postEvent(target.data(), key.release());
    }
    keptKeys_.clear();
}

bool InsideEventGuard() { return g_guardDepth > 0; }

void SetCancelProbeButton(QObject* button) { g_cancelButton = button; }

QObject* CancelProbeButton() { return g_cancelButton.data(); }
