/*
 * Turns mouse positions on the chart into zoom requests, measurements between clicks and moved
 * deep-sky labels. Most state lives in globals: the band corners, the previous click, and the
 * index of the label being dragged. That index is the link between the two label calls:
 * PickDsoLabel sets it and MoveDsoLabel uses it, so a pick has to come first. Positions arrive in
 * view pixels and are converted with ChartToSky where a sky position is needed.
 */
#include "shell/view_gestures.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "chart/chart_layers.h"
#include "chart/coord_utils.h"
#include "chart/projection.h"
#include "chart/readout_strip.h"
#include "chart/render_pass.h"
#include "deepsky/dso_records.h"
#include "deepsky/dso_tables.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/shell_state.h"
#include "ui/shell_hooks.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int32_t kMinZoomBand = 10;            // pixels
constexpr float kSamePointArcsec = 0.05f;       // separations at or below count as the same point
constexpr double kRadToDeg = 1.0 / kDegToRad;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

} // namespace

RubberBandRect::RubberBandRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    g_bandLeft = x1;
    g_bandTop = y1;
    g_bandRight = x2;
    g_bandBottom = y2;
}

void RubberBandRect::Draw(QPainter* painter)
{
    painter->save();
    // This mode inverts the destination and ignores the pen's colour, so the black pen only sets
    // which pixels are touched.
    painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::black, 1));
    // A drag may run in any direction, so the stored corners are sorted here and stay unsorted in
    // the globals.
    const int32_t left = std::min(g_bandLeft, g_bandRight);
    const int32_t right = std::max(g_bandLeft, g_bandRight);
    const int32_t top = std::min(g_bandTop, g_bandBottom);
    const int32_t bottom = std::max(g_bandTop, g_bandBottom);
    // The box's right and bottom edges lie outside it, as every rectangle of the chart.
    if (right - left >= 1 && bottom - top >= 1)
        painter->drawRect(left, top, right - left - 1, bottom - top - 1);
    painter->restore();
}

void RubberBandRect::Move(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    g_bandLeft = x1;
    g_bandTop = y1;
    g_bandRight = x2;
    g_bandBottom = y2;
    if (g_chartViewHwnd != nullptr)
        g_chartViewHwnd->update();
}

void SwapPreviousFieldSize()
{
    // The flip comes before the store, so the new size replaces the older of the two and the other
    // slot keeps the size before it.
    ViewParams.presetToggle = ViewParams.presetToggle == 1 ? 0 : 1;
    if (ViewParams.presetToggle == 0)
        ViewParams.fieldSizeToggleA = ViewParams.fieldSize;
    else
        ViewParams.fieldSizeToggleB = ViewParams.fieldSize;
}

bool BandIsZoom(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return std::abs(right - left) >= kMinZoomBand && std::abs(top - bottom) >= kMinZoomBand;
}

ZoomRequest ZoomFromBand(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t plotWidth,
                         int32_t plotHeight, float oldFieldSize)
{
    ZoomRequest zoom;
    zoom.centreX = Clamp((left + right) / 2, ChartState.plotLeft, ChartState.plotRight);
    zoom.centreY = Clamp((top + bottom) / 2, ChartState.plotTop, ChartState.plotBottom);
    const float dx = static_cast<float>(std::abs(right - left));
    const float dy = static_cast<float>(std::abs(bottom - top));
    const float w = static_cast<float>(plotWidth);
    const float h = static_cast<float>(plotHeight);
    // On an 800 x 600 plot with a field of 36000, a 400 x 150 band covers 0.5 of the width and
    // 0.25 of the height, so the width decides and the field becomes 18000. Both plot sizes must
    // be nonzero.
    zoom.fieldSize = dy / h >= dx / w ? oldFieldSize * dy / h : oldFieldSize * dx / w;
    return zoom;
}

float ClickPositionAngle(float ra0, int32_t dec0, float ra, int32_t dec, float separation)
{
    // Besides giving coincident points a defined angle, this keeps sin(s) below from being zero.
    if (separation <= kSamePointArcsec)
        return 0.0f;
    const double s = static_cast<double>(separation) * kArcsecToRad;
    const double d0 = static_cast<double>(dec0) * kArcsecToRad;
    const double d = static_cast<double>(dec) * kArcsecToRad;
    // The spherical law of cosines solved for the angle at the first point, between the directions
    // to the north pole and to the second point.
    const double c = (std::sin(d) - std::cos(s) * std::sin(d0)) / (std::cos(d0) * std::sin(s));
    // Rounding can push c slightly past 1 or -1, where acos would return NaN; those cases get the
    // limiting angles 0 and 180.
    double angle = c < -1.0 ? 180.0 : (c > 1.0 ? 0.0 : std::acos(c) * kRadToDeg);
    const double dra = (static_cast<double>(ra) - static_cast<double>(ra0)) * kSecTimeToRad;
    // acos covers only 0 to 180, the eastern half, so a western point is mirrored: 90 becomes 270.
    // From 86280 s to 120 s the difference is -359 degrees, whose sine is positive, so the point
    // counts as east.
    if (std::sin(dra) < 0.0)
        angle = 360.0 - angle;
    return static_cast<float>(angle);
}

