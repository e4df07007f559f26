// The readout strip: box texts, layout and painting.
#include "chart/readout_strip.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "chart/atlas_pages.h"
#include "chart/chart_layers.h"
#include "chart/coord_format.h"
#include "chart/coord_utils.h"
#include "platform/device_context.h"
#include "platform/ui_metrics.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

// Measurement shown by the distance box. This code only reads it, in FormatDistance, and clears
// it, in ResetReadoutStripDefaults; the separation is in arc seconds.
ClickMeasureRecord ClickMeasure{};

namespace {

// Right ascension is carried in seconds of time, so a full circle is 86400; declination is carried
// in whole arc seconds.
constexpr float kDaySeconds = 86400.0f;
constexpr float kNoDistance = 0.05f;   // arc seconds; smaller means no measurement

// Width templates of the coordinate boxes by notation 0, 1, 2. These and
// the field-size template are measured together with their terminating
// zero, which gives those boxes a little room beyond the template.
constexpr ReadoutTemplate kRaTemplates[3] = {
    {"22h 22m 22.2s", 14}, {"22h 22.222m", 12}, {"22.2222222h", 12}};
// The degree mark is the single byte B0, so it counts as one in the measured length. The space
// after it also ends the hex escape, which would otherwise swallow the digits that follow.
constexpr ReadoutTemplate kDecTemplates[3] = {
    {"22\xB0 22' 22.2\"", 14}, {"22\xB0 22.22' ", 12}, {"22.2222222\xB0", 12}};
constexpr ReadoutTemplate kFieldSizeTemplate{"55.5\xB0 x 55.5\xB0", 14};
// From here on the counts leave out the terminating zero: "UMa" is three characters and three are
// measured.
constexpr ReadoutTemplate kDistanceTemplate{"Dist: 22.2', PA: 222.2", 22};
constexpr ReadoutTemplate kConstellationTemplate{"UMa", 3};
constexpr ReadoutTemplate kUranometriaTemplate{"Urano 222R", 10};
// Only the width of this text matters, as it is never printed; the box itself reads "S.A. #" and a
// number.
constexpr ReadoutTemplate kSkyAtlasTemplate{"Urano 222", 9};
constexpr ReadoutTemplate kPossTemplate{"Poss S2222", 10};
constexpr ReadoutTemplate kAltitudeTemplate{"Alt: -55.5\xB0", 11};
constexpr ReadoutTemplate kAzimuthTemplate{"Az: 222.5\xB0", 10};

// Keeps a stored notation usable as an index into the three-entry template tables; anything
// outside 0 to 2 falls back to entry 0.
int Notation(int32_t value) { return (value >= 0 && value <= 2) ? value : 0; }

// Writes which way is up. Inverting swaps the two fixed modes, so south up and inverted reads "N
// Up"; any other mode prints the rotation as an angle.
void FormatOrientation(char* text)
{
    const int32_t mode = ChartState.orientationMode;
    const bool inverted = ChartState.invert != 0;
    if ((mode == kSouthUp && !inverted) || (mode == kNorthUp && inverted)) {
        std::snprintf(text, kReadoutTextBytes, "S Up");
    } else if (mode == kNorthUp || mode == kSouthUp) {
        std::snprintf(text, kReadoutTextBytes, "N Up");
    } else {
        const bool fromSouth = ViewParams.orientationOption == 1;
        // With rotation 30, no inversion, mirror on and the south option, the angle goes 30, 330,
        // 510 and ends as "S 150" with a degree mark.
        int32_t a = ViewParams.rotationAngle;
        if (inverted)
            a += 180;
        if (ChartState.mirror)
            a = 360 - a;
        if (fromSouth)
            a += 180;
        a %= 360;
        // The remainder keeps the sign of its left operand, so -30 stays -30 and needs a full turn
        // added to become 330.
        if (a < 0)
            a += 360;
        std::snprintf(text, kReadoutTextBytes, "%c %d\xB0", fromSouth ? 'S' : 'N', a);
    }
    // The limit passed to strncat is the room left after the present text and the terminating
    // zero, not the size of the buffer.
    if (ChartState.mirror)
        std::strncat(text, ", Mirror", kReadoutTextBytes - std::strlen(text) - 1);
}

// Prints width by height. The stored field size is the height in arc seconds, and the width
// follows from the pixel proportions of the chart.
void FormatFieldSize(char* text)
{
    const float height = ViewParams.fieldSize;
    // A chart 800 by 600 pixels with a field of 3600 gives a width of 4800. Without a positive
    // pixel height the field is taken as square, which avoids a division by zero.
    const float width = g_chartHeightPx > 0 ? g_chartWidthPx * ViewParams.fieldSize / g_chartHeightPx : height;
    // One side above a degree switches both to degrees, so the two numbers share a unit: 4800 by
    // 3600 prints as 1.3 x 1.0 degrees.
    if (width > 3600.0f || height > 3600.0f)
        std::snprintf(text, kReadoutTextBytes, "%.1f%s%.1f%s", width / 3600.0f, "\xB0 x ", height / 3600.0f, "\xB0");
    else
        std::snprintf(text, kReadoutTextBytes, "%.1f%s%.1f%s", width / 60.0f, "' x ", height / 60.0f, "'");
}

// The unit follows the size of the separation, with each limit belonging to the smaller unit: 60
// prints as 60.0 arc seconds, 90 as 1.5 arc minutes.
void FormatDistance(char* text)
{
    const float d = ClickMeasure.separation;
    const float pa = ClickMeasure.positionAngle;
    if (d < kNoDistance)
        std::snprintf(text, kReadoutTextBytes, "Dist: ---");
    else if (d <= 60.0f)
        std::snprintf(text, kReadoutTextBytes, "Dist: %.1f\", PA: %.1f", d, pa);
    else if (d <= 3600.0f)
        std::snprintf(text, kReadoutTextBytes, "Dist: %.1f', PA: %.1f", d / 60.0f, pa);
    else
        std::snprintf(text, kReadoutTextBytes, "Dist: %.1f\xB0, PA: %.1f", d / 3600.0f, pa);
}

}  // namespace

