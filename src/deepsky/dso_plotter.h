// The deep-sky plotter: draws the objects of the auxiliary, primary and MAC
// tables that pass their visibility flags and fall inside the plot, largest
// first, and lists each one with its device position in g_plottedDsos for the
// label pass, the object pickers and the list commands.
//
// Runs on the user-interface thread inside the render pass (device 0) and the
// print and clipboard renderers (devices 1 and 2). Reads the chart window
// (ChartState.visible*, g_visiblePole), the plot size (g_chartWidthPx,
// g_chartHeightPx), g_fieldSizeClass, the survey-image flags of the pass, the
// deep-sky settings of ViewParams and GlobalParams, g_plotListedDsosOnly and
// the device's style tables. Writes g_plottedDsos, g_plottedDsoCount,
// g_plottedDsoSortKeys, g_plottedDsoListFull, colour element 195 of the
// device's set and g_symbolPen.
#pragma once

#include <cstdint>

#include "deepsky/dso_records.h"

class DeviceContext;

// One sort entry, made together with the plotted entry it indexes.
struct PlottedDsoSortEntry {
    uint16_t sizeKey = 0;   // major axis, arc seconds, saturated at 65535; 0 for a quasar
    int16_t index = 0;      // into g_plottedDsos
};

extern PlottedDsoSortEntry g_plottedDsoSortKeys[kPlottedDsoCapacity];
// 1 when the list reached 5000 entries during the current call (objects that
// arrive later are drawn at once and not listed).
extern int16_t g_plottedDsoListFull;

// The screen's Esc poll runs before every 50th object drawn after the list
// filled (the 1st, 51st, 101st, ...).
inline constexpr int32_t kDsoEscPollInterval = 50;
// Symbols whose half width or height reaches this many device units are not
// drawn (the object stays listed).
inline constexpr float kDsoSymbolSizeLimit = 8000.0f;

// The table an object comes from, as the plotter walks them.
enum DsoPlotTable : int32_t {
    kPlotPrimary = 0,
    kPlotAuxiliary = 1,
    kPlotMac = 2,
};

// Draws the deep-sky layer on dc for device (0 screen, 1 printer, 2
// clipboard). The caller has set g_plottedDsoCount to 0. On the screen, Esc
// pressed while objects beyond the 5000th are drawn abandons the call: the
// count stays 0 and the listed objects are not drawn.
void DrawDeepSkyObjects(DeviceContext* dc, int device);

// The display filter of the deep-sky layer for one record: in observing-list
// or single-target mode the listed objects of a display class other than 0,
// otherwise the drawn ones of a class other than 0, less (with
// fieldClassApplies, under Auto Filter) those below g_fieldSizeClass. The
// printed deep-sky key lists the kinds that pass it.
bool DsoPassesDisplayFilter(uint32_t identity, uint8_t typeByte, bool fieldClassApplies);

// Draws record index of the primary or MAC table at (x, y) with the style,
// colour and skips of the listed objects. An index outside the table draws
// nothing.
void DrawDsoSymbol(DeviceContext* dc, int32_t x, int32_t y, int32_t table, int32_t index, int device);

// Sorts g_plottedDsoSortKeys[first..last] (both included) ascending by size
// key; the order of equal keys is not defined.
void SortPlottedDsosBySize(int32_t first, int32_t last);

// The size key of a record: the major axis in arc seconds (tenths of an arc
// minute x 6, or tenths of an arc second / 10 with the size-unit bit), 0 for
// a quasar, scaled by ViewParams.rc3ScaleFactor when scaleRc3 is set and the
// RC3 bit is on (key x factor + 0.5, truncated). Worked out in 32 bits and
// saturated at 65535, so the largest nebulae keep their place under the
// objects inside them.
uint16_t DsoSizeKey(const DsoRecord& record, bool scaleRc3);

// The style element an object is drawn with: its type, except that a bright
// nebula takes 23 (reflection, byte 15 bit 0) or, in the primary and MAC
// tables, 22 (emission); an auxiliary bright nebula without the reflection
// bit keeps 10.
int32_t DsoPlotStyleElement(const DsoRecord& record, int32_t table);

// The record a plotted identity names (bits 0 and 1 choose the auxiliary or
// MAC table, bits 14-31 the record), or nullptr when that table is not loaded
// or too short. *table receives the DsoPlotTable.
const DsoRecord* FindPlottedDsoRecord(uint32_t identity, int32_t* table);

// Connects the plotter and the label drawer to the render pass
// (g_chartLayerHooks.drawDeepSkyObjects, drawDsoLabels, deepSkyHidden,
// resetPlottedDsoList).
void ConnectDeepSkyLayerHooks();
