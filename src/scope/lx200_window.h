// The goto control window of the LX200, AstroPhysics and NexStar types
// (CLX200Win): a small floating frame with no content of its own (its
// client area is black) and a menu of hand-control commands, and the
// dialogs behind that menu: "Current Scope Position", "Focus Control" and
// "Tracking Rate" (LX200 and AstroPhysics).
//
// Globals: g_scopeControlWnd, the open window or null. The window stores its
// position and size in the device record of its type; it hands the keyboard
// focus back to the main frame after every command.
#pragma once

#include <QDialog>
#include <QWidget>
#include <cstdint>

class CLX200Win : public QWidget {
public:
    explicit CLX200Win(int32_t deviceType, QWidget* parent = nullptr);
    ~CLX200Win() override;

    void OnMove();
    void OnSlew();
    void OnShowField();
    void OnCoords();
    void OnFocus();
    void OnFrequency();
    void OnLatLong();
    void OnDateTime();

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void StoreRect();
    int32_t type_;
};

extern CLX200Win* g_scopeControlWnd;

// (Re)creates the control window of GlobalParams.scopeType at its stored
// rectangle; 1, or 0 when it could not be created.
[[nodiscard]] int32_t CreateScopeControlWindow();
// Destroys the control window if open.
void DestroyScopeControlWindow();

// "Current Scope Position": the telescope's RA and Dec, "Show Field" and "Close".
class CScopePositionDlg : public QDialog {
public:
    explicit CScopePositionDlg(QWidget* parent = nullptr);
    void OnShowField();
};

// "Focus Control": "Slow"/"Fast" 3500/3501, "&IN" 3502, "&OUT" 3503, "&STOP" 3504.
class CFocusControlDlg : public QDialog {
public:
    explicit CFocusControlDlg(QWidget* parent = nullptr);
    void OnSpeed(bool fast);
    void OnIn();
    void OnOut();
    void OnStop();
    bool focusing() const { return focusing_; }

private:
    void Toggle(const char* command);
    bool focusing_ = false;
};

// "Tracking Rate" (LX200): the drive frequency edit 3500 ("%.1f"), "+ 0.1"
// 3501, "- 0.1" 3502, presets "60.1 Sidereal" 3503, "60.0 Solar" 3504,
// "57.9 Lunar" 3505. The steps work in whole tenths, so the stored value
// never leaves 56.4 .. 60.1.
class CTrackingRateDlg : public QDialog {
public:
    explicit CTrackingRateDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnStep(int32_t tenths);
    void OnPreset(float hz);
    int32_t OnOK();
    int32_t OnCancel();
};

// The drive frequency after a step of tenths (+1 or -1) within 56.4 .. 60.1 Hz.
float StepDriveFrequency(float hz, int32_t tenths);
