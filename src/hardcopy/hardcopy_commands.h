// The print and clipboard commands of the main frame: Print Full-Page Chart
// (32772), Print Double Chart (33166), Print Quad Chart (33167), Clipboard
// Options (32773) and Copy To Clipboard (33205), and the frame they share:
// g_renderTarget set, the chart state and printer colours saved, the
// off-screen option off, the job, then everything put back and the chart
// redrawn, whatever the job's outcome.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>

class CommandRegistry;
class DeviceContext;

inline constexpr int32_t kCmdPrintFullPageChart = 32772;
inline constexpr int32_t kCmdClipboardOptions = 32773;
inline constexpr int32_t kCmdPrintDoubleChart = 33166;
inline constexpr int32_t kCmdPrintQuadChart = 33167;
inline constexpr int32_t kCmdCopyToClipboard = 33205;

inline constexpr const char* kNoChartsDefined = "No charts have been defined for this printing option.";

// Upward calls to the hardcopy dialogs built elsewhere.
struct HardcopyHooksRecord {
    // Runs the Clipboard Options dialog (its result does not matter here).
    void (*runClipboardOptions)() = nullptr;
};
extern HardcopyHooksRecord g_hardcopyHooks;

// Outcome of a clipboard copy.
enum class ClipboardCopyResult : int32_t {
    kCopied = 0,
    kBusy = 1,             // a print or copy was already running
    kNoChart = 2,          // the chart area is empty
    kSnapshotFailed = 3,   // message 1203; nothing copied or reloaded
    kClipboardFailed = 4,  // "Error writing to Clipboard."
};

void OnPrintFullPageChart();
void OnPrintDoubleChart();
void OnPrintQuadChart();
[[nodiscard]] ClipboardCopyResult OnCopyToClipboard();

// Unless the clipboard chart is in colour, elements 0-86, 130-144 and
// 146-148 of the clipboard colour set become black.
void ApplyClipboardBlackAndWhite();

// Draws the clipboard chart as device 2: the chart ViewParams.clipboardChartLengthMm
// wide with the screen plot's aspect, and below it a strip of stripMm with
// the keys and the title. The paint device should be 600 units per inch.
void RenderClipboardChart(DeviceContext* dc, float stripMm, int device);

// Renders the clipboard drawing without touching the clipboard (the copy
// command and the benchmark): the SVG and its 150 dpi PNG.
struct ClipboardDrawing {
    QByteArray svg;
    QImage png;
    int32_t widthUnits = 0;    // chart width, 600 dpi units
    int32_t heightUnits = 0;   // chart and strip height
};
[[nodiscard]] bool DrawClipboardChart(ClipboardDrawing* drawing);

// Connects the commands above (and the star painter).
void ConnectHardcopyCommands(CommandRegistry& registry);
