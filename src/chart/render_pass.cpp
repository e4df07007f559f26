// The chart redraw, the screen render pass and single-layer redraws.
#include "chart/render_pass.h"

#include <algorithm>
#include <cstdlib>

#include "chart/chart_layers.h"
#include "chart/constellation_layer.h"
#include "chart/field_navigation.h"
#include "chart/grid_layer.h"
#include "chart/horizon_ecliptic.h"
#include "chart/projection.h"
#include "chart/readout_strip.h"
#include "chart/survey_image_painter.h"
#include "chart/symbol_painters.h"
#include "platform/device_context.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

// Draws the sky chart as a fixed sequence of layers into the backing image g_chartImage and has
// the result shown. RedrawChart keeps redraws from nesting and runs RedrawOnce, which sizes the
// image, lets RenderChart draw the layers, shows the image and then adds the readout strip.
// RenderChart prepares background, layout, clip and origin before the layers, and many of these
// are drawn through optional functions in g_chartLayerHooks. DrawSingleChartLayer repeats one step
// on top of the existing image without clearing it. Both paths share g_renderInProgress, so a
// drawer that asks for a redraw does not start a second one inside the first.
void (*g_renderPassProbe)(RenderLayer layer) = nullptr;
// Non-zero while the backing image is being drawn. A full redraw asked for meanwhile is noted for
// later; a single-layer redraw is dropped.
int32_t g_renderInProgress = 0;

