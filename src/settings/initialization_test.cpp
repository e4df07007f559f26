/*
 * Exercises LoadInitialization from start to finish in a working folder, with every subsystem hook
 * it calls replaced by a recorder. Each fixture test connects the recorders, runs one or more
 * loads, and then compares the order of hook calls, the messages shown, the settings in memory and
 * the bytes of the files left behind. The first load after a reset takes the start-up path and
 * later ones the shorter path, so a test that needs another first start must reset the state,
 * reconnect the hooks and clear the messages before loading. Two further tests check the list of
 * unconnected hooks and the symbol element names.
 */
#include "settings/initialization.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/init_hooks.h"
#include "settings/settings_test_support.h"
#include "settings/stored_settings.h"
#include "settings/view_file.h"
#include "settings/startup_files.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

namespace {

using namespace settings_test;

// Hook names in the order they ran. A test that wants only one load's calls clears this just
// before that load.
std::vector<std::string> g_calls;
// Last state reported for each menu command id. Looking up an id that was never reported adds it
// with 0.
std::map<int32_t, int32_t> g_checks;
std::map<int32_t, std::string> g_texts;

// Empties the three recorders and connects the hooks that these tests follow. Six hooks are left
// as they were; UnconnectedHooksAreNamed lists them, so a hook newly added to the record has to be
// connected here or added to that list.
void ConnectRecordingHooks()
{
    g_calls.clear();
    g_checks.clear();
    g_texts.clear();
    InitHooksRecord& h = g_initHooks;
    h.setTransientDefaults.clear();
    // Every owner needs an entry, or UnconnectedInitHooks would name the step for the missing
    // ones. The empty steps satisfy that, and only the first owner's second entry records, so one
    // run of the step adds one name to g_calls whatever the number of owners.
    for (const char* owner : kTransientDefaultOwners)
        AddInitReset(&h.setTransientDefaults, owner, [] {});
    AddInitReset(&h.setTransientDefaults, kTransientDefaultOwners[0],
                 [] { g_calls.push_back("setTransientDefaults"); });
    // Every owner of the shared reset steps adds its part; the step is
    // recorded once, by its first owner.
    h.resetTransientChartState.clear();
    h.resetImageAndScopeState.clear();
    for (const char* owner : kTransientChartOwners)
        AddInitReset(&h.resetTransientChartState, owner, [] {});
    AddInitReset(&h.resetTransientChartState, kTransientChartOwners[0],
                 [] { g_calls.push_back("resetTransientChartState"); });
    for (const char* owner : kImageAndScopeOwners)
        AddInitReset(&h.resetImageAndScopeState, owner, [] {});
    AddInitReset(&h.resetImageAndScopeState, kImageAndScopeOwners[0],
                 [] { g_calls.push_back("resetImageAndScopeState"); });
    h.loadMoonSeries = [] { g_calls.push_back("loadMoonSeries"); };
    h.resetWindowsAndLists = [] { g_calls.push_back("resetWindowsAndLists"); };
    h.clearMinorBodyTracks = [] { g_calls.push_back("clearMinorBodyTracks"); };
    h.loadMinorBodyTracks = [] { g_calls.push_back("loadMinorBodyTracks"); };
    h.clearPlottedStarLists = [] { g_calls.push_back("clearPlottedStarLists"); };
    h.dropPaintCache = [] { g_calls.push_back("dropPaintCache"); };
    h.clearUndoZoom = [] { g_calls.push_back("clearUndoZoom"); };
    h.setNightToolbarOffsets = [] { g_calls.push_back("setNightToolbarOffsets"); };
    h.loadDesignationTables = [] { g_calls.push_back("loadDesignationTables"); };
    // The arguments of this hook and of the two updateDso hooks are dropped: the tests check when
    // they run, not with what.
    h.loadAuxDsoTable = [](int32_t) { g_calls.push_back("loadAuxDsoTable"); };
    h.identifyAsteroidElementFile = [](const char*) { g_calls.push_back("identifyAsteroidElementFile"); };
    h.computeCometPositions = [] { g_calls.push_back("computeCometPositions"); };
    h.computePlanetPositions = [] { g_calls.push_back("computePlanetPositions"); };
    h.applyCatalogueFilter = [] { g_calls.push_back("applyCatalogueFilter"); };
    h.updateDsoDrawnFlags = [](int32_t, int32_t) { g_calls.push_back("updateDsoDrawnFlags"); };
    h.updateDsoLabelFlags = [](int32_t, int32_t) { g_calls.push_back("updateDsoLabelFlags"); };
    h.checkMenuItem = [](int32_t id, int32_t on) { g_checks[id] = on; };
    // Connected only so that it does not count as missing; greying is not recorded.
    h.enableMenuItem = [](int32_t, int32_t) {};
    // The text is copied into a std::string, so the caller's buffer need not outlive the call.
    h.setMenuItemText = [](int32_t id, const char* t) { g_texts[id] = t; };
}

// Gives each test the settings fixture with the recording hooks on top. The base SetUp goes first
// so that the recorders are connected last and nothing it does to the hooks can undo them.
class InitializationTest : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        ConnectRecordingHooks();
    }
};

