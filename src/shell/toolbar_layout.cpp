#include "shell/toolbar_layout.h"

#include <cstddef>

namespace {

constexpr ToolbarButtonDef kSep{kSeparator, ""};

} // namespace

const std::array<ToolbarDefinition, kToolbarCount>& ToolbarDefinitions()
{
    static const std::array<ToolbarDefinition, kToolbarCount> bars = {{
        {"Orientation", 284, 256, kBarOrientation, 23,
         {{32830, "Orientation Dialog"}, {32972, "Rotate CCW"}, {32962, "Rotate CW"}, {32963, "Rotation Tool"},
          kSep, {32973, "North Up"}, {32974, "South Up"}, {32975, "Zenith Up"}, kSep, {32977, "Face North"},
          {32978, "Face South"}, {32979, "Face East"}, {32980, "Face West"}, {33070, "Look Up"}, kSep,
          {32981, "Invert Field"}, {32982, "Mirror Image"}}},
        {"Field Size/Location", 282, 260, kBarFieldSize, 14,
         {{32831, "Pan Up"}, {32832, "Pan Down"}, {32834, "Pan Left"}, {32833, "Pan Right"}, kSep,
          {32828, "Zoom In"}, {32829, "Zoom Out"}, {33201, "Toggle Field Size"}, {33202, "Preset Field Size 1"},
          {33203, "Preset Field Size 2"}, {32827, "Undo Zoom"}, kSep, {32824, "Field Size"}, {32825, "Move To"},
          {32826, "Locate Object"}}},
        {"Overlays", 285, 264, kBarOverlays, 12,
         {{32845, "Horizon Line"}, {32887, "Ecliptic Line"}, {33004, "Constellation lines"},
          {33005, "Constellation boundaries"}, {33006, "Grid lines"}, {33059, "Coordinate Labels"}}},
        {"FOV Guides", 283, 266, kBarFovGuides, 12,
         {{33011, "Telrad"}, {33013, "Erase Telrads"}, {33012, "Finder FOV"}, {33063, "Erase Finder FOVs"},
          {33172, "CCD Frame"}, {33064, "Erase CCD frames"}, {33124, "Eyepiece FOV"},
          {33065, "Erase Eyepiece FOVs"}, {33010, "Select Eyepiece"}}},
        {"DSOs", 281, 262, kBarDsos, 19,
         {{33214, "Show Primary DSOs"}, {33001, "Show Aux DSOs"}, {32798, "List DSOs"},
          {32999, "Show Observing List Only"}, {33000, "Show Target DSO Only"}, {32791, "DSO Database Options"},
          kSep, {32994, "DSO ID Labels"}, {32993, "DSO Mag Labels"}, kSep, {32996, "Increase Mag Limit"},
          {32997, "Decrease Mag Limit"}, {33041, "DSO Auto Mag mode"}}},
        {"Stars", 287, 268, kBarStars, 24,
         {{32781, "Show Stars"}, {32780, "Shrink Stars"}, {33016, "Color Stars"}, kSep, {33017, "Star ID Labels"},
          {33018, "Star Mag Labels"}, kSep, {33014, "Increase Mag Limit"}, {33015, "Decrease Mag Limit"},
          {33042, "Star Mag Auto mode"}, kSep, {33043, "Use Tycho"}, {33044, "Use Hipparcos"}, {33045, "Use GSC"},
          {33047, "Star Catalog Auto mode"}, kSep, {33058, "USNO A2.0"}}},
        {"Double Stars", 280, 272, kBarDoubleStars, 9,
         {{33024, "Show Double Stars"}, {33026, "Double Star ID Labels"}, {33027, "Separation Labels"},
          {32790, "Find Double Star"}, {32912, "List Doubles"}}},
        {"Variable Stars", 288, 270, kBarVariableStars, 9,
         {{33022, "Show GCVS"}, {33023, "Show NSV"}, {33019, "Var Labels"}, {32826, "Locate Object"},
          {32787, "List Variables"}}},
        {"Solar System", 289, 500, kBarSolarSystem, 16,
         {{32802, "Show Comets"}, {32811, "Comet Track"}, {32807, "Locate Comet"}, kSep, {32803, "Show Asteroids"},
          {32809, "Locate Asteroid"}, {32810, "List/Locate Asteroids"}, {32812, "Asteroid Track"},
          {33129, "Select Asteroid File"}, kSep, {32815, "Solar System Labels"},
          {32814, "Filter Comets, Asteroids"}, {32805, "Select / Compute Objects"},
          {33142, "Locate Solar System Object"}, {32813, "Track Options"}}},
        {"Animation", 286, 252, kBarAnimation, 25,
         {{32956, "Run Backward"}, {32953, "Step Backward"}, {32954, "Stop Animation"}, {33131, "Step Forward"},
          {32955, "Run Forward"}, kSep, {33136, "Reset Start Time"}, kSep, kSep, {33133, "Increase Step"},
          {33134, "Decrease Step"}, kSep, {32821, "Animation Parameters"}, {3771, "Show/Hide Trails"},
          {33140, "Animation Mode"}, {33137, "Lock On Object"}}},
    }};
    return bars;
}

int ToolbarCreationIndex(int visibility)
{
    const auto& bars = ToolbarDefinitions();
    for (int i = 0; i < kToolbarCount; ++i)
        if (bars[static_cast<size_t>(i)].visibility == visibility)
            return i;
    return -1;
}

std::vector<DockRect> ComputeDockingRects(const DockRect& frame, int32_t gap, int32_t captionHeight,
                                          const std::vector<BarSize>& sizes)
{
    std::vector<DockRect> rects;
    rects.reserve(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const BarSize& size = sizes[i];
        DockRect rect;
        if (i == 0) {
            rect.left = frame.left + gap;
            rect.right = rect.left + size.width;
            rect.top = frame.top + gap + captionHeight;
            rect.bottom = rect.top + size.height;
        } else {
            const DockRect& previous = rects.back();
            rect.left = previous.right + gap;
            rect.right = rect.left + size.width;
            rect.top = previous.top;
            rect.bottom = previous.bottom;
            if (rect.right > frame.right) {
                rect.left = frame.left + gap;
                rect.right = rect.left + size.width;
                rect.top = previous.bottom + 1;
                rect.bottom = previous.bottom + size.height + 1;
            }
        }
        rects.push_back(rect);
    }
    return rects;
}

std::vector<bool> RowBreaks(const std::vector<DockRect>& rects)
{
    std::vector<bool> breaks(rects.size(), false);
    for (size_t i = 1; i < rects.size(); ++i)
        breaks[i] = rects[i].top != rects[i - 1].top;
    return breaks;
}
