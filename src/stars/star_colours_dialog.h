// "Set Star Colors": the 14 spectral-class colours (elements 101-114) of the
// screen set of the current colour mode or of the printer set, shown as a bar
// of 14 cells with one chooser button per class. Edits the style set in
// place; the Set Star Colors command undoes the edits on Cancel.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <cstdint>

// The colour bar: 14 cells, each 1/14 of the width (integer division, so a
// strip may stay unpainted at the right), in elements 101-114 of its set.
class CStarColorBarButton : public QPushButton {
public:
    explicit CStarColorBarButton(QWidget* parent = nullptr);
    int32_t colourSet = 3;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CSetStarColorsDlg : public QDialog {
public:
    explicit CSetStarColorsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnScreen();
    void OnPrinter();
    // Class button 3600 + index: runs the colour chooser on element 101 + index;
    // a screen colour is copied into the active set and the chart redrawn.
    void OnClassButton(int32_t index);
    int32_t OnOK();
    // Asks before closing; No keeps the dialog (and the edits) open.
    int32_t OnCancel();
    // Esc and the close box are Cancel: the same question, and No keeps the
    // dialog open.
    void reject() override;
    int32_t editedSet() const { return editedSet_; }

private:
    CStarColorBarButton* bar_ = nullptr;
    int32_t editedSet_ = 3;
};