TEST_F(InitializationTest, FirstStartFromAnEmptyFolder)
{
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);
    EXPECT_TRUE(MessagesShown().empty()) << "no message at the first start";
    // The bytes are taken before anything is read back, because they serve below as the reference
    // for the encoders.
    const std::vector<uint8_t> view = FileBytes(kDefaultViewFile);
    const std::vector<uint8_t> global = FileBytes(kGlobalFileName);
    ASSERT_EQ(view.size(), static_cast<size_t>(kViewFileBytes));
    ASSERT_EQ(global.size(), static_cast<size_t>(kGlobalFileBytes));
    EXPECT_EQ(g_initializationDone, 1);
    EXPECT_STREQ(g_currentViewFile, kDefaultViewFile);
    EXPECT_TRUE(std::filesystem::exists("dbinit.ovp"));
    EXPECT_TRUE(std::filesystem::exists("ccd.lis"));

    // The files read back to the same records.
    ASSERT_EQ(ReadViewFile(kDefaultViewFile), kViewOk);
    // Encoding what was just read must give the file's own bytes, so a field that changes its
    // value or place between writing and reading shows up as a difference.
    EXPECT_EQ(EncodeViewFile(), view);
    ASSERT_EQ(ReadGlobalParams(), kGlobalReadOk);
    EXPECT_EQ(EncodeGlobalParams(), global);

    // The order counts as well as the content. Six of these 19 calls belong to the first load
    // alone: setTransientDefaults, resetImageAndScopeState, loadMoonSeries, resetWindowsAndLists,
    // clearMinorBodyTracks and loadMinorBodyTracks. The other 13 are what LaterCallsPerMode
    // expects of a later load in mode 0.
    const std::vector<std::string> expected = {
        "resetTransientChartState", "setTransientDefaults", "resetImageAndScopeState",
        "loadMoonSeries", "resetWindowsAndLists", "clearMinorBodyTracks", "loadMinorBodyTracks",
        "clearPlottedStarLists", "dropPaintCache", "clearUndoZoom",
        "setNightToolbarOffsets", "loadDesignationTables", "loadAuxDsoTable",
        "identifyAsteroidElementFile", "computeCometPositions", "computePlanetPositions",
        "applyCatalogueFilter", "updateDsoDrawnFlags", "updateDsoLabelFlags"};
    EXPECT_EQ(g_calls, expected);
    // The command ids do not rise with the telescope type: 32871 is entry 5 of kCmdScopeTypeItems,
    // and entry 0 is 32868.
    EXPECT_EQ(g_checks[32871], 1) << "telescope type 5 (Tangent) checked";
    EXPECT_EQ(g_texts[32781], "&Remove");
}

