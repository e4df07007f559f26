/*
 * Draws one chart of a printed or clipboard page, with its titles, legends, frame, sky layers and
 * data box. RenderHardcopyChart drives everything: it sizes the page, measures titles and legends,
 * fits the field to the space left, draws the legends in page coordinates, then moves the origin
 * to the chart and draws the layers inside a clip region. The helpers communicate through globals
 * such as the chart size, scale, projection and fonts, so these must be set before a layer is
 * drawn. Many layers are optional hooks, skipped when not installed. The main chart of an inset
 * page must be rendered before its inset, which is placed from the edges it leaves behind.
 */
#include "hardcopy/page_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "chart/chart_layers.h"
#include "chart/constellation_layer.h"
#include "chart/field_navigation.h"
#include "chart/grid_layer.h"
#include "chart/horizon_ecliptic.h"
#include "chart/projection.h"
#include "chart/render_pass.h"
#include "chart/survey_image_painter.h"
#include "chart/symbol_painters.h"
#include "deepsky/dso_records.h"
#include "deepsky/nebula_layer.h"
#include "hardcopy/data_box_print.h"
#include "hardcopy/hardcopy_globals.h"
#include "hardcopy/hardcopy_star.h"
#include "hardcopy/legend_blocks.h"
#include "hardcopy/page_geometry.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/defaults.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "stars/star_globals.h"

namespace {

// 90 degrees in arc seconds, 90 x 3600.
constexpr int32_t kQuarterTurnArcsec = 324000;
constexpr double kHalfPi = 1.5707963267948966;
// Arc seconds; both sides of the field must reach this before a RealSky image is built.
constexpr float kImageMinField = 90.0f;
constexpr int32_t kBandsFrom = -20;          // the screen's brightest limit, tenths
constexpr int32_t kBandsTo = 170;
constexpr int32_t kTycho2FaintLimit = 100;
constexpr float kFieldDataPadMm = 1.1f;
constexpr int32_t kThickFrameDpi = 250;

constexpr int32_t kElementEyepiece = 79;
constexpr int32_t kElementCcd = 80;
constexpr int32_t kElementTelrad = 81;
constexpr int32_t kElementFinder = 82;

// Truncates each length separately: 4 mm at 23.62 units per millimetre is 94.
int32_t Units(float mm, float p) { return static_cast<int32_t>(mm * p); }

// The pen of an overlay: its style entry, in its colour or, without colour,
// in the page's foreground.
Pen OverlayPen(int device, int element)
{
    Pen pen = ElementPen(device, element);
    const bool colour = device == kDevicePrinter ? GlobalParams.printColour != 0 : GlobalParams.clipboardColourChart != 0;
    // Replaces just the colour, so the element keeps the rest of its pen style in a chart without
    // colour.
    if (!colour)
        pen.colour = GlobalParams.printBlackBackground ? kPaletteWhite : kPaletteBlack;
    return pen;
}

// Expects the chart size and the arc-second scale of the device to be set already. Leaves the
// black pen and the null brush selected, so a later drawer that fills shapes has to select its own
// brush.
void Overlays(DeviceContext* dc, int device)
{
    const int32_t w = g_chartWidthPx;
    const int32_t h = g_chartHeightPx;
    const float u = g_devicePxPerArcsec[device];
    const int32_t larger = std::max(w, h);
    dc->SelectBrush(kNullBrush);
    // The one arc second of slack still lets through a circle as large as the field when rounding
    // has made the field slightly smaller.
    if (g_eyepieceCircleCount > 0 && ViewParams.fieldSize + 1.0f >= g_eyepieceTrueField) {
        dc->SelectPen(OverlayPen(device, kElementEyepiece));
        for (int32_t i = 0; i < std::min<int32_t>(g_eyepieceCircleCount, kPlacedOverlaySlots); ++i) {
            int32_t x = w / 2;
            int32_t y = h / 2;
            // An unplaced circle stays at the chart's centre; a placed one is left out when its
            // position does not project.
            if (g_eyepieceCirclePlaced && !ProjectToChart(g_eyepieceCircleRa[i], g_eyepieceCircleDec[i], &x, &y))
                continue;
            // The true field is a diameter in arc seconds: 3600 at 0.1 units per arc second gives
            // a radius of 180. A circle that truncates to radius 0 is dropped.
            const auto r = static_cast<int32_t>(g_eyepieceTrueField * u / 2.0f);
            if (r > 0)
                FullCircle(dc, x, y, r);
        }
    }
    if (g_finderCircleCount > 0 && g_selectedFinder >= 0 && g_selectedFinder < kFinderSlots) {
        dc->SelectPen(OverlayPen(device, kElementFinder));
        DrawFinderCircles(dc, u, larger);
    }
    if (g_telradCount > 0) {
        dc->SelectPen(OverlayPen(device, kElementTelrad));
        DrawTelradRings(dc, u, larger);
    }
    if (g_ccdFrameCount > 0) {
        dc->SelectPen(OverlayPen(device, kElementCcd));
        for (int32_t i = 0; i < std::min<int32_t>(g_ccdFrameCount, kPlacedOverlaySlots); ++i) {
            const CcdFramePlacement& f = g_ccdFrames[i];
            const auto outline = [&](const float* ras, const int32_t* decs) {
                DcPoint p[4];
                // Unclipped positions are needed because a frame may have corners outside the
                // chart while part of its outline crosses it.
                for (int k = 0; k < 4; ++k)
                    ProjectToChartUnclipped(ras[k], decs[k], &p[k].x, &p[k].y);
                // A coarse test on the first two corners: one coordinate within the chart's width
                // or height is enough. A frame with x inside but y far outside still passes, and
                // the clip region has to cut it.
                const bool near = (p[0].x >= 0 && p[0].x <= w) || (p[1].x >= 0 && p[1].x <= w) ||
                                  (p[0].y >= 0 && p[0].y <= h) || (p[1].y >= 0 && p[1].y <= h);
                if (!near)
                    return;
                dc->MoveTo(p[0].x, p[0].y);
                // The index wraps at 4, so the last line returns to the first corner and closes
                // the outline.
                for (int k = 1; k <= 4; ++k)
                    dc->LineTo(p[k % 4].x, p[k % 4].y);
            };
            outline(f.ra, f.dec);
            if (g_ccdShowGuiderChip)
                outline(f.guiderRa, f.guiderDec);
        }
    }
    dc->SelectPen(kBlackPen);
}

// Hooks may be null; the catalogue is then skipped without an error.
void CallPlotter(DeviceContext* dc, StarPlotter plotter, int device, int32_t bright, int32_t faint)
{
    if (plotter)
        plotter(dc, device, bright, faint);
}

void CallLayer(DeviceContext* dc, LayerDrawer drawer, int device)
{
    if (drawer)
        drawer(dc, device);
}

}  // namespace