// Fills the texts and width templates for one code and returns how many boxes they make, 0 to 2.
// Both slots are cleared first, so an unknown code leaves empty strings. PaintReadoutBar uses just
// the returned number of entries.
int FormatReadoutBox(int32_t code, float ra, int dec, char texts[2][kReadoutTextBytes], ReadoutTemplate templates[2])
{
    texts[0][0] = '\0';
    texts[1][0] = '\0';
    templates[0] = ReadoutTemplate{};
    templates[1] = ReadoutTemplate{};
    // Takes off one day at most, so 86410 becomes 10; callers must pass a value from 0 to below
    // two days.
    if (ra >= kDaySeconds)
        ra -= kDaySeconds;
    switch (code) {
    case kReadoutOrientation:
        FormatOrientation(texts[0]);
        return 1;
    case kReadoutCoordinates: {
        char raText[kCoordTextBytes];
        char decText[kCoordTextBytes];
        // The formatter is given hundredths of a second of time and tenths of an arc second.
        // Adding 0.5 before the cast rounds to nearest, which holds only because ra is not
        // negative.
        FormatRaDecText(static_cast<int>(ra * 100.0f + 0.5f), dec * 10, raText, decText, ViewParams.coordinateFormat,
                        ViewParams.decFormat, 5, 3, 1, 4, 2, 0, kDegreeMarkWindows, 1);
        std::snprintf(texts[0], kReadoutTextBytes, "%s", raText);
        std::snprintf(texts[1], kReadoutTextBytes, "%s", decText);
        // The two notations are set separately, so each box takes its template from its own
        // setting.
        templates[0] = kRaTemplates[Notation(ViewParams.coordinateFormat)];
        templates[1] = kDecTemplates[Notation(ViewParams.decFormat)];
        return 2;
    }
    case kReadoutFieldSize:
        FormatFieldSize(texts[0]);
        templates[0] = kFieldSizeTemplate;
        return 1;
    case kReadoutDistance:
        FormatDistance(texts[0]);
        templates[0] = kDistanceTemplate;
        return 1;
    case kReadoutConstellation: {
        // Starts as three blanks and a zero, so the buffer is a valid string before the lookup
        // receives it.
        char abbreviation[4] = "   ";
        int index = -1;
        // The lookup takes hours and degrees, hence both values are divided by 3600.
        FindConstellationAt(ra / 3600.0, dec / 3600.0, abbreviation, &index);
        std::snprintf(texts[0], kReadoutTextBytes, "%s", abbreviation);
        templates[0] = kConstellationTemplate;
        return 1;
    }
    case kReadoutUranometria: {
        char page[kUranometriaPageBytes];
        FindUranometriaChart(ra, dec, page);
        std::snprintf(texts[0], kReadoutTextBytes, "Urano %s", page);
        templates[0] = kUranometriaTemplate;
        return 1;
    }
    case kReadoutSkyAtlas: {
        // The Sky Atlas box names the chart of the chart centre, not of the
        // position under the pointer.
        int chart = 0;
        FindSkyAtlasChart(g_chartCentreRa, g_chartCentreDec, &chart);
        std::snprintf(texts[0], kReadoutTextBytes, "S.A. #%d", chart);
        templates[0] = kSkyAtlasTemplate;
        return 1;
    }
    case kReadoutPossPlate: {
        // The sign selects the wording: 123 gives "Poss 123", -123 gives "Poss S 123" and 0 gives
        // a question mark.
        const int16_t plate = FindPossPlate(ra, dec);
        if (plate > 0)
            std::snprintf(texts[0], kReadoutTextBytes, "Poss %d", plate);
        else if (plate < 0)
            std::snprintf(texts[0], kReadoutTextBytes, "Poss S %d", -plate);
        else
            std::snprintf(texts[0], kReadoutTextBytes, "Poss ?");
        templates[0] = kPossTemplate;
        return 1;
    }
    case kReadoutAltAz: {
        float azimuth = 0.0f;
        float altitude = 0.0f;
        SkyToHorizontal(ra, dec, -1.0, &azimuth, &altitude);
        std::snprintf(texts[0], kReadoutTextBytes, "Alt: %.1f\xB0", altitude);
        std::snprintf(texts[1], kReadoutTextBytes, "Az: %.1f\xB0", azimuth);
        templates[0] = kAltitudeTemplate;
        templates[1] = kAzimuthTemplate;
        return 2;
    }
    default:
        return 0;
    }
}

