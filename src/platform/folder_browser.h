// The folder browser window: a tree of folders under the caption text, a
// status line that callers fill (the folder in view), and OK and Cancel.
// RunFolderDialog shows it; callers that follow the selection (the status
// line, enabling OK) pass hooks, which the window calls when it has been
// set up and whenever the selected folder changes.
//
// Folders are paths in the file system's bytes (platform/text_codec.h). OK
// is disabled while no folder is selected: a browse that starts from no
// folder cannot end with one the user never picked.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;
class FolderBrowserWindow;

struct FolderBrowserHooks {
    std::function<void(FolderBrowserWindow&)> initialized;                             // once, before it shows
    std::function<void(FolderBrowserWindow&, const std::string& folder)> selectionChanged;   // full path
};

class FolderBrowserWindow : public QDialog {
public:
    FolderBrowserWindow(const std::string& title, FolderBrowserHooks hooks, QWidget* parent = nullptr);
    // Runs the initialized hook; RunFolderDialog calls it before showing.
    void Initialize();
    // Selects folder in the tree (a folder that does not exist selects nothing).
    void SetSelection(const std::string& folder);
    void SetStatusText(const std::string& text);   // a path's bytes, as the hooks are given them
    void EnableOk(bool enabled);
    // The folder selected in the tree (by the user or SetSelection), "" when
    // none; the tree's current item alone is no selection.
    std::string SelectedFolder() const;

    QLabel* statusLine() const { return status_; }
    QPushButton* okButton() const { return ok_; }
    QTreeView* tree() const { return tree_; }

private:
    FolderBrowserHooks hooks_;
    QFileSystemModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* ok_ = nullptr;
};
