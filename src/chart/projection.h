// Plot layout and stereographic projection of the chart.
//
// Every drawer of every subsystem projects through these functions. They read
// and write the chart state (settings/chart_state.h) and the star settings of
// ViewParams; all of it runs on the user-interface thread.
//
// Calling order inside a render: ComputePlotLayout first (it clamps the field,
// chooses the star source and the automatic magnitude limits, then sets up
// the scale, the clip limits, the rotation and the visible window); only after
// it returned 1 may drawers project.
//
// Plot coordinates (ProjectToChart, ProjectToChartUnclipped) are device units
// relative to the plot's top-left corner; client coordinates (ChartToSky) are
// pixels of the chart view. With no turn and no mirror, north is up and east is
// to the left.
#pragma once

#include <cstdint>
#include <string>

// Result of ComputePlotLayout.
enum PlotLayoutResult : int {
    kPlotTooSmall = 0,   // the plot is below 50 pixels in width or height
    kPlotReady = 1,      // scale, limits, rotation and window are set
};

// Smallest plot width and height, pixels, that the layout draws.
inline constexpr int32_t kMinPlotSizePx = 50;

// Largest coordinate the range-tested projection ever accepts (0x3FFF).
inline constexpr int32_t kProjClipBound = 16383;

// Screen plot layout. Reads the chart view's client rectangle (through
// g_chartHooks.getChartClientRect), the readout strip and the field size;
// writes the plot rectangle, g_chartWidthPx (W, a multiple of 4) and
// g_chartHeightPx (H, even). When W or H is below 50 it returns kPlotTooSmall
// with W, H and the rectangle stored and nothing else changed (no field clamp,
// no star source or limits). Otherwise it clamps the field, chooses the star
// source and the automatic limits, writes g_devicePxPerArcsec[0], the centre
// sine and cosine and sign, the clip limits of x and y, g_projScale, then runs
// the rotation update and the visible window, and returns kPlotReady.
[[nodiscard]] int ComputePlotLayout();

// Recomputes ChartState.fieldWidth = W x fieldSize / H and keeps the longer
// axis at most 648000 arc seconds (180 degrees) and the shorter at least 60
// (1 arc minute), adjusting the other axis in proportion. Does nothing when W
// or H is not positive.
void ClampFieldSize();

// Chooses the star catalogue in use (ViewParams.starCatalogMode: 0 Tycho,
// 1 Hipparcos, 2 GSC) from ViewParams.starCatalogChoice for a field of
// fieldArcsec (negative: the current ViewParams.fieldSize), then sends command
// 33054 to the main frame so its toolbar buttons follow. The automatic choice
// takes the GSC only while GscStarsDrawable() holds; a narrow field without it
// takes Tycho (Hipparcos without tycho_pos.bin) whatever ViewParams.useHipparcos
// chooses for wide fields.
void SelectStarSourceForField(float fieldArcsec);

// The status-bar note of a chart whose stars stand in for the GSC: when the
// automatic choice wants the GSC for the current field (ViewParams.fieldSize)
// and cannot draw it, the note says which stars are shown and names the GSC
// data folder (Windows-1252 text) or says that none is set; "" otherwise.
std::string GscStandInNote();
// The screen redraw calls this once the chart is drawn: the note above goes
// to the status bar (g_chartLayerHooks.setStatusNote), an empty one clears it.
void ShowGscStandInNote();

// True when a GSC plotter for the folder's layout (g_gscRegionLayout) is
// connected to the render pass and, for the zone layout, the data-file check
// found zone files (g_gscZoneFilesPresent), so a GSC field can show stars.
bool GscStarsDrawable();

// Sets the automatic magnitude limits (tenths of a magnitude) of the stars,
// variables and doubles whose Auto switch is on, g_fieldSizeClass and
// g_starSizeBaseMag for a field of fieldArcsec (negative: the larger of
// ViewParams.fieldSize and ChartState.fieldWidth).
void ApplyAutoMagnitudeLimits(float fieldArcsec);

// Range-tested projection of a J2000 position (RA seconds of time, Dec arc
// seconds) to plot coordinates. Returns 1 with *x and *y written when the point
// lies within the clip limits; 0 otherwise. A point refused on x leaves both
// outputs untouched; a point refused on y has already had *x written. The
// antipode of the chart centre (and anything within 1e-12 of it in cos c) is
// refused, since its projection is undefined.
[[nodiscard]] int ProjectToChart(float ra, int32_t dec, int32_t* x, int32_t* y);

// True when plot coordinates (x, y) lie on the chart of the device being
// drawn: 0 to g_chartWidthPx across and 0 to g_chartHeightPx down, the edges
// included. Every drawer tests a projected point with it.
[[nodiscard]] bool InsideChart(int32_t x, int32_t y);

// True when client coordinates (x, y) of the chart view lie on the plot
// rectangle (ChartState.plotLeft to plotRight, plotTop to plotBottom, the
// edges included): the test of a click or mouse move on the chart.
[[nodiscard]] bool InsidePlotRect(int32_t x, int32_t y);

// The same projection without the range test: always writes both coordinates.
// A point whose cos c is -1 (the antipode, as rounded) keeps k = 1 and lands
// on the plot centre; offsets beyond +-2^30 device units are held there, so
// the outputs stay integers whatever the point.
void ProjectToChartUnclipped(float ra, int32_t dec, int32_t* x, int32_t* y);

// Inverse projection: client coordinates of the chart view (x, y) to a J2000
// position. At the exact plot centre it returns the chart centre unchanged. The
// RA comes out in 0 to 86400 (exactly 86400 may stay), the Dec is truncated to
// whole arc seconds.
void ChartToSky(int32_t x, int32_t y, float* ra, int32_t* dec);

// Applies the orientation mode to ViewParams.rotationAngle (North Up and South
// Up: 0; Zenith Up: recomputed when ChartState.zenithUpRecompute is set; Free
// Rotation: kept), reduces it to -359..359 while rotation is on, and stores
// ChartState.rotationSin and ChartState.rotationCos.
void UpdateChartRotation();

// Rotation in whole degrees that puts the zenith up at the current Julian date
// (CurrentJulianDate), the site of ViewParams and the chart centre. Uses the
// centre sine and cosine stored by the plot layout. The zenith (local
// sidereal time, latitude) is precessed from the mean equinox of the date to
// J2000 and q is its position angle from the centre, the parallactic angle
// q = atan2(sin H, tan(lat) cos(dec0) - sin(dec0) cos H) in the chart's
// frame; returns truncate(-q) in degrees (0 for a centre that is not a number).
[[nodiscard]] int32_t ComputeZenithUpAngle();

// Fills ChartState.visibleRaMin/Max, visibleDecMin/Max and g_visiblePole with
// the window of the sky that the plot covers (a circle through the plot's
// corners). A window running through 0h has visibleRaMin > visibleRaMax.
void ComputeVisibleWindow();

// 1 when the current sky-survey image (SkyImageCoords) lies on the plot: its
// centre projects strictly inside the stored plot edges, or one of two
// opposite corners falls inside the edges shrunk by a twentieth on each axis;
// else 0.
[[nodiscard]] int IsSurveyImageOnChart();