// A first start whose global.ovp cannot be written says so, once, and the
// run goes on with the settings in memory; a second load says nothing.
TEST_F(InitializationTest, AFirstStartThatCannotWriteGlobalOvpSaysSo)
{
    // Only the commit of global.ovp fails. The view file must still be written, which the size
    // check at the end confirms.
    g_atomicFileFaults.failCommitOf = kGlobalFileName;
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Error writing global.ovp.\nSettings not saved."});
    EXPECT_FALSE(std::filesystem::exists(kGlobalFileName));
    // Drops the first load's message, so that the second check sees only what the second load
    // says. The file is still absent at that point.
    ClearMessageScript();
    LoadInitialization(kDefaultViewFile, kLoadAfterPrint);
    // The faults are global state, so they are put back to none as soon as both loads are done.
    g_atomicFileFaults = AtomicFileFaults{};
    EXPECT_TRUE(MessagesShown().empty());
    EXPECT_EQ(FileBytes(kDefaultViewFile).size(), static_cast<size_t>(kViewFileBytes));
}

TEST_F(InitializationTest, LaterCallsPerMode)
{
    // Uses up the one-time start-up steps, so that each load in the table takes the later path.
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);
    // Makes a second view that differs from the default by showing comets. In mode 2 the two views
    // give different position calls, which the table checks side by side.
    ViewParams.ssShowComets = 1;
    ASSERT_EQ(WriteViewFile("comets.ovi", 0), kViewOk);

    // Calls expected at the start and near the end of every later load, whatever its mode. Only
    // the paint cache and the position calls between and after them vary.
    const std::vector<std::string> head = {"resetTransientChartState", "clearPlottedStarLists"};
    const std::vector<std::string> tail = {"setNightToolbarOffsets", "loadDesignationTables",
                                           "loadAuxDsoTable", "identifyAsteroidElementFile"};
    struct Case {
        ViewFileLoadMode mode;
        const char* file;
        // True for modes 0 to 2, which prepare something to be drawn, and false for the two modes
        // that bring a snapshot back.
        bool paintCacheDropped;
        // Mode 0 computes comets and planets even for the default view, modes 1 and 3 compute
        // neither, and mode 2 computes planets, with comets added when the view shows them.
        std::vector<std::string> positions;
    } cases[] = {
        {kLoadDisplayView, kDefaultViewFile, true, {"computeCometPositions", "computePlanetPositions"}},
        {kLoadBeforePrintPage, kDefaultViewFile, true, {}},
        {kLoadMultiChartSlot, kDefaultViewFile, true, {"computePlanetPositions"}},
        {kLoadMultiChartSlot, "comets.ovi", true, {"computeCometPositions", "computePlanetPositions"}},
        {kLoadAfterPrint, kDefaultViewFile, false, {}},
        {kLoadAfterMultiChart, "comets.ovi", false, {"computeCometPositions", "computePlanetPositions"}},
    };
    // The loads follow each other without a reset, so only g_calls is emptied between them. For
    // kLoadAfterPrint the expected list has 2 + 1 + 4 + 3 = 10 calls; for kLoadDisplayView the
    // dropped cache and two position calls make it 13.
    for (const Case& c : cases) {
        g_calls.clear();
        LoadInitialization(c.file, c.mode);
        std::vector<std::string> expected = head;
        if (c.paintCacheDropped)
            expected.push_back("dropPaintCache");
        expected.push_back("clearUndoZoom");
        expected.insert(expected.end(), tail.begin(), tail.end());
        expected.insert(expected.end(), c.positions.begin(), c.positions.end());
        for (const char* s : {"applyCatalogueFilter", "updateDsoDrawnFlags", "updateDsoLabelFlags"})
            expected.push_back(s);
        EXPECT_EQ(g_calls, expected) << "mode " << c.mode << " " << c.file;
    }
    // The table's last load was comets.ovi in mode 4, so a mode that wrongly took over the path
    // would show here.
    EXPECT_STREQ(g_currentViewFile, kDefaultViewFile) << "only mode 0 changes the current view";
}

