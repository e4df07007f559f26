// Chart symbol painters.
#include "chart/symbol_painters.h"

#include <cmath>

#include "chart/star_painters.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

// Draws the chart's object symbols into a device context and works out their sizes.
// DrawLegendSymbol selects the brush, pen and outline colour of an element and calls
// DrawChartSymbol, which clamps the device and runs DrawSymbolShape once, or twice for outlined
// shapes on paper. Turned ellipses are built in the shared g_polygonPoints, which the next one
// overwrites, and turned rectangles follow the same mirror and rotation of the chart. A direct
// caller of DrawChartSymbol must select the pen and brush and set g_symbolPen.colour first.
// g_devicePxPerMm must hold the device's real scale before sizes in millimetres come out right.
SymbolPen g_symbolPen{};
PolygonPoint g_polygonPoints[kPolygonPointCapacity] = {};
float g_devicePxPerMm[3] = {1.0f, 1.0f, 1.0f};

namespace {

// Half-sizes beyond this are off any chart; keeping them here keeps every
// conversion to int defined.
constexpr float kMaxHalfSize = 1.0e6f;

int ClampDevice(int device)
{
    return device < 0 || device > 2 ? 0 : device;
}

float ClampSize(float v)
{
    if (!(v > -kMaxHalfSize))   // also catches NaN
        return v != v ? 0.0f : -kMaxHalfSize;
    return v > kMaxHalfSize ? kMaxHalfSize : v;
}

// The chart's mirror and rotation applied to a position angle: a mirror
// reverses the sense of the rotation, so it is subtracted on a mirrored
// chart and added otherwise.
double TurnForChart(double theta)
{
    // The result is not reduced to 0-360. With a rotation of 20, an angle of 30 becomes 310 on a
    // mirrored chart and 50 otherwise.
    if (ChartState.mirror != 0)
        return 360.0 - theta - ViewParams.rotationAngle;
    return theta + ViewParams.rotationAngle;
}

int RoundHalfAway(float v)
{
    return static_cast<int>(std::lround(v));
}

// A context-bound set of the painter's drawing steps.
struct Painter {
    DeviceContext* dc;
    int x;
    int y;
    Pen outlinePen;

