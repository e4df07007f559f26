// Deep-sky labels: placing, the two label passes and the label offset of a
// symbol.
#include "deepsky/dso_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "chart/symbol_painters.h"
#include "deepsky/designation_codec.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_plotter.h"
#include "deepsky/dso_tables.h"
#include "deepsky/nebula_layer.h"
#include "platform/device_context.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

// Both label passes share this list: DrawDsoLabels empties it, DrawLabel appends to it, and
// PlaceDsoLabel scans it for collisions. A label therefore gives way to those drawn before it in
// the same call, never to later ones.
PlacedLabelRect g_placedLabels[kPlacedLabelCapacity];
int32_t g_placedLabelCount = 0;

namespace {

constexpr double kDegToRadLabel = 0.017453292519943;
// cos 89° is 0.01745 and still passes, so the floor catches angles within just under one degree of
// 90.
constexpr float kCosineFloor = 0.017f;     // below: the symbol counts as lying east-west
constexpr float kTiltMinimum = 5.0f;       // half axes below this many units are not tilted
constexpr int32_t kNoAngleDefault = 90;

int ValidDevice(int device) { return (device >= 0 && device <= 2) ? device : 0; }

int16_t Saturate16(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

// A float distance to whole device units, truncated and held inside a range
// no chart reaches, so a huge symbol cannot overflow the conversion.
int32_t TruncUnits(float v)
{
    // NaN is the one value unequal to itself. It would pass through the clamp, and converting it
    // to an integer is undefined.
    if (!(v == v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, -1.0e6f, 1.0e6f));
}

bool FarOut(int32_t x, int32_t y)
{
    return std::abs(x) >= kLabelFarLimit || std::abs(y) >= kLabelFarLimit;
}

// South Up not inverted, or North Up inverted: the chart is upside down.
bool ChartTurned()
{
    return (ChartState.orientationMode == kSouthUp && ChartState.invert == 0) ||
           (ChartState.orientationMode == kNorthUp && ChartState.invert != 0);
}

void SelectLabelStyle(DeviceContext* dc, int device)
{
    dc->SelectFont(g_deviceFonts[device].font[kFontDsoName]);
    dc->SetTextColor(ElementColour(device, kColourDsoName));
    dc->SetBkMode(kTransparent);
    dc->SetTextAlign(kTaLeft | kTaTop);
}

void DrawLabel(DeviceContext* dc, const std::string& text, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The text is drawn from its top edge while y is the vertical centre, hence the half height.
    // The centre is what gets recorded, because PlaceDsoLabel compares centres.
    dc->TextOut(x, y - height / 2, text);
    RecordPlacedLabel(x, y, width);
}

// The moved-label entry of a primary or MAC object, or -1.
int32_t FindMovedLabel(const DsoRecord& r, bool mac)
{
    // Without the hooks the result is -1, which sends the caller on to automatic placement.
    if (g_dsoHooks.movedLabelCount == nullptr || g_dsoHooks.movedLabelDesignation == nullptr)
        return -1;
    const int32_t count = g_dsoHooks.movedLabelCount();
    for (int32_t i = 0; i < count; ++i) {
        const PackedDesignation d = g_dsoHooks.movedLabelDesignation(i);
        if (mac && d.catalogue() != kCatMac)
            continue;
        if (d == r.designation)
            return i;
    }
    return -1;
}

// The designation a contour is labelled with: the current primary of its
// object, which the label priority may have changed since nebulae.bin was
// written, else the one stored with the contour.
PackedDesignation ContourDesignation(const NebulaLabelEntry& e)
{
    const uint32_t n = DsoRecordNumberOf(e.identity);
    // Auxiliary and MAC identities do not number records of g_dsoTable, so they keep the stored
    // designation, as does a number past the end of the table.
    if ((e.identity & (kIdAuxiliary | kIdMac)) == 0 && g_dsoTable && n < static_cast<uint32_t>(g_dsoCount))
        return g_dsoTable[n].designation;
    return e.designation;
}

void ContourLabels(DeviceContext* dc, int device)
{
    SelectLabelStyle(dc, device);
    if (ViewParams.showDsoLabels == 0 || ViewParams.dsoLabelAllMags == 0)
        return;
    // Turning and mirroring each swap left and right, so together they cancel: a turned, mirrored
    // chart has its labels on the right again.
    const bool leftOfAnchor = ChartTurned() != (ChartState.mirror != 0);
    const int32_t gap = static_cast<int32_t>(3.0f * g_screenScale);
    const int32_t count = std::clamp(g_nebulaLabelCount, 0, kNebulaLabelCapacity);
    for (int32_t i = 0; i < count; ++i) {
        const NebulaLabelEntry& e = g_nebulaLabels[i];
        if (e.x == kNoNebulaLabel || e.y == kNoNebulaLabel)
            continue;
        char text[kDesignationTextSize];
        DecodeDesignation(ContourDesignation(e), text, ViewParams.dsoSuppressNgcPrefix);
        const QSize extent = dc->GetTextExtent(text);
        const int32_t w = extent.width();
        const int32_t h = extent.height() + 1;
        // Text is left-aligned, so a label on the left must start a full width earlier. With e.x
        // 100, w 40 and gap 3 it runs from 57 to 97; on the right it starts at 103.
        const int32_t x0 = leftOfAnchor ? e.x - w - gap : e.x + gap;
        int32_t x = 0;
        int32_t y = 0;
        PlaceDsoLabel(x0, e.y, w, h, &x, &y);
        if (FarOut(x, y))
            continue;
        DrawLabel(dc, text, x, y, w, h);
    }
}

void ObjectLabels(DeviceContext* dc, int device)
{
    SelectLabelStyle(dc, device);
    const int32_t gap = TruncUnits(g_labelOffsetByDevice[device] * g_devicePxPerMm[device]);
    const int32_t count = std::clamp(g_plottedDsoCount, 0, kPlottedDsoCapacity);
    for (int32_t i = 0; i < count; ++i) {
        const PlottedDsoEntry& entry = g_plottedDsos[i];
        if ((entry.identity & kIdOutline) != 0 || (entry.identity & kIdLabelShown) == 0 || entry.x < 0)
            continue;
        int32_t table = kPlotPrimary;
        const DsoRecord* r = FindPlottedDsoRecord(entry.identity, &table);
        if (r == nullptr)
            continue;
        const char* auxText = nullptr;
        // auxText stays null for the other tables, which makes DsoLabelText decode the record's
        // packed designation instead.
        if (table == kPlotAuxiliary)
            auxText = g_auxDsoTable[DsoRecordNumberOf(entry.identity)].firstDesignation;
        const std::string text = DsoLabelText(*r, auxText);
        if (text.empty())
            continue;
        const bool underlined = (entry.identity & kIdUnderlined) != 0;
        // The font has to be chosen before GetTextExtent measures the text, and again for each
        // object, since the previous one may have left the other font selected.
        dc->SelectFont(g_deviceFonts[device].font[underlined ? kFontDsoNameUnderlined : kFontDsoName]);

        // A moved label skips PlaceDsoLabel and may overlap earlier labels, but it is recorded so
        // that later ones avoid it. When no entry matches or the hook returns 0, control falls
        // through to automatic placement.
        if (table != kPlotAuxiliary && (entry.identity & kIdLabelMoved) != 0 &&
            g_dsoHooks.movedLabelPosition != nullptr) {
            const int32_t moved = FindMovedLabel(*r, table == kPlotMac);
            float ra = 0.0f;
            int32_t dec = 0;
            if (moved >= 0 && g_dsoHooks.movedLabelPosition(moved, &ra, &dec) != 0) {
                int32_t x = 0;
                int32_t y = 0;
                ProjectToChartUnclipped(ra, dec, &x, &y);
                const QSize extent = dc->GetTextExtent(text);
                DrawLabel(dc, text, x, y, extent.width(), extent.height() + 1);
                continue;
            }
        }

        const int32_t pa = r->positionAngle == kDsoNoPositionAngle ? kNoAngleDefault : r->positionAngle;
        float offset = 0.0f;
        ComputeDsoLabelOffset(DsoTypeOf(r->typeByte), r->majorAxis, r->minorAxis, pa,
                              (r->typeByte & kTypeSizeArcsec) != 0 ? kSizeTenthArcsec : kSizeTenthArcmin,
                              &offset, device);
        const int32_t x0 = entry.x + TruncUnits(offset) + gap;
        const int32_t y0 = entry.y;
        if (FarOut(x0, y0))
            continue;
        const QSize extent = dc->GetTextExtent(text);
        const int32_t w = extent.width();
        const int32_t h = extent.height() + 1;
        int32_t x = 0;
        int32_t y = 0;
        PlaceDsoLabel(x0, y0, w, h, &x, &y);
        // Tested a second time because PlaceDsoLabel may have shifted y past the limit.
        if (FarOut(x, y))
            continue;
        DrawLabel(dc, text, x, y, w, h);
    }
}

}  // namespace

void PlaceDsoLabel(int32_t x0, int32_t y0, int32_t width, int32_t height, int32_t* x, int32_t* y)
{
    *x = x0;
    *y = y0;
    int32_t attempt = 0;
    const int32_t count = std::clamp(g_placedLabelCount, 0, kPlacedLabelCapacity);
    for (int32_t k = 0; k < count;) {
        const PlacedLabelRect& r = g_placedLabels[k];
        // Entries hold no height, so the new label's height serves for both. A centre distance of
        // exactly height is free, which is why a move to r.y ± height clears r; horizontally,
        // touching edges do collide.
        const bool collides = std::abs(*y - r.y) < height && *x <= r.x + r.width && r.x <= *x + width;
        if (!collides) {
            ++k;
            continue;
        }
        // Two moves are used up, so the label returns to its start and accepts the overlap. This
        // also bounds the loop, since each move restarts the scan.
        if (attempt == 2) {
            *x = x0;
            *y = y0;
            return;
        }
        // Example with height 12 and start y 100: a label at 95 pushes it down to 107. If one at
        // 110 is then hit, the label leans up, but the second move goes the opposite way, to 122.
        const bool above = *y < r.y;
        if (attempt == 0)
            *y = above ? r.y - height : r.y + height;
        else
            *y = above ? r.y + height : r.y - height;
        ++attempt;
        // The new place may hit an entry already passed, so the scan starts over.
        k = 0;
    }
}

void RecordPlacedLabel(int32_t x, int32_t y, int32_t width)
{
    if (g_placedLabelCount < 0)
        g_placedLabelCount = 0;
    // Once the list is full, further labels are still drawn, but later ones no longer avoid them.
    if (g_placedLabelCount >= kPlacedLabelCapacity)
        return;
    g_placedLabels[g_placedLabelCount++] = PlacedLabelRect{Saturate16(x), Saturate16(y), Saturate16(width)};
}

std::string DsoLabelText(const DsoRecord& record, const char* auxDesignation)
{
    std::string text;
    if (ViewParams.showDsoLabels != 0) {
        if (auxDesignation != nullptr) {
            text = auxDesignation;
        } else {
            char decoded[kDesignationTextSize];
            DecodeDesignation(record.designation, decoded, ViewParams.dsoSuppressNgcPrefix);
            text = decoded;
        }
    }
    // Magnitude 0 means unknown. The value is printed in tenths without a decimal point, so 8.4
    // appears as 84.
    if (ViewParams.dsoLabelMagnitude != 0 && record.magnitude != 0) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(record.magnitude);
    }
    return text;
}

