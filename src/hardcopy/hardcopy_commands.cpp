/*
 * Runs the three print commands and the copy to the clipboard, which borrow the screen chart's
 * global state and give it back afterwards. A print command may prompt for titles, then
 * RunPrintFrame saves the chart, runs the job, restores and redraws. The copy adds a snapshot view
 * file, loaded before and after the drawing; DrawClipboardChart records the chart as SVG through
 * RenderClipboardChart and makes the bitmap from that SVG. g_renderTarget is 1 while this goes on,
 * and a copy asked for meanwhile is turned away.
 */
#include "hardcopy/hardcopy_commands.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <algorithm>
#include <cstring>
#include <memory>

#include "chart/chart_layers.h"
#include "chart/field_navigation.h"
#include "chart/projection.h"
#include "chart/render_pass.h"
#include "chart/symbol_painters.h"
#include "hardcopy/hardcopy_globals.h"
#include "hardcopy/hardcopy_star.h"
#include "hardcopy/legend_blocks.h"
#include "hardcopy/page_renderer.h"
#include "hardcopy/print_jobs.h"
#include "hardcopy/star_symbol_dlg.h"
#include "hardcopy/title_dialogs.h"
#include "platform/clipboard_chart.h"
#include "platform/device_context.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/initialization.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_file.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"
#include "ui/ui_state.h"

// runClipboardOptions may be unset; both places that call it test it first.
HardcopyHooksRecord g_hardcopyHooks;

