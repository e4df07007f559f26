// The deep-sky display dialogs: magnitude filter, object types, label
// options, RC3 scale factor, catalogue filter, database options and the
// field-size display classes.
//
// Each dialog is a Qt dialog whose controls carry their numbers as object
// names. The opener builds it, calls OnInitDialog and runs it through
// RunModalDialog; OnOK validates, stores the settings and ends the dialog
// with kDialogOk, or shows the message of the first bad field, focuses that
// field and keeps the dialog open (returning 0). OnCancel stores nothing
// unless its comment says otherwise. The openers (the main frame's commands)
// recompute the flags and redraw afterwards.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// "DSO Magnitude Filter": ViewParams.dsoFilterLow/High, the unknown-magnitude
// flags of types 0-20 and ViewParams.dsoMagStep.
class CDsoMagnitudeFilterDlg : public QDialog {
public:
    explicit CDsoMagnitudeFilterDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    void OnPreset(int32_t id);   // 3504-3523
    void OnAll(bool checked);    // "All" / "None"

private:
    QLineEdit* bright_ = nullptr;
    QLineEdit* faint_ = nullptr;
    QLineEdit* step_ = nullptr;
    std::vector<QCheckBox*> boxes_;   // 3524-3539
};

// "Select Object Types to Display": ViewParams.dsoTypeFilter,
// ViewParams.dsoShowGroupMarker and g_hideAllDsos.
class CSelectObjectTypesToDisplayDlg : public QDialog {
public:
    explicit CSelectObjectTypesToDisplayDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    void OnAllOn();
    void OnAllOff();
    void OnHideAll();

private:
    std::vector<QCheckBox*> types_;   // 3500-3520
    QCheckBox* groupMarker_ = nullptr;
    QCheckBox* hideAll_ = nullptr;
};

// "DSO Label Options": the label settings of ViewParams; OK reloads the
// designation tables. "Undo Manual Positions" empties the moved-label list at
// once; "Set Catalog Priority" opens the priority dialog.
class CDsoLabelOptionsDlg : public QDialog {
public:
    explicit CDsoLabelOptionsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    void OnRangeOnly();
    void OnUndoManualPositions();
    void OnSetCatalogPriority();

private:
    QCheckBox* box(int32_t id) const;
    QLineEdit* brightest_ = nullptr;
    QLineEdit* faintest_ = nullptr;
    QRadioButton* mixedCase_ = nullptr;
    QRadioButton* upperCase_ = nullptr;
    std::vector<QCheckBox*> types_;   // 3600-3620
};

// "RC3 Scale Factor": ViewParams.rc3ScaleFactor (0.3 to 1.000001).
class CRc3ScaleFactorDlg : public QDialog {
public:
    explicit CRc3ScaleFactorDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();

private:
    QLineEdit* factor_ = nullptr;
};

// "Highlight the catalogs you want to turn off": highlighted catalogues are
// off. General mode edits the chart's ViewParams.catalogueOn (entry 93 also
// shows or hides the MAC objects); list mode edits only the database
// utility's g_dsoListCatalogueOn and its filter-active flag.
class CCatalogFilterDlg : public QDialog {
public:
    enum Mode : int32_t { kGeneralMode = 0, kListMode = 1 };
    explicit CCatalogFilterDlg(int32_t mode, QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    void OnAll(bool on);
    QListWidget* list() const { return list_; }

private:
    int32_t mode_;
    int32_t lineCount_ = 0;
    QListWidget* list_ = nullptr;
};

// Reads the names of "catalogs.txt" (at most 157 lines, 49 characters each);
// returns false when the file cannot be opened.
bool ReadCatalogueNames(std::vector<std::string>* names);

// "DSO Display Properties", the thresholds of display classes 1-7 in degrees
// (GlobalParams.dsoFieldLimit, arc seconds).
class CDsoDisplayPropertiesDlg : public QDialog {
public:
    explicit CDsoDisplayPropertiesDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();

private:
    QLineEdit* fields_[8] = {};   // 1-7
};

// "DSO Display Properties" of one object: its display class 0-8 and group
// mask (bits 0-5). The opener sets displayClass and groupMask before
// OnInitDialog and reads them after OK.
class CDsoObjectDisplayPropertiesDlg : public QDialog {
public:
    explicit CDsoObjectDisplayPropertiesDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    int32_t displayClass = 8;
    int32_t groupMask = 0;

private:
    QRadioButton* classes_[9] = {};
    QCheckBox* groups_[6] = {};
};

// "DSO Database Options": the primary mode and groups, the auxiliary file
// and its mode, the primary and MAC switches; observing-list and
// single-target modes are applied at once.
class CDsoDatabaseOptionsDlg : public QDialog {
public:
    explicit CDsoDatabaseOptionsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    void OnPrimaryMode();
    void OnBrowseAuxiliary();
    void OnShowAuxiliary();
    void OnBrowseObservingList();
    void OnObservingListOnly();
    void OnSingleTarget();
    void OnSetThresholds();

private:
    void ShowFileName(QLabel* label, const char* path);
    QRadioButton* modes_[3] = {};
    QCheckBox* groups_[6] = {};
    QRadioButton* auxModes_[2] = {};
    QCheckBox* showAux_ = nullptr;
    QCheckBox* showPrimary_ = nullptr;
    QCheckBox* showMac_ = nullptr;
    QCheckBox* listOnly_ = nullptr;
    QCheckBox* singleTarget_ = nullptr;
    QLabel* auxName_ = nullptr;
    QLabel* listName_ = nullptr;
};
