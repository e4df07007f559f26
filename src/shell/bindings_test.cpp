// Tests of the key bindings: the three binding files, the hot-key defaults
// reaching their commands through the main frame, the keyboard dialog's
// duplicate scan, the working lists of the two configuration dialogs, the
// command window's geometry and the context menu.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QFontDialog>
#include <QMenu>
#include <QPointer>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <set>

#include "platform/atomic_file.h"
#include "platform/colour_font.h"
#include "platform/desktop_open.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/profile_settings.h"
#include "platform/text_codec.h"
#include "platform/tick_count.h"
#include "settings/command_catalogue.h"
#include "settings/global_params.h"
#include "settings/init_hooks.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "shell/binding_dialogs.h"
#include "shell/chart_view.h"
#include "ui/command_registry.h"
#include "shell/command_window.h"
#include "shell/context_menu.h"
#include "shell/hot_key_dialogs.h"
#include "shell/hot_keys.h"
#include "shell/main_frame.h"
#include "shell/settings/text_fonts_dialog.h"
#include "shell/shell_state.h"
#include "testsupport/globals_reset.h"
#include "testsupport/user_input.h"
#include "ui/shell_hooks.h"

namespace {

// The ASSERT macros need a function returning void. A failure here ends this helper only; the
// calling test runs on, with the failure recorded.
void WriteBytes(const char* path, const std::vector<uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    // data() of an empty vector may be null, so nothing is written then, but fopen has already
    // made the file with zero bytes.
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    }
    std::fclose(f);
}