    // The +1 follows the GDI rule that the right and bottom edges of a box are left out: x = 10
    // and a = 3 give the box 7 to 14, which covers pixels 7 to 13.
    void Ellipse(int a, int b) const { dc->Ellipse(x - a, y - b, x + a + 1, y + b + 1); }
    void Line(int x1, int y1, int x2, int y2) const
    {
        dc->MoveTo(x1, y1);
        dc->LineTo(x2, y2);
    }
    // Circle or ellipse outline: the arc over the box of Ellipse(a, b) from
    // (x - a, y) round to the same point.
    void Outline(int a, int b) const { dc->Arc(x - a, y - b, x + a + 1, y + b + 1, x - a, y, x - a, y); }
    // The pen stays selected afterwards, so strokes meant for the caller's pen must come before
    // this call.
    void UseOutlinePen() const { dc->SelectPen(outlinePen); }
    void Polygon(const DcPoint* p, int n) const
    {
        dc->SetPolyFillMode(kWinding);
        dc->Polygon(p, n);
    }
    // Closed figure: filled, a winding polygon one pixel larger edged in the
    // outline pen; otherwise its lines in the caller's pen.
    void Figure(const DcPoint* p, int n, bool filled) const
    {
        if (filled) {
            UseOutlinePen();
            Polygon(p, n);
        } else {
            // The points must repeat the first one at the end, since Polyline does not close a
            // figure itself.
            dc->Polyline(p, n);
        }
    }
    void Plus(int r) const
    {
        Line(x - r, y, x + r + 1, y);
        Line(x, y - r, x, y + r + 1);
        const DcPoint c[] = {{x - r - 1, y - 1}, {x - 1, y - 1}, {x - 1, y - r - 1}, {x + 1, y - r - 1},
                             {x + 1, y - 1},     {x + r + 1, y - 1}, {x + r + 1, y + 1}, {x + 1, y + 1},
                             {x + 1, y + r + 1}, {x - 1, y + r + 1}, {x - 1, y + 1},     {x - r - 1, y + 1},
                             {x - r - 1, y - 1}};
        UseOutlinePen();
        dc->Polyline(c, 13);
    }
    void Cross(int r) const
    {
        Line(x - r, y - r, x + r + 1, y + r + 1);
        Line(x - r, y + r, x + r + 1, y - r - 1);
        UseOutlinePen();
        // Four open angles, one in each notch of the cross: top, right, bottom and left. The last
        // point of each lies one step further out than its first, because a GDI polyline leaves
        // out its end pixel.
        const DcPoint a[] = {{x - r, y - r - 1}, {x, y - 1}, {x + r + 1, y - r - 2}};
        const DcPoint b[] = {{x + r + 1, y - r}, {x + 1, y}, {x + r + 2, y + r + 1}};
        const DcPoint c[] = {{x + r, y + r + 1}, {x, y + 1}, {x - r - 1, y + r + 2}};
        const DcPoint d[] = {{x - r - 1, y + r}, {x - 1, y}, {x - r - 2, y - r - 1}};
        dc->Polyline(a, 3);
        dc->Polyline(b, 3);
        dc->Polyline(c, 3);
        dc->Polyline(d, 3);
    }
};

// Star size class of a magnitude for a symbol (none counts as 12.0).
int SymbolStarClass(int magnitude, int device)
{
    return StarSizeClass(magnitude < -99 ? 120 : magnitude, device);
}

int StarDisc(DeviceContext* dc, int x, int y, int k, COLORREF colour, int device)
{
    if (device == kDeviceScreen)
        return DrawStarDisc(dc, x, y, 0, k, colour, 0);
    return g_hardcopyStarPainter(dc, x, y, 0, k, colour, 0, 0, device);
}

}  // namespace

void BuildEllipsePolygon(int x, int y, int minor, int major, double positionAngle, int* count, int* axisEndX,
                         int* axisEndY, int* axisEnd2X, int* axisEnd2Y)
{
    // An ellipse without a major axis becomes two equal points, which also avoids the division by
    // major below.
    if (major <= 0) {
        g_polygonPoints[0] = {x, y};
        g_polygonPoints[1] = {x, y};
        *count = 2;
        *axisEndX = *axisEnd2X = x;
        *axisEndY = *axisEnd2Y = y;
        return;
    }
    // The added 90 makes the axis vertical for angle 0 on an unturned chart: theta is 90 and the
    // first axis end is (x, y + major). Angle 90 makes it horizontal.
    const double theta = TurnForChart(positionAngle + 90.0) * kDegToRad;
    const float c = static_cast<float>(std::cos(theta));
    const float n = static_cast<float>(std::sin(theta));
    const float fmajor = static_cast<float>(major);
    const float ratio = static_cast<float>(minor) / fmajor;
    // Larger ellipses are sampled more coarsely to bound the point count: a major of 1200 steps by
    // 3, giving about 800 points on each side.
    const int step = major / 500 + 1;
    // The squares are taken in floating point: major squared overflows an
    // int32 for the largest objects on the smallest fields.
    const float major2 = fmajor * fmajor;

    int k = 0;
    *axisEndX = x + RoundHalfAway(-fmajor * c);
    *axisEndY = y + RoundHalfAway(fmajor * n);
    *axisEnd2X = x + RoundHalfAway(fmajor * c);
    *axisEnd2Y = y + RoundHalfAway(-fmajor * n);
    g_polygonPoints[k++] = {*axisEndX, *axisEndY};
    // One side of the ellipse, from just after the first axis end to just before the second. The
    // limits of capacity - 2 here and capacity - 1 below leave a slot for the closing point.
    for (int u = 1 - major; u < major && k < kPolygonPointCapacity - 2; u += step) {
        const float fu = static_cast<float>(u);
        const float v = ratio * std::sqrt(major2 - fu * fu);
        g_polygonPoints[k++] = {x + RoundHalfAway(fu * c + v * n), y + RoundHalfAway(v * c - fu * n)};
    }
    // The other side, walked back with v negated. It starts exactly at u = major, so the far axis
    // end is a vertex whatever the step.
    for (int u = major; u > -major && k < kPolygonPointCapacity - 1; u -= step) {
        const float fu = static_cast<float>(u);
        const float v = ratio * std::sqrt(major2 - fu * fu);
        g_polygonPoints[k++] = {x + RoundHalfAway(fu * c - v * n), y + RoundHalfAway(-v * c - fu * n)};
    }
    g_polygonPoints[k++] = g_polygonPoints[0];
    *count = k;
}

