// The printer of the program: one QPrinter kept for the whole run (in place
// of the printer settings the old design carried from job to job), the print
// dialog over it, and the page measures the page renderer reads.
//
// The dialog is a QPrintDialog run through RunModalDialog, so tests answer it
// with a scripted step (PrintSetupPrinter gives them the printer to set: an
// output PDF file, a copy count, the orientation). "Print to File" (PDF) is
// always offered; CUPS printers appear when the system has them.
//
// The program prints its copies itself, each page drawn again, so the
// printer's own copy count is read from the dialog and then set back to 1.
// The resolution is at most kMaxPrintDpi, which keeps a page inside the
// projection's drawing limits.
#pragma once

#include <cstdint>
#include <string>

class QPrinter;
class QWidget;

inline constexpr int kMaxPrintDpi = 600;

enum class PrintDialogResult : int32_t {
    kPrint = 0,       // the user chose to print
    kCancelled = 1,   // the dialog was closed without printing
};

// Page orientation codes as the settings store them.
enum PrintOrientation : int32_t {
    kOrientationPortrait = 1,
    kOrientationLandscape = 2,
};

struct PrintDialogAnswer {
    int32_t copies = 1;        // 1 or more
    int32_t orientation = kOrientationLandscape;
};

// The printer of the run, created on first use with the orientation given.
QPrinter* PrintSetupPrinter(int32_t orientation);

// Shows the print dialog over the printer of the run. The orientation goes
// in (first use) and the one chosen comes back in answer, whatever button
// closed the dialog.
[[nodiscard]] PrintDialogResult RunPrintDialog(QWidget* owner, int32_t orientation, PrintDialogAnswer* answer);

// Page measures of a paint device in the terms the renderer uses.
struct PageDeviceMetrics {
    int32_t horzSizeMm = 0;    // printable width, mm
    int32_t vertSizeMm = 0;    // printable height, mm
    int32_t logPixelsX = 0;    // device units per inch
    int32_t logPixelsY = 0;
    int32_t requestedX = 0;    // the printer's resolution (equal to logPixels)
    int32_t requestedY = 0;
};
PageDeviceMetrics MeasurePrinterPage(QPrinter* printer);

// The file the printer writes ("Print to File"), empty when the pages go to
// a printer.
std::string PrinterOutputFile(const QPrinter* printer);

// The system error code (errno) that keeps path from being written: the
// path's folder missing or not a folder, or the file or its folder not
// writable. 0 when nothing is known to stand in the way. Creates nothing.
[[nodiscard]] int32_t OutputFileError(const std::string& path);

// "The file ... could not be written" with the system's reason (an errno
// value, 0 when none is known).
std::string UnwritableFileText(const std::string& file, int32_t reason);

// The message of a printer that could not be opened: "Printer error: %d"
// with the system's error code and, for "Print to File", the file and why
// it cannot be written.
std::string PrinterErrorText(const QPrinter* printer);

// Said after a job printed to a file ("Print to File"), with the file's path.
inline constexpr const char* kPrintedToFileMessage = "The printed pages were saved to the file %s.";

// After a job that printed to file (empty: the pages went to a printer, and
// nothing is said): where the pages went, or, when no pages were written or
// the file is missing or empty afterwards, that the file could not be
// written and why. Every job that prints says it this way.
void ReportPrintedFile(const std::string& file, bool pagesWritten);

// Drops the printer of the run (tests, so each starts from the defaults).
void ResetPrintSetup();
