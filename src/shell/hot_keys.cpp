/*
 * Holds the table that binds commands to keys, moves its keys between memory and file, and turns
 * key events into commands. LoadHotKeys sets the order: defaults fill g_hotKeyTable, the file's
 * keys are laid over them, then the display order, the accelerator map and the event filter
 * follow. A key press goes from HotKeyFilter through HotKeyOfEvent, which reduces it to a key
 * index and flags, to a map lookup and on to the main frame. The map is a copy of the table's
 * keys, so a changed key takes effect after BuildAcceleratorTable runs again.
 */
#include "shell/hot_keys.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "settings/command_catalogue.h"
#include "settings/damaged_file.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "shell/chart_view.h"
#include "shell/context_menu.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"

HotKeyEntry g_hotKeyTable[kHotKeyRows];
int32_t g_hotKeyCount = 0;
// All zeros until SetHotKeyDisplayOrder runs; a listing made before that would show row 0 over and
// over.
int16_t g_hotKeyDisplayOrder[kHotKeyRows] = {};

// The position here is the key index stored in rows and files, and it is shared with kHotKeyNames
// and kQtKeys: index 23 is 0x0D, "Enter " and Qt::Key_Return. Reordering one array breaks the
// match between them, and reordering the three together changes the meaning of saved files.
const int32_t kHotKeyCodes[kHotKeyKeyCount] = {
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 0xDB, 0xDD,
    'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 0xBA, 0xDE,
    0x0D,
    'Z', 'X', 'C', 'V', 'B', 'N', 'M', 0xBC, 0xBE, 0xBF,
    0x20, 0xC0,
    0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30,
    0xBD, 0xBB, 0xDC, 0x08,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B,
    0x2D, 0x24, 0x21, 0x2E, 0x23, 0x22, 0x09,
    0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x60, 0x6E,
    0x1B, 0x26, 0x28, 0x25, 0x27,
};

const char kHotKeyNames[kHotKeyKeyCount][7] = {
    "Q     ", "W     ", "E     ", "R     ", "T     ", "Y     ", "U     ", "I     ", "O     ", "P     ",
    "[     ", "]     ", "A     ", "S     ", "D     ", "F     ", "G     ", "H     ", "J     ", "K     ",
    "L     ", ";     ", "'     ", "Enter ", "Z     ", "X     ", "C     ", "V     ", "B     ", "N     ",
    "M     ", ",     ", ".     ", "/     ", "Space ", "`     ", "1     ", "2     ", "3     ", "4     ",
    "5     ", "6     ", "7     ", "8     ", "9     ", "0     ", "-     ", "=     ", "\\    ", "Back  ",
    "F1    ", "F2    ", "F3    ", "F4    ", "F5    ", "F6    ", "F7    ", "F8    ", "F9    ", "F10   ",
    "F11   ", "F12   ", "Insert", "Home  ", "PgUp  ", "Delete", "End   ", "PgDn  ", "Tab   ", "NP1   ",
    "NP2   ", "NP3   ", "NP4   ", "NP5   ", "NP6   ", "NP7   ", "NP8   ", "NP9   ", "NP0   ", "NP.   ",
    "Escape", "Up    ", "Down  ", "Left  ", "Right ",
};

