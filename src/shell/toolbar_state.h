// What each toolbar button shows: its image (offset + k of the bar's strip,
// the offset selecting the normal or night-vision half) and whether it is
// pressed or greyed, computed from the settings. The main frame applies the
// results to its bars (main_frame.cpp); these functions only compute them.
//
// Reads ViewParams, GlobalParams, ChartState and the toolbar image offsets
// (settings/custom_colours.h); the state that lives outside the settings
// comes in ToolbarInputs.
#pragma once

#include <cstdint>
#include <vector>

struct ButtonState {
    int position = 0;        // button slot in the bar (separators count)
    int32_t command = 0;     // command id the button sends
    int32_t image = 0;       // image index in the bar's strip
    bool pressed = false;    // shows its setting on
    bool greyed = false;     // indeterminate (a catalogue file is missing)
};

struct ToolbarInputs {
    bool rotationWindowOpen = false;     // the rotation tool window is open
    bool observingListMode = false;      // only the observing list's objects are drawn
    bool anonymousCatalogueLoaded = false;  // the anonymous-catalogue table is loaded
    int32_t animationRunning = 0;        // +1 forward, -1 backward, 0 none
    bool keepLockedObjectCentred = false;
    bool tychoPresent = true;            // tycho_pos.bin found by the data-file check
    bool hipparcosPresent = true;        // hipp_pos.bin found
};

std::vector<ButtonState> OrientationButtons(const ToolbarInputs& in);
std::vector<ButtonState> FieldSizeButtons();
std::vector<ButtonState> OverlaysButtons();
std::vector<ButtonState> FovGuidesButtons();
std::vector<ButtonState> DsoButtons(const ToolbarInputs& in);
std::vector<ButtonState> StarsButtons();
std::vector<ButtonState> StarCatalogButtons(const ToolbarInputs& in);
std::vector<ButtonState> VariableStarsButtons();
std::vector<ButtonState> DoubleStarsButtons();
std::vector<ButtonState> SolarSystemButtons();
std::vector<ButtonState> AnimationButtons(const ToolbarInputs& in);