namespace {

// Style entries of the overlays and frame.
constexpr int32_t kElementEyepieceCircle = 79;
constexpr int32_t kElementCcdFrame = 80;
constexpr int32_t kElementTelradRing = 81;
constexpr int32_t kElementFinderCircle = 82;
// Also gives the centre marker its colour in night vision.
constexpr int32_t kElementGridLines = 83;

// Survey images are drawn for fields between these sizes, arc seconds.
constexpr float kImageMinField = 90.0f;
constexpr float kImageMaxField = 21700.0f;
// Overlays whose reference corner lies beyond this are off the chart.
constexpr int32_t kOverlayReach = 4000;
// The star plotters' magnitude bounds on the screen, tenths.
constexpr int kScreenBrightest = -20;
// Together with the bound above this is magnitude -2.0 to 17.0.
constexpr int kScreenFaintest = 170;
constexpr int32_t kBrightStarFaintLimit = 74;     // tenths
// 10 degrees; the field must be larger than this for the bright-star plotter to be chosen.
constexpr float kBrightStarMinField = 36000.0f;   // arc seconds
constexpr int32_t kTycho2FaintLimit = 100;        // tenths
constexpr int32_t kCatalogueModeGsc = 2;
constexpr int32_t kCatalogueChoiceAuto = 2;
constexpr int32_t kCentreMarkerArm = 10;           // pixels each side of the centre

// Set when RedrawChart is called during a pass, and read by its loop to decide on one more.
int32_t g_redrawPending = 0;

// Reports a layer before its drawer is looked up, so the probe sees the layer even when no drawer
// is installed.
void Probe(RenderLayer layer)
{
    if (g_renderPassProbe)
        g_renderPassProbe(layer);
}

// A hook that is not installed counts as a no, so callers need no null check of their own.
bool HookSays(int (*hook)())
{
    return hook != nullptr && hook() != 0;
}

// Draws a full circle with Arc over the box (x - r, y - r, x + r + 1, y + r + 1).

bool AnyImageThisPass()
{
    // The flags are set by SurveyImageStep. A single-layer star redraw does not run that step and
    // so uses what the last pass left.
    return g_realSkyImageShown || g_dssFileImageShown || g_dssNetImageShown;
}

// Survey image, step 9 of the pass.
void SurveyImageStep(DeviceContext* dc)
{
    // These flags say what this pass draws, unlike the user's switches g_realSkyShown,
    // g_dssImageShown and g_thumbnailShown, so they start from nothing in each pass.
    g_realSkyImageShown = 0;
    g_dssFileImageShown = 0;
    g_dssNetImageShown = 0;
    const float height = ViewParams.fieldSize;
    const float width = ChartState.fieldWidth;
    // Zero-filled, so without the hook the geometry matches no chart that has a size, and the
    // bitmap counts as out of date.
    SurveyImageGeometry built{};
    if (g_chartLayerHooks.readSurveyImageGeometry)
        g_chartLayerHooks.readSurveyImageGeometry(&built);
    // Field size and right ascension are compared as whole numbers, so a change from 3600.2 to
    // 3600.9 does not cause a costly rebuild.
    const bool differs = static_cast<int32_t>(built.builtFieldSize) != static_cast<int32_t>(height) ||
                         built.builtChartWidth != g_chartWidthPx || built.builtChartHeight != g_chartHeightPx ||
                         static_cast<int32_t>(built.builtCentreRa) != static_cast<int32_t>(g_chartCentreRa) ||
                         built.builtCentreDec != g_chartCentreDec;
    const bool belowMin = height < kImageMinField || width < kImageMinField;
    const int chartMode = ViewParams.chartMode;
    const auto uncheck = [](int32_t command) {
        if (g_chartLayerHooks.checkMenuItem)
            g_chartLayerHooks.checkMenuItem(command, 0);
    };

    if (g_realSkyShown) {
        // Assumed to be shown, then withdrawn below if the field is out of range or the build
        // fails.
        g_realSkyImageShown = 1;
        // Here one side above the maximum is enough to hide the image, while the branch for the
        // other images needs both sides above it. A field of 20000 by 26000 hides this image but
        // not those. The switch stays on, so the image comes back once the field fits.
        if (belowMin || height > kImageMaxField || width > kImageMaxField) {
            g_realSkyImageShown = 0;
        } else if (differs || g_recomputeAll) {
            // A missing build hook counts as a failed build.
            const int ok = g_chartLayerHooks.buildRealSkyBitmap
                               ? g_chartLayerHooks.buildRealSkyBitmap(differs ? 1 : 0, chartMode, kDeviceScreen)
                               : 0;
            if (!ok) {
                // A failed build turns the user's switch off as well, with its menu mark and the
                // pixels, so that later redraws do not try it again.
                g_realSkyShown = 0;
                g_realSkyImageShown = 0;
                uncheck(kCmdDisplayRealSky);
                if (g_chartLayerHooks.freeSkyImagePixels)
                    g_chartLayerHooks.freeSkyImagePixels();
            }
        }
    } else if (g_dssImageShown || g_thumbnailShown) {
        // When both switches are on, the image file wins over the thumbnail.
        const bool dss = g_dssImageShown != 0;
        // A reference, so that the lines below work on the flag of whichever image was chosen.
        int16_t& shown = dss ? g_dssFileImageShown : g_dssNetImageShown;
        shown = 1;
        if (belowMin || (height > kImageMaxField && width > kImageMaxField)) {
            shown = 0;
        } else {
            if (differs)
                g_recomputeAll = 1;
            // With the same view and no recompute asked for, nothing is built and the flag keeps
            // its 1.
            if (g_recomputeAll) {
                if (!IsSurveyImageOnChart()) {
                    // An image that lies off the chart is hidden for this pass, but its switch
                    // stays on so that it can return when the chart moves.
                    shown = 0;
                } else {
                    // The image file needs kind 2 before it can be built; the thumbnail is built
                    // without that test.
                    const bool solved = !dss || (g_chartLayerHooks.skyImageKind && g_chartLayerHooks.skyImageKind() == 2);
                    const int ok = solved && g_chartLayerHooks.buildSkyImageBitmap
                                       ? g_chartLayerHooks.buildSkyImageBitmap(chartMode, kDeviceScreen)
                                       : 0;
                    if (!ok) {
                        shown = 0;
                        // Only the image file loses its switch and menu mark on failure; the
                        // thumbnail keeps its switch.
                        if (dss) {
                            g_dssImageShown = 0;
                            uncheck(kCmdDssImageFile);
                        }
                    }
                }
            }
        }
    }

    if (AnyImageThisPass()) {
        Probe(kLayerSurveyImage);
        (void)DrawSurveyImage(dc, 0);
        // Symbols lose their outline over an image. RenderChart sets the flag back to 1 when the
        // pass is done.
        g_symbolOutline = 0;
        // The colour in force is copied afresh in each pass, from the over-image entry here or the
        // plain star entry below, so it follows the image coming and going.
        StyleSet.colours[kStyleSetActive][kColourStarInForce] = StyleSet.colours[kStyleSetActive][kColourStarOverImage];
    } else {
        StyleSet.colours[kStyleSetActive][kColourStarInForce] = StyleSet.colours[kStyleSetActive][kColourStar];
    }
}

// Step 22 of the pass, and single layer 101. The plotted-star list and the
// USNO list are emptied first.
void StarLayer(DeviceContext* dc)
{
    ChartLayerHooksRecord& h = g_chartLayerHooks;
    // Emptied before any plotter runs, so that the list holds the stars of this drawing alone.
    if (h.resetPlottedStarList)
        h.resetPlottedStarList();
    // Calls a star plotter with the magnitude range fixed for the screen; the user's own faint
    // limit is used below to choose the catalogue.
    const auto plot = [dc](StarPlotter plotter, RenderLayer layer) {
        Probe(layer);
        if (plotter)
            plotter(dc, kDeviceScreen, kScreenBrightest, kScreenFaintest);
    };
    if (ViewParams.starCatalogMode == kCatalogueModeGsc) {
        // The guide star data comes in two layouts with a plotter each; g_gscRegionLayout tells
        // which is in use.
        if (g_gscRegionLayout == 0)
            plot(h.plotGscZoneStars, kLayerGscZoneStars);
        else
            plot(h.plotGscRegionStars, kLayerGscRegionStars);
    } else if (ViewParams.starFaintMag <= kBrightStarFaintLimit && g_haveStarDataB &&
               ViewParams.fieldSize > kBrightStarMinField && ViewParams.starCatalogChoice == kCatalogueChoiceAuto) {
        // Bright stars alone, for wide and shallow charts: a limit of 70 (7.0) on a 40000 arc
        // second field comes here if the data is present and the catalogue choice is automatic. A
        // field of exactly 36000 goes to the branch below.
        plot(h.plotBrightStars, kLayerBrightStars);
    } else {
        // The second plotter adds to the first rather than replacing it: from a limit of 101
        // (10.1) both run.
        plot(h.plotHipparcosTychoStars, kLayerHipparcosTychoStars);
        if (ViewParams.starFaintMag > kTycho2FaintLimit)
            plot(h.plotTycho2Stars, kLayerTycho2Stars);
    }
    const auto draw = [dc](LayerDrawer drawer, RenderLayer layer) {
        Probe(layer);
        if (drawer)
            drawer(dc, kDeviceScreen);
    };
    if (ViewParams.starLabelCommonNames && !ViewParams.starHideIdLabels)
        draw(h.plotStarNames, kLayerStarNames);
    // The hide switch overrides the individual label switches.
    if (!ViewParams.starHideIdLabels) {
        if (ViewParams.starBayerLabels || ViewParams.starLabelFlamsteed)
            draw(h.drawBayerFlamsteedLabels, kLayerBayerFlamsteedLabels);
        if (ViewParams.starLabelSao)
            draw(h.drawTychoIdLabels, kLayerTychoIdLabels);
    }
    // Done even when these stars are not drawn, so that no entries from an earlier chart are left
    // in the list.
    if (h.resetUsnoList)
        h.resetUsnoList();
    // The limit is kept in degrees and the field in arc seconds: 0.5 degrees allows fields up to
    // 1800.
    if (ViewParams.showUsnoStars && ViewParams.fieldSize <= ViewParams.usnoMaxFieldDeg * 3600.0f) {
        // Tells the plotter whether an image lies underneath.
        const int imageFlag = AnyImageThisPass() ? 1 : 0;
        const RenderLayer layer = ViewParams.usnoUseTextList ? kLayerUsnoTextListStars : kLayerUsnoA2Stars;
        const UsnoPlotter plotter = ViewParams.usnoUseTextList ? h.plotUsnoTextListStars : h.plotUsnoA2Stars;
        Probe(layer);
        if (plotter)
            plotter(dc, imageFlag, kDeviceScreen);
    }
}

// Does not test for the catalogue file; both callers check g_wdsFilePresent first.
void DoubleStarLayer(DeviceContext* dc)
{
    Probe(kLayerDoubleStars);
    if (g_chartLayerHooks.plotDoubleStars)
        g_chartLayerHooks.plotDoubleStars(dc, kDeviceScreen);
}

void GcvsLayer(DeviceContext* dc)
{
    Probe(kLayerGcvsVariables);
    if (g_chartLayerHooks.plotGcvsVariables)
        g_chartLayerHooks.plotGcvsVariables(dc, kDeviceScreen);
}

void NsvLayer(DeviceContext* dc)
{
    Probe(kLayerNsvVariables);
    if (g_chartLayerHooks.plotNsvVariables)
        g_chartLayerHooks.plotNsvVariables(dc, kDeviceScreen);
}

// The common form of a layer drawn from outside: report it, then draw if a drawer is installed.
void DrawHookLayer(DeviceContext* dc, LayerDrawer drawer, RenderLayer layer)
{
    Probe(layer);
    if (drawer)
        drawer(dc, kDeviceScreen);
}

// The switch and the count are tested here rather than by the callers, so a single-layer redraw
// obeys them too.
void MinorBodyTracksLayer(DeviceContext* dc)
{
    if (g_chartLayerHooks.trackCount && g_chartLayerHooks.trackCount() > 0 && ViewParams.showTracks)
        DrawHookLayer(dc, g_chartLayerHooks.plotMinorBodyTracks, kLayerMinorBodyTracks);
}

// Step 25: the centre cross, each arm 21 pixels centred on the plot centre.
void CentreMarker(DeviceContext* dc)
{
    Probe(kLayerCentreMarker);
    // Relative to the plot's corner, not the window's, since callers have already moved the origin
    // there.
    const int32_t cx = g_chartWidthPx / 2;
    const int32_t cy = g_chartHeightPx / 2;
    // Starts as the normal mode, so the restore at the end is right on the night path as well,
    // where the mode is not changed.
    int oldRop = kRopCopyPen;
    // Night vision uses a fixed colour, because inverting a dark background would give a bright
    // cross.
    if (ViewParams.nightVision) {
        dc->SelectPen(SolidPen(1, ElementColour(kDeviceScreen, kElementGridLines)));
    } else {
        dc->SelectPen(SolidPen(1, kPaletteBlack));
        // Inverting makes the cross visible on light and dark ground alike. It also means that a
        // second drawing over the first takes it off again.
        oldRop = dc->SetROP2(kRopNot);
    }
    dc->MoveTo(cx - kCentreMarkerArm, cy);
    // A line leaves out its end point, hence the 1: 10 pixels on each side and the centre make 21.
    dc->LineTo(cx + kCentreMarkerArm + 1, cy);
    dc->MoveTo(cx, cy - kCentreMarkerArm);
    dc->LineTo(cx, cy + kCentreMarkerArm + 1);
    dc->SetROP2(oldRop);
    dc->SelectPen(kBlackPen);
}

// Steps 18 to 20: eyepiece circles, Telrad rings, finder circles.
void FieldOverlays(DeviceContext* dc)
{
    const int32_t w = g_chartWidthPx;
    const int32_t h = g_chartHeightPx;
    const float pxPerArcsec = g_devicePxPerArcsec[kDeviceScreen];
    // With no fill, the circles do not cover the objects already drawn inside them.
    dc->SelectBrush(kNullBrush);

    if (g_eyepieceCircleCount > 0) {
        Probe(kLayerEyepieceCircles);
        dc->SelectPen(ElementPen(kDeviceScreen, kElementEyepieceCircle));
        // The count is limited to the slots of the position arrays, which are indexed below.
        const int32_t count = std::min<int32_t>(g_eyepieceCircleCount, kPlacedOverlaySlots);
        for (int32_t i = 0; i < count; ++i) {
            // Leaves out a circle larger than the chart, with 2 arc seconds of slack: a true field
            // of 3600 is drawn on a chart of 3598 but not on one of 3597.
            if (ViewParams.fieldSize + 2.0f < g_eyepieceTrueField)
                continue;
            int32_t x = w / 2;
            int32_t y = h / 2;
            // Circles that have not been placed stay at the chart centre. Placed ones are
            // projected from their own position and skipped when that fails.
            if (g_eyepieceCirclePlaced && !ProjectToChart(g_eyepieceCircleRa[i], g_eyepieceCircleDec[i], &x, &y))
                continue;
            // Half of the true field, which is a diameter: 3600 arc seconds at 0.2 pixels each
            // gives a radius of 360.
            const auto r = static_cast<int32_t>(g_eyepieceTrueField * pxPerArcsec / 2.0f);
            if (r <= 0)
                continue;   // a field of 0 or less (a bad eyepiece record) draws nothing
            if (x - r > ChartState.plotRight || x + r < ChartState.plotLeft || y - r > ChartState.plotBottom ||
                y + r < ChartState.plotTop)
                continue;
            FullCircle(dc, x, y, r);
        }
    }

    if (g_telradCount > 0) {
        Probe(kLayerTelradRings);
        dc->SelectPen(ElementPen(kDeviceScreen, kElementTelradRing));
        DrawTelradRings(dc, pxPerArcsec, w);
    }

    // The selected finder is used as an index into the field table, so it must be a valid slot.
    if (g_finderCircleCount > 0 && g_selectedFinder >= 0 && g_selectedFinder < kFinderSlots) {
        Probe(kLayerFinderCircles);
        dc->SelectPen(ElementPen(kDeviceScreen, kElementFinderCircle));
        DrawFinderCircles(dc, pxPerArcsec, w);
    }
    dc->SelectPen(kBlackPen);
}

// Step 24: CCD frames, skipped when the first corner lies beyond the reach.
void CcdFrames(DeviceContext* dc)
{
    // Left before the probe, so the layer is not reported when there are no frames.
    if (g_ccdFrameCount <= 0)
        return;
    Probe(kLayerCcdFrames);
    dc->SelectPen(ElementPen(kDeviceScreen, kElementCcdFrame));
    const int32_t count = std::min<int32_t>(g_ccdFrameCount, kPlacedOverlaySlots);
    for (int32_t i = 0; i < count; ++i) {
        const CcdFramePlacement& f = g_ccdFrames[i];
        DcPoint chip[4];
        DcPoint guider[4];
        for (int k = 0; k < 4; ++k) {
            // Projected without clipping, so that a frame partly outside the plot keeps its shape
            // and the clip rectangle cuts it.
            ProjectToChartUnclipped(f.ra[k], f.dec[k], &chip[k].x, &chip[k].y);
            if (g_ccdShowGuiderChip)
                ProjectToChartUnclipped(f.guiderRa[k], f.guiderDec[k], &guider[k].x, &guider[k].y);
        }
        // The first corner decides for the whole frame, guider chip included.
        if (std::abs(chip[0].x) > kOverlayReach || std::abs(chip[0].y) > kOverlayReach)
            continue;
        const auto outline = [dc](const DcPoint* p) {
            dc->MoveTo(p[0].x, p[0].y);
            // The step k = 4 wraps to corner 0 and closes the outline.
            for (int k = 1; k <= 4; ++k)
                dc->LineTo(p[k % 4].x, p[k % 4].y);
        };
        outline(chip);
        if (g_ccdShowGuiderChip)
            outline(guider);
    }
    dc->SelectPen(kBlackPen);
}

// Step 27: the telescope's field marker, drawn inverted.
void TelescopeMarker(DeviceContext* dc)
{
    // Needs both the option and a linked telescope; without the link hook it counts as not linked.
    if (!GlobalParams.scopeShowFieldMarker || !HookSays(g_chartLayerHooks.scopeLinked))
        return;
    if (!(std::abs(g_scopeMarkerX) < kOverlayReach || std::abs(g_scopeMarkerY) < kOverlayReach))
        return;
    Probe(kLayerTelescopeMarker);
    dc->SelectPen(SolidPen(1, kPaletteBlack));
    dc->SelectBrush(kNullBrush);
    // Inverted so that the circle shows on any ground; the previous mode is put back below for the
    // layers that follow.
    const int oldRop = dc->SetROP2(kRopNot);
    FullCircle(dc, g_scopeMarkerX, g_scopeMarkerY, g_scopeMarkerRadius);
    dc->SetROP2(oldRop);
    dc->SelectPen(kBlackPen);
}

// Labels alone are enough to need the grid step, provided at least one of the four edges carries
// them.
bool GridWanted()
{
    const ViewParamsRecord& v = ViewParams;
    return v.gridLinesShown ||
           (v.gridLabelsShown && (v.gridTopLabels || v.gridBottomLabels || v.gridLeftLabels || v.gridRightLabels));
}

// Client rectangle of the chart view.
ClientRect ViewClientRect()
{
    // Stays all zero without the hook, which RedrawOnce treats as a view with no area.
    ClientRect client{};
    if (g_chartHooks.getChartClientRect)
        g_chartHooks.getChartClientRect(&client);
    return client;
}

// Shows just the plot, as a single-layer redraw changes nothing outside it.
void PresentPlotArea()
{
    if (g_chartLayerHooks.presentChartImage)
        g_chartLayerHooks.presentChartImage(ChartState.plotLeft, ChartState.plotTop, ChartState.plotRight,
                                            ChartState.plotBottom);
}

// One pass of RedrawChart, into the backing image.
void RedrawOnce()
{
    const ClientRect client = ViewClientRect();
    const int32_t width = client.right - client.left;
    const int32_t height = client.bottom - client.top;
    // A view without area gives up its image and marks it invalid, so the next usable size starts
    // with a new one.
    if (width <= 0 || height <= 0) {
        g_chartImage = QImage();
        g_offscreenValid = 0;
        return;
    }
    // The image is reused while the size stays the same, and RenderChart repaints the background
    // over it.
    if (!g_offscreenValid || g_chartImage.width() != width || g_chartImage.height() != height) {
        g_chartImage = QImage(width, height, QImage::Format_RGB32);
        g_chartImage.fill(0);
        g_offscreenValid = 1;
    }
    {
        // The inner block ends this device context before the image is shown and before the strip
        // is drawn into the same image.
        DeviceContext dc(&g_chartImage);
        RenderChart(&dc);
    }
    if (g_chartLayerHooks.presentChartImage)
        g_chartLayerHooks.presentChartImage(0, 0, width, height);
    // Comes after the chart has been shown, since DrawReadoutBar shows its own rectangle. It
    // repeats the last position kept for the strip.
    if (ChartState.readoutBarPosition != 0) {
        Probe(kLayerReadoutStrip);
        DrawReadoutBar(g_readoutRa, g_readoutDec);
    }
}

}  // namespace

