// The main frame's deep-sky display commands and the shell's side of the
// deep-sky dialogs' hooks.
#include "shell/deepsky/dso_commands.h"

#include <cstdio>
#include <cstring>

#include "chart/render_pass.h"
#include "deepsky/dso_display_dialogs.h"
#include "deepsky/dso_flags.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_tables.h"
#include "deepsky/nebula_layer.h"
#include "deepsky/observing_list.h"
#include "platform/file_lookup.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/defaults.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int32_t kCmdDatabaseOptions = 32791;
constexpr int32_t kCmdCatalogFilter = 32794;
constexpr int32_t kCmdLabelOptions = 32795;
constexpr int32_t kCmdRc3Scaling = 32797;
constexpr int32_t kCmdFilterByType = 33076;
constexpr int32_t kCmdMagnitudeFilter = 33077;
constexpr int32_t kCmdRefreshDsoToolbar = 33034;
constexpr int32_t kAuxFileKind = 6;

void RefreshDsoToolbar()
{
    // Goes through the frame's command, and does nothing while there is no frame, as in tests that
    // call the handlers directly.
    if (g_mainFrame != nullptr)
        (void)g_mainFrame->SendCommand(kCmdRefreshDsoToolbar);
}

// After a filter dialog's OK: the drawn flags follow the new filter, and
// the boxes, the chart and the toolbar show it.
void ShowChangedDsoFilter()
{
    // The flags come before the redraw, which would otherwise show the old filter's objects.
    UpdateDsoDrawnFlags(kTableAll, -1);
    CloseInfoWindows();
    RedrawChart();
    RefreshDsoToolbar();
}

bool CatalogsTextPresent()
{
    // Looks in the current folder without regard to case.
    if (!FindFileNoCase(".", "catalogs.txt").empty())
        return true;
    ShowMessageOk("File \"catalogs.txt\" not found.");
    return false;
}

}  // namespace

int32_t SelectAuxiliaryDsoFile(QWidget* owner, int32_t openExisting)
{
    // The shared path buffer starts empty for a new file and with the present auxiliary file for
    // Open.
    g_pathText[0] = '\0';
    if (openExisting != 0) {
        std::strncpy(g_pathText, ViewParams.auxDsoFile, kShellPathLength - 1);
        // strncpy writes no final zero when the source fills the space, so it is set by hand here
        // and for auxDsoFile below.
        g_pathText[kShellPathLength - 1] = '\0';
    }
    const int32_t flags = openExisting != 0 ? g_openFileFlags : g_saveFileFlags;
    if (ShowFileDialog(owner, g_pathText, "Auxiliary DSO file", kAuxFileKind, flags) == 0)
        return 0;
    // Mode "r" only proves that the file can be opened. Mode "wb" creates it or cuts an existing
    // one to no bytes, so any question about replacing a file has to be answered in the file
    // dialog before this line.
    std::FILE* file = std::fopen(g_pathText, openExisting != 0 ? "r" : "wb");
    if (file == nullptr) {
        ShowMessageOk("Error opening file " + PathToCp1252Text(g_pathText));
        return 0;
    }
    std::fclose(file);
    // The setting changes only after the file could be opened; a cancelled dialog or a failed open
    // keeps the old path and table.
    std::strncpy(ViewParams.auxDsoFile, g_pathText, sizeof ViewParams.auxDsoFile - 1);
    ViewParams.auxDsoFile[sizeof ViewParams.auxDsoFile - 1] = '\0';
    LoadAuxDsoTable(0);
    return 1;
}

void OnDatabaseOptions(QWidget* owner)
{
    // singleTarget is put back on Cancel; showAux tells after OK whether the auxiliary switch was
    // moved.
    const int32_t singleTarget = ViewParams.singleTargetMode;
    const int32_t showAux = ViewParams.showAuxiliaryDsos;
    CDsoDatabaseOptionsDlg dialog(owner);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk) {
        ViewParams.singleTargetMode = singleTarget;
        return;
    }
    // Loaded on first need: only when the catalogue is to be shown and its table is not there yet.
    if (GlobalParams.showAnonymousCatalogue != 0 && g_macTableLoaded == 0)
        (void)LoadMacDataTable(1);
    // A file chosen with Browse was loaded on the choice; the table is
    // loaded here only when the auxiliary objects were switched on or off.
    // The auxiliary mode is a drawing rule: the flags below follow it.
    if (ViewParams.showAuxiliaryDsos != showAux)
        LoadAuxDsoTable(0);
    UpdateDsoDrawnFlags(kTableAll, -1);
    // The observing list goes before the single target, which is looked at only when the list mode
    // is off. Either mode is switched off again when it finds no object to show.
    if (g_plotListedDsosOnly) {
        if (LoadObservingList() <= 0) {
            g_plotListedDsosOnly = false;
            ShowMessageOk("Observing List does not contain any valid DSOs.");
        }
    } else if (ViewParams.singleTargetMode != 0 && MarkSingleTargetDso() == 0) {
        ViewParams.singleTargetMode = 0;
    }
    RefreshDsoToolbar();
    CloseInfoWindows();
    RedrawChart();
}