namespace {

// The Qt key of each key index on a US keyboard; keypad keys carry the
// keypad modifier in their events.
constexpr int kQtKeys[kHotKeyKeyCount] = {
    Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_R, Qt::Key_T, Qt::Key_Y, Qt::Key_U, Qt::Key_I, Qt::Key_O, Qt::Key_P,
    Qt::Key_BracketLeft, Qt::Key_BracketRight,
    Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_F, Qt::Key_G, Qt::Key_H, Qt::Key_J, Qt::Key_K, Qt::Key_L,
    Qt::Key_Semicolon, Qt::Key_Apostrophe,
    Qt::Key_Return,
    Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_B, Qt::Key_N, Qt::Key_M,
    Qt::Key_Comma, Qt::Key_Period, Qt::Key_Slash,
    Qt::Key_Space, Qt::Key_QuoteLeft,
    Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0,
    Qt::Key_Minus, Qt::Key_Equal, Qt::Key_Backslash, Qt::Key_Backspace,
    Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_F6,
    Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12,
    Qt::Key_Insert, Qt::Key_Home, Qt::Key_PageUp, Qt::Key_Delete, Qt::Key_End, Qt::Key_PageDown, Qt::Key_Tab,
    Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8, Qt::Key_9, Qt::Key_0,
    Qt::Key_Period,
    Qt::Key_Escape, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
};
// Bounds of the keypad block, NP1 to NP9, NP0 and NP., within the key arrays. Qt gives keypad and
// main-row digits the same key value, so HotKeyOfEvent needs this range to tell index 69 (NP1)
// from index 36 (1). An entry inserted ahead of the block shifts these bounds.
constexpr int kFirstKeypadIndex = 69;
constexpr int kLastKeypadIndex = 79;
// Where Qt::Key_Return stands in kQtKeys. Qt reports the keypad's Enter as Qt::Key_Enter, which
// the array does not hold, so HotKeyOfEvent maps it here by hand.
constexpr int kEnterIndex = 23;

// Characters typed with Shift, folded back onto the key that gives them.
constexpr struct {
    // The fold changes the key alone; the Shift flag comes from the event's modifiers. Shift+Tab,
    // for one, arrives as Qt::Key_Backtab, folds to Tab, index 68, and gains its Shift bit in
    // HotKeyOfEvent.
    int shifted;
    int key;
} kShiftedKeys[] = {
    {Qt::Key_Exclam, Qt::Key_1},        {Qt::Key_At, Qt::Key_2},           {Qt::Key_NumberSign, Qt::Key_3},
    {Qt::Key_Dollar, Qt::Key_4},        {Qt::Key_Percent, Qt::Key_5},      {Qt::Key_AsciiCircum, Qt::Key_6},
    {Qt::Key_Ampersand, Qt::Key_7},     {Qt::Key_Asterisk, Qt::Key_8},     {Qt::Key_ParenLeft, Qt::Key_9},
    {Qt::Key_ParenRight, Qt::Key_0},    {Qt::Key_Underscore, Qt::Key_Minus}, {Qt::Key_Plus, Qt::Key_Equal},
    {Qt::Key_Bar, Qt::Key_Backslash},   {Qt::Key_BraceLeft, Qt::Key_BracketLeft},
    {Qt::Key_BraceRight, Qt::Key_BracketRight}, {Qt::Key_Colon, Qt::Key_Semicolon},
    {Qt::Key_QuoteDbl, Qt::Key_Apostrophe}, {Qt::Key_Less, Qt::Key_Comma}, {Qt::Key_Greater, Qt::Key_Period},
    {Qt::Key_Question, Qt::Key_Slash},  {Qt::Key_AsciiTilde, Qt::Key_QuoteLeft}, {Qt::Key_Backtab, Qt::Key_Tab},
};

// The modifier part of the flags alone. FillDefaultHotKeys adds kHotKeyVirtual, so kNone ends as
// 3, kS as 7, kC as 11 and kA as 19.
enum Mod : uint8_t { kNone = 0, kS = kHotKeyShift, kC = kHotKeyCtrl, kA = kHotKeyAlt };

// The key must be spelt as in kHotKeyNames, case included; a spelling KeyIndexOfName cannot find
// leaves the row without a key. BuildHotKeySortedOrder finds the rows it moves by name, so a
// command renamed here must be renamed there too.
struct DefaultRow {
    const char* name;
    int32_t command;
    uint8_t mods;
    const char* key;   // the key's listing name, trimmed
};

// The built-in commands in their fixed row order; the names are shown as
// they stand, spelling included.
constexpr DefaultRow kDefaults[kHotKeyDefaultCount] = {
    {"Save or Restore a View", 32776, kC, "V"},
    {"Print Options Dialog", 32771, kS, "P"},
    {"Print Full-Page Chart", 32772, kNone, "P"},
    {"Add To Double Chart Setup", 33168, kA, "2"},
    {"Print Double Chart", 33166, kNone, "2"},
    {"Add To Quad Chart Setup", 33169, kA, "4"},
    {"Print Quad Chart", 33167, kNone, "4"},
    {"Clipboard Options Dialog", 32773, kS, "C"},
    {"Copy to Clipboard", 33205, kC, "C"},
    {"Toolbars on/off", 33069, kA, "F2"},
    {"Command Window on/off", 33162, kC, "W"},
    {"Readout Bar Options Dialog", 32949, kNone, ";"},
    {"Star Legend on/off", 33072, kNone, "F2"},
    {"DSO Legend on/off", 33071, kNone, "F3"},
    {"Star Catalog Dialog", 32779, kS, "9"},
    {"Use Tycho Catalog", 33043, kC, "8"},
    {"Use Hipparcos Catalog", 33044, kA, "8"},
    {"Use GSC Catalog", 33045, kS, "8"},
    {"Set Star Catalog Auto", 33047, kNone, "8"},
    {"USNO A2.0 Stars on/off", 33058, kNone, "U"},
    {"Shrink/UnShrink Stars", 32780, kNone, "S"},
    {"Stars on/off", 32781, kNone, "R"},
    {"Star Mag Filter Dialog", 33080, kNone, "O"},
    {"Star Magnitude Filter Up", 33014, kA, "="},
    {"Star Magnitude Filter Down", 33015, kA, "-"},
    {"Star Magnitude Filter Auto", 33042, kC, "U"},
    {"Star Labels Dialog", 32783, kS, "B"},
    {"Star ID Labels on/off", 33017, kNone, "B"},
    {"Star Mag Labels on/off", 33018, kNone, "W"},
    {"Star Colors on/off", 33016, kS, "F"},
    {"GSC Options Dialog", 32784, kS, "F4"},
    {"Color GSC Nonstars", 33078, kNone, "N"},
    {"GSC Data to File", 33079, kNone, "Insert"},
    {"Variable Stars Dialog", 32786, kS, "V"},
    {"GCVS Catalog on/off", 33022, kS, "F3"},
    {"NSV Catalog on/off", 33023, kA, "F3"},
    {"Variable Star Labels on/off", 33019, kC, "F3"},
    {"List Variable Stars", 32787, kC, "F2"},
    {"Double Stars Dialog", 32789, kS, "Q"},
    {"WDS Double Star Catalog on/off", 33024, kA, "F8"},
    {"WDS ID Labels on/off", 33026, kC, "F8"},
    {"WDS Separation Labels on/off", 33027, kS, "F8"},
    {"List WDS", 32912, kC, "F9"},
    {"Locate WDS", 32790, kA, "F9"},
    {"Star Common Names Dialog", 32849, kS, "L"},
    {"DSO Database Dialog", 32791, kS, "D"},
    {"Primary DSOs on/off", 33213, kC, "P"},
    {"Auxiliary DSOs on/off", 33001, kC, "A"},
    {"MAC DSOs on/off", 33204, kC, "M"},
    {"All DSOs on/off", 32992, kNone, "Delete"},
    {"Observing List Mode on/off", 32999, kC, "O"},
    {"Create New Observing List", 33188, kNone, "\\"},
    {"Select An Observing List", 32945, kA, "\\"},
    {"Show Current Observing List", 33217, kC, "\\"},
    {"Target Object Mode on/off", 33000, kC, "T"},
    {"DSO Types Selection Dialog", 33076, kNone, "V"},
    {"DSO Mag Filter Dialog", 33077, kNone, "Q"},
    {"DSO Mag Filter Up", 32996, kS, "="},
    {"DSO Mag Filter Down", 32997, kS, "-"},
    {"Set DSO Mag Filter Auto", 33041, kA, "N"},
    {"DSO Catalog Filter Dialog", 32794, kC, "J"},
    {"DSO Labels Dialog", 32795, kS, "A"},
    {"DSO ID Labels on/off", 32994, kNone, "A"},
    {"DSO Mag Labels on/off", 32993, kNone, "K"},
    {"List DSOs in Field", 32798, kNone, "F4"},
    {"DSO Database Utility", 32853, kC, "K"},
    {"DSO Common Names Dialog", 32848, kC, "L"},
    {"SolarSys Select/Compute Dialog", 32805, kNone, "5"},
    {"Date/Time Dialog", 32866, kS, "T"},
    {"Compute Comet Positions", 32806, kC, "F5"},
    {"Compute Asteroid Poistions", 32808, kC, "F6"},
    {"Comets on/off", 32802, kS, "F5"},
    {"Asteroids on/off", 32803, kS, "F6"},
    {"SolarSys Tracks on/off", 32804, kA, "F7"},
    {"SolarSys Locate Object Dialog", 33142, kNone, "6"},
    {"Locate Comet", 32807, kNone, "F5"},
    {"Locate Asteroid", 32809, kA, "F6"},
    {"List/Locate Asteroid", 32810, kNone, "F6"},
    {"Find Comet/Asteroid Track", 32813, kNone, "F9"},
    {"Create Comet Track", 32811, kNone, "F7"},
    {"Create Asteroid Track", 32812, kNone, "F8"},
    {"Add Comet Elements", 32816, kNone, "["},
    {"Modify Comet Elements", 32817, kNone, "]"},
    {"Add Asteroid Elements", 32818, kA, "["},
    {"Modify Asteroid Elements", 32819, kA, "]"},
    {"SolarSys Filters Dialog", 32814, kA, "6"},
    {"SolarSys Labels Dialog", 32815, kS, "6"},
    {"SolarSys Labels on/off", 33222, kC, "6"},
    {"Animation Options Dialog", 32821, kNone, "/"},
    {"Step Animation Backward", 32953, kNone, ","},
    {"Step Animation Forward", 33131, kNone, "."},
    {"Increase Animation Time Step", 33133, kS, "PgUp"},
    {"Decrease Animation Time Step", 33134, kS, "PgDn"},
    {"Run Animation Backward", 32956, kS, ","},
    {"Run Animation Forward", 32955, kS, "."},
    {"Stop Animation", 32954, kNone, "End"},
    {"Reset Animation Start Time", 33136, kC, "Home"},
    {"Animation Object Lock on/off", 33137, kC, "Insert"},
    {"Animation Trails on/off", 3771, kA, "Insert"},
    {"Locate Object", 32826, kNone, "L"},
    {"Set Center Coordinates", 32825, kNone, "C"},
    {"Set Field Size", 32824, kNone, "F"},
    {"Orientation Dialog", 32830, kS, "O"},
    {"Invert Field", 32981, kNone, "I"},
    {"Mirror Field", 32982, kNone, "J"},
    {"Set North Up", 32973, kC, "N"},
    {"Set South up", 32974, kC, "S"},
    {"Set Zenith up", 32975, kA, "Z"},
    {"Show/Hide Rotation Tool", 32963, kA, "PgUp"},
    {"Rotate Field CW", 32962, kNone, "PgUp"},
    {"Rotate Field CCW", 32972, kNone, "PgDn"},
    {"Pan Up", 32831, kNone, "Up"},
    {"Pan Down", 32832, kNone, "Down"},
    {"Pan Left", 32834, kNone, "Left"},
    {"Pan Right", 32833, kNone, "Right"},
    {"Zoom In", 32828, kNone, "Z"},
    {"Mooz (Zoom Out)", 32829, kNone, "M"},
    {"Undo Last Zoom", 32827, kC, "Z"},
    {"Go To Field Size 1", 33202, kNone, "Space"},
    {"Go To Field Size 2", 33203, kA, "Space"},
    {"Previous Field Size", 33201, kC, "Space"},
    {"Face North", 32977, kS, "N"},
    {"Face South", 32978, kS, "S"},
    {"Face East", 32979, kS, "E"},
    {"Face West", 32980, kS, "W"},
    {"Look Up", 33070, kS, "U"},
    {"Grid Options Dialog", 32843, kS, "G"},
    {"Grid on/off", 33006, kNone, "G"},
    {"Grid Labels on/off", 33059, kA, "G"},
    {"Center Marker on/off", 33082, kNone, "T"},
    {"Constellation Lines on/off", 33004, kNone, "F10"},
    {"Constell Boundaries on/off", 33005, kA, "F10"},
    {"Constellation Labels on/off", 33081, kC, "F10"},
    {"Horizon Line on/off", 32845, kC, "F11"},
    {"Ecliptic Line on/off", 32887, kA, "F11"},
    {"Eyepiece Circle", 33010, kNone, "E"},
    {"Clear Eyepiece Circles", 33065, kC, "E"},
    {"Finder Circle", 33012, kS, "2"},
    {"Clear Finder Circle", 33063, kC, "2"},
    {"Telrad Circles", 33011, kNone, "3"},
    {"Clear Telrad Circles", 33013, kC, "3"},
    {"CCD Frame", 33172, kNone, "D"},
    {"Clear CCD Frame", 33064, kC, "D"},
    {"Display RealSky", 32889, kC, "R"},
    {"RealSky Options Dialog", 32888, kS, "R"},
    {"Show Alternate Plates on/off", 33221, kA, "P"},
    {"Display DSS FITS Image", 33062, kC, "F"},
    {"Clear Image", 33084, kA, "Delete"},
    {"Image Adjustment Dialog", 33089, kC, "I"},
    {"Increase Image Brightness", 33092, kNone, "NP2"},
    {"Decrease Image Brightness", 33091, kNone, "NP1"},
    {"Increase Image Contrast", 33093, kNone, "NP5"},
    {"Decrease Image Contrast", 33094, kNone, "NP4"},
    {"Use Default Image Brightness", 33095, kNone, "NP0"},
    {"Symbol Options Dialog", 32796, kNone, "Home"},
    {"Font Options Dialog", 32854, kA, "Home"},
    {"Night Vision Mode on/off", 33073, kA, "V"},
    {"Chart Mode on/off", 33183, kNone, "7"},
    {"Scope Options Dialog", 33224, kS, "M"},
    {"Slew Scope", 33220, kNone, "F12"},
    {"Stop Slew", 33228, kNone, "Tab"},
    {"Sync Scope", 32870, kC, "F12"},
    {"Show Scope Field", 32869, kA, "F12"},
    {"Remove Data Boxes", 33075, kNone, "Escape"},
};

// Linear search over the trimmed names, giving -1 when nothing matches, the same value that marks
// a row without a key. The comparison is exact: "Insert" gives 62, "insert" gives -1.
int32_t KeyIndexOfName(const char* name)
{
    for (int i = 0; i < kHotKeyKeyCount; ++i) {
        std::string padded = kHotKeyNames[i];
        padded.erase(padded.find_last_not_of(' ') + 1);
        if (padded == name)
            return i;
    }
    return -1;
}

// Both bits of kHotKeyVirtual must be set and nothing above Alt (16) may be. So 11 (3 + Ctrl)
// passes, 8 fails for lack of the low bits, and 35 fails on the bit worth 32.
bool ValidFlags(uint8_t flags)
{
    return (flags & kHotKeyVirtual) == kHotKeyVirtual && (flags & ~0x1Fu) == 0;
}

std::string Lower(const char* s)
{
    std::string out = s;
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the step through unsigned char.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Sorts indexes by their names without regard to case, then applies the
// moves that keep related commands in their natural order.
template <typename Index>
std::vector<Index> SortByName(int count, const char* (*nameOf)(int))
{
    std::vector<Index> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[static_cast<size_t>(i)] = static_cast<Index>(i);
    // Equal names keep their index order because the sort is stable. A space sorts ahead of
    // letters, so "Variable Star Labels on/off" comes before "Variable Stars Dialog". The moves
    // are left to the callers, through MoveNextTo.
    std::stable_sort(order.begin(), order.end(),
                     [&](Index a, Index b) { return Lower(nameOf(a)) < Lower(nameOf(b)); });
    return order;
}

template <typename Index>
size_t PositionOf(const std::vector<Index>& order, const char* (*nameOf)(int), const char* name)
{
    for (size_t i = 0; i < order.size(); ++i)
        if (std::strcmp(nameOf(order[i]), name) == 0)
            return i;
    return order.size();
}

// Moves the entry named moved so that it stands directly before (or after) anchor.
template <typename Index>
void MoveNextTo(std::vector<Index>& order, const char* (*nameOf)(int), const char* moved, const char* anchor, bool after)
{
    const size_t from = PositionOf(order, nameOf, moved);
    if (from == order.size())
        return;
    const Index value = order[from];
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(from));
    // The anchor is looked up after the erase, because removing an earlier entry shifts it down by
    // one. Moving A after C in A B C leaves B C, finds C at 1, steps to 2 and yields B C A.
    size_t to = PositionOf(order, nameOf, anchor);
    if (to == order.size())
        return;
    if (after)
        ++to;
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(to), value);
}