// Splits the magnitude range into bands one magnitude wide, in tenths, centred on whole
// magnitudes. Limits 0 and 65 give -20 to 4, 5 to 14 and so on up to 55 to 64, then 65 to 170.
std::vector<StarBand> StarBandsFor(int32_t brightMag, int32_t faintMag)
{
    std::vector<StarBand> bands;
    const int32_t last = (faintMag + 5) / 10;
    const int32_t first = brightMag < 0 ? 0 : (brightMag + 5) / 10;
    for (int32_t k = first; k < last; ++k)
        bands.push_back(StarBand{10 * k - 5, 10 * k + 4});
    // Added even when the loop made no band, so the list is never empty and front() is valid.
    // Limits 80 and 40 give the single band -20 to 170. The end is 170 whatever faintMag is.
    bands.push_back(StarBand{10 * last - 5, kBandsTo});
    // The first band takes everything brighter as well, or the brightest
    // stars (Sirius, Canopus) would fall outside every band.
    bands.front().bright = kBandsFrom;
    return bands;
}

// Needs g_outputDpi for the current page. The set is loaded first because the heights are
// multiplied in place, and scaling an already scaled set would compound the factor.
void ScaleHardcopyFonts(int device)
{
    (void)LoadFontSet(device, 1);
    if (device != kDevicePrinter && device != kDeviceClipboard)
        return;
    const float ref = device == kDevicePrinter ? g_printRefDpi : g_clipRefDpi;
    // Without a reference resolution the loaded heights stay as they are, which also avoids a
    // division by zero.
    if (ref <= 0.0f)
        return;
    // A height of -50 chosen at 300 dpi becomes -100 at 600; the sign survives the scaling.
    for (LogFont& f : g_deviceFonts[device].font)
        f.lfHeight = static_cast<int32_t>(static_cast<float>(f.lfHeight) * g_outputDpi / ref);
}

// The plot rectangle starts at 0, 0 because the chart's place on the page is given by the window
// origin and not by its coordinates. Both records of the size must stay equal.
void SetHardcopyChartSize(int32_t width, int32_t height)
{
    ChartState.plotLeft = 0;
    ChartState.plotTop = 0;
    ChartState.plotRight = width;
    ChartState.plotBottom = height;
    g_chartWidthPx = width;
    g_chartHeightPx = height;
}

