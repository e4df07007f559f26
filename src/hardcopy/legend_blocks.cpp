/*
 * Builds, measures and draws the text and symbol blocks around a printed or copied chart: field
 * data cells, the star key and the deep-sky key. FitFieldToPage comes first, since it sets the
 * field and projection and flags the object kinds. RefreshStarKeyClasses then picks the star
 * classes, which the star key functions take as an argument. Each key has a column and a row form,
 * and each form a Measure function whose size the caller passes to the matching Draw function.
 * Both depend on the device's fonts, scale and star radii being set beforehand.
 */
#include "hardcopy/legend_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/atlas_pages.h"
#include "chart/chart_layers.h"
#include "chart/coord_format.h"
#include "chart/coord_utils.h"
#include "chart/projection.h"
#include "chart/star_painters.h"
#include "chart/symbol_painters.h"
#include "deepsky/dso_plotter.h"
#include "deepsky/dso_tables.h"
#include "hardcopy/constellation_names.h"
#include "hardcopy/hardcopy_globals.h"
#include "hardcopy/hardcopy_star.h"
#include "hardcopy/page_geometry.h"
#include "platform/device_context.h"
#include "platform/text_format.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/initialization.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "stars/star_globals.h"
#include "stars/star_plotters.h"

namespace {

// A single byte, the degree sign of the Windows ANSI and Latin-1 sets, not UTF-8.
constexpr char kAnsiDegree = static_cast<char>(0xB0);
constexpr float kCellPadMm = 2.0f;
constexpr float kKeyGapMm = 1.5f;
constexpr float kSymbolSizeMm = 1.3f;
constexpr float kObjectGapMm = 2.0f;
constexpr double kRiseAltitudeDeg = -0.5667;
// Start value for the search for the smallest magnitude, in tenths; it remains when the field
// holds no matching star.
constexpr int32_t kNoStarFound = 200;
constexpr int32_t kBrightTableFaintLimit = 74;
constexpr float kBrightTableMinField = 36000.0f;
constexpr int32_t kCatalogueModeGsc = 2;
constexpr int32_t kCatalogueChoiceAuto = 2;
// At this scale 65535 units make the full circle of 86400 seconds.
constexpr double kBrightRaUnit = 1.3183795;   // seconds of time per RA unit of the bright-star table
constexpr int32_t kGalaxyKindsBelow = 24;     // type bytes below this are the galaxy kinds

// Truncates rather than rounds: 1.5 mm at 23.62 units per mm gives 35. Measure and Draw functions
// both convert through here, so their sums agree.
int32_t Units(float mm, int device) { return static_cast<int32_t>(mm * g_devicePxPerMm[device]); }

int32_t TextWidth(DeviceContext* dc, const std::string& text)
{
    return dc->GetTextExtent(text).width();
}

int32_t TextHeight(DeviceContext* dc, const char* text) { return dc->GetTextExtent(text).height(); }

// A class outside the table gets radius 0 instead of reading past the device's row.
int32_t ClassRadius(int device, int32_t cls)
{
    return cls >= 0 && cls < kHardcopyStarSizeClasses ? g_starRadiusPx[device][cls] : 0;
}

// Lengths shared by the measuring and drawing halves of the star key, in device units: g is the
// 1.5 mm gap between entries and u is 1 mm of padding.
struct KeyMeasures {
    StarKeyClasses classes;
    int32_t bigR = 0;   // radius of the first class
    int32_t hd = 0;     // half the digit height
    int32_t g = 0;
    int32_t u = 0;
    int32_t lw = 0;     // width of the faintest label
};

KeyMeasures MeasureKey(DeviceContext* dc, const StarKeyClasses& classes, int device)
{
    KeyMeasures k;
    k.classes = classes;
    // The font goes in before any metrics or text widths are taken, as they describe the font
    // selected at that moment.
    dc->SelectFont(g_deviceFonts[device].font[kFontKeys]);
    // first > last means a key without entries, which then takes no disc width.
    k.bigR = k.classes.first <= k.classes.last ? ClassRadius(device, k.classes.first) : 0;
    const TextMetrics m = dc->GetTextMetrics();
    k.hd = (m.ascent - m.internalLeading + 1) / 2;
    k.g = Units(kKeyGapMm, device);
    k.u = Units(1.0f, device);
    // Rounds tenths to a whole magnitude, 74 to 7 and 75 to 8. This one width stands for the whole
    // label column.
    k.lw = TextWidth(dc, FormatText("%d", (k.classes.faintLimit + 5) / 10));
    return k;
}

// Besides drawing the box, leaves the text colour and transparent mode in place for the labels
// that follow.
void KeyFrame(DeviceContext* dc, int32_t x, int32_t y, int32_t w, int32_t h)
{
    const bool black = GlobalParams.printBlackBackground != 0;
    dc->SelectPen(black ? kWhitePen : kBlackPen);
    dc->SelectBrush(black ? kBlackBrush : kWhiteBrush);
    dc->Rectangle(x, y, x + w + 1, y + h + 1);
    dc->SetTextColor(black ? kPaletteWhite : kPaletteBlack);
    dc->SetBkMode(kTransparent);
}

// The frame of the deep-sky key, both forms: black on white whatever the
// page background (unlike the star key's KeyFrame).
void ObjectKeyFrame(DeviceContext* dc, int32_t x, int32_t y, int32_t w, int32_t h)
{
    dc->SelectPen(kBlackPen);
    dc->SelectBrush(kWhiteBrush);
    dc->Rectangle(x, y, x + w + 1, y + h + 1);
    dc->SetTextColor(kPaletteBlack);
    dc->SetBkMode(kTransparent);
}

std::vector<int32_t> FlaggedKinds()
{
    std::vector<int32_t> kinds;
    for (int32_t i = 0; i < kObjectKindCount; ++i) {
        // A kind without a short name is left out, as its entry would have no caption. The null
        // test must precede the look at the first character.
        if (g_objectKindInField[i] && g_symbolElementShortNames[i] != nullptr && g_symbolElementShortNames[i][0] != 0)
            kinds.push_back(i);
    }
    return kinds;
}

// nameWidths runs parallel to kinds. s stays a float for the symbol painter, and the layouts
// reserve 2 x s per symbol, so it serves as a half extent; c is the 2 mm gap.
struct ObjectKeyMeasures {
    std::vector<int32_t> kinds;
    std::vector<int32_t> nameWidths;
    int32_t th = 0;
    int32_t widest = 0;
    float s = 0.0f;
    int32_t c = 0;
};

ObjectKeyMeasures MeasureObjects(DeviceContext* dc, int device)
{
    ObjectKeyMeasures k;
    dc->SelectFont(g_deviceFonts[device].font[kFontKeys]);
    k.th = TextHeight(dc, "15");
    k.kinds = FlaggedKinds();
    for (int32_t kind : k.kinds) {
        const int32_t w = TextWidth(dc, g_symbolElementShortNames[kind]);
        k.nameWidths.push_back(w);
        k.widest = std::max(k.widest, w);
    }
    k.s = kSymbolSizeMm * g_devicePxPerMm[device];
    k.c = Units(kObjectGapMm, device);
    return k;
}

// A window across 0h has lo above hi: with lo 86000 and hi 400, both 86200 and 100 are inside, and
// 43200 is not.
bool InRaWindow(float ra)
{
    const float lo = ChartState.visibleRaMin;
    const float hi = ChartState.visibleRaMax;
    return lo > hi ? (ra >= lo || ra <= hi) : (ra >= lo && ra <= hi);
}

}  // namespace

