// The comet elements editor ("Comet Orbital Elements", dialog 115; Add New
// 32816) and the comet entry list ("Modify / Delete", dialog 144; 32817).
//
// Both rewrite comet.txt whole through the atomic writer (comet_file.h): a
// failure leaves the old file as it was and says so. A written comet is
// active. After a change the comet table is recomputed from the file.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class CommandRegistry;

inline constexpr int32_t kCmdCometElementsAddNew = 32816;
inline constexpr int32_t kCmdCometElementsModifyDelete = 32817;

// The typed texts of the editor, trimmed.
struct CometEditorTexts {
    std::string name, designation, year, month, day, q, e, omega, node, i, g, k, equinox, remarks;
};

// The comet.txt line of the typed texts: name and designation left-aligned
// in columns 0-29 and 30-41, the year in 42-45, every number right-aligned
// ending in the last column of its field, column 125 blank (active), the
// remarks from column 140. Texts are Windows-1252 bytes.
std::string BuildCometEditorLine(const CometEditorTexts& texts);

class CCometOrbitalElementsDlg : public QDialog {
public:
    explicit CCometOrbitalElementsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    // Validates, writes comet.txt and recomputes the comets; 0 when refused
    // or not written (the dialog stays open).
    int32_t OnOK();
    int32_t OnCancel();

    int32_t cometIndex = -1;   // the comet.txt line edited; -1 adds a comet
};

class CCometModifyDeleteDlg : public QDialog {
public:
    explicit CCometModifyDeleteDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnModify();       // runs the editor on the selected entry, then closes
    bool DeleteCometLine();   // true when the line was removed
    int32_t OnDone();
};

void ConnectCometEditorDialogs(CommandRegistry& registry, QWidget* parent);
