// Coordinate grid: step tables, label texts, edge choice and line tracing.
#include "chart/grid_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "chart/symbol_painters.h"
#include "platform/device_context.h"
#include "platform/ui_metrics.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

namespace {

constexpr int32_t kGridElement = 83;          // line pen and colour
constexpr int32_t kDaySeconds = 86400;
// Two arc seconds short of the pole at 324000, so the parallel at exactly +90 or -90 degrees,
// which is a single point, is skipped.
constexpr int32_t kPoleLimitArcsec = 323998;  // parallels beyond this are not drawn
// Stands in for "no limit", so the tracing loops can test segments < n in both modes. The loops
// that run to n + 1 are reached only in tick mode, where n is the real small count.
constexpr int32_t kUnlimitedSegments = 9999999;
constexpr uint8_t kOemCharSet = 255;
constexpr uint8_t kAnsiCharSet = 0;

struct StepCell {
    int32_t step;
    int32_t precision;
};

// Right ascension rows: span up to `bound` seconds of time; Fine, Medium,
// Coarse. The 1-second cells carry precision 2 (a 1 s step is 0.017 minute).
struct RaStepRow {
    int32_t bound;
    StepCell cell[3];
};
// The first row whose bound is not below the span wins, so the bounds must stay in ascending
// order. A span of 100 s passes 97 and stops at 150, which gives a Medium step of 20 s. Each step
// must also divide 86400, because DrawCoordinateGrid keeps subtracting it across 0h.
constexpr RaStepRow kRaStepRows[] = {
    {6, {{1, 2}, {1, 2}, {2, 2}}},
    {12, {{1, 2}, {2, 2}, {3, 2}}},
    {18, {{2, 2}, {3, 2}, {4, 2}}},
    {24, {{2, 2}, {4, 2}, {6, 2}}},
    {30, {{2, 2}, {5, 2}, {10, 2}}},
    {45, {{3, 2}, {6, 1}, {10, 2}}},
    {66, {{5, 2}, {10, 2}, {15, 2}}},
    {75, {{6, 1}, {12, 1}, {20, 2}}},
    {97, {{6, 1}, {15, 2}, {20, 2}}},
    {150, {{10, 2}, {20, 2}, {30, 1}}},
    {240, {{15, 1}, {30, 1}, {60, 0}}},
    {480, {{30, 1}, {60, 0}, {120, 0}}},
    {960, {{60, 0}, {120, 0}, {240, 0}}},
    {1440, {{120, 0}, {180, 0}, {300, 0}}},
    {1680, {{120, 0}, {240, 0}, {600, 0}}},
    {2100, {{180, 0}, {300, 0}, {600, 0}}},
    {2160, {{180, 0}, {360, 0}, {720, 0}}},
    {4200, {{360, 0}, {600, 0}, {1200, 0}}},
    {5040, {{360, 0}, {720, 0}, {1200, 0}}},
    {6300, {{600, 0}, {900, 0}, {1800, 0}}},
    {9600, {{600, 0}, {1200, 0}, {1800, 0}}},
    {14400, {{900, 0}, {1800, 0}, {3600, 0}}},
    {28800, {{1800, 0}, {3600, 0}, {7200, 0}}},
};
constexpr StepCell kRaStepAbove[3] = {{1800, 0}, {7200, 0}, {14400, 0}};

// Declination rows: field up to `bound` whole arc seconds. The row written
// "below 72000" ends at 71999, so a field of exactly 72000 takes the next row.
struct DecStepRow {
    int32_t bound;
    int32_t step[3];
};
// Ascending bounds again, first match wins. No precision is stored, since ChooseDecGridStep
// derives it from the step.
constexpr DecStepRow kDecStepRows[] = {
    {6, {1, 1, 2}},          {12, {1, 2, 3}},          {18, {2, 3, 4}},
    {24, {2, 4, 6}},         {30, {2, 5, 10}},         {45, {3, 6, 12}},
    {66, {5, 10, 15}},       {75, {6, 12, 20}},        {97, {10, 15, 30}},
    {150, {10, 20, 30}},     {240, {15, 30, 60}},      {480, {30, 60, 120}},
    {960, {60, 120, 180}},   {1440, {120, 180, 240}},  {1680, {120, 240, 360}},
    {2100, {180, 300, 600}}, {2160, {180, 360, 600}},  {4200, {300, 600, 900}},
    {5040, {360, 720, 1200}},{6300, {600, 900, 1200}}, {9600, {600, 1200, 1800}},
    {14400, {900, 1800, 3600}}, {21600, {1800, 3600, 7200}}, {71999, {3600, 7200, 14400}},
    {126000, {7200, 18000, 36000}}, {360000, {18000, 36000, 36000}},
};
constexpr int32_t kDecStepAbove[3] = {36000, 72000, 72000};

int SpacingColumn()
{
    // A stored value outside 0 to 2 falls back to the Medium column, so the result can index the
    // three-cell rows directly.
    const int32_t spacing = ViewParams.gridSpacing;
    return (spacing >= 0 && spacing <= 2) ? spacing : 1;
}

// Value below which minutes printed with `precision` decimals stay under 60.
double CarryThreshold(int32_t precision)
{
    const int32_t p = std::clamp(precision, 0, 9);
    // Half a unit of the last printed decimal below 60: 59.5 for none, 59.95 for one, 59.995 for
    // two. From there on printf would round the minutes up to 60, so the label must carry into the
    // hours or degrees instead.
    return 60.0 - 0.5 * std::pow(10.0, -p);
}

float DevicePxPerArcsec(int device)
{
    // An unknown device uses slot 0, and a scale that is not positive counts as 1, because the
    // callers divide by the result.
    const int d = (device >= 0 && device <= 2) ? device : 0;
    return g_devicePxPerArcsec[d] > 0.0f ? g_devicePxPerArcsec[d] : 1.0f;
}

int32_t SegmentLimit(int32_t linesShown, float segment, int device)
{
    if (linesShown)
        return kUnlimitedSegments;
    // Tick mode: as many whole segments as fit into the tick length, but at least one. A tick of
    // 18 px with 6 px segments gives 3.
    const float tick = ComputeGridLengths(device).tick;
    const auto n = static_cast<int32_t>(tick / segment);
    return std::max(1, n);
}

// Writes a declination label at the edge where a parallel crosses.
void DrawDecLabel(DeviceContext* dc, int32_t edge, int32_t x, int32_t y, int32_t dec, int32_t width,
                  int32_t precision, int device, const int32_t decEdges[kGridEdgeSlots])
{
    if (!GridLabelAllowed(edge, decEdges))
        return;
    char text[48];
    FormatDecGridLabel(dec, width, precision, GridDegreeCharacter(dc->font().lfCharSet), text, sizeof text);
    DrawGridEdgeText(dc, edge, x, y, ComputeGridLengths(device).gap, text, device);
}

// Screen: viewport at the plot's top-left around one line. The printer
// clips the lines to the chart frame (its labels stand inside it); the
// clipboard draws without a clip.
void EnterPlotCoordinates(DeviceContext* dc, int device)
{
    if (device == kDeviceScreen)
        dc->SetViewportOrg(ChartState.plotLeft, ChartState.plotTop);
    SelectPrintClipRegion(dc, device, false);
}

void LeavePlotCoordinates(DeviceContext* dc, int device)
{
    // Only the viewport origin is put back here. DrawCoordinateGrid replaces the clip itself after
    // each family of lines.
    if (device == kDeviceScreen)
        dc->SetViewportOrg(0, 0);
}

// The state of one parallel being traced.
struct ParallelTrace {
    DeviceContext* dc;
    int32_t dec;
    float q;          // step, seconds of time (positive)
    int32_t n;        // most segments drawn on the line
    int32_t linesShown;
    int32_t width;
    int32_t precision;
    int device;
    const int32_t* decEdges;
    // Lives in the trace and not in TraceParallel, so two passes over one parallel share a single
    // budget of n unless the caller resets it, as the clipboard version does between its halves.
    int32_t segments = 0;
};

// How one pass along a parallel behaves.
struct TraceMode {
    int direction = 1;          // +1 upward in right ascension, -1 downward
    bool poleMode = false;      // entering in tick mode moves instead of drawing
    // A positive count goes down by one per label and stops labelling at 0; a negative one is
    // never changed.
    int32_t entryLabels = -1;   // labels written at entries (-1 no limit)
    int32_t leaveLabels = -1;   // labels written at leaves (-1 no limit)
    bool stopAtLeave = false;
    bool tickBack = false;      // tick mode: n + 1 segments back at the leave
    bool stopAtLimit = false;   // end the pass once n segments are drawn
};

}  // namespace