void DrawRotatedRectangle(DeviceContext* dc, int x, int y, double halfA, double halfB, int filled, double angle)
{
    double theta = TurnForChart(angle);
    // A rectangle looks the same after half a turn. fmod keeps the sign, so -30 has to be lifted
    // to 150.
    theta = std::fmod(theta, 180.0);
    if (theta < 0.0)
        theta += 180.0;
    double n = 1.0;
    double c = 0.0;
    // An angle from 90 up to 91 keeps the exact sine 1 and cosine 0, so the sides stay parallel to
    // the page instead of stepping by a pixel.
    if (static_cast<int>(theta) != 90) {
        n = std::sin(theta * kDegToRad);
        c = std::cos(theta * kDegToRad);
    }
    const double a = halfA;
    const double b = halfB;
    // At theta 90 with halfA 4 and halfB 2 the corners are (x + 2, y + 4), (x + 2, y - 4), (x - 2,
    // y - 4) and (x - 2, y + 4), so halfA runs vertically. The fifth point closes the polyline.
    const DcPoint p[5] = {
        {x + static_cast<int>(-a * c + b * n), y + static_cast<int>(b * c + a * n)},
        {x + static_cast<int>(a * c + b * n), y + static_cast<int>(b * c - a * n)},
        {x + static_cast<int>(a * c - b * n), y + static_cast<int>(-b * c - a * n)},
        {x + static_cast<int>(-a * c - b * n), y + static_cast<int>(-b * c + a * n)},
        {x + static_cast<int>(-a * c + b * n), y + static_cast<int>(b * c + a * n)},
    };
    if (filled != 0) {
        dc->SetPolyFillMode(kWinding);
        dc->Polygon(p, 5);
    } else {
        dc->Polyline(p, 5);
    }
}

