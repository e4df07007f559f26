// "Hipparcos Data": the full catalogue entry of one Hipparcos star from
// hipp_pos.bin, hipp_data.bin, hipp_ids.bin and spect.lis, about 60 read-only
// value fields named by their control numbers (3500 "Hip ID" ... 3565
// "Notes"). Opened from the star data box for the picked star (its record
// number in hipp_pos.bin, which is also its record in hipp_data.bin).
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class CHipparcosDataDlg : public QDialog {
public:
    explicit CHipparcosDataDlg(QWidget* parent = nullptr);
    // Fills the fields for record n; missing files leave their fields empty.
    void OnInitDialog(int32_t record);
    // The text of a value field (tests and the data box's copy).
    std::string FieldText(int32_t id) const;
    int32_t OnOK();
};