void RedrawChart()
{
    // The screen is not redrawn while another render target is set.
    if (g_renderTarget)
        return;
    if (g_renderInProgress) {
        // Called from within a pass: leave a note for the loop below instead of drawing into the
        // image a second time.
        g_redrawPending = 1;
        return;
    }
    // A request that arrives during the pass is served by one more pass; a
    // pass that keeps asking for more does not loop for ever.
    constexpr int kMaxPasses = 2;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        // Cleared before the pass, so that a set flag afterwards means a request made during it.
        g_redrawPending = 0;
        g_renderInProgress = 1;
        RedrawOnce();
        g_renderInProgress = 0;
        // A target set during the pass also ends the loop, because the screen must then be left
        // alone.
        if (!g_redrawPending || g_renderTarget)
            break;
    }
    // Drops a request made during the last allowed pass, so it cannot linger after the loop.
    g_redrawPending = 0;
    // Follows the finished chart, not a half-drawn window.
    if (!g_renderTarget && g_offscreenValid)
        ShowGscStandInNote();
}

void RenderChart(DeviceContext* dc)
{
    if (g_renderTarget)
        return;
    ChartLayerHooksRecord& h = g_chartLayerHooks;
    const ClientRect client = ViewClientRect();

    // Background: the whole client area with the current pen and the mode's brush.
    Probe(kLayerBackground);
    // Origin and clip come first, because the background must cover the whole client area whatever
    // state the device context arrives in.
    dc->SetViewportOrg(0, 0);
    dc->ClearClip();
    dc->SelectBrush(ViewParams.chartMode ? kWhiteBrush : kBlackBrush);
    dc->SelectFont(g_deviceFonts[kDeviceScreen].font[kFontCoordinate]);
    dc->Rectangle(client.left, client.top, client.right, client.bottom);
    // Without a usable plot only the background is drawn. This return lies before the end of the
    // function, so g_recomputeAll stays set for the next pass.
    if (ComputePlotLayout() != kPlotReady)
        return;

    // An open legend is shown again when the star size base has changed, since its sample sizes
    // would no longer match.
    if (ViewParams.legendStarShown && h.showStarLegendWindow &&
        (!HookSays(h.starLegendOpen) || g_starSizeBaseMag != ViewParams.savedStarSizeBase))
        h.showStarLegendWindow();
    if (ViewParams.legendDsoShown && h.showDsoLegendWindow && !HookSays(h.dsoLegendOpen))
        h.showDsoLegendWindow();
    // Kept in a local, so the cursor is restored exactly when it was set, even if the animation
    // starts or stops during the pass.
    const bool busyCursor = !HookSays(h.animationRunning);
    if (busyCursor && h.setBusyCursor)
        h.setBusyCursor();

    Probe(kLayerPlotBorder);
    dc->SelectBrush(kNullBrush);
    dc->SelectPen(ElementPen(kDeviceScreen, kElementChartFrame));
    // The frame lies just outside the plot, its left line at plotLeft - 1, so it has to be drawn
    // before the clip is set.
    dc->Rectangle(ChartState.plotLeft - 1, ChartState.plotTop - 1, ChartState.plotRight + 2, ChartState.plotBottom + 2);
    dc->SelectPen(kBlackPen);

    // From here on the drawers work in plot coordinates, clipped to the plot.
    dc->SetClipRect(ChartState.plotLeft, ChartState.plotTop, ChartState.plotRight, ChartState.plotBottom);
    // Set after the clip, whose rectangle is given in client coordinates.
    dc->SetViewportOrg(ChartState.plotLeft, ChartState.plotTop);

    // First of the layers, so that the rest is drawn over the image; it also settles the star
    // colour and outline that later layers use.
    SurveyImageStep(dc);
    dc->SetBkMode(kTransparent);

    if (ViewParams.showHorizonLine) {
        Probe(kLayerHorizon);
        DrawHorizon(dc, kDeviceScreen);
    }
    if (ViewParams.showEcliptic) {
        Probe(kLayerEcliptic);
        DrawEcliptic(dc, kDeviceScreen);
    }
    if (ViewParams.showConstellationBoundaries || ViewParams.showConstellationLines) {
        Probe(kLayerConstellationFigures);
        DrawConstellationFigures(dc, kDeviceScreen);
    }

    // Emptied whether or not the objects are drawn, so that hidden ones do not stay in the list.
    if (h.resetPlottedDsoList)
        h.resetPlottedDsoList();
    // An active type filter or the hide hook takes out contours, objects and labels together.
    if (!g_dsoTypeFilterActive && !HookSays(h.deepSkyHidden)) {
        DrawHookLayer(dc, h.drawNebulaContours, kLayerNebulaContours);
        DrawHookLayer(dc, h.drawDeepSkyObjects, kLayerDeepSkyObjects);
        if (ViewParams.showDsoLabels || ViewParams.dsoLabelMagnitude)
            DrawHookLayer(dc, h.drawDsoLabels, kLayerDsoLabels);
    }

    if (h.resetTrackPointHits)
        h.resetTrackPointHits();
    MinorBodyTracksLayer(dc);
    if (ViewParams.ssShowComets)
        DrawHookLayer(dc, h.plotComets, kLayerComets);
    if (ViewParams.ssShowAsteroids) {
        if (h.resetPlottedAsteroids)
            h.resetPlottedAsteroids();
        DrawHookLayer(dc, h.plotAsteroids, kLayerAsteroids);
    }

    // Nothing is asked per definition unless at least one is enabled. The loop then runs over all
    // definitions, because the enabled ones need not come first.
    if (h.userDataEnabledCount && h.userDataEnabledCount() > 0 && h.userDataDefinitionCount) {
        const int count = h.userDataDefinitionCount();
        for (int i = 0; i < count; ++i) {
            if (h.userDataEnabled && h.userDataEnabled(i)) {
                Probe(kLayerUserData);
                if (h.drawUserDataObjects)
                    h.drawUserDataObjects(dc, kDeviceScreen, i);
            }
        }
    }

    FieldOverlays(dc);

    if (ViewParams.constLabelsShown) {
        Probe(kLayerConstellationNames);
        DrawConstellationNames(dc, kDeviceScreen);
    }

    // The plotted-star list is emptied either way: StarLayer does it itself, and with stars off it
    // is done here.
    if (ViewParams.showStars) {
        StarLayer(dc);
    } else if (h.resetPlottedStarList) {
        h.resetPlottedStarList();
    }
    if (h.resetPlottedDoubles)
        h.resetPlottedDoubles();
    // The catalogue layers need both the user's switch and the data file.
    if (ViewParams.showDoubleStars && g_wdsFilePresent)
        DoubleStarLayer(dc);
    if (ViewParams.varShowGcvs && g_haveGcvsData)
        GcvsLayer(dc);
    if (ViewParams.showNsv && g_nsvFilePresent)
        NsvLayer(dc);

    // Frames and markers come after the stars, so they are not covered by them.
    CcdFrames(dc);
    if (ViewParams.showCentreMarker)
        CentreMarker(dc);

    // No switch is tested in this function for the Sun, Moon and planets; the drawer is called in
    // each full pass.
    DrawHookLayer(dc, h.plotSunMoonPlanets, kLayerSunMoonPlanets);
    DrawHookLayer(dc, h.plotPlanetTracks, kLayerPlanetTracks);
    TelescopeMarker(dc);

    // The grid works in client coordinates but is still clipped to the plot, as the clip is lifted
    // only after it.
    dc->SetViewportOrg(0, 0);
    if (GridWanted()) {
        Probe(kLayerGrid);
        DrawCoordinateGrid(dc, kDeviceScreen);
    }

    dc->ClearClip();
    if (busyCursor && h.restoreCursor)
        h.restoreCursor();
    // Undoes the change made by SurveyImageStep, so that symbols drawn outside a pass have their
    // outline.
    g_symbolOutline = 1;

    Probe(kLayerCaption);
    if (h.updateMainCaption)
        h.updateMainCaption();
    // The dial gets the displayed angle in radians; 90 degrees becomes about 1.571.
    if (HookSays(h.rotateWinOpen)) {
        Probe(kLayerRotationDial);
        if (h.setRotationDial)
            h.setRotationDial(DisplayedRotationAngle(ViewParams.rotationAngle) * kDegToRad);
    }
    if (HookSays(h.starLegendOpen) && h.invalidateStarLegend)
        h.invalidateStarLegend();
    // Cleared only here, after the layers have had the chance to act on it.
    g_recomputeAll = 0;
}

