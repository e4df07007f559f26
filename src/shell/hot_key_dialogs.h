// "Set Hot Keys" (the list of every command with its key) and "Select Hot
// Key" (a picture of the keyboard, one button per key index, 3500 + index).
#pragma once

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QListWidget;
class CommandRegistry;

inline constexpr int32_t kFirstKeyButton = 3500;

class CSelectHotKeyDlg : public QDialog {
public:
    explicit CSelectHotKeyDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    // A key button was pressed (its control id); the last one wins.
    void OnKeyButton(int32_t id);
    int32_t OnOK();
    int32_t OnCancel();

    int32_t chosenKey = -1;   // control id of the last key pressed, -1 none
    uint8_t chosenFlags = 0;
};

class CSetHotKeysDlg : public QDialog {
public:
    explicit CSetHotKeysDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnSetKey();
    void OnClearKey();
    void OnClearAll();
    void OnDefaults();
    void OnSortList();
    void OnLoad();
    void OnSaveAs();
    void OnNotepad();
    int32_t OnOK();
    int32_t OnCancel();
    void reject() override { (void)OnCancel(); }

    QListWidget* list() const { return list_; }
    const char* fileName() const { return fileName_; }

private:
    void Fill();
    void RestoreSelection(int row, int top);
    QListWidget* list_ = nullptr;
    QCheckBox* sortBox_ = nullptr;
    char fileName_[260] = "";
};

// "Set Hot Keys..." (33067): the dialog, then the accelerators rebuilt.
void OnSetHotKeys();
void ConnectHotKeyCommands(CommandRegistry& registry);
