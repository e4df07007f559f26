// The Database Utility's editing commands: "&Modify Object" of the primary
// database (dsodata.bin, macdata.bin) and "&Add Object", "&Modify Object",
// "&Delete Object" of the auxiliary file, with the dialog "Auxiliary DSO
// File Selection".
//
// Every change goes through dso_modify_files.h (whole-file atomic rewrite,
// file first, table after, failures reported with the file's name). Each
// modification appends two entries to dso_mods.log: the object before, ahead
// of the dialog (so a failed attempt is kept too, and a log that cannot be
// opened is reported before the user edits), then the object after (OK) or
// the cancel entry; a write that fails appends no second entry. After a
// failed second entry the change stands but the chart is not redrawn.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

// "Auxiliary DSO File Selection": choice 1 select an existing file, 2
// create a new one, 0 cancel.
class CAuxiliaryDsoFileSelectionDlg : public QDialog {
public:
    explicit CAuxiliaryDsoFileSelectionDlg(QWidget* parent = nullptr);
    int32_t choice = 0;
    void OnChoice(int32_t value);
};

// The lookup key of a typed designation: at most 21 characters, blanks
// removed, letters upper case, padded with 0xFF to 21 bytes.
void MakeDsoLookupKey(const std::string& typed, char key[21]);

// The commands (they ask for the designation first).
void ModifyPrimaryDso(QWidget* parent);
void AddAuxDso(QWidget* parent);
void ModifyAuxDso(QWidget* parent);
void DeleteAuxDso(QWidget* parent);

// The commands after the designation was typed (tests start here).
void ModifyPrimaryDsoNamed(QWidget* parent, const std::string& typed);
void ModifyAuxDsoNamed(QWidget* parent, const std::string& typed);
void DeleteAuxDsoNamed(const std::string& typed);