TEST_F(InitializationTest, LaterErrorsShowTheirMessageAndTheRestStillRuns)
{
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);
    std::vector<uint8_t> bytes = FileBytes(kDefaultViewFile);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kViewFileBytes));
    // The view file begins with its version number. Changing only that keeps the length right, so
    // the load has to refuse the file for its version.
    PutI32(bytes.data(), 500001);
    WriteBytes("other.ovi", bytes);
    // Forgets the menu texts of the first load; otherwise the check for 32780 would pass even if
    // the failed loads skipped the menus.
    g_texts.clear();
    LoadInitialization("other.ovi", kLoadDisplayView);
    LoadInitialization("absent.ovi", kLoadDisplayView);
    const std::vector<std::string> expected = {"Initialization data is not valid.",
                                               "Initialization data could not be accessed."};
    EXPECT_EQ(MessagesShown(), expected);
    // The first load does create a missing default view, as FirstStartFromAnEmptyFolder shows.
    EXPECT_FALSE(std::filesystem::exists("absent.ovi")) << "only the first call writes a view";
    EXPECT_EQ(g_texts[32780], "&Shrink") << "menus are refreshed after an error";
}

TEST_F(InitializationTest, DerivedValuesAfterLoading)
{
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);
    struct Case {
        // One limit for which the base magnitude comes out lower (160 gives 154) and one for which
        // it equals the limit (120).
        int32_t faintMag, expectedBase;
    } cases[] = {{160, 154}, {120, 120}};
    for (const Case& c : cases) {
        ViewParams.starFaintMag = c.faintMag;
        // The four parts are stored separately and joined on loading: 1 x 86400 + 2 x 3600 + 3 x
        // 60 + 4 = 93784 seconds.
        ViewParams.animationStepDays = 1;
        ViewParams.animStepHours = 2;
        ViewParams.animStepMinutes = 3;
        ViewParams.animStepSeconds = 4;
        // This is 23 h 59 m 59.5 s, half a second before the full circle, so a lost fraction or a
        // rounding up to 24 h would be seen. A float holds the value exactly.
        g_chartCentreRa = 86399.5f;
        ASSERT_EQ(WriteViewFile("d.ovi", 0), kViewOk);
        // Wiped after saving, so the expected value can come only from the file.
        g_chartCentreRa = 0.0f;
        LoadInitialization("d.ovi", kLoadDisplayView);
        EXPECT_EQ(g_starSizeBaseMag, c.expectedBase);
        EXPECT_EQ(g_animStep, 93784);
        EXPECT_FLOAT_EQ(g_chartCentreRa, 86399.5f) << "rebuilt from hours, minutes, seconds";
    }
}

TEST_F(InitializationTest, StoredScopeTypeOutOfRangeBecomesTheFirst)
{
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);
    std::vector<uint8_t> bytes = FileBytes(kGlobalFileName);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kGlobalFileBytes));
    // Byte 837 holds the stored telescope type. Valid types are 0 to 10, one for each entry of
    // kCmdScopeTypeItems, so 11 is the first value that would index past its end.
    PutI32(bytes.data() + 837, 11);
    WriteBytes(kGlobalFileName, bytes);
    // The first load checked type 5; clearing makes the checks below speak for the second load
    // alone.
    g_checks.clear();
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);
    EXPECT_EQ(GlobalParams.scopeType, 0);
    EXPECT_EQ(g_checks[32868], 1) << "Meade LX200 checked";
    EXPECT_EQ(g_checks[32871], 0);
}