int32_t ChooseRaGridStep(int32_t span, int32_t* width, int32_t* precision)
{
    // For steps under an hour the precision doubles as the minimum width of the minutes; from 3600
    // s up kWholeHoursWidth asks for labels without minutes. With Medium spacing a span of 5000 s
    // takes the 5040 row: step 720 s, precision 0, labels 12 minutes apart.
    const int column = SpacingColumn();
    StepCell cell = kRaStepAbove[column];
    for (const RaStepRow& row : kRaStepRows) {
        if (span <= row.bound) {
            cell = row.cell[column];
            break;
        }
    }
    *precision = cell.precision;
    *width = cell.step < 3600 ? cell.precision : kWholeHoursWidth;
    return cell.step;
}

int32_t ChooseDecGridStep(int32_t field, int32_t* width, int32_t* precision)
{
    const int column = SpacingColumn();
    int32_t step = kDecStepAbove[column];
    for (const DecStepRow& row : kDecStepRows) {
        if (field <= row.bound) {
            step = row.step[column];
            break;
        }
    }
    // The label shows just the parts the step can change: whole degrees, whole minutes, or minutes
    // with one decimal. With Medium spacing a field of 7200 takes the 9600 row and a step of 1200,
    // so width 2 and precision 0; a step of 30 is half a minute and prints as 07.5.
    if (step % 3600 == 0) {
        *width = 0;
        *precision = 0;
    } else if (step % 60 == 0) {
        *width = 2;
        *precision = 0;
    } else {
        *width = 4;
        *precision = 1;
    }
    return step;
}

