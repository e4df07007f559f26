// The user data layer.
#include "deepsky/user_data_draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "chart/star_painters.h"
#include "chart/symbol_painters.h"
#include "deepsky/dso_labels.h"
#include "deepsky/user_data_import.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/style_tables.h"

// Draws the objects of one user data file on the chart and records where each landed. A pass over
// the file's table keeps the records inside the visible window and the chart, appending their
// positions to the shared plotted list. A second pass draws the symbols by falling major axis and
// stores a label distance for each, which the last pass uses to place the designations. The
// drawing reads the style tables, chart state and per-device scales, and it updates the shared
// symbol outline colour. The chart reaches this code through hooks that have to be connected
// first.
PlottedUserDataEntry g_plottedUserData[kPlottedUserDataCapacity];
int32_t g_plottedUserDataCount = 0;

namespace {

constexpr float kMagnitudeKnownBelow = 99.0f;
constexpr int32_t kNoMagnitudeLimit = -99;
constexpr int32_t kDoubleUnknownMag = 120;     // 12.0 mag
constexpr int32_t kVariableUnknownMag = 110;   // 11.0 mag
constexpr int32_t kFaintestSizedMag = 150;
constexpr int32_t kDoubleSmallestClassGap = 5; // double symbols stay at least class n - 5
constexpr float kDoubleDiscMargin = 2.0f;
constexpr float kNoMinorAxis = 0.0001f;
constexpr float kGalaxyAspect = 0.7f;
constexpr uint8_t kUnsetAngleDrawnAs = 90;
constexpr int32_t kLargestGalaxyStyle = 2;
// Label starts beyond this are off every device (its coordinates are 16-bit).
constexpr int32_t kLabelStartLimit = 16383;

// The result indexes the per-device tables, so an unknown device falls back to 0, which is drawn
// by the non-hardcopy path.
int ValidDevice(int device) { return (device >= 0 && device <= 2) ? device : 0; }

// A float distance in device units, truncated and kept inside a range no
// chart reaches, so a huge axis cannot overflow the conversion.
int32_t Units(float v)
{
    // Only NaN differs from itself. The clamp below would let it through, and converting it to an
    // integer is undefined.
    if (!(v == v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, -1.0e6f, 1.0e6f));
}

// Axis in tenths of the size unit for the label offset; 32 bits, since a
// 2-degree object in arc seconds already needs 72000.
uint32_t AxisTenths(float axis)
{
    const double tenths = std::trunc(static_cast<double>(axis) * 10.0);
    // Written as a negated test so that NaN ends up here together with zero and negative axes.
    // Larger values lose their fraction, so 2.57 gives 25.
    if (!(tenths > 0.0))
        return 0;
    return tenths >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(tenths);
}

int32_t LabelGap(int device) { return Units(g_labelOffsetByDevice[device] * g_devicePxPerMm[device]); }

struct LabelStyle {
    int32_t font;
    int32_t colour;
};

LabelStyle LabelStyleOf(int32_t style)
{
    switch (style) {
    case kUdStyleDoubleStar:
        return {kFontDoubleStar, kColourDoubleStarLabel};
    case kUdStyleVariable:
        return {kFontGcvs, kColourGcvsLabel};
    case kUdStyleSuspectedVariable:
        return {kFontNsv, kColourNsvLabel};
    case kUdStyleStar:
    case kUdStyleA2Star:
        return {kFontCommonName, kColourCommonName};
    default:
        return {kFontDsoName, kColourDsoName};
    }
}

// When the minimum exceeds the maximum, the window runs across the zero point of right ascension,
// and either side is enough. With 23 to 1, both 23.5 and 0.5 are inside and 12 is not.
bool RaInsideWindow(float ra)
{
    if (ChartState.visibleRaMin > ChartState.visibleRaMax)
        return ra <= ChartState.visibleRaMax || ra >= ChartState.visibleRaMin;
    return ra >= ChartState.visibleRaMin && ra <= ChartState.visibleRaMax;
}

// The pens and brush of one file, selected again before every object.
struct FilePens {
    Pen stylePen;
    Pen thinPen;
    Brush brush;
    bool starStyle;
    void Select(DeviceContext* dc) const
    {
        dc->SelectPen(starStyle ? thinPen : stylePen);
        dc->SelectBrush(brush);
    }
};

// Star-disc class of a magnitude (tenths) between 0 and highest.
int32_t SizeClass(int device, int32_t m, int32_t highest)
{
    const int32_t n = g_starSizeClassCount[device];
    // Higher classes are for fainter stars. With 10 classes and a base of 60, m = 43 gives 9 - 17
    // / 10 = 8, while m = 75 gives 10 and is held at 9 if that is the highest allowed.
    const int32_t k = n - 1 - (g_starSizeBaseMag - m) / 10;
    // The inner max keeps the bounds in order when the caller's limit is negative, as n - 5 is for
    // fewer than five classes. std::clamp needs a lower bound not above the upper one.
    return std::clamp(k, 0, std::max(0, highest));
}

// Draws one object; returns the label distance d.
int32_t DrawObject(DeviceContext* dc, int device, const UserDataDefinition& d, const UserDataRecord& r, int32_t x,
                   int32_t y, int32_t m, uint8_t p, COLORREF c)
{
    const int32_t style = d.styleIndex;
    const SymbolStyle& symbol = StyleSet.symbols[device][style];
    const float pxPerMm = g_devicePxPerMm[device];
    const int32_t n = g_starSizeClassCount[device];
    if (style == kUdStyleDoubleStar || style == kUdStyleVariable || style == kUdStyleSuspectedVariable) {
        const bool isDouble = style == kUdStyleDoubleStar;
        // This has to come before the clamp, which would otherwise turn an unknown magnitude into
        // 0, a very bright star.
        if (m < kNoMagnitudeLimit)
            m = isDouble ? kDoubleUnknownMag : kVariableUnknownMag;
        m = std::clamp(m, 0, kFaintestSizedMag);
        float radius = symbol.size * pxPerMm / 2.0f;
        int filled = symbol.filled;
        // A double star drawn with another shape gets an open symbol two units wider in radius
        // than the star disc of its magnitude. With 10 classes the class is at most 5, so faint
        // doubles do not shrink any further.
        if (isDouble && symbol.shape != kShapeDblStar) {
            const int32_t k = SizeClass(device, m, n - kDoubleSmallestClassGap);
            radius = static_cast<float>(g_starRadiusPx[device][k]) + kDoubleDiscMargin;
            filled = 0;
        }
        return DrawChartSymbol(dc, x, y, symbol.shape, filled, radius, radius, m, kNoPositionAngle, c, device) +
               LabelGap(device);
    }
    if (style == kUdStyleStar || style == kUdStyleA2Star) {
        const int32_t k = SizeClass(device, m, n - 1);
        int radius = 0;
        // Each painter returns the radius it drew, and the label starts one gap beyond that.
        // Hardcopy devices use the installed painter if there is one and the plain one otherwise.
        if (device == 0)
            radius = DrawStarDisc(dc, x, y, m, k, c, 1);
        else if (g_hardcopyStarPainter != nullptr)
            radius = g_hardcopyStarPainter(dc, x, y, m, k, c, 1, 0, device);
        else
            radius = DrawPlainHardcopyStar(dc, x, y, m, k, c, 1, 0, device);
        return radius + LabelGap(device);
    }

    // The deep-sky kinds: sized by the axes, never below the style's size.
    const float s = symbol.size * pxPerMm / 2.0f;
    float a = s;
    float b = s;
    if (style != kUdStyleQuasar) {
        static constexpr float kUnitArcsec[3] = {60.0f, 1.0f, 3600.0f};
        // sizeUnits indexes the table directly and must be 0, 1 or 2. A major axis of 10 with
        // units 0 gives a half axis of 5 * 60 = 300 arc seconds, which the device scale then turns
        // into pixels.
        const float f = kUnitArcsec[d.sizeUnits];
        a = r.majorAxis / 2.0f * f * g_devicePxPerArcsec[device];
        // A missing minor axis makes the object round. It copies the major half axis before the
        // minimum sizes below are applied.
        b = r.minorAxis < kNoMinorAxis ? a : r.minorAxis / 2.0f * f * g_devicePxPerArcsec[device];
        if (symbol.shape == kShapePlanetary) {
            a = std::max(a, s);
            b = std::max(b, s);
        } else if (style <= kLargestGalaxyStyle) {
            // A galaxy smaller than the style's size loses its own proportions and gets a standard
            // ellipse. With s = 6, half axes 4 and 1 become 6 and 4.2, while 20 and 3 become 20
            // and 6.
            if (s > a) {
                a = s;
                b = kGalaxyAspect * s;
            } else {
                b = std::max(b, s);
            }
        } else {
            a = std::max(a, s);
            b = std::max(b, s);
        }
    }
    // This value stands when the object reaches the symbol limit: no symbol is drawn, and the
    // label goes at the half major axis without the extra gap.
    int32_t distance = Units(a);
    if (a < kUserDataSymbolLimit && b < kUserDataSymbolLimit) {
        // Over a sky image the symbol is left unfilled, so that it does not hide the picture.
        const bool imageUnder = g_realSkyImageShown != 0 || g_dssFileImageShown != 0 || g_dssNetImageShown != 0;
        (void)DrawChartSymbol(dc, x, y, symbol.shape, imageUnder ? 0 : symbol.filled, a, b, kNoMagnitude, p, c,
                              device);
        float offset = 0.0f;
        ComputeDsoLabelOffset(style, AxisTenths(r.majorAxis), AxisTenths(r.minorAxis), p, d.sizeUnits, &offset,
                              device);
        distance = Units(offset) + LabelGap(device);
    }
    return distance;
}

}  // namespace

