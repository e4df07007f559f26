// The Tycho Data dialog: every field of the star's tycho_data.bin record and
// its identifiers, read-only. The record number is kind 1's selectionB
// (the star in the star box). Runs through RunModalDialog; changes nothing.
#pragma once

#include <QDialog>
#include <cstdint>
#include <map>
#include <string>

class QLineEdit;

class CTychoDataDlg : public QDialog {
public:
    explicit CTychoDataDlg(QWidget* parent = nullptr);
    // Reads the position, data and identifier records and fills the fields.
    void OnInitDialog();
    // The text of a control (3500-3544), for tests; empty when not filled.
    std::string Text(int32_t control) const;

private:
    std::map<int32_t, QLineEdit*> fields_;
    void Set(int32_t control, const std::string& text);
};
