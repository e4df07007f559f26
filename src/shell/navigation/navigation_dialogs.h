// The field navigation dialogs: "Set Field Size" (129), "Set Center
// Coordinates" (113) with its keypad and "Precess" button, "Select Epoch"
// (130), "Zoom / Preset Field Options" (187), "Zoom Field?" (186) and "Pan
// Overlap" (198).
//
// Each dialog is built by the command that runs it, initialised with
// OnInitDialog and run through RunModalDialog; its controls carry their
// numbers as object names, so tests set them and call the handlers as a user
// would. OnOK validates every field first and stores nothing until all pass;
// a rejected field shows its message, is focused with its text selected, and
// the dialog stays open (OnOK then returns 0). None of them redraws: the
// command that opened it decides what follows.
#pragma once

#include <QDialog>
#include <cstdint>

class QLineEdit;

// Result of an OnOK that kept the dialog open.
inline constexpr int32_t kDialogStaysOpen = 0;

// "Set Field Size": entry 3600, current field 3601, presets 3520-3540,
// keypad 3500-3513, "height" 3700 / "width" 3701.
class CSetFieldSizeDlg : public QDialog {
public:
    explicit CSetFieldSizeDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnPreset(int32_t radioId);
    void OnKeypad(int32_t buttonId);
    int32_t OnOK();
    int32_t OnCancel();
};

// "Set Center Coordinates": RA 3600, Dec 3601, "Load Current" 3602,
// "Precess" 3603, keypad 3500-3514, "Edit  RA" 3515, "Edit  Dec" 3516. The
// keypad types into the field g_centreEntryField names (4 RA, 5 Dec).
class CSetCenterCoordinatesDlg : public QDialog {
public:
    explicit CSetCenterCoordinatesDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnLoadCurrent();
    void OnPrecess();
    void OnKeypad(int32_t buttonId);
    void OnEditRa();
    void OnEditDec();
    int32_t OnOK();
    int32_t OnCancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// "Select Epoch": the equinox of typed coordinates (3600), 1600 to 2100.
class CSelectEpochDlg : public QDialog {
public:
    explicit CSelectEpochDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    int32_t OnCancel();
};

// "Zoom / Preset Field Options": Auto Zoom 3610 (radios 3500-3502), Auto Mooz
// 3611 (radios 3600-3602), "Confirm Before Zooming" 3612, preset field sizes
// 3700 and 3701.
class CZoomPresetFieldOptionsDlg : public QDialog {
public:
    explicit CZoomPresetFieldOptionsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnRadio(int32_t radioId);
    int32_t OnOK();
    int32_t OnCancel();
};

// "Zoom Field?": Yes (OK) or No, and "Do not confirm anymore" (3500), which
// both answers store in GlobalParams.confirmZoom.
class CZoomFieldDlg : public QDialog {
public:
    explicit CZoomFieldDlg(QWidget* parent = nullptr);
    int32_t OnOK();
    int32_t OnCancel();
};

// "Pan Overlap": nine overlap radios 3500-3506, 3508, 3509 (no 0.7).
class CPanOverlapDlg : public QDialog {
public:
    explicit CPanOverlapDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    int32_t OnCancel();
};

// "Zoom Field?" as the chart view's drag zoom asks it; 1 to zoom.
int32_t ConfirmZoomField();
