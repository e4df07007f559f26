#include "shell/document_commands.h"

#include "chart/chart_hooks.h"
#include "chart/render_pass.h"
#include "platform/modal_dialogs.h"
#include "settings/view_params.h"
#include "shell/command_registry.h"
#include "shell/navigation_dialogs.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"
#include "shell/ui_helpers.h"
#include "stars/star_option_dialogs.h"

namespace {

// One row of the Options commands: the command and its handler. A handler
// saves what Cancel must put back, runs its dialog, then does the row's
// follow-up.
struct DocumentCommandRow {
    int32_t id;
    void (*handler)();
};

const DocumentCommandRow kDocumentCommands[] = {
    {kCmdSetPanOverlap, OnSetPanOverlap},
    {kCmdZoomPresetOptions, OnZoomPresetOptions},
    {kCmdVariableStarOptions, OnVariableStarOptions},
    {kCmdDoubleStarOptions, OnDoubleStarOptions},
};

// After a star option dialog's OK: its toolbar buttons, the data boxes, the chart.
void RefreshCloseAndRedraw(int32_t refreshId)
{
    if (g_chartHooks.sendMainFrameCommand != nullptr)
        g_chartHooks.sendMainFrameCommand(refreshId, 0);
    CloseInfoWindows();
    RedrawChart();
}

} // namespace

void OnSetPanOverlap()
{
    CPanOverlapDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);   // everything is applied inside the dialog
}

void OnZoomPresetOptions()
{
    CZoomPresetFieldOptionsDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);   // everything is applied inside the dialog
}

void OnVariableStarOptions()
{
    ViewParamsRecord& v = ViewParams;
    const int32_t faint = v.variableFaintMag;
    const int32_t bright = v.variableBrightMag;
    const int32_t automatic = v.variableMagAuto;
    const int32_t filterMode = v.variableMagFilterMode;
    CVariableStarOptionsDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) == kDialogOk) {
        RefreshCloseAndRedraw(kCmdRefreshVariableStars);
        return;
    }
    v.variableFaintMag = faint;
    v.variableBrightMag = bright;
    v.variableMagAuto = automatic;
    v.variableMagFilterMode = filterMode;
}

void OnDoubleStarOptions()
{
    ViewParamsRecord& v = ViewParams;
    const int32_t faint = v.doubleMagFaint;
    const int32_t bright = v.doubleMagBright;
    const int32_t automatic = v.doubleMagAuto;
    const int32_t primary = v.doubleMagPrimary;
    CDoubleStarOptionsDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) == kDialogOk) {
        RefreshCloseAndRedraw(kCmdRefreshDoubleStars);
        return;
    }
    v.doubleMagFaint = faint;
    v.doubleMagBright = bright;
    v.doubleMagAuto = automatic;
    v.doubleMagPrimary = primary;
}

void ConnectDocumentCommands(CommandRegistry& registry)
{
    for (const DocumentCommandRow& row : kDocumentCommands)
        registry.Connect(row.id, row.handler);
}
