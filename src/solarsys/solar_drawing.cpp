// The Sun, Moon, planets and Pluto on the chart, the body painter and the
// solar-system label painter.
#include "solarsys/solar_drawing.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "chart/symbol_painters.h"
#include "platform/device_context.h"
#include "platform/text_format.h"
#include "platform/ui_metrics.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "solarsys/planet_pictures.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_plot_tables.h"

namespace {

constexpr int32_t kNotDrawn = -9999;
// Trail points keep their screen position in int16_t fields, hence a marker of that type.
constexpr int16_t kTrailNotDrawn = -999;
// Compared with >, so a magnitude at or below this value is left out of the label.
constexpr float kLabelUnknownMagnitude = -99.9f;
constexpr int32_t kScreenLabelGap = 6;          // device units between symbol and label
constexpr int32_t kFullDiscPercent = 98;        // above: the whole disc is lit
constexpr int32_t kDarkDiscPercent = 1;         // at or below: nothing is lit
constexpr int32_t kRotatedEscapement = 2700;    // tenths of a degree
constexpr int32_t kLabelBytes = 160;

// Indexes the table without a range check, so the device and element must be checked before the
// call.
const SymbolStyle& Style(int device, int element) { return StyleSet.symbols[device][element]; }

// Cuts toward zero: 2.7 gives 2 and -2.7 gives -2. Callers that want rounding add 0.5 first.
int32_t Trunc(double v) { return static_cast<int32_t>(v); }

// The option set of a label: end points or interior track points.
struct LabelOptions {
    int32_t name;
    int32_t magnitude;
    int32_t number;
    int32_t provName;
    // 0 leaves the date out; 1 to 5 choose one of the formats in FormatSolarSystemLabel.
    int32_t date;
    // 0 leaves the time out, 1 prints a plain clock time and 2 a time marked UT.
    int32_t time;
};

LabelOptions OptionsFor(int endPoint)
{
    // The values are matched to the fields by position. All six have the same type, so a swapped
    // pair would still compile.
    if (endPoint != 0)
        return {ViewParams.ssEndLabelName, ViewParams.ssEndLabelMag, ViewParams.ssEndLabelNumber,
                ViewParams.ssEndLabelProvName, ViewParams.ssEndLabelDate, ViewParams.ssEndLabelTime};
    return {ViewParams.ssMidLabelName, ViewParams.ssMidLabelMag, ViewParams.ssMidLabelNumber,
            ViewParams.ssMidLabelProvName, ViewParams.ssMidLabelDate, ViewParams.ssMidLabelTime};
}

// Draws one body or trail point with its pens and brushes; returns the label
// offset and whether the pictures were drawn.
int DrawBodyAt(DeviceContext* dc, int body, int x, int y, float semidiameter, int16_t elongation,
               uint8_t illumination, int device)
{
    // Styles and colours are stored by element, with the bodies in one run from kElementFirstBody;
    // the body index is the offset into it.
    const int element = kElementFirstBody + body;
    const COLORREF colour = ElementColour(device, element);
    const Brush oldBrush = dc->SelectBrush(SolarBodyFilled(device, element) ? SolidBrush(colour) : kNullBrush);
    const Pen oldPen = dc->SelectPen(SolidPen(Style(device, element).penWidth, colour));
    g_symbolPen.colour = colour;
    const float radius = SolarDiscRadius(semidiameter, element, device);
    const int pictures = DrawSolarBodySymbol(dc, body, x, y, radius, elongation, illumination, device);
    int offset = Trunc(radius);
    // Saturn drawn as a symbol pushes its label further out than a picture does: a radius of 20
    // gives 20 + 22 = 42.
    if (Style(device, element).shape == kShapeSaturn && pictures == 0)
        offset += Trunc(1.1 * radius);
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
    return offset;
}

}  // namespace

// Decides between a solid and an empty body. On the screen only night vision matters and the
// style's filled flag is not read; printer and clipboard need both their colour setting and that
// flag.
int SolarBodyFilled(int device, int element)
{
    if (element < 0 || element >= kSymbolSetSize)
        return 0;
    switch (device) {
    case kDeviceScreen:
        return ViewParams.nightVision == 0 ? 1 : 0;
    case kDevicePrinter:
        return GlobalParams.printColour != 0 && Style(device, element).filled != 0 ? 1 : 0;
    case kDeviceClipboard:
        return GlobalParams.clipboardColourChart != 0 && Style(device, element).filled != 0 ? 1 : 0;
    default:
        return 0;
    }
}

