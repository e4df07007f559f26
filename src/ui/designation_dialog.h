// "Enter Object Designation": the dialog that asks for an object's name,
// with its keypad, catalogue buttons and ten-entry history, shared by Locate
// Object and the deep-sky database commands.
//
// Reads and writes g_locateHistory and GlobalParams.findHistoryCount (saved
// with global.ovp).
#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;
class QPushButton;

inline constexpr int32_t kDesignationChars = 21;
extern char g_enteredDesignation[kDesignationChars + 1];

class CEnterObjectDesignationDlg : public QDialog {
public:
    explicit CEnterObjectDesignationDlg(QWidget* parent = nullptr);
    // 1: the default button reads "OK" (the database commands); 0 "Locate".
    int32_t okButtonMode = 0;

    // Fills the list from the history and shows entry 0 selected, with the
    // focus in the field (on opening).
    void OnInitDialog();
    // Keypad: appends text (digits, letters, '.', '+', '-', blank) within
    // 21 characters; a catalogue button replaces the text; "bs", "clear".
    void OnKeypad(const char* text);
    void OnCatalogue(const char* prefix);
    void OnBackspace();
    void OnClear();
    // OK: the text to g_enteredDesignation; an empty or blank text shows
    // "Enter an object name." and keeps the dialog open. Returns the result.
    int32_t OnOK();

    QComboBox* combo = nullptr;
    QPushButton* okButton = nullptr;

private:
    void SetText(const QString& text);
};

// Moves g_enteredDesignation to the front of the history (an equal entry
// moves up; a new one pushes the oldest of ten out). Locate Object calls it
// only for a name it found.
void AddToLocateHistory();