// Uses the current field size, centre and rotation, so it must run again after the fit changes the
// field. A field size of 0 would divide by zero.
void SetHardcopyProjection(int device, int32_t width, int32_t height)
{
    // The quarter angle is that of a stereographic scale, which puts the top and bottom of the
    // field on the chart's edges. For a field of 180 degrees the tangent is 1 and the scale is
    // height / 4.
    g_projScale = height / (4.0 * std::tan(ViewParams.fieldSize * kArcsecToRad / 4.0));
    g_projSinCentreDec = std::sin(g_chartCentreDec * kArcsecToRad);
    g_projCosCentreDec = std::cos(g_chartCentreDec * kArcsecToRad);
    UpdateChartRotation();
    ComputeVisibleWindow();
    // A plain linear scale, used for the radii of overlay circles and for the clip limits below.
    g_devicePxPerArcsec[device] = height / ViewParams.fieldSize;
    g_chartCentreDecSign = g_chartCentreDec < 0 ? -1 : 1;
    const auto quarter = static_cast<int32_t>(g_devicePxPerArcsec[device] * kQuarterTurnArcsec);
    // The limits reach a quarter turn either side of the centre but are not drawn inside the
    // chart, and are then held to kProjClipBound. For a 4000 unit chart of 36000 arc seconds a
    // quarter turn is about 36000 units, so before that bound the range is -34000 to 38000.
    const auto limits = [quarter](int32_t size, int32_t* lo, int32_t* hi) {
        *hi = std::min(std::max(size / 2 + quarter, size), kProjClipBound);
        *lo = std::max(std::min(size / 2 - quarter, 0), -kProjClipBound);
    };
    limits(width, &g_projClipMin, &g_projClipMax);
    limits(height, &g_projClipMinY, &g_projClipMaxY);
}

// Plots the stars band by band from bright to faint, then the labels, then the USNO stars. The
// plotted list is cleared first so that it does not keep stars of the previous chart.
void DrawHardcopyStarBands(DeviceContext* dc, int device, bool imageDrawn)
{
    ChartLayerHooksRecord& h = g_chartLayerHooks;
    if (h.resetPlottedStarList)
        h.resetPlottedStarList();
    // Starts fainter than the 170 that ends the last band.
    g_fieldBrightestStarMag = 200;
    const std::vector<StarBand> bands = StarBandsFor(ViewParams.starBrightMag, ViewParams.starFaintMag);
    for (size_t i = 0; i < bands.size(); ++i) {
        const StarBand& b = bands[i];
        const HardcopyStarSource source = HardcopyStarSourceForField();
        if (source == kHardcopyStarsGsc) {
            // The GSC layout decides the plotter; both take the same band limits.
            CallPlotter(dc, g_gscRegionLayout ? h.plotGscRegionStars : h.plotGscZoneStars, device, b.bright, b.faint);
        } else if (source == kHardcopyStarsBrightTable) {
            CallPlotter(dc, h.plotBrightStars, device, b.bright, b.faint);
        } else {
            CallPlotter(dc, h.plotHipparcosTychoStars, device, b.bright, b.faint);
            // Tycho-2 holds only fainter stars than the main catalogue: one
            // pass over all of it, after the first band, is enough.
            if (i == 0 && ViewParams.starFaintMag > kTycho2FaintLimit)
                CallPlotter(dc, h.plotTycho2Stars, device, kBandsFrom, kBandsTo);
        }
    }
    // This clip selection stays in force for the labels and the USNO stars and is switched back at
    // the end, so the layers that follow do not inherit it.
    SelectPrintClipRegion(dc, device, true);
    if (ViewParams.starLabelCommonNames && !ViewParams.starHideIdLabels) {
        CallLayer(dc, h.plotStarNames, device);
        SelectPrintClipRegion(dc, device, true);   // again: the name drawer may leave another selected
    }
    // Hiding the identifiers hides the common names above as well, whatever their own switch says.
    if (!ViewParams.starHideIdLabels) {
        if (ViewParams.starBayerLabels || ViewParams.starLabelFlamsteed)
            CallLayer(dc, h.drawBayerFlamsteedLabels, device);
        if (ViewParams.starLabelSao)
            CallLayer(dc, h.drawTychoIdLabels, device);
    }
    if (h.resetUsnoList)
        h.resetUsnoList();
    // The limit is in degrees and the field in arc seconds: a limit of 1 admits fields up to 3600.
    if (ViewParams.showUsnoStars && ViewParams.usnoMaxFieldDeg * 3600.0f >= ViewParams.fieldSize) {
        const UsnoPlotter plotter = ViewParams.usnoUseTextList ? h.plotUsnoTextListStars : h.plotUsnoA2Stars;
        if (plotter)
            plotter(dc, imageDrawn ? 1 : 0, device);
    }
    SelectPrintClipRegion(dc, device, false);
}

