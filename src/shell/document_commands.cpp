#include "shell/document_commands.h"

#include <QWidget>
#include <algorithm>
#include <iterator>

#include "chart/render_pass.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_hooks.h"
#include "settings/global_params_file.h"
#include "settings/instrument_files.h"
#include "settings/startup_files.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_file.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/main_frame.h"
#include "shell/navigation/navigation_dialogs.h"
#include "shell/overlays/overlay_dialogs.h"
#include "shell/settings/colour_mode_dialog.h"
#include "shell/settings/cursor_dialog.h"
#include "shell/settings/date_time_dialog.h"
#include "shell/settings/display_option_dialogs.h"
#include "shell/settings/location_dialog.h"
#include "shell/settings/readout_dialogs.h"
#include "shell/settings/symbols_dialog.h"
#include "shell/settings/text_fonts_dialog.h"
#include "shell/shell_state.h"
#include "stars/star_colours_dialog.h"
#include "stars/star_option_dialogs.h"
#include "ui/shell_hooks.h"
#include "ui/ui_helpers.h"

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
    {kCmdSelectFinder, OnSelectFinder},             // redraws after OK; Cancel has changed nothing
    {kCmdCcdProperties, OnCcdProperties},           // the dialog stores on OK only
    {kCmdEditTelescopeData, OnEditTelescopeData},   // restores units, selection and focal lengths on Cancel
    {kCmdVariableStarOptions, OnVariableStarOptions},
    {kCmdDoubleStarOptions, OnDoubleStarOptions},
    {kCmdStarLabels, OnStarLabels},
    {kCmdStarMagFilter, OnStarMagFilter},
    {kCmdSelectStarCatalog, OnSelectStarCatalog},
    {kCmdSetStarColors, OnSetStarColors},
    {kCmdTextFonts, OnTextFontsAndColors},          // changes take effect at once; OK saves the colours
    {kCmdCursorStyle, OnCursorStyle},               // shows each pick at once; Cancel puts style and pointer back
    {kCmdNightVision, OnNightVision},               // refused in chart mode; switches the colours after a change
    {kCmdSetDateTime, OnSetDateTime},               // stores on OK only; then view, solar system, redraw, caption
    {kCmdSetLocation, OnSetLocation},               // stores on OK only; then view, solar system, redraw
    {kCmdCaptionBar, OnCaptionBarOptions},          // redraws and rebuilds the caption after OK
    {kCmdReadoutBar, OnReadoutBarOptions},          // order stored on OK; hides an empty bar, redraws
    {kCmdLegendBoxes, OnSymbolLegends},             // shows or removes the legend windows after OK
    {kCmdDataBoxes, OnDataBoxOptions},              // the flags are read when a box would open
    {kCmdCoordinateFormat, OnCoordinateFormats},    // redraws when a format changed
    {kCmdGscOptions, OnGscOptions},                 // redraws after OK
    {kCmdSymbolsAndLines, OnSelectSymbols},         // live edits; Cancel restores all six sets
    {kCmdSelectDirectories, OnSelectDirectories},   // the Directory Paths dialog; Exit leaves as File Exit does
};

// Ids kept by the document that do nothing (see IsEmptyDocumentCommand).
constexpr int32_t kEmptyCommands[] = {32924, 32925, 32927, 32928, 32929, 32931, 32932, 32933, 32934,
                                      32935, 32936, 32937, 32938, 32939, 32940, 32941, 32942};


// The nine settings "Star Labels" edits, to compare and put back.
struct StarLabelSettings {
    int32_t faint, bright, flamsteed, sao, gsc, names, hide;
    int16_t bayer, magnitudes;
    static StarLabelSettings Read()
    {
        const ViewParamsRecord& v = ViewParams;
        return {v.starLabelFaintMag, v.starLabelMagBright, v.starLabelFlamsteed, v.starLabelSao, v.starLabelGscId,
                v.starLabelCommonNames, v.starHideIdLabels, v.starBayerLabels, v.starLabelMagnitudes};
    }
    void Write() const
    {
        ViewParamsRecord& v = ViewParams;
        v.starLabelFaintMag = faint;
        v.starLabelMagBright = bright;
        v.starLabelFlamsteed = flamsteed;
        v.starLabelSao = sao;
        v.starLabelGscId = gsc;
        v.starLabelCommonNames = names;
        v.starHideIdLabels = hide;
        v.starBayerLabels = bayer;
        v.starLabelMagnitudes = magnitudes;
    }
    bool operator==(const StarLabelSettings&) const = default;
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

void OnStarLabels()
{
    const StarLabelSettings before = StarLabelSettings::Read();
    CStarLabelsDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) == kDialogOk) {
        if (!(StarLabelSettings::Read() == before))
            RedrawChart();
        return;
    }
    if (g_chartHooks.sendMainFrameCommand != nullptr)
        g_chartHooks.sendMainFrameCommand(kCmdRefreshStars, 0);
    before.Write();
}

