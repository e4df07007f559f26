// The option dialogs of variable stars ("Variable Star Options", GCVS and
// NSV) and double stars ("Double Star Options", WDS).
//
// Controls are named by their numbers (QObject names "3500" ...), so tests
// and the focus helper reach them as the design's dialog items. Both run
// through RunModalDialog from the Stars menu's Variables and Double Stars
// commands (shell/document_commands.cpp), whose handlers snapshot what the
// Auto / Manual buttons change at once and put it back on Cancel.
// User-interface thread only.
#pragma once

#include <QDialog>
#include <cstdint>

// The faint limit a star option dialog edits, as it was when the dialog
// opened (Manual after Auto puts it back).
extern int32_t g_savedFaintMag;

// "Variable Star Options" (template 182). Edits ViewParams.varShowGcvs,
// showNsv, the label flags, symbol scaling, the magnitude filter (Auto or
// Manual, limits -2.0 to 25.4) and its reference (minimum, maximum, both).
class CVariableStarOptionsDlg : public QDialog {
public:
    explicit CVariableStarOptionsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnAuto();
    void OnManual();
    void OnHideLabels();
    // Validates the limits in Manual mode first; on an error shows its
    // message, focuses the field and returns 0 with nothing stored.
    int32_t OnOK();
    int32_t OnCancel();
};

// "Double Star Options" (template 184). Edits ViewParams.showDoubleStars,
// the label flags, the separation filter (0.1 to 3600.0 arc seconds) and the
// magnitude filter (Auto or Manual, primary or companion).
class CDoubleStarOptionsDlg : public QDialog {
public:
    explicit CDoubleStarOptionsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnAuto();
    void OnManual();
    // Checks the separations, then (Manual) the magnitudes; stores nothing
    // until every check has passed. On an error: message, focus, 0.
    int32_t OnOK();
    int32_t OnCancel();
};

// "Star Labels" (template 178): the kinds of star labels, the hiding of
// identification labels and the magnitude window of labelled stars (-2.1 to
// 16.0). OK stores nothing until the limits pass.
class CStarLabelsDlg : public QDialog {
public:
    explicit CStarLabelsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    int32_t OnCancel();
};

// "Star Magnitude Limits" (template 179): the star magnitude window (-2.1 to
// 16.0), Auto or Manual (which act at once, as in the option dialogs), 18
// faint-limit presets and the step of the limit hot keys (0.1 to 10.0).
class CStarMagnitudeLimitsDlg : public QDialog {
public:
    explicit CStarMagnitudeLimitsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnAuto();
    void OnManual();
    void OnPreset(int32_t id);
    int32_t OnOK();
    int32_t OnCancel();
};

// "Select Star Catalog" (template 177): GSC, Tycho / Hipparcos or Auto Select
// (with its field threshold, 0.5 to 10.0 degrees), the bright-star source,
// USNO-A2.0 display and its source (zone files under a folder, or a text
// list). OK checks everything first and stores only on success.
class CSelectStarCatalogDlg : public QDialog {
public:
    explicit CSelectStarCatalogDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnBrowse();
    void OnUsnoOptions();
    int32_t OnOK();
    int32_t OnCancel();
};

// "USNO-A2.0 Options" (template 450): the USNO magnitude window (-2.1 to
// 30.0), field threshold (0.5 to 4.0 degrees), magnitude choice, unknown
// magnitudes and the magnitude of the smallest disc; the colour swatch shows
// element 26. OK stores nothing until every check passes.
class CUsnoA20OptionsDlg : public QDialog {
public:
    explicit CUsnoA20OptionsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    // "Star Color": the chooser on element 26 of the active screen set, which
    // the chart shows at once (OK copies it into the mode's set, Cancel puts
    // the mode's colour back).
    void OnStarColour();
    int32_t OnOK();
    int32_t OnCancel();
    // Esc and the close box end the dialog as Cancel does, colour undo included.
    void reject() override;

private:
    void PaintSwatch();
};