void DrawSingleChartLayer(int32_t code)
{
    // A request during a pass is dropped, not kept for later as RedrawChart does. Without an image
    // there is nothing to draw over.
    if (g_renderTarget || g_renderInProgress || g_chartImage.isNull())
        return;
    g_renderInProgress = 1;
    {
        DeviceContext dc(&g_chartImage);
        // The same clip, origin and text background as in the full pass, because the drawers
        // expect plot coordinates.
        dc.SetClipRect(ChartState.plotLeft, ChartState.plotTop, ChartState.plotRight, ChartState.plotBottom);
        dc.SetViewportOrg(ChartState.plotLeft, ChartState.plotTop);
        dc.SetBkMode(kTransparent);
        ChartLayerHooksRecord& h = g_chartLayerHooks;
        switch (code) {
        case kSingleDsoLabels:
            DrawHookLayer(&dc, h.drawDsoLabels, kLayerDsoLabels);
            break;
        case kSingleStars:
            // Exactly the star step of the pass, whatever the stars switch;
            // the USNO list is emptied with the plotted-star list.
            StarLayer(&dc);
            break;
        case kSingleHorizon:
            Probe(kLayerHorizon);
            DrawHorizon(&dc, kDeviceScreen);
            break;
        case kSingleConstellations:
            Probe(kLayerConstellationFigures);
            DrawConstellationFigures(&dc, kDeviceScreen);
            // The names go with the figures, but only while their own switch is on.
            if (ViewParams.constLabelsShown) {
                Probe(kLayerConstellationNames);
                DrawConstellationNames(&dc, kDeviceScreen);
            }
            break;
        case kSingleMinorBodyTracks:
            // Still obeys the tracks switch, which is tested inside the function.
            MinorBodyTracksLayer(&dc);
            break;
        case kSingleComets:
            DrawHookLayer(&dc, h.plotComets, kLayerComets);
            break;
        case kSingleAsteroids:
            DrawHookLayer(&dc, h.plotAsteroids, kLayerAsteroids);
            break;
        case kSingleSunMoonPlanets:
            DrawHookLayer(&dc, h.plotSunMoonPlanets, kLayerSunMoonPlanets);
            break;
        case kSingleDoubleStars:
            // The file must be present, but the layer's show switch is not looked at; the same
            // holds for the two variable star layers below.
            if (g_wdsFilePresent)
                DoubleStarLayer(&dc);
            break;
        case kSingleGcvsVariables:
            if (g_haveGcvsData)
                GcvsLayer(&dc);
            break;
        case kSingleNsvVariables:
            if (g_nsvFilePresent)
                NsvLayer(&dc);
            break;
        case kSingleCentreMarker:
            CentreMarker(&dc);
            break;
        case kSingleEcliptic:
            Probe(kLayerEcliptic);
            DrawEcliptic(&dc, kDeviceScreen);
            break;
        // An unknown code draws nothing; the plot is still shown again below.
        default:
            break;
        }
        dc.ClearClip();
    }
    g_renderInProgress = 0;
    PresentPlotArea();
}

