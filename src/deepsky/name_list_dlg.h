// The name lists: "nsonames.lbx" (deep-sky and other objects known by a
// common name) and "starname.lbx" (stars with proper names), text files in
// the program folder shown in the list font; Locate centres the chart on
// the selected line's position (columns 61-80, the Object List's layout)
// and closes the dialog.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QListWidget;

inline constexpr char kDsoNameListFile[] = "nsonames.lbx";
inline constexpr char kStarNameListFile[] = "starname.lbx";

enum NameFileKind : int32_t {
    kNameFileDso = 8,    // nsonames.lbx
    kNameFileStar = 9,   // starname.lbx (any kind but 8)
};

class CNameListDlg : public QDialog {
public:
    CNameListDlg(QWidget* parent, int32_t nameFileKind);
    // Reads the file into the list ("Error opening file %s." when it cannot
    // be read) and selects the first line.
    void OnInitDialog();
    // Centres the chart on the selected line and closes; does nothing for a
    // line without a position or with one past the day or a pole.
    void OnLocate();
    void OnSetFont();
    QListWidget* list() const { return list_; }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    int32_t nameFileKind_ = kNameFileStar;
    QListWidget* list_ = nullptr;
    std::vector<std::string> lines_;
};

// Runs the dialog of a kind (documents' commands 32848 and 32849).
void RunNameListDialog(QWidget* parent, int32_t nameFileKind);