void ComputeDsoLabelOffset(int32_t type, uint32_t majorAxis, uint32_t minorAxis, int32_t positionAngle,
                           int32_t sizeUnit, float* result, int device)
{
    device = ValidDevice(device);
    const float p = g_devicePxPerArcsec[device];
    // Gives half an axis in device units. A tenth of an arc minute is 6 arc seconds, so half of it
    // is 3: an axis of 100 (10 arc minutes) gives 300 arc seconds times p.
    auto half = [&](uint32_t axis) -> float {
        switch (sizeUnit) {
        case kSizeTenthArcsec:
            return axis / 20.0f * p;
        case kSizeTenthDegree:
            return axis / 20.0f * 3600.0f * p;
        default:
            return axis * 3.0f * p;
        }
    };
    float a = half(majorAxis);
    float b = minorAxis == 0 ? a : half(minorAxis);
    const int32_t element = (type >= 0 && type < kSymbolSetSize) ? type : 0;
    const SymbolStyle& style = StyleSet.symbols[device][element];
    // Half the style's size, converted from millimetres; it is the smallest half axis used for the
    // symbol.
    const float s = style.size * g_devicePxPerMm[device] / 2.0f;
    const double angle = (positionAngle + ViewParams.rotationAngle) * kDegToRadLabel;
    // Absolute values suffice because the symbol's horizontal reach is the same for an angle and
    // its mirror image.
    const float c = static_cast<float>(std::fabs(std::cos(angle)));
    const float sn = static_cast<float>(std::fabs(std::sin(angle)));
    switch (style.shape) {
    case kShapeEllipse:
    case kShapeEllBar:
        // An object wholly below the minimum gets a fixed 0.7 axis ratio; otherwise just the minor
        // half axis is raised. With s 10, half axes 8 and 3 become 10 and 7, while 30 and 3 become
        // 30 and 10.
        if (a < s) {
            a = s;
            b = 0.7f * s;
        } else if (b < s) {
            b = s;
        }
        // Blends linearly from b at angle 0, where the major axis is vertical, to a near 90. With
        // a 40, b 20 and angle 60, c is 0.5 and the result 30. Axes equal in whole units count as
        // a circle.
        if (TruncUnits(a) != TruncUnits(b) && c > kCosineFloor && a >= kTiltMinimum)
            *result = a - c * (a - b);
        else
            *result = a;
        return;
    case kShapePlanetary:
        // The addition beyond the radius is capped at the radius itself, so the offset never
        // exceeds 2a.
        a = std::max(a, s);
        *result = a + std::min(a, g_symbolPainterOpt[device] * g_devicePxPerMm[device]);
        return;
    case kShapeRectangle:
    case kShapeRectX:
        // Half the width of the turned rectangle's bounding box: a 40, b 20 and angle 30 give 20 +
        // 17.3 = 37.3.
        a = std::max(a, s);
        b = std::max(b, s);
        *result = (c > kCosineFloor && a >= kTiltMinimum) ? sn * a + c * b : a;
        return;
    case kShapeSaturn:
        a = std::max(a, s);
        *result = a + 1.1f * a;
        return;
    default:
        *result = std::max(a, s);
        return;
    }
}

void DrawDsoLabels(DeviceContext* dc, int device)
{
    device = ValidDevice(device);
    // The reset must come before both passes, or labels from the previous call would push new ones
    // aside. Contours go first, so object labels make way for them.
    g_placedLabelCount = 0;
    ContourLabels(dc, device);
    ObjectLabels(dc, device);
}