// Overwrites four bytes in place, low byte first, so at + 4 must lie within b. For 500800
// (0x0007A440) it stores 40 A4 07 00. The cast to unsigned makes the shift well defined, and -1
// gives four FF bytes.
void PutI32At(std::vector<uint8_t>& b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

class BindingFilesTest : public ::testing::Test {
protected:
    // The tables, slots and scripts are globals, so each test starts by putting back the default
    // keys and menu, an empty command window and no queued answers. Settings in GlobalParams are
    // not reset here; a test that changes one restores it itself.
    void SetUp() override
    {
        ClearMessageScript();
        ClearDialogScript();
        FillDefaultHotKeys();
        FillCommandCatalogue();
        SetDefaultContextMenu();
        for (int32_t& s : g_commandWindowSlots)
            s = -1;
        CommandWindowState = CommandWindowStateRecord{};
    }
};

// The hot-key file: rows are (key int32, flags uint8) from offset 4.
TEST_F(BindingFilesTest, MalformedHotKeyFiles)
{
    // A file that moves "Zoom In" (row 115) to F1 and keeps every other key.
    g_hotKeyTable[115].key = 50;
    g_hotKeyTable[115].flags = kHotKeyVirtual;
    // The encoder takes no arguments and packs the global table as it stands, here with F1 on row
    // 115.
    const std::vector<uint8_t> good = EncodeHotKeyFile();
    // 4 bytes of version and 200 rows of 5 bytes make 1004.
    ASSERT_EQ(good.size(), 1004u);
    // Back to the defaults, so that a key of 50 seen later can only have come from a file.
    FillDefaultHotKeys();

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        HotKeyFileResult result;
        int32_t zoomInKey;   // row 115 afterwards (default Z is index 24)
        int32_t row199Key;
    };
    // The helpers here work on a copy of good, so one case cannot spoil the next.
    auto withVersion = [&](int32_t v) { auto b = good; PutI32At(b, 0, v); return b; };
    auto withRow = [&](int row, int32_t key, uint8_t flags) {
        auto b = good;
        // Row 115 starts at 4 + 5 * 115 = 579, and its flags byte is at 583.
        PutI32At(b, 4 + 5 * static_cast<size_t>(row), key);
        b[8 + 5 * static_cast<size_t>(row)] = flags;
        return b;
    };
    // The cast is there because iterator offsets are signed.
    auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
    // Rows count as soon as they are read: 1003 bytes end inside row 199, so row 115 already has
    // its new key although the result is Short. With four bytes no row is reached and Z, index 24,
    // stays. A row with a bad key or bad flags ends up without a key, while the file as a whole is
    // still Ok.
    const Case cases[] = {
        {"complete file (format size)", good, kHotKeyFileOk, 50, -1},
        {"one byte short: rows 0-198 taken, 199 not", cut(1003), kHotKeyFileShort, 50, -1},
        {"other version changes nothing", withVersion(500800), kHotKeyFileBadVersion, 24, -1},
        {"version only", cut(4), kHotKeyFileShort, 24, -1},
        {"empty file", {}, kHotKeyFileShort, 24, -1},
        {"key 85 is past the key tables", withRow(115, 85, 3), kHotKeyFileOk, -1, -1},
        {"flags 0xFF are no accelerator flags", withRow(115, 24, 0xFF), kHotKeyFileOk, -1, -1},
        {"flags without the virtual bits", withRow(115, 24, 8), kHotKeyFileOk, -1, -1},
        {"a key in row 199 is kept", withRow(199, 3, 3), kHotKeyFileOk, 50, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting each case from the defaults shows whether a refused file really left the table
        // alone.
        FillDefaultHotKeys();
        WriteBytes("case.hotkeys", c.bytes);
        EXPECT_EQ(ReadHotKeyFile("case.hotkeys"), c.result);
        EXPECT_EQ(g_hotKeyTable[115].key, c.zoomInKey);
        EXPECT_EQ(g_hotKeyTable[199].key, c.row199Key);
        // Whatever the file held, every row must end with -1 or a valid key index, since other
        // code looks keys up by that number.
        for (const HotKeyEntry& e : g_hotKeyTable)
            EXPECT_TRUE(e.key >= -1 && e.key < kHotKeyKeyCount);
    }
    // A missing file has a result of its own, so a caller can tell it from a damaged one.
    EXPECT_EQ(ReadHotKeyFile("no-such.hotkeys"), kHotKeyFileCannotOpen);
}

TEST_F(BindingFilesTest, MalformedContextMenuFiles)
{
    // The default menu fills slots 0 to 7, so slot 8 is the first free one, and 114 is the last
    // index of the catalogue.
    g_contextMenuSlots[8] = 114;   // "Show Scope Field" as item 9
    const std::vector<uint8_t> good = EncodeContextMenuFile();
    // 4 bytes of version and 20 slots of 4 bytes make 84.
    ASSERT_EQ(good.size(), 84u);
    // Slot 1 is at byte 4 + 4 * 1 = 8.
    auto slot = [&](int i, int32_t v) { auto b = good; PutI32At(b, 4 + 4 * static_cast<size_t>(i), v); return b; };
    auto version = [&](int32_t v) { auto b = good; PutI32At(b, 0, v); return b; };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        BindingFileResult result;
        std::vector<int32_t> front;   // the first slots afterwards, then -1
    };
    const std::vector<int32_t> defaults = {0, 83, 84, 68, 70, 69, 77, 78};
    // Unlike the hot-key file, a short context file changes nothing at all. Index 115 is one past
    // the last entry: dropping it from slot 1 brings 84 forward from place 2 to place 1, and the
    // other items follow.
    const Case cases[] = {
        {"complete", good, kBindingFileOk, {0, 83, 84, 68, 70, 69, 77, 78, 114}},
        {"83 bytes", std::vector<uint8_t>(good.begin(), good.end() - 1), kBindingFileShort, defaults},
        {"version 500800", version(500800), kBindingFileBadVersion, defaults},
        {"slot 115 dropped, the rest moved up", slot(1, 115), kBindingFileOk, {0, 84, 68, 70, 69, 77, 78, 114}},
        {"gap closed", slot(2, -1), kBindingFileOk, {0, 83, 68, 70, 69, 77, 78, 114}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The refused files are expected to leave this default menu in force, so it must be set
        // again for each case.
        SetDefaultContextMenu();
        WriteBytes("case.context", c.bytes);
        EXPECT_EQ(ReadContextMenuFile("case.context"), c.result);
        // Checks all twenty slots; those past the expected front must be -1, so nothing is left
        // over from a longer list.
        for (int i = 0; i < kContextMenuSlots; ++i)
            EXPECT_EQ(g_contextMenuSlots[i], i < static_cast<int>(c.front.size()) ? c.front[static_cast<size_t>(i)] : -1)
                << "slot " << i;
        // The catalogue's positions follow the slots read.
        for (size_t i = 0; i < c.front.size(); ++i)
            EXPECT_EQ(g_commandCatalogue[c.front[i]].slot, static_cast<int32_t>(i));
    }
}

TEST_F(BindingFilesTest, MalformedCommandWindowFiles)
{
    CommandWindowState = CommandWindowStateRecord{};
    // The six fields get different values, so that two fields swapped in the file or in the reader
    // would show.
    CommandWindowState.x = 10;
    CommandWindowState.y = 20;
    CommandWindowState.height = 300;
    CommandWindowState.width = 120;
    CommandWindowState.topIndex = 7;
    CommandWindowState.selected = 3;
    g_commandWindowSlots[0] = 115;
    g_commandWindowSlots[1] = 0;
    const std::vector<uint8_t> good = EncodeCommandWindowFile();
    // 4 bytes of version, 6 fields of 4 bytes and 200 slots of 4 bytes make 828.
    ASSERT_EQ(good.size(), 828u);
    // The file's order: x, y, height, width, topIndex, selected.
    EXPECT_EQ(good[4 + 16], 7);
    // Comparing one byte is enough: 7 and 3 fit in the low byte, which is stored first.
    EXPECT_EQ(good[4 + 20], 3);
    // The slots follow the version and the six window fields, so slot 0 is at byte 28.
    auto slot = [&](int i, int32_t v) { auto b = good; PutI32At(b, 28 + 4 * static_cast<size_t>(i), v); return b; };
    auto gaps = slot(5, 163);   // 115, 0, -1, -1, -1, 163
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        BindingFileResult result;
        std::vector<int32_t> front;
        int32_t topIndex;
    };
    // The bound is the number of commands in use, not the table size: row 163 is accepted and row
    // 164 is dropped, although the table has 200 rows. A dropped row leaves no gap, so with slot 0
    // invalid, row 0 moves up from slot 1.
    const Case cases[] = {
        {"complete", good, kBindingFileOk, {115, 0}, 7},
        {"827 bytes changes nothing", std::vector<uint8_t>(good.begin(), good.end() - 1), kBindingFileShort, {}, 0},
        {"gaps closed: line 2 runs row 163", gaps, kBindingFileOk, {115, 0, 163}, 7},
        {"row 500 dropped", slot(0, 500), kBindingFileOk, {0}, 7},
        {"row 164 is past the commands in use", slot(1, 164), kBindingFileOk, {115}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a cleared record, a topIndex of 0 after the short file shows that its window fields
        // were not taken either.
        CommandWindowState = CommandWindowStateRecord{};
        for (int32_t& s : g_commandWindowSlots)
            s = -1;
        WriteBytes("case.cmdwin", c.bytes);
        EXPECT_EQ(ReadCommandWindowFile("case.cmdwin"), c.result);
        // Eight slots are enough here, since no case expects more than three to be filled.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(g_commandWindowSlots[i], i < static_cast<int>(c.front.size()) ? c.front[static_cast<size_t>(i)] : -1)
                << "slot " << i;
        EXPECT_EQ(CommandWindowState.topIndex, c.topIndex);
        // Height and width differ, 300 against 120, so reading them in the wrong order would fail.
        if (c.result == kBindingFileOk) {
            EXPECT_EQ(CommandWindowState.selected, 3);
            EXPECT_EQ(CommandWindowState.height, 300);
            EXPECT_EQ(CommandWindowState.width, 120);
        }
    }
}

TEST_F(BindingFilesTest, FilesRoundTripAndAWriteFailureKeepsTheOldFile)
{
    // Row 3 without its key is the mark by which the saved table is told from the defaults.
    g_hotKeyTable[3].key = -1;
    g_hotKeyTable[3].flags = 0;
    ASSERT_EQ(WriteHotKeyFile("round.hotkeys"), kHotKeyFileOk);
    FillDefaultHotKeys();
    ASSERT_EQ(ReadHotKeyFile("ROUND.HOTKEYS"), kHotKeyFileOk);   // names without regard to case
    EXPECT_EQ(g_hotKeyTable[3].key, -1);

    // Makes the commit of this one file fail. The table is put back to the defaults before the
    // write, so if the new contents had reached the file, the read below would find a key in row 3
    // instead of -1.
    g_atomicFileFaults.failCommitOf = "round.hotkeys";
    FillDefaultHotKeys();
    EXPECT_EQ(WriteHotKeyFile("round.hotkeys"), kHotKeyFileWriteFailed);
    // The faults are global; left set, they would fail later writes of this file too.
    g_atomicFileFaults = AtomicFileFaults{};
    ASSERT_EQ(ReadHotKeyFile("round.hotkeys"), kHotKeyFileOk);
    EXPECT_EQ(g_hotKeyTable[3].key, -1);   // the old file is whole
}

// --- sorted orders and the listing ---

TEST(HotKeyOrder, SortedOrdersKeepRelatedCommandsTogether)
{
    FillDefaultHotKeys();
    FillCommandCatalogue();
    const int16_t* order = HotKeySortedOrder();
    auto nameAt = [&](int i) { return std::string(g_hotKeyTable[order[i]].name); };
    // Gives the place of a name in the sorted order, or -1 when it is absent. A pair with both
    // names missing still fails below, because -1 + 1 is 0 and not -1.
    auto pos = [&](const char* name) {
        for (int i = 0; i < kHotKeyDefaultCount; ++i)
            if (nameAt(i) == name)
                return i;
        return -1;
    };
    EXPECT_EQ(nameAt(0), "Add Asteroid Elements");
    EXPECT_EQ(nameAt(kHotKeyDefaultCount - 1), "Zoom In");
    // As many different values as rows means that no row stands in the order twice.
    std::set<int16_t> rows(order, order + kHotKeyRows);
    EXPECT_EQ(rows.size(), static_cast<size_t>(kHotKeyRows));
    // Rows past the default commands are not sorted in among them; each keeps its own number.
    EXPECT_EQ(order[170], 170);
    // Pairs that must stand one directly after the other.
    const std::pair<const char*, const char*> adjacent[] = {
        {"Constellation Lines on/off", "Constellation Labels on/off"},
        {"DSO Mag Filter Up", "DSO Mag Filter Down"},
        {"Rotate Field CW", "Rotate Field CCW"},
        {"Slew Scope", "Stop Slew"},
        {"Stop Slew", "SolarSys Filters Dialog"},
        {"Star Mag Labels on/off", "Star Magnitude Filter Up"},
        {"Star Magnitude Filter Up", "Star Magnitude Filter Down"},
        {"Star Magnitude Filter Down", "Star Magnitude Filter Auto"},
        {"Variable Stars Dialog", "Variable Star Labels on/off"},
    };
    // Being adjacent is tested and not the exact place, so only a change between the two commands
    // of a pair breaks this.
    for (const auto& [first, second] : adjacent)
        EXPECT_EQ(pos(first) + 1, pos(second)) << first << " / " << second;

    const int32_t* catalogue = CommandCatalogueSortedOrder();
    auto catName = [&](int i) { return std::string(g_commandCatalogue[catalogue[i]].name); };
    EXPECT_EQ(catName(0), "Add To Double Chart Setup");
    EXPECT_EQ(catName(1), "Add To Quad Chart Setup");
    EXPECT_EQ(catName(2), "All DSOs on/off");
    EXPECT_EQ(catName(kCommandCatalogueSize - 1), "Zoom In");
    // The same check for repeats as on the hot-key order, here for the catalogue's own list.
    std::set<int32_t> entries(catalogue, catalogue + kCommandCatalogueSize);
    EXPECT_EQ(entries.size(), static_cast<size_t>(kCommandCatalogueSize));
    // The bounds leave out the first and last entries, so that i - 1 and i + 1 exist.
    for (int i = 1; i + 1 < kCommandCatalogueSize; ++i)
        if (catName(i) == "Show Scope Field") {
            EXPECT_EQ(catName(i - 1), "Show Current Observing List");
            EXPECT_EQ(catName(i + 1), "Show/Hide Rotation Tool");
        }
}

TEST(HotKeyOrder, ListingAndListLines)
{
    FillDefaultHotKeys();
    // Only rows 0 and 1 keep their keys. With the count cut to 3, row 2 is the single command left
    // for the unassigned part.
    for (int row = 2; row < kHotKeyDefaultCount; ++row) {
        g_hotKeyTable[row].key = -1;
        g_hotKeyTable[row].flags = 0;
    }
    g_hotKeyCount = 3;
    // Changes the modifiers of row 1 and leaves its key P, so that two modifiers at once are seen
    // in the output.
    g_hotKeyTable[1].flags = kHotKeyVirtual | kHotKeyShift | kHotKeyAlt;
    SetHotKeyDisplayOrder(false);
    EXPECT_EQ(HotKeyListing(),
              "       Orvantis Hot Key Assignments\n\n"
              "        <ctrl>  V        Save or Restore a View\n"
              "  <alt><shift>  P        Print Options Dialog\n"
              "\n\n                        Unassigned Commands\n\n"
              "                        Print Full-Page Chart\n");
    EXPECT_EQ(HotKeyListLine(0), "ctrl     \tV     \tSave or Restore a View");
    EXPECT_EQ(HotKeyListLine(1), "alt shift\tP     \tPrint Options Dialog");
    EXPECT_EQ(HotKeyListLine(2), "\t\tPrint Full-Page Chart");
    // This test has no fixture to reset the table, so it puts the default keys back for the tests
    // after it.
    FillDefaultHotKeys();
}

// --- the keys reach their commands ---

// The key event a US keyboard sends for a key index with its modifiers.
QKeyEvent KeyboardEvent(QEvent::Type type, int32_t keyIndex, uint8_t flags)
{
    // With Shift held, Qt reports the symbol and not the digit: Shift+2 arrives as Key_At, and
    // Shift+Tab as Key_Backtab. A test that sent Key_2 with Shift would not match a real keyboard.
    static const std::pair<int, int> shifted[] = {
        {Qt::Key_1, Qt::Key_Exclam},     {Qt::Key_2, Qt::Key_At},          {Qt::Key_3, Qt::Key_NumberSign},
        {Qt::Key_4, Qt::Key_Dollar},     {Qt::Key_5, Qt::Key_Percent},     {Qt::Key_6, Qt::Key_AsciiCircum},
        {Qt::Key_7, Qt::Key_Ampersand},  {Qt::Key_8, Qt::Key_Asterisk},    {Qt::Key_9, Qt::Key_ParenLeft},
        {Qt::Key_0, Qt::Key_ParenRight}, {Qt::Key_Minus, Qt::Key_Underscore}, {Qt::Key_Equal, Qt::Key_Plus},
        {Qt::Key_Backslash, Qt::Key_Bar}, {Qt::Key_BracketLeft, Qt::Key_BraceLeft},
        {Qt::Key_BracketRight, Qt::Key_BraceRight}, {Qt::Key_Comma, Qt::Key_Less},
        {Qt::Key_Period, Qt::Key_Greater}, {Qt::Key_Slash, Qt::Key_Question}, {Qt::Key_Tab, Qt::Key_Backtab},
    };
    int key = QtKeyOfIndex(keyIndex);
    Qt::KeyboardModifiers mods;
    // Indexes 69 to 79 are the keypad. Qt gives its digits the same codes as the main row, so the
    // modifier added below is the only thing that tells them apart.
    const bool keypad = keyIndex >= 69 && keyIndex <= 79;
    if (keypad)
        mods |= Qt::KeypadModifier;
    if ((flags & kHotKeyShift) != 0) {
        mods |= Qt::ShiftModifier;
        // Keypad keys keep their code under Shift. No code in the second column also occurs in the
        // first, so a key is replaced at most once although the loop does not stop.
        for (const auto& [plain, withShift] : shifted)
            if (plain == key && !keypad)
                key = withShift;
    }
    if ((flags & kHotKeyCtrl) != 0)
        mods |= Qt::ControlModifier;
    if ((flags & kHotKeyAlt) != 0)
        mods |= Qt::AltModifier;
    return QKeyEvent(type, key, mods);
}

uint32_t g_ticks = 0;
// Every reading moves the clock on by 97, so code that waits for ticks to pass gets there after a
// few calls without real waiting.
uint32_t FastTicks() { return g_ticks += 97; }

// Runs the tests against a real main frame. Globals, files, profile, tick source and hooks are all
// settled before the frame is created, because its start-up already uses them.
class HotKeyFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        // Files left by an earlier test would be read at start-up, so they are removed before
        // OnCreate runs.
        for (const char* f : {"global.ovp", "default.ovi", "default.hotkeys"})
            std::remove(f);
        SetProfileFileForTest("profile-keys.ini");
        SetTickSourceForTest(&FastTicks);
        ConnectShellHooks();
        frame = std::make_unique<CMainFrame>();
        ASSERT_EQ(frame->OnCreate(), 0);
        frame->show();
    }
    void TearDown() override
    {
        // The frame goes first, so whatever runs while it is destroyed still finds the test's
        // clock, profile and hooks.
        frame.reset();
        SetTickSourceForTest(nullptr);
        SetProfileFileForTest("");
        g_initHooks = InitHooksRecord{};
        g_shellHooks = ShellHooksRecord{};
    }
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(HotKeyFrameTest, EveryDefaultKeyReachesItsCommandAndNotDuringAPlacement)
{
    // The start-up wrote the defaults.
    EXPECT_TRUE(QFile::exists(QStringLiteral("default.hotkeys")));
    // The loops below use every default row, so the test stops here if the table has another size.
    ASSERT_EQ(g_hotKeyCount, kHotKeyDefaultCount);
    std::vector<int32_t> ran;
    for (int row = 0; row < kHotKeyDefaultCount; ++row) {
        const int32_t id = g_hotKeyTable[row].command;
        // Each command gets a recorder, so a key press can be tied to the id it ran.
        g_commandRegistry->Connect(id, [&ran, id] { ran.push_back(id); });
        g_commandRegistry->SetMenuEnabled(id, true);   // greyed items take no keys
    }
    // Every default row, as the keyboard sends it, to the chart view.
    for (int row = 0; row < kHotKeyDefaultCount; ++row) {
        const HotKeyEntry& e = g_hotKeyTable[row];
        SCOPED_TRACE(e.name);
        ran.clear();
        QKeyEvent over = KeyboardEvent(QEvent::ShortcutOverride, e.key, e.flags);
        // A Qt event is created as accepted. Without this call the check after sending would pass
        // even if the view took no notice of it.
        over.ignore();
        QApplication::sendEvent(frame->view(), &over);
        EXPECT_TRUE(over.isAccepted());   // kept from the shortcut map and the mnemonics
        // For a real key Qt sends the override first and then the press. sendEvent does only what
        // it is told, so the test sends both.
        QKeyEvent press = KeyboardEvent(QEvent::KeyPress, e.key, e.flags);
        QApplication::sendEvent(frame->view(), &press);
        // Stops on anything but one command, which catches a key that runs two and keeps ran[0]
        // valid.
        ASSERT_EQ(ran.size(), 1u);
        EXPECT_EQ(ran[0], e.command);
    }
    // Keypad digits are not the main digits: NP2 is brightness, 2 prints.
    ran.clear();
    QKeyEvent two(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier);
    QApplication::sendEvent(frame->view(), &two);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], 33166);

    // While an overlay is placed the key goes to the view and ends the placement.
    std::vector<int32_t> placementKeys;
    // The hook lambda below captures nothing, so it reaches the local vector through this static
    // pointer.
    static std::vector<int32_t>* keys = nullptr;
    keys = &placementKeys;
    g_shellHooks.overlayPlacing = [] { return 1; };
    g_shellHooks.overlayKey = [](int32_t k) { keys->push_back(k); };
    ran.clear();
    for (int row = 0; row < kHotKeyDefaultCount; ++row) {
        const HotKeyEntry& e = g_hotKeyTable[row];
        SCOPED_TRACE(e.name);
        // The count before the press shows that each key reaches the hook exactly once, not just
        // that the total is right at the end.
        const size_t before = placementKeys.size();
        QKeyEvent over = KeyboardEvent(QEvent::ShortcutOverride, e.key, e.flags);
        over.ignore();
        QApplication::sendEvent(frame->view(), &over);
        QKeyEvent press = KeyboardEvent(QEvent::KeyPress, e.key, e.flags);
        QApplication::sendEvent(frame->view(), &press);
        EXPECT_EQ(placementKeys.size(), before + 1);   // Tab too: it is no focus move here
    }
    // No command may have run from any key while the placement was on.
    EXPECT_TRUE(ran.empty());
    ASSERT_EQ(placementKeys.size(), static_cast<size_t>(kHotKeyDefaultCount));
    EXPECT_EQ(placementKeys[115], Qt::Key_Z);
    // The hook gets 27 for Esc and not Qt::Key_Escape, which is a far larger number; letters such
    // as Z arrive with their Qt code.
    EXPECT_EQ(placementKeys[163], 27);   // Esc cancels

    // The context menu waits while a placement is pending, and opens otherwise.
    g_shellHooks.overlayPlacing = nullptr;
    // ContextMenuWanted takes screen coordinates, so a point inside the view is converted first.
    const QPoint inside = frame->view()->mapToGlobal(QPoint(50, 50));
    GlobalParams.useContextMenu = 1;
    // The checks change one condition at a time: a pending placement blocks the menu although it
    // is switched on, and with nothing pending the setting alone decides.
    g_overlayPlacementPending = 1;
    EXPECT_FALSE(ContextMenuWanted(inside.x(), inside.y()));
    g_overlayPlacementPending = 0;
    EXPECT_TRUE(ContextMenuWanted(inside.x(), inside.y()));
    GlobalParams.useContextMenu = 0;
    EXPECT_FALSE(ContextMenuWanted(inside.x(), inside.y()));
    GlobalParams.useContextMenu = 1;
}

