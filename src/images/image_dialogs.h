// The Image Adjustment dialog: brightness (slider 1220, -100..100) and
// contrast (slider 1221, -120..120) of the survey image, applied live by
// the painter, and the hot-key increments (edits 1229 and 1230, 1..20).
//
// Built by the command that runs it, initialised with OnInitDialog and run
// through RunModalDialog; controls carry their numbers as object names.
#pragma once

#include <QDialog>
#include <cstdint>

class QSlider;

class CImageAdjustmentDlg : public QDialog {
public:
    explicit CImageAdjustmentDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    // A slider moved to value. The chart is redrawn when the thumb is let go
    // (kRedrawAlways), on keys and clicks when the value changed
    // (kRedrawIfChanged), never during a drag (kRedrawNever).
    enum RedrawRule : int { kRedrawNever, kRedrawAlways, kRedrawIfChanged };
    void OnSliderMoved(QSlider* slider, int value, RedrawRule rule);
    void OnDefault();
    // Validates the increments; 0 keeps the dialog open after a message.
    int32_t OnOK();
    int32_t OnCancel();
};
