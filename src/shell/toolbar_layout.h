// The ten toolbars of the main frame: titles, window ids, image strips and
// button lists in their creation order, and the rule that docks them in rows
// along the top edge.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kToolbarCount = 10;
inline constexpr int32_t kSeparator = 0;
inline constexpr int32_t kAnimStepButtonId = 33132;   // the step button of the Animation toolbar
inline constexpr int kAnimStepButtonSlot = 8;         // its slot (a separator in the list)

// Indices of GlobalParams.toolbarShown (the order of the Toolbars dialog).
enum ToolbarVisibilityIndex : int {
    kBarFieldSize = 0,
    kBarOrientation = 1,
    kBarOverlays = 2,
    kBarFovGuides = 3,
    kBarDsos = 4,
    kBarStars = 5,
    kBarDoubleStars = 6,
    kBarVariableStars = 7,
    kBarAnimation = 8,
    kBarSolarSystem = 9,
};

struct ToolbarButtonDef {
    int32_t command;       // 0 a separator
    const char* tip;       // tool tip
};

struct ToolbarDefinition {
    const char* title;               // window text of the bar
    int32_t controlId;               // window id
    int32_t bitmapId;                // image strip
    int visibility;                  // ToolbarVisibilityIndex
    int32_t normalImages;            // images in the strip's normal half (night half follows)
    std::vector<ToolbarButtonDef> buttons;
};

// The ten toolbars in the order they are created and docked: Orientation,
// Field Size/Location, Overlays, FOV Guides, DSOs, Stars, Double Stars,
// Variable Stars, Solar System, Animation.
const std::array<ToolbarDefinition, kToolbarCount>& ToolbarDefinitions();

// Position in ToolbarDefinitions() of the bar with a visibility index.
int ToolbarCreationIndex(int visibility);

struct DockRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct BarSize {
    int32_t width = 0;
    int32_t height = 0;
};

// Docking rectangles of bars of the given sizes, in order, in a frame whose
// window rectangle is frame: the first at (left + gap, top + gap + caption);
// each next one gap to the right of the previous one, wrapping to a new row
// (previous bottom + 1) when its right edge would pass the frame's right
// edge. Without a wrap a bar keeps the row's top and bottom.
std::vector<DockRect> ComputeDockingRects(const DockRect& frame, int32_t gap, int32_t captionHeight,
                                          const std::vector<BarSize>& sizes);

// True for each bar that starts a new row (the first bar does not).
std::vector<bool> RowBreaks(const std::vector<DockRect>& rects);