namespace {

// One drawing of a symbol with outline as the pen of its background-coloured
// outline (the null pen leaves the outline out).
int DrawSymbolShape(DeviceContext* dc, int x, int y, int shape, int filled, float sizeX, float sizeY, int magnitude,
                    uint8_t positionAngle, COLORREF colour, int device, const Pen& outline)
{
    sizeX = ClampSize(sizeX);
    sizeY = ClampSize(sizeY);
    // Without a position angle the long axis lies horizontally on an unturned chart.
    const int q = positionAngle == kNoPositionAngle ? 90 : positionAngle;
    int r = static_cast<int>(sizeX + 0.5);
    int s = static_cast<int>(sizeY + 0.5);
    const float gap = g_labelOffsetByDevice[device] * g_devicePxPerMm[device];
    const int labelGap = static_cast<int>(gap);
    // Distance from the centre to the label. The star shapes replace it further down, because
    // their drawn radius comes from the magnitude and not from sizeX.
    int labelOffset = static_cast<int>(sizeX + gap);
    if (filled == 0)
        dc->SelectBrush(kNullBrush);
    const Painter p{dc, x, y, outline};
    // The size tests take the symbol's own radius, before a filled figure
    // grows by its one-pixel edge: a small ellipse stays upright whether it
    // is filled or not.
    const int sizeRadius = r;
    auto tilted = [&] {
        // The cosine test leaves out ellipses within about one degree of horizontal, which the
        // plain Ellipse call can draw. The chart's mirror is not needed here, since it does not
        // change how far the axis is from horizontal.
        return sizeRadius >= 5 && std::fabs(std::cos((ViewParams.rotationAngle + q) * kDegToRad)) >= 0.017;
    };
    auto tiltedPolygon = [&](int* axis) {
        int n = 0;
        BuildEllipsePolygon(x, y, s, r, q, &n, &axis[0], &axis[1], &axis[2], &axis[3]);
        p.Polygon(g_polygonPoints, n);
    };
    int axis[4] = {};

    switch (shape) {
    case kShapeEllipse:
        if (filled != 0) {
            ++r;
            ++s;
            p.UseOutlinePen();
        }
        if (tilted())
            tiltedPolygon(axis);
        else
            p.Ellipse(r, s);
        break;
    case kShapeEllBar:
        if (tilted()) {
            dc->SelectBrush(kNullBrush);
            tiltedPolygon(axis);
            if (g_symbolOutline == 1)
                p.Line(axis[0], axis[1], axis[2], axis[3]);
        } else {
            p.Ellipse(r + 1, s + 1);
            p.Line(x - r, y, x + r + 1, y);
        }
        break;
    case kShapeCircleDiagBar: {
        p.Outline(r, r);
        // The bar sticks out of the circle: r = 10 gives d = 14, an end about 20 pixels from the
        // centre.
        const int d = 7 * r / 5;
        p.Line(x - d, y - d, x + d + 1, y + d + 1);
        break;
    }
    case kShapeDblCircle: {
        dc->SelectBrush(kNullBrush);
        p.Ellipse(r, r);
        int g;
        if (device == kDeviceScreen) {
            g = static_cast<int>(g_screenScale * 3.0);
            // The lower limit of 2 comes last and wins for small circles: with r = 5 and a scale
            // of 1, g goes from 3 to 1 and then to 2.
            if (g > r / 3)
                g = r / 3;
            if (g < 2)
                g = 2;
        } else {
            g = static_cast<int>(g_devicePxPerMm[device] * 0.7);
        }
        // A circle too small for the gap keeps only its outer ring.
        if (r - g >= 1)
            p.Ellipse(r - g, r - g);
        break;
    }
    case kShapeCircle:
        if (filled != 0) {
            ++r;
            ++s;
            p.UseOutlinePen();
        }
        if (sizeRadius < 5 || r == s)
            p.Ellipse(r, s);
        else
            tiltedPolygon(axis);
        break;
    case kShapeCirclePlus:
        dc->SelectBrush(kNullBrush);
        p.Ellipse(r, s);
        p.Line(x - r, y, x + r + 1, y);
        p.Line(x, y + s, x, y - s - 1);
        break;
    case kShapePlanetary: {
        int t = static_cast<int>(static_cast<float>(g_symbolPainterOpt[device]) * g_devicePxPerMm[device]);
        if (t > r)
            t = r;
        p.Outline(r, s);
        p.Line(x, y - s, x, y - s - t - 1);
        p.Line(x, y + s, x, y + s + t + 1);
        p.Line(x - r, y, x - r - t - 1, y);
        p.Line(x + r, y, x + r + t + 1, y);
        break;
    }
    case kShapeCircleX: {
        dc->SelectBrush(kNullBrush);
        p.Ellipse(r, s);
        const int o = static_cast<int>(sizeX * 0.707);
        const int m = static_cast<int>(sizeY * 0.707);
        p.Line(x - o, y - m, x + o, y + m + 1);
        p.Line(x - o, y + m, x + o, y - m - 1);
        break;
    }
    case kShapeRectangle: {
        // DrawRotatedRectangle runs its first half-size vertically at 90, so adding 90 lays sizeX
        // along the position angle, as for the ellipse.
        const double angle = q + 90.0;
        if (filled != 0) {
            p.UseOutlinePen();
            DrawRotatedRectangle(dc, x, y, r, s, filled, angle);
        } else {
            dc->SelectBrush(kNullBrush);
            DrawRotatedRectangle(dc, x, y, sizeX, sizeY, 0, angle);
            p.UseOutlinePen();
            DrawRotatedRectangle(dc, x, y, sizeX + 1.0, sizeY + 1.0, 0, angle);
        }
        break;
    }
    case kShapeRectX:
        dc->SelectBrush(kNullBrush);
        dc->Rectangle(x - r, y - s, x + r + 1, y + s + 1);
        p.Line(x - r, y - s, x + r + 1, y + s + 1);
        p.Line(x - r, y + s, x + r + 1, y - s - 1);
        p.UseOutlinePen();
        dc->Rectangle(x - r - 1, y - s - 1, x + r + 2, y + s + 2);
        break;
    case kShapeStellar: {
        const int radius = StarDisc(dc, x, y, SymbolStarClass(magnitude, device), colour, device);
        labelOffset = radius + labelGap;
        break;
    }
    case kShapeTriangle: {
        if (filled != 0)
            ++r;
        const int h = 22 * r / 25;
        const DcPoint t[] = {{x, y - r}, {x - h, y + r / 2}, {x + h, y + r / 2}, {x, y - r}};
        p.Figure(t, 4, filled != 0);
        break;
    }
    case kShapeDiamond: {
        if (filled != 0)
            ++r;
        const DcPoint d[] = {{x - r, y}, {x, y + r}, {x + r, y}, {x, y - r}, {x - r, y}};
        p.Figure(d, 5, filled != 0);
        break;
    }
    case kShapeDiamondPlus: {
        const DcPoint d[] = {{x - r, y}, {x, y + r}, {x + r, y}, {x, y - r}, {x - r, y}};
        dc->Polyline(d, 5);
        p.Line(x - r, y, x + r, y);
        p.Line(x, y + r, x, y - r);
        break;
    }
    case kShapePlus:
        p.Plus(r);
        break;
    case kShapeX:
        p.Cross(r);
        break;
    case kShapeVarStar: {
        const int radius = device == kDeviceScreen ? DrawVariableStarDisc(dc, x, y, magnitude, colour)
                                                   : DrawHardcopyVariableStar(dc, x, y, magnitude, colour, device);
        labelOffset = radius + labelGap;
        break;
    }
    case kShapeComet: {
        if (filled != 0)
            ++r;
        const DcPoint c[] = {{x - r, y}, {x + r, y - r / 2}, {x + r, y + r / 2}, {x - r, y}};
        p.Figure(c, 4, filled != 0);
        break;
    }
    case kShapeDblStar: {
        int k = SymbolStarClass(magnitude, device);
        // Keeps the star at least five classes below the count, so 12 classes allow at most class
        // 7. The floor of 0 follows, for devices with fewer than five classes.
        if (k > g_starSizeClassCount[device] - 5)
            k = g_starSizeClassCount[device] - 5;
        if (k < 0)
            k = 0;
        const int radius = StarDisc(dc, x, y, k, colour, device);
        const float pxPerMm = g_devicePxPerMm[device];
        // Twice the radius, held between two lengths that add a device-specific amount in
        // millimetres to the radius. With a radius of 4 and limits of 10 and 16, 8 becomes 10.
        int bar = static_cast<int>(2.0f * static_cast<float>(radius));
        const int shortest = static_cast<int>(static_cast<float>(radius) + g_symbolSizeTable[device] * pxPerMm);
        const int longest = static_cast<int>(static_cast<float>(radius) + g_symbolSizeTable2[device] * pxPerMm);
        if (bar < shortest)
            bar = shortest;
        if (bar > longest)
            bar = longest;
        p.Line(x - bar, y, x + bar + 1, y);
        labelOffset = bar + labelGap;
        break;
    }
    case kShapeSaturn: {
        p.Ellipse(r, s);
        const int t = static_cast<int>(sizeX * 2.2);
        p.Line(x - t, y, x + t + 1, y);
        break;
    }
    case kShapeCircleBarFw: {
        p.Outline(r, r);
        const int d = 7 * r / 5;
        p.Line(x + d, y - d, x - d + 1, y + d + 1);
        break;
    }
    case kShapeCircleBarVt: {
        p.Ellipse(r, s);
        const int t = static_cast<int>(sizeX * 2.2);
        p.Line(x, y - t, x, y + t + 1);
        break;
    }
    case kShapeHollowX: {
        p.Cross(r);
        int h = static_cast<int>(sizeX / 8.0f);
        if (h < 1)
            h = 1;
        // Cross left the outline pen selected, so these short strokes go over the centre in that
        // pen. A sizeX of 16 gives h = 2.
        p.Line(x - h, y - h, x + h + 1, y + h + 1);
        p.Line(x - h, y + h, x + h + 1, y - h - 1);
        break;
    }
    case kShapeHollowPlus: {
        p.Plus(r);
        int h = static_cast<int>(sizeX / 6.0f);
        if (h < 1)
            h = 1;
        // As in the hollow X, these strokes use the outline pen, here left selected by Plus.
        p.Line(x - h, y, x + h + 1, y);
        p.Line(x, y - h, x, y + h + 1);
        break;
    }
    default:
        p.Ellipse(r, s);
        break;
    }
    return labelOffset;
}

// Shapes that draw an outline in the symbol background colour.
bool ShapeHasOutline(int shape, int filled)
{
    // Must list the same shapes that select the outline pen in DrawSymbolShape. One left out would
    // get its outline drawn over its strokes on paper.
    switch (shape) {
    case kShapeRectangle:
    case kShapeRectX:
    case kShapePlus:
    case kShapeX:
    case kShapeHollowX:
    case kShapeHollowPlus:
        return true;
    case kShapeEllipse:
    case kShapeCircle:
    case kShapeTriangle:
    case kShapeDiamond:
    case kShapeComet:
        return filled != 0;
    default:
        return false;
    }
}

}  // namespace