void FormatRaGridLabel(float ra, int32_t width, int32_t precision, char* text, size_t size)
{
    // Splits seconds of time into whole hours and remaining minutes, then carries. For 7199.9 with
    // precision 2, h is 1 and m is 59.998, which reaches 59.995, so the label reads 2h 0.00m
    // rather than 1h 60.00m.
    auto h = static_cast<int32_t>(ra / 3600.0f);
    double m = (static_cast<double>(ra) - 3600.0 * h) / 60.0;
    // Whole-hour labels show no minutes, so they carry at the finest shown step.
    if (m >= CarryThreshold(width < 0 ? 2 : precision)) {
        m = 0.0;
        h += 1;
    }
    // Must follow the carry, which can itself turn 23h into 24h. One subtraction also maps a right
    // ascension of 86400 to 0h.
    if (h > 23)
        h -= 24;
    if (width < 0)
        std::snprintf(text, size, "%dh", h);
    else
        std::snprintf(text, size, "%dh %0*.*fm", h, width, precision, m);
}

void FormatDecGridLabel(int32_t dec, int32_t width, int32_t precision, char degreeChar, char* text,
                        size_t size)
{
    // The sign is taken from the whole value before abs, because the degrees alone would lose it:
    // -1800 has 0 degrees but must still read as minus 0 degrees 30 minutes.
    const char sign = dec < 0 ? '-' : '+';
    const int32_t a = std::abs(dec);
    int32_t degrees = a / 3600;
    double m = (a - 3600.0 * degrees) / 60.0;
    // Whole-degree labels carry from 59.95 minutes, the others from the limit of their own
    // precision.
    if (m >= CarryThreshold(width == 0 ? 1 : precision)) {
        degrees += 1;
        m = 0.0;
    }
    if (width == 0)
        std::snprintf(text, size, "%c%2d%c", sign, degrees, degreeChar);
    else
        std::snprintf(text, size, "%c%2d%c %0*.*f'", sign, degrees, degreeChar, width, precision, m);
}

