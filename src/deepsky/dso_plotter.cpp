// The deep-sky plotter: the auxiliary, primary and MAC passes, the sort by
// size and the drawing of the listed objects.
#include "deepsky/dso_plotter.h"

#include <algorithm>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "chart/symbol_painters.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_tables.h"
#include "deepsky/zone_index.h"
#include "platform/cancel_probe.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

// Gathers the visible objects of the auxiliary, primary and MAC tables into one list of limited
// size and draws it from the largest to the smallest, so that small symbols end up on top of big
// ones. The list is a pair of parallel arrays: entries stay where they were added, while the sort
// moves the keys, each of which holds the index of its entry. The auxiliary pass runs first and so
// gets its places first. Once the list is full, the two later passes draw their objects at once,
// before the sorted ones and therefore beneath them.
PlottedDsoSortEntry g_plottedDsoSortKeys[kPlottedDsoCapacity];
// Cleared at the start of a drawing call and raised by the entry that takes the last place. It
// stops the auxiliary pass and switches the other two from listing to direct drawing.
int16_t g_plottedDsoListFull = 0;

namespace {

constexpr int32_t kFilterModeAutoFilter = 0;
constexpr uint32_t kSizeKeyMax = 65535;
// Style elements, not object types: the one bright nebula type is split into emission and
// reflection when its style is looked up.
constexpr int32_t kElementEmissionNebula = 22;
constexpr int32_t kElementReflectionNebula = 23;

// The device number indexes the colour and symbol tables, so a value outside 0 to 2 falls back to
// 0 before any of them is read.
int ValidDevice(int device) { return (device >= 0 && device <= 2) ? device : 0; }

// Both limits are inclusive and in arc seconds. Records store tenths, so the callers divide by 10
// first.
bool DecInsideWindow(int32_t decArcsec)
{
    return decArcsec >= ChartState.visibleDecMin && decArcsec <= ChartState.visibleDecMax;
}

bool EscapePressed()
{
    if (g_dsoHooks.pollEscapeKey != nullptr)
        return g_dsoHooks.pollEscapeKey() != 0;
    return ProbeForCancel() == kCancelEscape;
}

// The identity an object is listed with: its own bits, its table's source
// bit and its record number, whatever the file stored there.
uint32_t ListedIdentity(uint32_t identity, int32_t table, int32_t index)
{
    // Both source bits are cleared before one is set, because FindPlottedDsoRecord relies on them
    // to choose the table. A primary object is recognised by having neither.
    uint32_t id = WithRecordNumber(identity, static_cast<uint32_t>(index)) & ~(kIdAuxiliary | kIdMac);
    if (table == kPlotAuxiliary)
        id |= kIdAuxiliary;
    else if (table == kPlotMac)
        id |= kIdMac;
    return id;
}

// Steps 7.1 to 7.7 for one object.
void DrawRecordSymbol(DeviceContext* dc, int32_t x, int32_t y, const DsoRecord& r, int32_t table,
                      uint32_t identity, int device)
{
    if ((identity & kIdOutline) != 0)
        return;
    const int32_t element = DsoPlotStyleElement(r, table);
    // A type without a style gives -1; the test has to come before the element is used as an
    // index.
    if (element < 0 || element >= kSymbolSetSize)
        return;
    float w = 0.0f;
    float h = 0.0f;
    ComputeDsoSymbolSize(r.typeByte, r.majorAxis, r.minorAxis, identity, &w, &h, device);
    const COLORREF colour = (g_plotListedDsosOnly && (identity & kIdListFlagged) != 0)
                                ? StyleSet.colours[device][kColourFlagged]
                                : StyleSet.colours[device][element];
    // Also refuses a size that is not a number.
    if (!(w < kDsoSymbolSizeLimit) || !(h < kDsoSymbolSizeLimit))
        return;
    // Applies to the RealSky image alone. With one of the other two images shown, symbols are
    // still drawn, but unfilled.
    if (g_realSkyImageShown != 0 && GlobalParams.realSkyHideDsoSymbols != 0)
        return;
    const SymbolStyle& style = StyleSet.symbols[device][element];
    const bool imageUnder = g_realSkyImageShown != 0 || g_dssFileImageShown != 0 || g_dssNetImageShown != 0;
    // Over any sky image the symbol is drawn hollow, so that the picture stays visible inside it.
    const int filled = imageUnder ? 0 : style.filled;
    Pen pen = ElementPen(device, element);
    // Replaces the colour of the element's pen, so that a flagged object gets its outline in the
    // flagged colour as well as its brush.
    pen.colour = colour;
    dc->SelectBrush(SolidBrush(colour));
    dc->SelectPen(pen);
    (void)DrawChartSymbol(dc, x, y, style.shape, filled, w, h, kNoMagnitude, r.positionAngle, colour, device);
    dc->SelectPen(kNullPen);
    dc->SelectBrush(kNullBrush);
}

// Appends an object to the list; true when the list became full with it.
bool AppendPlotted(int32_t* n, uint32_t identity, int32_t x, int32_t y, uint16_t key)
{
    // There is no bounds check here: the caller must have seen the full flag clear. It must also
    // have tested the point against the chart, since the coordinates are cut to 16 bits.
    const int32_t k = *n;
    g_plottedDsos[k] = PlottedDsoEntry{identity, static_cast<int16_t>(x), static_cast<int16_t>(y)};
    g_plottedDsoSortKeys[k] = PlottedDsoSortEntry{key, static_cast<int16_t>(k)};
    *n = k + 1;
    if (*n >= kPlottedDsoCapacity) {
        g_plottedDsoListFull = 1;
        return true;
    }
    return false;
}

void EndCall(DeviceContext* dc)
{
    dc->SelectPen(kNullPen);
}

// The primary or MAC pass over the zone runs of the chart window. Returns
// false when Esc abandoned the call.
bool ZonePass(DeviceContext* dc, int device, int32_t table, const DsoRecord* records, int32_t count,
              const CatalogueZoneIndex& index, int32_t recordSize, int32_t* n, int32_t* pollCounter)
{
    const ZoneWindow window = CurrentChartZoneWindow();
    int32_t firstZone = 0;
    int32_t lastZone = 0;
    ZoneRangeOfWindow(window, &firstZone, &lastZone);
    ZoneSliceRun runs[2];
    const int32_t runCount = SliceRunsOfWindow(window, runs);
    for (int32_t zone = firstZone; zone <= lastZone; ++zone) {
        for (int32_t k = 0; k < runCount; ++k) {
            int32_t first = 0;
            int32_t inRun = 0;
            // The record size has to be the one the zone index was built with, which differs
            // between the primary and the MAC file.
            RecordsOfRun(index, zone, runs[k], recordSize, count, &first, &inRun);
            for (int32_t i = first; i < first + inRun; ++i) {
                const DsoRecord& r = records[i];
                if (!DsoPassesDisplayFilter(r.identity, r.typeByte, true))
                    continue;
                const int32_t dec = r.dec / 10;
                if (!DecInsideWindow(dec))
                    continue;
                int32_t x = 0;
                int32_t y = 0;
                // The stored RA is in hundredths of a second, so 7552800 becomes 75528 s, which is
                // 20.98 h.
                ProjectToChartUnclipped(static_cast<float>(r.ra / 100.0), dec, &x, &y);
                if (!InsideChart(x, y))
                    continue;
                const uint32_t id = ListedIdentity(r.identity, table, i);
                if (g_plottedDsoListFull == 0) {
                    (void)AppendPlotted(n, id, x, y, DsoSizeKey(r, true));
                    continue;
                }
                // The counter moves only on device 0 and only for objects drawn directly. It is
                // tested before it is raised, so the first such object polls at once and then
                // every kDsoEscPollInterval-th one. The caller owns it, so the count runs on from
                // the primary to the MAC pass.
                if (device == 0 && (*pollCounter)++ % kDsoEscPollInterval == 0 && EscapePressed())
                    return false;
                DrawRecordSymbol(dc, x, y, r, table, id, device);
            }
        }
    }
    return true;
}

}  // namespace

