// Calls the application shell makes into subsystems that are connected to
// it at start-up: the render pass, the deep-sky and user-data tables, the
// solar system, object information, the overlays being placed, the telescope
// link, the binding files and the settings dialogs of other subsystems.
//
// ConnectShellHooks (shell_connect.cpp) connects every hook whose subsystem
// is built; tests connect recording fakes. An empty hook does nothing and
// reports nothing (a predicate answers 0, a dialog "Cancel", a loader
// "loaded nothing"); UnconnectedShellHooks() names the empty ones, so the
// steps they stand for are visible and never pretend to have been done.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QPainter;
class QWidget;

struct ShellHooksRecord {
    // --- start-up loading ---
    // The Directory Paths dialog, focusing the field focusControl (0 none);
    // returns -1 only for "Exit Orvantis Now".
    int32_t (*runDirectoryPathsDialog)(int32_t focusControl) = nullptr;
    // The deep-sky table (dsodata.bin); 1 loaded, 0 missing, short or no memory.
    int32_t (*loadDsoDataTable)() = nullptr;
    // Constellation boundaries, figures and the ecliptic points.
    void (*loadConstellationData)() = nullptr;
    void (*scanUserDataDefinitions)() = nullptr;
    void (*importUserDataFiles)() = nullptr;
    // The hot-key table: defaults, then "default.hotkeys" (a damaged one kept
    // beside and replaced, one that cannot be read left as it is).
    void (*loadHotKeys)() = nullptr;
    // Writes the step of the animation on the step button.
    void (*formatAnimationStepText)() = nullptr;

    // --- shutdown ---
    int32_t (*writeHotKeyFile)(const char* path) = nullptr;
    int32_t (*writeContextMenuFile)(const char* path) = nullptr;
    int32_t (*writeCommandWindowFile)(const char* path) = nullptr;
    void (*saveTracksFile)() = nullptr;
    void (*freeChartTables)() = nullptr;
    // The Database Utility window: 1 and its rectangle when open.
    int32_t (*dbUtilWindowRect)(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) = nullptr;
    void (*destroyDbUtilWindow)() = nullptr;
    // Writes WindowLayout to windparm.ovp, as the Database Utility window
    // does when it closes; 1 written, 0 not.
    int32_t (*writeWindowParams)() = nullptr;
    // The legend windows of object information. The data boxes close with
    // CloseInfoWindows and the rotation tool with its own step, each owner
    // taking its own step in the shutdown.
    void (*destroyFloatingWindows)() = nullptr;

    // --- object information ---
    // Closes every data box and forgets the picked objects.
    void (*closeDataBoxes)() = nullptr;
    // Shows the data box of the given kind (0-7) for the object near (x, y).
    void (*showDataBox)(int32_t kind, int32_t x, int32_t y) = nullptr;

    // --- overlays being placed with the mouse ---
    int32_t (*overlayPlacing)() = nullptr;             // 1 while any placement runs
    void (*overlayLeftDown)(int32_t x, int32_t y) = nullptr;
    void (*overlayLeftUp)() = nullptr;                 // ends the turning of a CCD frame
    void (*overlayMouseMove)(int32_t x, int32_t y) = nullptr;
    void (*overlayRightDown)(int32_t x, int32_t y) = nullptr;
    void (*overlayRightUp)() = nullptr;
    void (*overlayKey)(int32_t key) = nullptr;         // Esc (27) cancels, any other key fixes
    // Paints the outline being placed over the chart image (NOT rule).
    void (*overlayPaintBand)(QPainter* painter) = nullptr;
    // "Zoom Field?": 1 to zoom.
    int32_t (*confirmZoomField)() = nullptr;

    // --- solar system ---
    void (*computePlanetPositions)(double jd, int32_t trails) = nullptr;
    void (*computeCometPositions)(double jd, int32_t redraw, int32_t trails) = nullptr;
    // Every asteroid of the loaded element file for the chart's time; nothing
    // when no element file is loaded.
    void (*recomputeLoadedAsteroids)() = nullptr;
    // Position of the locked object; 1 when it has one.
    int32_t (*lockedObjectPosition)(int32_t kind, int32_t index, float* ra, int32_t* dec) = nullptr;

    // --- telescope ---
    int32_t (*scopeLinked)() = nullptr;
    // 1 when the link is idle and a readout window or the field marker wants positions.
    int32_t (*scopePollWanted)() = nullptr;
    uint32_t (*scopePollLastTick)() = nullptr;
    uint32_t (*scopePollIntervalMs)() = nullptr;
    int32_t (*stepScopePoll)() = nullptr;      // 1 a failed cycle
    int32_t (*scopePollFailures)() = nullptr;
    void (*showTerminatingLinkDialog)() = nullptr;
    void (*closeScopeLink)() = nullptr;
    void (*setGotoTarget)(float ra, int32_t dec) = nullptr;

    // --- settings dialogs of the Overlays menu ---
    // "Constellations" and "Grid / Coordinates": 1 (OK) or 2 (Cancel).
    int32_t (*runConstellationsDialog)() = nullptr;
    int32_t (*runGridCoordinatesDialog)() = nullptr;
    // "Select Symbols and Lines" and "Text Fonts and Colors" for a style set
    // (screen, printer, clipboard) and its device, as the print and
    // clipboard options open them; the first returns the dialog's result.
    int32_t (*runSymbolsDialog)(int32_t set) = nullptr;
    void (*runTextFontsDialog)(int32_t set, int32_t device) = nullptr;
    // "Select Epoch" over parent, as the deep-sky Modify Object Data form's
    // Precess opens it: 1 (OK, g_entryEpoch set) or 2 (Cancel).
    int32_t (*runSelectEpochDialog)(QWidget* parent) = nullptr;
    // Closes the star or deep-sky symbol legend window and forgets it.
    void (*destroyStarLegendWindow)() = nullptr;
    void (*destroyDsoLegendWindow)() = nullptr;
    // The open Object List, when it shows the observing list, sets its
    // "observing list only" box to on (1) or off (0).
    void (*setObjectListObservingMode)(int32_t on) = nullptr;

    // --- context menu ---
    // Opens the chart's context menu at a screen position.
    void (*showContextMenu)(int32_t screenX, int32_t screenY) = nullptr;
};

extern ShellHooksRecord g_shellHooks;

// Names of the hooks of g_shellHooks that are not connected.
std::vector<std::string> UnconnectedShellHooks();

// Connects every hook whose subsystem is built into the program.
void ConnectShellHooks();

