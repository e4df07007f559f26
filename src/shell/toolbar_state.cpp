#include "shell/toolbar_state.h"

#include <cstddef>

#include "settings/chart_state.h"
#include "settings/custom_colours.h"
#include "settings/view_params.h"

namespace {

// A button whose image is fixed.
ButtonState Plain(int position, int32_t command, int32_t offset, int32_t image)
{
    return ButtonState{position, command, offset + image, false, false};
}

// A button showing a setting: its on-image pressed while on, its off-image otherwise.
ButtonState Toggle(int position, int32_t command, int32_t offset, bool on, int32_t onImage, int32_t offImage)
{
    return ButtonState{position, command, offset + (on ? onImage : offImage), on, false};
}

} // namespace

std::vector<ButtonState> OrientationButtons(const ToolbarInputs& in)
{
    const int32_t o = g_toolbarImageBase5;
    const int32_t mode = ChartState.orientationMode;
    const bool inverted = ChartState.invert != 0;
    std::vector<ButtonState> b = {
        Plain(0, 32830, o, 0),
        Plain(1, 32972, o, 1),
        Plain(2, 32962, o, 2),
        ButtonState{3, 32963, o + 3, in.rotationWindowOpen, false},
        Toggle(5, 32973, o, mode == kNorthUp, 12, 4),
        Toggle(6, 32974, o, mode == kSouthUp, 13, 5),
        Toggle(7, 32975, o, mode == kZenithUp, inverted ? 21 : 14, 6),
        Plain(9, 32977, o, 7),
        Plain(10, 32978, o, 8),
        Plain(11, 32979, o, 9),
        Plain(12, 32980, o, 10),
        Plain(13, 33070, o, 11),
        Plain(15, 32981, o, inverted ? 16 : 15),
        Plain(16, 32982, o, ChartState.mirror != 0 ? 18 : 17),
    };
    return b;
}

std::vector<ButtonState> FieldSizeButtons()
{
    const int32_t o = g_toolbarImageBase3;
    return {Plain(0, 32831, o, 0),  Plain(1, 32832, o, 1),   Plain(2, 32834, o, 2),   Plain(3, 32833, o, 3),
            Plain(5, 32828, o, 4),  Plain(6, 32829, o, 5),   Plain(7, 33201, o, 6),   Plain(8, 33202, o, 7),
            Plain(9, 33203, o, 8),  Plain(10, 32827, o, 9),  Plain(12, 32824, o, 10), Plain(13, 32825, o, 11),
            Plain(14, 32826, o, 12)};
}

std::vector<ButtonState> OverlaysButtons()
{
    const int32_t o = g_toolbarImageBase7;
    const bool labels = ViewParams.gridLabelsShown != 0;
    return {Toggle(0, 32845, o, ViewParams.showHorizonLine != 0, 6, 0),
            Toggle(1, 32887, o, ViewParams.showEcliptic != 0, 7, 1),
            Toggle(2, 33004, o, ViewParams.showConstellationLines != 0, 8, 2),
            Toggle(3, 33005, o, ViewParams.showConstellationBoundaries != 0, 9, 3),
            Toggle(4, 33006, o, ViewParams.gridLinesShown != 0, 10, 4),
            ButtonState{5, 33059, o + 5, labels, false}};
}

std::vector<ButtonState> FovGuidesButtons()
{
    const int32_t o = g_toolbarImageBase1;
    return {Plain(0, 33011, o, 0), Plain(1, 33013, o, 1), Plain(2, 33012, o, 2),
            Plain(3, 33063, o, 3), Plain(4, 33172, o, 4), Plain(5, 33064, o, 5),
            Plain(6, 33124, o, 6), Plain(7, 33065, o, 7), Plain(8, 33010, o, 8)};
}

std::vector<ButtonState> DsoButtons(const ToolbarInputs& in)
{
    const int32_t o = g_toolbarImageBase4;
    const bool primary = ViewParams.showPrimaryDsos != 0
                         || (ViewParams.catalogueOn[93] != 0 && in.anonymousCatalogueLoaded);
    return {Toggle(0, 33214, o, primary, 11, 0),
            Toggle(1, 33001, o, ViewParams.showAuxiliaryDsos != 0, 12, 1),
            Plain(2, 32798, o, 2),
            Toggle(3, 32999, o, in.observingListMode, 13, 3),
            Toggle(4, 33000, o, ViewParams.singleTargetMode != 0, 14, 4),
            Plain(5, 32791, o, 5),
            Toggle(7, 32994, o, ViewParams.showDsoLabels != 0, 15, 6),
            Toggle(8, 32993, o, ViewParams.dsoLabelMagnitude != 0, 16, 7),
            Plain(10, 32996, o, 8),
            Plain(11, 32997, o, 9),
            Toggle(12, 33041, o, ViewParams.dsoFilterMode == 0, 17, 10)};
}

