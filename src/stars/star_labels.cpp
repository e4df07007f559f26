// Star labels: common names, Bayer letters and Flamsteed numbers, SAO numbers.
#include <cstdio>
#include <string>
#include <vector>

#include "chart/projection.h"
#include "chart/star_painters.h"
#include "chart/symbol_painters.h"
#include "platform/byte_io.h"
#include "platform/device_context.h"
#include "platform/file_lookup.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "stars/star_designations.h"
#include "stars/star_globals.h"
#include "stars/star_name_files.h"
#include "stars/star_plotters.h"
#include "stars/star_pos_files.h"
#include "stars/star_rules.h"
#include "stars/star_zone_walk.h"

namespace {

constexpr float kReducedDesignationField = 18000.0f;   // 5 degrees, arc seconds

bool WithinLabelLimits(int32_t magnitude)
{
    return magnitude >= ViewParams.starLabelMagBright && magnitude <= ViewParams.starLabelFaintMag;
}

bool WithinStarLimits(int32_t magnitude)
{
    return magnitude >= ViewParams.starBrightMag && magnitude <= ViewParams.starFaintMag;
}

bool StrictlyInsideDecWindow(int32_t decArcsec)
{
    return decArcsec > ChartState.visibleDecMin && decArcsec < ChartState.visibleDecMax;
}

// Radius (device units) of the disc a star of this magnitude gets, for
// placing its label; the shrink option plays no part.
int32_t DiscRadius(int32_t magnitude, int device)
{
    const int32_t k = StarDiscSizeClass(magnitude, g_starSizeBaseMag, g_starSizeClassCount[device], false);
    return g_starRadiusPx[device][k];
}

const LogFont& Font(int device, int role)
{
    return g_deviceFonts[device].font[role];
}

}  // namespace

void PlotStarNames(DeviceContext* dc, int device)
{
    dc->SetTextAlign(kTaCenter | kTaTop);
    dc->SetBkMode(kTransparent);
    std::vector<uint8_t> bytes;
    const std::string path = FindFileNoCase(".", kStarNameFile);
    if (path.empty() || !ReadWholeFile(path, &bytes))
        return;
    const bool wrap = ChartState.visibleRaMin > ChartState.visibleRaMax;
    for (size_t at = 0; at + kStarNameRecordBytes <= bytes.size(); at += kStarNameRecordBytes) {
        const StarNameRecord r = DecodeStarNameRecord(bytes.data() + at);
        if (!WithinLabelLimits(r.magnitude) || !StrictlyInsideDecWindow(r.dec / 10) ||
            !WithinStarLimits(r.magnitude))
            continue;
        const double ra = r.ra / 100.0;
        int32_t x = 0;
        int32_t y = 0;
        ProjectToChartUnclipped(static_cast<float>(ra), r.dec / 10, &x, &y);
        if (x >= 0 && x <= g_chartWidthPx) {
            dc->SelectFont(Font(device, kFontCommonName));
            dc->SetTextColor(StyleSet.colours[device][kColourCommonName]);
            dc->TextOut(x, y + DiscRadius(r.magnitude, device) + 1, r.name);
        }
        if (!wrap && ra > ChartState.visibleRaMax)
            break;   // the file is sorted by right ascension
    }
}