// Works out the strip rectangle and the vertical box and text positions, which all boxes share.
// Horizontal box positions are left to PaintReadoutBar, since they depend on measured widths.
ReadoutStripLayout ComputeReadoutStripLayout(int32_t clientLeft, int32_t clientTop, int32_t clientRight,
                                             int32_t clientBottom)
{
    ReadoutStripLayout l;
    const int32_t h = ChartState.readoutBarHeight;
    const int32_t p = UiMetrics.readoutBarPadding;
    // Position 2 puts the strip at the bottom. With a height of 20, padding 2 and a client bottom
    // of 600, the strip runs from 579 to 600 and the boxes from 581 to 596.
    if (ChartState.readoutBarPosition == 2) {
        l = ReadoutStripLayout{clientLeft, clientBottom - h - 1, clientRight, clientBottom};
        l.boxTop = clientBottom - h + p - 1;
        l.boxBottom = l.boxTop + h - 1 - 2 * p;
    } else if (ChartState.readoutBarPosition == 1) {
        // Position 1 puts it at the top; the same sizes give a strip from 0 to 21 and boxes from 2
        // to 17, the same box height as at the bottom.
        l = ReadoutStripLayout{clientLeft, clientTop, clientRight, clientTop + h + 1};
        l.boxTop = clientTop + p;
        l.boxBottom = clientTop + h - 1 - p;
    } else {
        return l;
    }
    // Centres the text on the box: 581 and 596 with a text height of 14 give 582.
    l.textTop = (l.boxTop + l.boxBottom + 1) / 2 - UiMetrics.readoutBarTextHeight / 2;
    const bool sexagesimal = ViewParams.coordinateFormat == 0 || ViewParams.decFormat == 0;
    // One coordinate in notation 0 is enough for the narrower gap. The cast drops the fraction, so
    // 7 at scale 1.5 becomes 10.
    l.gap = static_cast<int32_t>(g_screenScale * (sexagesimal ? 7.0f : 8.0f));
    l.margin = static_cast<int32_t>(g_screenScale * 4.0f);
    return l;
}

