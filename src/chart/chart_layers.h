// The render pass's connections to the layers of other subsystems, the
// globals of the pass, and the style helpers every chart layer shares.
//
// The screen render pass (render_pass.h) calls its layers in a fixed order.
// The layers of the chart engine itself (horizon, ecliptic, constellations,
// overlays, grid, readout strip) are called directly; the layers of
// subsystems built on top of the chart engine (stars, deep sky with its
// nebula contours, solar system, user data, survey image, telescope,
// legends, caption, rotation window, the chart view) are called through
// g_chartLayerHooks, which those subsystems connect at start-up and tests
// connect to logging fakes. An empty hook draws nothing and reports nothing;
// an empty predicate hook answers 0 (closed, absent, not linked).
//
// Everything here runs on the user-interface thread.
#pragma once

#include <QImage>
#include <QRegion>
#include <cstdint>

#include "platform/colour_ref.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"   // g_readoutRa, g_readoutDec, g_recomputeAll

// Geometry for which the current survey-image bitmap was built (kept by the
// survey-image subsystem; the pass compares it with the chart's).
struct SurveyImageGeometry {
    float builtFieldSize = 0.0f;   // arc seconds
    int32_t builtChartWidth = -1;  // plot width, pixels; -1 forces a rebuild
    int32_t builtChartHeight = 0;  // plot height, pixels
    float builtCentreRa = 0.0f;    // seconds of time
    int32_t builtCentreDec = 0;    // arc seconds
};

// A drawer of one layer: (device context, output device index).
using LayerDrawer = void (*)(DeviceContext* dc, int device);
// A star catalogue plotter: (device context, device, brightest, faintest in tenths).
using StarPlotter = void (*)(DeviceContext* dc, int device, int brightest, int faintest);
// A USNO-A2.0 plotter: (device context, image flag, device).
using UsnoPlotter = void (*)(DeviceContext* dc, int imageFlag, int device);

struct ChartLayerHooksRecord {
    // --- the chart view ---
    // Asks the view to repaint this part of its client area from g_chartImage
    // (the view copies the image in its paint handler and never renders).
    void (*presentChartImage)(int left, int top, int right, int bottom) = nullptr;
    // Busy cursor around the pass (not while an animation runs).
    void (*setBusyCursor)() = nullptr;
    void (*restoreCursor)() = nullptr;
    // 1 while an animation runs.
    int (*animationRunning)() = nullptr;
    // The main frame's caption clock.
    void (*updateMainCaption)() = nullptr;
    // The rotation window: 1 while open; set its dial angle (radians),
    // repaint it and give the focus back to the main frame.
    int (*rotateWinOpen)() = nullptr;
    void (*setRotationDial)(double angleRad) = nullptr;
    // Unchecks or checks a main-menu command.
    void (*checkMenuItem)(int32_t commandId, int32_t checked) = nullptr;
    // Puts a note (Windows-1252 text) in the first pane of the main frame's
    // status bar; an empty text gives the pane back its "Ready".
    void (*setStatusNote)(const char* text) = nullptr;

    // --- object information: legend windows ---
    int (*starLegendOpen)() = nullptr;
    int (*dsoLegendOpen)() = nullptr;
    void (*showStarLegendWindow)() = nullptr;
    void (*showDsoLegendWindow)() = nullptr;
    void (*invalidateStarLegend)() = nullptr;

    // --- sky-survey images ---
    int (*buildRealSkyBitmap)(int newSection, int chartMode, int device) = nullptr;
    int (*buildSkyImageBitmap)(int chartMode, int device) = nullptr;
    void (*freeSkyImagePixels)() = nullptr;
    int (*skyImageKind)() = nullptr;   // 2 a FITS image with a plate solution
    void (*readSurveyImageGeometry)(SurveyImageGeometry* geometry) = nullptr;