void DrawBayerFlamsteedLabels(DeviceContext* dc, int device)
{
    dc->SetTextAlign(kTaLeft | kTaBottom);
    dc->SetBkMode(kTransparent);
    const std::string path =
        FindFileNoCase(".", ViewParams.fieldSize > kReducedDesignationField ? kFbdesReducedFile : kFbdesFile);
    std::vector<uint8_t> bytes;
    if (path.empty() || !ReadWholeFile(path, &bytes) || bytes.size() < 4)
        return;
    const int64_t size = static_cast<int64_t>(bytes.size());
    const int64_t first = GetI32(bytes.data());
    if (first < 4 || first > size)
        return;   // a damaged offset table: nothing to label
    const auto raOf = [&](int64_t at) { return GetI32(bytes.data() + at) / 100.0; };
    // Start at the first record at or after the window's lower RA (the last
    // record when there is none).
    int64_t at = first;
    while (at + kFbdesRecordBytes <= size && raOf(at) < ChartState.visibleRaMin)
        at += kFbdesRecordBytes;
    if (at + kFbdesRecordBytes > size && at > first)
        at -= kFbdesRecordBytes;
    bool wrap = ChartState.visibleRaMin > ChartState.visibleRaMax;
    double hi = wrap ? 86400.0 : ChartState.visibleRaMax;
    // Where the pass began: the second part of a window through 0h stops
    // there, so no star is labelled twice.
    const int64_t start = at;
    int64_t end = size;
    const int32_t gap = device == kDeviceScreen ? 2 : static_cast<int32_t>(g_devicePxPerMm[device] / 4.0f);
    while (true) {
        if (at + kFbdesRecordBytes > end) {
            if (!wrap)
                break;
            // The end of the file in a window through 0h: on from the start up to raMax.
            wrap = false;
            hi = ChartState.visibleRaMax;
            end = start;
            at = first;
            continue;
        }
        const FbdesRecord r = DecodeFbdesRecord(bytes.data() + at);
        at += kFbdesRecordBytes;
        const double ra = r.ra / 100.0;
        if (WithinLabelLimits(r.magnitude) && StrictlyInsideDecWindow(r.dec / 10) && WithinStarLimits(r.magnitude)) {
            int32_t x = 0;
            int32_t y = 0;
            ProjectToChartUnclipped(static_cast<float>(ra), r.dec / 10, &x, &y);
            if (x >= 0 && x <= g_chartWidthPx) {
                x += DiscRadius(r.magnitude, device) + gap;
                if (r.bayer > 0 && ViewParams.starBayerLabels != 0) {
                    dc->SelectFont(Font(device, kFontBayer));
                    dc->SetTextColor(StyleSet.colours[device][kColourBayer]);
                    char letter[2] = {' ', '\0'};
                    GreekLetterChar(r.bayer, &letter[0]);
                    dc->TextOut(x, y + 1, letter);
                    const QSize extent = dc->GetTextExtent(letter);
                    x += 7 * extent.width() / 4;
                    if (r.superscript > 0) {
                        LogFont small = Font(device, kFontFlamsteed);
                        if (device != kDeviceScreen)
                            small.lfHeight = small.lfHeight * 2 / 3;
                        dc->SelectFont(small);
                        const std::string text = std::to_string(r.superscript);
                        dc->TextOut(x, y - extent.height() / 2, text);
                        x += dc->GetTextExtent(text).width() + 4;
                        dc->SelectFont(Font(device, kFontFlamsteed));
                    }
                }
                if (r.flamsteed > 0 && ViewParams.starLabelFlamsteed != 0) {
                    dc->SelectFont(Font(device, kFontFlamsteed));
                    dc->SetTextColor(StyleSet.colours[device][kColourFlamsteed]);
                    dc->TextOut(x, y + 1, std::to_string(r.flamsteed));
                }
            }
        }
        if (ra > hi)
            break;   // handled, and the last one
    }
}

void DrawTychoIdLabels(DeviceContext* dc, int device)
{
    std::FILE* f = OpenZoneIndexedFile(FindFileNoCase(g_starCatalogDir, kTychoIdsFile), &g_zoneIndexBuffer);
    if (f == nullptr)
        return;
    dc->SelectFont(Font(device, kFontSaoGsc));
    dc->SetTextColor(StyleSet.colours[device][kColourSaoGsc]);
    dc->SetTextAlign(kTaRight | kTaBottom);
    dc->SetBkMode(kTransparent);
    StarZoneWalk walk(f, g_zoneIndexBuffer, kTychoIdRecordBytes, kTychoIdRecordBytes, g_readBuffer);
    (void)walk.Run(CurrentChartZoneWindow(), [&](const ZoneWalkRecord& rec) {
        const TychoIdRecord r = DecodeTychoIdRecord(rec.bytes);
        if (!WithinLabelLimits(r.magnitude) || rec.decArcsec < ChartState.visibleDecMin ||
            rec.decArcsec > ChartState.visibleDecMax || r.sao == 0 || !WithinStarLimits(r.magnitude))
            return true;
        int32_t x = 0;
        int32_t y = 0;
        ProjectToChartUnclipped(static_cast<float>(rec.raSeconds), rec.decArcsec, &x, &y);
        if (!InsideChart(x, y))
            return true;
        const int64_t sao = r.sao < 0 ? -static_cast<int64_t>(r.sao) : r.sao;
        dc->TextOut(x - (DiscRadius(r.magnitude, device) + 1), y, std::to_string(sao));
        return true;
    });
    std::fclose(f);
}
