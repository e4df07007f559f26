#include "platform/print_setup.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "platform/text_format.h"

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

std::string PrinterOutputFile(const QPrinter* printer)
{
    if (printer == nullptr || printer->outputFormat() != QPrinter::PdfFormat)
        return {};
    return printer->outputFileName().toStdString();
}

int32_t OutputFileError(const std::string& path)
{
    if (path.empty())
        return ENOENT;
    if (::access(path.c_str(), F_OK) == 0)
        return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
    // A new file: its folder must exist and take it.
    if (errno != ENOENT)
        return errno;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const char* where = folder.empty() ? "." : folder.c_str();
    return ::access(where, W_OK | X_OK) == 0 ? 0 : errno;
}

void ResetPrintSetup() { g_printer.reset(); }

// "The file ... could not be written" with the system's reason when known.
std::string UnwritableFileText(const std::string& file, int32_t reason)
{
    std::string text = FormatText("The file %s could not be written", PathToCp1252Text(file).c_str());
    text += reason != 0 ? FormatText(": %s.", std::strerror(reason)) : std::string(".");
    return text;
}

// The message of a printer that could not be opened: the system's error
// code and, for "Print to File", the file and why it cannot be written.
std::string PrinterErrorText(const QPrinter* printer)
{
    const std::string file = PrinterOutputFile(printer);
    const int32_t reason = file.empty() ? 0 : OutputFileError(file);
    int32_t code = reason;
    if (code == 0)
        code = printer != nullptr ? static_cast<int32_t>(printer->printerState()) : 0;
    std::string text = FormatText("Printer error: %d", code);
    if (!file.empty())
        text.append(1, '\n').append(UnwritableFileText(file, reason));
    return text;
}

void ReportPrintedFile(const std::string& file, bool pagesWritten)
{
    if (file.empty())
        return;
    std::error_code ec;
    const bool whole = pagesWritten && std::filesystem::file_size(file, ec) > 0 && !ec;
    if (whole) {
        (void)ShowMessage(FormatText(kPrintedToFileMessage, PathToCp1252Text(file).c_str()), kButtonsOk);
        return;
    }
    (void)ShowMessage(UnwritableFileText(file, OutputFileError(file)), kButtonsOk);
}
