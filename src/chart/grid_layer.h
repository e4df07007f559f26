// The coordinate grid: hour circles and parallels over the chart (or, with
// grid lines off, short ticks where they cross the plot edge) and the edge
// labels with their coordinates.
//
// Reads ViewParams.gridLinesShown, gridLabelsShown, gridTopLabels,
// gridBottomLabels, gridLeftLabels, gridRightLabels, gridSpacing,
// rotationAngle and fieldSize; the visible window and plot size of
// ChartState; g_devicePxPerArcsec and g_devicePxPerMm; UiMetrics. Styles of
// the output device: font 13, text colour 143, label background 196, pen and
// colour of style entry 83. Writes nothing but the drawing.
//
// Device 0 (screen): the caller has the viewport origin at the client origin
// and the plot clip selected. Devices 1 and 2 draw without a clip region (the
// printed chart's frame clip belongs to the page renderer).
#pragma once

#include <cstddef>
#include <cstdint>

class DeviceContext;

// Edge numbers of the label arrays (index 0 is the master switch).
enum GridEdge : int32_t {
    kEdgeNone = 0,
    kEdgeTop = 1,
    kEdgeBottom = 2,
    kEdgeLeft = 3,
    kEdgeRight = 4,
};
inline constexpr int kGridEdgeSlots = 5;

// Label width that asks for whole hours only ("%dh").
inline constexpr int32_t kWholeHoursWidth = -1;

// Segment, tick and label-gap lengths of one output device, device units.
struct GridLengths {
    float segment = 0.0f;   // s: step of a traced line
    float tick = 0.0f;      // t: length of an edge tick
    int32_t gap = 0;        // g: offset of top and bottom labels along the edge
};

// Right ascension step, seconds of time, for a window span in whole seconds
// of time and ViewParams.gridSpacing (0 fine, 1 medium, 2 coarse, other
// values medium); writes the label's minute width and precision (width -1:
// whole hours, for steps of an hour or more). A 1-second step shows minutes
// with two decimals so that neighbouring lines never share a label.
int32_t ChooseRaGridStep(int32_t span, int32_t* width, int32_t* precision);

// Declination step, arc seconds, for the field size in whole arc seconds;
// writes the label format: whole degrees width 0, whole arc minutes width 2
// precision 0, otherwise width 4 precision 1.
int32_t ChooseDecGridStep(int32_t field, int32_t* width, int32_t* precision);

// Right ascension label text ("%dh" for width < 0, else "%dh %0*.*fm"). The
// minutes carry into the hour whenever they would print as 60 at the given
// precision, and hour 24 reads 0. text holds at least size bytes.
void FormatRaGridLabel(float ra, int32_t width, int32_t precision, char* text, size_t size);

// Declination label text ("%c%2d%c" for width 0, else "%c%2d%c %0*.*f'"),
// with the given degree character; minutes that would print as 60 carry into
// the degrees.
void FormatDecGridLabel(int32_t dec, int32_t width, int32_t precision, char degreeChar, char* text,
                        size_t size);

// Degree character of a font character set: 0xF8 for OEM (255), 0xB0 for
// ANSI (0), else the letter d.
char GridDegreeCharacter(int32_t charSet);

// Which edges may carry right ascension and declination labels at the
// rotation angle (degrees): flags 1 to 4 of each array (entry 0 untouched).
void SetGridLabelEdges(int32_t rotationAngle, int32_t raEdges[kGridEdgeSlots],
                       int32_t decEdges[kGridEdgeSlots]);

// The plot edge nearest to (x, y) for a plot of w by h: right, left, bottom,
// top tried in that order, each taken only when strictly nearer.
int32_t FindCrossingEdge(int32_t x, int32_t y, int32_t w, int32_t h);

// 1 when a label may go on the edge: master switch, the edge's own switch and
// the line family's flag all on.
int GridLabelAllowed(int32_t edge, const int32_t familyEdges[kGridEdgeSlots]);

// The lengths of the device (0 screen, 1 printer, 2 clipboard).
GridLengths ComputeGridLengths(int device);

// Draws the whole grid on the device.
void DrawCoordinateGrid(DeviceContext* dc, int device);

// Traces one hour circle (ra seconds of time) in plot coordinates.
void DrawRaGridLine(DeviceContext* dc, float ra, float segment, int32_t linesShown, int32_t width,
                    int32_t precision, const int32_t raEdges[kGridEdgeSlots], int device);

// Traces one parallel (dec arc seconds) on the screen and the printer.
void DrawDecGridLine(DeviceContext* dc, int32_t dec, float segment, int32_t linesShown, int32_t width,
                     int32_t precision, int device, const int32_t decEdges[kGridEdgeSlots]);

// The clipboard form of DrawDecGridLine (device 2).
void DrawDecGridLineClipboard(DeviceContext* dc, int32_t dec, float segment, int32_t linesShown,
                              int32_t width, int32_t precision, int device,
                              const int32_t decEdges[kGridEdgeSlots]);

// Formats and writes a right ascension label at the edge.
void DrawRaEdgeLabel(DeviceContext* dc, int32_t edge, int32_t x, int32_t y, float ra, int32_t width,
                     int32_t precision, int32_t gap, int device);

// Writes a prepared label at the edge: background colour 196, opaque; top
// (x + gap, 0) left-top, bottom (x + gap, H) left-bottom, left (0, y)
// left-bottom, right (W, y) right-bottom; then transparent again.
void DrawGridEdgeText(DeviceContext* dc, int32_t edge, int32_t x, int32_t y, int32_t gap, const char* text,
                      int device);
