// The arithmetic of a printed page, as pure functions: page size and
// resolution, the margins and gaps of each layout, the chart box and its
// place on the page, the field fitted to the box, and the packing of the
// field-data cells into rows. Lengths are logical units of the page (device
// units per millimetre times millimetres); float-to-integer conversions
// truncate toward zero.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/print_setup.h"

// Page layouts of RenderHardcopyChart.
enum PageLayout : int32_t {
    kLayoutFullPage = 0,
    kLayoutDouble = 1,
    kLayoutQuad = 2,
    kLayoutInset = 3,   // double page with the second chart as an inset
};

inline constexpr float kMaxFieldArcsecPrint = 648000.0f;   // 180 degrees

struct PageGeometry {
    bool landscape = true;
    int32_t rx = 0;          // requested resolutions after the swap, dpi
    int32_t ry = 0;
    int32_t wp = 0;          // page width and height, device units
    int32_t hp = 0;
    float l = 0.0f;          // logical page width and height
    float m = 0.0f;
    float p = 0.0f;          // units per millimetre
    float outputDpi = 0.0f;  // trunc(P x 25.4 + 0.5)
    int32_t maxDpi = 0;      // the larger of rx and ry
};

// Steps 1 to 5 of the page geometry. Device 2 uses the fixed 266 x 203 mm
// page at 600 dpi whatever metrics say.
PageGeometry ComputePageGeometry(const PageDeviceMetrics& metrics, int device);

// Margins, spacing, title gap and orientation-box size of a layout, mm.
struct LayoutParameters {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float spacing = 0.0f;
    float titleGap = 0.0f;
    float orientationBox = 0.0f;   // 0: none
    bool legends = false;          // the legends may print (as set)
    bool dataBox = false;
    bool isInset = false;
};
// From the settings (GlobalParams) for layout and position slot.
LayoutParameters LayoutParametersFor(int layout, int positionSlot);

// Star reduction of a chart from the settings.
float StarReductionFor(int layout, int positionSlot);

// Title line height TL from the height of "A" in the title font:
// height x 10 / 9, integer division.
inline int32_t TitleLineHeight(int32_t capitalHeight) { return capitalHeight * 10 / 9; }

struct ChartBoxInput {
    int32_t layout = kLayoutFullPage;
    int32_t slot = 0;           // position slot
    PageGeometry page{};
    int32_t marginLeft = 0;     // mL, mR, mT, mB, S in logical units
    int32_t marginRight = 0;
    int32_t marginTop = 0;
    int32_t marginBottom = 0;
    int32_t spacing = 0;
    int32_t titles = 0;         // T
    int32_t titleGap = 0;       // G
    int32_t legendWidth = 0;    // Lw, beside the chart (landscape legends)
    int32_t legendHeight = 0;   // Fh (landscape) or Kt (portrait): above the chart
    float insetSize = 0.0f;     // printInsetMax x P
    int32_t mainRight = 0;      // g_mainChartRight, g_mainChartBottom (the inset)
    int32_t mainBottom = 0;
};

struct ChartBox {
    float wc = 0.0f;   // chart width and height
    float hc = 0.0f;
};
// Chart size by layout (before the field fit).
ChartBox ChartBoxFor(const ChartBoxInput& in);

// Top-left corner of the chart for the fitted size.
struct ChartPosition {
    int32_t x = 0;
    int32_t y = 0;
};
ChartPosition ChartPositionFor(const ChartBoxInput& in, const ChartBox& fitted);

// The field fitted to the box: with preserveAspect the box shrinks to the
// field's shape, otherwise the field grows to the box's shape (at most 180
// degrees, the box then shrinking).
struct FieldFit {
    float wc = 0.0f;
    float hc = 0.0f;
    float fieldSize = 0.0f;    // height, arc seconds
    float fieldWidth = 0.0f;   // arc seconds
};
FieldFit FitFieldToChartBox(const ChartBox& box, float fieldSize, float fieldWidth, bool preserveAspect);

// Packs cells of the given widths into rows no wider than available: one row
// when they all fit, else rows filled in order, a cell that would pass the
// width opening the next row (and counting in it). Returns the cells of each
// row; no cells, no rows.
std::vector<int32_t> PackCellsIntoRows(const std::vector<int32_t>& widths, int32_t available);
