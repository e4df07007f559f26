// The initialization sequence.
#include "settings/initialization.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/message_box.h"
#include "platform/text_codec.h"
#include "settings/chart_state.h"
#include "settings/damaged_file.h"
#include "settings/defaults.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "settings/init_hooks.h"
#include "settings/startup_files.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_file.h"
#include "settings/view_params.h"

// Filled by LoadBrightStars. Code that uses the table should test g_haveStarDataB first, since a
// failed load can leave entries zero or only partly filled.
BrightStarEntry g_brightStars[kBrightStarCount];

// The position in the list is the element number, so index 24 is "Star" here and in the short
// table below. New names cannot be inserted in the middle without shifting those after them. Too
// few names would compile and leave null pointers at the end.
const char* const g_symbolElementNames[kSymbolElementCount] = {
    "Galaxy", "Double Galaxy", "Multiple Galaxy", "Cluster of Galaxies", "Globular Cluster",
    "Open Cluster", "Cluster with Nebulosity", "Planetary Nebula", "Supernova Remnant",
    "Knot in External Galaxy", "Bright Nebula", "Dark Nebula", "Asterism", "Quasar", "Radio Source",
    "X-Ray Source", "NGC Probable Star", "NGC Probable Double Star", "NGC Probable Triple Star",
    "Unknown Type", "Non-Existent", "Group Marker", "Emission Nebula", "Reflection Nebula", "Star",
    "GSC NonStar", "A2.0 Star", "Double Star", "Variable Star", "Suspected Variable Star", "Comet",
    "Asteroid", "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune",
    "Pluto", "Deimos", "Phobos", "Io", "Europa", "Ganymede", "Callisto", "Almathea", "Himalia (VI)",
    "Elara (VII)", "Pasiphae (VIII)", "Sinope (IX)", "Lysithea (X)", "Carme (XI)", "Ananke (XII)",
    "Leda (XIII)", "Thebe (XIV)", "Mimas", "Enceladus", "Tethys", "Dione", "Rhea", "Titan",
    "Hyperion", "Iapetus", "Phoebe", "Triton", "Nereid", "Ariel", "Umbriel", "Titania", "Oberon",
    "Miranda", "Charon", "Horizon", "Ecliptic", "Constellation Boundaries", "Constellation Lines",
    "Eyepiece Circle", "CCD Frame", "Telrad", "Finder Field Circle", "Grid Lines", "Field Compass",
    "Chart Frame", "Nebula Contour",
};

// Runs parallel to the long names. The empty strings hold the places of indexes 75 (Horizon) to 85
// (Chart Frame), so that index 86 still meets its own name; removing them would shift it.
const char* const g_symbolElementShortNames[kSymbolElementCount] = {
    "Galaxy", "Galaxy", "Galaxy", "Glxy Cl", "Globular", "Open Cl", "Cl + Neb", "Planetary",
    "SNR", "Glxy Knot", "Brt Neb", "Dark Neb", "Asterism", "Quasar", "Radio", "X-Ray",
    "Star?", "Dbl Star?", "Tpl Star?", "Unknown", "Non Exist", "Group", "Emmis Neb", "Refl Neb",
    "Star", "NonStar", "A2.0 Star", "Dble Star", "Var Star", "Var Star?", "Comet", "Asteroid",
    "Sun", "Moon", "Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus",
    "Neptune", "Pluto", "Deimos", "Phobos", "Io", "Europa", "Ganymede", "Callisto",
    "Almathea", "Himalia", "Elara", "Pasiphae", "Sinope", "Lysithea)", "Carme", "Ananke",
    "Leda", "Thebe", "Mimas", "Enceladus", "Tethys", "Dione", "Rhea", "Titan",
    "Hyperion", "Iapetus", "Phoebe", "Triton", "Nereid", "Ariel", "Umbriel", "Titania",
    "Oberon", "Miranda", "Charon", "", "", "", "", "",
    "", "", "", "", "", "", "Nebula",
};