TEST_F(HotKeyFrameTest, SetHotKeysMovesAKeyAndCancelRestoresTheFile)
{
    std::vector<int32_t> ran;
    // 32828 is Zoom In and 32776 is Save or Restore a View, the command that has Ctrl+V by
    // default.
    for (int32_t id : {32828, 32776})
        g_commandRegistry->Connect(id, [&ran, id] { ran.push_back(id); });
    // Give "Zoom In" Ctrl+V, taking it from "Save or Restore a View".
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CSetHotKeysDlg&>(d);
        // List rows follow the display order, so the row is found through g_hotKeyDisplayOrder and
        // not by the table row 115.
        for (int i = 0; i < dialog.list()->count(); ++i)
            if (g_hotKeyTable[g_hotKeyDisplayOrder[i]].command == 32828)
                dialog.list()->setCurrentRow(i);
        // The step for the inner dialog is queued before OnSetKey opens it, since that call does
        // not return until the inner dialog has been answered.
        QueueDialogStep([](QDialog& s) {
            auto& select = static_cast<CSelectHotKeyDlg&>(s);
            // Button numbers are the key index plus kFirstKeyButton.
            select.OnKeyButton(kFirstKeyButton + 27);   // V
            qobject_cast<QCheckBox*>(s.findChild<QCheckBox*>(QStringLiteral("1005")))->setChecked(true);
            // Answers the question whether Ctrl+V may be taken from its present command; it has to
            // be waiting before OnOK asks.
            QueueMessageAnswer(kAnswerYes);
            return select.OnOK();
        });
        dialog.OnSetKey();
        return dialog.OnOK();
    });
    OnSetHotKeys();
    EXPECT_EQ(g_hotKeyTable[115].key, 27);
    // Row 0 is left without a key, so no two rows claim Ctrl+V.
    EXPECT_EQ(g_hotKeyTable[0].key, -1);
    // The press shows that the accelerators in use were changed as well, not just the table.
    QKeyEvent ctrlV(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(frame->view(), &ctrlV);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], 32828);

    // Clear All, then Cancel: the keys come back from default.hotkeys.
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CSetHotKeysDlg&>(d);
        QueueMessageAnswer(kAnswerYes);
        dialog.OnClearAll();
        // Clear All works on the global table at once, so Cancel has something to undo.
        EXPECT_EQ(g_hotKeyTable[115].key, -1);
        QueueMessageAnswer(kAnswerYes);
        return dialog.OnCancel();
    });
    OnSetHotKeys();
    // Index 27 is the key saved by the first dialog's OK. The factory key 24 here would mean that
    // Cancel had loaded the defaults instead of the file.
    EXPECT_EQ(g_hotKeyTable[115].key, 27);
}