char GridDegreeCharacter(int32_t charSet)
{
    // The degree sign has different codes in the OEM and ANSI character sets. For other character
    // sets the plain letter d is used, since neither code is sure to show a degree sign there.
    if (charSet == kOemCharSet)
        return static_cast<char>(0xF8);
    if (charSet == kAnsiCharSet)
        return static_cast<char>(0xB0);
    return 'd';
}

void SetGridLabelEdges(int32_t rotationAngle, int32_t raEdges[kGridEdgeSlots], int32_t decEdges[kGridEdgeSlots])
{
    // Within 45 degrees of upright or upside down, hour lines run mostly vertically and meet the
    // top and bottom, so they are labelled there and the parallels at the sides; otherwise the two
    // swap. An angle of -40 counts as 40 and is upright, 90 is not. The slot that belongs to no
    // edge is left untouched, so the caller zeroes the arrays first.
    const int32_t a = std::abs(rotationAngle);
    const bool upright = a <= 45 || (a >= 135 && a <= 225) || a >= 315;
    const int32_t raTopBottom = upright ? 1 : 0;
    raEdges[kEdgeTop] = raEdges[kEdgeBottom] = raTopBottom;
    raEdges[kEdgeLeft] = raEdges[kEdgeRight] = 1 - raTopBottom;
    decEdges[kEdgeTop] = decEdges[kEdgeBottom] = 1 - raTopBottom;
    decEdges[kEdgeLeft] = decEdges[kEdgeRight] = raTopBottom;
}

int32_t FindCrossingEdge(int32_t x, int32_t y, int32_t w, int32_t h)
{
    int32_t best = 99999;
    int32_t edge = kEdgeNone;
    // Distances are absolute, so a point just inside and one just outside give the same edge. On a
    // 400 by 300 plot the point (398, 5) is 2 from the right and 5 from the top, so it counts as
    // right. On a tie the earlier entry wins, in the order right, left, bottom, top.
    const int32_t distances[4] = {std::abs(x - w), std::abs(x), std::abs(y - h), std::abs(y)};
    const int32_t edges[4] = {kEdgeRight, kEdgeLeft, kEdgeBottom, kEdgeTop};
    for (int i = 0; i < 4; ++i) {
        if (distances[i] < best) {
            best = distances[i];
            edge = edges[i];
        }
    }
    return edge;
}

int GridLabelAllowed(int32_t edge, const int32_t familyEdges[kGridEdgeSlots])
{
    // The range test comes first because edge indexes both arrays below.
    if (edge < kEdgeTop || edge > kEdgeRight || !ViewParams.gridLabelsShown)
        return 0;
    // Indexed by edge, so the order must match the edge constants; the first slot is just a filler
    // that keeps the others aligned.
    const int32_t switches[kGridEdgeSlots] = {ViewParams.gridLabelsShown, ViewParams.gridTopLabels,
                                              ViewParams.gridBottomLabels, ViewParams.gridLeftLabels,
                                              ViewParams.gridRightLabels};
    return (switches[edge] && familyEdges[edge]) ? 1 : 0;
}

GridLengths ComputeGridLengths(int device)
{
    GridLengths lengths;
    if (device == kDeviceScreen) {
        // Integer division, so a screen 1080 px high gives segments of 10 px.
        lengths.segment = static_cast<float>(UiMetrics.screenHeight / 100);
        lengths.tick = static_cast<float>(UiMetrics.captionHeight * 0.9);
        lengths.gap = 4;
    } else {
        // Paper lengths are fixed in millimetres: segment 0.25, tick 1.8 and gap 0.5 rounded to
        // whole pixels. At 23.6 px per mm that is 5.9, about 42.5 and 12 px. A device that is none
        // of the three is measured as the printer.
        const int d = (device == kDevicePrinter || device == kDeviceClipboard) ? device : kDevicePrinter;
        lengths.segment = g_devicePxPerMm[d] / 4.0f;
        lengths.tick = 1.8f * g_devicePxPerMm[d];
        lengths.gap = static_cast<int32_t>(0.5 * g_devicePxPerMm[d] + 0.5);
    }
    // A zero segment would never advance a traced line.
    if (lengths.segment < 1.0f)
        lengths.segment = 1.0f;
    return lengths;
}