// Every settings file the first start reads: one that is there but damaged
// is kept beside as NAME.bad and named in one message, nothing of it is
// read (a half-read file would mix its values with the defaults), and the
// defaults are in force and written in its place. A second damage later is
// kept as NAME.bad2 beside the first copy; the exit's writes leave both.
TEST_F(InitializationTest, ADamagedStartUpFileIsKeptAsideAndNamedOnce)
{
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);
    // Every file the undamaged first start wrote, by name. It supplies the material for the
    // damaged versions and is also what the rewritten defaults must match byte for byte.
    std::map<std::string, std::vector<uint8_t>> sound;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.is_regular_file())
            sound[entry.path().filename().string()] = FileBytes(entry.path().string());
    // These factory values are captured from the undamaged start, before any row damages a file.
    const uint32_t factoryColour = StyleSet.colours[0][0];
    const int32_t factoryDbMagMax = g_dsoListMagMax;
    const LogFont factoryScreenFont = g_deviceFonts[kDeviceScreen].font[0];
    const LogFont factoryClipboardFont = g_deviceFonts[kDeviceClipboard].font[1];

    // A sound file with one value changed where a reader that loads what it
    // can would take it, then cut short.
    auto cut = [&](const char* file, size_t at, int32_t value, size_t length) {
        // The value is patched before the cut, so its four bytes at the given offset must lie
        // within the sound file. Passing the full length as the new one leaves a whole file with
        // just one bad value. at() throws for a file the first start did not write, rather than
        // damaging an empty one.
        std::vector<uint8_t> bytes = sound.at(file);
        PutI32(bytes.data() + at, value);
        bytes.resize(length);
        return bytes;
    };
    std::vector<uint8_t> oldVersionView = sound.at(kDefaultViewFile);
    // Full length and sound contents, with only the leading version number changed to one that is
    // not accepted.
    PutI32(oldVersionView.data(), 400000);
    // Exactly as long as a real global.ovp, so its length cannot give it away. The bytes run 11,
    // 48, 85, 122 and so on, modulo 256, which makes the content the same in every run.
    std::vector<uint8_t> foreignGlobal(kGlobalFileBytes);
    for (size_t i = 0; i < foreignGlobal.size(); ++i)
        foreignGlobal[i] = static_cast<uint8_t>(i * 37 + 11);

    // One damaged file for each row, with the wording the message uses for it. A file may appear
    // in several rows with different damage.
    struct Row {
        const char* file;
        const char* what;
        std::vector<uint8_t> damaged;
        // Looks at a value that the damaged bytes would alter if part of them were taken. For the
        // shortened global.ovp, a cursorStyle of 3 instead of 7 would mean the reader had kept
        // what it could.
        std::function<bool()> defaultsInForce;
    } rows[] = {
        {kDefaultViewFile, "saved view", cut(kDefaultViewFile, 4, 0x00123456, 30000),
         [&] { return StyleSet.colours[0][0] == factoryColour; }},
        {kDefaultViewFile, "saved view", oldVersionView, [&] { return StyleSet.colours[0][0] == factoryColour; }},
        {kGlobalFileName, "settings file", cut(kGlobalFileName, 3127, 3, 3500),
         [] { return GlobalParams.cursorStyle == 7; }},
        {kGlobalFileName, "settings file", foreignGlobal, [] { return GlobalParams.cursorStyle == 7; }},
        {"sfonts.ovp", "font file", cut("sfonts.ovp", 0, -77, 1000),
         [&] { return std::memcmp(&g_deviceFonts[kDeviceScreen].font[0], &factoryScreenFont, sizeof(LogFont)) == 0; }},
        {"cfonts.ovp", "font file", cut("cfonts.ovp", 60, -77, 1499),
         [&] {
             // The record at byte 60 lies wholly before the cut at 1499, so a reader that accepts
             // complete records would load the height -77 into this font.
             return std::memcmp(&g_deviceFonts[kDeviceClipboard].font[1], &factoryClipboardFont, sizeof(LogFont)) == 0;
         }},
        {"dbinit.ovp", "database filter file", cut("dbinit.ovp", 8, 150, 400),
         [&] { return g_dsoListMagMax == factoryDbMagMax; }},
        // Whole files holding what no dialog gives: the readout bar's font
        // 10000 pixels high, a deep-sky size limit that is not a number.
        {"sfonts.ovp", "font file", cut("sfonts.ovp", kFontReadoutBar * kFontRecordBytes, 10000, kFontFileBytes),
         [&] { return std::memcmp(&g_deviceFonts[kDeviceScreen].font[0], &factoryScreenFont, sizeof(LogFont)) == 0; }},
        {"dbinit.ovp", "database filter file", cut("dbinit.ovp", 12, 0x7FC00000, 588),
         [&] { return g_dsoListMagMax == factoryDbMagMax; }},
    };
    for (const Row& row : rows) {
        const std::string name = row.file;
        // Copies left by the row before would already hold the name NAME.bad, and the second row
        // for the same file would then get NAME.bad2 at its first start.
        EmptyProgramFolder();
        for (const auto& [file, bytes] : sound)
            WriteBytes(file, bytes);
        // A first start over the damaged file: the one message names the copy.
        const auto startExpectingCopy = [&](const std::string& kept) {
            // Without the reset the load would count as a later one and not go through the
            // start-up path at all. The hooks and the message script are renewed for the same
            // fresh start.
            ResetForTest();
            ConnectRecordingHooks();
            ClearMessageScript();
            LoadInitialization(kDefaultViewFile, kLoadDisplayView);
            EXPECT_EQ(MessagesShown(), std::vector<std::string>{"The " + std::string(row.what) + " " + name +
                                                                " is damaged; it was kept as " + kept +
                                                                " and the defaults are used."})
                << name;
        };
        WriteBytes(name, row.damaged);
        startExpectingCopy(name + ".bad");
        EXPECT_EQ(FileBytes(name + ".bad"), row.damaged) << name;
        EXPECT_TRUE(row.defaultsInForce()) << name;
        // This works because the defaults encode to the same bytes at every first start.
        EXPECT_EQ(FileBytes(name), sound.at(name)) << name << ": the defaults are written in its place";

        // The next start meets a damaged file again: the first copy stays.
        std::vector<uint8_t> again = row.damaged;
        // Half the length makes the second damage differ from the first, for example 15000 bytes
        // against 30000, so the two copies cannot be mistaken for each other.
        again.resize(again.size() / 2);
        WriteBytes(name, again);
        startExpectingCopy(name + ".bad2");
        EXPECT_EQ(FileBytes(name + ".bad2"), again) << name;
        EXPECT_TRUE(row.defaultsInForce()) << name;

        // What the exit writes replaces only the file in use.
        ASSERT_EQ(WriteViewFile(kDefaultViewFile, 0), kViewOk);
        ASSERT_EQ(WriteGlobalParams(), kGlobalWriteOk);
        // Both copies are compared again after the writes, since a save that reused or removed
        // their names would lose the user's only remaining data.
        EXPECT_EQ(FileBytes(name + ".bad"), row.damaged) << name;
        EXPECT_EQ(FileBytes(name + ".bad2"), again) << name;
    }
}

