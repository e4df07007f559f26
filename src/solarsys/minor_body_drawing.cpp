// Comets and asteroids on the chart.
#include <cstdint>
#include <string>
#include <vector>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "chart/symbol_painters.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/comet_file.h"
#include "solarsys/solar_drawing.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solar_plot_tables.h"

namespace {

constexpr float kUnknownBelow = -999.0f;   // drawers: any magnitude below this is unknown

// Bit (value - first) of mask; values whose bit would fall outside the
// mask's eight bits match nothing.
bool ClassBitSet(int16_t value, int first, uint8_t mask)
{
    // The bit position is found before any shift, so a value below first gives a negative bit and
    // is turned away by the range test, not used as a shift count. With first 5, the values 5 to
    // 12 map to bits 0 to 7; 4 gives -1 and 13 gives 8, and both match nothing.
    const int bit = value - first;
    return bit >= 0 && bit <= 7 && (mask & (1u << bit)) != 0;
}

bool CometPassesFilters(float magnitude)
{
    // An unknown magnitude is decided by its own setting alone. Without this early return
    // kUnknownMagnitude, -9999.9, would pass the limit test below as if the comet were extremely
    // bright.
    if (magnitude < kUnknownBelow)
        return ViewParams.cometPlotUnknownMag != 0;
    return ViewParams.cometPlotAnyMag != 0 || magnitude <= ViewParams.cometMagLimit;
}

bool AsteroidPassesFilters(const AsteroidPositionRecord& r)
{
    // The unknown case must be split off first, since such a value would also lie under the
    // magnitude limit. Either branch only rejects; a record that survives still has to pass the
    // code filters.
    if (r.magnitude < kUnknownBelow) {
        if (ViewParams.asteroidPlotUnknownMag == 0)
            return false;
    } else if (ViewParams.asteroidIgnoreMagLimit == 0 && r.magnitude > ViewParams.minorMagLimit) {
        return false;
    }
    return AsteroidPassesCodeFilters(r.codes);
}

// The positions file whose short length was last reported, so a damaged file
// says so once rather than at every redraw.
std::string g_reportedPositionsFile;

// Selects element's pen and solid brush; returns the old ones through the arguments.
void SelectElement(DeviceContext* dc, int element, int device, Pen* oldPen, Brush* oldBrush)
{
    const COLORREF colour = ElementColour(device, element);
    *oldPen = dc->SelectPen(SolidPen(StyleSet.symbols[device][element].penWidth, colour));
    *oldBrush = dc->SelectBrush(SolidBrush(colour));
    // Only the pen and brush are handed back for restoring; this shared outline colour stays set
    // after the plot.
    g_symbolPen.colour = ElementColour(device, kColourSymbolOutline);
}

}  // namespace

// The four criteria are alternatives: one match is enough. A mask of zero matches nothing by
// itself, but when all four are zero, or the filter is off, every asteroid passes. codes[0] and
// codes[2] are tested as bit sets, while codes[3] and codes[5] are numbers turned into a bit:
// codes[3] = 3 needs bit 2 (0x04) of minorClassMaskA.
bool AsteroidPassesCodeFilters(const int16_t codes[6])
{
    const ViewParamsRecord& v = ViewParams;
    if (g_minorFilterOn == 0 ||
        (v.asteroidOrbitMask == 0 && v.asteroidSurveyMask == 0 && v.minorClassMaskA == 0 && v.minorClassMaskB == 0))
        return true;
    return (codes[0] & v.asteroidOrbitMask) != 0 || (codes[2] & v.asteroidSurveyMask) != 0 ||
           ClassBitSet(codes[3], 1, v.minorClassMaskA) || ClassBitSet(codes[5], 5, v.minorClassMaskB);
}

