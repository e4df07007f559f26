/*
 * Picks the open data box to print, measures it and draws its text lines. Measuring and drawing
 * both read the box's text file afresh through BoxLines, which passes the lines through
 * PrintedBoxLines. They also select the same font and line pitch, so the measured size fits the
 * drawn text as long as the file does not change between the two calls.
 */
#include "hardcopy/data_box_print.h"

#include <algorithm>

#include "chart/chart_layers.h"
#include "objinfo/box_text.h"
#include "objinfo/objinfo_globals.h"
#include "platform/device_context.h"
#include "settings/style_tables.h"

namespace {

// The order is the priority: when several boxes are open, FirstPrintedDataBox returns the earliest
// kind listed here.
constexpr int32_t kPrintedKinds[] = {kBoxDso, kBoxDouble, kBoxGcvs, kBoxNsv, kBoxSolarSystem};
constexpr int32_t kHeadLines = 4;   // a deep-sky box always keeps its first lines

bool StartsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

bool BoxLines(int32_t kind, std::vector<std::string>* printed)
{
    std::vector<std::string> lines;
    if (kind < 0 || kind >= kBoxKindCount || !ReadBoxTextFile(kDataBoxFiles[kind], &lines))
        return false;
    int32_t skip = 0;
    *printed = PrintedBoxLines(lines, kind == kBoxDso, &skip);
    return true;
}

int32_t Pitch(DeviceContext* dc)
{
    const TextMetrics m = dc->GetTextMetrics();
    return m.height + m.externalLeading;
}

}  // namespace

std::vector<std::string> PrintedBoxLines(const std::vector<std::string>& lines, bool deepSky, int32_t* skip)
{
    *skip = 0;
    if (deepSky) {
        const auto ra = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return StartsWith(l, "RA:"); });
        const auto before = static_cast<int32_t>(ra - lines.begin());
        if (before - 1 > kHeadLines)
            *skip = before - 5;
    }
    std::vector<std::string> out;
    for (int32_t i = 0; i < static_cast<int32_t>(lines.size()); ++i) {
        if (StartsWith(lines[static_cast<size_t>(i)], "Alt:"))
            break;
        if (i >= kHeadLines && i < kHeadLines + *skip)
            continue;
        out.push_back(lines[static_cast<size_t>(i)]);
    }
    return out;
}

int32_t FirstPrintedDataBox()
{
    for (int32_t kind : kPrintedKinds) {
        if (g_dataBoxWindows[kind] != nullptr)
            return kind;
    }
    return -1;
}

bool MeasureDataBoxes(DeviceContext* dc, int32_t kind, int device, int32_t* width, int32_t* height)
{
    std::vector<std::string> lines;
    if (!BoxLines(kind, &lines))
        return false;
    dc->SelectFont(g_deviceFonts[device].font[kFontDataBox]);
    const int32_t pitch = Pitch(dc);
    *width = 0;
    *height = 0;
    for (const std::string& line : lines) {
        *height += pitch;
        *width = std::max<int32_t>(*width, dc->GetTextExtent(line + "ZZ").width());
    }
    return true;
}

void DrawDataBoxes(DeviceContext* dc, int32_t kind, int device, int32_t x, int32_t y)
{
    std::vector<std::string> lines;
    if (!BoxLines(kind, &lines))
        return;
    dc->SelectFont(g_deviceFonts[device].font[kFontDataBox]);
    dc->SetTextColor(ElementColour(device, kColourDataBoxText));
    dc->SetTextAlign(kTaLeft | kTaTop);
    dc->SetBkMode(kTransparent);
    const int32_t pitch = Pitch(dc);
    for (const std::string& line : lines) {
        dc->TextOut(x, y, line);
        y += pitch;
    }
}