namespace {

// Drawing at 600 units per inch gives about 23.62 units per millimetre, the factor p used below.
constexpr int32_t kClipboardDpi = 600;          // units per inch of the clipboard drawing
constexpr int32_t kClipboardPngDpi = 150;       // the bitmap form
constexpr float kLegendStripMm = 12.0f;
constexpr float kTitleStripMm = 6.0f;
constexpr float kClipboardBoxMm = 10.0f;
constexpr int32_t kThickFrameDpi = 250;
constexpr float kMmPerInch = 25.4f;

// What a print or copy changes of the screen chart and puts back after.
struct SavedChart {
    ViewParamsRecord view;
    ChartStateRecord chart;
    float centreRa;
    int32_t centreDec;
    int32_t width;
    int32_t height;
    float pxPerArcsec[3];
    double sinDec, cosDec, scale;
    int32_t clipMin, clipMax, clipMinY, clipMaxY, pole, decSign;
    int32_t offscreen;
    ColourSet printerColours;
    ColourSet clipboardColours;
    int32_t starCount;
    std::unique_ptr<StarListEntry[]> stars;
    std::unique_ptr<int32_t[]> starX;
    std::unique_ptr<int32_t[]> starY;
};

// The star lists are copied over their full capacity, not just up to g_starListCount, so entries
// beyond the count come back too. The copies live on the heap and go with the returned record.
std::unique_ptr<SavedChart> SaveChart()
{
    auto s = std::make_unique<SavedChart>();
    s->view = ViewParams;
    s->chart = ChartState;
    s->centreRa = g_chartCentreRa;
    s->centreDec = g_chartCentreDec;
    s->width = g_chartWidthPx;
    s->height = g_chartHeightPx;
    // The size is that of the member array, three floats, so the global must have at least three
    // entries.
    std::memcpy(s->pxPerArcsec, g_devicePxPerArcsec, sizeof s->pxPerArcsec);
    s->sinDec = g_projSinCentreDec;
    s->cosDec = g_projCosCentreDec;
    s->scale = g_projScale;
    s->clipMin = g_projClipMin;
    s->clipMax = g_projClipMax;
    s->clipMinY = g_projClipMinY;
    s->clipMaxY = g_projClipMaxY;
    s->pole = g_visiblePole;
    s->decSign = g_chartCentreDecSign;
    s->offscreen = g_useOffscreenBitmap;
    s->printerColours = StyleSet.colours[kStyleSetPrinter];
    s->clipboardColours = StyleSet.colours[kStyleSetClipboard];
    s->starCount = g_starListCount;
    s->stars = std::make_unique<StarListEntry[]>(kStarListCapacity);
    s->starX = std::make_unique<int32_t[]>(kStarListCapacity);
    s->starY = std::make_unique<int32_t[]>(kStarListCapacity);
    std::copy(g_starList, g_starList + kStarListCapacity, s->stars.get());
    std::copy(g_starListX, g_starListX + kStarListCapacity, s->starX.get());
    std::copy(g_starListY, g_starListY + kStarListCapacity, s->starY.get());
    return s;
}

void RestoreChart(const SavedChart& s)
{
    // The view's settings come back from the snapshot reload; the field and
    // the chart geometry are put back here whatever happened.
    ViewParams.fieldSize = s.view.fieldSize;
    ViewParams.starFaintMag = s.view.starFaintMag;
    ViewParams.starBrightMag = s.view.starBrightMag;
    ViewParams.starCatalogMode = s.view.starCatalogMode;
    ChartState = s.chart;
    // Called before the projection values, clip limits and declination sign are written, so the
    // saved values have the last word over anything this call may derive from the centre.
    SetChartCentre(s.centreRa, s.centreDec);
    g_chartWidthPx = s.width;
    g_chartHeightPx = s.height;
    std::memcpy(g_devicePxPerArcsec, s.pxPerArcsec, sizeof s.pxPerArcsec);
    g_projSinCentreDec = s.sinDec;
    g_projCosCentreDec = s.cosDec;
    g_projScale = s.scale;
    g_projClipMin = s.clipMin;
    g_projClipMax = s.clipMax;
    g_projClipMinY = s.clipMinY;
    g_projClipMaxY = s.clipMaxY;
    g_visiblePole = s.pole;
    g_chartCentreDecSign = s.decSign;
    g_useOffscreenBitmap = s.offscreen;
    StyleSet.colours[kStyleSetPrinter] = s.printerColours;
    StyleSet.colours[kStyleSetClipboard] = s.clipboardColours;
    g_starListCount = s.starCount;
    std::copy(s.stars.get(), s.stars.get() + kStarListCapacity, g_starList);
    std::copy(s.starX.get(), s.starX.get() + kStarListCapacity, g_starListX);
    std::copy(s.starY.get(), s.starY.get() + kStarListCapacity, g_starListY);
}

// The frame of the three print commands around the job.
template <typename Job>
void RunPrintFrame(QDialog* prompt, Job job)
{
    // Set before the prompt opens, so a clipboard copy requested while it is up already returns
    // kBusy.
    g_renderTarget = 1;
    // The prompt's result is discarded: the job runs however the dialog was closed.
    if (g_printPromptTitle && prompt != nullptr)
        (void)RunModalDialog(*prompt);
    const std::unique_ptr<SavedChart> saved = SaveChart();
    g_useOffscreenBitmap = 0;
    (void)job();
    // State first, then the flag, then the redraw: the redraw has to find the screen's geometry
    // and a cleared render target.
    RestoreChart(*saved);
    g_renderTarget = 0;
    RedrawChart();
}

// Bounds the stored length to 100-300 mm, so a setting of 50 draws as 100. RenderClipboardChart
// and DrawClipboardChart both take the length from here, which keeps the chart and its canvas the
// same width.
int32_t ChartLengthMm() { return std::clamp<int32_t>(ViewParams.clipboardChartLengthMm, 100, 300); }

}  // namespace

void OnPrintFullPageChart()
{
    CPrintTitlesDlg prompt;
    RunPrintFrame(&prompt, [] { return PrintFullPageChart(g_mainFrameHwnd); });
}

