// The modeless Move dialog of the LX200 control window (CScopeMoveDlg):
// hand-control moves north, south, east and west at the chosen rate with an
// optional limit, Stop Slew, a slew to typed coordinates and a sync on them.
//
// Controls: RA 3520 and Dec 3521 (plain text; the readout strip writes the
// position under the pointer into them), " &North" 3500, " &South" 3501,
// " &East" 3502, " &West" 3503, " S&top" 3504, rates "Guide" .. "Slew"
// 3505-3508, the limit list 3509 (arc minutes, "None"), "Stop Slew" 3510,
// " Slew to &Coordinates" 3511, "Synchronize" 3512, "Close" 3513.
// Globals: g_scopeMoveDlg (the open dialog or null), g_scopeMoving.
#pragma once

#include <QDialog>
#include <cstdint>

class CScopeMoveDlg : public QDialog {
public:
    explicit CScopeMoveDlg(QWidget* parent = nullptr);
    ~CScopeMoveDlg() override;

    void OnDirection(int32_t direction);   // 1 north, 2 south, 3 east, 4 west
    void OnStopMove();
    void OnRate(int32_t rate);             // 0 Guide .. 3 Slew
    void OnLimitChanged();
    void OnStopSlew();
    void OnSlewToCoordinates();
    void OnSynchronize();
    void OnClose();
    // The running move ended elsewhere (StopScopeSlew).
    void ClearDirection() { direction_ = 0; }
    int32_t direction() const { return direction_; }

protected:
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;   // Enter and Escape do nothing
    void reject() override {}

private:
    bool ReadTarget(float* ra, int32_t* dec);
    int32_t direction_ = 0;
};

extern CScopeMoveDlg* g_scopeMoveDlg;

// Opens the Move dialog at its stored position, unless it is open.
void OpenScopeMoveDialog();
// Writes position texts into the RA and Dec edits of a Move dialog.
void WriteScopeMovePositionTo(QDialog* dialog, const char* raText, const char* decText);
// Writes the readout strip's position texts into the open dialog.
void WriteScopeMovePosition(const char* raText, const char* decText);
