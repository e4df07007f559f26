// The initialization steps that belong to subsystems built on top of the
// settings: one plain record of function pointers that those subsystems
// connect at start-up (and tests connect to recording fakes).
//
// An empty hook does nothing: the step it stands for is simply not done, and
// UnconnectedInitHooks() names it. No hook is ever replaced by a stand-in
// that pretends to have done the work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A reset step that several subsystems share: each owner adds its own reset
// under its name, so an owner that is not built yet stays visible as
// missing instead of hiding behind another's reset.
struct InitReset {
    const char* owner = "";
    void (*reset)() = nullptr;
};
using InitResetList = std::vector<InitReset>;

// The owners of the two shared reset steps.
inline constexpr const char* kInitOwnerChart = "chart";
inline constexpr const char* kInitOwnerSolarSystem = "solar system";
inline constexpr const char* kInitOwnerOverlays = "overlays";
inline constexpr const char* kInitOwnerAnimation = "animation";
inline constexpr const char* kInitOwnerSkyImages = "sky images";
inline constexpr const char* kInitOwnerTelescope = "telescope";
inline constexpr const char* kInitOwnerHardcopy = "hardcopy";
inline constexpr const char* kTransientChartOwners[] = {kInitOwnerChart, kInitOwnerSolarSystem,
                                                        kInitOwnerOverlays, kInitOwnerAnimation};
inline constexpr const char* kImageAndScopeOwners[] = {kInitOwnerSkyImages, kInitOwnerOverlays,
                                                       kInitOwnerTelescope};
inline constexpr const char* kTransientDefaultOwners[] = {kInitOwnerTelescope, kInitOwnerHardcopy};

// Adds the owner's reset to the list, replacing one it added before.
void AddInitReset(InitResetList* list, const char* owner, void (*reset)());
// Runs every reset of the list in the order they were added.
void RunInitResets(const InitResetList& list);

struct InitHooksRecord {
    // --- program defaults (SetDefaults) ---
    // Key of hot-key table entry index (0-199), negative when it has none.
    int32_t (*hotKeyOfEntry)(int32_t index) = nullptr;
    // The binding files: 0 read or written, non-zero failure.
    int32_t (*readContextMenuFile)(const char* path) = nullptr;
    int32_t (*writeContextMenuFile)(const char* path) = nullptr;
    int32_t (*readCommandWindowFile)(const char* path) = nullptr;
    int32_t (*writeCommandWindowFile)(const char* path) = nullptr;
    // Defaults of state that is not stored in any settings file: solar-system
    // bodies and track requests, telescope link and windows, print slots and
    // titles, animation and locate state of their owners (one reset each).
    InitResetList setTransientDefaults;

    // --- LoadInitialization ---
    // Step 2: recompute flag (chart), plotted minor-body counts (solar
    // system), overlay placing flags (overlays), animation start (animation).
    InitResetList resetTransientChartState;
    // Step 3: sky image geometry (sky images), CCD frame angle (overlays),
    // telescope alignment (telescope).
    InitResetList resetImageAndScopeState;
    // Step 3: the Moon series (moondat.bin); a missing file leaves the Moon
    // without a position.
    void (*loadMoonSeries)() = nullptr;
    // Step 3: find text, observing lists, floating-window and data-box window
    // pointers, full-page titles, hot-key display order.
    void (*resetWindowsAndLists)() = nullptr;
    // Step 3: the comet and asteroid tracks emptied, then read from astcom.trk
    // (a damaged file is set aside and loads nothing).
    void (*clearMinorBodyTracks)() = nullptr;
    void (*loadMinorBodyTracks)() = nullptr;
    // Step 4: the plotted-star lists emptied.
    void (*clearPlottedStarLists)() = nullptr;
    // Step 5: the view's paint cache dropped.
    void (*dropPaintCache)() = nullptr;
    // Step 6: no undo zoom.
    void (*clearUndoZoom)() = nullptr;
    // Step 11: the night-vision toolbar images.
    void (*setNightToolbarOffsets)() = nullptr;
    // Step 12: deep-sky designation tables and the auxiliary table.
    void (*loadDesignationTables)() = nullptr;
    void (*loadAuxDsoTable)(int32_t force) = nullptr;
    // Step 15: identify the asteroid element file g_asteroidElementPath.
    void (*identifyAsteroidElementFile)(const char* path) = nullptr;
    // Step 22: positions for the chart time (date -1.0, options off).
    void (*computeCometPositions)() = nullptr;
    void (*computePlanetPositions)() = nullptr;
    // Step 23: the deep-sky visibility and label flags of table 0.
    void (*applyCatalogueFilter)() = nullptr;
    void (*updateDsoDrawnFlags)(int32_t table, int32_t index) = nullptr;
    void (*updateDsoLabelFlags)(int32_t table, int32_t index) = nullptr;
    // Main menu: check, enable (grey when 0) and rename items by command id.
    void (*checkMenuItem)(int32_t commandId, int32_t checked) = nullptr;
    void (*enableMenuItem)(int32_t commandId, int32_t enabled) = nullptr;
    void (*setMenuItemText)(int32_t commandId, const char* text) = nullptr;

    // --- global parameter file ---
    // Loads the anonymous-catalogue (macdata.bin) table when not yet loaded.
    void (*loadMacDataTable)() = nullptr;
};

extern InitHooksRecord g_initHooks;

// Names of the hooks of g_initHooks that are not connected; a shared reset
// step names each missing owner as "step (owner)".
std::vector<std::string> UnconnectedInitHooks();
