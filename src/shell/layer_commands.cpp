/*
 * Changes star, deep-sky, overlay and image settings on command and brings the chart and the
 * buttons in line with them. ConnectLayerCommands is the entry: it binds simple switches through a
 * table of lambdas, while commands with questions, file loads or limits have handlers of their
 * own. Many of these end in FinishToggle, which fixes the order of refresh, counter reset, closing
 * of boxes and redraw. Observing-list mode and single-target mode exclude each other. Commands
 * that rest on hooks or on the chart view are bound only if those are present at that moment, so
 * they have to be installed first.
 */
#include "shell/layer_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <tuple>
#include <string>

#include "chart/chart_layers.h"
#include "chart/render_pass.h"
#include "deepsky/dso_filter_step.h"
#include "deepsky/dso_flags.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "deepsky/nebula_layer.h"
#include "deepsky/observing_list.h"
#include "platform/file_lookup.h"
#include "settings/chart_hooks.h"
#include "settings/defaults.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"
#include "stars/star_lists.h"
#include "ui/shell_hooks.h"
#include "ui/ui_helpers.h"

namespace {

// Bounds of the stepped limits (0.1 mag) and of the image adjustment.
constexpr int32_t kStarFaintFloor = -21;
constexpr int32_t kBrightnessBound = 100;
constexpr int32_t kContrastBound = 120;
constexpr uint32_t kNoSingleTarget = 1;
constexpr int32_t kAuxiliaryFileKind = 6;   // "Auxiliary DSO (*.AUX)" of ShowFileDialog   // GlobalParams.singleTargetDso when none is chosen

// What a toggle does after its change.
enum Tail : uint32_t {
    kTailNone = 0,
    kTailCloseBoxes = 1u << 0,   // CloseInfoWindows
    kTailDsoCounters = 1u << 1,  // the plotted deep-sky and label counters start again
    kTailRedraw = 1u << 2,
};

void SendRefresh(int32_t refreshId)
{
    // Id 0 stands for no refresh, and without the frame's hook the refresh is dropped silently.
    if (refreshId != 0 && g_chartHooks.sendMainFrameCommand != nullptr)
        g_chartHooks.sendMainFrameCommand(refreshId, 0);
}

void FinishToggle(int32_t refreshId, uint32_t tail)
{
    // The steps run in this order whatever bits are set. The redraw comes last, so it starts with
    // the counters at zero and the boxes closed.
    SendRefresh(refreshId);
    if ((tail & kTailDsoCounters) != 0) {
        g_plottedDsoCount = 0;
        g_nebulaLabelCount = 0;
    }
    if ((tail & kTailCloseBoxes) != 0)
        CloseInfoWindows();
    if ((tail & kTailRedraw) != 0)
        RedrawChart();
}

// Takes flags of different types. A nonzero value counts as on, so 5 becomes 0 and the result is
// always 0 or 1.
template <class T>
void Flip(T& flag)
{
    flag = static_cast<T>(flag != 0 ? 0 : 1);
}

// Observing-list mode is the deep-sky flag that the plotter, the labels and
// the nebula layer all read.
void SetObservingListMode(bool on)
{
    g_plotListedDsosOnly = on;
}

// The GCVS pattern: the data boxes close first; switching off closes them again.
template <class T>
void CatalogueToggle(T& flag, int32_t refreshId)
{
    CloseInfoWindows();
    Flip(flag);
    if (flag == 0)
        CloseInfoWindows();
    // The tail leaves out kTailCloseBoxes because the boxes were closed above, before the flag
    // changed.
    FinishToggle(refreshId, kTailRedraw);
}

void Dispatch(int32_t id)
{
    // Does nothing without a registry, and the result of the dispatch is not passed on.
    if (g_commandRegistry != nullptr)
        (void)g_commandRegistry->Dispatch(id);
}

// One plain row: a command that flips a flag and runs a tail.
struct ToggleRow {
    int32_t id;
    // May also assign fixed values or clear a counter, as several rows of the table do.
    std::function<void()> flip;
    int32_t refreshId;
    uint32_t tail;
};

} // namespace