std::vector<ButtonState> StarsButtons()
{
    const int32_t o = g_nightImageOffsetB;
    const bool shrunk = ViewParams.shrinkStars != 0;
    return {Toggle(0, 32781, o, ViewParams.showStars != 0, 13, 0),
            ButtonState{1, 32780, o + 1, shrunk, false},
            Toggle(2, 33016, o, ViewParams.colourStars != 0, 14, 2),
            Toggle(4, 33017, o, ViewParams.starHideIdLabels == 0, 15, 3),
            Toggle(5, 33018, o, ViewParams.starLabelMagnitudes != 0, 16, 4),
            Toggle(9, 33042, o, ViewParams.starMagAuto != 0, 17, 7),
            Plain(7, 33014, o, 5),
            Plain(8, 33015, o, 6)};
}

std::vector<ButtonState> StarCatalogButtons(const ToolbarInputs& in)
{
    const int32_t o = g_nightImageOffsetB;
    std::vector<ButtonState> b = {Plain(11, 33043, o, 8), Plain(12, 33044, o, 9), Plain(13, 33045, o, 10),
                                  Plain(14, 33047, o, 11)};
    b[0].greyed = !in.tychoPresent;
    b[1].greyed = !in.hipparcosPresent;
    // The catalogue in use gets its on-image, which also takes the grey off.
    const int32_t mode = ViewParams.starCatalogMode;
    if (mode >= 0 && mode <= 2) {
        ButtonState& inUse = b[static_cast<size_t>(mode)];
        inUse.image = o + 18 + mode;
        inUse.greyed = false;
    }
    if (ViewParams.starCatalogChoice == 2) {
        b[3].image = o + 21;
        b[3].pressed = true;
    } else if (mode >= 0 && mode <= 2) {
        b[static_cast<size_t>(mode)].pressed = true;
    }
    b.push_back(Toggle(16, 33058, o, ViewParams.showUsnoStars != 0, 22, 12));
    return b;
}

std::vector<ButtonState> VariableStarsButtons()
{
    const int32_t o = g_toolbarImageBase6;
    return {Toggle(0, 33022, o, ViewParams.varShowGcvs != 0, 5, 0),
            Toggle(1, 33023, o, ViewParams.showNsv != 0, 6, 1),
            Toggle(2, 33019, o, ViewParams.variableHideLabels == 0, 7, 2),
            Plain(3, 32826, o, 3),
            Plain(4, 32787, o, 4)};
}

std::vector<ButtonState> DoubleStarsButtons()
{
    const int32_t o = g_toolbarImageBase8;
    return {Toggle(0, 33024, o, ViewParams.showDoubleStars != 0, 5, 0),
            Toggle(1, 33026, o, ViewParams.doubleLabelDesignation != 0, 6, 1),
            Toggle(2, 33027, o, ViewParams.doubleSepLabels != 0, 7, 2),
            Plain(3, 32790, o, 3),
            Plain(4, 32912, o, 4)};
}

std::vector<ButtonState> SolarSystemButtons()
{
    const int32_t o = g_toolbarImageBase2;
    return {Toggle(0, 32802, o, ViewParams.ssShowComets != 0, 13, 0),
            Plain(1, 32811, o, 1),
            Plain(2, 32807, o, 2),
            Toggle(4, 32803, o, ViewParams.ssShowAsteroids != 0, 14, 3),
            Plain(5, 32809, o, 4),
            Plain(6, 32810, o, 5),
            Plain(7, 32812, o, 6),
            Plain(8, 33129, o, 7),
            Plain(10, 32815, o, 8),
            Plain(11, 32814, o, 9),
            Plain(12, 32805, o, 10),
            Plain(13, 33142, o, 11),
            Plain(14, 32813, o, 12)};
}

std::vector<ButtonState> AnimationButtons(const ToolbarInputs& in)
{
    const int32_t o = g_nightImageOffsetA;
    // The buttons whose image never changes are set too, so that night
    // vision reaches them as well.
    return {Plain(0, 32956, o, in.animationRunning < 0 ? 12 : 0),
            Plain(1, 32953, o, 1),
            Plain(2, 32954, o, 2),
            Plain(3, 33131, o, 3),
            Plain(4, 32955, o, in.animationRunning > 0 ? 16 : 4),
            Plain(6, 33136, o, 5),
            Plain(9, 33133, o, 6),
            Plain(10, 33134, o, 7),
            Plain(12, 32821, o, 8),
            Plain(13, 3771, o, ViewParams.animShowTrails != 0 ? 9 : 21),
            Plain(14, 33140, o, ViewParams.animationMode == 1 ? 22 : 10),
            Plain(15, 33137, o, in.keepLockedObjectCentred ? 23 : 11)};
}