int DrawChartSymbol(DeviceContext* dc, int x, int y, int shape, int filled, float sizeX, float sizeY, int magnitude,
                    uint8_t positionAngle, COLORREF colour, int device)
{
    device = ClampDevice(device);
    const Pen outline = SolidPen(0, g_symbolPen.colour);
    if (device == kDeviceScreen || !ShapeHasOutline(shape, filled))
        return DrawSymbolShape(dc, x, y, shape, filled, sizeX, sizeY, magnitude, positionAngle, colour, device,
                               outline);
    // On paper the outline lies one device unit (a 600th of an inch) beside
    // the strokes, closer than a page viewer's pixel: drawn over the symbol
    // it would wipe out its lines. It goes underneath, the symbol on top.
    const Pen stroke = dc->SelectPen(kNullPen);
    // Saved because the shape code may select the null brush. In the first pass the null pen hides
    // the symbol's own strokes, while the outline still shows, since the shape code selects its
    // pen itself.
    const Brush fill = dc->brush();
    (void)DrawSymbolShape(dc, x, y, shape, filled, sizeX, sizeY, magnitude, positionAngle, colour, device, outline);
    // The first pass may have changed both, so the caller's pen and brush are put back before the
    // symbol is drawn on top.
    dc->SelectPen(stroke);
    dc->SelectBrush(fill);
    return DrawSymbolShape(dc, x, y, shape, filled, sizeX, sizeY, magnitude, positionAngle, colour, device,
                           kNullPen);
}

