// The double-star plotter (wds.bin) and the variable-star plotters (gcvs.bin,
// nsv.bin): symbols from the style set, optional labels, and the plotted
// lists that picking and the current-field lists read.
#include <algorithm>
#include <cstdio>
#include <string>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "chart/star_painters.h"
#include "chart/symbol_painters.h"
#include "platform/byte_io.h"
#include "platform/device_context.h"
#include "platform/file_lookup.h"
#include "platform/message_box.h"
#include "platform/text_codec.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "stars/double_star_files.h"
#include "stars/star_designations.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"
#include "stars/star_zone_walk.h"
#include "stars/variable_star_files.h"

namespace {

// Draws double and variable stars from zone-indexed catalogue files onto a chart device. A plotter
// opens its file, reads the zone index into a shared buffer, and walks the records of the current
// chart window. Each record passes the declination and catalogue filters, is projected, and if it
// lands inside the chart is added to the plotted list, drawn and optionally labelled. GCVS and NSV
// run through one routine steered by a layout table, while the double stars have their own. All of
// them share g_zoneIndexBuffer and g_readBuffer, so one walk must finish before the next file is
// opened.
constexpr int kSymbolDoubleStar = 27;
constexpr int kSymbolGcvs = 28;
constexpr int kSymbolNsv = 29;
constexpr int kColourDoubleStar = 27;
constexpr int kColourGcvs = 28;
constexpr int kColourNsv = 29;
constexpr int kShapeScaledByMillimetres = 18;
constexpr int32_t kUnknownDoubleSizeMag = 120;     // an unknown primary is sized as 12.0 mag
constexpr int32_t kUnknownVariableSizeMag = 110;   // 11.0 mag
constexpr int32_t kLargestVariableSizeMag = 150;
constexpr int32_t kSmallestDoubleClassGap = 4;     // double symbols stay at least class n - 5

// Names a damaged catalogue file once per run. The plotter goes on with
// what can be read of it.
void ReportDamagedFile(const std::string& path, uint32_t bit)
{
    // Each catalogue has its own bit in g_damagedStarFilesReported, so damage in one file does not
    // silence the message for another, and later redraws stay quiet.
    if ((g_damagedStarFilesReported & bit) != 0)
        return;
    // The bit is set before the message is shown, so a redraw that happens while the box is open
    // does not report the same file again.
    g_damagedStarFilesReported |= bit;
    (void)ShowMessage("The catalogue file " + PathToCp1252Text(path) + " is damaged.\nOnly the part of it that can be read is shown.",
                      kButtonsOk, kIconWarning);
}

// Opens a zone-indexed catalogue of the star catalogue folder and reads its
// zone index. A missing file is no fault (the layer draws nothing); a file
// that is there but whose index is short, or whose records do not fill it
// whole, is reported as damaged (the whole records are still read).
std::FILE* OpenZoneFile(const char* name, int32_t recordBytes, uint32_t damagedBit, std::string* path)
{
    *path = FindFileNoCase(g_starCatalogDir, name);
    // An empty path means the file was not found; the caller gets null and no message appears.
    if (path->empty())
        return nullptr;
    // On success this leaves the zone index in g_zoneIndexBuffer, which the caller hands to its
    // StarZoneWalk. Opening another catalogue before that walk ends would replace the index under
    // it.
    std::FILE* f = OpenZoneIndexedFile(*path, &g_zoneIndexBuffer);
    if (f == nullptr) {
        ReportDamagedFile(*path, damagedBit);
        return nullptr;
    }
    // The read position is kept and restored around the size query, so the walk receives the file
    // as the opening call left it, whatever OpenFileSize does to the position.
    const long start = std::ftell(f);
    if (const long size = OpenFileSize(f); size >= 0) {
        // Past the index the file must hold a whole number of records. A file of index + 1 record
        // + 3 bytes leaves a remainder of 3 and is reported, yet it is still returned and read. A
        // negative size skips the check.
        if (size < kZoneIndexBytes || (size - kZoneIndexBytes) % recordBytes != 0)
            ReportDamagedFile(*path, damagedBit);
    }
    (void)std::fseek(f, start, SEEK_SET);
    // The caller owns the open file and must close it.
    return f;
}

// Both ends of the window count as inside. The plotters test this first, so a record outside is
// dropped before its magnitudes are looked at or it is projected.
bool InsideDecWindow(int32_t decArcsec)
{
    return decArcsec >= ChartState.visibleDecMin && decArcsec <= ChartState.visibleDecMax;
}

// The symbol pen and brush of a layer; at the end the black pen and the null brush.
class SymbolPens {
public:
    // Pen and brush take the same colour, so outline and filling match. The object does not own
    // the device context, which must outlive it.
    SymbolPens(DeviceContext* dc, int device, int symbol, int colour) : dc_(dc)
    {
        const COLORREF c = StyleSet.colours[device][colour];
        dc_->SelectPen(SolidPen(StyleSet.symbols[device][symbol].penWidth, c));
        dc_->SelectBrush(SolidBrush(c));
    }
    // The destructor restores the defaults when the plotter returns. As the plotters build the
    // object only after the file has opened, a missing file leaves the device context untouched.
    ~SymbolPens()
    {
        dc_->SelectPen(kBlackPen);
        dc_->SelectBrush(kNullBrush);
    }

private:
    DeviceContext* dc_;
};

// Selects a label font and colour; returns half the height of "1".
int32_t PrepareLabels(DeviceContext* dc, int device, int font, int textColour)
{
    dc->SetTextAlign(kTaLeft | kTaTop);
    dc->SetBkMode(kTransparent);
    dc->SelectFont(g_deviceFonts[device].font[font]);
    dc->SetTextColor(StyleSet.colours[device][textColour]);
    // Text is aligned to its top edge, so the plotters subtract this half height from y to centre
    // the label on the star.
    return dc->GetTextExtent("1").height() / 2;
}

int32_t LabelGap(int device)
{
    // The offset in millimetres becomes device pixels, with the fraction cut off: a product of 3.9
    // gives 3.
    return static_cast<int32_t>(g_labelOffsetByDevice[device] * g_devicePxPerMm[device]);
}

// Removes blanks and zero bytes everywhere, not only at the ends: " 15.2" becomes "15.2". A field
// of nothing but padding gives an empty string, which the callers test for.
std::string WithoutBlanks(const uint8_t* text, int32_t n)
{
    std::string s;
    for (int32_t i = 0; i < n; ++i)
        if (text[i] != ' ' && text[i] != 0)
            s.push_back(static_cast<char>(text[i]));
    return s;
}

// Drops blanks and zero bytes at the end only, so blanks inside a designation survive.
std::string TrailingBlanksDropped(const uint8_t* text, int32_t n)
{
    std::string s(reinterpret_cast<const char*>(text), static_cast<size_t>(n));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0'))
        s.pop_back();
    return s;
}

// What tells the GCVS and NSV files apart for the one variable-star algorithm.
struct VariableLayout {
    // The members are filled by position in the two tables below, so a change of order here must
    // be made there too. The offsets count from the start of the encoded record.
    const char* file;
    uint32_t damagedBit;
    int32_t recordBytes;
    int32_t chunkBytes;
    // In tenths of a magnitude; a byte of 0 stands for an unknown magnitude.
    int32_t maxMagAt, minMagAt;             // uint8 magnitudes
    int32_t maxTextAt, maxTextChars;
    int32_t minTextAt, minTextChars;
    int32_t typeAt, typeChars;
    int symbol, colour, font, textColour;
    // List and count point at the global plotted list of the catalogue; capacity is the limit
    // handed on when a star is appended.
    DoubleStarListEntry* list;
    int32_t* count;
    int32_t capacity;
    std::string (*designation)(const uint8_t* record);
};

std::string GcvsDesignation(const uint8_t* record)
{
    // The name fills bytes 9 to 13 and the constellation number is byte 8. Name "R" with
    // constellation 1 gives "R And  "; the two closing blanks separate it from the next part of
    // the label.
    std::string s = TrailingBlanksDropped(record + 9, 5) + " ";
    int32_t number = record[8];
    char abbrev[3] = {' ', ' ', ' '};
    // When the number has no abbreviation the name stands alone, and the blanks in the array are
    // not added.
    if (ConvertConstellationAbbrev(&number, abbrev, kAbbrevNumberToText) == 1)
        s.append(abbrev, 3);
    return s + "  ";
}

std::string NsvDesignation(const uint8_t* record)
{
    // The nine characters from byte 32 already hold the whole designation, so no constellation is
    // looked up.
    return TrailingBlanksDropped(record + 32, 9) + "  ";
}

// Maximum and minimum bytes at 23 and 24, their texts at 25 to 29 and 30 to 36, the type at 14 to
// 22. A text offset that is one too high would lose the first character, such as the "<" of a
// limit.
const VariableLayout kGcvsLayout{kGcvsFile, kDamagedGcvsFile, kGcvsRecordBytes, kGcvsChunkBytes, 23, 24, 25, 5, 30, 7, 14, 9,
                                 kSymbolGcvs, kColourGcvs, kFontGcvs, kColourGcvsLabel,
                                 g_gcvsStarList, &g_gcvsStarCount, kGcvsStarListCapacity, GcvsDesignation};
// Here each magnitude byte stands directly before its text: 11 before 12 to 17, and 18 before 19
// to 25. The type takes 27 to 31.
const VariableLayout kNsvLayout{kNsvFile, kDamagedNsvFile, kNsvRecordBytes, kNsvChunkBytes, 11, 18, 12, 6, 19, 7, 27, 5,
                                kSymbolNsv, kColourNsv, kFontNsv, kColourNsvLabel,
                                g_nsvStarList, &g_nsvStarCount, kNsvStarListCapacity, NsvDesignation};

// Both limits are inclusive, in tenths of a magnitude.
bool WithinLimits(int32_t m, int32_t bright, int32_t faint)
{
    return m >= bright && m <= faint;
}

// The count is zeroed before the file is opened, so a missing or unreadable catalogue leaves an
// empty list rather than the stars of the previous drawing.
void PlotVariables(DeviceContext* dc, int device, const VariableLayout& layout)
{
    *layout.count = 0;
    std::string path;
    std::FILE* f = OpenZoneFile(layout.file, layout.recordBytes, layout.damagedBit, &path);
    if (f == nullptr)
        return;
    const SymbolPens pens(dc, device, layout.symbol, layout.colour);
    const SymbolStyle& style = StyleSet.symbols[device][layout.symbol];
    // The hide switch overrides the three label parts. With no part chosen the label font is never
    // selected and no text is drawn.
    const bool labels = ViewParams.variableHideLabels == 0 &&
                        (ViewParams.varLabelDesignation != 0 || ViewParams.variableLabelMagRange != 0 ||
                         ViewParams.variableLabelType != 0);
    const int32_t half = labels ? PrepareLabels(dc, device, layout.font, layout.textColour) : 0;
    // Half the symbol's width in pixels: a 3 mm symbol at 4 px per mm gives 6.
    const float size = style.size * g_devicePxPerMm[device] / 2.0f;
    const int32_t bright = ViewParams.variableBrightMag;
    const int32_t faint = ViewParams.variableFaintMag;
    const bool plotUnknown = ViewParams.varPlotUnknownMag != 0;
    StarZoneWalk walk(f, g_zoneIndexBuffer, layout.recordBytes, layout.chunkBytes, g_readBuffer);
    // Every path of the callback returns true, so a rejected record ends only its own turn and the
    // walk goes on.
    const ZoneWalkResult walked = walk.Run(CurrentChartZoneWindow(), [&](const ZoneWalkRecord& rec) {
        if (!InsideDecWindow(rec.decArcsec))
            return true;
        const int32_t maxMag = rec.bytes[layout.maxMagAt];
        const int32_t minMag = rec.bytes[layout.minMagAt];
        // Mode 0 tests the magnitude at minimum, mode 1 the one at maximum, and other values
        // require both to lie within the limits.
        switch (ViewParams.variableMagFilterMode) {
        case 0:
            // An unknown magnitude is decided by the switch alone and never compared with the
            // limits. With limits -20 to 126, a minimum of 130 is dropped even when unknowns are
            // shown.
            if (minMag == 0 ? !plotUnknown : !WithinLimits(minMag, bright, faint))
                return true;
            break;
        case 1:
            if (maxMag == 0 ? !plotUnknown : !WithinLimits(maxMag, bright, faint))
                return true;
            break;
        default:
            // Unlike modes 0 and 1, an unknown that is let through here is still compared below as
            // 0, so it passes only when the limits include magnitude 0.0.
            if (!plotUnknown && (minMag == 0 || maxMag == 0))
                return true;
            if (!WithinLimits(minMag, bright, faint) || !WithinLimits(maxMag, bright, faint))
                return true;
            break;
        }
        int32_t x = 0;
        int32_t y = 0;
        // The projection does not clip, so points off the chart come back too and the next test
        // has to remove them.
        ProjectToChartUnclipped(static_cast<float>(rec.raSeconds), rec.decArcsec, &x, &y);
        if (!InsideChart(x, y))
            return true;
        AppendDoubleStarEntry(layout.list, layout.count, layout.capacity, x, y, rec.number);
        // Scale to Minimum sizes by the magnitude at minimum light, Scale to
        // Maximum by the magnitude at maximum light, as the dialog says.
        int32_t symbolMag = kUnknownVariableSizeMag;
        // The minimum wins when both switches are set; with neither, every star has the fixed 11.0
        // size. A minimum of 152 is limited to 150, and an unknown one is sized as 110.
        if (ViewParams.varScaleToMin != 0)
            symbolMag = minMag != 0 ? minMag : kUnknownVariableSizeMag;
        else if (ViewParams.varScaleToMax != 0)
            symbolMag = maxMag != 0 ? maxMag : kUnknownVariableSizeMag;
        symbolMag = std::clamp(symbolMag, 0, kLargestVariableSizeMag);
        // The value returned by the drawing call plus the gap is the distance from the star to the
        // left edge of its label.
        const int r = DrawChartSymbol(dc, x, y, style.shape, style.filled, size, size, symbolMag,
                                      kNoPositionAngle, StyleSet.colours[device][layout.colour], device) +
                      LabelGap(device);
        if (labels) {
            std::string text;
            if (ViewParams.varLabelDesignation != 0)
                text += layout.designation(rec.bytes);
            if (ViewParams.variableLabelMagRange != 0) {
                const std::string hi = WithoutBlanks(rec.bytes + layout.maxTextAt, layout.maxTextChars);
                const std::string lo = WithoutBlanks(rec.bytes + layout.minTextAt, layout.minTextChars);
                // A text that is blank shows as "--", so a star without a minimum text reads
                // "5.8/--".
                text += (hi.empty() ? "--" : hi) + "/" + (lo.empty() ? "--" : lo) + "  ";
            }
            if (ViewParams.variableLabelType != 0)
                text.append(reinterpret_cast<const char*>(rec.bytes + layout.typeAt),
                            static_cast<size_t>(layout.typeChars));
            // On the printer a label may run into the right margin.
            SelectPrintClipRegion(dc, device, true);
            dc->TextOut(x + r, y - half, text);
            SelectPrintClipRegion(dc, device, false);
        }
        return true;
    });
    // The file is closed before a message can appear. If opening already reported this file, its
    // bit keeps the second report silent.
    std::fclose(f);
    if (walked == kWalkSeekFailed)
        ReportDamagedFile(path, layout.damagedBit);
}

}  // namespace

