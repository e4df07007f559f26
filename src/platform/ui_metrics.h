// Screen metrics and the fixed interface colours, injected by the main frame
// at creation (tests set them directly or through SetScreenMetrics).
//
// The scale of the screen defaults, g_screenScale, is the logical (device-
// independent) screen width over 640 pixels, so a high-density screen gets the
// same layout as its logical size. It is capped at kMaxScreenScale: the
// readout-bar font height trunc(2.1 s) - 19 shrinks as s grows and would
// reach zero near s = 9; at the cap (a 1920-pixel logical width) it is -13.
#pragma once

#include <cstdint>

#include "platform/colour_ref.h"

inline constexpr int32_t kDefaultScreenWidth = 1280;    // logical pixels, before the shell sets it
inline constexpr int32_t kDefaultScreenHeight = 1024;
inline constexpr double kScreenScaleBaseWidth = 640.0;  // width of scale 1.0, pixels
inline constexpr float kMaxScreenScale = 3.0f;          // 1920 logical pixels

struct UiMetricsRecord {
    int32_t screenWidth = kDefaultScreenWidth;    // logical pixels
    int32_t screenHeight = kDefaultScreenHeight;  // logical pixels
    int32_t captionHeight = 20;                   // window caption, pixels
    int32_t readoutBarPadding = 3;                // pixels, trunc(g_screenScale x 1.99)
    int32_t readoutBarTextHeight = 19;            // H of the readout-bar font rule, later its measured text height
    int32_t labelTextHeight = 11;                 // height of "1" in screen font 1, pixels
};

// Palette-relative interface colours.
struct UiColoursRecord {
    COLORREF white = PaletteRgb(255, 255, 255);
    COLORREF darkRed = PaletteRgb(128, 0, 0);
    COLORREF red = PaletteRgb(255, 0, 0);
    COLORREF lightGrey = PaletteRgb(192, 192, 192);
    COLORREF grey = PaletteRgb(128, 128, 128);
    COLORREF lighterGrey = PaletteRgb(200, 200, 200);
    COLORREF blue = PaletteRgb(0, 0, 255);
    COLORREF navy = PaletteRgb(0, 0, 128);
};

extern UiMetricsRecord UiMetrics;
extern UiColoursRecord UiColours;

// Screen width / 640 (single precision, so 1216 pixels give a value just
// below 1.9), at most kMaxScreenScale. 2.0 until the screen is known.
extern float g_screenScale;

// The scale of a logical screen width: float(width / 640.0), capped.
float ScreenScaleForWidth(int32_t screenWidth);

// Stores the screen size in UiMetrics and sets g_screenScale from the width.
void SetScreenMetrics(int32_t screenWidth, int32_t screenHeight);

// Back to the start-up values above.
void ResetUiMetrics();
