// The two dialogs that set up an animation: "Animation" (the step, from the
// step button) and "Animation Parameters" (mode, trails, frame limits, the
// least time between frames, the step and the starting date and time).
//
// Both are built, initialised with OnInitDialog and run through
// RunModalDialog; controls carry their numbers as object names. OnOK checks
// every field in order and stores nothing until all pass (the first bad
// field gets its message and the focus, and OnOK returns kOkKeptOpen); the
// clock radios of Animation Parameters take effect on OK only, so Cancel
// changes nothing. Writes g_animStep and its parts in ViewParams,
// ViewParams.animationMode, animAutoUpdate, animShowTrails, usePcClock,
// dateEntryInUt and chartJd, GlobalParams.animStop*/animLoop*/animDelayMs,
// g_deltaT and the recent-date list.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "settings/stored_settings.h"

// Result of an OnOK that kept the dialog open.
inline constexpr int32_t kOkKeptOpen = 0;

// Most entries the recent-date list keeps.
inline constexpr int32_t kRecentDateLimit = 14;

// Puts date first in the recent-date list (every entry one place down, the
// 14th falling off a full list) unless the list is not empty and every entry
// equals date in all five fields. A date equal to some entries only is added
// again at the head. Returns true when the date was added.
bool AddRecentDate(const AnimationRecentDate& date);

// Days in the month (1-12) of the year: February has 29 in years divisible
// by 4 other than 1900 and 2100 (the dialogs take 1900 to 2100 only).
int32_t DaysInMonth(int32_t year, int32_t month);

// "Animation": the step as days 3500, hours 3501, minutes 3502 (3503, the
// seconds, is neither filled nor read).
class CAnimationDlg : public QDialog {
public:
    explicit CAnimationDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    int32_t OnCancel();
};

// "Animation Parameters": the controls of the table in the user manual,
// numbered 3600/3601 (mode), 3700 (auto update), 3701 (trails), 3610-3612
// and 3620-3622 (stop and loop limits), 1347 (least time between frames),
// 3510-3512 (step), 1015/1016 (clock), 3502-3506 (date), 3513/3514 (Local
// Time / UT), 1225 (previously selected dates).
class CAnimationParametersDlg : public QDialog {
public:
    explicit CAnimationParametersDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnStopAfter();
    void OnLoopAfter();
    void OnClockChoice();
    void OnRecentDate(int index);
    void OnModeChoice();
    void OnAutoUpdate();
    int32_t OnOK();
    int32_t OnCancel();
};
