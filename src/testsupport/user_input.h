// Input delivered the way the windowing system delivers it: to the top-level
// window, at a position inside it, so that it passes through the
// application's event filters (the cancel probe, the hot keys, modal
// blocking) before any widget sees it. A click sent straight to a widget
// proves only its handler.
#pragma once

#include <QPoint>

class QWidget;

// Shows target's top-level window (if it is not shown yet) and waits until
// the window is exposed; false when it never is.
[[nodiscard]] bool ShowTopLevel(QWidget* target);

// Shows a dialog as QDialog::exec shows it, without the event loop of its
// own that a scripted step stands in for: modal with the dialog's own
// modality, application-modal when it sets none. False when it is never
// exposed.
[[nodiscard]] bool ShowAsExecShows(QWidget* dialog);

// A left click at a point of target (its centre when none is given),
// delivered to its top-level window.
void ClickAsUser(QWidget* target);
void ClickAsUserAt(QWidget* target, QPoint at);

// The same click, delivered from inside the event loop that runs next (a
// zero timer): it reaches the windows while a long job processes events,
// as a click made during the job does.
void ClickAsUserDuringWork(QWidget* target);