void DrawGridEdgeText(DeviceContext* dc, int32_t edge, int32_t x, int32_t y, int32_t gap, const char* text,
                      int device)
{
    // The opaque background blanks the grid line behind the text. The label is pinned to the plot
    // edge and takes just one coordinate from the crossing: x plus gap at the top and bottom, y at
    // the sides, where bottom alignment puts the text above the line.
    dc->SetBkColor(ElementColour(device, kColourChartBackground));
    dc->SetBkMode(kOpaque);
    switch (edge) {
    case kEdgeTop:
        dc->SetTextAlign(kTaLeft | kTaTop);
        dc->TextOut(x + gap, 0, text);
        break;
    case kEdgeBottom:
        dc->SetTextAlign(kTaLeft | kTaBottom);
        dc->TextOut(x + gap, g_chartHeightPx, text);
        break;
    case kEdgeLeft:
        dc->SetTextAlign(kTaLeft | kTaBottom);
        dc->TextOut(0, y, text);
        break;
    case kEdgeRight:
        dc->SetTextAlign(kTaRight | kTaBottom);
        dc->TextOut(g_chartWidthPx, y, text);
        break;
    default:
        break;
    }
    dc->SetBkMode(kTransparent);
}

void DrawRaEdgeLabel(DeviceContext* dc, int32_t edge, int32_t x, int32_t y, float ra, int32_t width,
                     int32_t precision, int32_t gap, int device)
{
    char text[48];
    FormatRaGridLabel(ra, width, precision, text, sizeof text);
    DrawGridEdgeText(dc, edge, x, y, gap, text, device);
}

void DrawRaGridLine(DeviceContext* dc, float ra, float segment, int32_t linesShown, int32_t width,
                    int32_t precision, const int32_t raEdges[kGridEdgeSlots], int device)
{
    // Turns the segment from pixels into arc seconds of declination: 10 px at 0.02 px per arc
    // second is 500. The minimum of 1 keeps the loop below advancing.
    const auto d = std::max<int32_t>(1, static_cast<int32_t>(segment / DevicePxPerArcsec(device)));
    const int32_t n = SegmentLimit(linesShown, segment, device);
    const int32_t gap = ComputeGridLengths(device).gap;
    const int32_t w = g_chartWidthPx;
    const int32_t h = g_chartHeightPx;
    bool inside = false;
    int32_t segments = 0;
    const int64_t last = static_cast<int64_t>(ChartState.visibleDecMax) + d + 2;
    // Starts and ends a little beyond the visible range, so that the crossings at the plot edges
    // show up as changes between outside and inside. The labels and ticks hang on those changes.
    // The 64-bit counter keeps the added margins from overflowing.
    for (int64_t dec64 = static_cast<int64_t>(ChartState.visibleDecMin) - d - 2; dec64 <= last; dec64 += d) {
        const auto dec = static_cast<int32_t>(dec64);
        int32_t x = 0;
        int32_t y = 0;
        ProjectToChartUnclipped(ra, dec, &x, &y);
        const bool in = InsideChart(x, y);
        if (!inside && in) {
            const int32_t edge = FindCrossingEdge(x, y, w, h);
            if (GridLabelAllowed(edge, raEdges))
                DrawRaEdgeLabel(dc, edge, x, y, ra, width, precision, gap, device);
            int32_t px = 0;
            int32_t py = 0;
            // Goes back to the previous point, which was outside. In tick mode nothing is drawn
            // yet, so the next LineTo starts from there and covers two steps.
            ProjectToChartUnclipped(ra, dec - d, &px, &py);
            dc->MoveTo(px, py);
            // With lines shown the crossing segment is drawn too, so the line
            // meets the plot edge.
            if (linesShown && segments < n) {
                dc->LineTo(x, y);
                ++segments;
            }
            inside = true;
        } else if (inside && in) {
            if (segments < n) {
                dc->LineTo(x, y);
                ++segments;
            }
        } else if (inside && !in) {
            const int32_t edge = FindCrossingEdge(x, y, w, h);
            if (GridLabelAllowed(edge, raEdges))
                DrawRaEdgeLabel(dc, edge, x, y, ra, width, precision, gap, device);
            if (linesShown) {
                dc->LineTo(x, y);
            } else {
                // Tick mode at the far edge: from the first point outside, trace back the way the
                // line came. One segment more than n is drawn because the first one spans the
                // edge; with n = 3 the tick ends at dec - 4d.
                dc->MoveTo(x, y);
                for (int32_t k = 1; k <= n + 1; ++k) {
                    int32_t bx = 0;
                    int32_t by = 0;
                    ProjectToChartUnclipped(ra, dec - k * d, &bx, &by);
                    dc->LineTo(bx, by);
                }
            }
            inside = false;
        }
    }
}