// The order is the stacking order, since later layers paint over earlier ones: lines and figures
// at the bottom, then deep-sky and minor bodies, overlays, stars, planets, and the grid on top.
// The projection and the clip region must be in place before the call.
void DrawHardcopyLayers(DeviceContext* dc, int device, bool imageDrawn)
{
    ChartLayerHooksRecord& h = g_chartLayerHooks;
    dc->SetBkMode(kTransparent);
    if (ViewParams.showHorizonLine)
        DrawHorizon(dc, device);
    if (ViewParams.showEcliptic)
        DrawEcliptic(dc, device);
    if (ViewParams.showConstellationBoundaries || ViewParams.showConstellationLines)
        DrawConstellationFigures(dc, device);

    dc->SelectFont(g_deviceFonts[device].font[0]);
    // Count and list are cleared even when deep-sky objects are hidden, so neither still describes
    // an earlier chart.
    g_plottedDsoCount = 0;
    if (h.resetPlottedDsoList)
        h.resetPlottedDsoList();
    // The same test decides whether the object key is printed in RenderHardcopyChart; change both
    // together, or the key will describe symbols that are not on the chart.
    const bool dsoHidden = g_dsoTypeFilterActive || (h.deepSkyHidden && h.deepSkyHidden());
    if (!dsoHidden) {
        DrawNebulaContours(dc, device);
        CallLayer(dc, h.drawDeepSkyObjects, device);
        if (ViewParams.showDsoLabels || ViewParams.dsoLabelMagnitude)
            CallLayer(dc, h.drawDsoLabels, device);
        SelectPrintClipRegion(dc, device, false);
    }

    if (ViewParams.ssShowComets)
        CallLayer(dc, h.plotComets, device);
    if (ViewParams.ssShowAsteroids) {
        if (h.resetPlottedAsteroids)
            h.resetPlottedAsteroids();
        CallLayer(dc, h.plotAsteroids, device);
    }
    if (h.trackCount && h.trackCount() > 0 && ViewParams.showTracks) {
        if (h.resetTrackPointHits)
            h.resetTrackPointHits();
        CallLayer(dc, h.plotMinorBodyTracks, device);
    }
    // The count of enabled sets only decides whether to look at all. The loop has to run over
    // every definition, because the enabled ones need not come first.
    if (h.userDataEnabledCount && h.userDataEnabledCount() > 0 && h.userDataDefinitionCount) {
        for (int i = 0; i < h.userDataDefinitionCount(); ++i) {
            if (h.userDataEnabled && h.userDataEnabled(i) && h.drawUserDataObjects)
                h.drawUserDataObjects(dc, device, i);
        }
    }
    Overlays(dc, device);
    if (ViewParams.constLabelsShown) {
        // Names use the label clip selection, and the chart's own is restored before the stars are
        // drawn.
        SelectPrintClipRegion(dc, device, true);
        DrawConstellationNames(dc, device);
        SelectPrintClipRegion(dc, device, false);
    }
    if (ViewParams.showStars)
        DrawHardcopyStarBands(dc, device, imageDrawn);
    // Cleared whether or not double stars are shown, unlike the asteroid list, which is reset only
    // when its layer is drawn.
    if (h.resetPlottedDoubles)
        h.resetPlottedDoubles();
    if (ViewParams.showDoubleStars && g_wdsFilePresent)
        CallLayer(dc, h.plotDoubleStars, device);
    if (ViewParams.varShowGcvs && g_haveGcvsData)
        CallLayer(dc, h.plotGcvsVariables, device);
    if (ViewParams.showNsv && g_nsvFilePresent)
        CallLayer(dc, h.plotNsvVariables, device);
    CallLayer(dc, h.plotSunMoonPlanets, device);
    CallLayer(dc, h.plotPlanetTracks, device);
    const ViewParamsRecord& v = ViewParams;
    // Labels alone are enough to call the grid drawer, but only if at least one edge of the chart
    // is to carry them.
    if (v.gridLinesShown ||
        (v.gridLabelsShown && (v.gridTopLabels || v.gridBottomLabels || v.gridLeftLabels || v.gridRightLabels))) {
        DrawCoordinateGrid(dc, device);
        SelectPrintClipRegion(dc, device, false);
    }
}