// Half the style's size, converted from millimetres to device pixels: size 4 at 10 pixels per
// millimetre gives 20. An unknown device or element gives 0, so the tables are never read out of
// range.
float ElementHalfSize(int element, int device)
{
    if (device < kDeviceScreen || device > kDeviceClipboard || element < 0 || element >= kSymbolSetSize)
        return 0.0f;
    return Style(device, element).size * g_devicePxPerMm[device] / 2.0f;
}

float SolarDiscRadius(float semidiameterArcsec, int element, int device)
{
    if (device < kDeviceScreen || device > kDeviceClipboard)
        return 0.0f;
    const float r = semidiameterArcsec * g_devicePxPerArcsec[device];
    const float least = ElementHalfSize(element, device);
    // The true scale applies until the disc would be smaller than its symbol. With 0.01 pixels per
    // arc second, a semidiameter of 900 gives 9; if the symbol's half size is 12, the result is
    // 12.
    return r < least ? least : r;
}

// Builds the outline of the lit part in the shared g_polygonPoints: from the top down along the
// terminator, then back up along the limb to the top. The sides are 1 or -1 and mirror each curve
// about x. The points stay valid only until the next user of that array, so the caller draws them
// straight away.
void ComputeTerminatorPolygon(int x, int y, int halfWidth, int radius, int limbSide, int terminatorSide,
                              int* count)
{
    int n = 0;
    const auto put = [&n](int px, int py) {
        // Points beyond the array's capacity are dropped instead of written past its end.
        if (n < kPolygonPointCapacity)
            g_polygonPoints[n++] = PolygonPoint{px, py};
    };
    const int r = radius;
    const double rr = static_cast<double>(r) * r;
    // Thins out the points of large discs: a radius below 600 uses every pixel row, while 1500
    // gives step 3 and 2002 points in place of about 6000.
    const int step = r / 600 + 1;
    put(x, y - r);
    for (int m = 1 - r; m < r; m += step) {
        // The terminator is an ellipse: the circle's half-width at this row, scaled by halfWidth /
        // r. With r = 50, m = 30 and halfWidth 25 the circle gives 40 and the terminator 20. A
        // radius of 0 never enters the loop, so there is no division by zero.
        const double half = std::sqrt(rr - static_cast<double>(m) * m) * halfWidth / r;
        put(x + terminatorSide * Trunc(half + 0.5), y + m);
    }
    // Starts at the bottom point, where the half-width is 0, which joins the two curves.
    for (int o = r; o > -r; o -= step) {
        const double half = std::sqrt(rr - static_cast<double>(o) * o);
        put(x + limbSide * Trunc(half + 0.5), y + o);
    }
    put(x, y - r);
    *count = n;
}

