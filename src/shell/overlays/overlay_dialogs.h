// The dialogs behind the field-of-view overlays: the Telrad ring diameters,
// choosing an eyepiece and how its circle is shown.
//
// Every control carries its number as its object name ("3500"), so tests
// and the focus helpers find it. OnInitDialog copies the settings into the
// controls; OnOK validates, stores and ends the dialog (it stays open on a
// refused value, with the message shown and the field selected).
#pragma once

#include <QDialog>
#include <cstdint>

class QLineEdit;
class QRadioButton;
class QLabel;
class QPushButton;

// The number a dialog field holds: at most maxChars characters are read and
// one decimal number is taken from their start, as the old field parser did.
// False when there is none, or it is not finite.
[[nodiscard]] bool ParseDialogNumber(const QString& text, int maxChars, float* value);

// "Telrad Ring Diameters" (dialog 449): the three ring diameters in arc
// minutes (3500 inner, 3501 middle, 3502 outer).
class CTelradRingDiametersDlg : public QDialog {
public:
    explicit CTelradRingDiametersDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    // Stores the three rings only when all pass: numbers, the inner ring
    // above 0 (a middle or outer ring of 0 or less is not drawn).
    int32_t OnOK();
    QLineEdit* field(int i) const { return fields_[i]; }

private:
    QLineEdit* fields_[3] = {};
};

// "Eyepiece View Options" (dialog 128): movable or centred circle, and for
// the centred circle whether choosing an eyepiece sets the field size.
class CEyepieceViewOptionsDlg : public QDialog {
public:
    explicit CEyepieceViewOptionsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    QRadioButton* radio(int id) const;

private:
    void UpdateFieldChoice();
};

// "Select Eyepiece" (dialog 162): one radio per eyepiece with its
// magnification and true field for the telescope in use.
class CSelectEyepieceDlg : public QDialog {
public:
    explicit CSelectEyepieceDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    void OnClickEyepiece(int row);
    void OnDoubleClickEyepiece(int row);
    void OnNone();
    void OnOptions();
    QRadioButton* radio(int row) const { return radios_[row]; }
    QLabel* magText(int row) const { return mags_[row]; }
    QLabel* fieldText(int row) const { return fieldTexts_[row]; }
    void OnEditList();
    void OnScopeFocalLength();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillRows();
    void ApplySelection();   // true field and the centred circle's field rule
    QRadioButton* radios_[20] = {};
    QLabel* mags_[20] = {};
    QLabel* fieldTexts_[20] = {};
    QLabel* focalText_ = nullptr;
};

// True when eyepiece row can be chosen with the telescope in use: it is in
// the list and both focal lengths are above 0.
bool EyepieceSelectable(int row);
// The true field of eyepiece row in arc seconds (apparent x 3600 / telescope
// focal length x eyepiece focal length); 0 for a row that is not selectable.
float EyepieceTrueFieldArcsec(int row);

// The telescope focal length as dialogs show it: "%.1f mm", "%.1f cm" or
// inches with a double quote, by GlobalParams.focalLengthUnits.
QString FormatScopeFocalLength();

// The Select Eyepiece command: the dialog, then the circle centred, placed
// or erased as the choice says. Cancel with the telescope unchanged puts the
// selection and the view options back.
void OnSelectEyepiece();
// "Set Circle Diameters...": the Telrad dialog; on OK the parameter file is written.
void OnSetCircleDiameters();

// "Telescope Focal Length" (dialog 101): nine telescopes with a description
// (3520 + i), a focal length (3500 + i) and a select radio (3600 + i), and
// the units (1065 inches, 1066 mm, 1067 cm). It edits a copy: the focal
// lengths, the selection and the units reach GlobalParams only on OK, which
// also rewrites scopenames.lis.
class CTelescopeFocalLengthDlg : public QDialog {
public:
    explicit CTelescopeFocalLengthDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    void OnSelectTelescope(int row);
    // A unit radio: refused (the old radio checked again) when the selected
    // row does not hold a valid focal length.
    void OnUnits(int units);
    QLineEdit* focalEdit(int row) const { return focal_[row]; }
    QLineEdit* nameEdit(int row) const { return names_[row]; }
    QRadioButton* selectRadio(int row) const { return select_[row]; }
    QRadioButton* unitRadio(int units) const { return units_[units]; }

private:
    bool CheckSelectedRow();
    void StoreRows();
    void ShowRows();
    QLineEdit* focal_[9] = {};
    QLineEdit* names_[9] = {};
    QRadioButton* select_[9] = {};
    QRadioButton* units_[3] = {};
    int16_t unitsInUse_ = 0;
    int16_t selected_ = 0;
    float focalMm_[9] = {};
};

// "Eyepiece Data" (dialog 126): twenty rows of name (3520 + i), focal length
// (3540 + i), apparent field (3560 + i), true field (3580 + i) and the radio
// pair "App." (3700 + i) / "True" (3720 + i) saying which field is typed.
class CEyepieceDataDlg : public QDialog {
public:
    explicit CEyepieceDataDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    void OnRefresh();
    void OnEnterApparent(int row);
    void OnEnterTrue(int row);
    QLineEdit* edit(int id) const;

private:
    bool Validate();
    QLineEdit* name_[20] = {};
    QLineEdit* focal_[20] = {};
    QLineEdit* apparent_[20] = {};
    QLineEdit* trueField_[20] = {};
    QRadioButton* enterApparent_[20] = {};
    QRadioButton* enterTrue_[20] = {};
};

// "Edit Eyepiece Data...": dialog 126 from the menu.
void OnEditEyepieceData();
// "Edit Telescope Data..." / "&Telescope F.L....": dialog 101 from the menu;
// Cancel puts the units, selection and focal lengths back.
void OnEditTelescopeData();

// "Set Finder Parameters" (dialog 196): four finders with a description
// (3520 + i), a field in degrees (3500 + i) and a select radio (3600 + i).
// OK stores the fields and the selection and rewrites finder.lis.
class CSetFinderParametersDlg : public QDialog {
public:
    explicit CSetFinderParametersDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    void OnSelectFinder(int row);
    QLineEdit* fieldEdit(int row) const { return fields_[row]; }
    QLineEdit* nameEdit(int row) const { return names_[row]; }
    QRadioButton* selectRadio(int row) const { return select_[row]; }

private:
    QLineEdit* fields_[4] = {};
    QLineEdit* names_[4] = {};
    QRadioButton* select_[4] = {};
};

// "CCD/Photo Frame Properties" (dialog 160): five frames, their units, the
// guider options and the mouse use while placing. Opening it reads ccd.lis
// into the dialog only; OK puts the selected frame into the settings in use
// and rewrites ccd.lis.
class CCcdPhotoFramePropertiesDlg : public QDialog {
public:
    explicit CCcdPhotoFramePropertiesDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    QLineEdit* edit(int id) const;
    QRadioButton* radio(int id) const;

private:
    void ShowDefaults();
};

// "Select Finder...": dialog 196, and a redraw after OK.
void OnSelectFinder();
// "CCD Properties...": dialog 160.
void OnCcdProperties();
