#include "platform/event_guard.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

int g_guardDepth = 0;
QPointer<QObject> g_cancelButton;
CancelButtonKeys g_cancelKeys = kCancelClickOnly;
// Set by a press on g_cancelButton eaten by any guard; kept until another
// button (or none) is registered, so that the job owning the button sees it
// even when the press was taken by the probe of a layer that looks only for
// Esc (the star and deep-sky drawers of a printed page).
bool g_cancelButtonPressed = false;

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

// The top-level widget whose window is watched, or null.
QWidget* TopLevelOfWindow(QObject* watched)
{
    auto* window = static_cast<QWindow*>(watched);
    const auto topLevels = QApplication::topLevelWidgets();
    for (QWidget* top : topLevels) {
        if (top->windowHandle() == window)
            return top;
    }
    return nullptr;
}

// True when a mouse press addressed to watched lands on the registered
// Cancel button. The windowing system hands a press to the top-level window
// first (Qt's window object, not a widget), and only that window passes it
// on to the widget under the pointer; as the guard eats the press there, the
// widget it would have reached is looked up here from the press position.
// A press sent straight to the button (or a widget inside it) counts too.
bool PressIsOnCancelButton(QObject* watched, const QMouseEvent& press)
{
    QObject* cancel = g_cancelButton.data();
    if (cancel == nullptr || watched == nullptr)
        return false;
    QWidget* target = nullptr;
    if (watched->isWindowType()) {
        if (QWidget* top = TopLevelOfWindow(watched)) {
            QWidget* child = top->childAt(press.position().toPoint());
            target = child != nullptr ? child : top;
        }
    } else if (watched->isWidgetType()) {
        target = static_cast<QWidget*>(watched);
    }
    for (QWidget* w = target; w != nullptr; w = w->parentWidget()) {
        if (w == cancel)
            return w->isEnabled();
        if (w->isWindow())
            break;
    }
    return false;
}

// True when a key addressed to watched is the progress window's keyboard
// for its Cancel: Esc anywhere in the window, Space while the button has the
// focus. Like a press, a key reaches the top-level window first, and only
// that window passes it on to the widget with the focus.
bool KeyIsForCancelButton(QObject* watched, const QKeyEvent& key)
{
    if (g_cancelKeys != kCancelClickOrKeys || watched == nullptr || !g_cancelButton || !g_cancelButton->isWidgetType())
        return false;
    if (key.key() != Qt::Key_Escape && key.key() != Qt::Key_Space)
        return false;
    auto* cancel = static_cast<QWidget*>(g_cancelButton.data());
    QWidget* focus = nullptr;
    if (watched->isWindowType()) {
        QWidget* top = TopLevelOfWindow(watched);
        if (top == nullptr)
            return false;
        focus = top->focusWidget() != nullptr ? top->focusWidget() : top;
    } else if (watched->isWidgetType()) {
        focus = static_cast<QWidget*>(watched);
    } else {
        return false;
    }
    if (focus->window() != cancel->window() || !cancel->isEnabled())
        return false;
    return key.key() == Qt::Key_Escape || focus == cancel;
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
    if (type == QEvent::MouseButtonPress && PressIsOnCancelButton(watched, *static_cast<QMouseEvent*>(event)))
        g_cancelButtonPressed = true;
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease)
        && KeyIsForCancelButton(watched, *static_cast<QKeyEvent*>(event))) {
        if (type == QEvent::KeyPress)
            g_cancelButtonPressed = true;
        return true;
    }
    if (mode_ == kGuardCancel) {
        const bool isKey = type == QEvent::KeyPress || type == QEvent::KeyRelease;
        if (isKey && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            if (type == QEvent::KeyPress)
                escapePressed_ = true;
        } else if (isKey) {
            keptKeys_.emplace_back(QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone()));
        }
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

void SetCancelProbeButton(QObject* button, CancelButtonKeys keys)
{
    g_cancelButton = button;
    g_cancelKeys = keys;
    g_cancelButtonPressed = false;
}

QObject* CancelProbeButton() { return g_cancelButton.data(); }

bool CancelProbeButtonPressed() { return g_cancelButtonPressed && !g_cancelButton.isNull(); }
