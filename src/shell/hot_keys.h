// The hot-key table: one row per command that a key, the command window or
// the keyboard dialogs can reach, its optional key, and the file that keeps
// the keys (default.hotkeys and user-named .HOTKEYS files).
//
// Row order is the identity of a command everywhere: the file stores keys by
// row and the command window stores row numbers, so the defaults fix it.
//
// Keys reach the commands through an application key filter that runs before
// Qt's own shortcut handling (menu mnemonics included), as an accelerator
// table runs before the menus. It stands aside while a modal dialog is open
// and while an overlay is being placed, so those keys reach the view.
#pragma once

#include <QKeyEvent>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kHotKeyRows = 200;
inline constexpr int kHotKeyDefaultCount = 164;
inline constexpr int kHotKeyKeyCount = 85;
inline constexpr int32_t kHotKeyFileVersion = 500000;
inline constexpr int kHotKeyFileBytes = 4 + 5 * kHotKeyRows;   // 1004
inline constexpr const char* kDefaultHotKeyFile = "default.hotkeys";

// Accelerator flag bits of HotKeyEntry::flags.
inline constexpr uint8_t kHotKeyVirtual = 3;
inline constexpr uint8_t kHotKeyShift = 4;
inline constexpr uint8_t kHotKeyCtrl = 8;
inline constexpr uint8_t kHotKeyAlt = 16;

struct HotKeyEntry {
    int32_t key = -1;      // index into kHotKeyCodes / kHotKeyNames, -1 none
    uint8_t flags = 0;     // kHotKeyVirtual plus modifiers, 0 without a key
    int32_t command = 0;   // command id, 0 in empty rows
    char name[41] = "";
};

extern HotKeyEntry g_hotKeyTable[kHotKeyRows];
extern int32_t g_hotKeyCount;
extern int16_t g_hotKeyDisplayOrder[kHotKeyRows];

// Windows virtual-key code and listing name (padded to six characters, the
// backslash to five) of each key index.
extern const int32_t kHotKeyCodes[kHotKeyKeyCount];
extern const char kHotKeyNames[kHotKeyKeyCount][7];

// Row numbers in the sorted listing order: the default names without regard
// to case, with a few related commands kept together in their natural order.
const int16_t* HotKeySortedOrder();
// Catalogue indexes of the context-menu catalogue in the same kind of order
// ("Stop Slew" follows "Slew Scope").
const int32_t* CommandCatalogueSortedOrder();

enum HotKeyFileResult : int32_t {
    kHotKeyFileOk = 0,
    kHotKeyFileCannotOpen = 1,
    kHotKeyFileShort = 2,       // read error or the file ends early
    kHotKeyFileWriteFailed = 3,
    kHotKeyFileBadVersion = 4,
};

// Clears all 200 rows, fills the 164 defaults and sets g_hotKeyCount.
void FillDefaultHotKeys();

// Reads the keys of a hot-key file over the table. A row is taken only when
// its key and flags were both read; a key outside -1..84 or flags other than
// 3 plus Shift, Ctrl or Alt read as no key. A wrong version changes nothing;
// a short file keeps the rows read before the end.
[[nodiscard]] HotKeyFileResult ReadHotKeyFile(const std::string& path);
// The same from bytes in memory (the reader's core, also the fuzzing entry).
[[nodiscard]] HotKeyFileResult DecodeHotKeyBytes(const uint8_t* data, size_t size);
// Writes all 200 rows' keys atomically; refuses (kHotKeyFileWriteFailed) a
// file that is there but cannot be read.
[[nodiscard]] HotKeyFileResult WriteHotKeyFile(const std::string& path);
std::vector<uint8_t> EncodeHotKeyFile();

// Start-up: defaults, then default.hotkeys; a missing or damaged file is
// replaced by the defaults, a damaged one first kept as default.hotkeys.bad
// and named once to the user. One that is there but cannot be read (a
// folder, pipe or link to itself in its place) is named once and left as it
// is; the defaults serve the run. Also builds the accelerators and installs
// the key filter.
void LoadHotKeys();

// The key index and flags of a key event as the US keyboard produces it
// (shifted characters fold back onto their key; keypad digits only with the
// keypad modifier). False when the key has no index.
bool HotKeyOfEvent(int qtKey, Qt::KeyboardModifiers modifiers, int32_t* keyIndex, uint8_t* flags);
// The Qt key a key index stands for (for tests and the keyboard dialog).
int QtKeyOfIndex(int32_t keyIndex);

// Rebuilds the accelerators from rows 0..g_hotKeyCount-1 that have a key; the
// first row of equal combinations wins. Returns the number of accelerators.
int BuildAcceleratorTable();
// The command an accelerator gives for a key event, 0 for none.
int32_t AcceleratorCommand(int qtKey, Qt::KeyboardModifiers modifiers);
// Installs the application key filter once.
void InstallHotKeyFilter();

// The listing shown in the text editor ("tmp$hotkeys"), lines ending "\n".
std::string HotKeyListing();
// The Set Hot Keys list line of a row.
std::string HotKeyListLine(int32_t row);
// Sets g_hotKeyDisplayOrder to the sorted order or the identity.
void SetHotKeyDisplayOrder(bool sorted);