const char* DefaultName(int row) { return kDefaults[row].name; }

std::vector<int16_t> BuildHotKeySortedOrder()
{
    auto order = SortByName<int16_t>(kHotKeyDefaultCount, DefaultName);
    // Plain sorting puts Labels before Lines, Down before Up and CCW before CW; these three moves
    // turn the pairs round.
    MoveNextTo(order, DefaultName, "Constellation Lines on/off", "Constellation Labels on/off", false);
    MoveNextTo(order, DefaultName, "DSO Mag Filter Up", "DSO Mag Filter Down", false);
    MoveNextTo(order, DefaultName, "Rotate Field CW", "Rotate Field CCW", false);
    MoveNextTo(order, DefaultName, "Stop Slew", "Slew Scope", true);
    // The next three moves form a chain: the second and third are anchored on the entry the move
    // before has just placed, so their order matters. Sorting gives Auto, Down, Up; the result is
    // Star Mag Labels, Up, Down, Auto.
    MoveNextTo(order, DefaultName, "Star Magnitude Filter Up", "Star Mag Labels on/off", true);
    MoveNextTo(order, DefaultName, "Star Magnitude Filter Down", "Star Magnitude Filter Up", true);
    MoveNextTo(order, DefaultName, "Star Magnitude Filter Auto", "Star Magnitude Filter Down", true);
    MoveNextTo(order, DefaultName, "Variable Stars Dialog", "Variable Star Labels on/off", false);
    // The spare rows have no default name to sort by, so they follow in row order. This brings the
    // list to kHotKeyRows entries, the number SetHotKeyDisplayOrder reads.
    for (int i = kHotKeyDefaultCount; i < kHotKeyRows; ++i)
        order.push_back(static_cast<int16_t>(i));
    return order;
}

