// Clicks and keys as the user gives them: delivered to the top-level window
// by the windowing system's path, so they pass through the application's
// event filters and modal blocking on their way to the control, where a
// click sent to the control itself would not.
#pragma once

#include <QPoint>
#include <Qt>
#include <string>

class FolderBrowserWindow;
class QWidget;

// Shows the control's top-level window when it is hidden, then clicks the
// left button on the middle of the control through that window.
void ClickAsUser(QWidget* control);
// The same at a point of the control (its own coordinates), such as an
// item of a list or tree on its viewport.
void ClickAsUser(QWidget* control, QPoint at);

// Shows the widget's top-level window when it is hidden, then presses key
// on that window (the key goes to the widget with the focus).
void KeyAsUser(QWidget* widget, Qt::Key key);

// Clicks folder (a path's bytes) in the folder browser's tree, as the user
// picks it: the window shown, the tree opened down to the folder and its
// listing loaded, the click on the folder's row.
void PickFolderAsUser(FolderBrowserWindow& window, const std::string& folder);