void DrawLegendSymbol(DeviceContext* dc, int element, int x, int y, float sizeX, float sizeY, int device)
{
    device = ClampDevice(device);
    if (element < 0 || element >= kSymbolElementCount)
        return;
    const ColourSet& colours = StyleSet.colours[device];
    const SymbolStyle& style = StyleSet.symbols[device][element];
    const COLORREF colour = colours[element];
    dc->SelectBrush(SolidBrush(colour));
    dc->SelectPen(Pen{style.penStyle, style.penWidth, colour});
    g_symbolPen.colour = colours[kColourSymbolOutline];
    int filled = style.filled;
    // Over a sky image symbols are left open, so a fill does not hide the image. g_realSkyShown
    // counts on the screen device alone, g_dssImageShown on all devices.
    if ((device == kDeviceScreen && g_realSkyShown != 0) || g_dssImageShown != 0)
        filled = 0;
    // Elements 0 to 2 are widened and flattened: 10 by 10 becomes 15 by 8.
    if (element <= 2) {
        sizeX *= 1.5f;
        sizeY *= 0.8f;
    }
    (void)DrawChartSymbol(dc, x, y, style.shape, filled, sizeX, sizeY, kNoMagnitude, kNoPositionAngle, colour, device);
    // Leaves null objects selected, not the caller's earlier pen and brush, so later drawing has
    // to select its own.
    dc->SelectPen(kNullPen);
    dc->SelectBrush(kNullBrush);
}