void MeasureClick(int32_t x, int32_t y, float ra, int32_t dec)
{
    // A coordinate of -1 means there is no previous click. The separation of -1 then marks the
    // measure as absent, and positionAngle keeps its old value.
    if (ClickMeasure.previousX == -1 || ClickMeasure.previousY == -1) {
        ClickMeasure.separation = -1.0f;
    } else {
        float ra0 = 0.0f;
        int32_t dec0 = 0;
        ChartToSky(ClickMeasure.previousX, ClickMeasure.previousY, &ra0, &dec0);
        float separation = 0.0f;
        AngularSeparation(ra0, static_cast<float>(dec0), ra, static_cast<float>(dec), &separation);
        ClickMeasure.separation = separation;
        ClickMeasure.positionAngle = ClickPositionAngle(ra0, dec0, ra, dec, separation);
    }
    ClickMeasure.previousX = x;
    ClickMeasure.previousY = y;
}

int PickDsoLabel(int32_t x, int32_t y)
{
    g_dragLabelIndex = -1;
    const int32_t base = static_cast<int32_t>(g_screenScale * 7.9f);
    int32_t r = base;
    if (ViewParams.fieldSize < 6000.0f) {
        // In fields under 6000 arc seconds the reach is 90 arc seconds in pixels, held between
        // base and cap. At a screen scale of 1 those are 7 and 50, so 0.2 pixels per arc second
        // gives 18 and 1 pixel gives 50. The cap is applied last and wins if base is larger.
        r = static_cast<int32_t>(g_devicePxPerArcsec[0] * 90.0f);
        if (r < base)
            r = base;
        const int32_t cap = static_cast<int32_t>(50.0f / g_screenScale);
        if (r > cap)
            r = cap;
    }
    double best = 1000.0;
    int32_t bestIndex = -1;
    const int32_t count = std::min(g_plottedDsoCount, kPlottedDsoCapacity);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t px = g_plottedDsos[i].x + ChartState.plotLeft;
        const int32_t py = g_plottedDsos[i].y + ChartState.plotTop;
        // The reach is a square and its edge is excluded; the true distance then ranks the
        // candidates, and the earlier entry wins a tie.
        if (std::abs(px - x) >= r || std::abs(py - y) >= r)
            continue;
        const double distance = std::hypot(static_cast<double>(px - x), static_cast<double>(py - y));
        if (distance < best) {
            best = distance;
            bestIndex = i;
        }
    }
    if (bestIndex < 0)
        return 0;
    g_dragLabelIndex = bestIndex;
    // An auxiliary object returns 0 yet leaves g_dragLabelIndex set to it.
    return (g_plottedDsos[bestIndex].identity & kIdAuxiliary) != 0 ? 0 : 1;
}

int MoveDsoLabel(int32_t x, int32_t y)
{
    if (g_dragLabelIndex < 0 || g_dragLabelIndex >= kPlottedDsoCapacity)
        return 0;
    PlottedDsoEntry& plotted = g_plottedDsos[g_dragLabelIndex];
    plotted.identity |= kIdLabelMoved;
    if ((plotted.identity & kIdAuxiliary) != 0)
        return 0;
    // The upper bits of identity hold the record's index, and the kIdMac bit selects the table it
    // indexes.
    const int32_t record = static_cast<int32_t>(plotted.identity >> kIdRecordShift);
    const bool mac = (plotted.identity & kIdMac) != 0;
    DsoRecord* table = mac ? g_macTable.get() : g_dsoTable.get();
    const int32_t count = mac ? g_macCount : g_dsoCount;
    if (table == nullptr || record >= count)
        return 0;   // the table behind the label is gone: nothing to record
    DsoRecord& object = table[record];
    int32_t slot = -1;
    for (int32_t i = 0; i < g_movedLabelCount; ++i) {
        if (g_movedLabels[i].designation == object.designation) {
            slot = i;
            break;
        }
    }
    const bool isNew = slot < 0;
    // An object without an entry takes the ring's next slot, which holds the oldest entry once the
    // ring is full.
    if (isNew)
        slot = g_movedLabelNext;
    MovedLabelEntry& entry = g_movedLabels[slot];
    entry.designation = object.designation;
    object.identity |= kIdLabelMoved;
    ChartToSky(x, y, &entry.ra, &entry.dec);
    // Only a new entry advances the ring. The count stops at kMovedLabelSlots while the next slot
    // wraps to 0, so both stay within the array.
    if (isNew) {
        if (g_movedLabelCount < kMovedLabelSlots)
            ++g_movedLabelCount;
        ++g_movedLabelNext;
        if (g_movedLabelNext >= kMovedLabelSlots)
            g_movedLabelNext = 0;
    }
    RedrawChart();
    return 1;
}