void ResetRenderPassDefaults()
{
    // Also removes the probe, so a test that installed one must do so after the reset.
    g_renderPassProbe = nullptr;
    g_renderInProgress = 0;
    g_redrawPending = 0;
}

// Resets this code's own state together with that of the layers it calls, so one call gives a
// known starting point.
void ResetChartRenderState()
{
    ResetRenderPassDefaults();
    ResetChartLayerDefaults();
    ResetConstellationLayerDefaults();
    ResetHorizonEclipticDefaults();
    ResetReadoutStripDefaults();
}

void FullCircle(DeviceContext* dc, int32_t x, int32_t y, int32_t r)
{
    // Equal start and end points make the arc a full circle. The box leaves out its right and
    // bottom edges, hence the 1: a radius of 5 spans the 11 pixels from x - 5 to x + 5.
    dc->Arc(x - r, y - r, x + r + 1, y + r + 1, x - r, y, x - r, y);
}

void DrawTelradRings(DeviceContext* dc, float pxPerArcsec, int32_t limit)
{
    const int32_t count = std::min<int32_t>(g_telradCount, kPlacedOverlaySlots);
    const float rings[3] = {ViewParams.telradRing1, ViewParams.telradRing2, ViewParams.telradRing3};
    for (int32_t i = 0; i < count; ++i) {
        int32_t x = 0;
        int32_t y = 0;
        // A sight that cannot be projected is skipped and the others are still drawn.
        if (!ProjectToChart(g_telradRa[i], g_telradDec[i], &x, &y))
            continue;
        for (int k = 0; k < 3; ++k) {
            // The second and third rings can be turned off with 0 or less; the radius test below
            // covers the first.
            if (k > 0 && rings[k] <= 0.0f)
                continue;
            // Ring values are diameters in arc minutes.
            const auto r = static_cast<int32_t>(rings[k] * 30.0f * pxPerArcsec);
            // A ring must be narrower than the limit. 240 arc minutes is a radius of 7200 arc
            // seconds, which at 0.05 pixels each is 360 pixels, drawn only if the limit is above
            // 720.
            if (r > 0 && 2 * r < limit)
                FullCircle(dc, x, y, r);
        }
    }
}

void DrawFinderCircles(DeviceContext* dc, float pxPerArcsec, int32_t limit)
{
    // Repeats the check in FieldOverlays, since this function can also be called from outside and
    // uses the slot as an index.
    if (g_selectedFinder < 0 || g_selectedFinder >= kFinderSlots)
        return;
    const int32_t count = std::min<int32_t>(g_finderCircleCount, kPlacedOverlaySlots);
    for (int32_t i = 0; i < count; ++i) {
        int32_t x = 0;
        int32_t y = 0;
        if (!ProjectToChart(g_finderCircleRa[i], g_finderCircleDec[i], &x, &y))
            continue;
        // Finder fields are diameters in degrees.
        const auto r = static_cast<int32_t>(g_finderFields[g_selectedFinder] * 1800.0f * pxPerArcsec);
        // A 5 degree finder has a radius of 9000 arc seconds, 450 pixels at 0.05 each, and needs a
        // limit above 900.
        if (r > 0 && 2 * r < limit)   // a finder without a field (-1) draws nothing
            FullCircle(dc, x, y, r);
    }
}
