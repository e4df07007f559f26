// The chart instant as the user sets it: "Set Date and Time" (dialog 122):
// static or clock time, local time or UT, the recent dates, the display
// formats and automatic daylight saving; and "Daylight Saving Time Setup"
// (dialog 496), the rule.
//
// Nothing is stored before OK: the clock-mode radios only switch the
// fields, and the rule edited in dialog 496 is a copy that dialog 122's OK
// stores with everything else. A refused field leaves every setting as it
// was.
#pragma once

#include <QDialog>
#include <cstdint>

#include "settings/stored_settings.h"
#include "settings/view_params.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

inline constexpr int32_t kRecentDatesUsed = 14;   // entries of the recent list in use

// Delta T (TT - UT) in days for a year, by the dialog's two formulae.
double DeltaTDaysForYear(int32_t year);

// The recent-date list and the days of a month are animation_dialogs.h's
// (AddRecentDate, DaysInMonth), shared with the animation dialogs.

// A field read as an unsigned whole number: leading blanks, then digits
// (what follows them is ignored). False for anything else, a sign included.
[[nodiscard]] bool ParseUnsignedField(const QString& text, int32_t* value);

class CSetDateAndTimeDlg : public QDialog {
public:
    explicit CSetDateAndTimeDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    void OnUsePcClock();
    void OnUseStaticTime();
    void OnSelchangeRecentDate();
    void OnSetDstDates();

    DstRule pendingRule;   // the rule OK stores; dialog 496 edits it

private:
    void EnableDateFields(bool enable);
    void ShowDate(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute);

    QRadioButton* clock_ = nullptr;      // 1015
    QRadioButton* static_ = nullptr;     // 1016
    QComboBox* month_ = nullptr;         // 3502
    QLineEdit* day_ = nullptr;           // 3503
    QLineEdit* year_ = nullptr;          // 3504
    QLineEdit* hour_ = nullptr;          // 3505
    QLineEdit* minute_ = nullptr;        // 3506
    QRadioButton* local_ = nullptr;      // 3513
    QRadioButton* ut_ = nullptr;         // 3514
    QComboBox* recent_ = nullptr;        // 1225
    QCheckBox* dst_ = nullptr;           // 3507
    QRadioButton* h12_ = nullptr;        // 3512
    QRadioButton* h24_ = nullptr;        // 3511
    QRadioButton* formats_[3] = {};      // 3508 M/D/Y, 3509 D/M/Y, 3510 Y/M/D
    QCheckBox* asteroids_ = nullptr;     // 1001
};

class CDaylightSavingTimeSetupDlg : public QDialog {
public:
    // rule is read by OnInitDialog and written by a successful OnOK only.
    CDaylightSavingTimeSetupDlg(DstRule* rule, QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    void OnUseDayOfWeek();
    void OnUseSpecificDate();

private:
    void EnableMode(bool specificDate);

    DstRule* rule_;
    QRadioButton* weekdayMode_ = nullptr;   // 3700
    QRadioButton* dateMode_ = nullptr;      // 3701
    QComboBox* ordinal_[2] = {};            // 3600 / 3610
    QComboBox* weekday_[2] = {};            // 3601 / 3611
    QComboBox* weekMonth_[2] = {};          // 3602 / 3612
    QLineEdit* weekHour_[2] = {};           // 3603 / 3613
    QComboBox* dateMonth_[2] = {};          // 3500 / 3510
    QLineEdit* dateDay_[2] = {};            // 3501 / 3511
    QLineEdit* dateHour_[2] = {};           // 3502 / 3512
};

// "Set Date / Time...": runs dialog 122; after OK writes the view partially,
// recomputes the solar system, redraws and rebuilds the caption.
void OnSetDateTime();