    // --- deep sky ---
    int (*deepSkyHidden)() = nullptr;   // g_hideAllDsos set
    void (*resetPlottedDsoList)() = nullptr;
    LayerDrawer drawNebulaContours = nullptr;   // the outlines of nebulae.bin
    LayerDrawer drawDeepSkyObjects = nullptr;
    LayerDrawer drawDsoLabels = nullptr;

    // --- solar system ---
    int (*trackCount)() = nullptr;
    void (*resetTrackPointHits)() = nullptr;
    void (*resetPlottedAsteroids)() = nullptr;
    LayerDrawer plotMinorBodyTracks = nullptr;
    LayerDrawer plotComets = nullptr;
    LayerDrawer plotAsteroids = nullptr;
    LayerDrawer plotSunMoonPlanets = nullptr;
    LayerDrawer plotPlanetTracks = nullptr;

    // --- user data ---
    int (*userDataEnabledCount)() = nullptr;
    int (*userDataDefinitionCount)() = nullptr;
    int (*userDataEnabled)(int definition) = nullptr;
    void (*drawUserDataObjects)(DeviceContext* dc, int device, int definition) = nullptr;

    // --- stars ---
    void (*resetPlottedStarList)() = nullptr;
    void (*resetUsnoList)() = nullptr;
    void (*resetPlottedDoubles)() = nullptr;
    StarPlotter plotGscZoneStars = nullptr;
    StarPlotter plotGscRegionStars = nullptr;
    StarPlotter plotBrightStars = nullptr;
    StarPlotter plotHipparcosTychoStars = nullptr;
    StarPlotter plotTycho2Stars = nullptr;
    LayerDrawer plotStarNames = nullptr;
    LayerDrawer drawBayerFlamsteedLabels = nullptr;
    LayerDrawer drawTychoIdLabels = nullptr;
    UsnoPlotter plotUsnoA2Stars = nullptr;
    UsnoPlotter plotUsnoTextListStars = nullptr;
    LayerDrawer plotDoubleStars = nullptr;
    LayerDrawer plotGcvsVariables = nullptr;
    LayerDrawer plotNsvVariables = nullptr;

    // --- telescope ---
    int (*scopeLinked)() = nullptr;   // g_scopeLinked
    // Writes the readout position into the open Move dialog (controls 3520, 3521).
    void (*writeScopeMovePosition)(const char* raText, const char* decText) = nullptr;
};

extern ChartLayerHooksRecord g_chartLayerHooks;

// --- globals of the render pass ---
extern int32_t g_renderTarget;      // non-zero while a print or clipboard pass renders
extern int32_t g_offscreenValid;    // 1 while g_chartImage holds the last chart at the view's size
extern QImage g_chartImage;         // the backing image of the chart view (client size)
extern int16_t g_realSkyImageShown; // per-pass image flags, set by the survey-image step
extern int16_t g_dssFileImageShown;
extern int16_t g_dssNetImageShown;  // also set for the thumbnail image

// The two clip regions of a printed chart, in device units, made by the page
// renderer for each chart: the chart frame, and the frame widened on the
// right for labels. Label drawers select the label region while they write
// on the printer and the chart region again afterwards.
extern QRegion g_printChartClipRgn;
extern QRegion g_printLabelClipRgn;
extern int32_t g_printClipRegionsSet;   // 1 while the page renderer's regions are in force

// On the printer with the regions in force, selects the label region (label
// true) or the chart region; on other devices does nothing.
void SelectPrintClipRegion(DeviceContext* dc, int device, bool label);

// Command ids the pass unchecks when an image cannot be built.
inline constexpr int32_t kCmdDisplayRealSky = 32889;
inline constexpr int32_t kCmdDssImageFile = 33062;

// --- style helpers (device d, element e of StyleSet) ---
// Colour element e of the device's colour set.
COLORREF ElementColour(int device, int element);
// Pen of style entry e (its pen style and width) in colour element e.
Pen ElementPen(int device, int element);

// Start-up values of the globals above and an empty hook table.
void ResetChartLayerDefaults();