// Walks from the widest field down and lets the first row that the field reaches decide, so the
// rows must stay in descending order. At 50000 arc seconds the row for 43200 applies: a limit of
// 120 (magnitude 12.0) asks, 115 does not. Below 18000, which is 5 degrees, there is no question.
bool UnshrinkNeedsQuestion(float fieldSize, int32_t starFaintMag)
{
    static const struct {
        float field;      // arc seconds
        int32_t faint;    // 0.1 mag
    } kRows[] = {{108000, 105}, {64800, 110}, {43200, 115}, {28800, 125}, {21600, 130}, {18000, 140}};
    for (const auto& row : kRows)
        if (fieldSize >= row.field)
            return starFaintMag > row.faint;
    return false;
}

void OnRemoveStars()
{
    Flip(ViewParams.showStars);
    // The item names what the next click will do: while the stars are hidden it reads Replace.
    SetMainMenuItemText(32781, ViewParams.showStars == 0 ? "&Replace" : "&Remove");
    FinishToggle(kCmdRefreshStars, kTailCloseBoxes | kTailRedraw);
}

void OnShrinkStars()
{
    // Only the way back to normal size asks. Declining returns before the flip, so flag, menu text
    // and chart stay as they were.
    if (ViewParams.shrinkStars != 0 && UnshrinkNeedsQuestion(ViewParams.fieldSize, ViewParams.starFaintMag)) {
        if (!AskYesNo("Normal star sizes will probably turn field white\nat this field size.  Unshrink stars anyway?"))
            return;
    }
    Flip(ViewParams.shrinkStars);
    SetMainMenuItemText(32780, ViewParams.shrinkStars != 0 ? "un&Shrink" : "&Shrink");
    FinishToggle(kCmdRefreshStars, kTailRedraw);
}

void OnColorStars()
{
    if (ViewParams.nightVision != 0) {
        ShowMessageOk("Cannot set colors in Night Vision mode.");
        return;
    }
    Flip(ViewParams.colourStars);
    FinishToggle(kCmdRefreshStars, kTailRedraw);
}

void OnStarMagnitudeFilterDown()
{
    // A manual step ends automatic mode and starts from the limit stored at that moment.
    ViewParams.starMagAuto = 0;
    // Counted in tenths of a magnitude: a limit of -15 with a step of 10 would give -25 and is
    // held at -21.
    ViewParams.starFaintMag = std::max(ViewParams.starFaintMag - ViewParams.starMagStep, kStarFaintFloor);
    FinishToggle(kCmdRefreshStars, kTailRedraw);
}

void OnStarMagnitudeFilterUp()
{
    ViewParams.starMagAuto = 0;
    // The lower bound is applied here too and lifts a stored limit that lies far below it: -40
    // plus 10 gives -30 and becomes -21.
    ViewParams.starFaintMag = std::max(ViewParams.starFaintMag + ViewParams.starMagStep, kStarFaintFloor);
    FinishToggle(kCmdRefreshStars, kTailRedraw);
}

// A step works on the stored limit whatever the mode was (dso_filter_step.h).
void OnDsoMagFilterDown()
{
    StepDsoFaintLimit(-ViewParams.dsoMagStep);
    FinishToggle(kCmdRefreshDsos, kTailRedraw);
}

void OnDsoMagFilterUp()
{
    StepDsoFaintLimit(ViewParams.dsoMagStep);
    FinishToggle(kCmdRefreshDsos, kTailRedraw);
}

// Only the mode changes. The drawn flags follow it, since group mode
// filters them.
void OnSetDsoMagFilterAuto()
{
    // Mode 1 goes to 0 and other values go to 1, so pressing twice does not bring back a mode such
    // as 2.
    ViewParams.dsoFilterMode = ViewParams.dsoFilterMode == 1 ? 0 : 1;
    UpdateDsoDrawnFlags(kTableAll, -1);
    FinishToggle(kCmdRefreshDsos, kTailRedraw);
}

