// The dialogs of the encoder boxes: "Encoder System Setup" (192), "Initial
// Telescope Position" (104), "Star Alignment" (191), "Single Point
// Alignment" (446) and "Local Sync" (443, every device type).
//
// Controls carry their numbers as object names; each dialog fills its
// controls in its constructor and reads them in its handlers, so tests set
// them and call the handlers as a user would.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

// Steps 3500 (RA / azimuth) and 3501 (Dec / altitude); output range Min /
// Max 3502 / 3504 (RA row) and 3503 / 3505 (Dec row); "Reverse" 3600 and
// 3601; mount type radios 3506-3509; "Use Single Point Alignment" 3603;
// "Get Steps From Box" 1234 (BBox only), "Send Steps To Box" 1233 (BBox and
// MicroGuider).
class CEncoderSystemSetupDlg : public QDialog {
public:
    explicit CEncoderSystemSetupDlg(int32_t deviceType, QWidget* parent = nullptr);
    // Single point alignment only for the equatorial mounts.
    void OnMountChanged();
    // Reads the fields in order, storing each as it passes; a bad one shows
    // its message, takes the focus and keeps the dialog open.
    int32_t OnOK();
    int32_t OnCancel();
    void OnGetSteps();
    void OnSendSteps();

private:
    int32_t type_;
};

// Radios "Vertical" 3500, "Level" 3501, "Dec = 0" 3502; the Vertical angle
// 3503 and the Level / Dec = 0 angle 3504. OK queries the encoders and sets
// the zenith count.
class CInitialTelescopePositionDlg : public QDialog {
public:
    explicit CInitialTelescopePositionDlg(QWidget* parent = nullptr);
    int32_t OnOK();
    int32_t OnCancel();
};

// The lines of align.lis in list 3500; "Star #1" 3501 and "Star #2" 3502
// take the selected line; the chosen stars show in 3503 and 3504; "Align"
// is the OK button.
class CStarAlignmentDlg : public QDialog {
public:
    explicit CStarAlignmentDlg(QWidget* parent = nullptr);
    // false when align.lis could not be read (the message was shown).
    bool loaded() const { return loaded_; }
    void OnStar(int32_t star);
    int32_t OnOK();
    int32_t OnCancel();

private:
    std::vector<std::string> lines_;
    bool loaded_ = false;
};

// Text only; OK queries the encoders and takes the chart centre as the
// single-point reference.
class CSinglePointAlignmentDlg : public QDialog {
public:
    explicit CSinglePointAlignmentDlg(QWidget* parent = nullptr);
    int32_t OnOK();
    int32_t OnCancel();
};

// Text and "Do not ask for confirmation in the future." (3500).
class CLocalSyncDlg : public QDialog {
public:
    explicit CLocalSyncDlg(QWidget* parent = nullptr);
    int32_t OnOK();
    int32_t OnCancel();
};

// Asks before an alignment dialog is cancelled; true when the user agreed
// (the alignment is then called off with its message).
bool ConfirmAlignmentCancel();