// Unlike the variable plotters, this one does not zero g_plottedDoubleCount but appends to what is
// there, so the caller must reset the count before a fresh drawing.
void PlotDoubleStars(DeviceContext* dc, int device)
{
    std::string path;
    std::FILE* f = OpenZoneFile(kWdsFile, kWdsRecordBytes, kDamagedWdsFile, &path);
    if (f == nullptr)
        return;
    const SymbolPens pens(dc, device, kSymbolDoubleStar, kColourDoubleStar);
    const SymbolStyle& style = StyleSet.symbols[device][kSymbolDoubleStar];
    const COLORREF colour = StyleSet.colours[device][kColourDoubleStar];
    const bool labels = ViewParams.doubleLabelDesignation != 0 || ViewParams.doubleSepLabels != 0;
    const int32_t half = labels ? PrepareLabels(dc, device, kFontDoubleStar, kColourDoubleStarLabel) : 0;
    const int32_t n = g_starSizeClassCount[device];
    StarZoneWalk walk(f, g_zoneIndexBuffer, kWdsRecordBytes, kWdsChunkBytes, g_readBuffer);
    const ZoneWalkResult walked = walk.Run(CurrentChartZoneWindow(), [&](const ZoneWalkRecord& rec) {
        if (!InsideDecWindow(rec.decArcsec))
            return true;
        const WdsRecord w = DecodeWdsRecord(rec.bytes);
        const int32_t m1 = WdsMagnitudeTenths(w.primaryMag);
        const int32_t m2 = WdsMagnitudeTenths(w.secondaryMag);
        // The setting chooses which component the magnitude filter tests; the symbol size below
        // still follows the primary.
        const int32_t m = ViewParams.doubleMagPrimary == 1 ? m1 : m2;
        if (m == kNoMagnitudeTenths) {
            if (ViewParams.doubleShowUnknownMag == 0)
                return true;
        } else if (m < ViewParams.doubleMagBright || m > ViewParams.doubleMagFaint) {
            return true;
        }
        // In tenths of an arcsecond, with 0 for unknown. An unknown separation is decided by its
        // own switch and skips the range test.
        const uint32_t sep = WdsSeparation(w);
        if (sep == 0) {
            if (ViewParams.doubleShowUnknownSep == 0)
                return true;
        } else if (sep < ViewParams.doubleSepMin || sep > ViewParams.doubleSepMax) {
            return true;
        }
        int32_t x = 0;
        int32_t y = 0;
        ProjectToChartUnclipped(static_cast<float>(rec.raSeconds), rec.decArcsec, &x, &y);
        if (!InsideChart(x, y))
            return true;
        // A full list does not stop the drawing: pairs beyond the capacity still get their symbol
        // and label but cannot be found in the list.
        AppendDoubleStarEntry(g_doubleStarList, &g_plottedDoubleCount, kDoubleStarListCapacity, x, y, rec.number);
        int drawn = 0;
        // This shape takes its size in millimetres and its filling from the style. Other shapes
        // are drawn unfilled, two pixels larger than the radius of the star disc of that
        // magnitude.
        if (style.shape == kShapeScaledByMillimetres) {
            const float size = style.size * g_devicePxPerMm[device] / 2.0f;
            drawn = DrawChartSymbol(dc, x, y, style.shape, style.filled, size, size, m1, kNoPositionAngle, colour,
                                    device);
        } else {
            const int32_t mag = m1 == kNoMagnitudeTenths ? kUnknownDoubleSizeMag : m1;
            // Fainter stars get higher classes. With n = 15 and a base of 150, magnitude 5.0 gives
            // 14 - 10 = 4, while 12.0 gives 14 - 3 = 11, limited to 10. The inner max keeps the
            // upper bound from falling below 0 when there are fewer than five classes, since
            // std::clamp needs ordered bounds.
            const int32_t sizeClass =
                std::clamp(n - 1 - (g_starSizeBaseMag - mag) / 10, 0, std::max(0, n - 1 - kSmallestDoubleClassGap));
            const float size = static_cast<float>(g_starRadiusPx[device][sizeClass]) + 2.0f;
            drawn = DrawChartSymbol(dc, x, y, style.shape, 0, size, size, m1, kNoPositionAngle, colour, device);
        }
        if (labels) {
            std::string text;
            const std::string code = WithoutBlanks(reinterpret_cast<const uint8_t*>(w.discoverer), kWdsCodeChars);
            // A blank discoverer code suppresses the number as well, as a number alone would not
            // name the pair.
            if (ViewParams.doubleLabelDesignation != 0 && !code.empty())
                text = code + std::to_string(w.number) + " ";
            // Printed in tenths of an arcsecond without a point, so 2.5" reads "25".
            if (ViewParams.doubleSepLabels != 0 && sep > 0)
                text += std::to_string(sep);
            SelectPrintClipRegion(dc, device, true);
            dc->TextOut(x + drawn + LabelGap(device), y - half, text);
            SelectPrintClipRegion(dc, device, false);
        }
        return true;
    });
    std::fclose(f);
    if (walked == kWalkSeekFailed)
        ReportDamagedFile(path, kDamagedWdsFile);
}

// Rebuilds g_gcvsStarList and its count on each call.
void PlotGcvsVariables(DeviceContext* dc, int device)
{
    PlotVariables(dc, device, kGcvsLayout);
}

// Does the same for g_nsvStarList; the two lists are independent.
void PlotNsvVariables(DeviceContext* dc, int device)
{
    PlotVariables(dc, device, kNsvLayout);
}
