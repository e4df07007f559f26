// The shell's own dialogs: the exit question, About, and the choice of
// toolbars. Each is built and initialised by its command handler and run
// through RunModalDialog (platform/modal_dialogs.h), so tests answer them by
// setting their controls and calling their handlers. Controls carry their
// numbers as object names.
#pragma once

#include <QDialog>
#include <cstdint>

class QRadioButton;
class QCheckBox;

// "Exit Orvantis": save the settings? Yes, No or Cancel, and the exit-save
// mode (3500 ask each time, 3501 always save, 3502 never save), which every
// way out stores in GlobalParams.exitSaveMode, Cancel included.
class CExitOrvantisDlg : public QDialog {
public:
    explicit CExitOrvantisDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();       // Yes: kDialogOk
    int32_t OnNo();       // No: kDialogNo
    int32_t OnCancel();   // Cancel or Esc: kDialogCancel
    void SelectMode(int32_t mode);

private:
    void StoreMode();
    QRadioButton* modes_[3] = {};
};

// The About box's text: the program's name and the data sources exactly as
// the NOTICE file lists them.
QString AboutText();

// "About Orvantis": the program's name, version and the credits of its data.
class CAboutOrvantisDlg : public QDialog {
public:
    explicit CAboutOrvantisDlg(QWidget* parent = nullptr);
};

// "Toolbars": one check box per toolbar (3500-3509 in the order of
// GlobalParams.toolbarShown).
class CToolbarsDlg : public QDialog {
public:
    explicit CToolbarsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();       // stores the ten check states
    int32_t OnCancel();
    void SetChecked(int index, bool checked);

private:
    QCheckBox* boxes_[10] = {};
};

// The exit-save decision: the dialog is asked when the mode is 0 or the exit
// came from "Exit with Prompt"; otherwise mode 2 means No (7) and mode 1 Yes (6).
inline constexpr int32_t kExitAnswerYes = 6;
enum ExitDecision : int32_t {
    kExitAskDialog = 0,
    kExitSaveFull = 1,     // Yes
    kExitSavePartial = 2,  // No
};
ExitDecision DecideExitSave(int32_t exitSaveMode, bool exitWithPrompt);
