// "Modify Object Data": the one editor of a deep-sky record. It edits a
// DsoDetailRecord (the caller's copy of g_dsoDetail); its OK is a pure
// function from the form's texts to the record or to the first bad field.
//
// Controls: designations 3500-3502, RA 3503, Dec 3504, type combo 3505,
// magnitude 3506 with band radios 3520-3524, major 3507, minor 3508 with unit
// radios 3530 (arc-min) / 3531 (arc-sec), class 3509, position angle 3510,
// central star magnitude 3511, number of stars 3512, number of galaxies
// 3513, surface brightness 3514, B-V 3515, inclination 3517, radial
// velocity 3518; the read-only shown values 3543-3558; "Precess" 1018,
// "Properties" 1317.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "deepsky/dso_records.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The form as typed.
struct ModifyObjectForm {
    std::string designations[3];
    std::string ra, dec;
    int32_t type = 0;   // combo selection 0-21
    std::string magnitude;
    int32_t band = 0;   // 0 "?", 1 V, 2 B, 3 P, 4 IR
    std::string majorAxis, minorAxis;
    bool arcsec = false;
    std::string classText;
    std::string positionAngle, centralStarMag, numStars, numGalaxies, surfaceBrightness, bMinusV, inclination,
        radialVelocity;
};

struct ModifyObjectResult {
    bool ok = false;
    int32_t field = 0;      // control to focus
    std::string message;    // the message of the first bad field
};

// Reads the form into *detail (only on success; a rejected form leaves the
// record untouched). With positionEditable false the designations, RA and
// Dec are neither read nor stored. An RA of 24h is stored as 0h.
[[nodiscard]] ModifyObjectResult ApplyModifyObjectForm(const ModifyObjectForm& form, bool positionEditable,
                                                       DsoDetailRecord* detail);

// The fields of detail value A, B and the position angle shown for a type.
[[nodiscard]] bool ModifyFieldEnabled(int32_t type, int32_t controlId);

// The initial form of a record (what the dialog shows on opening).
ModifyObjectForm ModifyObjectFormOf(const DsoDetailRecord& detail);

// A blank object at the chart centre (newObject).
void StartBlankDsoObject(DsoDetailRecord* detail);

class CModifyObjectDataDlg : public QDialog {
public:
    explicit CModifyObjectDataDlg(QWidget* parent = nullptr);
    int32_t newObject = 0;
    int32_t positionEditable = 0;
    DsoDetailRecord* detail = nullptr;   // set before OnInitDialog

    void OnInitDialog();
    void EnableFieldsForType(int32_t type);
    void OnPrecess();
    void OnProperties();
    int32_t OnOK();

    ModifyObjectForm ReadForm() const;
    void WriteForm(const ModifyObjectForm& form);
    QLineEdit* edit(int32_t id) const;
    QComboBox* typeCombo = nullptr;
};
