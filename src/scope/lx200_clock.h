// "Set Telescope Clock" (dialog 142) of the LX200 control window: the
// mount's date, local time and GMT offset, set from the PC clock or typed.
//
// Controls: date 3500 ("MM  DD  YY"), time 3501, GMT offset 3502, "Use
// System Clock" 3503 (the time edit disabled), "Use Entered Value" 3504.
#pragma once

#include <QDialog>
#include <cstdint>

#include "scope/scope_link.h"

// Reads the date, GMT offset and local time from the mount; 0 or the
// failing code after its message.
[[nodiscard]] ScopeStatus ReadScopeClock();

class CSetTelescopeClockDlg : public QDialog {
public:
    explicit CSetTelescopeClockDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnClockChoice(bool systemClock);
    // Checks the three fields, then sends time, GMT offset and date.
    int32_t OnOK();
    int32_t OnCancel();
};