const char* CatalogueName(int i) { return g_commandCatalogue[i].name; }

// The accelerators: (key index, flags) to command, the first row winning.
std::map<std::pair<int32_t, uint8_t>, int32_t>& Accelerators()
{
    static std::map<std::pair<int32_t, uint8_t>, int32_t> table;
    return table;
}

// Runs hot keys before Qt's shortcut map and the menu mnemonics see them.
class HotKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true ends the event here; returning false lets Qt deliver it as usual. Qt sends
    // ShortcutOverride ahead of the key press, so a bound key comes through twice: the first time
    // it is claimed, the second time its command runs.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        // An application-wide filter also sees events for objects that are not widgets, such as
        // the QWindow behind a top-level widget; the cast gives null for those and they pass
        // through.
        auto* widget = qobject_cast<QWidget*>(watched);
        // Modal dialogs and open popup menus keep their keys (Esc closes a menu).
        if (widget == nullptr || g_mainFrame == nullptr || QApplication::activeModalWidget() != nullptr
            || QApplication::activePopupWidget() != nullptr)
            return false;
        // Keys typed into the main window and the windows it owns (the
        // command window); other top-level windows keep their keys.
        QWidget* top = widget->window();
        // A child widget resolves to its top-level window through window(). A separate window
        // counts when its direct parent is the main frame; a window owned by that one does not.
        if (top != g_mainFrame && top->parentWidget() != g_mainFrame)
            return false;
        if (OverlayPlacementActive())
            return false;   // the placement ends with the next key, in the view
        auto* key = static_cast<QKeyEvent*>(event);
        const int32_t command = AcceleratorCommand(key->key(), key->modifiers());
        if (command == 0)
            return false;
        if (type == QEvent::ShortcutOverride) {
            event->accept();   // keep it from the shortcut map; the press follows
            return true;
        }
        (void)g_mainFrame->SendCommand(command);
        return true;
    }
};

} // namespace

