// The computations behind the chart view's mouse gestures: the rubber band
// of the zoom rectangle, the zoom it asks for, the previous-field-size pair,
// the click measure, and the dragging of deep-sky labels into the moved-label
// list. The view (chart_view.cpp) turns events into these calls.
#pragma once

#include <cstdint>

class QPainter;

// The rectangle that follows the mouse while a zoom is dragged. Its corners
// live in g_bandLeft, g_bandTop, g_bandRight, g_bandBottom (one band at a
// time). It is drawn inverted over the chart, so drawing it twice leaves the
// chart as it was; the view draws it over the backing image in every paint.
class RubberBandRect {
public:
    RubberBandRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    virtual ~RubberBandRect() = default;
    // Draws the band with the painter's pen, inverting the pixels under it.
    virtual void Draw(QPainter* painter);
    // Stores the new corners and asks the view to repaint the band.
    virtual void Move(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
};

// Flips ViewParams.presetToggle (1 to 0, anything else to 1) and stores
// ViewParams.fieldSize in the slot it now names. Called after every change
// of the field size.
void SwapPreviousFieldSize();

// The zoom a finished band asks for.
struct ZoomRequest {
    int32_t centreX = 0;     // new centre, view pixels, inside the plot rectangle
    int32_t centreY = 0;
    float fieldSize = 0.0f;  // arc seconds
};
// Band edges (view pixels), plot size W x H and the old field size: the
// centre is the band's middle clamped into the plot rectangle, and the field
// scales by the band's larger relative extent, so the whole band stays in view.
ZoomRequest ZoomFromBand(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t plotWidth,
                         int32_t plotHeight, float oldFieldSize);
// True when the band is at least 10 pixels in both directions.
bool BandIsZoom(int32_t left, int32_t top, int32_t right, int32_t bottom);

// Position angle in degrees (0-360, east of north) of (ra, dec) seen from
// (ra0, dec0), separation s in arc seconds between them; 0 for s of 0.05
// arc seconds or less. East and west follow the sign of sin(ra - ra0), so a
// pair across 0h comes out on the right side.
float ClickPositionAngle(float ra0, int32_t dec0, float ra, int32_t dec, float separation);

// The click measure of an identifying click at (x, y) whose sky position is
// (ra, dec): separation and position angle from the previous click (taken
// again from the current chart), then (x, y) becomes the previous click.
void MeasureClick(int32_t x, int32_t y, float ra, int32_t dec);

// The deep-sky label under (x, y): sets g_dragLabelIndex (-1 none); 1 when a
// movable label lies there.
int PickDsoLabel(int32_t x, int32_t y);
// Records the dragged label at (x, y) in the moved-label list (reusing the
// object's entry when it has one) and redraws; 0 when the label cannot move.
int MoveDsoLabel(int32_t x, int32_t y);
