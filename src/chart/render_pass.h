// The chart redraw: the single entry point RedrawChart, the screen render
// pass RenderChart with its fixed layer order, and single-layer redraws.
//
// The chart is always drawn into the backing image g_chartImage (the size of
// the chart view's client area); the view only copies that image when it
// paints (g_chartLayerHooks.presentChartImage asks it to), so a redraw never
// runs inside a paint handler. With the off-screen option on
// (g_useOffscreenBitmap) the image is also kept between redraws for the
// view's repaints; with it off the pass is the same, the image being the
// only surface there is to draw on outside a paint handler.
//
// Layer order of the pass (output device 0 throughout): background, plot
// border, survey image, horizon, ecliptic, constellation figures, nebula
// contours, deep-sky objects and labels, minor-body tracks, comets,
// asteroids, user data, eyepiece circles, Telrad rings, finder circles,
// constellation names, stars (with names, labels and USNO stars), double and
// variable stars, CCD frames, centre marker, Sun, Moon and planets with their
// tracks, telescope marker, coordinate grid; then the caption clock, the
// rotation dial and the star legend. Layers of other subsystems are called
// through g_chartLayerHooks (chart_layers.h).
//
// Re-entrancy: a RedrawChart or DrawSingleChartLayer asked for while a pass
// runs (a long drawer lets events through for its Esc probe) is not run
// inside it; the running RedrawChart draws the chart once more when it ends.
// While g_renderTarget is set (a print or clipboard pass) both do nothing.
#pragma once

#include <cstdint>

class DeviceContext;

// The layers of the pass, in order, as the pass probe reports them.
enum RenderLayer : int32_t {
    kLayerBackground,
    kLayerPlotBorder,
    kLayerSurveyImage,
    kLayerHorizon,
    kLayerEcliptic,
    kLayerConstellationFigures,
    kLayerNebulaContours,
    kLayerDeepSkyObjects,
    kLayerDsoLabels,
    kLayerMinorBodyTracks,
    kLayerComets,
    kLayerAsteroids,
    kLayerUserData,
    kLayerEyepieceCircles,
    kLayerTelradRings,
    kLayerFinderCircles,
    kLayerConstellationNames,
    kLayerGscZoneStars,
    kLayerGscRegionStars,
    kLayerBrightStars,
    kLayerHipparcosTychoStars,
    kLayerTycho2Stars,
    kLayerStarNames,
    kLayerBayerFlamsteedLabels,
    kLayerTychoIdLabels,
    kLayerUsnoA2Stars,
    kLayerUsnoTextListStars,
    kLayerDoubleStars,
    kLayerGcvsVariables,
    kLayerNsvVariables,
    kLayerCcdFrames,
    kLayerCentreMarker,
    kLayerSunMoonPlanets,
    kLayerPlanetTracks,
    kLayerTelescopeMarker,
    kLayerGrid,
    kLayerCaption,
    kLayerRotationDial,
    kLayerReadoutStrip,
};

// Layer codes of DrawSingleChartLayer.
enum SingleLayerCode : int32_t {
    kSingleDsoLabels = 100,
    kSingleStars = 101,
    kSingleHorizon = 102,
    kSingleConstellations = 103,
    kSingleMinorBodyTracks = 104,
    kSingleComets = 105,
    kSingleAsteroids = 106,
    kSingleSunMoonPlanets = 107,
    kSingleDoubleStars = 110,
    kSingleGcvsVariables = 111,
    kSingleNsvVariables = 112,
    kSingleCentreMarker = 113,
    kSingleEcliptic = 114,
};

// Called with each layer just before it is drawn, once its settings let it
// draw (tests log the pass through it; nullptr in the program).
extern void (*g_renderPassProbe)(RenderLayer layer);

// 1 while a pass or single-layer redraw is drawing.
extern int32_t g_renderInProgress;

// A whole circle of radius r about (x, y) with the selected pen.
void FullCircle(DeviceContext* dc, int32_t x, int32_t y, int32_t r);
// The Telrad rings and the finder circles at their placed positions, with
// the selected pen, at pxPerArcsec device pixels per arc second; a circle as
// wide as limit or wider is left out.
void DrawTelradRings(DeviceContext* dc, float pxPerArcsec, int32_t limit);
void DrawFinderCircles(DeviceContext* dc, float pxPerArcsec, int32_t limit);

// Redraws the whole chart into the backing image, shows it, and refreshes the
// readout strip at (g_readoutRa, g_readoutDec) when the strip is shown
// (SetChartCentre makes a moved centre the readout position).
// Nothing happens while g_renderTarget is set; a call during a pass is
// deferred to the end of that pass.
void RedrawChart();

// The screen render pass into dc (the backing image's context, client
// coordinates). Returns at once while g_renderTarget is set.
void RenderChart(DeviceContext* dc);

// Redraws one layer (code 100-114) over the backing image inside the plot
// and shows the plot area. Codes 108, 109 and unknown codes draw nothing.
void DrawSingleChartLayer(int32_t code);

// Start-up values of the render pass's own state.
void ResetRenderPassDefaults();

// Every global of the render pass and its layers (this folder's render files)
// back to its start-up value, the hook tables emptied.
void ResetChartRenderState();
