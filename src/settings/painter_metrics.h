// The per-device sizes the chart's star and symbol painters draw with: star
// disc radii and size-class counts, the label gap, the double-star bar
// lengths and the longest planetary-nebula tick. The program defaults set
// them (SetDefaults), print and copy jobs set the printer and clipboard rows,
// and the painters (chart/star_painters.h, chart/symbol_painters.h) read them.
//
// Device index 0 screen, 1 printer, 2 clipboard; style set index as in
// style_tables.h. Plain globals, user-interface thread only, defined in
// painter_metrics.cpp.
#pragma once

#include <cstdint>

#include "settings/style_tables.h"

inline constexpr int kMaxStarClasses = 24;   // star disc size classes of any device

// Radius in device pixels of each size class, per device. The screen row is
// fixed at start-up; the printer and clipboard rows are set by each print or
// copy job.
extern int32_t g_starRadiusPx[3][kMaxStarClasses];
extern int32_t g_starSizeClassCount[3];  // star disc size classes: 13 screen, 16 printer, 16 clipboard
extern int32_t g_symbolOutline;          // 1: a tilted ELLBAR draws its major axis; 0 over a survey image
extern float g_labelOffsetByDevice[3];   // symbol-to-label gap: screen units / printer, clipboard mm
extern float g_symbolSizeTable[kStyleSetCount];   // shortest DBLSTAR bar beyond the disc, mm, by style set
extern float g_symbolSizeTable2[kStyleSetCount];  // longest DBLSTAR bar beyond the disc, mm, by style set
extern int32_t g_symbolPainterOpt[3];    // longest PLANETARY tick, mm (screen trunc(scale x 50))

// Star discs: the class counts of the three devices and the screen radii
// (8, 7, 7, 6, 6, 5, 5, 4, 3, 3, 3, then 2). The printer and clipboard radii
// are left as they are.
void SetStarDiscMetrics();
// The screen label gap (3, 4 or 5 units below scale 1.1, 1.5 and above) and
// the longest planetary tick (trunc(scale x 50) on the screen, 40 mm on
// paper) for g_screenScale (platform/ui_metrics.h).
void SetScreenScaleMetrics();
// The double-star bar lengths: 0.8 and 2.0 mm on the printer and clipboard
// sets, 3.0 and 6.0 on the screen sets.
void SetDoubleStarBarMetrics();
// Every global above back to its start-up value (printer and clipboard radii
// 0, outline on); reads g_screenScale.
void ResetPainterMetrics();