// Paints the strip and returns its layout, so the caller knows which rectangle changed. An empty
// rectangle means that nothing was drawn.
ReadoutStripLayout PaintReadoutBar(DeviceContext* dc, float ra, int dec, int32_t clientRight, int32_t clientBottom)
{
    const ReadoutStripLayout l = ComputeReadoutStripLayout(0, 0, clientRight, clientBottom);
    if (l.bottom <= l.top)
        return l;
    const bool night = ViewParams.nightVision != 0;
    // In night vision the face is black, and both edges and the text share one colour.
    const COLORREF face = night ? kPaletteBlack : UiColours.lightGrey;
    const COLORREF shadow = night ? GlobalParams.nightVisionColour : UiColours.grey;
    const COLORREF highlight = night ? GlobalParams.nightVisionColour : UiColours.white;
    const COLORREF text = night ? GlobalParams.nightVisionColour : ReadoutBarTextColour();

    // The layout is computed from a corner at 0, 0, so the origin has to match and no clip may cut
    // the strip.
    dc->SetViewportOrg(0, 0);
    dc->ClearClip();
    // The pen has the face colour too, so the filled rectangle shows no outline.
    dc->SelectPen(SolidPen(1, face));
    dc->SelectBrush(SolidBrush(face));
    dc->Rectangle(l.left, l.top, l.right, l.bottom);
    dc->SetBkMode(kTransparent);
    // Must be selected before the loop, because ReadoutBoxWidth measures with the font current in
    // the context.
    dc->SelectFont(g_deviceFonts[kDeviceScreen].font[kFontReadoutBar]);
    dc->SetTextAlign(kTaLeft | kTaTop);
    dc->SetTextColor(text);

    int32_t x = l.gap;
    // Every entry is looked at: a code outside 0-8 (the options dialog fills
    // unused entries with -1, a hand-edited file may hold anything) draws no
    // box, and the entries after it still do.
    for (int32_t code : GlobalParams.readoutOrder) {
        char texts[2][kReadoutTextBytes];
        ReadoutTemplate templates[2];
        const int boxes = FormatReadoutBox(code, ra, dec, texts, templates);
        for (int b = 0; b < boxes; ++b) {
            // Templates keep the width steady while the numbers change, so later boxes do not
            // shift. With x 7, margin 4 and width 80, the text starts at 11, x2 is 95 and, with a
            // gap of 7, the next box starts at 102.
            const int32_t w = ReadoutBoxWidth(*dc, templates[b], texts[b]);
            dc->TextOut(x + l.margin, l.textTop, texts[b]);
            const int32_t x2 = x + w + 2 * l.margin;
            dc->SelectPen(SolidPen(1, shadow));
            // Draws the top edge leftwards and the left edge down in the shadow colour. The
            // highlight lines carry on from that point along the bottom and up the right side,
            // which makes the box look sunken.
            dc->MoveTo(x2, l.boxTop);
            dc->LineTo(x - 1, l.boxTop);
            dc->LineTo(x - 1, l.boxBottom + 1);
            dc->SelectPen(SolidPen(1, highlight));
            dc->LineTo(x2 + 1, l.boxBottom + 1);
            dc->LineTo(x2 + 1, l.boxTop - 1);
            x = x2 + l.gap;
        }
    }
    // Takes the strip's own pen and brush out of the context; the font, text colour and alignment
    // stay as set here.
    dc->SelectPen(kBlackPen);
    dc->SelectBrush(kWhiteBrush);
    return l;
}

// Repaints the strip in the chart image, presents just that rectangle and then passes the position
// on as text. Without a strip or an image it returns early, so the position hook is not called
// either.
void DrawReadoutBar(float ra, int dec)
{
    if (ChartState.readoutBarPosition == 0 || g_chartImage.isNull())
        return;
    ReadoutStripLayout l;
    {
        // The inner scope ends the device context before the image is presented.
        DeviceContext dc(&g_chartImage);
        l = PaintReadoutBar(&dc, ra, dec, g_chartImage.width(), g_chartImage.height());
    }
    if (g_chartLayerHooks.presentChartImage && l.bottom > l.top)
        g_chartLayerHooks.presentChartImage(l.left, l.top, l.right, l.bottom);
    if (g_chartLayerHooks.writeScopeMovePosition) {
        char raText[kCoordTextBytes];
        char decText[kCoordTextBytes];
        // PaintReadoutBar and FormatReadoutBox receive ra by value, so the day has to be taken off
        // again here.
        if (ra >= kDaySeconds)
            ra -= kDaySeconds;
        // The notations are fixed at 0 here, so the text handed to the hook does not follow the
        // user's display settings.
        FormatRaDecText(static_cast<int>(ra * 100.0f + 0.5f), dec * 10, raText, decText, 0, 0, 4, 1, 0, 4, 1, 0,
                        kDegreeMarkWindows, 0);
        g_chartLayerHooks.writeScopeMovePosition(raText, decText);
    }
}

COLORREF ReadoutBarTextColour()
{
    return ElementColour(kDeviceScreen, kColourReadoutBar);
}

// Measures the template rather than the text, and falls back to the text itself when the template
// is empty, as for the orientation box.
int32_t ReadoutBoxWidth(const DeviceContext& dc, const ReadoutTemplate& box, const char* text)
{
    if (box.text == nullptr || box.measured <= 0)
        return dc.GetTextExtent(text).width();
    // The measured count may take in the template's terminating zero.
    const size_t length = std::strlen(box.text);
    // Limits the count to the template plus its zero: 14 is kept for a 13-character template,
    // while 20 for "UMa" would become 4. The test above has already ruled out negative counts,
    // which would turn huge in this cast.
    const size_t measured = static_cast<size_t>(box.measured) <= length + 1 ? static_cast<size_t>(box.measured)
                                                                            : length + 1;
    // The explicit length lets the view include the terminating zero, which a plain C string would
    // stop at.
    return dc.GetTextExtent(std::string_view(box.text, measured)).width();
}

// Puts the measurement back to the state it has at program start.
void ResetReadoutStripDefaults()
{
    ClickMeasure = ClickMeasureRecord{};
}