// Width of the block if all its cells stood in one row; the padding is already in each width.
int32_t FieldDataBlock::TotalWidth() const
{
    int32_t sum = 0;
    for (int32_t w : widths)
        sum += w;
    return sum;
}

namespace {

// Width x height of a field (arc seconds): degrees, each followed by
// degreeUnit, once either extent passes one degree; else arc minutes.
std::string FieldSizeText(float fieldWidth, float fieldHeight, const char* degreeUnit)
{
    // Exactly 3600 still reads 60.0'. One extent above it switches both, so 7200 x 1800 gives 2.0
    // and 0.5 degrees.
    if (fieldWidth > 3600.0f || fieldHeight > 3600.0f)
        return FormatText("%.1f%s x %.1f%s", fieldWidth / 3600.0f, degreeUnit, fieldHeight / 3600.0f, degreeUnit);
    return FormatText("%.1f' x %.1f'", fieldWidth / 60.0f, fieldHeight / 60.0f);
}

}  // namespace

// Derives the width from the chart's shape: a field 3600 high on an 800 x 600 chart is 4800 wide,
// "1.3 deg x 1.0 deg". A chart height of zero or less gives a square field.
std::string FormatFieldSizeText(float fieldHeight, float chartWidth, float chartHeight)
{
    const float w = chartHeight > 0.0f ? fieldHeight * chartWidth / chartHeight : fieldHeight;
    return FieldSizeText(w, fieldHeight, " deg");
}

