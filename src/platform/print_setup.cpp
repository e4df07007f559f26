#include "platform/print_setup.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>

#include "platform/modal_dialogs.h"

namespace {
std::unique_ptr<QPrinter> g_printer;

QPageLayout::Orientation ToQt(int32_t orientation)
{
    return orientation == kOrientationPortrait ? QPageLayout::Portrait : QPageLayout::Landscape;
}
}  // namespace

QPrinter* PrintSetupPrinter(int32_t orientation)
{
    if (!g_printer) {
        g_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        g_printer->setPageOrientation(ToQt(orientation));
        g_printer->setResolution(kMaxPrintDpi);
    }
    return g_printer.get();
}

PrintDialogResult RunPrintDialog(QWidget* owner, int32_t orientation, PrintDialogAnswer* answer)
{
    QPrinter* printer = PrintSetupPrinter(orientation);
    printer->setCopyCount(1);
    QPrintDialog dialog(printer, owner);
    dialog.setWindowTitle(QStringLiteral("Print"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    const int32_t result = RunModalDialog(dialog);
    answer->orientation =
        printer->pageLayout().orientation() == QPageLayout::Portrait ? kOrientationPortrait : kOrientationLandscape;
    answer->copies = printer->copyCount() > 0 ? printer->copyCount() : 1;
    // Copies are printed by the program, one drawn page each.
    printer->setCopyCount(1);
    if (printer->resolution() > kMaxPrintDpi)
        printer->setResolution(kMaxPrintDpi);
    return result == kDialogOk ? PrintDialogResult::kPrint : PrintDialogResult::kCancelled;
}

PageDeviceMetrics MeasurePrinterPage(QPrinter* printer)
{
    PageDeviceMetrics m;
    m.horzSizeMm = printer->widthMM();
    m.vertSizeMm = printer->heightMM();
    m.logPixelsX = printer->logicalDpiX();
    m.logPixelsY = printer->logicalDpiY();
    m.requestedX = printer->resolution();
    m.requestedY = printer->resolution();
    return m;
}

void ResetPrintSetup() { g_printer.reset(); }