namespace {

// Traces the parallel from ra0 to ra1 in the mode's direction.
void TraceParallel(ParallelTrace& t, float ra0, float ra1, bool moveFirst, const TraceMode& mode)
{
    const int32_t w = g_chartWidthPx;
    const int32_t h = g_chartHeightPx;
    // The step carries the sign of the direction, so the division below gives a positive count
    // only when ra1 lies that way from ra0. With the wrong direction the loop does not run at all.
    const float q = t.q * static_cast<float>(mode.direction);
    int32_t entryLabels = mode.entryLabels;
    int32_t leaveLabels = mode.leaveLabels;
    int32_t x = 0;
    int32_t y = 0;
    ProjectToChartUnclipped(ra0, t.dec, &x, &y);
    bool inside = InsideChart(x, y);
    if (moveFirst || inside)
        t.dc->MoveTo(x, y);
    int32_t prevX = x;
    int32_t prevY = y;
    const auto steps = static_cast<int64_t>((ra1 - ra0) / q);
    for (int64_t i = 1; i <= steps; ++i) {
        // Computed from the index rather than by repeated addition, so float rounding does not
        // build up along a long parallel.
        const float ra = ra0 + static_cast<float>(i) * q;
        ProjectToChartUnclipped(ra, t.dec, &x, &y);
        const bool in = InsideChart(x, y);
        if (!inside && in) {
            if (entryLabels != 0) {
                DrawDecLabel(t.dc, FindCrossingEdge(x, y, w, h), x, y, t.dec, t.width, t.precision, t.device,
                             t.decEdges);
                if (entryLabels > 0)
                    --entryLabels;
            }
            // The entering segment starts at the last point outside, so a
            // line meets the plot edge.
            t.dc->MoveTo(prevX, prevY);
            // Outside pole mode the entering segment is drawn even when the budget is used up, and
            // it counts towards it.
            if (t.linesShown || !mode.poleMode) {
                t.dc->LineTo(x, y);
                ++t.segments;
            } else {
                t.dc->MoveTo(x, y);
            }
        } else if (inside && in) {
            if (t.segments < t.n) {
                t.dc->LineTo(x, y);
                ++t.segments;
            } else if (mode.stopAtLimit) {
                return;
            }
        } else if (inside && !in) {
            if (leaveLabels != 0) {
                DrawDecLabel(t.dc, FindCrossingEdge(x, y, w, h), x, y, t.dec, t.width, t.precision, t.device,
                             t.decEdges);
                if (leaveLabels > 0)
                    --leaveLabels;
            }
            if (t.linesShown) {
                t.dc->LineTo(x, y);
            } else if (mode.tickBack) {
                t.dc->MoveTo(x, y);
                for (int32_t k = 1; k <= t.n + 1; ++k) {
                    int32_t bx = 0;
                    int32_t by = 0;
                    ProjectToChartUnclipped(ra - static_cast<float>(k) * q, t.dec, &bx, &by);
                    t.dc->LineTo(bx, by);
                }
            }
            // Ends the pass at the first exit; a parallel that would enter the plot again is not
            // followed further.
            if (mode.stopAtLeave)
                return;
        }
        inside = in;
        prevX = x;
        prevY = y;
    }
}

float ParallelStep(int32_t dec, float segment, int device)
{
    // One second of time is 15 arc seconds on the equator and shrinks with the cosine of the
    // declination, so the step grows towards the poles to keep the drawn length even. For 500 arc
    // seconds at 60 degrees it is 500 / (15 x 0.5), about 67 s. The two lower limits keep the
    // divisor and the step above zero.
    const double c = std::cos(dec * kArcsecToRad);
    const double q = (segment / DevicePxPerArcsec(device)) / (15.0 * std::max(c, 1e-9));
    return static_cast<float>(std::max(0.01, q));
}

}  // namespace