bool DsoPassesDisplayFilter(uint32_t identity, uint8_t typeByte, bool fieldClassApplies)
{
    const int32_t displayClass = DsoDisplayClassOf(identity);
    // In these two modes membership of the list decides: the drawn bit of the type and the field
    // size are not looked at, but class 0 still hides an object.
    if (g_plotListedDsosOnly || ViewParams.singleTargetMode != 0)
        return displayClass != 0 && (identity & kIdOnList) != 0;
    if ((typeByte & kTypeDrawn) == 0 || displayClass == 0)
        return false;
    // An object of a class below that of the field is left out: with a field class of 6, class 5
    // goes and class 6 stays.
    if (fieldClassApplies && ViewParams.dsoFilterMode == kFilterModeAutoFilter &&
        displayClass < g_fieldSizeClass)
        return false;
    return true;
}

uint16_t DsoSizeKey(const DsoRecord& record, bool scaleRc3)
{
    // Key 0 sorts quasars to the front of the list, and as drawing starts from the end they come
    // last, on top of the rest.
    if (DsoTypeOf(record.typeByte) == kDsoQuasar)
        return 0;
    // The key is the major axis in whole arc seconds. An axis of 125 gives 12 when the unit is arc
    // seconds and 750 when it is arc minutes, since a tenth of a minute is 6 seconds.
    uint32_t key = (record.typeByte & kTypeSizeArcsec) != 0 ? record.majorAxis / 10u
                                                            : static_cast<uint32_t>(record.majorAxis) * 6u;
    if (scaleRc3 && (record.typeByte & kTypeRc3Size) != 0) {
        // Adding 0.5 rounds to the nearest second. The limits are applied while the value is still
        // a double, because converting one that does not fit an integer is undefined.
        const double scaled = static_cast<double>(key) * ViewParams.rc3ScaleFactor + 0.5;
        key = scaled <= 0.0 ? 0u : (scaled >= kSizeKeyMax ? kSizeKeyMax : static_cast<uint32_t>(scaled));
    }
    // Without the limit a large axis would wrap round and sort as a small one: 10923 times 6 is
    // 65538, which would become 2 in 16 bits.
    return static_cast<uint16_t>(std::min(key, kSizeKeyMax));
}

