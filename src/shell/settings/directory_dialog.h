// The data directories: "Orvantis Directory Paths" (dialog 164) for the GSC
// folder, the other star data folder and the thumbnails file, and "Select
// Action To Take" (dialog 199) when the check of the new paths fails. Run at
// start-up when dirs.txt is missing or the data are not found, and from
// Select Directories.
//
// Browse fills its edit only; the paths change and dirs.txt is written only
// through OK, so Cancel keeps the paths in use.
#pragma once

#include <QDialog>
#include <cstdint>

class QLineEdit;

enum DirectoryDialogResult : int32_t {
    kDirectoriesEndProgram = -1,   // the user chose "Exit Orvantis Now"
    kDirectoriesDone = 1,          // OK or Cancel
};

enum SelectAction : int32_t {
    kActionExit = -1,       // 1076 "Exit Orvantis Now"
    kActionRunWithout = 0,  // 1074 "Run Without Missing Data"
    kActionReselect = 1,    // 1075 "Re-Select File Path(s)", the default
};

class CSelectActionToTakeDlg : public QDialog {
public:
    explicit CSelectActionToTakeDlg(QWidget* parent = nullptr);
    void OnExit();
    void OnRunWithout();
    void OnReselect();
    // Closing with Esc or the close box means Re-Select: nothing is lost.
    int32_t action = kActionReselect;
};

class CDirectoryPathsDlg : public QDialog {
public:
    explicit CDirectoryPathsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    // Copies the edits into the paths, checks the data and the GSC index,
    // writes dirs.txt. A declined check or question keeps the dialog open
    // with the paths in use as they were.
    int32_t OnOK();
    void OnCancel();
    void OnBrowseGsc();
    void OnBrowseStarData();
    void OnBrowseThumbnails();
    void ShowPaths();
    QLineEdit* edit(int i) const { return edits_[i]; }

    int32_t focusControl = 3601;   // the edit focused on opening (3601-3603; others: none)
    int32_t result = kDirectoriesDone;

private:
    void reject() override;   // Esc: the same as Cancel
    QLineEdit* edits_[3] = {};   // 3601 GSC, 3602 star data, 3603 thumbnails
};

// Runs the dialog with the edit focusControl focused; returns its result.
// Connected as g_shellHooks.runDirectoryPathsDialog: the start-up prompt and
// the Select Directories command run it.
int32_t RunDirectoryPathsDialog(int32_t focusControl);

