// The survey-image dialogs:
// - "Image Adjustment": brightness (slider 1220, -100..100) and contrast
//   (slider 1221, -120..120) of the survey image, applied live by the
//   painter, and the hot-key increments (edits 1229 and 1230, 1..20);
// - "RealSky / DSS Options": where the plates are read from (the hard-drive
//   folder, and the disc's drive letter with the folder it is mounted at);
// - "Image Options": the survey asked for by downloads;
// - "Select RealSky Plate": the choice among overlapping plates.
// The two option dialogs also set the colour of stars over an image ("Set
// Star Color" 1093) and copy the screen bitmap to a file ("Save As Bitmap
// File" 1094).
//
// Built by the command that runs them, initialised with OnInitDialog and run
// through RunModalDialog; controls carry their numbers as object names.
#pragma once

#include <QDialog>
#include <cstdint>

#include "platform/colour_ref.h"

class QSlider;

// The colour chooser of "Set Star Color": true with *chosen on OK. Tests
// replace it; with no screen it answers Cancel.
extern bool (*g_chooseStarColour)(COLORREF initial, COLORREF* chosen);

// "Set Star Color": asks first in night vision, then sets colour 198 of the
// active screen set (the option commands keep or undo it). With
// offerCustomColours (RealSky / DSS Options) the chooser offers the 16
// custom colours of custcolors.dat when it can be read.
void SetStarColourOverImages(bool offerCustomColours = false);
// "Save As Bitmap File": copies "rs$tmp_s.bmp" to a file the user names.
void SaveSurveyBitmapAs();

class CRealSkyDssOptionsDlg : public QDialog {
public:
    explicit CRealSkyDssOptionsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnBrowse();
    // "Browse" 1095: the folder the CD-ROM drive's disc is mounted at (edit 3601).
    void OnBrowseDriveFolder();
    int32_t OnOK();
    int32_t OnCancel();
};

class CImageOptionsDlg : public QDialog {
public:
    explicit CImageOptionsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    int32_t OnCancel();
};

class CSelectRealSkyPlateDlg : public QDialog {
public:
    explicit CSelectRealSkyPlateDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
};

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
