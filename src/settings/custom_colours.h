// The colour chooser's 16 custom colours, kept between runs in
// "custcolors.dat", and the toolbars' night-vision image offsets.
//
// custcolors.dat (program folder): exactly 64 bytes, 16 little-endian uint32
// colour values, custom colour 0 first, no header.
#pragma once

#include <cstdint>

#include "platform/colour_ref.h"

inline constexpr int kCustomColourCount = 16;

// The copy last read from the file; all white (0x02FFFFFF) at start-up.
extern COLORREF g_customColours[kCustomColourCount];
// The block handed to the colour chooser when the file could be read.
extern COLORREF g_customColoursCopy[kCustomColourCount];

// Reads custcolors.dat into g_customColours, value by value; a short file
// leaves the entries it does not reach unchanged. Returns 1 when the file
// could be opened, else 0.
int ReadCustomColours();

// Creates custcolors.dat anew with the 16 colours. False when it cannot be
// written; colour buttons use the chosen colour anyway and say nothing.
[[nodiscard]] bool WriteCustomColours(const COLORREF colours[kCustomColourCount]);

// Image offsets added to each toolbar's button images: 0 normal, the start of
// the red night-vision run of its strip in night vision.
extern int32_t g_toolbarImageBase1;   // FOV Guides
extern int32_t g_toolbarImageBase2;   // Solar System
extern int32_t g_toolbarImageBase3;   // Field Size/Location
extern int32_t g_toolbarImageBase4;   // DSOs
extern int32_t g_toolbarImageBase5;   // Orientation
extern int32_t g_toolbarImageBase6;   // Variable Stars
extern int32_t g_toolbarImageBase7;   // Overlays
extern int32_t g_toolbarImageBase8;   // Double Stars
extern int32_t g_nightImageOffsetA;   // Animation
extern int32_t g_nightImageOffsetB;   // Stars

// Sets the ten offsets from ViewParams.nightVision; the caller refreshes the
// toolbars. Returns 1.
int SetNightToolbarOffsets();

// Start-up values of everything above.
void ResetCustomColours();
