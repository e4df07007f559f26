// The print jobs: the full page (the chart on screen) and the double or quad
// page (the charts of the slot files). Each asks for the printer, writes the
// view snapshot "tmp$prt.tmp", draws every copy after a fresh reload of its
// view under a progress window whose Cancel (clicked, or Esc, or Space on
// it) stops the job after the page in progress, and reloads the snapshot at the end so the screen's view
// comes back. The caller (the print command) saves and restores the chart
// geometry around the job.
#pragma once

#include <cstdint>

#include "platform/colour_ref.h"

class QPrinter;
struct ColourSet;
class QWidget;
struct StarSampleRequest;
enum StarSampleResult : int32_t;

enum class PrintJobResult : int32_t {
    kPrinted = 0,          // every copy printed
    kStopped = 1,          // Cancel stopped the job; the pages before it are kept
    kNoJob = 2,            // the print dialog was closed without printing
    kSnapshotFailed = 3,   // "tmp$prt.tmp" could not be written: message 1203, nothing printed or reloaded
    kPrinterFailed = 4,    // the printer or output file could not be opened or a page not started
};

enum MultiChartKind : int32_t {
    kMultiChartDouble = 1,
    kMultiChartQuad = 2,
};

// The text of message 1203.
inline constexpr const char* kSnapshotWriteError = "Error writing initialization file.\nPossibly insufficient disk space.";

[[nodiscard]] PrintJobResult PrintFullPageChart(QWidget* owner);
[[nodiscard]] PrintJobResult PrintMultiChart(QWidget* owner, int kind);

// The star-size sample of the Hardcopy Star Symbols dialog
// (g_hardcopyDialogHooks.printStarSample): the print dialog, then, under the
// same progress window and Cancel as the chart jobs, one page per copy drawn
// by DrawStarSizeSample at the printer's resolution; the same messages at
// the end. No view snapshot: the page reloads nothing.
[[nodiscard]] StarSampleResult PrintStarSample(const StarSampleRequest& request);

// The printer colour set for the next page: the star border of the job from
// the setting, the background elements 195, 196 by the page background and,
// for black-and-white printing, one foreground colour for elements 0-86,
// 130-144 and 146-148.
void ApplyHardcopyColors();

// Elements 0-86, 130-144 and 146-148 of a colour set in one foreground
// colour: the black-and-white chart of the printer and the clipboard.
void SetBlackAndWhiteElements(ColourSet* set, COLORREF foreground);

// Deletes "tmp$prt.tmp" after the last reload of a job or copy.
void RemovePrintSnapshot();