// Set Hot Keys from the menu, Notepad clicked in the shown dialog, on a
// desktop with nothing to open text files: the list is on disk and the
// message says where it is and that no viewer was found.
TEST_F(HotKeyFrameTest, NotepadWithoutAViewerSaysWhereTheListIs)
{
    // Removes an older listing, so that the file found at the end was written by this run.
    std::remove("tmp$hotkeys");
    ClearDesktopOpenRecord();
    FailDesktopOpenForTest();
    ClearMessageScript();
    std::vector<std::string> shown;
    QueueDialogStep([&shown](QDialog& d) {
        EXPECT_TRUE(ShowAsExecShows(&d));
        auto* notepad = d.findChild<QPushButton*>(QStringLiteral("1058"));
        // ASSERT cannot be used in a lambda that returns a value, so a missing button is reported
        // here and the null test keeps the click from using it.
        EXPECT_NE(notepad, nullptr);
        if (notepad != nullptr)
            ClickAsUser(notepad);
        // The messages are copied while the dialog is still open, so what is compared later is
        // what the click itself brought up.
        shown = MessagesShown();
        d.hide();
        return static_cast<int32_t>(kDialogCancel);
    });
    ASSERT_TRUE(g_commandRegistry->Dispatch(33067));
    ASSERT_EQ(shown.size(), 1u);
    // The message holds the path in code page 1252, so the expected text is converted in the same
    // way; a folder with accented letters would differ otherwise.
    const std::string folder = PathToCp1252Text(QDir::currentPath().toStdString());
    EXPECT_EQ(shown[0], "The hot key list was written to the folder\n" + folder +
                            "\nas tmp$hotkeys, but no text editor or other viewer was found to open it.\n"
                            "Open that file in a text editor to read it.");
    QFile listing(QStringLiteral("tmp$hotkeys"));
    ASSERT_TRUE(listing.open(QIODevice::ReadOnly)) << "the list is there to be opened by hand";
    // The file has CR LF line ends, while the text from HotKeyListing has plain newlines.
    EXPECT_TRUE(listing.readAll().startsWith("       Orvantis Hot Key Assignments\r\n"));
    ClearDesktopOpenRecord();
}

// --- Select Hot Key ---

