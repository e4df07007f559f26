// The shell's own small files and profile entries: the window rectangles
// (windparm.ovp), the labels the user dragged (movedlabels.ovp) and the
// saved window placement (profile section "Window Placement").
//
// windparm.ovp, 32 bytes, no header, little-endian int32:
//   offset  field                     default
//     0     WindowLayout.mainX        0
//     4     WindowLayout.mainY        0
//     8     WindowLayout.mainWidth    trunc(screen width x 0.93f)
//    12     WindowLayout.mainHeight   trunc(screen height x 0.93f)
//    16     WindowLayout.dbUtilX      0
//    20     WindowLayout.dbUtilY      screen height / 2
//    24     WindowLayout.dbUtilWidth  screen width / 2
//    28     WindowLayout.dbUtilHeight caption height x 5 / 2
//
// movedlabels.ovp, 15008 bytes, little-endian:
//   offset  size   field
//     0     4      int32 g_movedLabelCount (entries in use, 0-1000)
//     4     4      int32 g_movedLabelNext (next entry to overwrite, 0-999)
//     8     15000  1000 entries of 15 bytes: 7-byte PackedDesignation,
//                  float32 RA (seconds of time), int32 Dec (arc seconds);
//                  the whole array is written whatever the count
#pragma once

#include <cstdint>

#include "shell/shell_state.h"

inline constexpr char kWindowParamsFile[] = "windparm.ovp";
inline constexpr char kMovedLabelsFile[] = "movedlabels.ovp";
inline constexpr int kMovedLabelEntryBytes = 15;
inline constexpr char kPlacementSection[] = "Window Placement";
inline constexpr int32_t kIconSize = 32;   // width and height of a desktop icon, pixels

// The defaults of the eight rectangles for a screen.
WindowLayoutRecord DefaultWindowLayout(int32_t screenWidth, int32_t screenHeight, int32_t captionHeight);

// Fills WindowLayout from windparm.ovp (UiMetrics gives the screen): the
// defaults first, then what the file holds (a short file: its first fields).
// A main or Database Utility rectangle gets its defaults back when it is
// below its minimum size (main 320 x 240, Database Utility 160 x a caption,
// both at most their defaults), reaches past the right or bottom screen edge,
// or leaves less than an icon's size on the screen to the left or top
// (negative positions are otherwise kept). A zero-filled file thus opens the
// default windows, never a 0 x 0 one.
void ReadWindowParams();
// Writes WindowLayout to windparm.ovp; false when it cannot be written.
[[nodiscard]] bool WriteWindowParams();

// Loads movedlabels.ovp. A missing file gives an empty list; a short one
// keeps what was read. The count is held to 0-1000 and the next index to
// 0-999, so a damaged file cannot send the ring's writes out of the array.
void ReadMovedLabels();
// Writes movedlabels.ovp; false when it cannot be written.
[[nodiscard]] bool WriteMovedLabels();

// A window placement: its flags, show command (1 normal, 2 minimised,
// 3 maximised) and normal rectangle.
struct WindowPlacement {
    int32_t flags = 0;
    int32_t showCmd = 1;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
inline constexpr int32_t kShowNormal = 1;
inline constexpr int32_t kShowMinimized = 2;
inline constexpr int32_t kShowMaximized = 3;

// Reads "flags", "showCmd", "x1", "y1", "x2", "y2" in this order, each with
// the default -1; false at the first -1 (no saved placement).
bool ReadSavedPlacement(WindowPlacement* placement);
// Moves a left or top edge at or beyond the screen edge minus an icon's
// size back to it; right and bottom stay.
void FitPlacementToScreen(WindowPlacement* placement, int32_t screenWidth, int32_t screenHeight);
[[nodiscard]] bool WriteSavedPlacement(const WindowPlacement& placement);
