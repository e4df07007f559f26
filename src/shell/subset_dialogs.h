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

    std::string path;          // the element file offered
    int32_t subsetCount = 0;   // N
    int32_t subsetMode = 0;    // 0 the first N, 1 the whole file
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

// The whole sequence; true when the positions were recomputed for a new
// selection.
bool RunSelectOrFilterAsteroidFile(QWidget* parent);

void ConnectSubsetDialogs(CommandRegistry& registry, QWidget* parent);
