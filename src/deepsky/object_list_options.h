// "Observing List Options" (command 33189): two flags of the global
// parameter file, "Blank line between entries" (GlobalParams.obsListOption)
// and "Show alternate designations" (GlobalParams.obsListShowAlternates, the
// field beside it, named after the box's control number). They are kept
// for the file's other users; no list of this program reads them. The file
// is written with the other global settings, not here.
#pragma once

#include <QDialog>

class CObservingListOptionsDlg : public QDialog {
public:
    explicit CObservingListOptionsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnOK();
    void OnCancel() { done(2); }
};

// Runs the dialog modal.
void RunObservingListOptions(QWidget* parent);
