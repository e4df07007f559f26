// Input delivered the way the windowing system delivers it: to the top-level
// window, at a position inside it, so that it passes through the
// application's event filters (the cancel probe, the hot keys, modal
// blocking) before any widget sees it. A click sent straight to a widget
// proves only its handler.
#pragma once

#include <QPoint>
#include <Qt>
#include <string>

class FolderBrowserWindow;
class QWidget;

// Shows target's top-level window (if it is not shown yet) and waits until
// the window is exposed; false when it never is.
[[nodiscard]] bool ShowTopLevel(QWidget* target);

// Shows a dialog as QDialog::exec shows it, without the event loop of its
// own that a scripted step stands in for: modal with the dialog's own
// modality, application-modal when it sets none. False when it is never
// exposed.
[[nodiscard]] bool ShowAsExecShows(QWidget* dialog);

// A left click on the middle of a control, or at a point of it (its own
// coordinates, such as an item of a list on its viewport), delivered to its
// top-level window, which is shown first when it is hidden.
void ClickAsUser(QWidget* control);
void ClickAsUser(QWidget* control, QPoint at);

// The same click, delivered from inside the event loop that runs next (a
// zero timer): it reaches the windows while a long job processes events,
// as a click made during the job does.
void ClickAsUserDuringWork(QWidget* target);

// Shows the widget's top-level window when it is hidden, then presses key
// on that window (the key goes to the widget with the focus).
void KeyAsUser(QWidget* widget, Qt::Key key);

// Clicks folder (a path's bytes) in the folder browser's tree, as the user
// picks it: the window shown, the tree opened down to the folder and its
// listing loaded, the click on the folder's row.
void PickFolderAsUser(FolderBrowserWindow& window, const std::string& folder);