void OnFilterByType(QWidget* owner)
{
    // The copy serves twice: Cancel restores the filter from it, and after OK it shows whether a
    // type was changed.
    int32_t types[kDsoTypeCount];
    std::memcpy(types, ViewParams.dsoTypeFilter, sizeof types);
    const int32_t groupMarker = ViewParams.dsoShowGroupMarker;
    const int32_t hideAll = g_hideAllDsos;
    CSelectObjectTypesToDisplayDlg dialog(owner);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk) {
        std::memcpy(ViewParams.dsoTypeFilter, types, sizeof types);
        ViewParams.dsoShowGroupMarker = groupMarker;
        return;
    }
    bool anyType = false;
    for (int32_t t = 0; t < kDsoTypeCount; ++t)
        anyType = anyType || ViewParams.dsoTypeFilter[t] != 0;
    // The value runs against its name: it is 1 when every type is switched off and 0 as soon as
    // one is on.
    g_dsoTypeFilterActive = anyType ? 0 : 1;
    UpdateDsoDrawnFlags(kTableAll, -1);
    const bool typesChanged = std::memcmp(types, ViewParams.dsoTypeFilter, sizeof types) != 0 ||
                              groupMarker != ViewParams.dsoShowGroupMarker;
    if (typesChanged) {
        CloseInfoWindows();
        RedrawChart();
    } else if (hideAll != g_hideAllDsos) {
        // Only the hide-all switch moved, so the counts of the last plot are emptied before the
        // redraw. When nothing changed at all, the chart and the info windows are left alone.
        g_plottedDsoCount = 0;
        g_nebulaLabelCount = 0;
        CloseInfoWindows();
        RedrawChart();
    }
    RefreshDsoToolbar();
}

void OnDsoMagnitudeFilter(QWidget* owner)
{
    CDsoMagnitudeFilterDlg dialog(owner);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) == kDialogOk)
        ShowChangedDsoFilter();
}

void OnCatalogFilter(QWidget* owner)
{
    // Checked before the dialog is made, so without the file the user sees the message and no
    // dialog.
    if (!CatalogsTextPresent())
        return;
    CCatalogFilterDlg dialog(CCatalogFilterDlg::kGeneralMode, owner);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) == kDialogOk)
        ShowChangedDsoFilter();
}

void OnDsoLabelOptions(QWidget* owner)
{
    CDsoLabelOptionsDlg dialog(owner);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    // Only the label flags are worked out again; which objects are drawn stays as it was, and the
    // info windows stay open.
    UpdateDsoLabelFlags(kTableAll, -1);
    RefreshDsoToolbar();
    RedrawChart();
}

void OnRc3Scaling(QWidget* owner)
{
    // Kept so that Cancel brings back the factor from before the dialog, whatever was tried in it.
    const float factor = ViewParams.rc3ScaleFactor;
    CRc3ScaleFactorDlg dialog(owner);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk) {
        ViewParams.rc3ScaleFactor = factor;
        return;
    }
    CloseInfoWindows();
    RedrawChart();
}

void ConnectDeepSkyCommands(CommandRegistry& registry, QWidget* owner)
{
    // A binding made earlier by another part of the shell is kept.
    auto connect = [&](int32_t id, void (*handler)(QWidget*)) {
        // The registry keeps the inner function after this one has returned, so owner and handler
        // are captured by value. The owner must live as long as the commands can be dispatched.
        if (!registry.IsConnected(id))
            registry.Connect(id, [owner, handler] { handler(owner); });
    };
    connect(kCmdDatabaseOptions, OnDatabaseOptions);
    connect(kCmdFilterByType, OnFilterByType);
    connect(kCmdMagnitudeFilter, OnDsoMagnitudeFilter);
    connect(kCmdCatalogFilter, OnCatalogFilter);
    connect(kCmdLabelOptions, OnDsoLabelOptions);
    connect(kCmdRc3Scaling, OnRc3Scaling);
    // The hooks read g_mainFrame and g_mainFrameHwnd when they are called, not here, so they
    // follow a frame that is set later.
    g_dsoHooks.selectAuxiliaryDsoFile = [](int32_t openExisting) {
        return SelectAuxiliaryDsoFile(g_mainFrame, openExisting);
    };
    g_dsoHooks.showTimedPopup = [](const char* text, uint32_t ms) {
        ShowTimedPopup(g_mainFrameHwnd, text, ms, 0, 0);
    };
    g_dsoHooks.clearMovedLabels = [] {
        // Count and next position go back together, so that the list starts again from its
        // beginning.
        g_movedLabelCount = 0;
        g_movedLabelNext = 0;
    };
}
