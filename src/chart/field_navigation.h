// Pure pieces of field navigation and orientation that the dialogs, the
// commands, the render pass and the printed orientation box share: the
// degrees-minutes-seconds reading of a typed field size, the range of a
// field size, and the two conversions between the stored rotation angle and
// the angle the user sees.
//
// The angle conversions read the orientation settings (ChartState.mirror,
// ChartState.invert, ChartState.orientationMode, ViewParams.orientationOption)
// and nothing else; the parser reads nothing. SetChartCentre, the one way
// the chart centre is moved, is declared with the centre in
// settings/chart_state.h, which this header includes.
#pragma once

#include <cstdint>

#include "settings/chart_state.h"   // SetChartCentre

// Smallest and largest field size a user may type, arc seconds (1' and 180 deg).
inline constexpr float kMinTypedFieldSize = 60.0f;
inline constexpr float kMaxTypedFieldSize = 648000.0f;

enum DmsParseResult : int32_t {
    kDmsInvalid = 0,   // no number at the start of the text
    kDmsParsed = 1,    // *arcsec holds degrees x 3600 + minutes x 60 + seconds
};

// Reads up to three blank-separated numbers (degrees, minutes, seconds) from
// text as "%f%f%f" does: missing trailing parts are 0, the parts are not
// limited one by one and each keeps its own sign. The sum is computed in
// floating point and returned as float arc seconds.
[[nodiscard]] DmsParseResult ParseDegreesMinutesSeconds(const char* text, float* arcsec);

// True when 60 <= value <= 648000 (both ends included).
[[nodiscard]] bool FieldSizeInRange(float arcsec);

// The angle the user sees (0 to 359.x degrees) for a stored rotation angle
// in whole degrees: +180 in South Up, +180 when angles are measured from
// South, 360 - a when mirrored, +180 when inverted, then brought into 0..360.
[[nodiscard]] double DisplayedRotationAngle(int32_t storedDegrees);

// The stored angle (whole degrees, 0 to 359) for an angle the user set on the
// dial: truncated, +180 when measured from South, +180 when inverted,
// 360 - a when mirrored, then brought into 0..360. There is no South Up term:
// its caller switches to Free Rotation at the same time.
[[nodiscard]] int32_t StoredRotationAngle(double displayedDegrees);

// Reduces a typed angle the way the orientation dialog does: a value of 360
// or more, or -360 or less, is taken modulo 360 keeping its sign.
[[nodiscard]] int32_t ReduceTypedAngle(int32_t degrees);


// Steps of the move epilogue, combined as flags; the redraw always runs last.
enum MoveStep : uint32_t {
    kMoveReadout = 1u << 0,        // a: readout position = the new centre
    kMoveScope = 1u << 1,          // b: the chart moved (telescope poll), last-centre copies
    kMoveFieldChanged = 1u << 3,   // d: ViewParams.fieldChangedFlag = 0
    kMoveCloseBoxes = 1u << 4,     // e: CloseInfoWindows
    kMoveZenithUp = 1u << 5,       // f: recompute the Zenith Up rotation
    kMoveRedraw = 1u << 6,         // g: RedrawChart
    kMoveAll = kMoveReadout | kMoveScope | kMoveFieldChanged | kMoveCloseBoxes | kMoveZenithUp | kMoveRedraw,
};

// Runs the steps of the move epilogue that steps names, in order a to g.
// Step b also copies the centre into g_chartCentreRaPrev and g_lastCentreDec.
void FinishMove(uint32_t steps);