// Built once and kept, since it depends on the constant default names and not on the names in
// g_hotKeyTable. The pointer covers kHotKeyRows entries.
const int16_t* HotKeySortedOrder()
{
    static const std::vector<int16_t> order = BuildHotKeySortedOrder();
    return order.data();
}

const int32_t* CommandCatalogueSortedOrder()
{
    // Built from the catalogue as it stands, so an order asked for before the
    // catalogue is filled is never kept.
    static std::vector<int32_t> order;
    // The assignment replaces the vector's storage, so a pointer from an earlier call must not be
    // used after this one.
    order = SortByName<int32_t>(kCommandCatalogueSize, CatalogueName);
    MoveNextTo(order, CatalogueName, "Stop Slew", "Slew Scope", true);
    return order.data();
}

void FillDefaultHotKeys()
{
    // Rows past the defaults are not written below, so without this they would keep whatever keys
    // they had.
    for (HotKeyEntry& e : g_hotKeyTable)
        e = HotKeyEntry{};
    for (int row = 0; row < kHotKeyDefaultCount; ++row) {
        HotKeyEntry& e = g_hotKeyTable[row];
        e.command = kDefaults[row].command;
        std::snprintf(e.name, sizeof e.name, "%s", kDefaults[row].name);
        // Row 0 as an example: "V" is index 27 and its modifier is Ctrl, so the row gets key 27
        // and flags 3 | 8 = 11.
        e.key = KeyIndexOfName(kDefaults[row].key);
        e.flags = static_cast<uint8_t>(kHotKeyVirtual | kDefaults[row].mods);
    }
    g_hotKeyCount = kHotKeyDefaultCount;
}