// Takes the real field width instead of deriving it, and sets the degree character directly after
// the number in the encoding of the font in use.
std::string FormatFieldSizeTextForFont(float fieldHeight, float fieldWidth, char degreeChar)
{
    const char unit[2] = {degreeChar, '\0'};
    return FieldSizeText(fieldWidth, fieldHeight, unit);
}

std::string FormatLegendDateTimeFields(int kind, int year, int month, int day, int hour, int minute, bool twelveHour)
{
    // The clamp keeps a month outside 1 to 12 from indexing past the name table.
    if (kind == kLegendDate)
        return FormatText("%s %d, %d", kMonthAbbrevs[std::clamp(month, 1, 12)], day, year);
    if (kind == kLegendUniversalTime)
        return FormatText("%02d:%02d UT", hour, minute);
    // Midnight and noon both show 12: 0:05 becomes 12:05am, 12:05 becomes 12:05pm and 13:05
    // becomes 1:05pm.
    if (twelveHour) {
        const char* suffix = hour < 12 ? "am" : "pm";
        int h = hour;
        if (h == 0)
            h = 12;
        else if (h > 12)
            h -= 12;
        return FormatText("%d:%02d%s LT", h, minute, suffix);
    }
    // In 24-hour local time only midnight gets two digits, 00:07 against 9:07; universal time
    // above is padded throughout.
    if (hour == 0)
        return FormatText("%02d:%02d LT", hour, minute);
    return FormatText("%d:%02d LT", hour, minute);
}

std::string FormatLegendDateTime(int kind)
{
    const double jd = CurrentJulianDate();
    int year = 0;
    int month = 0;
    double day = 0.0;
    int hour = 0;
    int minute = 0;
    (void)CalendarFromJulianDate(jd, &year, &month, &day, &hour, &minute, kind == kLegendUniversalTime ? 1 : 0);
    // An hour of 24 becomes 0, so the formatter's midnight cases apply to it.
    if (hour >= 24)
        hour -= 24;
    return FormatLegendDateTimeFields(kind, year, month, static_cast<int>(day), hour, minute,
                                      ViewParams.time12Hour != 0);
}

std::string FormatSiteLatLongFields(double latitude, double longitude, char degreeChar, int kind)
{
    // The letter carries the sign and the numbers are absolute: latitude -33.75 gives S 33 degrees
    // 45.00'. Zero counts as positive, and positive longitude is west.
    const auto part = [degreeChar](double value, char positive, char negative) {
        const char letter = value >= 0.0 ? positive : negative;
        int degrees = std::abs(static_cast<int>(value));
        double minutes = (std::fabs(value) - degrees) * 60.0;
        if (minutes >= 60.0) {
            degrees += 1;
            minutes -= 60.0;
        }
        return FormatText("%c %d%c %.2f'", letter, degrees, degreeChar, minutes);
    };
    if (kind == 0)
        return part(latitude, 'N', 'S');
    if (kind == 1)
        return part(longitude, 'W', 'E');
    return part(latitude, 'N', 'S') + "  " + part(longitude, 'W', 'E');
}

std::string FormatSiteLatLongText(char degreeChar, int kind)
{
    return FormatSiteLatLongFields(ViewParams.siteLatitude, ViewParams.siteLongitude, degreeChar, kind);
}