int32_t DsoPlotStyleElement(const DsoRecord& record, int32_t table)
{
    const int32_t type = DsoTypeOf(record.typeByte);
    if (type > kDsoGroupMarker)
        return -1;
    // For the other types the element number equals the type number. A bright nebula becomes 23 if
    // flagged as reflection; otherwise it keeps its own type in the auxiliary table and becomes 22
    // in the other two.
    if (type != kDsoBrightNebula)
        return type;
    if ((record.flags & kFlagsReflection) != 0)
        return kElementReflectionNebula;
    return table == kPlotAuxiliary ? kDsoBrightNebula : kElementEmissionNebula;
}

// Reverses ListedIdentity: the source bits choose the table and the record number the place in it.
// The result is null if that table is not loaded or is too short for the number, so callers have
// to test it.
const DsoRecord* FindPlottedDsoRecord(uint32_t identity, int32_t* table)
{
    const uint32_t n = DsoRecordNumberOf(identity);
    if ((identity & kIdAuxiliary) != 0) {
        *table = kPlotAuxiliary;
        return (g_auxDsoTable && n < static_cast<uint32_t>(g_auxDsoCount)) ? &g_auxDsoTable[n].base : nullptr;
    }
    if ((identity & kIdMac) != 0) {
        *table = kPlotMac;
        return (g_macTable && n < static_cast<uint32_t>(g_macCount)) ? &g_macTable[n] : nullptr;
    }
    *table = kPlotPrimary;
    return (g_dsoTable && n < static_cast<uint32_t>(g_dsoCount)) ? &g_dsoTable[n] : nullptr;
}

void SortPlottedDsosBySize(int32_t first, int32_t last)
{
    // Both ends are inclusive, so a single entry needs no sorting and an empty or invalid range is
    // ignored.
    if (first < 0 || last >= kPlottedDsoCapacity || first >= last)
        return;
    // Ascending by key. The sort is not stable, so objects of equal size may be drawn in either
    // order.
    std::sort(g_plottedDsoSortKeys + first, g_plottedDsoSortKeys + last + 1,
              [](const PlottedDsoSortEntry& a, const PlottedDsoSortEntry& b) { return a.sizeKey < b.sizeKey; });
}

void DrawDsoSymbol(DeviceContext* dc, int32_t x, int32_t y, int32_t table, int32_t index, int device)
{
    device = ValidDevice(device);
    const DsoRecord* records = table == kPlotMac ? g_macTable.get() : g_dsoTable.get();
    const int32_t count = table == kPlotMac ? g_macCount : g_dsoCount;
    if (records == nullptr || index < 0 || index >= count)
        return;
    const DsoRecord& r = records[index];
    // Draws one record at a given point without consulting the list or the display filter. The
    // identity is rebuilt first because the colour and size depend on its bits.
    DrawRecordSymbol(dc, x, y, r, table, ListedIdentity(r.identity, table, index), device);
}

