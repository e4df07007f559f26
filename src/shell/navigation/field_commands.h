// The commands of the Field and Orientation menus and of the Field
// Size/Location and Orientation toolbars: pan, zoom, undo a drag zoom,
// preset and previous field sizes, centre on the meridian, on typed
// coordinates or on the clicked point, face a compass point or look up, the
// orientation modes, invert, mirror, rotate by steps, the Orientation dialog
// and the rotation tool.
//
// Every handler runs on the user-interface thread from the command registry;
// it changes the chart state directly or through a navigation dialog and
// ends with the move epilogue or its own redraw. Nothing here keeps state of
// its own or writes a file: what changes is saved with the view.
#pragma once

#include <cstdint>

#include "chart/field_navigation.h"   // FinishMove and its steps

class CommandRegistry;

enum FieldCommand : int32_t {
    kCmdSetFieldSize = 32824,
    kCmdSetCenterCoordinates = 32825,
    kCmdUndoLastZoom = 32827,
    kCmdAutoZoom = 32828,
    kCmdAutoMooz = 32829,
    kCmdOrientation = 32830,
    kCmdPanUp = 32831,
    kCmdPanDown = 32832,
    kCmdPanRight = 32833,
    kCmdPanLeft = 32834,
    kCmdCenterOnMeridian = 32835,
    kCmdCenterHere = 32917,
    kCmdRotateFieldCw = 32962,
    kCmdShowHideRotationTool = 32963,
    kCmdRotateFieldCcw = 32972,
    kCmdSetNorthUp = 32973,
    kCmdSetSouthUp = 32974,
    kCmdSetZenithUp = 32975,
    kCmdFaceNorth = 32977,
    kCmdFaceSouth = 32978,
    kCmdFaceEast = 32979,
    kCmdFaceWest = 32980,
    kCmdInvertField = 32981,
    kCmdMirrorField = 32982,
    kCmdLookUp = 33070,
    kCmdGoToPreviousFieldSize = 33201,
    kCmdGoToPresetFieldSize1 = 33202,
    kCmdGoToPresetFieldSize2 = 33203,
};

// Connects every handler below to its command id.
void ConnectFieldCommands(CommandRegistry& registry);

// The handlers, one per command.
void OnCenterOnMeridian();
void OnSetCenterCoordinates();
void OnSetFieldSize();
void OnAutoMooz();
void OnAutoZoom();
void OnUndoLastZoom();
void OnGoToPreviousFieldSize();
void OnGoToPresetFieldSize1();
void OnGoToPresetFieldSize2();
void OnPanUp();
void OnPanDown();
void OnPanLeft();
void OnPanRight();
void OnCenterHere();
void OnFaceNorth();
void OnFaceSouth();
void OnFaceEast();
void OnFaceWest();
void OnLookUp();
void OnOrientation();
void OnShowHideRotationTool();
void OnSetNorthUp();
void OnSetSouthUp();
void OnSetZenithUp();
void OnInvertField();
void OnMirrorField();
void OnRotateFieldCcw();
void OnRotateFieldCw();

// Pan directions of PanField.
enum PanDirection : int32_t { kPanUp, kPanDown, kPanLeft, kPanRight };
// One pan step: the centre moves by ViewParams.panStep of the plot; in North
// or South Up with no pole in the plot, Left and Right move only the RA.
void PanField(PanDirection direction);

// Faces a compass point (azimuth, degrees from north through east) with the
// centre at altitudeFraction x the field height above the horizon, or with
// lookUp the zenith; a wide Zenith Up view.
void FaceDirection(float azimuth, float altitudeFraction, bool lookUp);