// Call this for the first enabled file before the others, since that call empties the plotted list
// and later files append to it. An index outside the definitions, or a file whose table is not
// present, draws nothing.
void DrawUserDataObjects(DeviceContext* dc, int device, int fileIndex)
{
    device = ValidDevice(device);
    if (fileIndex < 0 || fileIndex >= g_userDataDefinitionCount ||
        fileIndex >= static_cast<int>(g_userDataDefinitions.size()) || fileIndex >= kUserDataMaxDefinitions)
        return;
    // The reset comes before the check for a present table, so the old list is dropped even when
    // the first enabled file has no records to draw.
    if (fileIndex == FirstEnabledUserDataIndex())
        g_plottedUserDataCount = 0;
    const UserDataTable& table = g_userDataRecords[fileIndex];
    if (!table.present)
        return;
    const UserDataDefinition& d = g_userDataDefinitions[static_cast<size_t>(fileIndex)];
    const int32_t style = std::clamp(d.styleIndex, 0, kSymbolElementCount - 1);
    const COLORREF c = StyleSet.colours[device][style == kUdStyleStar ? kColourStarInForce : style];

    // The outline colour of filled symbols follows the background.
    const bool blackBackground = device == 0 || GlobalParams.printBlackBackground != 0;
    // This changes the shared style table and symbol pen, and both keep the new colour after the
    // return. Device 0 counts as black whatever the print setting says.
    StyleSet.colours[device][kColourSymbolOutline] = blackBackground ? kPaletteBlack : kPaletteWhite;
    g_symbolPen.colour = StyleSet.colours[device][kColourSymbolOutline];
    const SymbolStyle& symbol = StyleSet.symbols[device][style];
    const FilePens pens{Pen{symbol.penStyle, symbol.penWidth, c}, SolidPen(1, c), SolidBrush(c),
                        style == kUdStyleStar || style == kUdStyleA2Star};

    const LabelStyle labelStyle = LabelStyleOf(style);
    // The text height is measured in the selected font, so the label font has to be set before the
    // extent is taken. Half of it centres the labels vertically on their objects.
    dc->SelectFont(g_deviceFonts[device].font[labelStyle.font]);
    const int32_t half = dc->GetTextExtent("1").height() / 2;

    // The visible objects, listed in table order.
    struct Visible {
        size_t index;
        int32_t x, y, m, distance;
        uint8_t p;
    };
    std::vector<Visible> visible;
    for (size_t i = 0; i < table.records.size(); ++i) {
        const UserDataRecord& r = table.records[i];
        const float ra = static_cast<float>(r.ra / 100.0);
        // Rounds to the nearest ten, halves away from zero: 125 gives 13 and -125 gives -13.
        // Integer division truncates toward zero, hence the separate offset for each sign.
        const int32_t dec = r.dec > 0 ? (r.dec + 5) / 10 : (r.dec - 5) / 10;
        if (dec < ChartState.visibleDecMin || dec > ChartState.visibleDecMax || !RaInsideWindow(ra))
            continue;
        int32_t x = 0;
        int32_t y = 0;
        ProjectToChartUnclipped(ra, dec, &x, &y);
        if (!InsideChart(x, y))
            continue;
        int32_t m = kNoMagnitude;
        // Magnitudes become tenths, so 8.2 gives 82. The lower bound keeps a hugely negative value
        // within what the conversion can hold.
        if (r.mag1 < kMagnitudeKnownBelow)
            m = static_cast<int32_t>(std::max(r.mag1 * 10.0f + 0.5f, static_cast<float>(kNoMagnitude)));
        const uint8_t p = r.positionAngle == kUserDataNoPositionAngle ? kUnsetAngleDrawnAs : r.positionAngle;
        visible.push_back(Visible{i, x, y, m, 0, p});
        // Once the list is full, further objects are still drawn but no longer recorded. The entry
        // keeps the file index, record index and file offset, which lead from a chart position
        // back to the record.
        if (g_plottedUserDataCount >= 0 && g_plottedUserDataCount < kPlottedUserDataCapacity) {
            g_plottedUserData[g_plottedUserDataCount++] =
                PlottedUserDataEntry{static_cast<int16_t>(x), static_cast<int16_t>(y), fileIndex,
                                     static_cast<int32_t>(i), r.fileOffset};
        }
    }

    // Symbols largest first, as the deep-sky layer draws them, so that a
    // large filled symbol never covers a smaller one; then every label, so
    // that no symbol drawn later covers a label.
    std::vector<size_t> order(visible.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    // The sort moves positions within visible rather than the entries, so the labels still follow
    // table order. Major axes 5, 20, 5 give the order 1, 0, 2, with equal sizes staying in table
    // order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return table.records[visible[a].index].majorAxis > table.records[visible[b].index].majorAxis;
    });
    for (size_t k : order) {
        Visible& v = visible[k];
        pens.Select(dc);
        // The distance is known only after the symbol has been sized, so it is stored here for the
        // label pass.
        v.distance = DrawObject(dc, device, d, table.records[v.index], v.x, v.y, v.m, v.p, c);
    }
    // Left and top alignment make the text position the label's upper left corner, which is what
    // the distance and half-height offsets assume.
    dc->SetTextAlign(kTaLeft | kTaTop);
    dc->SetBkMode(kTransparent);
    dc->SelectFont(g_deviceFonts[device].font[labelStyle.font]);
    dc->SetTextColor(StyleSet.colours[device][labelStyle.colour]);
    // On the printer the labels may run into the margin right of the chart.
    SelectPrintClipRegion(dc, device, true);
    for (const Visible& v : visible) {
        const UserDataRecord& r = table.records[v.index];
        // The sum is tested in 32 bits before it reaches the text call. A distance of 1000000 from
        // a huge axis skips the label instead of wrapping round onto the chart.
        if (r.designation[0] != '\0' && v.x + v.distance <= kLabelStartLimit)
            dc->TextOut(v.x + v.distance, v.y - half, r.designation);
    }
    // Ends the wider clip region set before the labels, so that it does not carry over to later
    // drawing.
    SelectPrintClipRegion(dc, device, false);
    dc->SelectPen(kNullPen);
    dc->SelectBrush(kNullBrush);
}

// The hooks read the globals each time they are called, so they can be connected before any user
// data is loaded.
void ConnectUserDataLayerHooks()
{
    ChartLayerHooksRecord& h = g_chartLayerHooks;
    h.userDataEnabledCount = [] { return static_cast<int>(g_userDataEnabledCount); };
    h.userDataDefinitionCount = [] { return static_cast<int>(g_userDataDefinitionCount); };
    // An index outside the definitions reports 0, and so does an enabled value other than exactly
    // 1.
    h.userDataEnabled = [](int i) {
        return i >= 0 && i < static_cast<int>(g_userDataDefinitions.size()) &&
                       g_userDataDefinitions[static_cast<size_t>(i)].enabled == 1
                   ? 1
                   : 0;
    };
    h.drawUserDataObjects = DrawUserDataObjects;
}
