// The program defaults: every setting in its factory state.
//
// SetDefaults runs once, as the first step of the first LoadInitialization,
// after the data-file check (it reads g_tychoPosPresent and
// g_hipparcosFilePresent) and before any view or parameter file is read. The
// screen size comes from UiMetrics and g_screenScale (platform/ui_metrics.h),
// which the main frame sets at creation and tests set with SetScreenMetrics;
// the clock from g_chartHooks.readLocalClock. Defaults of state that no
// settings file holds go through the setTransientDefaults init hook.
#pragma once

#include <cstdint>

// Common file-dialog flag sets (the first selects the Open dialog).
extern int32_t g_openFileFlags;           // 4108
extern int32_t g_saveFileFlags;           // 34830
extern int32_t g_saveFileFlagsNoPrompt;   // 34828
// Resolution at which printer and clipboard font heights are stored, dpi.
extern float g_printRefDpi;
extern float g_clipRefDpi;
// Seconds of time per unit of the 23-bit GSC right ascension.
extern double g_gscRaSecondsPerUnit;
inline constexpr int32_t kStarListRaUnitsPerDay = 8388607;

// Window-frame heights used to size the telescope control window, pixels.
struct FrameMetricsRecord {
    int32_t menuBarHeight = 20;
    int32_t borderHeight = 1;
};
extern FrameMetricsRecord FrameMetrics;

// Every setting to its factory value (57 steps; see defaults.cpp). The
// observing site is set before the chart time is taken from the clock, so
// the default chart time is the clock's local time at the default site.
void SetDefaults();

// Rows 1 and 2 of GlobalParams.hardcopyStarSizesMm (23 values each).
// Steps 37-39 of SetDefaults: the command catalogue, then default.context
// and default.cmdwin through g_initHooks. A file that is missing or damaged
// gives the defaults, which are written; a damaged one is first kept as
// NAME.bad and named once to the user (SetDamagedFileAside).
void SetBindingDefaults();

void SetDefaultHardcopyStarSizes();

// The telescope device records of device types 0-10 except 8: link settings
// and the readout or control window placed for UiMetrics' screen.
void SetDefaultScopeDevices();
