// "Text Fonts and Colors" (dialog 549): the 17 chart fonts of one device
// and the text colours (elements 130-147) of one colour set. Fonts are
// written to the device's font file as they are chosen; colours change the
// live set at once and OK writes the colour sets into default.ovi. Cancel
// undoes nothing.
#pragma once

#include <QDialog>
#include <cstdint>

class QPushButton;
class QRadioButton;

inline constexpr int32_t kTextColourCount = 18;    // elements 130-147
inline constexpr int32_t kFirstTextColour = 130;

class CTextFontsAndColorsDlg : public QDialog {
public:
    // editedSet 1-5, fontDevice 0 screen, 1 printer, 2 clipboard.
    CTextFontsAndColorsDlg(int32_t editedSet, int32_t fontDevice, QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    // A radio 3701-3705: the set and device it stands for.
    void OnSelectSet(int32_t radioId);
    // A font button (3500-3514, 3516, 3517).
    void OnFontButton(int32_t controlId);
    // A swatch click (3600-3617).
    void OnSwatch(int32_t controlId);
    void OnLoadDefaults();

    // The font a button edits for a device; -1 for no such button.
    static int32_t FontForButton(int32_t controlId, int32_t device);

    int32_t editedSet() const { return editedSet_; }
    int32_t fontDevice() const { return fontDevice_; }
    QPushButton* swatch(int32_t i) const { return swatches_[i]; }

private:
    void Relabel();
    void PaintSwatches();
    void ChooseTextColour(int32_t element, bool redraw);
    bool EditingActiveSet() const;

    int32_t editedSet_;
    int32_t fontDevice_;
    QPushButton* titleFont_ = nullptr;    // 3516
    QPushButton* legendFont_ = nullptr;   // 3517
    QPushButton* swatches_[kTextColourCount] = {};
    QRadioButton* radios_[5] = {};        // 3701-3705
};

// Runs the dialog on a colour set and font device (the Fonts buttons of the
// print and clipboard options: set 1 device 1, set 2 device 2), after
// reloading the printer and clipboard fonts from their files.
void RunTextFontsDialog(int32_t set, int32_t device);
// "Fonts...": the dialog on the active screen set and the screen fonts.
void OnTextFontsAndColors();