void OnPrintDoubleChart()
{
    // Tested before any dialog or saving; one defined slot of the two is enough to go on.
    if (!g_printSlotA && !g_printSlotB) {
        (void)ShowMessage(kNoChartsDefined, kButtonsOk);
        return;
    }
    // With the inset the page prints the four double-page titles together.
    std::unique_ptr<QDialog> prompt;
    // The pointer owns whichever dialog is chosen and outlives the RunPrintFrame call that shows
    // it.
    if (GlobalParams.printChart2AsInset)
        prompt = std::make_unique<CPrintTitlesDlg>(g_doubleChartTitles);
    else
        prompt = std::make_unique<CChartTitlesDlg>();
    RunPrintFrame(prompt.get(), [] { return PrintMultiChart(g_mainFrameHwnd, kMultiChartDouble); });
}

void OnPrintQuadChart()
{
    if (std::none_of(g_printSlotUsed, g_printSlotUsed + kQuadSlots, [](int32_t v) { return v != 0; })) {
        (void)ShowMessage(kNoChartsDefined, kButtonsOk);
        return;
    }
    CQuadChartTitlesDlg prompt;
    RunPrintFrame(&prompt, [] { return PrintMultiChart(g_mainFrameHwnd, kMultiChartQuad); });
}

// Changes only the clipboard colour set, in place. The colours return when the caller restores the
// SavedChart taken beforehand.
void ApplyClipboardBlackAndWhite()
{
    if (GlobalParams.clipboardColourChart)
        return;
    SetBlackAndWhiteElements(&StyleSet.colours[kStyleSetClipboard], kPaletteBlack);
}

// Draws from the top down: the chart, then the optional legend strip, then the optional title.
// stripMm is the height the caller reserved below the chart. The resolution, font and projection
// globals are overwritten on the way, so the caller must have saved the chart.
void RenderClipboardChart(DeviceContext* dc, float stripMm, int device)
{
    const int e = device;
    SelectStarSourceForField(ViewParams.fieldSize);
    // Takes the larger of the two extents, so on a chart wider than it is high the width decides
    // the magnitude limits.
    ApplyAutoMagnitudeLimits(std::max(ViewParams.fieldSize, ChartState.fieldWidth));
    const auto d = static_cast<float>(kClipboardDpi);
    const float p = d / kMmPerInch;
    g_outputDpi = d;
    g_outputMaxDpi = kClipboardDpi;
    g_devicePxPerMm[e] = p;
    const float length = static_cast<float>(ChartLengthMm());
    // For 150 mm and an 800 x 600 chart, wc is 3543 and hc 2657 units; the screen's proportions
    // are kept. A chart width of zero would be a divisor here, which DrawClipboardChart rules out
    // first.
    const auto wc = static_cast<int32_t>(length * p);
    const auto hc = static_cast<int32_t>(length * p * static_cast<float>(g_chartHeightPx) /
                                         static_cast<float>(g_chartWidthPx));
    dc->SelectPen(kBlackPen);
    ScaleHardcopyFonts(e);
    ComputeHardcopyStarRadii(e, GlobalParams.clipboardReduceStars ? GlobalParams.clipboardScale : 1.0f);
    // The rims follow the setting, not whatever the last printed page left.
    g_jobStarBorderMm = GlobalParams.printStarMin;
    dc->SelectFont(g_deviceFonts[e].font[kFontList]);

    SetHardcopyChartSize(wc, hc);
    dc->SelectBrush(kNullBrush);
    dc->SetTextColor(kPaletteBlack);
    dc->SetBkMode(kTransparent);
    dc->SetTextAlign(kTaLeft | kTaTop);
    SetHardcopyProjection(e, wc, hc);

    const bool black = GlobalParams.printBlackBackground != 0;
    dc->SelectPen(SolidPen(d > kThickFrameDpi ? 2 : 1, ElementColour(e, kColourCoordinateLabel)));
    dc->SelectBrush(black ? kBlackBrush : kWhiteBrush);
    // Frame and background in one call, made before the layers because its fill would cover them.
    dc->Rectangle(1, 1, wc - 1, hc - 4);

    DrawHardcopyLayers(dc, e, false);
    const bool legend = ViewParams.clipboardPrintLegend != 0;
    // Without a legend the orientation box sits in the chart's top left corner; with one it moves
    // into the strip below.
    if (!legend)
        DrawOrientationBox(dc, 0, 0, e, kClipboardBoxMm);
    g_symbolOutline = 1;

    int32_t below = hc;
    if (legend) {
        dc->SelectPen(kWhitePen);
        dc->SelectBrush(kWhiteBrush);
        // The white fill also covers whatever the layers drew past the chart's lower edge, so it
        // must come after them and before the keys.
        dc->Rectangle(1, hc, wc - 1, hc + static_cast<int32_t>(stripMm * p));
        FitFieldToPage(static_cast<float>(wc), static_cast<float>(hc));
        int32_t kw = 0, kh = 0, sw = 0, sh = 0;
        MeasureObjectKeyRow(dc, &kw, &kh, e);
        const StarKeyClasses classes = RefreshStarKeyClasses(e);
        MeasureStarKeyRow(dc, classes, &sw, &sh, e);
        DrawOrientationBox(dc, 0, hc, e, kClipboardBoxMm);
        const auto x = static_cast<int32_t>(kClipboardBoxMm * p);
        // If the two keys are too wide together, they are stacked: with wc 3543, sw 1800 and kw
        // 2000 the sum is 3800, so the object key goes under the star key. Otherwise they share a
        // line and the larger of their heights.
        if (wc < kw + sw) {
            DrawStarKeyRow(dc, classes, x, hc, sw, sh, e);
            DrawObjectKeyRow(dc, x, hc + sh, kw, kh, e);
            below = hc + sh + kh;
        } else {
            const int32_t high = std::max(sh, kh);
            DrawStarKeyRow(dc, classes, x, hc, sw, high, e);
            DrawObjectKeyRow(dc, x + sw, hc, kw, high, e);
            below = hc + high;
        }
        // The orientation box is 10 mm high, 236 units; with lower key rows the title would
        // otherwise run into it.
        below = std::max(below, hc + static_cast<int32_t>(kClipboardBoxMm * p));
    }
    if (g_fullPageTitles[0][0] != 0) {
        dc->SelectFont(g_deviceFonts[e].font[kFontCommandWindow]);
        dc->SetTextColor(ElementColour(e, kColourReadoutBar));
        dc->SetTextAlign(kTaLeft | kTaTop);
        dc->TextOut(0, below + static_cast<int32_t>(p), g_fullPageTitles[0]);
    }
    dc->SelectFont(g_deviceFonts[e].font[0]);
}

