// "Readout Bar Options" (dialog 249): where the readout bar stands, which
// of its nine fields it shows in what order, the atlas edition of the page
// field, its text colour and font; and "Window Caption" (dialog 180): the
// clock values of the main window's caption.
//
// The order exists only in the dialog's number labels until OK. Text colour
// and font take effect at once (their choosers store them).
#pragma once

#include <QDialog>
#include <cstdint>

#include "settings/global_params.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

inline constexpr int32_t kReadoutFieldCount = 9;

class CReadoutBarOptionsDlg : public QDialog {
public:
    explicit CReadoutBarOptionsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    void OnHide();
    void OnTop();
    void OnBottom();
    // Numbers the field (code 0-8) next, unless it has a number or all nine do.
    void OnFieldButton(int32_t code);
    void OnDefault();
    void OnClearAll();
    void OnTextColor();
    void OnFont();
    QLabel* orderLabel(int32_t code) const { return labels_[code]; }

    int32_t assignedCount = 0;   // fields that carry a number, 0-9

private:
    void EnableFields(bool enable);

    QRadioButton* placement_[3] = {};   // 3504 Hide, 3505 Top, 3506 Bottom
    QRadioButton* edition_[2] = {};     // 3700 1st, 3701 2nd
    QPushButton* fields_[kReadoutFieldCount] = {};   // 3600-3608
    QLabel* labels_[kReadoutFieldCount] = {};        // 3620-3628
    QPushButton* default_ = nullptr;    // 1051
    QPushButton* clearAll_ = nullptr;   // 1278
    QPushButton* textColour_ = nullptr; // 1014
};

class CWindowCaptionDlg : public QDialog {
public:
    explicit CWindowCaptionDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();

private:
    QCheckBox* boxes_[4] = {};   // 3500 date, 3501 LT, 3502 UT, 3503 ST
};

// "Readout Bar...": after OK hides the bar when no field is numbered, redraws.
void OnReadoutBarOptions();
// "Caption Bar...": after OK redraws, which rebuilds the caption.
void OnCaptionBarOptions();