void DrawDeepSkyObjects(DeviceContext* dc, int device)
{
    device = ValidDevice(device);
    // Step 1: the outline colour of filled symbols follows the background.
    const bool blackBackground = device == 0 || GlobalParams.printBlackBackground != 0;
    StyleSet.colours[device][kColourSymbolOutline] = blackBackground ? kPaletteBlack : kPaletteWhite;
    g_symbolPen.colour = StyleSet.colours[device][kColourSymbolOutline];
    dc->SelectBrush(kNullBrush);
    int32_t n = 0;
    int32_t pollCounter = 0;
    // Has to be cleared before the first pass; a flag left from the previous call would make the
    // auxiliary pass skip its whole table.
    g_plottedDsoListFull = 0;
    // A window across 0h has its lower limit above its upper one. From 23h to 1h the limits are
    // 82800 and 3600, and an RA is inside if it is at least the first or at most the second.
    const bool wraps = ChartState.visibleRaMin > ChartState.visibleRaMax;

    // Step 3: the auxiliary table; its objects beyond the 5000th are dropped.
    if (ViewParams.showAuxiliaryDsos != 0 && ViewParams.auxDsoFile[0] != '\0' && g_auxDsoTable) {
        // The user's own objects are held to the field size class in mode 1 only, whereas the zone
        // passes ask for it every time.
        const bool fieldClassApplies = ViewParams.auxDsoMode == 1;
        for (int32_t i = 0; i < g_auxDsoCount && g_plottedDsoListFull == 0; ++i) {
            const DsoRecord& r = g_auxDsoTable[i].base;
            if (!DsoPassesDisplayFilter(r.identity, r.typeByte, fieldClassApplies))
                continue;
            const float ra = static_cast<float>(r.ra / 100.0);
            const int32_t dec = r.dec / 10;
            if (!DecInsideWindow(dec))
                continue;
            const bool raInside = wraps ? (ra <= ChartState.visibleRaMax || ra >= ChartState.visibleRaMin)
                                        : (ra >= ChartState.visibleRaMin && ra <= ChartState.visibleRaMax);
            if (!raInside)
                continue;
            int32_t x = 0;
            int32_t y = 0;
            ProjectToChartUnclipped(ra, dec, &x, &y);
            if (!InsideChart(x, y))
                continue;
            (void)AppendPlotted(&n, ListedIdentity(r.identity, kPlotAuxiliary, i), x, y, DsoSizeKey(r, false));
        }
    }

    // Steps 4 and 5: the primary and MAC tables through their zone indexes.
    if (ViewParams.showPrimaryDsos != 0 && g_dsoTable && g_dsoCount > 0) {
        if (!ZonePass(dc, device, kPlotPrimary, g_dsoTable.get(), g_dsoCount, g_dsoZoneIndex,
                      kDsoFileRecordSize, &n, &pollCounter)) {
            // After Esc the collected objects are not sorted or drawn; what was drawn directly
            // stays on the chart.
            EndCall(dc);
            return;
        }
    }
    if (GlobalParams.showAnonymousCatalogue != 0 && g_macTableLoaded != 0 && g_macTable && g_macCount > 0) {
        if (!ZonePass(dc, device, kPlotMac, g_macTable.get(), g_macCount, g_macZoneIndex, kMacFileRecordSize,
                      &n, &pollCounter)) {
            EndCall(dc);
            return;
        }
    }

    // Steps 6 and 7: sort and draw the listed objects, largest first.
    g_plottedDsoCount = n;
    if (n > 0)
        SortPlottedDsosBySize(0, n - 1);
    for (int32_t k = n - 1; k >= 0; --k) {
        // Two steps: the sorted key gives the index, and the index gives the entry with its
        // identity and chart position.
        const PlottedDsoEntry& entry = g_plottedDsos[g_plottedDsoSortKeys[k].index];
        int32_t table = kPlotPrimary;
        const DsoRecord* r = FindPlottedDsoRecord(entry.identity, &table);
        if (r != nullptr)
            DrawRecordSymbol(dc, entry.x, entry.y, *r, table, entry.identity, device);
    }
    EndCall(dc);
}