void OnPrimaryAndMacDsosOnOff()
{
    // The switch alone is not enough: without a loaded table the catalogue does not count as
    // shown, and with the primary objects off as well this press turns them on.
    const bool macShown = GlobalParams.showAnonymousCatalogue != 0 && g_macTableLoaded != 0;
    // One shown catalogue is enough to hide both, so a mixed state ends with both off and the next
    // press brings them back.
    if (ViewParams.showPrimaryDsos != 0 || macShown) {
        ViewParams.showPrimaryDsos = 0;
        GlobalParams.showAnonymousCatalogue = 0;
    } else {
        ViewParams.showPrimaryDsos = 1;
        // No table is loaded here, unlike in OnMacDsosOnOff; the catalogue joins in only if it is
        // already in memory.
        if (g_macTableLoaded != 0)
            GlobalParams.showAnonymousCatalogue = 1;
    }
    FinishToggle(kCmdRefreshDsos, kTailDsoCounters | kTailCloseBoxes | kTailRedraw);
}

void OnMacDsosOnOff()
{
    Flip(GlobalParams.showAnonymousCatalogue);
    // Loading happens on switching on and only while no table is present; switching off does not
    // release it here.
    if (GlobalParams.showAnonymousCatalogue != 0 && g_macTableLoaded == 0)
        (void)LoadMacDataTable(1);   // a failed load switches the catalogue off again
    FinishToggle(kCmdRefreshDsos, kTailCloseBoxes | kTailRedraw);
}

namespace {

// Asks for an auxiliary file and names it; false when the user declines or
// cancels.
bool OfferAuxiliaryFile()
{
    if (!AskYesNo("An Auxiliary DSO file has not been selected.  Select one now?"))
        return false;
    char path[sizeof ViewParams.auxDsoFile] = "";   // the dialog uses the first 260 bytes
    // The dialog works on a copy, so a cancelled choice leaves the stored path untouched.
    std::snprintf(path, sizeof path, "%s", ViewParams.auxDsoFile);
    if (ShowFileDialog(g_mainFrameHwnd, path, "Select Auxiliary DSO File", kAuxiliaryFileKind, g_openFileFlags) == 0)
        return false;
    std::snprintf(ViewParams.auxDsoFile, sizeof ViewParams.auxDsoFile, "%s", path);
    return true;
}

} // namespace

void OnAuxiliaryDsosOnOff()
{
    if (ViewParams.showAuxiliaryDsos == 0) {
        // Two checks in turn: an empty path asks for a file, and so does a path that cannot be
        // read, such as that of a moved file. An unreadable choice in the first dialog therefore
        // leads to the second question.
        if (ViewParams.auxDsoFile[0] == '\0' && !OfferAuxiliaryFile())
            return;
        if (!StoredFileReadable(ViewParams.auxDsoFile) && !OfferAuxiliaryFile())
            return;
    }
    Flip(ViewParams.showAuxiliaryDsos);
    // Called in both directions and after the flip, so the new state is in place when the loader
    // runs.
    LoadAuxDsoTable(0);
    FinishToggle(kCmdRefreshDsos, kTailCloseBoxes | kTailRedraw);
}

void OnObservingListModeOnOff()
{
    if (g_plotListedDsosOnly) {
        SetObservingListMode(false);
    } else {
        // A list already in memory is used again without a question and without reading the file.
        if (g_observingListCount <= 0) {
            // The list the loader reads is the active observing list.
            if (ViewParams.observingListFile[0] == '\0' && SelectObservingListFile(kObsListOpen) == 0)
                return;
            if (!StoredFileReadable(ViewParams.observingListFile))
                return;
            // A file without a usable object ends the attempt before the mode is entered; the
            // boxes, the chart and the single-target mode are then left alone.
            if (LoadObservingList() <= 0) {
                SetObservingListMode(false);
                ShowMessageOk("Observing List does not contain any valid DSOs.");
                return;
            }
        }
        SetObservingListMode(true);
        ViewParams.singleTargetMode = 0;
    }
    // Both directions meet here. The order differs from FinishToggle: the chart is redrawn before
    // the refresh is sent.
    CloseInfoWindows();
    RedrawChart();
    SendRefresh(kCmdRefreshDsos);
    if (g_shellHooks.setObjectListObservingMode != nullptr)
        g_shellHooks.setObjectListObservingMode(g_plotListedDsosOnly ? 1 : 0);
}

