// Night vision recolours this program only: its application palette, never
// the desktop, so nothing stays red after a crash.
#pragma once

#include "platform/colour_ref.h"

inline constexpr int kSystemColourCount = 25;   // system colour elements 0-24

// The 25 system colour elements the program paints its own windows with
// (scroll bar, desktop, captions, menu, window, frame, texts, borders,
// workspace, highlight, button face, shadow, grey text, button text, 3D
// shades, tool-tip text and background), palette-relative.
extern COLORREF g_systemColours[kSystemColourCount];

// Stores the 25 colours and applies them to the application palette (when a
// GUI application is running). The palette in force before the first call is
// kept for RestoreApplicationPalette.
void ApplySystemColours(const COLORREF colours[kSystemColourCount]);

// Puts back the palette in force before the first ApplySystemColours.
void RestoreApplicationPalette();
