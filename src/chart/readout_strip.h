// The readout strip: a band across the top or bottom of the chart view with
// a row of sunken boxes for one sky position (orientation, coordinates,
// field size, click distance, constellation, Uranometria page, Sky Atlas
// 2000 chart, POSS plate, altitude and azimuth), in the order the user chose.
//
// Reads ChartState (strip position and height, orientation), UiMetrics
// (padding, text height), GlobalParams.readoutOrder, uranometriaEdition,
// nightVisionColour, ViewParams (notations, field, rotation, night vision),
// ClickMeasure, the chart centre (for the Sky Atlas box), colour element 146
// "Readout Bar" of the active colour set (the text), g_screenScale and the
// screen font 21. Draws into the chart's backing image (g_chartImage) and
// asks the view to show the strip's rectangle, and only that: the chart view
// calls it on every mouse move, so it never touches the chart. It is always
// drawn, whether or not the off-screen option is on.
#pragma once

#include <cstdint>

#include "platform/colour_ref.h"

class DeviceContext;

// Distance and position angle between the last two left clicks, written by
// the chart view's click handling.
struct ClickMeasureRecord {
    float separation = -1.0f;    // arc seconds; below 0.05 (-1 included) means none
    float positionAngle = 0.0f;  // degrees
    int32_t previousX = -1;      // client pixels of the previous click, -1 none
    int32_t previousY = -1;
};
extern ClickMeasureRecord ClickMeasure;

// Text colour of the strip: colour element 146 "Readout Bar" of the active
// screen set (the "Text Color" of the Readout Bar Options edits element 146
// of the normal, chart-mode or night set and copies it into the active one).
COLORREF ReadoutBarTextColour();

// Box codes of GlobalParams.readoutOrder.
enum ReadoutBoxCode : int32_t {
    kReadoutOrientation = 0,
    kReadoutCoordinates = 1,   // two boxes: right ascension, declination
    kReadoutFieldSize = 2,
    kReadoutDistance = 3,
    kReadoutConstellation = 4,
    kReadoutUranometria = 5,
    kReadoutSkyAtlas = 6,
    kReadoutPossPlate = 7,
    kReadoutAltAz = 8,         // two boxes: altitude, azimuth
};
inline constexpr int32_t kReadoutLastCode = 8;
inline constexpr int kReadoutTextBytes = 48;

// The template that sets a box's width: its text and how many characters
// of it are measured, one more than it has for the boxes whose terminating
// zero is measured too. No text: the box is as wide as its own text.
struct ReadoutTemplate {
    const char* text = nullptr;
    int32_t measured = 0;
};

// The texts of one box code for the position, and the templates that set
// the boxes' widths. The Sky Atlas box names the chart of the chart centre
// whatever the position. Returns the number of boxes (0 for a code outside
// 0-8, 2 for codes 1 and 8, else 1).
int FormatReadoutBox(int32_t code, float ra, int dec, char texts[2][kReadoutTextBytes],
                     ReadoutTemplate templates[2]);

// Width in pixels of a box's template (or of its text when it has none) in
// the device context's current font.
int32_t ReadoutBoxWidth(const DeviceContext& dc, const ReadoutTemplate& box, const char* text);

// Where the strip and its boxes go in a client area of this size.
struct ReadoutStripLayout {
    int32_t left = 0;         // strip rectangle (right and bottom excluded)
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t boxTop = 0;       // Z
    int32_t boxBottom = 0;    // Y
    int32_t textTop = 0;
    int32_t gap = 0;          // G, between boxes
    int32_t margin = 0;       // M, inside a box
};
// Layout for ChartState.readoutBarPosition 1 (top) or 2 (bottom); an
// all-zero layout for 0.
ReadoutStripLayout ComputeReadoutStripLayout(int32_t clientLeft, int32_t clientTop, int32_t clientRight,
                                             int32_t clientBottom);

// Draws the strip into the device context (the backing image's), client
// coordinates; returns the layout used.
ReadoutStripLayout PaintReadoutBar(DeviceContext* dc, float ra, int dec, int32_t clientRight, int32_t clientBottom);

// Draws the strip for the position into the backing image and shows it;
// also fills the telescope Move dialog when it is open. Does nothing while
// the strip is hidden or no backing image exists.
void DrawReadoutBar(float ra, int dec);

void ResetReadoutStripDefaults();