void DrawDecGridLine(DeviceContext* dc, int32_t dec, float segment, int32_t linesShown, int32_t width,
                     int32_t precision, int device, const int32_t decEdges[kGridEdgeSlots])
{
    ParallelTrace t{dc, dec, ParallelStep(dec, segment, device), SegmentLimit(linesShown, segment, device),
                    linesShown, width, precision, device, decEdges};
    const float raMin = ChartState.visibleRaMin;
    const float raMax = ChartState.visibleRaMax;
    const auto day = static_cast<float>(kDaySeconds);
    // With a pole in view the parallel may cross the plot at any right ascension, so the whole
    // circle is traced in one pass.
    if (g_visiblePole != 0) {
        TraceParallel(t, 0.0f, day, false, TraceMode{.poleMode = true});
        return;
    }
    const TraceMode window{.stopAtLeave = true, .tickBack = true};
    if (raMin < raMax) {
        // Starting one step before the window lets the pass see the line enter and label it there.
        TraceParallel(t, raMin - t.q, raMax + t.q, true, window);
        return;
    }
    // The window spans 0h, for instance 82800 to 3600, and is traced as 82800 - q to 86400 and
    // then 0 to 3600 + q. The second pass takes its inside state from the point at 0h, so a line
    // already inside there gets no second entry label.
    TraceMode firstPart = window;
    firstPart.stopAtLimit = true;
    TraceParallel(t, raMin - t.q, day, true, firstPart);
    TraceParallel(t, 0.0f, raMax + t.q, true, window);
}

void DrawDecGridLineClipboard(DeviceContext* dc, int32_t dec, float segment, int32_t linesShown, int32_t width,
                              int32_t precision, int device, const int32_t decEdges[kGridEdgeSlots])
{
    ParallelTrace t{dc, dec, ParallelStep(dec, segment, device), SegmentLimit(linesShown, segment, device),
                    linesShown, width, precision, device, decEdges};
    const float raMin = ChartState.visibleRaMin;
    const float raMax = ChartState.visibleRaMax;
    const auto day = static_cast<float>(kDaySeconds);
    if (g_visiblePole != 0) {
        TraceParallel(t, 0.0f, day, false, TraceMode{.poleMode = true, .leaveLabels = 1});
        return;
    }
    // Two halves from the window's edges in to the centre's right ascension,
    // each labelled once at its first entry.
    const bool wrap = raMin > raMax;
    const TraceMode up{.entryLabels = 1, .leaveLabels = 0, .stopAtLimit = true};
    TraceParallel(t, raMin, wrap ? day : g_chartCentreRa, true, up);
    // Each half enters from its own side of the window, so each needs a full tick budget.
    t.segments = 0;
    TraceMode down = up;
    down.direction = -1;
    TraceParallel(t, raMax, wrap ? 0.0f : g_chartCentreRa, true, down);
}