// Draws a square with two arms from its centre, pointing to north and east on the chart. The
// height of a digit in the key font sets the room kept for the letters.
void DrawOrientationBox(DeviceContext* dc, int32_t x, int32_t y, int device, float sizeMm)
{
    dc->SelectFont(g_deviceFonts[device].font[kFontKeys]);
    const int32_t c = dc->GetTextExtent("5").height();
    const bool black = GlobalParams.printBlackBackground != 0;
    dc->SelectBrush(black ? kBlackBrush : kWhiteBrush);
    dc->SelectPen(black ? kWhitePen : kBlackPen);
    dc->SetTextColor(black ? kPaletteWhite : kPaletteBlack);
    dc->SetBkMode(kTransparent);
    const int32_t e = Units(sizeMm, g_devicePxPerMm[device]);
    dc->Rectangle(x, y, x + e + 1, y + e + 1);
    const int32_t cx = (e + 2 * x) / 2;
    const int32_t cy = (e + 2 * y) / 2;
    const double a = DisplayedRotationAngle(ViewParams.rotationAngle) * kDegToRad;
    // The arm stops one text height short of the side and the letter is centred in that gap. With
    // e = 307 and c = 40 the arm is 113 long and the letter's centre is at 133, so it spans about
    // 113 to 153.
    const int32_t o = e / 2 - c;
    const int32_t q = e / 2 + c / 2 - c;
    dc->SetTextAlign(kTaCenter | kTaBaseline);
    // Angle 0 points up and positive angles turn left. Text is aligned on its baseline, so half a
    // text height is added to y to centre the letter on its point.
    const auto arm = [&](double angle, const char* letter) {
        dc->MoveTo(cx, cy);
        dc->LineTo(cx - static_cast<int32_t>(o * std::sin(angle)), cy - static_cast<int32_t>(o * std::cos(angle)));
        dc->TextOut(cx - static_cast<int32_t>(q * std::sin(angle)),
                    cy + c / 2 - static_cast<int32_t>(q * std::cos(angle)), letter);
    };
    arm(a, "N");
    // East lies to the left of north on an unmirrored chart, and to the right on a mirrored one.
    arm(ChartState.mirror ? a - kHalfPi : a + kHalfPi, "E");
    // Restores the alignment that later text output relies on.
    dc->SetTextAlign(kTaLeft | kTaTop);
}

