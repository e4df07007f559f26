// The Guide Star Catalog plotter: field stars and non-stellar objects from the
// 72 zone files of the GSC folder.
#include <cmath>
#include <cstdio>
#include <string>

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
#include "stars/gsc_zone_file.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"
#include "stars/star_rules.h"

namespace {

constexpr int kColourGscNonstar = 25;
constexpr double kPoleArcsec = 324000.0;

enum GscClass : uint8_t {
    kGscStar = 0,
    kGscGalaxy = 1,
    kGscBlend = 2,
    kGscNonstar = 3,
    kGscArtifact = 4,
};

// Whether the GSC options let a class through; classes 5-7 are not filtered.
bool ClassShown(uint8_t cls)
{
    switch (cls) {
    case kGscStar: return ViewParams.gscShowStars != 0;
    case kGscGalaxy: return ViewParams.gscShowGalaxies != 0;
    case kGscBlend: return ViewParams.gscShowBlends != 0;
    case kGscNonstar: return ViewParams.gscShowNonstars != 0;
    case kGscArtifact: return ViewParams.gscShowArtifacts != 0;
    default: return true;
    }
}

int32_t SliceOf(double raSeconds)
{
    const int32_t s = static_cast<int32_t>(raSeconds / 86400.0 * kGscSliceCount);
    return s < 0 ? 0 : (s >= kGscSliceCount ? kGscSliceCount - 1 : s);
}

int32_t ZoneOf(double decArcsec)
{
    const int32_t z = static_cast<int32_t>(std::trunc((kPoleArcsec - decArcsec) / kGscZoneArcsec));
    return z < 0 ? 0 : (z >= kGscZoneCount ? kGscZoneCount - 1 : z);
}

struct GscPass {
    DeviceContext* dc;
    int device;
    int brightLimit;
    int faintLimit;
    bool labels;
};

void SelectLabelFont(const GscPass& p)
{
    p.dc->SelectFont(g_deviceFonts[p.device].font[kFontSaoGsc]);
    p.dc->SetTextAlign(kTaLeft | kTaBottom);
    p.dc->SetTextColor(StyleSet.colours[p.device][kColourSaoGsc]);
    p.dc->SetBkMode(kTransparent);
}

// What the plotter and the scan share for one record that passed the
// right-ascension window: the declination window, the class filters, the
// magnitude limits, the projection into the plot, the plotted-star list and
// the field's brightest magnitude. False when the record is not taken.
bool ListRecord(int32_t zone, const GscZoneRecord& r, int32_t* x, int32_t* y)
{
    const int32_t dec = GscDecArcsec(zone, r.decOffset);
    if (dec < ChartState.visibleDecMin || dec > ChartState.visibleDecMax)
        return false;
    if (!ClassShown(r.classByte & kGscClassMask))
        return false;
    const int32_t magnitude = r.magnitude;
    if (magnitude < ViewParams.starBrightMag || magnitude > ViewParams.starFaintMag)
        return false;
    ProjectToChartUnclipped(static_cast<float>(GscRaSeconds(r.position)), dec, x, y);
    if (!InsideChart(*x, *y))
        return false;
    StarListEntry entry;
    entry.positionWord = r.position;
    entry.dec = GscDecTenths(zone, r.decOffset);
    entry.record = static_cast<int32_t>(r.identifier);
    entry.colourClass = r.classByte;
    entry.source = kStarSourceGsc;
    entry.magnitude = static_cast<int16_t>(magnitude);
    AppendPlottedStar(entry, *x, *y);
    if (magnitude < g_fieldBrightestStarMag)
        g_fieldBrightestStarMag = magnitude;
    return true;
}

// One record that passed the right-ascension window.
void PlotRecord(const GscPass& p, int32_t zone, const GscZoneRecord& r)
{
    int32_t x = 0;
    int32_t y = 0;
    if (!ListRecord(zone, r, &x, &y))
        return;
    const uint8_t cls = r.classByte & kGscClassMask;
    const bool nonstar = cls >= kGscGalaxy && cls <= kGscArtifact;
    const int32_t magnitude = r.magnitude;
    const int32_t sizeClass = StarDiscSizeClass(magnitude, g_starSizeBaseMag, g_starSizeClassCount[p.device],
                                                ViewParams.shrinkStars != 0);
    const int element = nonstar && ViewParams.gscColourNonstars != 0 ? kColourGscNonstar : kColourStarInForce;
    const COLORREF colour = StyleSet.colours[p.device][element];
    p.dc->SelectPen(SolidPen(1, colour));
    p.dc->SelectBrush(SolidBrush(colour));
    int radius = 0;
    if (p.device == kDeviceScreen) {
        radius = DrawStarDisc(p.dc, x, y, magnitude, sizeClass, colour, 1);
    } else if (magnitude >= p.brightLimit && magnitude <= p.faintLimit) {
        radius = g_hardcopyStarPainter != nullptr
                     ? g_hardcopyStarPainter(p.dc, x, y, magnitude, sizeClass, colour, 1, nonstar ? 1 : 0, p.device)
                     : DrawPlainHardcopyStar(p.dc, x, y, magnitude, sizeClass, colour, 1, nonstar ? 1 : 0, p.device);
    } else {
        return;   // not drawn in this band: listed, not labelled
    }
    if (p.labels && magnitude >= ViewParams.starLabelMagBright && magnitude <= ViewParams.starLabelFaintMag) {
        char text[24];
        std::snprintf(text, sizeof text, "%u-%u", r.identifier >> 18, (r.identifier >> 4) & 0x3FFFu);
        SelectLabelFont(p);   // the disc painter may have written a magnitude in its own font
        p.dc->TextOut(x + 2 * radius, y, text);
    }
}

// Reads one zone for the window, handing each record of the window's
// right-ascension range to visit(record). With pollEscape the Esc poll runs
// before every chunk. Returns false when Esc ends the walk.
template <typename Visit>
bool WalkZone(int32_t zone, bool pollEscape, Visit&& visit)
{
    GscZoneReader reader(zone);
    if (!reader.open())
        return true;
    const double raMin = ChartState.visibleRaMin;
    const double raMax = ChartState.visibleRaMax;
    const bool wrap = raMin > raMax;
    if (!reader.SeekSlice(wrap ? 0 : SliceOf(raMin)))
        return true;
    bool firstPart = wrap;
    while (true) {
        if (pollEscape && PollEscapeKey() != 0)
            return false;
        bool last = false;
        const int32_t records = reader.ReadChunk(g_readBuffer, &last);
        if (records == 0)
            return true;
        bool resumed = false;
        for (int32_t i = 0; i < records; ++i) {
            const GscZoneRecord r = DecodeGscZoneRecord(g_readBuffer + i * kGscRecordBytes);
            ++g_starRecordsRead;
            if (ViewParams.gscSuppressNonexistent != 0 && (r.classByte & kGscNotOnPlatesBit) != 0)
                continue;
            const double ra = GscRaSeconds(r.position);
            if (!wrap) {
                if (ra < raMin)
                    continue;
                if (ra > raMax)
                    return true;
            } else if (firstPart) {
                if (ra > raMax) {
                    // The first part (from 0h) is done: on from the slice of raMin.
                    firstPart = false;
                    if (!reader.SeekSlice(SliceOf(raMin)))
                        return true;
                    resumed = true;
                    break;
                }
            } else if (ra < raMax) {
                return true;
            }
            visit(r);
        }
        if (last && !resumed)
            return true;
    }
}

}  // namespace

void PlotGscZoneStars(DeviceContext* dc, int device, int brightLimit, int faintLimit)
{
    g_starPlotCount = 0;
    const GscPass pass{dc, device, brightLimit, faintLimit,
                       ViewParams.starLabelGscId == 1 && ViewParams.starHideIdLabels == 0};
    if (pass.labels)
        SelectLabelFont(pass);
    const int32_t first = ZoneOf(ChartState.visibleDecMax);
    const int32_t last = ZoneOf(ChartState.visibleDecMin);
    for (int32_t z = first; z <= last; ++z)
        if (!WalkZone(z, true, [&](const GscZoneRecord& r) { PlotRecord(pass, z, r); }))
            break;
    dc->SelectBrush(kNullBrush);
    dc->SelectPen(kWhitePen);
}

void ScanGscZoneStars()
{
    g_starPlotCount = 0;
    const int32_t first = ZoneOf(ChartState.visibleDecMax);
    const int32_t last = ZoneOf(ChartState.visibleDecMin);
    for (int32_t z = first; z <= last; ++z) {
        (void)WalkZone(z, false, [z](const GscZoneRecord& r) {
            int32_t x = 0;
            int32_t y = 0;
            (void)ListRecord(z, r, &x, &y);
        });
    }
}