void DrawCoordinateGrid(DeviceContext* dc, int device)
{
    int32_t raEdges[kGridEdgeSlots] = {0, 0, 0, 0, 0};
    int32_t decEdges[kGridEdgeSlots] = {0, 0, 0, 0, 0};
    SetGridLabelEdges(ViewParams.rotationAngle, raEdges, decEdges);
    const int d = (device >= 0 && device <= 2) ? device : 0;
    // Must be selected before any parallel is drawn, as DrawDecLabel picks the degree character
    // from the character set of the current font.
    dc->SelectFont(g_deviceFonts[d].font[kFontCoordinate]);
    dc->SetTextColor(ElementColour(d, kColourCoordinateLabel));
    const GridLengths lengths = ComputeGridLengths(d);
    dc->SelectPen(ElementPen(d, kGridElement));

    // Right ascension lines.
    const float raMin = ChartState.visibleRaMin;
    const float raMax = ChartState.visibleRaMax;
    // Equal limits count as a wrap too, which makes the span a whole day. A window from 82800 to
    // 3600 gives -79200 + 86400 = 7200.
    const bool wrap = !(raMax > raMin);
    int32_t span = static_cast<int32_t>(raMax - raMin);
    if (wrap)
        span += kDaySeconds;
    int32_t width = 0;
    int32_t precision = 0;
    int32_t step = 0;
    if (g_visiblePole != 0) {
        // The hour lines meet at the pole, so they are drawn hourly whatever the spacing setting
        // is.
        step = 3600;
        width = kWholeHoursWidth;
        precision = 0;
    } else {
        step = ChooseRaGridStep(span, &width, &precision);
    }
    const int32_t count = span / step + 1;
    const auto top = static_cast<int32_t>(raMax);
    // The highest multiple of the step not above raMax; the loop walks down from there. With raMin
    // 82800, raMax 3600 and a step of 1200 the count is 7: 3600, 2400, 1200, 0, 85200, 84000,
    // 82800.
    int32_t r = top - top % step;
    EnterPlotCoordinates(dc, d);
    for (int32_t i = 0; i < count; ++i) {
        if (g_visiblePole == 0) {
            if (!wrap && r < raMin)
                break;
            // In a wrapped window the part not visible lies between raMax and raMin, so reaching
            // it ends the walk.
            if (wrap && r > raMax && r < raMin)
                break;
        }
        if (r < 0)
            r += kDaySeconds;
        DrawRaGridLine(dc, static_cast<float>(r), lengths.segment, ViewParams.gridLinesShown, width, precision,
                       raEdges, d);
        r -= step;
    }
    LeavePlotCoordinates(dc, d);

    // Declination lines; on the screen the labels may reach the whole client area.
    if (d == kDeviceScreen) {
        ClientRect client{};
        if (g_chartHooks.getChartClientRect)
            g_chartHooks.getChartClientRect(&client);
        dc->SetClipRect(client.left, client.top, client.right, client.bottom);
    } else {
        dc->ClearClip();
    }
    const int32_t decStep = ChooseDecGridStep(static_cast<int32_t>(ViewParams.fieldSize), &width, &precision);
    const int32_t decCount = std::abs(ChartState.visibleDecMax - ChartState.visibleDecMin) / decStep + 1;
    int32_t dec = ChartState.visibleDecMax;
    // The remainder of a negative number is negative in C++, so it is lifted to round down and not
    // towards zero. For -5000 and a step of 3600 the remainder -1400 becomes 2200 and the first
    // parallel is -7200; without this it would be -3600, above the visible maximum.
    int32_t rem = dec % decStep;
    if (rem < 0)
        rem += decStep;
    dec -= rem;
    EnterPlotCoordinates(dc, d);
    for (int32_t i = 0; i < decCount; ++i) {
        if (std::abs(dec) <= kPoleLimitArcsec) {
            if (d == kDeviceClipboard)
                DrawDecGridLineClipboard(dc, dec, lengths.segment, ViewParams.gridLinesShown, width, precision, d,
                                         decEdges);
            else
                DrawDecGridLine(dc, dec, lengths.segment, ViewParams.gridLinesShown, width, precision, d,
                                decEdges);
        }
        dec -= decStep;
        if (dec < ChartState.visibleDecMin)
            break;
    }
    LeavePlotCoordinates(dc, d);

    // Leaves the context with a transparent background, a stock pen in place of the grid pen and
    // no clip, so none of these carries over into what is drawn next.
    dc->SetBkMode(kTransparent);
    dc->SelectPen(kBlackPen);
    dc->ClearClip();
}
