// The comet list ("List / Locate Comets", dialog 137): every line of
// comet.txt with its activation mark; Activate, De-Activate, All ON, All
// OFF and Locate.
//
// Activation changes rewrite comet.txt whole through the atomic writer, so a
// failure leaves the old file and the comet table as they were (the message
// says so). Reads and writes g_listSelection[g_listSlot], the remembered
// entry of each list.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class CommandRegistry;

inline constexpr int32_t kCmdListLocateComets = 32807;
inline constexpr int32_t kListSlots = 19;
extern int32_t g_listSlot;                      // the list being shown: 0 comets, 1-18 asteroid ranges
extern int32_t g_listSelection[kListSlots];     // the entry last acted on, per list

// A comet.txt line as a list shows it: "%-9s %s" with the designation
// (columns 30-41, as the reader takes it) and the name (columns 0-29), both trimmed; withMark puts
// "* " (active) or two blanks (not active) first.
std::string CometListText(const std::string& fileLine, bool withMark);

class CCometActivationDlg : public QDialog {
public:
    explicit CCometActivationDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    // Fills list 3500 from comet.txt; 1, or 0 after the message when the
    // file cannot be read.
    int32_t FillCometList();
    // Sets comet index (negative: every comet) active (1) or not (0) in
    // comet.txt, the comet table and the list. False after the message when
    // comet.txt could not be read or rewritten; nothing then changes.
    bool SetCometActivation(int32_t value, int32_t index);
    void OnActivate(int32_t value);
    void OnAll(int32_t value);
    int32_t OnLocate();
    int32_t OnDoubleClick();
    int32_t OnCancel();

    int32_t activationChanged = 0;
    float ra = -1.0f;      // the located comet, seconds of time; -1 none
    int32_t dec = 0;       // arc seconds

private:
    int32_t Locate(bool positionFirst);
};

// Runs the comet list for a locate: true with the comet's place when one was
// chosen; *changed tells whether an activation changed.
bool RunCometListForLocate(QWidget* parent, float* ra, int32_t* dec, int32_t* changed);

// Connects List / Locate Comets (32807); frame, the main frame, is the
// list's parent (null in tests), and a locate refreshes the solar-system
// toolbar when it is set.
void ConnectCometDialogs(CommandRegistry& registry, QWidget* frame);