// A settings file that is there but cannot be read is named once at the
// start and left exactly as it was, by the start and by a saving exit; the
// defaults serve the run.
TEST_F(InitializationTest, ASettingsFileThatCannotBeReadIsNamedOnceAndNeverWrittenOver)
{
    const struct {
        const char* file;
        const char* what;
    } files[] = {
        {kDefaultViewFile, "saved view"},    {kGlobalFileName, "settings file"},
        {"sfonts.ovp", "font file"},         {"pfonts.ovp", "font file"},
        {"dbinit.ovp", "database filter file"}, {"datawins.ovp", "window layout file"},
        {"ccd.lis", "CCD frame list"},
    };
    // Four ways for a name to exist without yielding contents: a link that leads to itself, a
    // folder, a pipe, and a file without read permission. Each is tried with each of the seven
    // files.
    const UnreadableKind kinds[] = {UnreadableKind::kSelfLink, UnreadableKind::kFolder, UnreadableKind::kPipe,
                                    UnreadableKind::kNoReadPermission};
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);
    const LogFont factoryScreenFont = g_deviceFonts[kDeviceScreen].font[0];
    for (const auto& f : files) {
        for (UnreadableKind kind : kinds) {
            const std::string label = std::string(f.file) + " as " + UnreadableKindName(kind);
            // The other start-up files are simply absent here. The start makes them without a
            // word, so the one message expected below must be about the placed file.
            EmptyProgramFolder();
            if (!PlaceUnreadable(f.file, kind))
                continue;   // the superuser reads every file
            ResetForTest();
            ConnectRecordingHooks();
            ClearMessageScript();
            LoadInitialization(kDefaultViewFile, kLoadDisplayView);
            // Folders and pipes are reported by their kind, while the link and the unreadable file
            // are reported as a failed read. A pipe must be recognised without an ordinary open
            // for reading, since that waits until something opens it for writing.
            const std::string why =
                kind == UnreadableKind::kFolder || kind == UnreadableKind::kPipe ? " is not a regular file"
                                                                                  : " cannot be read";
            EXPECT_EQ(MessagesShown(), std::vector<std::string>{"The " + std::string(f.what) + " " + f.file +
                                                                why +
                                                                "; it was left as it is and the defaults are "
                                                                "used for this run."})
                << label;
            EXPECT_TRUE(StillAsPlaced(f.file, kind)) << label << " after the start";
            // The default cursor style, checked for every file in the table and not just for
            // global.ovp.
            EXPECT_EQ(GlobalParams.cursorStyle, 7) << label;
            EXPECT_EQ(std::memcmp(&g_deviceFonts[kDeviceScreen].font[0], &factoryScreenFont, sizeof(LogFont)), 0)
                << label;
            // Moving aside is for files that were read and found damaged. One that could not be
            // read may be perfectly good, so it keeps its name.
            EXPECT_FALSE(std::filesystem::exists(std::string(f.file) + ".bad")) << label;

            // A later load reads global.ovp again: nothing more is said.
            ClearMessageScript();
            LoadInitialization(kDefaultViewFile, kLoadAfterPrint);
            // Other messages may appear: a later load of an unreadable view can report its error
            // without naming a file. Only a message that names this file again counts as a repeat.
            for (const std::string& m : MessagesShown())
                EXPECT_EQ(m.find(std::string(" ") + f.file + " "), std::string::npos) << label << ": " << m;

            // The saving exit writes every other file and not this one.
            (void)WriteViewFile(kDefaultViewFile, 0);
            (void)WriteViewFile(kDefaultViewFile, 1);
            (void)WriteGlobalParams();
            (void)WriteDataWindowLayout();
            (void)WriteDbInitDefaults();
            // The results of the writes above are ignored because the one aimed at the placed file
            // is not meant to succeed. What counts is the state of the folder afterwards.
            EXPECT_TRUE(StillAsPlaced(f.file, kind)) << label << " after the exit";
            // With an error code the query reports a failure as false instead of throwing, so the
            // remaining files are still checked.
            std::error_code ec;
            for (const char* other : {kDefaultViewFile, kGlobalFileName, "datawins.ovp", "dbinit.ovp"}) {
                // Compared as strings, because two char pointers would compare addresses and not
                // names.
                if (std::string(other) != f.file) {
                    EXPECT_TRUE(std::filesystem::is_regular_file(other, ec)) << label << ": " << other;
                }
            }
        }
    }
}