HotKeyFileResult DecodeHotKeyBytes(const uint8_t* data, size_t size)
{
    ByteReader in(data, size);
    int32_t version = 0;
    if (!in.I32(&version))
        return kHotKeyFileShort;
    // Recorded ahead of the check, so g_fileVersion shows the version found even when the file is
    // refused.
    g_fileVersion = version;
    if (version != kHotKeyFileVersion)
        return kHotKeyFileBadVersion;
    // Rows are overwritten as they are read, so a file that ends early leaves a mixture of its
    // keys and the ones already there. Commands and names are not in the file and stay as they
    // were, which is why the table must be filled before decoding.
    for (HotKeyEntry& e : g_hotKeyTable) {
        int32_t key = 0;
        uint8_t flags = 0;
        if (!in.I32(&key) || !in.U8(&flags))
            return kHotKeyFileShort;
        // A key the tables do not hold, or flags no key event can have,
        // would index past the tables or never match: read as no key.
        if (key < 0 || key >= kHotKeyKeyCount || !ValidFlags(flags)) {
            key = -1;
            flags = 0;
        }
        e.key = key;
        e.flags = flags;
    }
    return kHotKeyFileOk;
}

HotKeyFileResult ReadHotKeyFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!ReadSmallFile(path, kHotKeyFileBytes, &bytes))
        return kHotKeyFileCannotOpen;
    return DecodeHotKeyBytes(bytes.data(), bytes.size());
}