void OnTargetObjectModeOnOff()
{
    if (ViewParams.singleTargetMode != 0) {
        ViewParams.singleTargetMode = 0;
    } else {
        // The value for no object is 1 and not 0, so the comparison must use the constant.
        if (GlobalParams.singleTargetDso == kNoSingleTarget) {
            ShowMessageOk("No object has been selected for Single Target DSO mode.\nRight click on a DSO Data Box to "
                          "select an object for this mode.");
            return;
        }
        // Marking comes before the change of modes: when it fails, observing-list mode goes on as
        // before.
        if (MarkSingleTargetDso() == 0)
            return;
        ViewParams.singleTargetMode = 1;
        SetObservingListMode(false);
    }
    FinishToggle(kCmdRefreshDsos, kTailCloseBoxes | kTailRedraw);
}

void OnUsnoA20StarsOnOff()
{
    Flip(ViewParams.showUsnoStars);
    // The list is allocated or freed before the redraw, so the redraw finds it in keeping with the
    // switch.
    if (ViewParams.showUsnoStars != 0)
        AllocateUsnoList();
    else
        FreeUsnoList();
    SendRefresh(kCmdRefreshStarCatalogs);   // the button's on-image and pressed state
    RedrawChart();
}

void OnDecreaseImageBrightness()
{
    // The value stays between -100 and 100: from -95 a step of 10 stops at -100 and not at -105.
    g_skyImageBrightness = std::max(g_skyImageBrightness - ViewParams.imageBrightnessStep, -kBrightnessBound);
    RedrawChart();
}

void OnIncreaseImageBrightness()
{
    g_skyImageBrightness = std::min(g_skyImageBrightness + ViewParams.imageBrightnessStep, kBrightnessBound);
    RedrawChart();
}

void OnDecreaseImageContrast()
{
    // Contrast has the wider range of -120 to 120 and its own step; from -115 a step of 10 stops
    // at -120.
    g_skyImageContrast = std::max(g_skyImageContrast - ViewParams.imageContrastStep, -kContrastBound);
    RedrawChart();
}

void OnIncreaseImageContrast()
{
    g_skyImageContrast = std::min(g_skyImageContrast + ViewParams.imageContrastStep, kContrastBound);
    RedrawChart();
}

void OnUseDefaultImageBrightness()
{
    // Zero is the middle of both ranges, so both directions are open again afterwards.
    g_skyImageBrightness = 0;
    g_skyImageContrast = 0;
    RedrawChart();
}

