// The asteroid list ("List Asteroids", dialog 105), the name-or-number
// prompt ("Enter Asteroid Name or Number", 107) and the elements editor
// ("Asteroid Orbital Elements", 106), with their commands: Locate Asteroid By
// Name (32809), List / Locate Asteroids (32810), asteroid elements Add New
// (32818) and Modify (32819).
//
// The editor stores nothing until every field has passed; its record reaches
// the element file through the atomic writer (solarsys/asteroid_lookup.h),
// so a failed write leaves the old file whole. The list shares
// g_listSelection / g_listSlot (slots 1-18) with the comet list.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class CommandRegistry;

inline constexpr int32_t kCmdLocateAsteroidByName = 32809;
inline constexpr int32_t kCmdListLocateAsteroids = 32810;
inline constexpr int32_t kCmdAsteroidElementsAddNew = 32818;
inline constexpr int32_t kCmdAsteroidElementsModify = 32819;

extern char g_findText[19];   // the last name or number typed in the prompt

// Reads one real number from a dialog's edit control (at most maxChars
// characters of its text, the whole trimmed text a number) and checks lowest
// <= value and, when highest >= 0, value <= highest. 1 with value stored;
// 0 after the unreadable or the range message with the focus on the field.
[[nodiscard]] int ReadRealField(QWidget* dialog, int32_t controlId, double* value, int32_t maxChars, double lowest,
                                double highest, const char* unreadable, const char* outOfRange);

// One line of the asteroid list: the name (up to its first NUL) and, for a
// numbered asteroid, three blanks and "(number)".
std::string AsteroidListText(const char name[19], int32_t number);

class CListAsteroidsDlg : public QDialog {
public:
    explicit CListAsteroidsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnRange(int32_t slot);
    int32_t OnLocateAndQuit();
    int32_t OnLocate();
    int32_t OnDoubleClick();
    int32_t OnCancel();

    float ra = -1.0f;   // the located asteroid, seconds of time; -1 none
    int32_t dec = 0;    // arc seconds
    bool centred = false;   // a double-click centred the chart before closing

private:
    void ListRecords(int32_t first, int32_t count);
    bool LocateSelected();
};

class CEnterAsteroidNameOrNumberDlg : public QDialog {
public:
    explicit CEnterAsteroidNameOrNumberDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    int32_t OnOK();
    int32_t OnCancel();
};

class CAsteroidOrbitalElementsDlg : public QDialog {
public:
    explicit CAsteroidOrbitalElementsDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    // Validates, writes the record and updates its position; closes with OK.
    // 0 when a field was refused or the file could not be written (the
    // dialog stays open).
    int32_t OnOK();
    int32_t OnCancel();

    int32_t recordIndex = -1;   // the element record edited; -1 adds a new asteroid
};

// The prompt and the positions lookup of "Locate Asteroid": true with the
// chart centred on the asteroid (shown, menu item checked).
bool RunLocateAsteroidByName(QWidget* parent);
// The list for a locate: true with the chart centred on the chosen asteroid.
bool RunListLocateAsteroids(QWidget* parent);

// Connects the four commands; frame, the main frame, is the dialogs' parent
// (null in tests). A locate run from the frame refreshes the solar-system toolbar.
void ConnectAsteroidDialogs(CommandRegistry& registry, QWidget* frame);
