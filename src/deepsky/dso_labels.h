// Deep-sky labels: the designation and magnitude labels of the nebula
// contours and of the plotted objects, placed to the right of each symbol and
// moved up or down out of the way of labels already placed; labels the user
// dragged are drawn where they were left.
//
// Runs on the user-interface thread inside the render pass (device 0) right
// after DrawDeepSkyObjects, and in the print and clipboard renderers. Reads
// g_plottedDsos, g_nebulaLabels, the tables, the moved-label list (through
// g_dsoHooks), the label settings of ViewParams, the chart orientation and
// scale, and the device's fonts, colours and symbol entries. Writes
// g_placedLabels and g_placedLabelCount.
#pragma once

#include <cstdint>
#include <string>

#include "deepsky/dso_records.h"

class DeviceContext;

inline constexpr int32_t kPlacedLabelCapacity = 200;
// Labels whose place lies this far from the device origin are skipped.
inline constexpr int32_t kLabelFarLimit = 8000;

// One label placed in this call, device units.
struct PlacedLabelRect {
    int16_t x = 0;       // left edge
    int16_t y = 0;       // vertical centre
    int16_t width = 0;
};

extern PlacedLabelRect g_placedLabels[kPlacedLabelCapacity];
extern int32_t g_placedLabelCount;

// Size units of ComputeDsoLabelOffset.
enum DsoSizeUnit : int32_t {
    kSizeTenthArcmin = 0,
    kSizeTenthArcsec = 1,
    kSizeTenthDegree = 2,
};

// Draws the labels of the deep-sky layer on dc for device.
void DrawDsoLabels(DeviceContext* dc, int device);

// The horizontal distance, device units, from an object's centre to the right
// edge of its symbol: from the type's symbol entry (shape and smallest size),
// the axes (minor 0 = major) in tenths of sizeUnit, 32 bits wide since user
// data sizes in arc seconds pass 16 bits at 1.8 degrees, the position angle in degrees
// (turned by ViewParams.rotationAngle) and g_devicePxPerArcsec[device].
// Written to *result.
void ComputeDsoLabelOffset(int32_t type, uint32_t majorAxis, uint32_t minorAxis, int32_t positionAngle,
                           int32_t sizeUnit, float* result, int device);

// Finds a place for a label of width x height whose start is (x0, y0), y the
// vertical centre: scans g_placedLabels for an overlap, moves once to the
// side the label leans to and once to the other, and falls back to the start
// when it still collides. Writes the place to *x, *y.
void PlaceDsoLabel(int32_t x0, int32_t y0, int32_t width, int32_t height, int32_t* x, int32_t* y);

// Records a placed label while fewer than 200 are recorded (saturated to the
// 16-bit fields).
void RecordPlacedLabel(int32_t x, int32_t y, int32_t width);

// The text of an object's label: the designation (auxiliary: its first text
// designation; otherwise the decoded primary) when designation labels are on,
// and the magnitude in tenths when magnitude labels are on and it is known,
// with one blank between the two only.
std::string DsoLabelText(const DsoRecord& record, const char* auxDesignation);
