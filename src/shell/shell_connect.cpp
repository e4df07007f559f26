// Connects the application shell to the subsystems built into the program,
// and those subsystems' upward hooks to the shell.
#include <QApplication>
#include <QRect>
#include <QTimer>

#include "chart/chart_layers.h"
#include "chart/constellation_layer.h"
#include "chart/horizon_ecliptic.h"
#include "chart/render_pass.h"
#include "deepsky/designation_codec.h"
#include "deepsky/dso_flags.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_plotter.h"
#include "deepsky/dso_tables.h"
#include "deepsky/nebula_layer.h"
#include "deepsky/user_data_draw.h"
#include "deepsky/user_data_import.h"
#include "hardcopy/hardcopy_globals.h"
#include "hardcopy/print_options_dlg.h"
#include "images/sky_image_bitmap.h"
#include "objinfo/data_win.h"
#include "platform/cancel_probe.h"
#include "platform/modal_dialogs.h"
#include "scope/lx200_move.h"
#include "scope/scope_commands.h"
#include "scope/scope_dialogs.h"
#include "scope/scope_hooks.h"
#include "scope/scope_link.h"
#include "scope/scope_poll.h"
#include "settings/chart_hooks.h"
#include "settings/custom_colours.h"
#include "settings/defaults.h"
#include "settings/init_hooks.h"
#include "settings/startup_files.h"
#include "shell/chart_view.h"
#include "shell/command_window.h"
#include "shell/context_menu.h"
#include "shell/hot_keys.h"
#include "shell/main_caption.h"
#include "shell/main_frame.h"
#include "shell/navigation/navigation_dialogs.h"
#include "shell/navigation/orientation_dialogs.h"
#include "shell/overlays/overlay_placement.h"
#include "shell/settings/directory_dialog.h"
#include "shell/settings/display_option_dialogs.h"
#include "shell/settings/symbols_dialog.h"
#include "shell/settings/text_fonts_dialog.h"
#include "shell/shell_state.h"
#include "shell/window_files.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/comet_file.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_layer_hooks.h"
#include "solarsys/solar_messages.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"
#include "ui/progress_dialogs.h"
#include "ui/shell_hooks.h"
#include "ui/ui_helpers.h"

#include <cstring>

