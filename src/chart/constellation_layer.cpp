// Constellation boundaries, stick figures and names.
#include "chart/constellation_layer.h"

#include <algorithm>

#include "chart/chart_layers.h"
#include "chart/horizon_ecliptic.h"
#include "chart/program_file_watch.h"
#include "chart/projection.h"
#include "platform/device_context.h"
#include "platform/file_lookup.h"
#include "settings/chart_state.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

std::vector<float> g_boundaryRa;
std::vector<int32_t> g_boundaryDec;
std::array<BoundaryBox, kBoundaryPolylineCount> g_boundaryBoxes{};
std::vector<ConstellationSegment> g_constellationLines;

namespace {

constexpr int32_t kElementConstellationLines = 78;

bool BoundariesLoaded()
{
    return g_boundaryRa.size() == static_cast<size_t>(kBoundaryPointCount) &&
           g_boundaryDec.size() == static_cast<size_t>(kBoundaryPointCount);
}

// Turned by 180 degrees (Invert Field, reversed in South Up) differs from mirrored.
bool TurnedXorMirrored()
{
    const bool turned = (ChartState.invert != 0) != (ChartState.orientationMode == kSouthUp);
    return turned != (ChartState.mirror != 0);
}

}  // namespace

void ComputeBoundaryBoxes()
{
    g_boundaryBoxes = {};
    if (!BoundariesLoaded())
        return;
    int32_t first = 0;
    for (int32_t i = 0; i < kBoundaryPolylineCount; ++i) {
        const int32_t last = first + kBoundaryPolylineLastIndex[i];
        BoundaryBox box{g_boundaryRa[first], g_boundaryRa[first], static_cast<float>(g_boundaryDec[first]),
                        static_cast<float>(g_boundaryDec[first])};
        for (int32_t k = first; k <= last; ++k) {
            box.raLow = std::min(box.raLow, g_boundaryRa[k]);
            box.raHigh = std::max(box.raHigh, g_boundaryRa[k]);
            box.decLow = std::min(box.decLow, static_cast<float>(g_boundaryDec[k]));
            box.decHigh = std::max(box.decHigh, static_cast<float>(g_boundaryDec[k]));
        }
        box.raLow -= 1.0f;
        box.decLow -= 1.0f;
        box.raHigh += 1.0f;
        box.decHigh += 1.0f;
        g_boundaryBoxes[i] = box;
        first = last + 1;
    }
}

void LoadChartBackgroundData()
{
    BoundaryPoints points;
    if (ReadBoundaryPoints(FindFileNoCase(".", kBoundaryFileName), &points) == kConDataOk) {
        g_boundaryRa = std::move(points.ra);
        g_boundaryDec = std::move(points.dec);
    } else {
        g_boundaryRa.clear();
        g_boundaryDec.clear();
    }
    ComputeBoundaryBoxes();
    if (ReadConstellationSegments(FindFileNoCase(".", kConstellationLinesFileName), &g_constellationLines) !=
        kConDataOk)
        g_constellationLines.clear();
    BuildEclipticTable();
}

int BoundaryBoxVisible(const BoundaryBox& box, const SkyWindow& window)
{
    if (static_cast<float>(window.decMax) < box.decLow || static_cast<float>(window.decMin) > box.decHigh)
        return 0;
    // A box of ten hours or more is never culled on right ascension: whether
    // it spans the middle of the sky or runs through 0h, some of it may show.
    if (box.raHigh - box.raLow >= kWideBoundaryBox)
        return 1;
    if (window.raMin < window.raMax)
        return (box.raLow > window.raMax || box.raHigh < window.raMin) ? 0 : 1;
    return (box.raLow > window.raMax && box.raHigh < window.raMin) ? 0 : 1;
}

SkyWindow CurrentSkyWindow()
{
    return SkyWindow{ChartState.visibleRaMin, ChartState.visibleRaMax, ChartState.visibleDecMin,
                     ChartState.visibleDecMax};
}

void DrawConstellationFigures(DeviceContext* dc, int device)
{
    const int d = (device >= 0 && device <= 2) ? device : 0;
    if (BoundariesLoaded() && ViewParams.showConstellationBoundaries && g_devicePxPerArcsec[d] < kBoundaryMaxScale) {
        dc->SelectPen(ElementPen(d, kElementConstellationBoundaries));
        const SkyWindow window = CurrentSkyWindow();
        int32_t first = 0;
        for (int32_t i = 0; i < kBoundaryPolylineCount; ++i) {
            const int32_t last = first + kBoundaryPolylineLastIndex[i];
            if (BoundaryBoxVisible(g_boundaryBoxes[i], window)) {
                bool down = false;
                for (int32_t k = first; k <= last; ++k) {
                    int32_t x = 0;
                    int32_t y = 0;
                    if (!ProjectToChart(g_boundaryRa[k], g_boundaryDec[k], &x, &y)) {
                        down = false;
                    } else if (down) {
                        dc->LineTo(x, y);
                    } else {
                        dc->MoveTo(x, y);
                        down = true;
                    }
                }
            }
            first = last + 1;
        }
        dc->SelectPen(kWhitePen);
    }

    if (g_constellationLines.size() == static_cast<size_t>(kConstellationSegmentCount) &&
        ViewParams.showConstellationLines && ViewParams.fieldSize > kFigureMinField) {
        dc->SelectPen(ElementPen(d, kElementConstellationLines));
        for (const ConstellationSegment& s : g_constellationLines) {
            int32_t x1 = 0;
            int32_t y1 = 0;
            int32_t x2 = 0;
            int32_t y2 = 0;
            if (ProjectToChart(s.startRa, static_cast<int32_t>(s.startDec), &x1, &y1) &&
                ProjectToChart(s.endRa, static_cast<int32_t>(s.endDec), &x2, &y2)) {
                dc->MoveTo(x1, y1);
                dc->LineTo(x2, y2);
            }
        }
        dc->SelectPen(kBlackPen);
    }
}

void DrawConstellationNames(DeviceContext* dc, int device)
{
    const int d = (device >= 0 && device <= 2) ? device : 0;
    dc->SetTextAlign(TurnedXorMirrored() ? (kTaRight | kTaBaseline) : (kTaLeft | kTaTop));
    dc->SetBkMode(kTransparent);
    // The names are drawn on every redraw; the file is read again only when
    // it changes.
    static ProgramFileWatch watch(kConstellationNamesFileName);
    static std::vector<ConstellationNameRecord> names;
    static bool readable = false;
    if (watch.Changed()) {
        names.clear();
        readable = ReadConstellationNames(watch.path(), &names) == kConDataOk;
    }
    if (!readable)
        return;
    for (const ConstellationNameRecord& name : names) {
        if (name.dec >= ChartState.visibleDecMax || name.dec <= ChartState.visibleDecMin)
            continue;
        int32_t x = 0;
        int32_t y = 0;
        if (!ProjectToChart(name.ra, name.dec, &x, &y))
            continue;
        if (!InsideChart(x, y))
            continue;
        dc->SelectFont(g_deviceFonts[d].font[kFontConstellation]);
        dc->SetTextColor(ElementColour(d, kColourConstellationName));
        dc->TextOut(x, y, name.name);
    }
}

void ResetConstellationLayerDefaults()
{
    g_boundaryRa.clear();
    g_boundaryDec.clear();
    g_boundaryBoxes = {};
    g_constellationLines.clear();
}
