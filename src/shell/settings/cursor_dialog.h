// "Select Cursor" (dialog 163): the 24 chart cursor shapes as buttons that
// draw their shape, and "Use static white cursor color". A click shows the
// shape as the pointer at once; the command puts the old one back after
// Cancel.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <cstdint>

class QCheckBox;

// One shape button; its shape is its number minus 3500. The button of the
// chosen style is drawn sunken, the others flat.
class CCursorShapeButton : public QPushButton {
public:
    CCursorShapeButton(int32_t style, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t style_;
};

class CSelectCursorDlg : public QDialog {
public:
    explicit CSelectCursorDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    // Every command of the dialog: the box's state becomes the option; a
    // shape button (3500-3523) becomes the style and the pointer.
    void OnCommand(int32_t id);
    int32_t OnOK();

private:
    CCursorShapeButton* buttons_[24] = {};
    QCheckBox* white_ = nullptr;   // 3600
};

// Loads Cursors.chart from GlobalParams.cursorStyle and cursorStyleOption
// and shows it over the chart view.
void ApplyChartCursor();

// "Cursor Style...": the dialog; Cancel restores style, option and pointer.
void OnCursorStyle();
