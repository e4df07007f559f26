// Globals of the printed and copied chart: the output resolution in force,
// the star border of the job, the page titles and the double and quad chart
// slots. Defined in hardcopy_globals.cpp.
#pragma once

#include <cstdint>

inline constexpr int kTitleLines = 4;
inline constexpr int kTitleBytes = 101;        // a title line's buffer
inline constexpr int kTitleChars = 99;         // characters a title line keeps
inline constexpr int kDoubleSlots = 2;
inline constexpr int kQuadSlots = 4;
inline constexpr int kObjectKindCount = 87;    // object kinds of the printed deep-sky key

extern float g_jobStarBorderMm;      // star rim in force, mm (0-0.51); set per page and per copy
extern float g_outputDpi;            // resolution of the output being drawn, dots per inch
extern int32_t g_outputMaxDpi;       // larger requested resolution of the page, dots per inch

extern char g_fullPageTitles[kTitleLines][kTitleBytes];     // full page; line 1 also titles the clipboard copy
extern char g_doubleChartTitles[kTitleLines][kTitleBytes];  // double page: lines 2c, 2c+1 under chart c
extern char g_quadChartTitles[kTitleLines][kTitleBytes];    // quad page: line c under chart c

extern int32_t g_printSlotA;                 // 1: "chart 1 of 2.ovi" holds a chart
extern int32_t g_printSlotB;                 // 1: "chart 2 of 2.ovi" holds a chart
extern int32_t g_printSlotUsed[kQuadSlots];  // 1: "chart n of 4.ovi" holds a chart
// What each slot was given when it was assigned (shown by the setup dialogs).
extern float g_doubleSlotFieldSize[kDoubleSlots];   // vertical field, arc seconds
extern float g_doubleSlotRa[kDoubleSlots];          // centre RA, seconds of time 0-86400
extern int32_t g_doubleSlotDec[kDoubleSlots];       // centre Dec, arc seconds
extern float g_quadSlotFieldSize[kQuadSlots];
extern float g_quadSlotRa[kQuadSlots];
extern int32_t g_quadSlotDec[kQuadSlots];

extern int32_t g_mainChartRight;     // page position of the main chart's right edge, logical units
extern int32_t g_mainChartBottom;    // and of its bottom edge (the inset is placed against them)

extern int32_t g_objectKindInField[kObjectKindCount];   // 1: a kind of the deep-sky key is in the field

// Called after each printed page (tests stop a job here as the progress
// window's Cancel would); nullptr in the program.
extern void (*g_printPageDoneProbe)(int32_t copy);

// The transient defaults (every start and every SetDefaults, connected to
// g_initHooks.setTransientDefaults): both pages' slots and their titles
// empty. The slot view files stay.
void ResetHardcopySlotsAndTitles();
// The full-page titles emptied (every view load).
void ClearFullPageTitles();
// Start-up values of every global of the printed and copied chart: the ones
// above, the working values of the star symbols dialog and its preview, and
// the hooks of the print engine and the dialogs (tests).
void ResetHardcopyGlobals();
