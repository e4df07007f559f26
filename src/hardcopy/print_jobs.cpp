#include "hardcopy/print_jobs.h"

#include <QDialog>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "hardcopy/chart_slots.h"
#include "hardcopy/hardcopy_globals.h"
#include "hardcopy/page_geometry.h"
#include "hardcopy/page_renderer.h"
#include "hardcopy/star_symbol_dlg.h"
#include "images/fits_image.h"
#include "images/sky_image_state.h"
#include "platform/cancel_probe.h"
#include "platform/device_context.h"
#include "platform/event_guard.h"
#include "platform/message_box.h"
#include "platform/print_setup.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/initialization.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_file.h"
#include "ui/ui_state.h"

namespace {

// The progress window of a print job: its Cancel asks the job to stop after
// the page in progress, and so does its keyboard, as in a dialog: Esc, and
// Space on the focused Cancel. It is application-modal while open, so that a
// job started from a modal dialog (the star-size sample) leaves it live; the
// job takes no other input anyway.
class CPrintProgressDlg : public QDialog {
public:
    explicit CPrintProgressDlg(QWidget* owner) : QDialog(owner)
    {
        setWindowTitle(QStringLiteral("Printing"));
        setWindowModality(Qt::ApplicationModal);
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        auto* layout = new QVBoxLayout(this);
        status_ = new QLabel(QStringLiteral("Processing print request."), this);
        status_->setAlignment(Qt::AlignCenter);
        layout->addWidget(status_);
        auto* wait = new QLabel(QStringLiteral("Please wait...."), this);
        wait->setAlignment(Qt::AlignCenter);
        layout->addWidget(wait);
        cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
        cancel_->setObjectName(QStringLiteral("2"));
        layout->addWidget(cancel_, 0, Qt::AlignCenter);
        connect(cancel_, &QPushButton::clicked, this, [] { g_abortRequested = 1; });
        SetCancelProbeButton(cancel_, kCancelClickOrKeys);
    }
    ~CPrintProgressDlg() override
    {
        if (CancelProbeButton() == cancel_)
            SetCancelProbeButton(nullptr);
    }
    void SetStatus(const char* text) { status_->setText(QString::fromLatin1(text)); }
    // The focus on Cancel, as the window opens.
    void FocusCancel() { cancel_->setFocus(Qt::OtherFocusReason); }

protected:
    // Esc that reaches the window outside the job's probes: Cancel, never
    // a hidden window with the job running on.
    void reject() override { g_abortRequested = 1; }

private:
    QLabel* status_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

bool SnapshotWritten()
{
    if (WriteViewFile(kPrintSnapshotFile, 0) == kViewOk)
        return true;
    (void)ShowMessage(kSnapshotWriteError, kButtonsOk);
    return false;
}

// False, after the message, when the printer or its output file could not be
// opened.
bool PrinterReady(const DeviceContext& dc, const QPrinter* printer)
{
    if (dc.painting())
        return true;
    (void)ShowMessage(PrinterErrorText(printer), kButtonsOk);
    return false;
}

struct CopiesPrinted {
    PrintJobResult result = PrintJobResult::kPrinted;
    bool pagesStarted = false;   // the printer opened: a file, if any, was begun
};

// The frame of every job once the print dialog has answered: the progress
// window over the disabled owner, the printer opened, one page per copy
// drawn by drawPage, and the printer closed. Cancel (a click, Esc, Space on
// it) or Esc stops the job after the page in progress; the pages before it
// are kept.
template <typename DrawPage>
CopiesPrinted PrintCopies(QWidget* owner, QPrinter* printer, int32_t copies, DrawPage drawPage)
{
    g_abortRequested = 0;
    CopiesPrinted done;
    CPrintProgressDlg progress(owner);
    // The modal progress window alone would keep input from the owner; the
    // owner is disabled all the same, so that its menus and toolbars show
    // greyed that the main window waits for the job. Disabling a window
    // disables its child windows too, and the progress window is the owner's
    // child: it is enabled again before it takes the focus, so its Cancel
    // stays live.
    if (owner != nullptr)
        owner->setEnabled(false);
    progress.setEnabled(true);
    progress.FocusCancel();
    progress.show();
    DeviceContext dc(printer, kDevicePrinter);
    if (!PrinterReady(dc, printer)) {
        done.result = PrintJobResult::kPrinterFailed;
    } else {
        done.pagesStarted = true;
        const PageDeviceMetrics metrics = MeasurePrinterPage(printer);
        for (int32_t copy = 0; copy < copies; ++copy) {
            if (copy > 0 && !printer->newPage()) {
                done.result = PrintJobResult::kPrinterFailed;
                break;
            }
            progress.SetStatus("Printing...");
            drawPage(&dc, metrics);
            if (g_printPageDoneProbe)
                g_printPageDoneProbe(copy);
            if (ProbeForCancel() != kCancelNone)
                g_abortRequested = 1;
            if (g_abortRequested) {
                done.result = PrintJobResult::kStopped;
                break;
            }
        }
        if (!dc.End() && done.result == PrintJobResult::kPrinted)
            done.result = PrintJobResult::kPrinterFailed;
    }
    if (owner != nullptr)
        owner->setEnabled(true);
    return done;
}

// A chart job: drawPage draws a copy after the reload of its view.
template <typename DrawPage>
PrintJobResult RunJob(QWidget* owner, DrawPage drawPage, ViewFileLoadMode restoreMode)
{
    PrintDialogAnswer answer;
    const PrintDialogResult dialog = RunPrintDialog(owner, GlobalParams.printOrientation, &answer);
    GlobalParams.printOrientation = answer.orientation;
    if (dialog != PrintDialogResult::kPrint)
        return PrintJobResult::kNoJob;

    // Without the snapshot every reload would bring back an older view (or
    // none) in place of the user's: stop before anything is drawn.
    if (!SnapshotWritten())
        return PrintJobResult::kSnapshotFailed;

    // The survey image as it is on the screen: the printer builds its own
    // from the same pixels and may leave them changed. Kept in memory, as
    // nothing else reads it.
    const bool imageShown = (g_realSkyShown || g_thumbnailShown || g_dssImageShown) && !g_skyImagePixels.empty();
    const SkyImageGeometryRecord savedGeometry = SkyImageGeometry;
    const SkyImageFrameRecord savedFrame = SkyImageFrame;
    std::vector<int32_t> savedPixels;
    if (imageShown)
        savedPixels = g_skyImagePixels;

    QPrinter* printer = PrintSetupPrinter(GlobalParams.printOrientation);
    const CopiesPrinted done =
        PrintCopies(owner, printer, answer.copies, [&drawPage](DeviceContext* dc, const PageDeviceMetrics& metrics) {
            (void)dc->SaveDC();
            drawPage(dc, metrics);
            (void)dc->RestoreDC(-1);
        });
    if (imageShown) {
        SkyImageGeometry = savedGeometry;
        SkyImageFrame = savedFrame;
        g_skyImagePixels = std::move(savedPixels);
    }
    LoadInitialization(kPrintSnapshotFile, restoreMode);
    if (restoreMode == kLoadAfterMultiChart)
        g_realSkyShown = g_savedRealSkyShown;
    RemovePrintSnapshot();
    if (done.pagesStarted)
        ReportPrintedFile(PrinterOutputFile(printer), done.result != PrintJobResult::kPrinterFailed);
    return done.result;
}

void PrepareSlot(const char* path, ViewFileLoadMode mode)
{
    LoadInitialization(path, mode);
    g_realSkyShown = g_savedRealSkyShown;
    GlobalParams.printInverted = GlobalParams.printBlackBackground ? 0 : 1;
    ApplyHardcopyColors();
}

}  // namespace

void ApplyHardcopyColors()
{
    g_jobStarBorderMm = GlobalParams.printStarMin;
    ColourSet& set = StyleSet.colours[kStyleSetPrinter];
    const bool black = GlobalParams.printBlackBackground != 0;
    GlobalParams.printInverted = black ? 0 : 1;
    set[kColourSymbolOutline] = black ? kPaletteBlack : kPaletteWhite;
    set[kColourChartBackground] = black ? kPaletteBlack : kPaletteWhite;
    if (!GlobalParams.printColour)
        SetBlackAndWhiteElements(&set, black ? kPaletteWhite : kPaletteBlack);
}

void SetBlackAndWhiteElements(ColourSet* set, COLORREF foreground)
{
    constexpr int kRanges[3][2] = {{0, 86}, {130, 144}, {146, 148}};
    for (const auto& range : kRanges) {
        for (int i = range[0]; i <= range[1]; ++i)
            (*set)[i] = foreground;
    }
}

void RemovePrintSnapshot()
{
    std::error_code ec;
    std::filesystem::remove(kPrintSnapshotFile, ec);
}

PrintJobResult PrintFullPageChart(QWidget* owner)
{
    return RunJob(
        owner,
        [](DeviceContext* dc, const PageDeviceMetrics& metrics) {
            PrepareSlot(kPrintSnapshotFile, kLoadBeforePrintPage);
            RenderHardcopyChart(dc, metrics, kLayoutFullPage, 0, 0, kDevicePrinter);
        },
        kLoadAfterPrint);
}

PrintJobResult PrintMultiChart(QWidget* owner, int kind)
{
    return RunJob(
        owner,
        [kind](DeviceContext* dc, const PageDeviceMetrics& metrics) {
            const bool quad = kind == kMultiChartQuad;
            const ChartSlotSet page = LoadChartSlots(quad ? ChartPage::kQuad : ChartPage::kDouble);
            for (int i = 0; i < page.count; ++i) {
                if (page.defined[i] == 0)
                    continue;
                const std::string path = ChartSlotViewFileName(page.page, i);
                if (!std::filesystem::exists(path))
                    continue;
                PrepareSlot(path.c_str(), kLoadMultiChartSlot);
                int layout = kLayoutQuad;
                if (!quad)
                    layout = GlobalParams.printChart2AsInset ? kLayoutInset : kLayoutDouble;
                (void)dc->SaveDC();
                RenderHardcopyChart(dc, metrics, layout, i, i, kDevicePrinter);
                (void)dc->RestoreDC(-1);
            }
        },
        kLoadAfterMultiChart);
}

StarSampleResult PrintStarSample(const StarSampleRequest& request)
{
    QWidget* owner = g_mainFrameHwnd;
    PrintDialogAnswer answer;
    const PrintDialogResult dialog = RunPrintDialog(owner, GlobalParams.printOrientation, &answer);
    GlobalParams.printOrientation = answer.orientation;
    if (dialog != PrintDialogResult::kPrint)
        return kSampleCancelled;
    QPrinter* printer = PrintSetupPrinter(GlobalParams.printOrientation);
    const CopiesPrinted done =
        PrintCopies(owner, printer, answer.copies, [&request](DeviceContext* dc, const PageDeviceMetrics& metrics) {
            const PageGeometry page = ComputePageGeometry(metrics, kDevicePrinter);
            g_outputDpi = page.outputDpi;
            g_outputMaxDpi = page.maxDpi;
            DrawStarSizeSample(dc, StarSamplePage{page.p, page.outputDpi}, request);
        });
    if (done.pagesStarted)
        ReportPrintedFile(PrinterOutputFile(printer), done.result != PrintJobResult::kPrinterFailed);
    // A sample stopped by Cancel keeps the pages before, as a printed one.
    return done.result == PrintJobResult::kPrinterFailed ? kSampleFailed : kSamplePrinted;
}