void PlotAsteroids(DeviceContext* dc, int device)
{
    // The device indexes StyleSet.symbols, so it is checked before any style is read.
    if (device < kDeviceScreen || device > kDeviceClipboard)
        return;
    const std::string path = AsteroidPositionsPath(g_asteroidElementPath);
    AsteroidPositionsReader reader;
    const PositionsOpenStatus opened = OpenAsteroidPositions(path, &reader);
    if (opened == kPositionsNoReference) {
        if (g_reportedPositionsFile != path) {
            g_reportedPositionsFile = path;
            NoteSolarMessage("Error reading reference time.");
            ShowPendingSolarMessage();
        }
        return;
    }
    if (opened != kPositionsOpen)
        return;
    // A successful open forgets the earlier report, so the same path is reported again if it fails
    // later.
    if (g_reportedPositionsFile == path)
        g_reportedPositionsFile.clear();
    Pen oldPen;
    Brush oldBrush;
    SelectElement(dc, kElementAsteroid, device, &oldPen, &oldBrush);
    const SymbolStyle& style = StyleSet.symbols[device][kElementAsteroid];
    const COLORREF colour = ElementColour(device, kElementAsteroid);
    const float radius = ElementHalfSize(kElementAsteroid, device);
    // Static, so the vector persists between redraws and its storage can be reused; calls must
    // therefore not overlap.
    static std::vector<AsteroidPositionRecord> block;
    for (int32_t first = 0; first < reader.count; first += kAsteroidReadBlock) {
        const int32_t got = ReadAsteroidPositionBlock(&reader, first, kAsteroidReadBlock, &block);
        // Leaves the loop, not the function, so the reader is still closed and the old pen and
        // brush are reselected.
        if (got <= 0)
            break;
        for (int32_t k = 0; k < got; ++k) {
            // The plot list below receives first + k, the record's index over all blocks, not its
            // place in this block.
            const AsteroidPositionRecord& r = block[static_cast<size_t>(k)];
            if (r.ra < 0.0f || !AsteroidPassesFilters(r))
                continue;
            int32_t x = 0;
            int32_t y = 0;
            if (!ProjectToChart(r.ra, r.dec, &x, &y) || !InsideChart(x, y))
                continue;
            (void)DrawChartSymbol(dc, x, y, style.shape, style.filled, radius, radius, kNoMagnitude, kNoPositionAngle,
                                  colour, device);
            if (ViewParams.ssShowLabels != 0)
                DrawSolarSystemLabel(dc, kLabelAsteroid, r.name, nullptr, r.number, r.magnitude, reader.referenceJd, x,
                                     y, static_cast<int>(radius), 1, 0, device);
            (void)AppendAsteroidPlot(x, y, first + k);
        }
        if (got < kAsteroidReadBlock)
            break;
    }
    CloseAsteroidPositions(&reader);
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
}

void PlotComets(DeviceContext* dc, int device)
{
    // An empty comet table also skips the trail.
    if (g_cometTable.empty() || device < kDeviceScreen || device > kDeviceClipboard)
        return;
    Pen oldPen;
    Brush oldBrush;
    SelectElement(dc, kElementComet, device, &oldPen, &oldBrush);
    const SymbolStyle& style = StyleSet.symbols[device][kElementComet];
    const COLORREF colour = ElementColour(device, kElementComet);
    const float radius = ElementHalfSize(kElementComet, device);
    const auto draw = [&](CometRecord& r) -> bool {
        // Cleared before the tests, so a comet that has moved off the chart does not keep its
        // position from an earlier redraw.
        r.x = kCometNotPlotted;
        r.y = kCometNotPlotted;
        int32_t x = 0;
        int32_t y = 0;
        if (r.ra < 0.0f || !ProjectToChart(r.ra, r.dec, &x, &y) || !InsideChart(x, y))
            return false;
        r.x = static_cast<int16_t>(x);
        r.y = static_cast<int16_t>(y);
        (void)DrawChartSymbol(dc, x, y, style.shape, style.filled, radius, radius, kNoMagnitude, kNoPositionAngle,
                              colour, device);
        return true;
    };
    for (size_t i = 0; i < g_cometTable.size(); ++i) {
        CometRecord& r = g_cometTable[i];
        // A filtered comet never reaches draw, so its position is cleared here instead.
        if (r.active == 0 || !CometPassesFilters(r.magnitude)) {
            r.x = kCometNotPlotted;
            r.y = kCometNotPlotted;
            continue;
        }
        // draw stands first because it must run even when labels are off. Names are matched by
        // index, and comets beyond the end of the name table are plotted without a label.
        if (draw(r) && ViewParams.ssShowLabels != 0 && i < g_cometNames.size()) {
            // A comet known only by its designation is labelled with it.
            const CometNameRecord& n = g_cometNames[i];
            const bool named = n.name[0] != '\0';
            DrawSolarSystemLabel(dc, kLabelComet, named ? n.name : n.designation, named ? n.designation : "",
                                 static_cast<int32_t>(i), r.magnitude, r.jd, r.x, r.y, static_cast<int>(radius), 1, 0,
                                 device);
        }
    }
    // Trail entries skip the active flag, the magnitude filters and the labels.
    for (int32_t i = 0; i < g_cometTrailCount && i < static_cast<int32_t>(g_cometTrail.size()); ++i)
        (void)draw(g_cometTrail[static_cast<size_t>(i)]);
    dc->SelectPen(oldPen);
    dc->SelectBrush(oldBrush);
}
