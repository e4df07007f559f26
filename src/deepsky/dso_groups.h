// Deep-sky groups: six membership bits in record byte 15 (mask bit i is byte
// bit i + 2: Herschel 400, Herschel 400 II, Herschel 2500, User Groups 1-3),
// the dialog "DSO Group Utilities" and the two file operations behind it.
//
// Both operations rewrite each file whole through RewriteDsoFile, one file
// after the other, and change a memory table only after its file was
// written. A missing macdata.bin or auxiliary file has nothing to change and
// is no error. The progress window is up while the files are rewritten, one
// step per file. A restore reads its list file and checks the primary table
// before anything changes, and clears and sets the group in dsodata.bin in
// one rewrite.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;

enum DsoGroupStatus : int32_t {
    kGroupOk = 0,
    kGroupCannotOpen = 1,     // a file could not be opened for writing
    kGroupShort = 2,          // a file was shorter than its table
    kGroupWriteFailed = 3,    // a file could not be rewritten
    kGroupBadMask = 4,        // not a group (restore: not a Herschel group)
    kGroupNoTable = 5,        // restore: the primary table is not loaded
    kGroupNoListFile = 6,     // restore: the list file cannot be opened
};

struct DsoGroupResult {
    DsoGroupStatus status = kGroupOk;
    std::string file;                   // the file at fault
    std::vector<std::string> changed;   // the files rewritten before it stopped, in order
};

// Removes the group (mask 1, 2, 4, 8, 16 or 32) from every object of
// dsodata.bin, macdata.bin and the auxiliary file, and their tables.
[[nodiscard]] DsoGroupResult ClearDsoGroupBit(uint32_t mask);

// Puts a Herschel group (mask 1, 2 or 4) back from its list file
// (her400.lis, her400II.lis, her2500.lis): only the primary objects named
// there belong to it afterwards.
[[nodiscard]] DsoGroupResult RestoreHerschelGroup(uint32_t mask);

// The message of a failed operation ("" when it succeeded).
std::string DsoGroupFailureText(const DsoGroupResult& result);

// "DSO Group Utilities".
class CDsoGroupUtilitiesDlg : public QDialog {
public:
    explicit CDsoGroupUtilitiesDlg(QWidget* parent = nullptr);
    void OnDelete(uint32_t mask);
    void OnRestore(uint32_t mask);
    void OnListObjects();
    std::vector<QCheckBox*> listBoxes;   // 3700-3705
};

// Runs the dialog (from the Database Utility and from Database Options).
void RunDsoGroupUtilities(QWidget* parent);