// Appends one cell per requested item in the order of the tests below, which is also the order in
// which DrawFieldDataBlock places them. widths ends up parallel to lines. The row layout, rowCells
// and rowHeight, is not set here and must be filled in before drawing.
void BuildFieldDataLines(DeviceContext* dc, int32_t flags, FieldDataBlock* block, int device)
{
    *block = FieldDataBlock{};
    dc->SelectFont(g_deviceFonts[device].font[kFontList]);
    if (flags == 0)
        return;
    const char deg = kAnsiDegree;
    const float ra = g_chartCentreRa;
    const int32_t dec = g_chartCentreDec;
    std::vector<std::string>& lines = block->lines;
    if (flags & kFlagFieldSize) {
        // The index is kept so that ReformatFieldSizeLine can rewrite this cell once
        // FitFieldToPage has changed the field.
        block->fieldSizeLine = static_cast<int32_t>(lines.size());
        lines.push_back(FormatFieldSizeTextForFont(ViewParams.fieldSize, ChartState.fieldWidth, deg));
    }
    if (flags & kFlagCentre) {
        char raText[40] = {};
        char decText[40] = {};
        // RA goes in as hundredths of a second, rounded, and Dec as tenths of an arc second:
        // 3600.25 s becomes 360025 and -1234 becomes -12340.
        FormatRaDecText(static_cast<int>(ra * 100.0f + 0.5f), dec * 10, raText, decText, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
        lines.push_back(FormatText("RA %s   Dec %s", raText, decText));
    }
    if (flags & kFlagConstellation) {
        char abbrev[4] = {};
        int index = -1;
        // The lookup takes hours and degrees, hence the two divisions by 3600. If the index stays
        // negative, the abbreviation is printed instead of a full name.
        FindConstellationAt(ra / 3600.0, dec / 3600.0, abbrev, &index);
        lines.push_back(index >= 0 ? ConstellationName(index) : std::string(abbrev));
    }
    if (flags & kFlagDate)
        lines.push_back(FormatLegendDateTime(kLegendDate));
    if (flags & kFlagLocalTime)
        lines.push_back(FormatLegendDateTime(kLegendLocalTime));
    if (flags & kFlagUniversalTime)
        lines.push_back(FormatLegendDateTime(kLegendUniversalTime));
    if (flags & kFlagLatLong)
        lines.push_back(FormatSiteLatLongText(deg, 2));
    if (flags & kFlagAltAz) {
        float az = 0.0f;
        float alt = 0.0f;
        SkyToHorizontal(ra, dec, -1.0, &az, &alt);
        lines.push_back(FormatText("Alt: %.1f, Az: %.1f%c", alt, az, deg));
    }
    if (flags & (kFlagRise | kFlagSet | kFlagTransit)) {
        // One calculation serves all three flags. An hour left negative means there is no such
        // event to show, and rise and set then print dashes.
        int rh = -1, rm = 0, sh = -1, sm = 0, th = -1, tm = 0;
        ComputeRiseTransitSet(-1, 0, 0, ra, dec, kRiseAltitudeDeg, &rh, &rm, &sh, &sm, &th, &tm);
        if (flags & kFlagRise)
            lines.push_back(rh < 0 ? std::string("Rise: ---") : FormatText("Rise: %02d:%02d", rh, rm));
        if (flags & kFlagSet)
            lines.push_back(sh < 0 ? std::string("Set: ---") : FormatText("Set: %02d:%02d", sh, sm));
        if (flags & kFlagTransit)
            lines.push_back(FormatText("Trans: %02d:%02d", std::max(th, 0), tm));
    }
    if (flags & kFlagUranometria) {
        char page[16] = {};
        FindUranometriaChart(ra, dec, page);
        lines.push_back(FormatText("U %s", page));
    }
    if (flags & kFlagSkyAtlas) {
        int chart = 0;
        FindSkyAtlasChart(ra, dec, &chart);
        lines.push_back(FormatText("SA %d", chart));
    }
    if (flags & kFlagPoss) {
        const int16_t plate = FindPossPlate(ra, dec);
        // The sign selects the series: -123 prints "Poss S 123", 123 prints "Poss 123", and 0
        // prints a question mark.
        lines.push_back(plate == 0 ? std::string("Poss ?") : plate < 0 ? FormatText("Poss S %d", -plate)
                                                                        : FormatText("Poss %d", plate));
    }
    // The selection is checked against the slot count before it indexes the eyepiece table;
    // without an eyepiece circle the cell is left out.
    if ((flags & kFlagEyepiece) && g_eyepieceCircleCount > 0 && ViewParams.eyepieceSel >= 0 &&
        ViewParams.eyepieceSel < kEyepieceSlots) {
        lines.push_back(
            FormatText("%s,  %.1f'", GlobalParams.eyepieces[ViewParams.eyepieceSel].name, g_eyepieceTrueField / 60.0f));
    }
    // Each width covers the text plus 2 mm on either side, so the drawing code can use it as the
    // cell width directly.
    const int32_t pad = 2 * Units(kCellPadMm, device);
    for (const std::string& line : lines)
        block->widths.push_back(TextWidth(dc, line) + pad);
}

// Rewrites the text and width of the field-size cell alone. The division into rows stays, so a
// caller that sized the block from the old width has to total the widths again.
void ReformatFieldSizeLine(DeviceContext* dc, FieldDataBlock* block, int device)
{
    if (block->fieldSizeLine < 0 || block->fieldSizeLine >= static_cast<int32_t>(block->lines.size()))
        return;
    dc->SelectFont(g_deviceFonts[device].font[kFontList]);
    const auto i = static_cast<size_t>(block->fieldSizeLine);
    block->lines[i] = FormatFieldSizeTextForFont(ViewParams.fieldSize, ChartState.fieldWidth, kAnsiDegree);
    block->widths[i] = TextWidth(dc, block->lines[i]) + 2 * Units(kCellPadMm, device);
}

void DrawFieldDataBlock(DeviceContext* dc, const FieldDataBlock& block, int32_t y, int32_t x, int32_t textOffset,
                        int device)
{
    dc->SelectFont(g_deviceFonts[device].font[kFontList]);
    dc->SelectPen(kBlackPen);
    // The null brush matters: each row's rectangle is drawn after its text and would otherwise
    // paint over it.
    dc->SelectBrush(kNullBrush);
    dc->SetTextAlign(kTaCenter | kTaTop);
    dc->SetBkMode(kTransparent);
    dc->SetTextColor(GlobalParams.printBlackBackground ? kPaletteWhite : kPaletteBlack);
    if (GlobalParams.printBlackBackground)
        dc->SelectPen(kWhitePen);
    // Runs on across the rows, so rowCells only says how many cells each row takes; the loop also
    // stops when the lines run out.
    size_t cell = 0;
    for (int32_t j = 0; j < block.Rows(); ++j) {
        const int32_t top = y + j * block.rowHeight;
        int32_t cx = x;
        for (int32_t k = 0; k < block.rowCells[static_cast<size_t>(j)] && cell < block.lines.size(); ++k, ++cell) {
            const int32_t w = block.widths[cell];
            // The width is added in two halves around the centred text. Taking w - w / 2 second
            // keeps odd widths exact: 101 is 50 and then 51.
            cx += w / 2;
            dc->TextOut(cx, top + textOffset, block.lines[cell]);
            cx += w - w / 2;
            dc->MoveTo(cx, top);
            dc->LineTo(cx, top + block.rowHeight + 1);
        }
        dc->Rectangle(x, top, cx + 1, top + block.rowHeight + 1);
    }
    dc->SetTextAlign(kTaLeft | kTaTop);
}

// Maps magnitudes in tenths to size classes, one class per magnitude. With 16 classes, base 100,
// brightest 12 and faintest 65, last is 16 - 3 - 1 = 12, first is 16 - 9 - 1 = 6 and the labels
// run from 1 to 7.
StarKeyClasses StarKeyClassesFor(int32_t brightestMag, int32_t faintMag, int32_t baseMag, int32_t classCount)
{
    StarKeyClasses k;
    k.faintLimit = faintMag;
    k.last = std::min(classCount - (baseMag - faintMag) / 10 - 1, classCount - 1);
    k.first = classCount - (baseMag - brightestMag + 5) / 10 - 1;
    k.firstLabel = (brightestMag + 5) / 10;
    if (k.first < 0) {
        // Stars brighter than the first class share it; its label follows.
        k.firstLabel -= k.first;
        // Reset only after the label has used the negative value. With 16 classes, base 200 and
        // brightest 20, first is -3, so label 2 becomes 5 before first becomes 0.
        k.first = 0;
    }
    return k;
}

// Only ever lowers g_fieldBrightestStarMag, so the caller must preset it. The visible window and
// projection must already describe the page.
void FindFieldBrightestStar()
{
    if (!g_haveStarDataB)
        return;
    const float lo = ChartState.visibleRaMin;
    const float hi = ChartState.visibleRaMax;
    const bool wraps = lo > hi;
    for (const BrightStarEntry& e : g_brightStars) {
        const auto ra = static_cast<float>(e.ra * kBrightRaUnit);
        if (!wraps) {
            if (ra < lo)
                continue;
            // Leaving early relies on the table being in ascending RA order. A window across 0h
            // has two separate parts, so that case goes through the whole table.
            if (ra > hi)
                break;
        } else if (ra > hi && ra < lo) {
            continue;
        }
        // Table declinations are in units of ten arc seconds; the window is in arc seconds.
        const int32_t dec = e.dec * 10;
        if (dec < ChartState.visibleDecMin || dec > ChartState.visibleDecMax)
            continue;
        const int32_t mag = e.magnitude;
        if (mag < ViewParams.starBrightMag || mag > ViewParams.starFaintMag)
            continue;
        int32_t x = 0;
        int32_t y = 0;
        ProjectToChartUnclipped(ra, dec, &x, &y);
        // The RA and Dec window is only a coarse filter, so the projected point decides whether
        // the star is really on the chart.
        if (InsideChart(x, y) && mag < g_fieldBrightestStarMag)
            g_fieldBrightestStarMag = mag;
    }
}

void FindFieldBrightestCatalogueStar() { ScanHipparcosTychoStars(); }

void FindFieldBrightestGscStar()
{
    // With any other region layout there is no scan, and the magnitude keeps its preset.
    if (g_gscRegionLayout == 0)
        ScanGscZoneStars();
}

// GSC mode wins outright. The bright-star table needs all of its conditions: a limit of 7.4 or
// brighter, loaded data, a field over 10 degrees and the automatic choice. Everything else uses
// the catalogue.
HardcopyStarSource HardcopyStarSourceForField()
{
    if (ViewParams.starCatalogMode == kCatalogueModeGsc)
        return kHardcopyStarsGsc;
    if (ViewParams.starFaintMag <= kBrightTableFaintLimit && g_haveStarDataB &&
        ViewParams.fieldSize > kBrightTableMinField && ViewParams.starCatalogChoice == kCatalogueChoiceAuto)
        return kHardcopyStarsBrightTable;
    return kHardcopyStarsCatalogue;
}

// With stars switched off no search is made, and the classes come from the brightest magnitude
// already stored.
StarKeyClasses RefreshStarKeyClasses(int device)
{
    if (ViewParams.showStars) {
        // The key is measured before the stars are drawn, so it looks at the
        // field itself, in the source the star layer will draw from: the
        // bright-star table alone knows nothing of the fainter stars of a
        // narrow field, and nothing at all of a GSC chart.
        g_fieldBrightestStarMag = kNoStarFound;
        switch (HardcopyStarSourceForField()) {
        case kHardcopyStarsGsc: FindFieldBrightestGscStar(); break;
        case kHardcopyStarsBrightTable: FindFieldBrightestStar(); break;
        case kHardcopyStarsCatalogue: FindFieldBrightestCatalogueStar(); break;
        }
    }
    int32_t faint = ViewParams.starFaintMag;
    // The USNO limit replaces the ordinary one once the field is small enough: a maximum of 2
    // degrees is 7200 arc seconds, which admits a field of 5400.
    if (ViewParams.showUsnoStars && ViewParams.usnoMaxFieldDeg * 3600.0f >= ViewParams.fieldSize)
        faint = ViewParams.usnoFaintMag;
    // A magnitude still at 200 normally puts first beyond last: base 150, limit 120 and 16 classes
    // give 19 and 12, so the key loops run zero times.
    return StarKeyClassesFor(g_fieldBrightestStarMag, faint, g_starSizeBaseMag, g_starSizeClassCount[device]);
}

void MeasureStarKey(DeviceContext* dc, const StarKeyClasses& classes, int32_t* width, int32_t* height, int device)
{
    const KeyMeasures k = MeasureKey(dc, classes, device);
    *width = 2 * k.bigR + k.lw + 3 * k.u;
    int32_t h = k.g / 2;
    // Each step must equal what DrawStarKey advances per entry. With hd 10 and g 35, a radius of 7
    // takes 20 + 17 = 37 and a radius of 20 takes 40 + 35 = 75.
    for (int32_t c = k.classes.first; c <= k.classes.last; ++c) {
        const int32_t r = ClassRadius(device, c);
        h += r < k.hd ? 2 * k.hd + k.g / 2 : 2 * r + k.g;
    }
    *height = h;
}

void MeasureStarKeyRow(DeviceContext* dc, const StarKeyClasses& classes, int32_t* width, int32_t* height, int device)
{
    const KeyMeasures k = MeasureKey(dc, classes, device);
    *height = 2 * k.bigR + k.hd + 3 * k.u;
    // Half a gap at each end plus a full gap between entries. An entry is as wide as its disc or
    // its label, whichever is larger, matching the step in DrawStarKeyRow.
    int32_t w = k.g / 2;
    for (int32_t c = k.classes.first; c <= k.classes.last; ++c)
        w += 2 * std::max(ClassRadius(device, c), k.lw / 2) + k.g;
    *width = w;
}

void DrawStarKey(DeviceContext* dc, const StarKeyClasses& classes, int32_t x, int32_t y, int32_t width, int32_t height, int device)
{
    const KeyMeasures k = MeasureKey(dc, classes, device);
    KeyFrame(dc, x, y, width, height);
    // At the measured width this comes back to 1 mm; a wider frame spreads the extra over the
    // three paddings.
    const int32_t pad = (width - 2 * k.bigR - k.lw) / 3;
    const int32_t xs = x + width - pad - k.bigR;
    // Centres the labels between the frame's left edge and the left side of the largest disc
    // allowed for.
    const int32_t labelX = (xs + x - k.bigR) / 2;
    dc->SetTextAlign(kTaCenter | kTaBaseline);
    int32_t y0 = y + k.g / 2;
    int32_t label = k.classes.firstLabel;
    for (int32_t c = k.classes.first; c <= k.classes.last; ++c, ++label) {
        const int32_t r = ClassRadius(device, c);
        y0 += std::max(r, k.hd);
        (void)DrawHardcopyStar(dc, xs, y0, 0, c, ElementColour(device, kColourStarInForce), 0, 0, device);
        // A baseline half a digit height below the disc's centre puts the number level with the
        // disc.
        dc->TextOut(labelX, y0 + k.hd, FormatText("%d", label));
        y0 += r < k.hd ? k.g / 2 + k.hd : r + k.g;
    }
    dc->SetTextAlign(kTaLeft | kTaTop);
}

void DrawStarKeyRow(DeviceContext* dc, const StarKeyClasses& classes, int32_t x, int32_t y, int32_t width, int32_t height, int device)
{
    const KeyMeasures k = MeasureKey(dc, classes, device);
    KeyFrame(dc, x, y, width, height);
    // Spare height is divided three ways, and the label baseline sits half a share above the
    // bottom edge.
    const int32_t pad = (height - 2 * k.bigR - k.hd) / 3;
    const int32_t discY = y + pad + k.bigR;
    const int32_t baseline = y + height - pad / 2;
    dc->SetTextAlign(kTaCenter | kTaBaseline);
    int32_t x0 = x + k.g / 2;
    int32_t label = k.classes.firstLabel;
    for (int32_t c = k.classes.first; c <= k.classes.last; ++c, ++label) {
        const int32_t step = std::max(ClassRadius(device, c), k.lw / 2);
        x0 += step;
        (void)DrawHardcopyStar(dc, x0, discY, 0, c, ElementColour(device, kColourStarInForce), 0, 0, device);
        dc->TextOut(x0, baseline, FormatText("%d", label));
        x0 += step + k.g;
    }
    dc->SetTextAlign(kTaLeft | kTaTop);
}

void MeasureObjectKey(DeviceContext* dc, int32_t* width, int32_t* height, int device)
{
    const ObjectKeyMeasures k = MeasureObjects(dc, device);
    // Height of one entry: name, gap, symbol and one and a half gaps. With th 40, c 47 and s 30.7
    // it is 40 + 47 + 61 + 70 = 218. DrawObjectKey repeats the sum, so the two must change
    // together.
    const int32_t d = k.th + k.c + static_cast<int32_t>(2 * k.s) + k.c * 3 / 2;
    *width = k.c + k.widest;
    *height = d * static_cast<int32_t>(k.kinds.size()) + k.c;
}

void MeasureObjectKeyRow(DeviceContext* dc, int32_t* width, int32_t* height, int device)
{
    const ObjectKeyMeasures k = MeasureObjects(dc, device);
    int32_t w = 0;
    // Each name brings one gap, half on either side. With no flagged kinds the width is 0.
    for (int32_t nw : k.nameWidths)
        w += nw + k.c;
    *width = w;
    *height = 3 * Units(kKeyGapMm, device) + k.th + static_cast<int32_t>(2 * k.s);
}

void DrawObjectKey(DeviceContext* dc, int32_t x, int32_t y, int32_t width, int32_t height, int device)
{
    const ObjectKeyMeasures k = MeasureObjects(dc, device);
    ObjectKeyFrame(dc, x, y, width, height);
    const int32_t d = k.th + k.c + static_cast<int32_t>(2 * k.s) + k.c * 3 / 2;
    for (size_t i = 0; i < k.kinds.size(); ++i) {
        const int32_t yk = y + static_cast<int32_t>(i) * d;
        // Font and alignment are set again for each entry, so a name does not depend on what
        // DrawLegendSymbol left selected.
        dc->SelectFont(g_deviceFonts[device].font[kFontKeys]);
        dc->SetTextAlign(kTaCenter | kTaTop);
        dc->TextOut(x + width / 2, yk + k.c, g_symbolElementShortNames[k.kinds[i]]);
        DrawLegendSymbol(dc, k.kinds[i], x + width / 2, yk + 2 * k.c + k.th + static_cast<int32_t>(k.s), k.s, k.s,
                         device);
    }
    dc->SetTextAlign(kTaLeft | kTaTop);
}

void DrawObjectKeyRow(DeviceContext* dc, int32_t x, int32_t y, int32_t width, int32_t height, int device)
{
    const ObjectKeyMeasures k = MeasureObjects(dc, device);
    ObjectKeyFrame(dc, x, y, width, height);
    // The height left after name and symbol is shared equally above, between and below them.
    const int32_t pad = (height - k.th - static_cast<int32_t>(2 * k.s)) / 3;
    int32_t x0 = x + k.c / 2;
    for (size_t i = 0; i < k.kinds.size(); ++i) {
        const int32_t nw = k.nameWidths[i];
        x0 += nw / 2;
        dc->SelectFont(g_deviceFonts[device].font[kFontKeys]);
        dc->SetTextAlign(kTaCenter | kTaTop);
        dc->TextOut(x0, y + pad, g_symbolElementShortNames[k.kinds[i]]);
        DrawLegendSymbol(dc, k.kinds[i], x0, y + height - pad - static_cast<int32_t>(k.s), k.s, k.s, device);
        x0 += nw - nw / 2 + k.c;
    }
    dc->SetTextAlign(kTaLeft | kTaTop);
}

// Fits the field to a page of the given size, then finds the object kinds in it. It overwrites the
// live view and projection state, so callers must save and restore that. The chart centre and
// pixel size have to be set first.
void FitFieldToPage(float width, float height)
{
    // Cleared even when the aspect is preserved, because the object key functions read these flags
    // and would show kinds from an earlier field.
    std::memset(g_objectKindInField, 0, sizeof g_objectKindInField);
    if (width > 0.0f && height > 0.0f && ChartState.fieldWidth > 0.0f && !GlobalParams.printPreserveAspect) {
        const float fa = ViewParams.fieldSize / ChartState.fieldWidth;
        const float pa = height / width;
        // The extent that is short for the page grows and the other stays. A field 3600 high and
        // 4800 wide on a 297 x 210 page has 0.75 against 0.707, so its width becomes 5091, up to
        // the print maximum.
        if (fa >= pa)
            ChartState.fieldWidth = std::min(width * ViewParams.fieldSize / height, kMaxFieldArcsecPrint);
        else
            ViewParams.fieldSize = std::min(height * ChartState.fieldWidth / width, kMaxFieldArcsecPrint);
    }
    ChartState.plotLeft = 0;
    ChartState.plotTop = 0;
    ChartState.plotRight = g_chartWidthPx;
    ChartState.plotBottom = g_chartHeightPx;
    // Solves scale x 2 tan(field / 4) = half the chart height, the stereographic distance of a
    // point half a field from the centre.
    g_projScale = g_chartHeightPx / (4.0 * std::tan(ViewParams.fieldSize * kArcsecToRad / 4.0));
    g_projSinCentreDec = std::sin(g_chartCentreDec * kArcsecToRad);
    g_projCosCentreDec = std::cos(g_chartCentreDec * kArcsecToRad);
    UpdateChartRotation();
    // Has to be done before the tables are scanned, since the marking below reads the visible
    // window and the projection.
    ComputeVisibleWindow();

    // The kinds the deep-sky layer draws: the same tables and filters.
    const auto mark = [](const DsoRecord& r, bool fieldClassApplies) {
        if (!DsoPassesDisplayFilter(r.identity, r.typeByte, fieldClassApplies))
            return;
        // Records hold Dec in tenths of an arc second and RA in hundredths of a second; both are
        // scaled to the units of the window.
        const int32_t dec = r.dec / 10;
        if (dec < ChartState.visibleDecMin || dec > ChartState.visibleDecMax)
            return;
        const float ra = static_cast<float>(r.ra) / 100.0f;
        // With a pole in view every RA can be on the chart, so only the projection decides.
        if (!g_visiblePole && !InRaWindow(ra))
            return;
        int32_t x = 0;
        int32_t y = 0;
        ProjectToChartUnclipped(ra, dec, &x, &y);
        if (!InsideChart(x, y))
            return;
        // Eight type bytes share a kind, 24 to 31 being kind 3. The galaxy bytes below 24 all fall
        // under kind 0, giving them a single entry in the key.
        const int32_t kind = r.typeByte >= kGalaxyKindsBelow ? r.typeByte / 8 : 0;
        if (kind >= 0 && kind < kObjectKindCount)
            g_objectKindInField[kind] = 1;
    };
    // Auxiliary objects obey the field class filter only in mode 1, while primary objects always
    // do. A table that is not loaded is skipped.
    if (ViewParams.showAuxiliaryDsos && ViewParams.auxDsoFile[0] != '\0' && g_auxDsoTable) {
        for (int32_t i = 0; i < g_auxDsoCount; ++i)
            mark(g_auxDsoTable[i].base, ViewParams.auxDsoMode == 1);
    }
    if (ViewParams.showPrimaryDsos && g_dsoTable) {
        for (int32_t i = 0; i < g_dsoCount; ++i)
            mark(g_dsoTable[i], true);
    }
    // Set from the option alone, without checking that such an object lies in the field.
    if (GlobalParams.showAnonymousCatalogue)
        g_objectKindInField[0] = 1;
}
