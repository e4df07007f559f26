// The telescope setup dialogs: "Comm Setup" (118), the static-time warning
// shown before connecting (539) and "Terminating Telescope Link" (552).
//
// Each is built by the command that runs it, initialised with OnInitDialog
// and run through RunModalDialog; controls carry their numbers as object
// names, so tests set them and call the handlers as a user would.
#pragma once

#include <QDialog>
#include <cstdint>

// Result of an OnOK that kept the dialog open.
inline constexpr int32_t kScopeDialogStaysOpen = 0;

// "Comm Setup": device type list 3600, port list 3500 ("COM1".."COM8"), the
// port's device path 3502, baud rate 3501 with presets 3510-3513, data bits
// 3506, stop bits 3520-3522 ("1", "1.5", "2"), parity 3530-3532 ("None",
// "Odd", "Even"). In its connect form the OK button reads "Connect" and the
// caption "Connect To Scope".
class CCommSetupDlg : public QDialog {
public:
    explicit CCommSetupDlg(bool connectForm, QWidget* parent = nullptr);
    void OnInitDialog();
    // Shows the device path of the port chosen in the list.
    void OnPortChanged();
    // Puts a preset into the baud edit (3510-3513: 2400, 4800, 9600, 14400).
    void OnBaudPreset(int32_t buttonId);
    // Stores the fields into the record of the chosen type in table order,
    // each as it is read; a bad number shows its message, focuses the baud
    // field and keeps the dialog open. The chosen type becomes the selected
    // one and gets the Select Interface check mark.
    int32_t OnOK();
    int32_t OnCancel();
};

// The static-time warning: "Yes, set time to system clock" (3500, checked
// at first) and "Close". Closing with the box checked makes the chart time
// follow the PC clock.
class CStaticTimeWarningDlg : public QDialog {
public:
    explicit CStaticTimeWarningDlg(QWidget* parent = nullptr);
    int32_t OnClose();
};

// "Options for %s Interface": the goto form (types 0-3) or, with the
// Digital Readout and target groups, the encoder form (types 4-7, 9, 10).
// "Show Field Marker" 3507, diameter 3520, "Pixels"/"Arc-minutes"
// 3521/3522, "Use Eyepiece Field" 3515, "Lock Onto Telescope" 3508, margin
// 3509-3514 (0..25 %), poll interval 3600-3605 (100..600 ms), local sync
// radius 3530; encoder form: readout 3500-3504, target 3606/3607.
class CScopeOptionsDlg : public QDialog {
public:
    CScopeOptionsDlg(int32_t deviceType, bool encoderForm, QWidget* parent = nullptr);
    void OnInitDialog();
    // Enables the marker controls as the check boxes ask.
    void UpdateEnables();
    // Takes the settings in table order as each is read; a failed check
    // shows its message, focuses the field and keeps the dialog open.
    int32_t OnOK();
    int32_t OnCancel();

private:
    int32_t type_;
    bool encoderForm_;
};

// "Terminating Telescope Link": four lines of text and OK.
class CTerminatingTelescopeLinkDlg : public QDialog {
public:
    explicit CTerminatingTelescopeLinkDlg(QWidget* parent = nullptr);
};

// Runs the link-lost dialog modally (the idle handler, before the link closes).
void ShowTerminatingLinkDialog();