void DrawPhasedDisc(DeviceContext* dc, int device, int x, int y, int radius, int body, int16_t elongation,
                    uint8_t illumination)
{
    const int element = kElementFirstBody + body;
    const COLORREF colour = ElementColour(device, element);
    const int32_t width = Style(device, element).penWidth;
    const Brush solid = SolidBrush(colour);
    const Brush hatched{kBrushHatched, kHatchDiagonalCross, colour};
    const Pen bodyPen = SolidPen(width, colour);
    const Pen greyPen = SolidPen(width, UiColours.grey);
    const int r = radius;
    const int left = x - r;
    const int top = y - r;
    // With the extra 1 the disc is 2r + 1 pixels wide and centred on x: r = 10 around x = 100
    // gives left 90 and right 111, the right edge lying just outside as in GDI.
    const int right = x + r + 1;
    const int bottom = y + r + 1;

    // The terminator's half-width in floating point: an integer ratio would
    // turn every crescent into a half disc.
    const int halfWidth = std::abs(Trunc(r * (1.0 - illumination / 50.0)));
    int limbSide = elongation < 0 ? -1 : 1;
    // Up to 50 percent the terminator curves toward the lit limb and leaves a crescent; above that
    // it curves the other way. At r = 50 the middle row is lit from 25 to 50 for 25 percent, and
    // from -25 to 50 for 75 percent.
    int terminatorSide = illumination <= 50 ? limbSide : -limbSide;
    // Either setting alone swaps left and right; both together cancel out.
    if ((ChartState.invert != 0) != (ChartState.mirror != 0)) {
        limbSide = -limbSide;
        terminatorSide = -terminatorSide;
    }
    const auto litPart = [&]() {
        int count = 0;
        ComputeTerminatorPolygon(x, y, halfWidth, r, limbSide, terminatorSide, &count);
        const int oldMode = dc->SetPolyFillMode(kWinding);
        dc->Polygon(g_polygonPoints, count);
        dc->SetPolyFillMode(oldMode);
    };

    // Saved once here because the branches below select several pens and brushes; the restore at
    // the end covers all of them.
    const Brush oldBrush = dc->brush();
    const Pen oldPen = dc->pen();
    if (SolarBodyFilled(device, element)) {
        if (illumination > kFullDiscPercent) {
            dc->SelectPen(bodyPen);
            dc->SelectBrush(solid);
            dc->Ellipse(left, top, right, bottom);
        } else {
            // The grey outline of the whole disc goes first, so the lit part is painted over it. A
            // dark disc gets the outline alone.
            dc->SelectPen(greyPen);
            dc->SelectBrush(kNullBrush);
            dc->Ellipse(left, top, right, bottom);
            if (illumination > kDarkDiscPercent) {
                dc->SelectPen(bodyPen);
                dc->SelectBrush(solid);
                litPart();
            }
        }
    } else {
        dc->SelectPen(bodyPen);
        dc->SelectBrush(kNullBrush);
        if (illumination > kFullDiscPercent) {
            dc->Ellipse(left, top, right, bottom);
        } else if (illumination > kDarkDiscPercent) {
            litPart();
        } else {
            // Without fill, an outline alone would look like a full disc, so a dark one is
            // hatched.
            dc->SelectBrush(hatched);
            dc->Ellipse(left, top, right, bottom);
        }
    }
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
}

// Returns 1 only when both planet pictures were drawn. A phased disc or a symbol returns 0, which
// DrawBodyAt uses to choose Saturn's label offset.
int DrawSolarBodySymbol(DeviceContext* dc, int body, int x, int y, float radius, int16_t elongation,
                        uint8_t illumination, int device)
{
    if (body < kBodySun || body > kBodyPluto)
        return 0;
    const int element = kElementFirstBody + body;
    const SymbolStyle& style = Style(device, element);
    const COLORREF colour = ElementColour(device, element);
    const auto symbol = [&](float r) {
        (void)DrawChartSymbol(dc, x, y, style.shape, style.filled, r, r, kNoMagnitude, kNoPositionAngle, colour,
                              device);
    };
    switch (body) {
    case kBodyMoon:
    case kBodyMercury:
    case kBodyVenus:
        // Below this radius the phase is not drawn and the body gets its plain symbol.
        if (radius >= static_cast<float>(kPhasedDiscMinRadius))
            DrawPhasedDisc(dc, device, x, y, Trunc(radius), body, elongation, illumination);
        else
            symbol(radius);
        return 0;
    case kBodyMars:
    case kBodyJupiter:
    case kBodySaturn:
    case kBodyUranus:
    case kBodyNeptune: {
        if (radius >= static_cast<float>(kPictureMinRadius)) {
            const int32_t size = PlanetPictureSize(radius);
            const int width = Trunc(radius * 2.0f);
            const std::string mask = PlanetPictureFileName(true, body, size);
            // The mask must go first: AND clears the planet's shape on the chart, and the paint
            // step then adds the image there. If either picture fails, the symbol is drawn
            // instead.
            if (DrawBitmapFile(dc, device, mask.c_str(), x, y, width, kBitmapAnd) > 0) {
                const std::string image = PlanetPictureFileName(false, body, size);
                if (DrawBitmapFile(dc, device, image.c_str(), x, y, width, kBitmapPaint) > 0)
                    return 1;
            }
            symbol(radius);
            return 0;
        }
        // DrawBodyAt already passes at least this size through SolarDiscRadius; the check covers
        // callers that pass a smaller radius.
        const float least = ElementHalfSize(element, device);
        symbol(radius < least ? least : radius);
        return 0;
    }
    default:
        symbol(radius);
        return 0;
    }
}

