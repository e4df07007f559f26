// Nebula outlines and their label list.
#include "deepsky/nebula_layer.h"

#include <cstdlib>
#include <limits>

#include "chart/chart_layers.h"
#include "chart/program_file_watch.h"
#include "chart/projection.h"
#include "chart/symbol_painters.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "platform/byte_io.h"
#include "platform/device_context.h"
#include "platform/file_lookup.h"
#include "platform/message_box.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

// Draws the nebula outlines of one chart pass and rebuilds the label list beside them.
// DrawNebulaContours keeps a copy of the file in memory, reads its headers in order, lets
// NebulaObjectShown test the object behind a header, and hands what passes to DrawNebulaContour.
// That function culls, projects and draws the outline and fills the slot at g_nebulaLabelCount.
// The caller advances the count when 1 comes back, so the two functions must agree on which slot
// is open.
NebulaLabelEntry g_nebulaLabels[kNebulaLabelCapacity];
int32_t g_nebulaLabelCount = 0;

namespace {

constexpr char kHeaderErrorText[] = "Error reading nebula file header.";
constexpr int32_t kFilterModeAuto = 0;
constexpr int32_t kFilterModeGroups = 2;

// True when an odd number of the three flips is in effect: invert with south-up cancel out, and
// adding mirror to both gives true again.
bool TurnedXorMirrored()
{
    const bool turned = (ChartState.invert != 0) != (ChartState.orientationMode == kSouthUp);
    return turned != (ChartState.mirror != 0);
}

// The header's box against the visible window.
bool OutlineBoxVisible(const NebulaContourHeader& h)
{
    // Header declinations are stored in tens of the window's unit and right ascensions in threes,
    // hence the factors. A box that just touches the window's edge still counts as visible.
    if (h.decLow * 10 > ChartState.visibleDecMax || h.decHigh * 10 < ChartState.visibleDecMin)
        return false;
    const int32_t r1 = h.raLow * 3;
    const int32_t r2 = h.raHigh * 3;
    const float raMin = ChartState.visibleRaMin;
    const float raMax = ChartState.visibleRaMax;
    const bool windowWraps = raMin > raMax;
    // A window with raMin above raMax runs through 0h. With a window from 85000 to 1000, a box
    // from 600 to 900 is visible because 600 <= 1000, although it lies below raMin.
    if (r1 < r2) {
        if (!windowWraps)
            return !(r1 > raMax || r2 < raMin);
        return r1 <= raMax || r2 >= raMin;
    }
    // Here the box itself runs through 0h, from r1 up and on to r2. Equal edges land here too, so
    // such a box is never culled by right ascension.
    if (!windowWraps)
        return r1 <= raMax || r2 >= raMin;
    // Box and window both contain 0h, so they must overlap.
    return true;
}

// Clears the whole slot first, because slots are reused from pass to pass and would keep old label
// places. The count must be below the capacity on entry and is not advanced here.
NebulaLabelEntry& StartLabelEntry(const NebulaContourHeader& h)
{
    NebulaLabelEntry& entry = g_nebulaLabels[g_nebulaLabelCount];
    entry = NebulaLabelEntry{};
    entry.designation = h.designation;
    entry.identity = h.identity;
    return entry;
}

Brush OutlineBrush(int device, COLORREF typeColour)
{
    // With any sky image shown the outline stays unfilled on every device, so the picture is not
    // painted over. On the screen, night vision suppresses the fill as well.
    const bool anyImage = g_realSkyImageShown || g_dssFileImageShown || g_dssNetImageShown;
    const bool fill = StyleSet.symbols[device][kElementNebulaContour].filled != 0;
    if (device == kDeviceScreen) {
        if (fill && !ViewParams.nightVision && !anyImage)
            return SolidBrush(typeColour);
        return kNullBrush;
    }
    if (anyImage || !fill)
        return kNullBrush;
    const bool blackAndWhite = (device == kDevicePrinter && !GlobalParams.printColour) ||
                               (device == kDeviceClipboard && !GlobalParams.clipboardColourChart);
    return SolidBrush(blackAndWhite ? UiColours.lightGrey : typeColour);
}

}  // namespace