TEST(SelectHotKey, DuplicateScanAndRefusedCombinations)
{
    FillDefaultHotKeys();
    struct Case {
        const char* what;
        int32_t key;              // key index pressed
        bool ctrl, shift, alt;
        std::vector<MessageAnswer> answers;
        int32_t result;           // OnOK
        int32_t saveViewKey;      // row 0 afterwards (default Ctrl+V, index 27)
        size_t messages;
    };
    // Index 27 is V, and row 0 owns Ctrl+V. An OnOK result of 0 means the choice was not accepted:
    // after a No, for Ctrl+Alt, or with no key pressed. Ctrl+Shift+V has no owner, so it passes
    // without a question and row 0 keeps its key.
    const Case cases[] = {
        {"Ctrl+V answered No keeps both", 27, true, false, false, {kAnswerNo}, 0, 27, 1},
        {"Ctrl+V answered Yes frees row 0", 27, true, false, false, {kAnswerYes}, kDialogOk, -1, 1},
        {"Ctrl+Alt refused", 27, true, false, true, {}, 0, 27, 1},
        {"Ctrl+Shift accepted, no owner", 27, true, true, false, {}, kDialogOk, 27, 0},
        {"Alt+Shift accepted", 27, false, true, true, {}, kDialogOk, 27, 0},
        {"no key pressed", -1, false, false, false, {}, 0, 27, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FillDefaultHotKeys();
        ClearMessageScript();
        // A new dialog for each case, so that no key or check box stays set from the one before.
        CSelectHotKeyDlg dialog;
        dialog.OnInitDialog();
        // -1 stands for no key pressed, so no button is touched.
        if (c.key >= 0)
            dialog.OnKeyButton(kFirstKeyButton + c.key);
        // The check boxes are found by their control numbers: 1005 is Ctrl, 1171 Shift and 1341
        // Alt.
        dialog.findChild<QCheckBox*>(QStringLiteral("1005"))->setChecked(c.ctrl);
        dialog.findChild<QCheckBox*>(QStringLiteral("1171"))->setChecked(c.shift);
        dialog.findChild<QCheckBox*>(QStringLiteral("1341"))->setChecked(c.alt);
        for (MessageAnswer a : c.answers)
            QueueMessageAnswer(a);
        EXPECT_EQ(dialog.OnOK(), c.result);
        EXPECT_EQ(g_hotKeyTable[0].key, c.saveViewKey);
        // The count tells a silent acceptance from a question or a refusal, each of which shows
        // one message.
        EXPECT_EQ(MessagesShown().size(), c.messages);
    }
    // A command's own key asks about that command; Yes leaves the key to the caller.
    FillDefaultHotKeys();
    ClearMessageScript();
    CSelectHotKeyDlg own;
    own.OnInitDialog();
    own.OnKeyButton(kFirstKeyButton + 24);   // Z, "Zoom In"'s own key
    QueueMessageAnswer(kAnswerYes);
    EXPECT_EQ(own.OnOK(), kDialogOk);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_NE(MessagesShown()[0].find("'Zoom In'"), std::string::npos);
    // chosenKey holds the button number, not the key index: the caller gets kFirstKeyButton + 24
    // for Z.
    EXPECT_EQ(own.chosenKey, kFirstKeyButton + 24);
    // With no box checked, the flags are just the virtual-key bits and no modifier.
    EXPECT_EQ(own.chosenFlags, kHotKeyVirtual);
    FillDefaultHotKeys();
}

// --- the working lists ---

TEST(BindingPickerTest, PickDeleteClearAndTheLimit)
{
    // Indexes start at 100, so a mix-up of list line and index would show in the result.
    std::vector<int32_t> order(30);
    for (int i = 0; i < 30; ++i)
        order[static_cast<size_t>(i)] = 100 + i;
    BindingPicker p;
    p.Reset(order, 30, 20);
    struct Step {
        const char* what;
        char op;   // 'p' pick, 'd' delete
        int32_t line;
        int expected;   // pick result, or delete true/false
        int32_t chosen;
    };
    const Step steps[] = {
        {"A", 'p', 0, BindingPicker::kPicked, 1},
        {"B", 'p', 5, BindingPicker::kPicked, 2},
        {"C", 'p', 9, BindingPicker::kPicked, 3},
        {"B again stays", 'p', 5, BindingPicker::kAlreadyChosen, 3},
        {"delete B renumbers C", 'd', 5, 1, 2},
        {"delete B twice does nothing", 'd', 5, 0, 2},
        {"delete a line never chosen", 'd', 7, 0, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.op == 'p')
            EXPECT_EQ(p.Pick(s.line), s.expected);
        else
            EXPECT_EQ(p.Remove(s.line) ? 1 : 0, s.expected);
        EXPECT_EQ(p.chosen(), s.chosen);
    }
    std::vector<int32_t> chosenRows = p.Slots(20);
    EXPECT_EQ(chosenRows[0], 100);
    EXPECT_EQ(chosenRows[1], 109);
    EXPECT_EQ(chosenRows[2], -1);
    for (int32_t line = 10; line < 28; ++line)
        (void)p.Pick(line);
    EXPECT_EQ(p.chosen(), 20);
    EXPECT_EQ(p.Pick(29), BindingPicker::kFull);   // the 21st
    // A refused pick must not count.
    EXPECT_EQ(p.chosen(), 20);
    p.ClearAll();
    EXPECT_EQ(p.Slots(20), std::vector<int32_t>(20, -1));
}

TEST_F(BindingFilesTest, ConfigureContextMenuDialog)
{
    GlobalParams.contextMenuListSorted = 0;
    CConfigureContextMenuDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.list()->count(), kCommandCatalogueSize);
    EXPECT_EQ(dialog.ChosenCount(), 8);
    // Index 83 is second in the default menu, so its row shows 2; in the unsorted list the row
    // number equals the index.
    EXPECT_EQ(dialog.list()->item(83)->text().toStdString(), "  2 \tZoom In");
    EXPECT_EQ(dialog.list()->item(1)->text().toStdString(), "    \tSave/Restore View");

    // Clear All, pick A, B, C, delete B: OK writes [A, C, -1 ...].
    QueueMessageAnswer(kAnswerYes);
    dialog.OnClearAll();
    dialog.OnSelChange(1);
    dialog.OnSelChange(2);
    dialog.OnSelChange(3);
    // OnRemove takes its row from the widget, so row 2, the second of the three picks, is made the
    // current one first.
    dialog.list()->setCurrentRow(2);
    dialog.OnRemove();
    // Command 3 was third and becomes second once command 2 is gone.
    EXPECT_EQ(dialog.list()->item(3)->text().toStdString(), "  2 \tAdd To Double Chart Setup");
    EXPECT_EQ(dialog.OnOK(), kDialogOk);
    EXPECT_EQ(g_contextMenuSlots[0], 1);
    EXPECT_EQ(g_contextMenuSlots[1], 3);
    EXPECT_EQ(g_contextMenuSlots[2], -1);
    // The positions kept in the catalogue must follow on OK: command 3 is now at slot 1, and
    // command 0, first in the old menu, is at none.
    EXPECT_EQ(g_commandCatalogue[3].slot, 1);
    EXPECT_EQ(g_commandCatalogue[0].slot, -1);
    // The default menu is set before the read, so finding 3 in slot 1 proves that it came from the
    // file written by OK.
    SetDefaultContextMenu();
    ASSERT_EQ(ReadContextMenuFile("default.context"), kBindingFileOk);
    EXPECT_EQ(g_contextMenuSlots[1], 3);

    // Defaults in a sorted list still give the start-up menu in its order.
    GlobalParams.contextMenuListSorted = 1;
    CConfigureContextMenuDlg sorted;
    sorted.OnInitDialog();
    // Sorting moves command 3 to row 0, yet it keeps its number 2: the place belongs to the
    // command and not to the row.
    EXPECT_EQ(sorted.list()->item(0)->text().toStdString(), "  2 \tAdd To Double Chart Setup");
    EXPECT_EQ(sorted.list()->item(1)->text().toStdString(), "    \tAdd To Quad Chart Setup");
    QueueMessageAnswer(kAnswerYes);
    sorted.OnDefaults();
    EXPECT_EQ(sorted.OnOK(), kDialogOk);
    // The eight default indexes in menu order, then one empty slot to show that the menu ends
    // there.
    const int32_t expected[] = {0, 83, 84, 68, 70, 69, 77, 78, -1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(g_contextMenuSlots[i], expected[i]);
    // The fixture does not reset this setting, so the test puts it back.
    GlobalParams.contextMenuListSorted = 0;
}

TEST_F(BindingFilesTest, ContextMenuOfTwentyItemsAndTheEmptyMenuMessage)
{
    // 95 to 114 are the last twenty entries, so the item at place i is entry 95 + i: place 9 is
    // entry 104 and place 12 is entry 107.
    for (int i = 0; i < kContextMenuSlots; ++i)
        g_contextMenuSlots[i] = 95 + i;   // ... "Display RealSky" (104) and "Display DSS FITS Image" (107)
    // The slots were written directly, so the positions in the catalogue have to be brought into
    // line by hand.
    DeriveCatalogueSlots();
    g_realSkyShown = 1;
    g_dssImageShown = 0;
    QMenu menu;
    EXPECT_EQ(FillChartContextMenu(menu), 20);
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 20);
    EXPECT_EQ(actions[0]->text().toStdString(), g_commandCatalogue[95].name);
    EXPECT_EQ(actions[9]->data().toInt(), 32889);
    // The two picture items take their check marks from the shown flags: the first flag is 1 and
    // its item is checked, the second is 0 and its item can be checked but is not.
    EXPECT_TRUE(actions[9]->isChecked());
    EXPECT_EQ(actions[12]->data().toInt(), 33062);
    EXPECT_TRUE(actions[12]->isCheckable());
    EXPECT_FALSE(actions[12]->isChecked());
    g_realSkyShown = 0;

    for (int32_t& s : g_contextMenuSlots)
        s = -1;
    DeriveCatalogueSlots();
    // Tried from both settings, because a command that merely switched the option off, or on,
    // would pass with one of them.
    for (int32_t before : {0, 1}) {
        GlobalParams.useContextMenu = before;
        ClearMessageScript();
        OnUseContextMenu();
        EXPECT_EQ(GlobalParams.useContextMenu, before);
        ASSERT_EQ(MessagesShown().size(), 1u);
        EXPECT_EQ(MessagesShown()[0], "The Context Menu is currently empty.\nSelect \"File | Configure Context Menu\".");
    }
    GlobalParams.useContextMenu = 1;
}