// Gathers the parts in a string, in a fixed order and only where the options ask for them, then
// copies as much as fits. The designation is for comets only and the number for asteroids only.
// With nothing switched on the result is an empty string, which DrawSolarSystemLabel takes as no
// label.
void FormatSolarSystemLabel(int kind, const char* name, const char* designation, int32_t number,
                            float magnitude, double jd, int endPoint, char* out, int capacity)
{
    if (out == nullptr || capacity <= 0)
        return;
    const LabelOptions o = OptionsFor(endPoint);
    std::string s;
    if (o.name != 0 && name != nullptr)
        s += name;
    if (kind == kLabelComet && o.provName != 0 && designation != nullptr)
        s += designation;
    if (kind == kLabelAsteroid && number > 0 && o.number != 0)
        AppendFormat(&s, " (%d)", static_cast<int>(number));
    // Printed in tenths without a decimal point: 8.26 becomes (8.26 + 0.05) * 10 = 83.1 and is
    // shown as 83.
    if (o.magnitude != 0 && magnitude > kLabelUnknownMagnitude)
        AppendFormat(&s, " %d", static_cast<int>(Trunc((magnitude + 0.05) * 10.0)));
    // One conversion supplies both date and clock time, so the two always belong to the same time
    // scale.
    if (o.date != 0 || o.time != 0) {
        int year = 0;
        int month = 0;
        double day = 0.0;
        int hour = 0;
        int minute = 0;
        (void)CalendarFromJulianDate(jd, &year, &month, &day, &hour, &minute, o.time == 2 ? 1 : 0);
        // Protects the month table, which is indexed from 1. A date that does not convert drops
        // both the date and the time from the label.
        if (month >= 1 && month <= 12) {
            const char* mon = kMonthAbbrevs[month];
            switch (o.date) {
            case 1:
                AppendFormat(&s, " %d %s %d", year, mon, static_cast<int>(day));
                break;
            case 2:
                AppendFormat(&s, " %d %s %.3f", year, mon, day);
                break;
            case 3:
                AppendFormat(&s, " %s %d", mon, static_cast<int>(day));
                break;
            case 4:
                AppendFormat(&s, " %s %.3f", mon, day);
                break;
            case 5:
                AppendFormat(&s, " %.3f ", jd);
                break;
            default:
                break;
            }
            if (o.time == 2) {
                AppendFormat(&s, " %d:%02d UT ", hour, minute);
            } else if (o.time == 1 && ViewParams.time12Hour != 0) {
                const char half = hour < 12 ? 'a' : 'p';
                // Midnight and noon both show as 12: hour 0 gives 12a, 12 gives 12p and 15 gives
                // 3p.
                const int shown = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
                AppendFormat(&s, " %d:%02d%c ", shown, minute, half);
            } else if (o.time == 1) {
                AppendFormat(&s, " %d:%02d ", hour, minute);
            }
        }
    }
    // Cuts a long label to capacity - 1 characters and always ends it with a zero. The "%s" keeps
    // a percent sign in a name from being read as a format.
    std::snprintf(out, static_cast<size_t>(capacity), "%s", s.c_str());
}