// The mirror of DecodeHotKeyBytes: the version, then key and flags row by row. Spare rows go out
// too, since the reader reports a file with fewer than 200 rows as short.
std::vector<uint8_t> EncodeHotKeyFile()
{
    ByteWriter out;
    out.I32(kHotKeyFileVersion);
    for (const HotKeyEntry& e : g_hotKeyTable) {
        out.I32(e.key);
        out.U8(e.flags);
    }
    return out.bytes();
}

HotKeyFileResult WriteHotKeyFile(const std::string& path)
{
    // A file that is there but cannot be read is the user's: never replaced.
    if (SettingsFileUnreadable(path))
        return kHotKeyFileWriteFailed;
    g_fileVersion = kHotKeyFileVersion;
    return WriteFileAtomically(path, EncodeHotKeyFile()) == kWriteOk ? kHotKeyFileOk : kHotKeyFileWriteFailed;
}

void LoadHotKeys()
{
    FillDefaultHotKeys();
    // A file that is there but cannot be read is named once and left as it
    // is: the defaults serve this run.
    if (!TellWhenSettingsFileUnreadable(kDefaultHotKeyFile, "hot-key file") &&
        ReadHotKeyFile(kDefaultHotKeyFile) != kHotKeyFileOk) {
        // A failed read may have replaced some rows before it stopped, so the defaults are put
        // back before the table is written or used.
        FillDefaultHotKeys();
        // A damaged file holds the user's own keys: kept beside, never overwritten.
        if (SetDamagedFileAside(kDefaultHotKeyFile, "hot-key file") != kDamagedFileKept)
            (void)WriteHotKeyFile(kDefaultHotKeyFile);
    }
    // From here on the keys must be final: the accelerator map built next copies them, so building
    // it ahead of the file read would bind the defaults instead of the user's keys.
    SetHotKeyDisplayOrder(GlobalParams.hotKeyListSorted == 1);
    (void)BuildAcceleratorTable();
    InstallHotKeyFilter();
}

// Keypad digits share their value with the main row: indexes 36 and 69 both give Qt::Key_1, so a
// caller that builds an event for a keypad index must add the keypad modifier. An index outside
// 0..84 gives 0.
int QtKeyOfIndex(int32_t keyIndex)
{
    return keyIndex >= 0 && keyIndex < kHotKeyKeyCount ? kQtKeys[keyIndex] : 0;
}

// Folds a shifted character, finds the key index, then collects the modifier bits. Shift and =
// arrive as Qt::Key_Plus, which folds to Qt::Key_Equal, index 47; the flags are 3 | 4 = 7, the
// default for DSO Mag Filter Up. The outputs are written on success only, so the caller's values
// survive a false return.
bool HotKeyOfEvent(int qtKey, Qt::KeyboardModifiers modifiers, int32_t* keyIndex, uint8_t* flags)
{
    for (const auto& s : kShiftedKeys)
        if (s.shifted == qtKey) {
            qtKey = s.key;
            break;
        }
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    int32_t index = -1;
    if (qtKey == Qt::Key_Enter) {
        index = kEnterIndex;
    } else if (keypad && ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || qtKey == Qt::Key_Period)) {
        for (int i = kFirstKeypadIndex; i <= kLastKeypadIndex; ++i)
            if (kQtKeys[i] == qtKey)
                index = i;
    } else {
        // Keypad indexes are passed over, so a digit without the keypad modifier lands on the main
        // row, 36 to 45. A keypad key that gives neither digit nor period, such as Home with Num
        // Lock off, is also looked up here and shares the index of the ordinary key.
        for (int i = 0; i < kHotKeyKeyCount && index < 0; ++i)
            if (kQtKeys[i] == qtKey && (i < kFirstKeypadIndex || i > kLastKeypadIndex))
                index = i;
    }
    if (index < 0)
        return false;
    // Other modifiers, such as Meta, add no bit and so do not keep a key from matching.
    uint8_t f = kHotKeyVirtual;
    if (modifiers.testFlag(Qt::ShiftModifier))
        f |= kHotKeyShift;
    if (modifiers.testFlag(Qt::ControlModifier))
        f |= kHotKeyCtrl;
    if (modifiers.testFlag(Qt::AltModifier))
        f |= kHotKeyAlt;
    *keyIndex = index;
    *flags = f;
    return true;
}

