/*
 * Turns menu commands into changes of the global image state. The DSS image, RealSky and automatic
 * thumbnails exclude each other, so switching one on clears the flags of the other two. Both ways
 * of opening a FITS image end in ShowReadImage, which takes the reader's verdict and either shows
 * the image and recentres the chart or clears the DSS state. The option dialogs share one template
 * that rolls the star colour back unless the dialog ends with OK. ConnectImageCommands binds the
 * handlers to their command ids and has to run before the menu can reach them.
 */
#include "shell/images/image_commands.h"

#include <cstring>

#include "chart/chart_layers.h"
#include "chart/field_navigation.h"
#include "chart/render_pass.h"
#include "images/dss_download.h"
#include "images/fits_image.h"
#include "images/image_dialogs.h"
#include "images/realsky_plates.h"
#include "images/sky_image_bitmap.h"
#include "images/sky_image_state.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_state.h"
#include "settings/defaults.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/shell_state.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int32_t kCmdDssImageNet = 33232;
constexpr int32_t kCmdAutoThumbnailsItem = 33209;
constexpr int32_t kCmdClearAllImages = 33084;
constexpr int32_t kCmdImageAdjustment = 33089;
constexpr int32_t kCmdChartModeItem = 33183;
constexpr int32_t kCmdRealSkyOptions = 32888;
constexpr int32_t kCmdImageOptions = 33088;
constexpr int32_t kFitsFileKind = 10;
// In arc seconds. 90 is 1.5 arc minutes; the upper limit of 21700 lies 100 above 6 degrees
// (21600), so a field of exactly 6 degrees still passes.
constexpr float kImageMinField = 90.0f;
constexpr float kImageMaxField = 21700.0f;
constexpr char kDownloadFile[] = "dss_fits.dat";

void Tick(int32_t id, bool on) { CheckMainMenuItem(id, on ? 1 : 0); }

void FieldNote()
{
    // Only informs: the callers have switched their mode on before this and carry on after the
    // message.
    if (ImageFieldOutOfRange(ViewParams.fieldSize, ChartState.fieldWidth))
        ShowMessageOk(kImageFieldNote);
}

void RedrawAndRefreshLegend()
{
    RedrawChart();
    // Either hook may be unset, so both are tested before use, and a closed legend is left alone.
    if (g_chartLayerHooks.starLegendOpen && g_chartLayerHooks.starLegendOpen() && g_chartLayerHooks.invalidateStarLegend)
        g_chartLayerHooks.invalidateStarLegend();
}

// What follows a FITS read: the image is shown and the chart moves to it, or
// nothing is shown.
void ShowReadImage(bool accepted, int32_t tickedCommand)
{
    if (!accepted) {
        // A refusal touches only the DSS flag and its two ticks; RealSky, thumbnails and the chart
        // centre stay as they were.
        g_dssImageShown = 0;
        Tick(kCmdDssImageFile, false);
        Tick(kCmdDssImageNet, false);
        RedrawAndRefreshLegend();
        return;
    }
    // The same reset precedes a switch to RealSky or thumbnails, so no mode starts with the field
    // size built for another.
    SkyImageGeometry.builtFieldSize = 0.0f;
    g_dssImageShown = 1;
    Tick(kCmdDssImageNet, tickedCommand == kCmdDssImageNet);
    Tick(kCmdDssImageFile, tickedCommand == kCmdDssImageFile);
    g_autoThumbnails = 0;
    g_thumbnailShown = 0;
    Tick(kCmdAutoThumbnailsItem, false);
    g_realSkyShown = 0;
    Tick(kCmdDisplayRealSky, false);
    // Has to come before the redraw, which then draws the chart around the image's own centre.
    SetChartCentre(SkyImageCoords.centreRa, SkyImageCoords.centreDec);
    FieldNote();
    RedrawChart();
}

}  // namespace

bool ImageFieldOutOfRange(float fieldSize, float fieldWidth)
{
    // The limits themselves are allowed, and one dimension outside them is enough: 1000 by 89 is
    // out although the height fits.
    return fieldSize < kImageMinField || fieldSize > kImageMaxField || fieldWidth < kImageMinField ||
           fieldWidth > kImageMaxField;
}

void OnDssFitsImageFromFile()
{
    // The buffer is shared with the download command, which leaves its own file name in it.
    g_pathText[0] = '\0';
    if (ShowFileDialog(g_mainFrameHwnd, g_pathText, "Open Image File", kFitsFileKind, g_openFileFlags) == 0)
        return;
    g_skyImageKind = ReadFitsImage(g_pathText);
    // A file from disk may carry either kind of header, while the download handler accepts only a
    // plate solution.
    ShowReadImage(g_skyImageKind == kFitsSimpleWcs || g_skyImageKind == kFitsPlateSolved, kCmdDssImageFile);
}