void ConnectLayerCommands(CommandRegistry& r)
{
    // Rows that assign constants are choices, not switches: sending them again keeps the value and
    // only repeats the tail. Command 33042 turns automatic star limits on and cannot turn them
    // off; the two step handlers do that. A refresh id of 0 means that no refresh is sent.
    const ToggleRow toggles[] = {
        {33018, [] { Flip(ViewParams.starLabelMagnitudes); }, kCmdRefreshStars, kTailRedraw},
        {33017, [] { Flip(ViewParams.starHideIdLabels); }, kCmdRefreshStars, kTailRedraw},
        {33042, [] { ViewParams.starMagAuto = 1; }, kCmdRefreshStars, kTailRedraw},
        {33043, [] { ViewParams.starCatalogChoice = 1, ViewParams.starCatalogMode = 0, ViewParams.useHipparcos = 0; },
         kCmdRefreshStarCatalogs, kTailCloseBoxes | kTailRedraw},
        {33044, [] { ViewParams.starCatalogChoice = 1, ViewParams.starCatalogMode = 1, ViewParams.useHipparcos = 1; },
         kCmdRefreshStarCatalogs, kTailCloseBoxes | kTailRedraw},
        {33045, [] { ViewParams.starCatalogChoice = 0, ViewParams.starCatalogMode = 2; }, kCmdRefreshStarCatalogs,
         kTailCloseBoxes | kTailRedraw},
        {33047, [] { ViewParams.starCatalogChoice = 2; }, kCmdRefreshStarCatalogs, kTailCloseBoxes | kTailRedraw},
        {33213, [] { Flip(ViewParams.showPrimaryDsos); }, kCmdRefreshDsos,
         kTailDsoCounters | kTailCloseBoxes | kTailRedraw},
        {32992, [] { Flip(g_hideAllDsos); }, 0, kTailDsoCounters | kTailCloseBoxes | kTailRedraw},
        {32993, [] { Flip(ViewParams.dsoLabelMagnitude); }, kCmdRefreshDsos, kTailRedraw},
        {32994, [] { Flip(ViewParams.showDsoLabels); }, kCmdRefreshDsos, kTailRedraw},
        {33019, [] { Flip(ViewParams.variableHideLabels); }, kCmdRefreshVariableStars, kTailRedraw},
        {33026, [] { Flip(ViewParams.doubleLabelDesignation); }, kCmdRefreshDoubleStars, kTailRedraw},
        {33027, [] { Flip(ViewParams.doubleSepLabels); }, kCmdRefreshDoubleStars, kTailRedraw},
        {33004, [] { Flip(ViewParams.showConstellationLines); }, kCmdRefreshOverlays, kTailRedraw},
        {33005, [] { Flip(ViewParams.showConstellationBoundaries); }, kCmdRefreshOverlays, kTailRedraw},
        {33006, [] { Flip(ViewParams.gridLinesShown); }, kCmdRefreshOverlays, kTailRedraw},
        {33059, [] { Flip(ViewParams.gridLabelsShown); }, kCmdRefreshOverlays, kTailRedraw},
        {33082, [] { Flip(ViewParams.showCentreMarker); }, 0, kTailRedraw},
        {33081, [] { Flip(ViewParams.constLabelsShown); }, 0, kTailRedraw},
        {33141, [] { Flip(ViewParams.showFieldCompass); }, 0, kTailRedraw},
        {33222, [] { Flip(ViewParams.ssShowLabels); }, 0, kTailRedraw},
        {33221, [] { Flip(GlobalParams.dssShowAltPlates); }, 0, kTailNone},
        {33075, [] {}, 0, kTailCloseBoxes},
        {33064, [] { g_ccdFrameCount = 0; }, 0, kTailRedraw},
        {33065, [] { g_eyepieceCircleCount = 0; }, 0, kTailRedraw},
        {33063, [] { g_finderCircleCount = 0; }, 0, kTailRedraw},
        {33013, [] { g_telradCount = 0; }, 0, kTailRedraw},
    };
    // The lambda keeps its own copy of the row, because the table is a local array that is gone by
    // the time the command is sent.
    for (const ToggleRow& row : toggles)
        r.Connect(row.id, [row] {
            row.flip();
            FinishToggle(row.refreshId, row.tail);
        });

    // Ecliptic and Horizon Line tick their menu item by the new state.
    r.Connect(32887, [] {
        Flip(ViewParams.showEcliptic);
        FinishToggle(kCmdRefreshOverlays, kTailRedraw);
        CheckMainMenuItem(32887, ViewParams.showEcliptic);
    });
    r.Connect(32845, [] {
        Flip(ViewParams.showHorizonLine);
        FinishToggle(kCmdRefreshOverlays, kTailRedraw);
        CheckMainMenuItem(32845, ViewParams.showHorizonLine);
    });

    // The catalogue switches of the double and variable stars.
    r.Connect(33022, [] { CatalogueToggle(ViewParams.varShowGcvs, kCmdRefreshVariableStars); });
    r.Connect(33023, [] {
        // Without nsv.bin nothing could be drawn: the switch stays off.
        if (ViewParams.showNsv == 0 && g_nsvFilePresent == 0) {
            // Reached only on the way to on, so a switch that is already on can be turned off
            // without the file.
            ShowMessageOk("NSV file cannot be found. Cannot display NSV stars.");
            return;
        }
        CatalogueToggle(ViewParams.showNsv, kCmdRefreshVariableStars);
    });
    r.Connect(33024, [] { CatalogueToggle(ViewParams.showDoubleStars, kCmdRefreshDoubleStars); });

    // These do more than flip one flag. Plain function pointers are enough, since the handlers
    // capture nothing.
    const struct {
        int32_t id;
        void (*handler)();
    } handlers[] = {
        {32781, OnRemoveStars},
        {32780, OnShrinkStars},
        {33016, OnColorStars},
        {33015, OnStarMagnitudeFilterDown},
        {33014, OnStarMagnitudeFilterUp},
        {32997, OnDsoMagFilterDown},
        {32996, OnDsoMagFilterUp},
        {33041, OnSetDsoMagFilterAuto},
        {33214, OnPrimaryAndMacDsosOnOff},
        {33204, OnMacDsosOnOff},
        {33001, OnAuxiliaryDsosOnOff},
        {32999, OnObservingListModeOnOff},
        {33000, OnTargetObjectModeOnOff},
        {33058, OnUsnoA20StarsOnOff},
        {33091, OnDecreaseImageBrightness},
        {33092, OnIncreaseImageBrightness},
        {33094, OnDecreaseImageContrast},
        {33093, OnIncreaseImageContrast},
        {33095, OnUseDefaultImageBrightness},
    };
    for (const auto& h : handlers)
        r.Connect(h.id, h.handler);

    // Commands the frame accepts without doing anything.
    for (int32_t id : {33078, 33143, 33175, 32878, 33223})
        r.Connect(id, [] {});

    // The legend windows, while object information provides them (no redraw).
    if (g_chartLayerHooks.showDsoLegendWindow != nullptr && g_shellHooks.destroyDsoLegendWindow != nullptr)
        r.Connect(33071, [] {
            // The hooks are called without a test because the command is connected only when both
            // are set. They are read again at each press, so they must not be cleared while the
            // command stays connected.
            Flip(ViewParams.legendDsoShown);
            if (ViewParams.legendDsoShown != 0)
                g_chartLayerHooks.showDsoLegendWindow();
            else
                g_shellHooks.destroyDsoLegendWindow();
        });
    if (g_chartLayerHooks.showStarLegendWindow != nullptr && g_shellHooks.destroyStarLegendWindow != nullptr)
        r.Connect(33072, [] {
            Flip(ViewParams.legendStarShown);
            if (ViewParams.legendStarShown != 0)
                g_chartLayerHooks.showStarLegendWindow();
            else
                g_shellHooks.destroyStarLegendWindow();
        });

    // The Overlays menu's dialogs, while their subsystem provides them.
    if (g_shellHooks.runConstellationsDialog != nullptr)
        r.Connect(32844, [] {
            // Only the answer 1 counts as accepted; otherwise neither refresh nor redraw follows.
            if (g_shellHooks.runConstellationsDialog() != 1)
                return;
            SendRefresh(kCmdRefreshOverlays);
            RedrawChart();
        });
    if (g_shellHooks.runGridCoordinatesDialog != nullptr)
        r.Connect(32843, [] {
            // make_tuple copies the nine values, so the first snapshot keeps the old state
            // although the lambda reads through a reference. A setting that is missing here would
            // not lead to a redraw when it is the only one changed.
            const auto snapshot = [] {
                const ViewParamsRecord& v = ViewParams;
                return std::make_tuple(v.gridLabelsShown, v.gridTopLabels, v.gridBottomLabels, v.gridLeftLabels,
                                       v.gridRightLabels, v.gridLinesShown, v.showCentreMarker, v.showFieldCompass,
                                       v.gridSpacing);
            };
            const auto before = snapshot();
            if (g_shellHooks.runGridCoordinatesDialog() != 1)
                return;
            // Sent on acceptance even if nothing changed; the redraw below needs a difference
            // between the snapshots.
            SendRefresh(kCmdRefreshOverlays);
            if (snapshot() != before)
                RedrawChart();
        });

    // Buttons that hand an overlay command to the chart view, while the view has it.
    const struct {
        int32_t button;
        int32_t viewCommand;
    } forwards[] = {{33010, 32891}, {33012, 32838}, {33011, 33096}, {33172, 33181}, {33173, 33180}};
    // The view has to connect its commands before this runs, because a button whose target is not
    // connected yet stays unbound.
    for (const auto& f : forwards)
        if (r.IsConnected(f.viewCommand)) {
            // Only the number is captured, as the table is local; the target is looked up through
            // the registry at the press.
            const int32_t target = f.viewCommand;
            r.Connect(f.button, [target] { Dispatch(target); });
        }
}