void ComputeDsoSymbolSize(uint8_t typeByte, uint16_t size1, uint16_t size2, uint32_t flags, float* halfX,
                          float* halfY, int device)
{
    device = ClampDevice(device);
    // The upper five bits hold the element, and two of the lower three are flags read below: 0x16
    // is element 2 with both flags, 4 and 2, set.
    const int e = typeByte >> 3;
    const SymbolStyle& style = StyleSet.symbols[device][e];
    // Half of the style's size in pixels, used below as the smallest half-size.
    const float m = style.size * g_devicePxPerMm[device] / 2.0f;
    // At 0.5 pixels per arc second, an unscaled size1 of 200 gives a half-size of 5 pixels when
    // typeByte & 2 is set, and 300 when it is not.
    const float pxPerArcsec = g_devicePxPerArcsec[device];
    if (e == kElementQuasar) {
        *halfX = m;
        *halfY = m;
    } else {
        float a = size1;
        float b = size2;
        if ((typeByte & 4) != 0) {
            a *= ViewParams.rc3ScaleFactor;
            b *= ViewParams.rc3ScaleFactor;
        }
        // Sizes in 0.05" (bit 1) or in thirds of an arc second, divided in
        // floating point so small objects keep their fraction.
        if ((typeByte & 2) != 0) {
            *halfX = a / 20.0f * pxPerArcsec;
            *halfY = b / 20.0f * pxPerArcsec;
        } else {
            *halfX = a * 3.0f * pxPerArcsec;
            *halfY = b * 3.0f * pxPerArcsec;
        }
        // No second size means a round object.
        if (size2 == 0)
            *halfY = *halfX;
        // Elements 8 and 10 with flag 8 keep their true size, without the minimum applied below.
        if ((e == 8 || e == 10) && (flags & 8) != 0)
            return;
    }
    if (style.shape == kShapePlanetary) {
        *halfX = std::fmax(*halfX, m);
        *halfY = std::fmax(*halfY, m);
    } else if (e <= 2) {
        // Tiny objects take a fixed shape, while longer ones get just their short side raised.
        // With m = 10, 6 by 2 becomes 10 by 7, and 30 by 4 becomes 30 by 10.
        if (m > *halfX) {
            *halfX = m;
            *halfY = 0.7f * m;
        } else if (m > *halfY) {
            *halfY = m;
        }
    } else {
        *halfX = std::fmax(*halfX, m);
        *halfY = std::fmax(*halfY, m);
    }
}

// Puts the scales back to 1 pixel per millimetre, so they must be set again before label gaps and
// other millimetre sizes are right.
void ResetSymbolPainterDefaults()
{
    g_symbolPen = SymbolPen{};
    for (float& v : g_devicePxPerMm)
        v = 1.0f;
}