namespace {

// Upper limit for g_starSizeBaseMag in step 13: a view with starFaintMag 120 keeps 120, while one
// with 200 gets 154.
constexpr int32_t kMaxStarSizeBaseMag = 154;

// Menu items of the telescope menu and the display toggles.
constexpr int32_t kCmdStarAlignment = 33101;
constexpr int32_t kCmdReAlign = 32874;
constexpr int32_t kCmdShowScopeField = 32869;
constexpr int32_t kCmdSlewToObject = 33220;
constexpr int32_t kCmdLocalSync = 32870;
constexpr int32_t kCmdConfirmSyncs = 33120;
constexpr int32_t kCmdShowComets = 32802;
constexpr int32_t kCmdShowAsteroids = 32803;
constexpr int32_t kCmdShowTracks = 32804;
constexpr int32_t kCmdHorizonLine = 32845;
constexpr int32_t kCmdEcliptic = 32887;
constexpr int32_t kCmdChartMode = 33183;
constexpr int32_t kCmdUseContextMenu = 33060;
constexpr int32_t kCmdShowToolbars = 33069;
constexpr int32_t kCmdShrinkStars = 32780;
constexpr int32_t kCmdRemoveStars = 32781;
// The one telescope type for which UpdateScopeMenu turns the field and slew items back on.
constexpr int kScopeTypeWithFieldItems = 8;

// Settings may hold any non-zero value for "on", so the value is reduced to 0 or 1 before the hook
// sees it. With no hook connected the call does nothing.
void Check(int32_t id, int32_t on)
{
    if (g_initHooks.checkMenuItem)
        g_initHooks.checkMenuItem(id, on != 0 ? 1 : 0);
}

void Enable(int32_t id, int32_t on)
{
    if (g_initHooks.enableMenuItem)
        g_initHooks.enableMenuItem(id, on);
}

void Rename(int32_t id, const char* text)
{
    if (g_initHooks.setMenuItemText)
        g_initHooks.setMenuItemText(id, text);
}

// Looks for the file under its plain name first and then, ignoring letter case, in the star
// catalogue folder. The flag is cleared before anything else, so each early return leaves it at 0
// and the program goes on without the table.
void LoadBrightStars()
{
    g_haveStarDataB = 0;
    std::vector<uint8_t> bytes;
    bool opened = ReadWholeFile("brtstar.bin", &bytes);
    if (!opened) {
        // An empty result means that no such file was found, so it is tested before being used as
        // a path.
        const std::string inStarDir = FindFileNoCase(g_starCatalogDir, "brtstar.bin");
        opened = !inStarDir.empty() && ReadWholeFile(inStarDir, &bytes);
    }
    if (!opened)
        return;
    // Each entry takes six bytes in file order: two for the right ascension, two for the signed
    // declination, and one each for magnitude and colour class. The fields are read one by one, so
    // padding or byte order in the struct does not matter.
    ByteReader r(bytes);
    for (BrightStarEntry& s : g_brightStars) {
        r.U16(&s.ra);
        r.I16(&s.dec);
        r.U8(&s.magnitude);
        r.U8(&s.colourClass);
    }
    // The reader's state is checked once after the loop, so a file that ends early leaves the flag
    // at 0 even though some entries may already be filled.
    g_haveStarDataB = r.ok() ? 1 : 0;
}

void LoadFonts()
{
    // The loader makes a missing file anew and judges one that is there
    // (read, kept beside when damaged, or left alone when it cannot be read).
    for (int device = 0; device < kFontDeviceCount; ++device)
        (void)LoadFontSet(device, 0);
}

// Step 3: the one-time start-up part.
void FirstCallSetUp()
{
    // Has to come before the file reads below: a file that is missing or cannot be read then
    // leaves usable defaults behind, and WriteDbInitDefaults has values to write.
    SetDefaults();
    RunInitResets(g_initHooks.resetImageAndScopeState);
    if (g_initHooks.loadMoonSeries)
        g_initHooks.loadMoonSeries();
    LoadBrightStars();
    if (g_initHooks.resetWindowsAndLists)
        g_initHooks.resetWindowsAndLists();
    if (g_initHooks.clearMinorBodyTracks)
        g_initHooks.clearMinorBodyTracks();
    // The data boxes and the window and legend positions are reset before ReadDataWindowLayout
    // runs. Resetting them afterwards would wipe whatever the layout file had restored.
    for (DataBoxSettings& d : g_dataBoxSettings)
        d = DataBoxSettings{};
    g_rotateWinPos = WindowPos{};
    g_rotateWinHeight = -1;
    g_rotateWinWidth = -1;
    g_starLegendPos = WindowPos{};
    g_dsoLegendPos = WindowPos{};

    // The lists were emptied further up, so tracks read here are not added to old ones.
    if (g_initHooks.loadMinorBodyTracks)
        g_initHooks.loadMinorBodyTracks();
    (void)ReadDataWindowLayout();
    (void)TidyCometFile();
    ReadCcdListAtStartup();
    // A damaged dbinit.ovp has been read not at all: it is kept beside and
    // the defaults in memory are written in its place (never over one that
    // cannot be read: WriteDbInitDefaults refuses).
    const DbInitResult dbInit = ReadDbInit();
    // The short-circuit matters: SetDamagedFileAside is called for a short file only. Other
    // failures go straight to the write below, and a result of kDamagedFileKept skips that write.
    const bool dbInitKept =
        dbInit == kDbInitShort && SetDamagedFileAside("dbinit.ovp", "database filter file") == kDamagedFileKept;
    if (dbInit != kDbInitOk && !dbInitKept)
        (void)WriteDbInitDefaults();
    LoadFonts();
}

// Starts from a blank state, with five items greyed and each type unchecked, and then turns on
// what fits the current type. That makes it correct after any earlier type. With type 8, for
// example, its own item is checked and the field and slew items are enabled; with type 5 just the
// check mark is set.
void UpdateScopeMenu()
{
    for (int32_t id : {kCmdStarAlignment, kCmdReAlign, kCmdShowScopeField, kCmdSlewToObject, kCmdLocalSync})
        Enable(id, 0);
    Check(kCmdConfirmSyncs, GlobalParams.scopeConfirmSyncs);
    for (int32_t id : kCmdScopeTypeItems)
        Check(id, 0);
    // The type is used as an array index two lines further on, so an out-of-range value is set to
    // 0 first. The correction is made in GlobalParams itself, so other users of the setting see
    // the same type as the menu.
    if (GlobalParams.scopeType < 0 || GlobalParams.scopeType >= kScopeDeviceTypes)
        GlobalParams.scopeType = 0;
    Check(kCmdScopeTypeItems[GlobalParams.scopeType], 1);
    if (GlobalParams.scopeType == kScopeTypeWithFieldItems) {
        Enable(kCmdShowScopeField, 1);
        Enable(kCmdSlewToObject, 1);
    }
}

// Adds read and write permission for the owner and keeps the other permission bits. The error_code
// overload does not throw for a missing file or a refused change, and the error is ignored, so
// start-up goes on.
void MakeElementFileWritable()
{
    std::error_code ec;
    std::filesystem::permissions(g_asteroidElementPath,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, ec);
}

} // namespace

