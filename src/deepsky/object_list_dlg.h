// The Object List: the one modeless window that shows a list of objects as
// fixed-column text (plotted deep-sky objects, doubles, variables, the
// observing-list file, database lists and groups). It centres the chart on
// a line, flags lines, saves, prints and copies the list and, for the
// observing list, restricts the chart to the listed objects.
//
// At most one exists. Its owner is the hidden window g_dummyOwnerWin
// (ui/ui_helpers.h), so it is not owned by the main window;
// closing the list destroys that owner, and destroying the owner destroys
// the list. The list's lines are kept as Windows-1252 bytes beside the Qt
// list widget, which shows them through the one codec.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "deepsky/object_list_model.h"

class QCheckBox;
class QListWidget;

class CObjectListDlg : public QDialog {
public:
    explicit CObjectListDlg(QWidget* owner, int32_t listMode);
    ~CObjectListDlg() override;

    // Controls by mode, the generator of the mode, the caption.
    void OnInitDialog();

    void OnLocate();
    void OnSaveObsList();
    void OnPrint();
    void OnClipboard();
    void OnSelectFont();
    void OnFlag() { SetFlag('*'); }
    void OnUnFlag() { SetFlag(' '); }
    void OnFlaggedColor();
    void OnGetObsList();
    void OnPlotTheseDsosOnly();
    void OnCancel();
    // Esc and the title bar's close: the same as Close.
    void reject() override;

    // Marks the objects the list names for the observing-list display
    // (0 and nothing changed for an empty list). Returns the match count.
    int32_t MarkListedDsos();

    // Reloads the observing-list file into the list (mode 10 after "Add to
    // Observing List"); a negative top shows the last line.
    void RefillObservingList(int32_t top);

    // Sets the "Plot These DSOs Only" box (mode 10 only).
    void SetObservingModeBox(bool on);

    int32_t listMode() const { return listMode_; }
    // True while the list shows the observing-list file (mode 10, or after
    // "Get Obs List"): Flag and UnFlag then write into that file.
    bool ShowsObservingFile() const { return listMode_ == kListObservingFile || showsFile_; }
    const std::vector<std::string>& lines() const { return lines_; }
    int32_t SelectedLine() const;
    void SelectLine(int32_t index);
    QListWidget* list() const { return list_; }
    QCheckBox* plotBox() const { return plotBox_; }

private:
    void SetFlag(char flag);
    void ShowLines(const std::vector<std::string>& lines);
    void SetListFont();
    void WriteTmpObs(const std::vector<std::string>& observingLines);
    [[nodiscard]] bool FillFromObservingFile();

    int32_t listMode_ = 0;
    QListWidget* list_ = nullptr;
    QCheckBox* plotBox_ = nullptr;
    std::vector<std::string> lines_;
    // While the window shows an observing-list file (mode 10, or after "Get
    // Obs List"): the file's lines and the file line of each list line.
    bool showsFile_ = false;
    std::vector<std::string> fileLines_;
    std::vector<int32_t> fileLineOfListLine_;
};

extern CObjectListDlg* g_objectListDlg;   // the open Object List, or null
extern int32_t g_objectListCount;         // objects (or lines) the last generator listed
// How many lines a list takes; -1 (always, in the program) as many as come.
// A Qt list never refuses a line, so tests set a limit to reach the
// generators' "incomplete list" messages.
extern int32_t g_objectListLineLimit;

// Opens the one Object List in listMode, replacing one already open (the
// steps: destroy the hidden owner and with it the old list, make a new
// owner, create and fill the list, show it). Installed as the opener of
// OpenObjectList by ConnectObjectList.
void OpenObjectListWindow(int32_t listMode);

// The name of the temporary observing-list form of the last generated list.
inline constexpr char kTmpObsFile[] = "tmpobs";

// Installs the opener and the generators of modes 0, 2, 3 and 10.
void ConnectObjectList();