// Fills in the SVG, the bitmap and the size in units. False means no chart size or a failed
// painter, and the drawing may then be only partly filled.
bool DrawClipboardChart(ClipboardDrawing* drawing)
{
    if (g_chartWidthPx <= 0 || g_chartHeightPx <= 0)
        return false;
    float strip = 0.0f;
    if (ViewParams.clipboardPrintLegend)
        strip += kLegendStripMm;
    if (g_fullPageTitles[0][0] != 0)
        strip += kTitleStripMm;
    const float p = kClipboardDpi / kMmPerInch;
    const int32_t length = ChartLengthMm();
    drawing->widthUnits = static_cast<int32_t>(static_cast<float>(length) * p);
    const auto chartHeight = static_cast<int32_t>(static_cast<float>(length) * p * static_cast<float>(g_chartHeightPx) /
                                                  static_cast<float>(g_chartWidthPx));
    // Legend and title together reserve 18 mm, 425 units, so the 2657 units of a 150 mm, 800 x 600
    // chart become 3082.
    drawing->heightUnits = chartHeight + static_cast<int32_t>(strip * p);

    QBuffer buffer(&drawing->svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(kClipboardDpi);
    generator.setSize(QSize(drawing->widthUnits, drawing->heightUnits));
    generator.setViewBox(QRect(0, 0, drawing->widthUnits, drawing->heightUnits));
    generator.setTitle(QStringLiteral("Chart"));
    {
        // The inner block ends the painting before the SVG bytes are read back for the bitmap;
        // until then the document may be incomplete.
        DeviceContext dc(&generator, kDeviceClipboard);
        if (!dc.painting())
            return false;
        RenderClipboardChart(&dc, strip, kDeviceClipboard);
        if (!dc.End())
            return false;
    }
    QSvgRenderer renderer(drawing->svg);
    // Multiplying first matters in integers, since 150 / 600 alone would be 0. A width of 3543
    // units gives 885 pixels.
    const int pngWidth = drawing->widthUnits * kClipboardPngDpi / kClipboardDpi;
    const int pngHeight = drawing->heightUnits * kClipboardPngDpi / kClipboardDpi;
    drawing->png = QImage(pngWidth, pngHeight, QImage::Format_RGB32);
    // A new QImage has undefined contents, and the SVG need not cover every pixel.
    drawing->png.fill(Qt::white);
    QPainter painter(&drawing->png);
    renderer.render(&painter);
    painter.end();
    return true;
}

ClipboardCopyResult OnCopyToClipboard()
{
    if (g_renderTarget)
        return ClipboardCopyResult::kBusy;
    // Comes before the chart is saved and the snapshot written, so options changed here already
    // count for this copy.
    if (ViewParams.clipboardShowDialog && g_hardcopyHooks.runClipboardOptions)
        g_hardcopyHooks.runClipboardOptions();
    if (g_chartWidthPx <= 0 || g_chartHeightPx <= 0)
        return ClipboardCopyResult::kNoChart;

    g_renderTarget = 1;
    const std::unique_ptr<SavedChart> saved = SaveChart();
    ClipboardCopyResult result = ClipboardCopyResult::kCopied;
    if (WriteViewFile(kPrintSnapshotFile, 0) != kViewOk) {
        // Going on would reload an older snapshot in place of this view.
        (void)ShowMessage(kSnapshotWriteError, kButtonsOk);
        result = ClipboardCopyResult::kSnapshotFailed;
    } else {
        // The snapshot is loaded once before drawing and again afterwards, even if the drawing
        // failed, and only then removed.
        LoadInitialization(kPrintSnapshotFile, kLoadBeforePrintPage);
        ApplyClipboardBlackAndWhite();
        ClipboardDrawing drawing;
        const bool drawn = DrawClipboardChart(&drawing);
        LoadInitialization(kPrintSnapshotFile, kLoadAfterPrint);
        RemovePrintSnapshot();
        // A failed drawing short-circuits the test, so the clipboard keeps its former contents.
        if (!drawn || !SetClipboardDrawing(drawing.svg, drawing.png)) {
            (void)ShowMessage("Error writing to Clipboard.", kButtonsOk);
            result = ClipboardCopyResult::kClipboardFailed;
        }
    }
    // Every path puts the screen chart back and redraws it, so the plotted
    // lists that picking reads are the screen's again.
    RestoreChart(*saved);
    g_renderTarget = 0;
    RedrawChart();
    return result;
}

// Installs the star painter and the sample-print hook along with the menu commands, so both are in
// place before a command can run.
void ConnectHardcopyCommands(CommandRegistry& registry)
{
    ConnectHardcopyStarPainter();
    g_hardcopyDialogHooks.printStarSample = PrintStarSample;
    registry.Connect(kCmdPrintFullPageChart, OnPrintFullPageChart);
    registry.Connect(kCmdPrintDoubleChart, OnPrintDoubleChart);
    registry.Connect(kCmdPrintQuadChart, OnPrintQuadChart);
    registry.Connect(kCmdCopyToClipboard, [] { (void)OnCopyToClipboard(); });
    // The hook is looked up when the command runs, not here, so it may be set after this call.
    registry.Connect(kCmdClipboardOptions, [] {
        if (g_hardcopyHooks.runClipboardOptions)
            g_hardcopyHooks.runClipboardOptions();
    });
}