// Runs both at start-up and for each later view load; the first call and the mode decide which
// parts apply. The global file is read on each call, after the view, because ReadGlobalParams also
// writes into ViewParams and a view loaded later could overwrite that. The menu, animation step
// and chart centre follow last, as they are worked out from the loaded values.
void LoadInitialization(const std::string& path, ViewFileLoadMode mode)
{
    // Step 1.
    if (mode == kLoadDisplayView) {
        // Set before step 5 tests it, so loading a display view meets that part of the condition
        // for dropping the paint cache. A path longer than kStoredPathLength is cut when it is
        // stored.
        g_useOffscreenBitmap = 1;
        std::memset(g_currentViewFile, 0, sizeof g_currentViewFile);
        std::strncpy(g_currentViewFile, path.c_str(), kStoredPathLength);
    }
    // Step 2.
    g_recomputeAll = 1;
    RunInitResets(g_initHooks.resetTransientChartState);
    // Step 3.
    const bool firstCall = g_initializationDone == 0;
    // The answer is kept in a local because steps 7, 8, 9 and 22 ask for it again. The global flag
    // is set at the very end, so a load that does not finish still counts as not done.
    if (firstCall)
        FirstCallSetUp();
    // Steps 4-6.
    if (g_initHooks.clearPlottedStarLists)
        g_initHooks.clearPlottedStarLists();
    // The cache stays when the load just restores the view after printing or after a multi-chart,
    // and when no off-screen bitmap is in use.
    if (g_useOffscreenBitmap && mode != kLoadAfterPrint && mode != kLoadAfterMultiChart &&
        g_initHooks.dropPaintCache)
        g_initHooks.dropPaintCache();
    if (g_initHooks.clearUndoZoom)
        g_initHooks.clearUndoZoom();

    // Steps 7, 8: at start-up any failure writes a complete file at once. A
    // view that is there but damaged is first kept beside (and named), and
    // nothing of it is read: the defaults are the view then. One that cannot
    // be read is named once; it reads as none and WriteViewFile leaves it as
    // it is.
    int32_t repaired = 0;
    // Together with the starting value kViewBadVersion on the next line, this covers the path on
    // which ReadViewFile is skipped. The result then still counts as a failure, so a complete file
    // is written unless the damaged one was reported as kDamagedFileKept.
    bool damagedViewLeft = false;
    ViewFileResult result = kViewBadVersion;
    if (firstCall)
        (void)TellWhenSettingsFileUnreadable(path, "saved view");
    // The damage check belongs to the first call. Later loads go directly to ReadViewFile, which
    // reports problems through its result and the repaired count.
    if (firstCall && ViewFileDamaged(path))
        damagedViewLeft = SetDamagedFileAside(path, "saved view") == kDamagedFileKept;
    else
        result = ReadViewFile(path, &repaired);
    if (repaired > 0) {
        // Told once per load, however many values were out of range.
        const std::string text = "The saved view " + PathToCp1252Text(path) +
                                 " held damaged values; they were reset to their defaults.";
        (void)ShowMessage(text, kButtonsOk, kIconWarning);
    }
    // A later load tells the user and writes nothing, since the path may be a file the user
    // picked. The first call shows no message here and writes the view file instead.
    if (!firstCall) {
        if (result == kViewCannotOpen)
            (void)ShowMessage("Initialization data could not be accessed.", kButtonsOk);
        else if (result == kViewBadVersion)
            (void)ShowMessage("Initialization data is not valid.", kButtonsOk);
    } else if (result != kViewOk && !damagedViewLeft) {
        (void)WriteViewFile(path, 0);
    }

    // Step 9. At start-up a missing global.ovp is written at once, as a
    // missing default.ovi is, so the program folder holds both from the first
    // run; a write that fails is said.
    if (ReadGlobalParams() == kGlobalReadMissing && firstCall && WriteGlobalParams() != kGlobalWriteOk)
        (void)ShowMessage(SettingsNotSavedMessage({kGlobalFileName}), kButtonsOk);

    // Step 10: element 199 of every set takes element 24.
    for (ColourSet& set : StyleSet.colours)
        set[kColourStarInForce] = set[kColourStar];

    // Step 11.
    if (g_initHooks.setNightToolbarOffsets)
        g_initHooks.setNightToolbarOffsets();
    // Comes after the view has been read, because nightVision is one of the view's own settings.
    if (ViewParams.nightVision)
        SetNightSystemColours();
    SelectActiveStyleSet();

    // Step 12.
    if (g_initHooks.loadDesignationTables)
        g_initHooks.loadDesignationTables();
    if (g_initHooks.loadAuxDsoTable)
        g_initHooks.loadAuxDsoTable(0);

    // Step 13.
    g_starSizeBaseMag = ViewParams.starFaintMag < kMaxStarSizeBaseMag ? ViewParams.starFaintMag
                                                                      : kMaxStarSizeBaseMag;
    // Step 14.
    UpdateScopeMenu();
    // Step 15.
    if (g_initHooks.identifyAsteroidElementFile)
        g_initHooks.identifyAsteroidElementFile(g_asteroidElementPath);
    // Step 16.
    g_dsoTypeFilterActive = 1;
    // The flag starts at 1 and a single non-zero entry clears it, so it stays 1 only if the whole
    // filter is zero.
    for (int32_t f : ViewParams.dsoTypeFilter)
        if (f != 0)
            g_dsoTypeFilterActive = 0;
    // Step 17.
    g_animStep = 86400 * ViewParams.animationStepDays + 3600 * ViewParams.animStepHours +
                 60 * ViewParams.animStepMinutes + ViewParams.animStepSeconds;
    // Step 18.
    MakeElementFileWritable();
    // Step 19.
    Check(kCmdShowComets, ViewParams.ssShowComets);
    // These check marks are set from the values just loaded. A menu left as it was would still
    // show the state of the previous view.
    Check(kCmdShowAsteroids, ViewParams.ssShowAsteroids);
    Check(kCmdShowTracks, ViewParams.showTracks);
    Check(kCmdHorizonLine, ViewParams.showHorizonLine);
    Check(kCmdEcliptic, ViewParams.showEcliptic);
    Check(kCmdChartMode, ViewParams.chartMode);
    Check(kCmdUseContextMenu, GlobalParams.useContextMenu);
    Check(kCmdShowToolbars, GlobalParams.showToolbars);
    // Step 20.
    Rename(kCmdShrinkStars, ViewParams.shrinkStars ? "un&Shrink" : "&Shrink");
    // The label names what the next click will do, not the present state: with stars shown it
    // reads "Remove", with stars hidden "Replace". The ampersand marks the shortcut letter.
    Rename(kCmdRemoveStars, ViewParams.showStars ? "&Remove" : "&Replace");
    // Step 21.
    // The view's centre is also the readout bar's and the telescope's.
    SetChartCentre(static_cast<float>(3600 * ViewParams.pickRaHours + 60 * g_sexMin) + ViewParams.pickRaSeconds,
                   g_chartCentreDec);
    // Copied after SetChartCentre, so the readout takes the centre as that call left it. The right
    // ascension passed in is in seconds of time: 5 h 35 m 17 s gives 18000 + 2100 + 17 = 20117.
    g_readoutRa = g_chartCentreRa;
    g_readoutDec = g_chartCentreDec;
    // Step 22.
    bool comets = false;
    bool planets = false;
    // The first call and a display view compute both kinds of position. The two multi-chart modes
    // always compute planets, but comets only when they are shown. In the other modes neither is
    // computed and the existing positions stay in use.
    if (firstCall || mode == kLoadDisplayView) {
        comets = planets = true;
    } else if (mode == kLoadMultiChartSlot || mode == kLoadAfterMultiChart) {
        comets = ViewParams.ssShowComets != 0;
        planets = true;
    }
    if (comets && g_initHooks.computeCometPositions)
        g_initHooks.computeCometPositions();
    if (planets && g_initHooks.computePlanetPositions)
        g_initHooks.computePlanetPositions();
    // Step 23.
    if (g_initHooks.applyCatalogueFilter)
        g_initHooks.applyCatalogueFilter();
    // The catalogue filter is applied before the drawn and label flags are updated, so the two
    // updates run with the new filter in place.
    if (g_initHooks.updateDsoDrawnFlags)
        g_initHooks.updateDsoDrawnFlags(0, -1);
    if (g_initHooks.updateDsoLabelFlags)
        g_initHooks.updateDsoLabelFlags(0, -1);
    // Step 24.
    g_initializationDone = 1;
}