// Renders one chart of the page; a page with several charts takes one call for each. The fit
// writes the field size and width back to ViewParams and ChartState and they are not restored
// here, so a caller that needs the old values must save them.
void RenderHardcopyChart(DeviceContext* dc, const PageDeviceMetrics& metrics, int layout, int titleSlot,
                         int positionSlot, int device)
{
    // Any device other than the clipboard is treated as the printer.
    const int e = device == kDeviceClipboard ? kDeviceClipboard : kDevicePrinter;
    const PageGeometry page = ComputePageGeometry(metrics, e);
    // Leaves before any global is changed.
    if (page.wp <= 0 || page.hp <= 0 || page.p <= 0.0f)
        return;
    const float p = page.p;
    // Published before anything else is prepared: the font scaling just below reads g_outputDpi,
    // and the orientation box later reads the units per millimetre.
    g_devicePxPerMm[e] = p;
    g_outputDpi = page.outputDpi;
    g_outputMaxDpi = page.maxDpi;
    (void)dc->SetWindowExt(static_cast<int32_t>(page.l), static_cast<int32_t>(page.m));
    (void)dc->SetViewportExt(page.wp, page.hp);
    dc->SelectPen(kBlackPen);
    ScaleHardcopyFonts(e);
    ComputeHardcopyStarRadii(e, StarReductionFor(layout, positionSlot));

    const LayoutParameters lp = LayoutParametersFor(layout, positionSlot);

    // Titles under the chart.
    const char(*titleSource)[kTitleBytes] = g_fullPageTitles;
    std::vector<const char*> titles;
    if (!lp.isInset) {
        if (layout == kLayoutQuad) {
            titleSource = g_quadChartTitles;
            // A quad chart has one title line, chosen by its slot.
            if (titleSlot >= 0 && titleSlot < kTitleLines && titleSource[titleSlot][0] != 0)
                titles.push_back(titleSource[titleSlot]);
        } else if (layout == kLayoutDouble) {
            titleSource = g_doubleChartTitles;
            for (int i = 2 * titleSlot; i <= 2 * titleSlot + 1 && i < kTitleLines; ++i) {
                if (i >= 0 && titleSource[i][0] != 0)
                    titles.push_back(titleSource[i]);
            }
        } else {
            // The main chart of an inset page prints all the lines of the double titles, since the
            // inset prints none.
            titleSource = layout == kLayoutInset ? g_doubleChartTitles : g_fullPageTitles;
            for (int i = 0; i < kTitleLines; ++i) {
                if (titleSource[i][0] != 0)
                    titles.push_back(titleSource[i]);
            }
        }
    }
    dc->SelectFont(g_deviceFonts[e].font[kFontCommandWindow]);
    // Measured with the title font selected just above. A height of 100 gives lines of 111, so two
    // titles take 222; without titles the gap disappears too.
    const int32_t tl = TitleLineHeight(dc->GetTextExtent("A").height());
    const int32_t t = titles.empty() ? 0 : tl * static_cast<int32_t>(titles.size());
    const int32_t g = titles.empty() ? 0 : Units(lp.titleGap, p);

    ChartBoxInput in;
    in.layout = layout;
    in.slot = positionSlot;
    in.page = page;
    in.marginLeft = Units(lp.left, p);
    in.marginRight = Units(lp.right, p);
    in.marginTop = Units(lp.top, p);
    in.marginBottom = Units(lp.bottom, p);
    in.spacing = Units(lp.spacing, p);
    in.titles = t;
    in.titleGap = g;
    in.insetSize = GlobalParams.printInsetMax * p;
    // Left by the main chart's rendering and used only when this chart is the inset.
    in.mainRight = g_mainChartRight;
    in.mainBottom = g_mainChartBottom;

    // Legends.
    const bool legends = lp.legends && GlobalParams.printShowLegends;
    const int32_t flags = GlobalParams.printFlags;
    const bool fieldData = legends && (flags & kFlagFieldDataBlock);
    // No star key when the chart shows no stars or shrinks them.
    const bool starKey = legends && ViewParams.showStars && !ViewParams.shrinkStars && (flags & kFlagStarKey);
    const bool dsoHidden = g_dsoTypeFilterActive || (g_chartLayerHooks.deepSkyHidden && g_chartLayerHooks.deepSkyHidden());
    const bool objectKey = legends && !dsoHidden && (flags & kFlagObjectKey);
    FieldDataBlock block;
    // A key that is not printed keeps the size 0.
    int32_t kw = 0, kh = 0, sw = 0, sh = 0;
    int32_t blockX = in.marginLeft;
    int32_t blockY = in.marginTop;
    int32_t textOffset = Units(kFieldDataPadMm, p);
    int32_t keyX = in.marginLeft;
    int32_t keyY = in.marginTop;
    bool keysSideBySide = false;
    int32_t keyW = 0;
    int32_t keyH = 0;
    if (legends) {
        const float availW = page.l - static_cast<float>(in.marginRight + in.marginLeft);
        // Titles are already deducted, but the legends are not, because their size is still
        // unknown at this point.
        const float availH = page.m - static_cast<float>(in.marginTop + in.marginBottom + t + g);
        if (objectKey)
            FitFieldToPage(availW, availH);
        dc->SelectFont(g_deviceFonts[e].font[kFontList]);
        // One line of text with padding above and below: a height of 100 with 25 units of padding
        // gives 150.
        const int32_t rowHeight = dc->GetTextExtent("A").height() + 2 * Units(kFieldDataPadMm, p);
        if (fieldData) {
            BuildFieldDataLines(dc, flags, &block, e);
            block.rowHeight = rowHeight;
        }
        const int32_t printable = page.wp - in.marginLeft - in.marginRight;
        if (page.landscape) {
            if (objectKey)
                MeasureObjectKey(dc, &kw, &kh, e);
            if (starKey)
                MeasureStarKey(dc, RefreshStarKeyClasses(e), &sw, &sh, e);
            int32_t fh = 0;
            if (fieldData) {
                // On a landscape page the field data runs across the top and the keys stand in a
                // column below it, so the chart loses height to the one and width to the other.
                block.rowCells = PackCellsIntoRows(block.widths, printable);
                fh = block.rowHeight * block.Rows();
            }
            keyY = in.marginTop + fh;
            int32_t lw = 0;
            if (objectKey && starKey) {
                // The keys are stacked unless their heights together exceed the page between the
                // margins. With 4488 units free and heights adding up to 4600 they stand side by
                // side, and the column is as wide as both.
                keysSideBySide = page.hp - in.marginBottom - in.marginTop < kh + sh;
                lw = keysSideBySide ? sw + kw : std::max(sw, kw);
            } else {
                lw = objectKey ? kw : (starKey ? sw : 0);
            }
            keyW = lw;
            in.legendWidth = lw;
            in.legendHeight = fh;
        } else {
            if (objectKey)
                MeasureObjectKeyRow(dc, &kw, &kh, e);
            if (starKey)
                MeasureStarKeyRow(dc, RefreshStarKeyClasses(e), &sw, &sh, e);
            int32_t kt = 0;
            if (objectKey && starKey) {
                // Portrait prefers the opposite: the keys share a row while their widths fit, and
                // are stacked otherwise.
                keysSideBySide = !(page.wp - in.marginRight - in.marginLeft < kw + sw);
                kt = keysSideBySide ? std::max(sh, kh) : sh + kh;
            } else {
                kt = objectKey ? kh : (starKey ? sh : 0);
            }
            // Taken before field-data rows can be added to kt, because the keys are later drawn to
            // this height alone.
            keyH = kt;
            if (fieldData && !block.lines.empty()) {
                const int32_t fw = block.TotalWidth();
                const int32_t beside = printable - (objectKey ? kw : 0) - (starKey ? sw : 0);
                // The field data goes beside the keys in one row if it fits, in two if half its
                // width fits, and otherwise below them. With 2000 units free, a width of 1800
                // takes one row, 3500 takes two, and 4200 goes below.
                if (fw <= beside) {
                    block.rowCells = {static_cast<int32_t>(block.lines.size())};
                    blockX = in.marginLeft + (objectKey ? kw : 0) + (starKey ? sw : 0);
                    blockY = in.marginTop + kt - block.rowHeight;
                } else if (fw / 2 <= beside) {
                    const auto n = static_cast<int32_t>(block.lines.size());
                    // Split by number of cells and not by width; five cells give rows of 2 and 3.
                    block.rowCells = {n / 2, n - n / 2};
                    if (block.rowHeight <= kt) {
                        // The two rows are resized to fill the height of the keys and the text is
                        // centred again. Keys 400 high give rows of 200, and text 100 high then
                        // starts 50 down.
                        block.rowHeight = kt / 2;
                        textOffset = (kt / 2 - dc->GetTextExtent("A").height()) / 2;
                    }
                    blockX = in.marginLeft + (objectKey ? kw : 0) + (starKey ? sw : 0);
                    blockY = in.marginTop + kt - 2 * block.rowHeight;
                } else {
                    // These rows use the whole printable width and add to the legend height, which
                    // pushes the chart further down.
                    block.rowCells = PackCellsIntoRows(block.widths, printable);
                    blockX = in.marginLeft;
                    blockY = in.marginTop + kt;
                    kt += block.rowHeight * block.Rows();
                }
            }
            in.legendHeight = kt;
        }
    }

    const ChartBox box = ChartBoxFor(in);
    // The inset keeps the field's shape whatever the setting, so its square box shrinks and the
    // field is not widened.
    const bool keepAspect = GlobalParams.printPreserveAspect != 0 || lp.isInset;
    const FieldFit fit = FitFieldToChartBox(box, ViewParams.fieldSize, ChartState.fieldWidth, keepAspect);
    // The projection, the scale and the layers read the field from here, so the fitted values must
    // be stored before any of them run.
    ViewParams.fieldSize = fit.fieldSize;
    ChartState.fieldWidth = fit.fieldWidth;
    const ChartBox fitted{fit.wc, fit.hc};
    const ChartPosition pos = ChartPositionFor(in, fitted);
    const auto wc = static_cast<int32_t>(fit.wc);
    const auto hc = static_cast<int32_t>(fit.hc);
    // Margins, titles and legends can use up the page; nothing has been drawn yet at this point.
    if (wc <= 0 || hc <= 0)
        return;
    if (layout == kLayoutFullPage || (layout == kLayoutInset && positionSlot == 0)) {
        // Remembered for the inset. Double and quad charts leave the values alone.
        g_mainChartRight = pos.x + wc;
        g_mainChartBottom = pos.y + hc;
    }

    // Legends are drawn on the page before the chart's origin is moved.
    dc->SetWindowOrg(0, 0);
    dc->SetViewportOrg(0, 0);
    if (legends) {
        if (fieldData && block.Rows() > 0) {
            // The lines were built before the fit could change the field, so this has to come
            // before the block is drawn.
            ReformatFieldSizeLine(dc, &block, e);
            DrawFieldDataBlock(dc, block, blockY, blockX, textOffset, e);
        }
        // The keys are measured on the fitted chart, as they are drawn.
        g_chartWidthPx = wc;
        g_chartHeightPx = hc;
        SetHardcopyProjection(e, wc, hc);
        // Computed again because the classes used for measuring predate the fit.
        const StarKeyClasses keyClasses = starKey ? RefreshStarKeyClasses(e) : StarKeyClasses{};
        if (page.landscape) {
            int32_t y = keyY;
            int32_t x = keyX;
            if (starKey) {
                // Stacked keys both take the width of the wider one so that their sides line up:
                // widths of 500 and 700 are both drawn at 700. Side by side, or alone, each keeps
                // its own.
                DrawStarKey(dc, keyClasses, x, y, keysSideBySide || !objectKey ? sw : keyW, sh, e);
                if (keysSideBySide)
                    x += sw;
                else
                    y += sh;
            }
            if (objectKey)
                DrawObjectKey(dc, x, y, keysSideBySide || !starKey ? kw : keyW, kh, e);
        } else {
            int32_t y = keyY;
            int32_t x = keyX;
            if (starKey) {
                // In a shared row both keys take the height of the taller one; stacked, each keeps
                // its own.
                DrawStarKeyRow(dc, keyClasses, x, y, sw, keysSideBySide ? keyH : sh, e);
                if (keysSideBySide)
                    x += sw;
                else
                    y += sh;
            }
            if (objectKey)
                DrawObjectKeyRow(dc, x, y, kw, keysSideBySide ? keyH : kh, e);
        }
    }

    // The chart itself, in chart coordinates.
    SetHardcopyChartSize(wc, hc);
    // A negative window origin moves logical 0, 0 to the chart's corner, so everything drawn from
    // here on uses chart coordinates.
    dc->SetWindowOrg(-pos.x, -pos.y);
    dc->SetViewportOrg(0, 0);
    dc->SetBkMode(kTransparent);
    dc->SetTextColor(kPaletteBlack);

    if (!titles.empty()) {
        dc->SelectFont(g_deviceFonts[e].font[kFontCommandWindow]);
        dc->SetTextColor(ElementColour(e, kColourReadoutBar));
        dc->SetTextAlign(kTaCenter | kTaTop);
        // Lines start one gap below the chart: with a height of 4000, a gap of 94 and lines of 111
        // they begin at 4094 and 4205.
        for (size_t i = 0; i < titles.size(); ++i)
            dc->TextOut(wc / 2, hc + g + static_cast<int32_t>(i) * tl, titles[i]);
        dc->SetTextAlign(kTaLeft | kTaTop);
    }

    // Not redundant: without legends this is the first projection set for the fitted chart.
    SetHardcopyProjection(e, wc, hc);

    const bool black = GlobalParams.printBlackBackground != 0;
    dc->SelectBrush(black ? kBlackBrush : kWhiteBrush);
    // The frame is two units wide above 250 dpi, where a single unit would be very thin.
    dc->SelectPen(SolidPen(g_outputDpi > kThickFrameDpi ? 2 : 1, ElementColour(e, kElementChartFrame)));
    // Also fills the chart's background, so it has to come before the image and the layers.
    dc->Rectangle(0, 0, wc + 1, hc + 1);

    // Clip regions in device units (one unit per logical unit on every output).
    g_printChartClipRgn = QRegion(pos.x, pos.y, wc, hc);
    // Reaches into the right margin so that a label near the edge is not cut off at the frame.
    g_printLabelClipRgn = QRegion(pos.x, pos.y, wc + in.marginRight, hc);
    g_printClipRegionsSet = e == kDevicePrinter ? 1 : 0;
    dc->SetDeviceClipRegion(g_printChartClipRgn);

    // Survey image under the chart.
    bool imageDrawn = false;
    ChartLayerHooksRecord& h = g_chartLayerHooks;
    // At most one image source is tried: a RealSky image that fails does not fall back to the next
    // kind.
    if (g_realSkyShown) {
        imageDrawn = ViewParams.fieldSize >= kImageMinField && ChartState.fieldWidth >= kImageMinField &&
                     h.buildRealSkyBitmap && h.buildRealSkyBitmap(1, GlobalParams.printInverted, e) != 0;
    } else if (g_dssImageShown) {
        imageDrawn = h.skyImageKind && h.skyImageKind() == 2 && h.buildSkyImageBitmap &&
                     h.buildSkyImageBitmap(GlobalParams.printInverted, e) != 0;
        // A failed image switches the flag off beyond this chart as well.
        if (!imageDrawn)
            g_dssImageShown = 0;
    } else if (g_thumbnailShown) {
        imageDrawn = h.buildSkyImageBitmap && h.buildSkyImageBitmap(GlobalParams.printInverted, e) != 0;
    }
    // Written for every chart, because the entry stays in the style table and would otherwise keep
    // the previous chart's choice.
    StyleSet.colours[e][kColourStarInForce] = StyleSet.colours[e][imageDrawn ? kColourStarOverImage : kColourStar];
    if (imageDrawn) {
        (void)DrawSurveyImage(dc, e, wc, hc);
        // The outline flag stays off for all layers over the image and is set again at the end.
        // The image covers the frame, so the frame is drawn once more with a null brush that
        // leaves the image visible.
        g_symbolOutline = 0;
        dc->SelectBrush(kNullBrush);
        dc->Rectangle(0, 0, wc + 1, hc + 1);
    }

    DrawHardcopyLayers(dc, e, imageDrawn);

    if (lp.orientationBox > 0.0f)
        DrawOrientationBox(dc, 0, 0, e, lp.orientationBox);
    // Lifted before the data box, which starts at the left margin and may lie outside the chart.
    dc->ClearClip();
    g_printClipRegionsSet = 0;

    // The open data box at the left margin, its bottom on the chart's.
    const int32_t dataBox = lp.dataBox && (flags & kFlagDataBox) ? FirstPrintedDataBox() : -1;
    int32_t boxW = 0;
    int32_t boxH = 0;
    if (dataBox >= 0 && MeasureDataBoxes(dc, dataBox, e, &boxW, &boxH)) {
        // Horizontally the origin is now the left margin, but vertically it is still the chart's
        // top, so hc remains the chart's bottom edge.
        dc->SetWindowOrg(-in.marginLeft, -pos.y);
        dc->SetViewportOrg(0, 0);
        dc->SelectBrush(black ? kBlackBrush : kWhiteBrush);
        dc->SelectPen(black ? kWhitePen : kBlackPen);
        const int32_t z = dc->GetTextExtent("Z").width();
        dc->Rectangle(0, hc - boxH - 1, boxW, hc + 1);
        DrawDataBoxes(dc, dataBox, e, z, hc - boxH);
    }
    // The returns above all come before the flag can be cleared, so it is not left off.
    g_symbolOutline = 1;
    dc->SelectFont(g_deviceFonts[e].font[0]);
}