void OnStarMagFilter()
{
    ViewParamsRecord& v = ViewParams;
    const int32_t faint = v.starFaintMag;
    const int32_t bright = v.starBrightMag;
    const int32_t automatic = v.starMagAuto;
    CStarMagnitudeLimitsDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk) {
        v.starFaintMag = faint;
        v.starBrightMag = bright;
        v.starMagAuto = automatic;
        return;
    }
    if (v.starFaintMag != faint || v.starBrightMag != bright || v.starMagAuto != automatic)
        RedrawChart();
}

void OnSelectStarCatalog()
{
    const int32_t choice = ViewParams.starCatalogChoice;
    const float threshold = ViewParams.gscAutoFieldDeg;
    CSelectStarCatalogDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) == kDialogOk) {
        if (g_chartHooks.sendMainFrameCommand != nullptr)
            g_chartHooks.sendMainFrameCommand(kCmdRefreshStarCatalogButtons, 0);
        RedrawChart();
        return;
    }
    ViewParams.starCatalogChoice = choice;
    ViewParams.gscAutoFieldDeg = threshold;
}

void OnSetStarColors()
{
    if (ViewParams.nightVision != 0) {
        (void)ShowMessage("Cannot set colors in Night Vision mode.", kButtonsOk);
        return;
    }
    // A copy, not the saved view: reloading the view's colour sets would also
    // throw away colour edits made elsewhere since it was saved.
    ColourSet before[kStyleSetCount];
    std::copy(std::begin(StyleSet.colours), std::end(StyleSet.colours), std::begin(before));
    CSetStarColorsDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) == kDialogOk)
        return;
    std::copy(std::begin(before), std::end(before), std::begin(StyleSet.colours));
    SelectActiveStyleSet();
    RedrawChart();
}

void ConnectDocumentCommands(CommandRegistry& registry)
{
    (void)TheDocument().OnNewDocument();
    for (const DocumentCommandRow& row : kDocumentCommands)
        registry.Connect(row.id, row.handler);
    for (int32_t id : kEmptyCommands)
        registry.Connect(id, [] {});
}

bool IsEmptyDocumentCommand(int32_t id)
{
    for (int32_t e : kEmptyCommands)
        if (e == id)
            return true;
    return false;
}

bool COv5Doc::OnNewDocument()
{
    title_ = "";
    return true;
}

COv5Doc& TheDocument()
{
    static COv5Doc document;
    return document;
}

void SaveViewHeaderOrTell()
{
    const char* view = g_currentViewFile[0] != '\0' ? g_currentViewFile : kDefaultViewFile;
    if (WriteViewFile(view, 1) != kViewOk)
        ShowMessageOk(SaveErrorMessage(view));
}

void SaveGlobalParamsOrTell()
{
    if (WriteGlobalParams() != kGlobalWriteOk)
        ShowMessageOk(SaveErrorMessage("global.ovp"));
}

void RecomputeSolarSystem()
{
    if (g_shellHooks.computeCometPositions != nullptr)
        g_shellHooks.computeCometPositions(-1.0, 0, 0);
    if (g_shellHooks.computePlanetPositions != nullptr)
        g_shellHooks.computePlanetPositions(-1.0, 0);
    if (ViewParams.recomputeAsteroidsOnDateChange != 0 && g_shellHooks.recomputeLoadedAsteroids != nullptr)
        g_shellHooks.recomputeLoadedAsteroids();
}

void OnSelectDirectories()
{
    const int32_t result =
        g_shellHooks.runDirectoryPathsDialog != nullptr ? g_shellHooks.runDirectoryPathsDialog(kFocusGscDir) : 0;
    if (result == -1) {
        if (AskYesNo("Exit Orvantis?") && g_mainFrame != nullptr) {
            (void)g_mainFrame->SendCommand(kCmdExit);   // the shutdown saves run as for File Exit
            return;
        }
    }
    CheckThumbnails();
    if (g_thumbnailsValid != 0) {
        EnableMainMenuItem(kCmdAutoThumbnails, kMenuEnabled);
    } else {
        EnableMainMenuItem(kCmdAutoThumbnails, kMenuGrayed);
        ShowMessageOk("A valid Thumnail Image file has not been specified.\nImages will not be available.");
    }
}