// Clamps where a plain cast would wrap: 68000 becomes 32767, not 2464.
int16_t SaturateInt16(int64_t value)
{
    if (value > std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    if (value < std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(value);
}

int32_t NebulaTypeElement(char outlineType)
{
    switch (outlineType) {
    case 'R':
        return 23;
    case 'S':
        return 8;
    case 'P':
        return 7;
    case 'G':
        return 0;
    default:
        return 22;
    }
}

// Filters by the table record that the identity points to, not by the header's own bits, since the
// catalogue and list flags tested here are those of the record.
int NebulaObjectShown(uint32_t identity)
{
    const uint32_t index = DsoRecordNumberOf(identity);
    // The count is checked for being positive before the cast, as a negative one would turn into a
    // huge unsigned limit.
    if (!g_dsoTable || g_dsoCount <= 0 || index >= static_cast<uint32_t>(g_dsoCount))
        return 0;
    const DsoRecord& r = g_dsoTable[index];
    if (!(r.identity & kIdCatalogueOn))
        return 0;
    // The range check must come first because type indexes the filter arrays.
    const int32_t type = DsoTypeOf(r.typeByte);
    if (type < 0 || type >= kDsoTypeCount || !ViewParams.dsoTypeFilter[type])
        return 0;
    // One group bit in common with the mask is enough to pass.
    if (ViewParams.dsoFilterMode == kFilterModeGroups && ((r.flags >> kFlagsGroupShift) & ViewParams.auxDsoFilterMode) == 0)
        return 0;
    const int32_t displayClass = DsoDisplayClassOf(r.identity);
    if ((g_plotListedDsosOnly || ViewParams.singleTargetMode) &&
        (displayClass == 0 || !(r.identity & kIdOnList)))
        return 0;
    // A magnitude of 0 is not compared with the limits; the switch for the type decides instead.
    if (r.magnitude == 0) {
        if (!ViewParams.dsoTypeShown[type])
            return 0;
    } else if (r.magnitude < ViewParams.dsoFilterLow || r.magnitude > ViewParams.dsoFilterHigh) {
        return 0;
    }
    if (displayClass == 0)
        return 0;
    // In this mode a class 8 object disappears once g_fieldSizeClass reaches 9.
    if (ViewParams.dsoFilterMode == kFilterModeAuto && displayClass < g_fieldSizeClass)
        return 0;
    return 1;
}

// Each return of 0 comes before StartLabelEntry, so a rejected outline leaves the open slot
// untouched for the next one.
int DrawNebulaContour(DeviceContext* dc, std::FILE* file, const NebulaContourHeader& h, int device)
{
    if (g_nebulaLabelCount < 0 || g_nebulaLabelCount >= kNebulaLabelCapacity)
        return 0;
    if (!OutlineBoxVisible(h))
        return 0;
    if (g_realSkyImageShown && GlobalParams.realSkyHideDsoSymbols) {
        // Hidden under the image, but still listed so the picker knows it.
        StartLabelEntry(h);
        return 1;
    }
    // The count comes from the file and controls the writes into the point arrays below, so it
    // must be bounded before anything is read.
    if (h.pointCount <= 0 || h.pointCount > kPolygonPointCapacity)
        return 0;
    static NebulaPoint points[kPolygonPointCapacity];
    if (ReadNebulaPoints(file, h.pointOffset, h.pointCount, points) != kNebulaOk)
        return 0;
    DcPoint polygon[kPolygonPointCapacity];
    for (int32_t i = 0; i < h.pointCount; ++i) {
        int32_t x = 0;
        int32_t y = 0;
        ProjectToChartUnclipped(points[i].ra, points[i].dec, &x, &y);
        g_polygonPoints[i] = PolygonPoint{x, y};
        polygon[i] = DcPoint{x, y};
    }
    const int32_t element = NebulaTypeElement(h.outlineType);
    dc->SelectPen(ElementPen(device, element));
    dc->SelectBrush(OutlineBrush(device, ElementColour(device, element)));
    dc->Polygon(polygon, h.pointCount);

    NebulaLabelEntry& entry = StartLabelEntry(h);
    const bool typeS = h.outlineType == 'S';
    // A negative labelRa means no label, and the entry then keeps kNoNebulaLabel as its place.
    const bool labelled = h.labelRa >= 0.0f &&
                          (typeS ? ViewParams.dsoLabelCatalog[kDsoSupernovaRemnant]
                                 : ViewParams.dsoLabelCatalog[kDsoBrightNebula]);
    if (labelled)
        ProjectToChartUnclipped(h.labelRa, h.labelDec, &entry.x, &entry.y);
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    // Orientation decides which corner lands left or on top, so the differences below go through
    // llabs while the centre keeps its sign.
    ProjectToChartUnclipped(static_cast<float>(h.raLow * 3), h.decLow * 10, &x1, &y1);
    ProjectToChartUnclipped(static_cast<float>(h.raHigh * 3), h.decHigh * 10, &x2, &y2);
    // The sum is taken in 64 bits and halved before saturation. Corners at 100 and -60 give centre
    // 20 and half width 80.
    entry.centreX = SaturateInt16((static_cast<int64_t>(x1) + x2) / 2);
    entry.centreY = SaturateInt16((static_cast<int64_t>(y1) + y2) / 2);
    entry.halfWidth = SaturateInt16(std::llabs(static_cast<int64_t>(x2) - x1) / 2);
    entry.halfHeight = SaturateInt16(std::llabs(static_cast<int64_t>(y2) - y1) / 2);

    // Puts stock objects back so the outline's pen and fill do not stay selected for later
    // drawing.
    dc->SelectBrush(kNullBrush);
    dc->SelectPen(kWhitePen);
    return 1;
}

void DrawNebulaContours(DeviceContext* dc, int device)
{
    const int d = (device >= 0 && device <= 2) ? device : 0;
    // The list describes this pass only, even when the file cannot be read.
    g_nebulaLabelCount = 0;
    // The outlines are read on every redraw, header by header with a seek
    // each; the file is small, so it is kept in memory and read again only
    // when it changes, and the pass reads the copy through a memory stream.
    static ProgramFileWatch watch(kNebulaFileName);
    static std::vector<uint8_t> bytes;
    static bool readable = false;
    // A failed read leaves readable false, so later passes return without a message until the
    // watch reports a change.
    if (watch.Changed()) {
        bytes.clear();
        readable = !watch.path().empty() && ReadWholeFile(watch.path(), &bytes);
    }
    if (!readable)
        return;
    // The stream reads straight from bytes, which must therefore stay unchanged until fclose. An
    // empty buffer takes the error path.
    std::FILE* file = bytes.empty() ? nullptr : fmemopen(bytes.data(), bytes.size(), "rb");
    if (file == nullptr) {
        (void)ShowMessage(kHeaderErrorText, kButtonsOk, kIconError);
        return;
    }
    int16_t count = 0;
    if (ReadNebulaCount(file, &count) != kNebulaOk) {
        std::fclose(file);
        (void)ShowMessage(kHeaderErrorText, kButtonsOk, kIconError);
        return;
    }
    dc->SelectFont(g_deviceFonts[d].font[kFontDsoName]);
    dc->SetTextColor(ElementColour(d, kColourDsoName));
    dc->SetTextAlign(TurnedXorMirrored() ? kTaRight : kTaBaseline);
    dc->SetBkMode(kTransparent);
    dc->SetPolyFillMode(kWinding);
    g_nebulaLabelCount = 0;
    for (int32_t i = 0; i < count; ++i) {
        NebulaContourHeader header;
        // A bad header ends the pass, but outlines already drawn keep their entries and stay
        // counted.
        if (ReadNebulaHeader(file, i, &header) != kNebulaOk) {
            std::fclose(file);
            (void)ShowMessage(kHeaderErrorText, kButtonsOk, kIconError);
            return;
        }
        if (!NebulaObjectShown(header.identity))
            continue;
        // At full capacity the loop goes on reading headers without drawing, so a bad header
        // further on still raises the message.
        if (g_nebulaLabelCount < kNebulaLabelCapacity && DrawNebulaContour(dc, file, header, d))
            ++g_nebulaLabelCount;
    }
    std::fclose(file);
}

void ResetNebulaLayerDefaults()
{
    for (NebulaLabelEntry& e : g_nebulaLabels)
        e = NebulaLabelEntry{};
    g_nebulaLabelCount = 0;
}
