// The one gate through which long work lets Qt process events.
//
// The program has one thread. While a chart is drawn or a wait runs, Qt must
// still process events so the windows paint, but nothing else may run: no
// command, no close, no key that would start a second redraw. An EventGuard
// is an application-wide event filter that admits painting and window
// housekeeping and eats user input, closes and shortcuts. Every guard notes a
// press on the registered Cancel button of the progress window (eaten; a
// real click reaches the top-level window first, so the button is found
// under the pointer there), or its keys when the window takes its keyboard,
// and keeps it until the job asks. In the cancel
// mode it also notes an Esc press and keeps every other key so that it can
// be handed back to its window once the guard ends: a key typed during a
// long redraw is not lost.
//
// Timers still fire inside a guard, so our own timer-driven work (the idle
// pump, the frame's clock timer) asks InsideEventGuard() and stands back.
// Guards nest; only the innermost one notes cancel requests.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

enum EventGuardMode : int32_t {
    kGuardPaintOnly = 0,   // painting and housekeeping; every input and close eaten
    kGuardCancel = 1,      // the same, noting Esc and keeping the other keys
};

class EventGuard : public QObject {
public:
    explicit EventGuard(EventGuardMode mode);
    ~EventGuard() override;
    EventGuard(const EventGuard&) = delete;
    EventGuard& operator=(const EventGuard&) = delete;

    bool escapePressed() const { return escapePressed_; }
    // Posts the keys kept in the cancel mode back to their windows, in order.
    void RepostKeptKeys();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EventGuardMode mode_;
    bool installed_ = false;
    bool escapePressed_ = false;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> keptKeys_;
};

// True while any guard is in force (a wait or a cancel probe processes events).
bool InsideEventGuard();

// Whether the keyboard of the progress window counts as a press on its
// Cancel, as in a dialog: Esc pressed on the button's window, and Space on
// the button while it has the focus.
enum CancelButtonKeys : int32_t {
    kCancelClickOnly = 0,
    kCancelClickOrKeys = 1,
};

// The Cancel button of the open progress window: presses on it (and, with
// kCancelClickOrKeys, its window's Esc and its own Space) are noted by the
// guards; those keys are the guard's, never kept. nullptr when no progress
// window is open. Registering a button (or none) forgets an earlier press.
void SetCancelProbeButton(QObject* button, CancelButtonKeys keys = kCancelClickOnly);
QObject* CancelProbeButton();
// True once the registered button was pressed while a guard was in force,
// until another button (or none) is registered.
bool CancelProbeButtonPressed();
