// "Color Mode" (dialog 145): normal colours or one of five night-vision
// colour modes, and the Night Vision command that switches the program's
// colours after it.
#pragma once

#include <QDialog>
#include <cstdint>

class QRadioButton;

// The three colours a night-vision mode (1-5) sets.
struct NightModeColours {
    uint32_t vision;      // GlobalParams.nightVisionColour
    uint32_t highlight;   // GlobalParams.nightBrightColour (stored only)
    uint32_t system;      // GlobalParams.nightSysColour
};
NightModeColours NightColoursOfMode(int32_t mode);

class CColorModeDlg : public QDialog {
public:
    explicit CColorModeDlg(QWidget* parent = nullptr);
    // Proposes the switch: the last night mode in normal colours, else Normal.
    void OnInitDialog();
    int32_t OnOK();
    QRadioButton* radio(int32_t mode) const { return radios_[mode]; }

private:
    QRadioButton* radios_[6] = {};   // 3500 Normal Color, 3501-3505 the night modes
};

// "Night Vision...": refused in chart mode; after a changed choice switches
// the night colours on, or (after a question) back off; redraws and
// refreshes the toolbars.
void OnNightVision();