TEST_F(BindingFilesTest, ConfigureCommandWindowDefaultsAndSaveAs)
{
    SetHotKeyDisplayOrder(false);
    GlobalParams.commandListSorted = 0;
    // Takes the key from row 2, so that Defaults has one command to leave out.
    g_hotKeyTable[2].key = -1;
    g_hotKeyTable[2].flags = 0;
    CConfigureCommandWindowDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.list()->count(), kHotKeyDefaultCount);
    // The fixture emptied all the slots, so nothing is chosen on opening.
    EXPECT_EQ(dialog.ChosenCount(), 0);
    QueueMessageAnswer(kAnswerYes);
    dialog.OnDefaults();
    EXPECT_EQ(dialog.ChosenCount(), kHotKeyDefaultCount - 1);   // row 2 has no key
    // Rows 0, 1 and 3 take places 0, 1 and 2, so row 3 shows number 3 and lands in slot 2.
    EXPECT_EQ(dialog.list()->item(3)->text().toStdString(), "  3 \tAdd To Double Chart Setup");
    EXPECT_EQ(dialog.OnOK(), kDialogOk);
    EXPECT_EQ(g_commandWindowSlots[1], 1);
    EXPECT_EQ(g_commandWindowSlots[2], 3);
    EXPECT_EQ(CommandWindowSlotCount(), kHotKeyDefaultCount - 1);
    FillDefaultHotKeys();
}