void DrawSolarSystemLabel(DeviceContext* dc, int kind, const char* name, const char* designation,
                          int32_t number, float magnitude, double jd, int x, int y, int offset, int endPoint,
                          int rotated, int device)
{
    // An x below 1 also catches kNotDrawn, so a body that was not placed gets no label.
    if (x < 1 || device < kDeviceScreen || device > kDeviceClipboard)
        return;
    char text[kLabelBytes];
    FormatSolarSystemLabel(kind, name, designation, number, magnitude, jd, endPoint, text, sizeof text);
    if (text[0] == '\0')
        return;
    // Six device units on the screen; on the printer and clipboard one millimetre, so the gap does
    // not shrink with a higher resolution.
    const int gap = device == kDeviceScreen ? kScreenLabelGap : Trunc(g_devicePxPerMm[device]);
    const int startX = x + offset + gap;
    const int fontRole = kind == kLabelComet ? kFontComet : kind == kLabelAsteroid ? kFontAsteroid : kFontPlanet;
    const int colourElement =
        kind == kLabelComet ? kColourCometLabel : kind == kLabelAsteroid ? kColourAsteroidLabel : kColourPlanetLabel;
    // A copy, so the rotation below does not change the shared font table.
    LogFont font = g_deviceFonts[device].font[fontRole];
    if (rotated != 0) {
        font.lfEscapement = kRotatedEscapement;
        font.lfOrientation = kRotatedEscapement;
    }
    const LogFont oldFont = dc->SelectFont(font);
    const COLORREF oldColour = dc->SetTextColor(ElementColour(device, colourElement));
    // Measured after the font is selected, because the height depends on it.
    const int h = dc->GetTextExtent("H").height() + 1;
    const int oldAlign = dc->SetTextAlign(kTaLeft | kTaBottom);
    const int oldMode = dc->SetBkMode(kTransparent);
    // On the printer the label may run into the margin right of the chart.
    SelectPrintClipRegion(dc, device, true);
    // 2700 tenths is 270 degrees, counted anticlockwise, so rotated text runs down the page from a
    // point h below the body. Level text is aligned by its bottom edge, and adding h / 2 centres
    // it on the body.
    if (rotated != 0)
        dc->TextOut(startX - h, y + h, text);
    else
        dc->TextOut(startX, y + h / 2, text);
    SelectPrintClipRegion(dc, device, false);
    // The chart's other painters share this device context, so every setting changed above goes
    // back to its old value.
    dc->SetBkMode(oldMode);
    dc->SetTextAlign(oldAlign);
    dc->SetTextColor(oldColour);
    dc->SelectFont(oldFont);
}

void PlotSunMoonPlanets(DeviceContext* dc, int device)
{
    for (SolarBodyRecord& r : g_solarBodies) {
        r.screenX = kNotDrawn;
        r.screenY = kNotDrawn;
    }
    if (device < kDeviceScreen || device > kDeviceClipboard)
        return;
    for (int body = kBodySun; body <= kBodyPluto; ++body) {
        if ((body == kBodySun && ViewParams.sunSelected == 0) || (body == kBodyMoon && ViewParams.moonSelected == 0) ||
            ViewParams.ssShowPlanets == 0)
            continue;
        SolarBodyRecord& r = g_solarBodies[body];
        int32_t x = 0;
        int32_t y = 0;
        // A negative right ascension means no computed position; it is tested first, so such a
        // value is never projected.
        if (r.ra < 0.0f || !ProjectToChart(r.ra, r.dec, &x, &y))
            continue;
        const int offset = DrawBodyAt(dc, body, x, y, r.semidiameter, r.elongation, r.illuminatedPercent, device);
        // A body can project to a point outside the chart area. It is still passed to the painter,
        // but its screen position stays marked as not drawn.
        if (device == kDeviceScreen && InsideChart(x, y)) {
            r.screenX = x;
            r.screenY = y;
        }
        if (ViewParams.ssShowLabels != 0) {
            // The Moon's magnitude field holds its east/west marker, not a brightness.
            const float magnitude = body == kBodyMoon ? kUnknownMagnitude : r.magnitude;
            // Bodies use the end-point label options, since endPoint is 1. The number 1 has no
            // effect, because only asteroid labels print it.
            DrawSolarSystemLabel(dc, kLabelBody, kSolarBodyNames[body], nullptr, 1, magnitude, r.jd, x, y, offset, 1,
                                 0, device);
        }
    }
    if (g_planetTrail == nullptr)
        return;
    for (int32_t i = 0; i < g_planetTrailCount; ++i) {
        PlanetTrailPoint& p = g_planetTrail[i];
        // Points for bodies after Pluto are passed over before the reset below, so their stored
        // positions stay as they were.
        if (p.body > kBodyPluto)
            continue;
        // Only a screen pass changes the stored trail positions; printing or copying keeps those
        // of the last screen drawing.
        if (device == kDeviceScreen) {
            p.x = kTrailNotDrawn;
            p.y = kTrailNotDrawn;
        }
        int32_t x = 0;
        int32_t y = 0;
        if (p.ra < 0.0f || !ProjectToChart(p.ra, p.dec, &x, &y))
            continue;
        (void)DrawBodyAt(dc, p.body, x, y, p.semidiameter, p.elongation, p.illuminatedPercent, device);
        if (device == kDeviceScreen && InsideChart(x, y)) {
            // The trail stores 16-bit positions, so the value is narrowed only after InsideChart
            // has accepted it.
            p.x = static_cast<int16_t>(x);
            p.y = static_cast<int16_t>(y);
        }
    }
}