// A settings file that has grown far past what its format holds (here a
// sparse 1 GiB, which costs no disk) is damaged: it is kept beside and the
// defaults are used and written, without the start reading it through.
TEST_F(InitializationTest, ASettingsFileGrownPastItsFormatIsKeptAside)
{
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);
    std::map<std::string, std::vector<uint8_t>> sound;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.is_regular_file())
            sound[entry.path().filename().string()] = FileBytes(entry.path().string());
    const struct {
        const char* file;
        const char* what;
    } files[] = {
        {kDefaultViewFile, "saved view"}, {kGlobalFileName, "settings file"}, {"sfonts.ovp", "font file"},
        {"cfonts.ovp", "font file"},      {"dbinit.ovp", "database filter file"},
    };
    // 1073741824 bytes. The shift is done in uintmax_t, the type that resize_file and file_size
    // use.
    constexpr uintmax_t kGrown = uintmax_t{1} << 30;
    for (const auto& f : files) {
        EmptyProgramFolder();
        for (const auto& [file, bytes] : sound)
            WriteBytes(file, bytes);
        // Growing a file fills the new part with zeros and leaves the beginning as it was, so the
        // excess length is all that distinguishes it from a sound one.
        std::filesystem::resize_file(f.file, kGrown);
        ResetForTest();
        ConnectRecordingHooks();
        ClearMessageScript();
        LoadInitialization(kDefaultViewFile, kLoadDisplayView);
        EXPECT_EQ(MessagesShown(), std::vector<std::string>{"The " + std::string(f.what) + " " + f.file +
                                                            " is damaged; it was kept as " + f.file +
                                                            ".bad and the defaults are used."})
            << f.file;
        // Only the size is compared, as reading the copy back would put the whole gigabyte in
        // memory.
        EXPECT_EQ(std::filesystem::file_size(std::string(f.file) + ".bad"), kGrown) << f.file;
        EXPECT_EQ(FileBytes(f.file), sound.at(f.file)) << f.file << ": the defaults are written in its place";
    }
}