int BuildAcceleratorTable()
{
    auto& table = Accelerators();
    // emplace below never replaces an entry, so without this a combination would stay bound to its
    // old command.
    table.clear();
    const int32_t count = std::clamp(g_hotKeyCount, 0, kHotKeyRows);
    for (int32_t row = 0; row < count; ++row) {
        const HotKeyEntry& e = g_hotKeyTable[row];
        // When two rows share a combination, emplace keeps the lower row's command, so the count
        // returned can be smaller than the number of rows with keys. The mask keeps the low 16
        // bits of the command id; 32776 passes unchanged.
        if (e.key >= 0 && e.key < kHotKeyKeyCount)
            table.emplace(std::make_pair(e.key, e.flags), e.command & 0xFFFF);
    }
    return static_cast<int>(table.size());
}

int32_t AcceleratorCommand(int qtKey, Qt::KeyboardModifiers modifiers)
{
    int32_t index = -1;
    uint8_t flags = 0;
    if (!HotKeyOfEvent(qtKey, modifiers, &index, &flags))
        return 0;
    const auto& table = Accelerators();
    // Ctrl+P gives index 9 and flags 11, which the defaults bind to 33213, Primary DSOs. The flags
    // must match exactly, so a key bound without modifiers is not found while Ctrl is held.
    const auto it = table.find({index, flags});
    return it == table.end() ? 0 : it->second;
}

void InstallHotKeyFilter()
{
    static HotKeyFilter* filter = nullptr;
    // Without an application object the call does nothing and leaves the pointer null, so a later
    // call can still install the filter.
    if (filter != nullptr || qApp == nullptr)
        return;
    filter = new HotKeyFilter(qApp);
    qApp->installEventFilter(filter);
}

void SetHotKeyDisplayOrder(bool sorted)
{
    // With either order the first 164 positions hold rows 0 to 163, because the spare rows come
    // last in both. HotKeyListing relies on this when it stops at g_hotKeyCount.
    const int16_t* sortedOrder = HotKeySortedOrder();
    for (int i = 0; i < kHotKeyRows; ++i)
        g_hotKeyDisplayOrder[i] = sorted ? sortedOrder[i] : static_cast<int16_t>(i);
}

std::string HotKeyListLine(int32_t row)
{
    // The row is used as an index unchecked, so callers must pass 0 to 199.
    const HotKeyEntry& e = g_hotKeyTable[row];
    if (e.key < 0 || e.key >= kHotKeyKeyCount)
        return std::string("\t\t") + e.name;
    const bool ctrl = (e.flags & kHotKeyCtrl) != 0;
    const bool shift = (e.flags & kHotKeyShift) != 0;
    const bool alt = (e.flags & kHotKeyAlt) != 0;
    // The pairs are tested before the single modifiers, which would otherwise match first and hide
    // the Shift. Default row 0 gives "ctrl" padded to nine characters, a tab, "V" padded to six, a
    // tab and the name.
    const char* mod = ctrl && shift ? "ctrl shift" : alt && shift ? "alt shift" : ctrl ? "ctrl     "
                    : alt ? "alt      " : shift ? "shift    " : "         ";
    return std::string(mod) + "\t" + kHotKeyNames[e.key] + "\t" + e.name;
}

std::string HotKeyListing()
{
    std::string out = "       Orvantis Hot Key Assignments\n\n";
    const int32_t count = std::clamp(g_hotKeyCount, 0, kHotKeyRows);
    for (int32_t i = 0; i < count; ++i) {
        const HotKeyEntry& e = g_hotKeyTable[g_hotKeyDisplayOrder[i]];
        if (e.key < 0 || e.key >= kHotKeyKeyCount)
            continue;
        const bool ctrl = (e.flags & kHotKeyCtrl) != 0;
        const bool shift = (e.flags & kHotKeyShift) != 0;
        const bool alt = (e.flags & kHotKeyAlt) != 0;
        // The modifier texts are each 15 characters wide, so the key names start in one column.
        const char* mod = ctrl && shift ? "<cntrl><shift> " : alt && shift ? "  <alt><shift> "
                        : ctrl ? "        <ctrl> " : shift ? "       <shift> " : alt ? "         <alt> "
                        : "               ";
        out += std::string(mod) + " " + kHotKeyNames[e.key] + "   " + e.name + "\n";
    }
    out += "\n\n                        Unassigned Commands\n\n";
    // A second pass over the same rows with the opposite test, so a row appears in exactly one of
    // the two parts.
    for (int32_t i = 0; i < count; ++i) {
        const HotKeyEntry& e = g_hotKeyTable[g_hotKeyDisplayOrder[i]];
        if (e.key < 0 || e.key >= kHotKeyKeyCount)
            out += std::string(24, ' ') + e.name + "\n";
    }
    return out;
}