namespace {

void SendMainFrameCommand(int32_t commandId, intptr_t)
{
    if (g_mainFrame != nullptr)
        (void)g_mainFrame->SendCommand(commandId);
}

void ChartClientRect(ClientRect* rect)
{
    *rect = ClientRect{};
    if (g_chartViewHwnd != nullptr)
        *rect = ClientRect{0, 0, g_chartViewHwnd->width(), g_chartViewHwnd->height()};
}

void PresentChartImage(int left, int top, int right, int bottom)
{
    if (g_chartViewHwnd != nullptr)
        g_chartViewHwnd->update(left, top, right - left, bottom - top);
}

void SetBusyCursor() { QApplication::setOverrideCursor(Cursors.busy); }

void RestoreCursor()
{
    if (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
}

int32_t ChooseObservingListFile(int32_t mode, char* path)
{
    return ShowFileDialog(g_mainFrameHwnd, path, "Select Observing List File", 4,
                          mode == kObsListOpen ? g_openFileFlags : g_saveFileFlags);
}

// The shutdown's FreeChartData: every chart table released by its owner,
// in the order the shutdown sequence gives (survey image pixels, deep-sky
// tables, tracks, constellation figures and the ecliptic, the USNO-A2.0
// list, comets, the planet trail). Nothing draws after it: the floating
// windows are destroyed next and the frame closes.
void FreeChartData()
{
    FreeSkyImagePixels();
    FreeDsoTables();
    ResetMinorBodyTracks();
    ResetConstellationLayerDefaults();
    ResetHorizonEclipticDefaults();
    FreeUsnoList();
    ResetCometState();
    FreePlanetTrail();
}

// A new, empty list became the active one: observing-list mode goes off (an
// empty list would hide every object), the data boxes close, the chart and
// the DSO toolbar show the change, and the list window opens on the new list.
void ActivateNewObservingList()
{
    g_plotListedDsosOnly = false;
    CloseInfoWindows();
    RedrawChart();
    SendMainFrameCommand(kCmdRefreshDsos, 0);
    SendMainFrameCommand(kCmdShowObservingList, 0);
}

// The telescope subsystem: the idle poll, the marker and its dialogs.
void ConnectScopeHooks()
{
    g_shellHooks.scopeLinked = [] { return g_scopeLinked; };
    g_shellHooks.scopePollWanted = ScopePollWanted;
    g_shellHooks.scopePollLastTick = [] { return g_scopePollLastTick; };
    g_shellHooks.scopePollIntervalMs = [] { return g_scopePollIntervalMs; };
    g_shellHooks.stepScopePoll = StepScopePoll;
    g_shellHooks.scopePollFailures = [] { return g_scopePollFailures; };
    g_shellHooks.showTerminatingLinkDialog = ShowTerminatingLinkDialog;
    g_shellHooks.closeScopeLink = CloseScopeLink;
    g_chartLayerHooks.scopeLinked = [] { return static_cast<int>(g_scopeLinked); };
    g_chartLayerHooks.writeScopeMovePosition = WriteScopeMovePosition;
    g_scopeHooks.readRaDecControls = ReadRaDecControls;
    g_scopeHooks.redrawChart = RedrawChart;
    g_scopeHooks.dialogParent = [] { return g_mainFrameHwnd; };
    g_scopeHooks.showTimedPopup = [](const char* text, uint32_t ms) {
        ShowTimedPopup(g_mainFrameHwnd, text, ms, 0, 0);
    };
    g_scopeHooks.overlayPlacing = [] {
        return g_shellHooks.overlayPlacing != nullptr ? g_shellHooks.overlayPlacing() : int32_t{0};
    };
    g_scopeHooks.chartTimeFollowsPcClock = [] {
        ComputePlanetPositions(-1.0, 0, 0);
        ComputeCometPositions(-1.0, 0, 0);
        RedrawChart();
    };
    g_scopeHooks.chooseObservingListFile = [](char* path) { return ChooseObservingListFile(kObsListOpen, path); };
    g_scopeHooks.showTelescopeCursor = [](uint32_t ms) {
        QGuiApplication::setOverrideCursor(Cursors.telescope);
        QTimer::singleShot(static_cast<int>(ms), [] { QGuiApplication::restoreOverrideCursor(); });
    };
    // The telescope's part of these initialisation steps: its own entry in
    // each shared reset list.
    AddInitReset(&g_initHooks.resetImageAndScopeState, kInitOwnerTelescope, ResetScopeState);
    AddInitReset(&g_initHooks.setTransientDefaults, kInitOwnerTelescope, ResetScopeState);
    g_initHooks.resetWindowsAndLists = ClearFullPageTitles;
}

} // namespace

void ConnectShellHooks()
{
    // The chart engine's upward calls.
    g_chartHooks.sendMainFrameCommand = SendMainFrameCommand;
    g_chartHooks.getChartClientRect = ChartClientRect;
    g_chartLayerHooks.presentChartImage = PresentChartImage;
    g_chartLayerHooks.setBusyCursor = SetBusyCursor;
    g_chartLayerHooks.restoreCursor = RestoreCursor;
    g_chartLayerHooks.animationRunning = [] { return g_animationRunning != 0 ? 1 : 0; };
    g_chartLayerHooks.updateMainCaption = UpdateMainCaption;
    g_chartLayerHooks.checkMenuItem = CheckMainMenuItem;
    g_chartLayerHooks.setStatusNote = [](const char* text) {
        if (g_mainFrame != nullptr)
            g_mainFrame->SetStatusNote(text);
    };

    // The settings' initialization steps that belong to the shell.
    g_initHooks.checkMenuItem = CheckMainMenuItem;
    g_initHooks.enableMenuItem = [](int32_t id, int32_t enabled) {
        EnableMainMenuItem(id, enabled != 0 ? kMenuEnabled : kMenuGrayed);
    };
    g_initHooks.setMenuItemText = [](int32_t id, const char* text) { SetMainMenuItemText(id, text); };
    g_initHooks.dropPaintCache = [] { g_offscreenValid = 0; };
    g_initHooks.clearUndoZoom = [] {
        g_undoZoomRa = kNoUndoZoom;
        g_undoZoomDec = 0;
        g_undoZoomFieldSize = 0.0f;
    };
    g_initHooks.setNightToolbarOffsets = [] { (void)SetNightToolbarOffsets(); };

    // The deep-sky database's user-interface calls.
    g_dsoHooks.progressOpen = [](const char* text) { OpenSearchProgress(text); };
    g_dsoHooks.progressSet = SetSearchProgressFraction;
    g_dsoHooks.progressClose = CloseSearchProgress;
    g_dsoHooks.progressStep = [](const char* text, float fraction) { SetSearchProgress(text, fraction); };
    g_dsoHooks.barProgressOpen = OpenGroupProgress;
    g_dsoHooks.barProgressSet = SetGroupProgress;
    g_dsoHooks.barProgressClose = CloseGroupProgress;
    g_dsoHooks.showMessage = [](const char* text) { ShowMessageOk(text); };
    g_dsoHooks.askYesNo = [](const char* text) { return AskYesNo(text) ? 1 : 0; };
    g_dsoHooks.setWaitCursor = [](int32_t on) {
        if (on != 0)
            SetBusyCursor();
        else
            RestoreCursor();
    };
    g_dsoHooks.chooseObservingListFile = ChooseObservingListFile;
    g_dsoHooks.observingListActivated = ActivateNewObservingList;
    g_dsoHooks.movedLabelCount = [] { return g_movedLabelCount; };
    g_dsoHooks.movedLabelDesignation = [](int32_t i) {
        return i >= 0 && i < kMovedLabelSlots ? g_movedLabels[i].designation : PackedDesignation{};
    };
    g_dsoHooks.movedLabelPosition = [](int32_t i, float* ra, int32_t* dec) {
        if (i < 0 || i >= kMovedLabelSlots || i >= g_movedLabelCount)
            return 0;
        *ra = g_movedLabels[i].ra;
        *dec = g_movedLabels[i].dec;
        return 1;
    };
    g_dsoHooks.setMovedLabelDesignation = [](int32_t i, const PackedDesignation& designation) {
        if (i >= 0 && i < kMovedLabelSlots)
            g_movedLabels[i].designation = designation;
    };

    // The overlays placed with the mouse.
    ConnectOverlayPlacementHooks();

    // The shell's calls into the subsystems that are built.
    g_shellHooks.loadConstellationData = LoadChartBackgroundData;
    g_shellHooks.runDirectoryPathsDialog = RunDirectoryPathsDialog;
    g_shellHooks.runConstellationsDialog = RunConstellationsDialog;
    g_shellHooks.runGridCoordinatesDialog = RunGridCoordinatesDialog;
    g_shellHooks.runSymbolsDialog = RunSymbolsDialog;
    g_shellHooks.runTextFontsDialog = RunTextFontsDialog;
    g_shellHooks.runSelectEpochDialog = [](QWidget* parent) {
        CSelectEpochDlg dialog(parent);
        dialog.OnInitDialog();
        return RunModalDialog(dialog);
    };
    g_shellHooks.loadDsoDataTable = [] { return LoadDsoDataTable(0); };
    g_shellHooks.computePlanetPositions = [](double jd, int32_t trails) {
        ComputePlanetPositions(jd, 0, trails);
    };
    g_shellHooks.recomputeLoadedAsteroids = [] {
        if (AsteroidElementFileLoaded())
            (void)ComputeAsteroidPositionsFile(-1, -1.0);
    };

    // The initialization steps of the deep-sky database and the solar system.
    g_initHooks.loadDesignationTables = [] { (void)LoadDesignationTables(); };
    g_initHooks.loadAuxDsoTable = LoadAuxDsoTable;
    g_initHooks.applyCatalogueFilter = ApplyCatalogueFilter;
    g_initHooks.updateDsoDrawnFlags = UpdateDsoDrawnFlags;
    g_initHooks.updateDsoLabelFlags = UpdateDsoLabelFlags;
    g_initHooks.loadMacDataTable = [] { (void)LoadMacDataTable(0); };
    g_initHooks.computePlanetPositions = [] { ComputePlanetPositions(-1.0, 0, 0); };
    g_solarSysHooks.showMessage = [](const char* text) { ShowMessageOk(text); };

    // The key bindings, the context menu and the command window, with their files.
    g_shellHooks.loadHotKeys = LoadHotKeys;
    g_shellHooks.writeHotKeyFile = [](const char* path) { return static_cast<int32_t>(WriteHotKeyFile(path)); };
    g_shellHooks.writeContextMenuFile = [](const char* path) {
        return static_cast<int32_t>(WriteContextMenuFile(path));
    };
    g_shellHooks.writeCommandWindowFile = [](const char* path) {
        return static_cast<int32_t>(WriteCommandWindowFile(path));
    };
    g_shellHooks.showContextMenu = ShowChartContextMenu;
    g_initHooks.hotKeyOfEntry = [](int32_t row) {
        return row >= 0 && row < g_hotKeyCount && row < kHotKeyRows ? g_hotKeyTable[row].key : -1;
    };
    g_initHooks.readContextMenuFile = [](const char* path) { return static_cast<int32_t>(ReadContextMenuFile(path)); };
    g_initHooks.writeContextMenuFile = g_shellHooks.writeContextMenuFile;
    g_initHooks.readCommandWindowFile = [](const char* path) {
        return static_cast<int32_t>(ReadCommandWindowFile(path));
    };
    g_initHooks.writeCommandWindowFile = g_shellHooks.writeCommandWindowFile;

    // The rotation tool and the drag zoom's question.
    ConnectRotateWinHooks();
    g_shellHooks.confirmZoomField = ConfirmZoomField;

    // The star catalogues, the deep-sky database and the survey images
    // connect their own layers.
    ConnectStarLayerHooks();
    ConnectDeepSkyLayerHooks();
    ConnectUserDataLayerHooks();
    g_shellHooks.scanUserDataDefinitions = ScanUserDataDefinitions;
    g_shellHooks.importUserDataFiles = [] { (void)ImportUserDataFiles(); };
    g_shellHooks.freeChartTables = FreeChartData;
    // The Database Utility window stores its placement as it closes.
    g_shellHooks.writeWindowParams = [] { return static_cast<int32_t>(WriteWindowParams()); };
    ConnectSkyImageHooks();
    // The solar system connects its drawers; its asteroid run shows the
    // search progress window.
    ConnectSolarSystemLayerHooks();
    g_asteroidRunHooks.progressOpen = [](const char* title) { OpenSearchProgress(title); };
    g_asteroidRunHooks.progressSet = [](const char* text, float fraction) { SetSearchProgress(text, fraction); };
    g_asteroidRunHooks.progressClose = CloseSearchProgress;
    g_asteroidRunHooks.cancelRequested = [] { return ProbeForCancel() != kCancelNone ? 1 : 0; };

    ConnectScopeHooks();
    ConnectObjInfoHooks();
    ConnectHardcopyDialogHooks();
}