void OnDssFitsImageFromInternet()
{
    std::strncpy(g_pathText, kDownloadFile, kShellPathLength - 1);
    g_pathText[kShellPathLength - 1] = '\0';
    // The width follows from the window's shape: 1200 by 900 pixels at a height of 1800 arc
    // seconds give 2400. With a pixel height of zero the division is skipped and the stored width
    // is used.
    if (g_chartHeightPx > 0)
        ChartState.fieldWidth = g_chartWidthPx * ViewParams.fieldSize / g_chartHeightPx;
    if (g_chartLayerHooks.setBusyCursor)
        g_chartLayerHooks.setBusyCursor();
    // The sizes are passed in arc minutes: 1800 arc seconds become 30.
    const DssFetchStatus status = FetchDssImage(g_chartCentreRa, g_chartCentreDec, ViewParams.fieldSize / 60.0f,
                                                ChartState.fieldWidth / 60.0f, kDownloadFile, 1);
    // Done before the status is looked at, so the failure message does not appear under the busy
    // cursor.
    if (g_chartLayerHooks.restoreCursor)
        g_chartLayerHooks.restoreCursor();
    // Nothing has been read at this point, so flags and ticks still describe the image shown
    // before.
    if (status != kDssFetchOk) {
        // The reason stays on the screen until the user has read it.
        ShowMessageOk("Error getting DSS image\n\n" + DssFetchFailureReason());
        return;
    }
    g_skyImageKind = ReadFitsImage(kDownloadFile);
    ShowReadImage(g_skyImageKind == kFitsPlateSolved, kCmdDssImageNet);
}

void OnDisplayRealSky()
{
    if (g_realSkyShown != 0) {
        g_realSkyShown = 0;
        g_realSkyImageShown = 0;
        Tick(kCmdDisplayRealSky, false);
        RedrawAndRefreshLegend();
        // The pixels go last, after the redraw that ran with both flags already down.
        FreeSkyImagePixels();
        return;
    }
    SkyImageGeometry.builtFieldSize = 0.0f;
    g_realSkyShown = 1;
    Tick(kCmdDisplayRealSky, true);
    g_autoThumbnails = 0;
    g_thumbnailShown = 0;
    Tick(kCmdAutoThumbnailsItem, false);
    g_dssImageShown = 0;
    Tick(kCmdDssImageFile, false);
    Tick(kCmdDssImageNet, false);
    FieldNote();
    RedrawChart();
}

void OnAutoThumbnails()
{
    if (g_autoThumbnails != 0) {
        g_autoThumbnails = 0;
        Tick(kCmdAutoThumbnailsItem, false);
        return;
    }
    // The thumbnails appear when an object is next located.
    SkyImageGeometry.builtFieldSize = 0.0f;
    g_autoThumbnails = 1;
    Tick(kCmdAutoThumbnailsItem, true);
    g_dssImageShown = 0;
    Tick(kCmdDssImageFile, false);
    g_realSkyShown = 0;
    Tick(kCmdDisplayRealSky, false);
    FieldNote();
}

void OnClearAllImages()
{
    g_dssImageShown = 0;
    g_thumbnailShown = 0;
    SkyImageGeometry.builtFieldSize = 0.0f;
    Tick(kCmdDssImageFile, false);
    Tick(kCmdDssImageNet, false);
    RedrawChart();
}

void OnImageAdjustment()
{
    CImageAdjustmentDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
}

namespace {

// The option dialogs may change the star colour over images: OK keeps it in
// the saved set of the current mode, Cancel puts the old colour back.
template <class Dialog>
void RunImageOptionsDialog(bool watchHideDso)
{
    // The dialog edits the active set directly, so the old colour is taken before it opens. It
    // serves the Cancel path and the comparison that decides on a redraw.
    const uint32_t before = StyleSet.colours[kStyleSetActive][kColourStarOverImage];
    const int16_t hideBefore = GlobalParams.realSkyHideDsoSymbols;
    Dialog dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk) {
        StyleSet.colours[kStyleSetActive][kColourStarOverImage] = before;
        return;
    }
    const uint32_t now = StyleSet.colours[kStyleSetActive][kColourStarOverImage];
    StyleSet.colours[ActiveScreenSet()][kColourStarOverImage] = now;
    // RealSky Options passes true, since a change of its symbol switch needs a redraw even when
    // the colour is the same.
    if (now != before || (watchHideDso && GlobalParams.realSkyHideDsoSymbols != hideBefore))
        RedrawChart();
}

void SelectRealSkyPlate()
{
    CSelectRealSkyPlateDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
}

}  // namespace

void OnRealSkyOptions() { RunImageOptionsDialog<CRealSkyDssOptionsDlg>(true); }

void OnImageOptions() { RunImageOptionsDialog<CImageOptionsDlg>(false); }

void OnChartMode()
{
    if (ViewParams.nightVision != 0) {
        ShowMessageOk("Chart Mode cannot be selected while in Night Vision Mode.");
        return;
    }
    ViewParams.chartMode = ViewParams.chartMode != 0 ? 0 : 1;
    Tick(kCmdChartModeItem, ViewParams.chartMode != 0);
    if (ViewParams.chartMode != 0)
        SelectActiveStyleSet();
    else
        RestoreStyleSetBackup();
    // Set before the redraw so that this pass already sees the request.
    g_recomputeAll = 1;
    RedrawChart();
}

void ConnectImageCommands(CommandRegistry& registry)
{
    registry.Connect(kCmdDisplayRealSky, OnDisplayRealSky);
    registry.Connect(kCmdDssImageFile, OnDssFitsImageFromFile);
    registry.Connect(kCmdDssImageNet, OnDssFitsImageFromInternet);
    registry.Connect(kCmdClearAllImages, OnClearAllImages);
    registry.Connect(kCmdAutoThumbnailsItem, OnAutoThumbnails);
    registry.Connect(kCmdImageAdjustment, OnImageAdjustment);
    registry.Connect(kCmdRealSkyOptions, OnRealSkyOptions);
    registry.Connect(kCmdImageOptions, OnImageOptions);
    // The plate selection has no command id here; it is reached through this hook.
    g_selectRealSkyPlateHook = SelectRealSkyPlate;
    registry.Connect(kCmdChartModeItem, OnChartMode);
}
