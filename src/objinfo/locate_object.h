// Locate Object: the Enter Object Designation dialog with its ten-entry
// history, the name resolver and the command that centres the chart on the
// object found, makes it the go-to target and opens its data box.
//
// Reads and writes g_locateHistory and GlobalParams.findHistoryCount (saved
// with global.ovp), the chart centre and g_gotoTargetRa / g_gotoTargetDec.
#pragma once

#include <QDialog>
#include <cstdint>

class QComboBox;
class QPushButton;
class CommandRegistry;

// Field | Locate Object, the command this subsystem connects.
inline constexpr int32_t kCmdLocateObject = 32826;

inline constexpr int32_t kDesignationChars = 21;
extern char g_enteredDesignation[kDesignationChars + 1];

class CEnterObjectDesignationDlg : public QDialog {
public:
    explicit CEnterObjectDesignationDlg(QWidget* parent = nullptr);
    // 1: the default button reads "OK" (the database commands); 0 "Locate".
    int32_t okButtonMode = 0;

    // Fills the list from the history and shows entry 0 (on opening).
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

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetText(const QString& text);
};

// Moves g_enteredDesignation to the front of the history (an equal entry
// moves up; a new one pushes the oldest of ten out).
void AddToLocateHistory();

// Resolves a name (at most 21 characters) to a J2000 position and the kind of
// data box of the object. Returns 1 when found. The rows, in order, on the
// normalised name: "VS" GCVS designation (when gcvs.bin is present), "NSV"
// number (when nsv.bin is present), "ADS" number (only its digits count; not
// found ends the search), SAO, HD, GSC (zone files only), PPM, HIP, TYC
// (a digit after a star prefix that finds nothing ends the search), common
// names, the auxiliary deep-sky file, deep-sky designations, Sun, Moon,
// planets and satellites, then the objects of the enabled user data files by
// their designation as typed (the first definition holding it).
[[nodiscard]] int32_t ResolveObjectName(const char* text, float* ra, int32_t* dec, int32_t* kind);

// The Locate Object command.
void LocateObjectByName();

// Connects the commands of object information (Locate Object, Locate Double).
void ConnectObjInfoCommands(CommandRegistry& registry);