// OK writes the dialog's file and the start-up file; when either cannot be
// written the user is told (the choice would be gone at the next start).
TEST_F(BindingFilesTest, OkReportsABindingFileNotWritten)
{
    // The lambdas capture nothing, so each converts to the plain function pointer in this table,
    // and every call runs a whole dialog of its own.
    const struct {
        const char* file;      // the write that fails
        int32_t (*ok)();       // runs a dialog's OK
        const char* message;
    } rows[] = {
        {kDefaultContextFile, [] { CConfigureContextMenuDlg d; d.OnInitDialog(); return d.OnOK(); },
         "Error saving context menu settings."},
        {kDefaultCommandWindowFile, [] { CConfigureCommandWindowDlg d; d.OnInitDialog(); return d.OnOK(); },
         "Error saving Command Window setup."},
        {kDefaultHotKeyFile, [] { CSetHotKeysDlg d; d.OnInitDialog(); return d.OnOK(); },
         "Error saving hot key settings."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        ClearMessageScript();
        // First a run with no fault and no message, so the message of the second run can only come
        // from the failed write.
        EXPECT_EQ(r.ok(), kDialogOk);
        EXPECT_TRUE(MessagesShown().empty());
        g_atomicFileFaults.failCommitOf = r.file;
        // OK still closes the dialog with its usual result, since the choice is in force for this
        // run.
        EXPECT_EQ(r.ok(), kDialogOk);
        g_atomicFileFaults = AtomicFileFaults{};
        // In the two list dialogs the named file is the start-up file here, so both writes fail,
        // yet the user gets a single message.
        ASSERT_EQ(MessagesShown().size(), 1u);
        EXPECT_EQ(MessagesShown()[0], r.message);
    }
}

TEST(CommandWindowGeometryTest, HeightCapDefaultPlaceAndKeepingOnScreen)
{
    struct Case {
        const char* what;
        CommandWindowStateRecord state;
        int32_t n;
        CommandWindowRect expected;
    };
    // Cell 30 x 16, frame 4, caption 20, screen 1280 x 1024, chart top at 90.
    const Case cases[] = {
        {"three commands: cy/2 + 3 cy + caption + 2 frames, at x 0 and the chart's top",
         {-1, -1, -1, -1, 0, 0}, 3, {0, 90, 188, 8 + 48 + 20 + 8}},
        {"164 commands capped at two thirds of the screen", {-1, -1, -1, -1, 0, 0}, 164, {0, 90, 188, 682}},
        {"stored place kept", {100, 200, 300, 150, 0, 0}, 3, {100, 200, 150, 300}},
        {"off the right edge: flush with it", {1200, 200, 300, 150, 0, 0}, 3, {1130, 200, 150, 300}},
        {"below the bottom: moved up", {10, 900, 300, 150, 0, 0}, 3, {10, 724, 150, 300}},
        {"x stored but y not: default place", {500, -1, 300, 150, 0, 0}, 3, {0, 90, 150, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandWindowRect r = CommandWindowGeometry(c.state, c.n, 30, 16, 4, 20, 1280, 1024, 90);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

TEST_F(HotKeyFrameTest, CommandWindowLinesRunTheirCommandsAndTheToggleClosesIt)
{
    for (int32_t& s : g_commandWindowSlots)
        s = -1;
    g_commandWindowSlots[0] = 115;   // Zoom In
    g_commandWindowSlots[1] = 116;   // Mooz
    CommandWindowState = CommandWindowStateRecord{};
    std::vector<int32_t> ran;
    for (int32_t id : {32828, 32829})
        g_commandRegistry->Connect(id, [&ran, id] { ran.push_back(id); });
    // The command is a toggle: this first call opens the window and the one at the end closes it.
    OnShowCommandWindow();
    ASSERT_NE(g_commandWindow, nullptr);
    // 33162 is the toggle's own command, whose check mark must follow the window.
    EXPECT_TRUE(g_commandRegistry->IsChecked(33162));
    ASSERT_EQ(g_commandWindow->list()->count(), 2);
    EXPECT_EQ(g_commandWindow->list()->item(1)->text().toStdString(), "Mooz (Zoom Out)");
    // The lines are chosen in reverse, so the recorded ids show that each line runs its own
    // command.
    g_commandWindow->OnSelChange(1);
    g_commandWindow->OnSelChange(0);
    EXPECT_EQ(ran, (std::vector<int32_t>{32829, 32828}));
    // Holds the line chosen last.
    EXPECT_EQ(CommandWindowState.selected, 0);
    EXPECT_GE(CommandWindowState.height, 0);   // derived from the two lines
    OnShowCommandWindow();
    EXPECT_EQ(g_commandWindow, nullptr);
    EXPECT_FALSE(g_commandRegistry->IsChecked(33162));
}

// A left click on line row of the open command window, as the mouse gives it.
void ClickCommandWindowLine(int row)
{
    QListWidget* list = g_commandWindow->list();
    // visualItemRect gives viewport coordinates, which is why the events are sent to the viewport
    // and not to the list itself.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), list->viewport()->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    // The click counts on the release, so the line's command may run inside the sendEvent below
    // and close the window. Nothing here uses the list after that.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), list->viewport()->mapToGlobal(QPointF(at)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
}

// Gives the first table row that runs the command, or -1 when none does; the caller checks for -1
// before relying on the slot.
int32_t HotKeyRowOf(int32_t command)
{
    for (int32_t row = 0; row < kHotKeyRows; ++row)
        if (g_hotKeyTable[row].command == command)
            return row;
    return -1;
}

TEST_F(HotKeyFrameTest, ClickingTheCommandWindowsOwnToggleLineClosesItSafely)
{
    // Line 0 runs "Zoom In", line 1 "Command Window on/off".
    for (int32_t& s : g_commandWindowSlots)
        s = -1;
    g_commandWindowSlots[0] = 115;
    g_commandWindowSlots[1] = HotKeyRowOf(33162);
    ASSERT_GE(g_commandWindowSlots[1], 0);
    CommandWindowState = CommandWindowStateRecord{};
    std::vector<int32_t> ran;
    g_commandRegistry->Connect(32828, [&ran] { ran.push_back(32828); });
    ASSERT_TRUE(g_commandRegistry->Dispatch(33162));
    ASSERT_NE(g_commandWindow, nullptr);
    ClickCommandWindowLine(0);
    EXPECT_EQ(ran, std::vector<int32_t>{32828});
    // A QPointer turns null when its object is destroyed, so it shows later whether the closed
    // window was really deleted.
    QPointer<CCommandWin> first = g_commandWindow;
    ClickCommandWindowLine(1);   // the window's own toggle, from inside its click handler
    EXPECT_EQ(g_commandWindow, nullptr);
    EXPECT_FALSE(g_commandRegistry->IsChecked(33162));
    // No event loop runs in the test, so the deferred delete is delivered by hand. Until then the
    // closed window still exists, which lets its click handler finish.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // Opened again from the menu; a line whose command re-creates the window
    // (as Configure Command Win and a font change do) runs inside its click too.
    ASSERT_TRUE(g_commandRegistry->Dispatch(33162));
    QPointer<CCommandWin> second = g_commandWindow;
    g_commandRegistry->Connect(32828, [] { (void)ShowCommandWindow(); });
    ClickCommandWindowLine(0);
    ASSERT_NE(g_commandWindow, nullptr);
    // Compared before the deferred deletes are delivered.
    EXPECT_NE(g_commandWindow, second.data());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(g_commandRegistry->IsChecked(33162));
}

TEST_F(HotKeyFrameTest, TheOpenCommandWindowTakesItsNewFont)
{
    ASSERT_TRUE(g_commandRegistry->Dispatch(33162));
    ASSERT_NE(g_commandWindow, nullptr);
    QPointer<CCommandWin> before = g_commandWindow;
    // The size is copied now because the list belongs to a window that is about to be replaced.
    const int oldSize = g_commandWindow->list()->font().pixelSize();
    // Text Fonts (32854): Command Window font button, a bigger font chosen.
    QueueDialogStep([](QDialog& fonts) {
        // Queued before the click, since the font dialog opens and finishes within it.
        QueueDialogStep([](QDialog& d) {
            QFont big = static_cast<QFontDialog&>(d).currentFont();
            // pointSize() is -1 for a font set in pixels, so a fixed 21 is used then; otherwise 9
            // points more make the change certain to be seen.
            big.setPointSize(big.pointSize() > 0 ? big.pointSize() + 9 : 21);
            static_cast<QFontDialog&>(d).setCurrentFont(big);
            return static_cast<int32_t>(kDialogOk);
        });
        fonts.findChild<QPushButton*>(QStringLiteral("3517"))->click();
        return static_cast<int32_t>(kDialogOk);
    });
    ASSERT_TRUE(g_commandRegistry->Dispatch(32854));
    ASSERT_NE(g_commandWindow, nullptr);
    EXPECT_NE(g_commandWindow, before.data());
    // The expected size is worked out from the stored font, so the new window must have used the
    // setting and not merely some other font.
    EXPECT_EQ(g_commandWindow->list()->font().pixelSize(),
              FontFromLogFont(g_deviceFonts[0].font[kFontCommandWindow]).pixelSize());
    EXPECT_NE(g_commandWindow->list()->font().pixelSize(), oldSize);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(before.isNull());
}

} // namespace

namespace {

TEST(HotKeyTable, FirstRowWinsAndTheListingGoesToTheDesktop)
{
    FillDefaultHotKeys();
    // "Zoom In" given Ctrl+V from a file: "Save or Restore a View" keeps it.
    g_hotKeyTable[115].key = 27;
    g_hotKeyTable[115].flags = kHotKeyVirtual | kHotKeyCtrl;
    (void)BuildAcceleratorTable();
    EXPECT_EQ(AcceleratorCommand(Qt::Key_V, Qt::ControlModifier), 32776);
    // 0 is the answer for a key that no row uses.
    EXPECT_EQ(AcceleratorCommand(Qt::Key_Z, Qt::NoModifier), 0);   // Z is free now
    EXPECT_EQ(AcceleratorCommand(Qt::Key_Enter, Qt::KeypadModifier), 0);
    FillDefaultHotKeys();
    (void)BuildAcceleratorTable();
    // Key_2 with the keypad modifier is one key, and Shift+2 on the main row arrives as Key_At and
    // is another; each finds its own command.
    EXPECT_EQ(AcceleratorCommand(Qt::Key_2, Qt::KeypadModifier), 33092);   // NP2
    EXPECT_EQ(AcceleratorCommand(Qt::Key_At, Qt::ShiftModifier), 33012);    // Shift+2

    ClearDesktopOpenRecord();
    ClearMessageScript();
    SetHotKeyDisplayOrder(false);
    CSetHotKeysDlg dialog;
    dialog.OnInitDialog();
    dialog.OnNotepad();
    ASSERT_EQ(DesktopOpenRecord().size(), 1u);
    EXPECT_EQ(DesktopOpenRecord()[0], "tmp$hotkeys");
    QFile listing(QStringLiteral("tmp$hotkeys"));
    ASSERT_TRUE(listing.open(QIODevice::ReadOnly));
    const QByteArray text = listing.readAll();
    EXPECT_TRUE(text.startsWith("       Orvantis Hot Key Assignments\r\n\r\n        <ctrl>  V        Save or Restore a View\r\n"));

    // A bad file on Load: the message, and the rows before the fault are taken.
    WriteBytes("bad.hotkeys", std::vector<uint8_t>(10, 0));
    ClearFileDialogScript();
    // The answer is queued before OnLoad, which then takes this path as if the user had chosen it.
    QueueFileDialogAnswer(FileDialogAnswer{true, QDir::current().absoluteFilePath(QStringLiteral("bad.hotkeys")).toStdString(), 1});
    dialog.OnLoad();
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Error loading hot key settings.");
}

} // namespace

namespace {

TEST_F(HotKeyFrameTest, TheShutdownWritesTheThreeBindingFilesAndStartUpReadsThem)
{
    // Only the key changes; the flags keep their default without modifiers, so plain F1 is
    // expected after the restart.
    g_hotKeyTable[115].key = 50;   // Zoom In on F1
    for (int32_t& s : g_contextMenuSlots)
        s = -1;
    g_contextMenuSlots[0] = 7;
    for (int32_t& s : g_commandWindowSlots)
        s = -1;
    g_commandWindowSlots[0] = 115;
    CommandWindowState.x = 33;
    // An empty list means that no exit step reported a failure.
    EXPECT_EQ(frame->RunExitSaveSteps(CMainFrame::ExitSaveScope::kProgramEnds), std::vector<std::string>{});
    // The old frame is gone before the globals are reset, as it would be at a real restart.
    frame.reset();

    ResetGlobalsForTest();   // a new start
    // All three sets go back to their defaults, so the values checked below can only have been
    // read from the files.
    FillDefaultHotKeys();
    SetDefaultContextMenu();
    for (int32_t& s : g_commandWindowSlots)
        s = -1;
    CommandWindowState = CommandWindowStateRecord{};
    ConnectShellHooks();
    frame = std::make_unique<CMainFrame>();
    ASSERT_EQ(frame->OnCreate(), 0);
    EXPECT_EQ(g_hotKeyTable[115].key, 50);
    // The accelerators in use must follow the file as well, not just the table.
    EXPECT_EQ(AcceleratorCommand(Qt::Key_F1, Qt::NoModifier), 32828);
    EXPECT_EQ(g_contextMenuSlots[0], 7);
    EXPECT_EQ(g_contextMenuSlots[1], -1);
    // The catalogue's positions are derived again after the read: entry 7 is the first item.
    EXPECT_EQ(g_commandCatalogue[7].slot, 0);
    EXPECT_EQ(g_commandWindowSlots[0], 115);
    EXPECT_EQ(g_commandWindowSlots[1], -1);
    EXPECT_EQ(CommandWindowState.x, 33);
}

// A damaged binding file at start-up: named once, kept beside as NAME.bad
// with its bytes as they were, and replaced by the defaults; a missing file
// gets the defaults without a word. The start-up is the frame's own
// (LoadHotKeys, then the defaults step that reads the two other files).
TEST_F(HotKeyFrameTest, DamagedBindingFilesAreKeptAsBadAndNamedOnce)
{
    struct Row {
        const char* file;
        std::vector<uint8_t> bytes;   // empty: no file
        const char* message;          // "" none
    };
    // The right length with a wrong version, so it is the version that makes this file damaged;
    // the context file below is damaged by its length instead.
    std::vector<uint8_t> wrongVersion(kHotKeyFileBytes, 0);
    PutI32At(wrongVersion, 0, 123);
    const std::vector<uint8_t> shortContext = {0x20, 0xA1, 0x07, 0x00, 1, 0};   // version 500000, then cut
    std::vector<uint8_t> wrongWindow(kCommandWindowFileBytes, 0);
    PutI32At(wrongWindow, 0, 7);
    const Row rows[] = {
        {"default.hotkeys", wrongVersion,
         "The hot-key file default.hotkeys is damaged; it was kept as default.hotkeys.bad and the defaults "
         "are used."},
        {"default.context", shortContext,
         "The context-menu file default.context is damaged; it was kept as default.context.bad and the "
         "defaults are used."},
        {"default.cmdwin", wrongWindow,
         "The command-window file default.cmdwin is damaged; it was kept as default.cmdwin.bad and the "
         "defaults are used."},
        {"default.hotkeys", {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // The previous frame goes before the files are prepared, so nothing it does at its end can
        // touch them.
        frame.reset();
        // The .bad copies go as well; one from an earlier row would otherwise pass for a copy made
        // by this start.
        for (const char* f : {"default.hotkeys", "default.context", "default.cmdwin", "default.hotkeys.bad",
                              "default.context.bad", "default.cmdwin.bad"})
            std::remove(f);
        if (!row.bytes.empty())
            WriteBytes(row.file, row.bytes);
        ResetGlobalsForTest();
        ClearMessageScript();
        ConnectShellHooks();
        frame = std::make_unique<CMainFrame>();
        ASSERT_EQ(frame->OnCreate(), 0);
        const std::string bad = std::string(row.file) + ".bad";
        // Counts only the damage messages, since the start-up may show others of its own.
        int damagedMessages = 0;
        for (const std::string& m : MessagesShown())
            damagedMessages += m.find("is damaged") != std::string::npos ? 1 : 0;
        if (*row.message == '\0') {
            EXPECT_EQ(damagedMessages, 0);
            EXPECT_FALSE(QFile::exists(QString::fromStdString(bad)));
        } else {
            EXPECT_EQ(damagedMessages, 1);
            EXPECT_NE(std::find(MessagesShown().begin(), MessagesShown().end(), row.message), MessagesShown().end());
            QFile kept(QString::fromStdString(bad));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            const QByteArray held = kept.readAll();
            // The kept copy is compared byte for byte, so a file written anew or cut short under
            // the .bad name would fail.
            EXPECT_EQ(std::vector<uint8_t>(held.begin(), held.end()), row.bytes) << "the user's file as it was";
        }
        // The defaults were written in its place and read back soundly.
        EXPECT_TRUE(QFile::exists(QString::fromLatin1(row.file)));
    }
    // After the last round, which began with none of the three files there, all of them can be
    // read, so the start-up wrote each one.
    EXPECT_EQ(ReadHotKeyFile("default.hotkeys"), kHotKeyFileOk);
    EXPECT_EQ(ReadContextMenuFile("default.context"), kBindingFileOk);
    EXPECT_EQ(ReadCommandWindowFile("default.cmdwin"), kBindingFileOk);
}

// A binding file that is there but cannot be read (a link to itself, a
// folder, a pipe in its place) is the user's to mend: the start-up names it
// once and runs on the defaults, nothing is set aside, and Exit leaves it as
// it is, naming it among the files not saved.
TEST_F(HotKeyFrameTest, UnreadableBindingFilesAreNamedOnceAndLeftAsTheyAre)
{
    namespace fs = std::filesystem;
    // type serves twice: it says what to create in place of the file, and what must still be there
    // after the exit.
    struct Row {
        const char* what;
        fs::file_type type;
        const char* why;
    };
    const Row rows[] = {
        {"a link to itself", fs::file_type::symlink, "cannot be read"},
        {"a folder", fs::file_type::directory, "is not a regular file"},
        {"a pipe", fs::file_type::fifo, "is not a regular file"},
    };
    const struct {
        const char* file;
        const char* kind;
    } files[] = {{kDefaultHotKeyFile, "hot-key file"},
                 {kDefaultContextFile, "context-menu file"},
                 {kDefaultCommandWindowFile, "command-window file"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        frame.reset();
        for (const auto& f : files) {
            std::error_code error;
            // Clears away the object of the round before. remove() takes a link itself and not
            // what it points to, so it works on the link to itself too.
            fs::remove(f.file, error);
            switch (row.type) {
            case fs::file_type::symlink:
                // A link that names itself can never be resolved, so opening it fails although the
                // name exists.
                fs::create_symlink(f.file, f.file, error);
                break;
            case fs::file_type::directory:
                fs::create_directory(f.file, error);
                break;
            default:
                // mkfifo reports through errno, which is turned into an error_code so that one
                // check below serves all three kinds.
                if (mkfifo(f.file, 0600) != 0)
                    error = std::error_code(errno, std::generic_category());
                break;
            }
            ASSERT_FALSE(error) << f.file << ": " << error.message();
        }
        ResetGlobalsForTest();   // a new start
        ClearMessageScript();
        ConnectShellHooks();
        frame = std::make_unique<CMainFrame>();
        ASSERT_EQ(frame->OnCreate(), 0);
        frame->show();
        ClearDialogScript();   // the start-up directory prompt (no dirs.txt here)
        for (const auto& f : files) {
            const std::string told = std::string("The ") + f.kind + " " + f.file + " " + row.why +
                                     "; it was left as it is and the defaults are used for this run.";
            // The count must be exactly 1, so a missing message and a repeated one both fail.
            EXPECT_EQ(std::count(MessagesShown().begin(), MessagesShown().end(), told), 1) << told;
        }
        EXPECT_EQ(AcceleratorCommand(Qt::Key_L, Qt::NoModifier), 32826) << "the factory keys serve the run";

        // Drops the start-up messages, because the comparison after the exit is with the complete
        // list.
        ClearMessageScript();
        GlobalParams.exitSaveMode = 1;
        ASSERT_TRUE(frame->SendCommand(kCmdExit));
        EXPECT_FALSE(frame->isVisible()) << "the exit goes on";
        // One message names all three files, in place of one message for each.
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Error writing default.hotkeys, default.context, "
                                                            "default.cmdwin.\nSettings not saved."});
        for (const auto& f : files) {
            // symlink_status looks at the link itself. Plain status would follow the link to
            // itself and fail, and could not tell that it is still in place.
            EXPECT_EQ(fs::symlink_status(f.file).type(), row.type) << f.file << " is left in place";
            EXPECT_FALSE(fs::exists(fs::symlink_status(std::string(f.file) + ".bad"))) << f.file << " set aside";
        }
    }
    // The frame is dropped before the links, folders or pipes are removed, so later tests find the
    // names free for ordinary files.
    frame.reset();
    for (const auto& f : files)
        std::filesystem::remove(f.file);
}

} // namespace