TEST_F(InitializationTest, UnconnectedHooksAreNamed)
{
    // Starts from an empty record, so that nothing connected by SetUp hides a missing hook in
    // either this check or the last one.
    g_initHooks = InitHooksRecord{};
    const std::vector<std::string> names = UnconnectedInitHooks();
    // Counts names, not hooks: a shared reset step contributes one name for each owner, in the
    // form "step (owner)". Adding a hook or an owner changes the number.
    EXPECT_EQ(names.size(), 34u);
    EXPECT_EQ(names.front(), "hotKeyOfEntry");
    // One owner's reset leaves the other owners of the step named.
    AddInitReset(&g_initHooks.resetImageAndScopeState, kInitOwnerOverlays, [] {});
    const std::vector<std::string> partly = UnconnectedInitHooks();
    EXPECT_EQ(std::count(partly.begin(), partly.end(), "resetImageAndScopeState (overlays)"), 0);
    EXPECT_EQ(std::count(partly.begin(), partly.end(), "resetImageAndScopeState (telescope)"), 1);
    ConnectRecordingHooks();
    const std::vector<std::string> left = UnconnectedInitHooks();
    // Exactly the hooks that ConnectRecordingHooks does not touch, in the order the record is
    // searched.
    const std::vector<std::string> expected = {"hotKeyOfEntry", "readContextMenuFile",
                                               "writeContextMenuFile", "readCommandWindowFile",
                                               "writeCommandWindowFile", "loadMacDataTable"};
    EXPECT_EQ(left, expected);
}

} // namespace

namespace {

// Needs no fixture, since the name tables are constants and no file is involved.
TEST(SymbolElementNames, LongAndShortNamesOfTheElements)
{
    // Expected texts: the element list of the symbol sets and the printed key.
    struct Row {
        // A sample from across the table. Elements 74, 75, 85 and 86 sit on both sides of the two
        // ends of the range without short names, so a table shifted by one entry would fail.
        int element;
        const char* longName;
        const char* shortName;
    } rows[] = {
        {0, "Galaxy", "Galaxy"},
        {6, "Cluster with Nebulosity", "Cl + Neb"},
        {18, "NGC Probable Triple Star", "Tpl Star?"},
        {29, "Suspected Variable Star", "Var Star?"},
        {53, "Lysithea (X)", "Lysithea)"},
        {74, "Charon", "Charon"},
        {75, "Horizon", ""},
        {77, "Constellation Boundaries", ""},
        {85, "Chart Frame", ""},
        {86, "Nebula Contour", "Nebula"},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(g_symbolElementNames[r.element], r.longName) << r.element;
        EXPECT_STREQ(g_symbolElementShortNames[r.element], r.shortName) << r.element;
    }
    // Every element has a long name that fits its 41-byte field.
    for (int i = 0; i < kSymbolElementCount; ++i) {
        // Stops the test at a null entry, because strlen below must not be given one.
        ASSERT_NE(g_symbolElementNames[i], nullptr) << i;
        EXPECT_GT(std::strlen(g_symbolElementNames[i]), 0u) << i;
        // Strictly less, since the field also holds the ending NUL: at most 40 characters here and
        // 9 for the short names, where an empty text is allowed.
        EXPECT_LT(std::strlen(g_symbolElementNames[i]), static_cast<size_t>(kLongNameLength)) << i;
        EXPECT_LT(std::strlen(g_symbolElementShortNames[i]), static_cast<size_t>(kShortNameLength)) << i;
    }
}

} // namespace
