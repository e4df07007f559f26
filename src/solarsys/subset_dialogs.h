// Choosing the asteroid element file and how much of it is computed:
// "Asteroid Elements Selection" (dialog 499) and "Recompute Asteroid
// Positions?" (498), reached from Select or Filter Asteroid File (33129) and
// the hub's Select Asteroid File.
//
// The selection dialog commits nothing before OK: a file chosen with "Select
// Element File" is only examined there. After OK, a changed file, count or
// mode takes effect only when the positions are recomputed; answering No puts
// the previous file and selection back.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class CommandRegistry;

inline constexpr int32_t kCmdSelectOrFilterAsteroidFile = 33129;

class CAsteroidElementsSelectionDlg : public QDialog {
public:
    explicit CAsteroidElementsSelectionDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnMode();
    // The open-file dialog; an element file that identifies becomes the one
    // this dialog offers (false after its message).
    bool OnSelectElementFile();
    // Examines path as OnSelectElementFile does after the file dialog.
    bool ChooseElementFile(const std::string& path);
    int32_t OnOK();
    int32_t OnCancel();

    // "Create Filtered Subset": the subset dialog; a subset made the active
    // file there is offered from then on.
    void OnCreateFilteredSubset();

    std::string path;          // the element file offered
    bool subsetSelected = false;   // a subset became the selected file (its positions computed)
    int32_t subsetCount = 0;   // N
    int32_t subsetMode = 0;    // 0 the first N, 1 the whole file
};

// "Create Asteroid File Subset": the input and output files, the a, e and i
// ranges with their Ignore boxes, and the 23 code boxes with theirs. "Create
// File" writes the subset (WriteAsteroidElementSubset) and asks whether it
// becomes the active file; the typed ranges and the boxes are remembered.
class CCreateAsteroidFileSubsetDlg : public QDialog {
public:
    explicit CCreateAsteroidFileSubsetDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnIgnore();
    void OnBrowseInput();
    void OnBrowseOutput();
    // kDialogOk when the subset was written (and the dialog closed), else 0.
    int32_t OnCreateFile();
    int32_t OnCancel();

    std::string input;              // the element file filtered
    bool outputSelected = false;    // the subset became the selected element file
};

// "Asteroid Subset Results": the count and the question; Yes is kDialogOk.
class CAsteroidSubsetResultsDlg : public QDialog {
public:
    explicit CAsteroidSubsetResultsDlg(int32_t count, QWidget* parent = nullptr);
    int32_t OnOK();
    int32_t OnCancel();
};

class CRecomputeAsteroidPositionsDlg : public QDialog {
public:
    explicit CRecomputeAsteroidPositionsDlg(QWidget* parent = nullptr);
    int32_t OnOK();
    int32_t OnCancel();
};

// The shown name of an element file: "No File Selected", the path when at
// most 30 characters long, else the file name.
std::string ElementFileCaption(const std::string& path);

// Runs Create Asteroid File Subset; true when the subset became the selected file.
bool RunCreateAsteroidFileSubset(QWidget* parent);

// The whole sequence; true when the positions were recomputed for a new
// selection.
bool RunSelectOrFilterAsteroidFile(QWidget* parent);

void ConnectSubsetDialogs(CommandRegistry& registry, QWidget* parent);
