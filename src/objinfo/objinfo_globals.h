// Globals of object information: the open data boxes, what the pickers chose
// last, the go-to target and the observing-list lines the box writers
// prepare. Defined in objinfo_globals.cpp; ResetObjInfoGlobals() puts them
// back to their start-up values. User-interface thread only.
#pragma once

#include <cstdint>
#include <string>

#include "deepsky/dso_list_line.h"   // kListLineColumns, the deep-sky list lines
#include "scope/scope_commands.h"   // g_gotoTargetRa, g_gotoTargetDec

class CDataWin;

// Data-box kinds; each indexes g_dataBoxSettings, g_dataBoxWindows and kDataBoxFiles.
enum DataBoxKind : int32_t {
    kBoxDso = 0,
    kBoxStar = 1,
    kBoxDouble = 2,
    kBoxGcvs = 3,
    kBoxNsv = 4,
    kBoxUsno = 5,
    kBoxSolarSystem = 6,
    kBoxUserData = 7,
    kBoxKindCount = 8,
};

// The box text file of each kind, in the program folder.
extern const char* const kDataBoxFiles[kBoxKindCount];

// The open box window of each kind, null when none; the window clears its
// own slot when it is destroyed.
extern CDataWin* g_dataBoxWindows[kBoxKindCount];

// Selections of the pickers; -1 none.
inline constexpr int32_t kNebulaOutlineSlot = 5000;   // g_plottedDsos entry of a picked outline
extern int32_t g_pickedDsoIndex;        // index in g_plottedDsos, 5000 a nebula outline
// The identity word of the picked deep-sky object as it was when picked; its
// source (bits 0-1) and record number (bits 14-31) name the object the box
// shows. A redraw refills g_plottedDsos while the box stays open, so the box
// commands act on this word, not on the list entry. Valid while
// g_pickedDsoIndex is 0 or more.
extern uint32_t g_pickedDsoIdentity;
extern int32_t g_pickedNebulaOutline;   // index in g_nebulaLabels
extern int32_t g_pickedStarIndex;       // index in g_starList of a GSC star
extern int32_t g_catalogStarPicked;     // 1 when the star box shows a catalogue-file star
extern int32_t g_starBoxRa;             // the place of the star the star box shows: RA 0.01 s of time,
extern int32_t g_starBoxDec;            // Dec 0.1 arc second (written with the box)
extern int32_t g_pickedA2StarIndex;     // index in g_usnoList
extern int32_t g_ssPickKind;            // solar-system list code
extern int32_t g_ssPickIndex;

// The position located last (Locate Object, the view's double click) is the
// telescope's go-to target, g_gotoTargetRa / g_gotoTargetDec of
// scope/scope_commands.h (included here).

// The solar-system object the animation keeps centred (Lock on the Animation
// toolbar, the box's Lock button).
extern int16_t g_keepLockedObjectCentred;
extern int32_t g_ssBoxKind;          // locked object: 1 comet or asteroid, 3 planet
extern int32_t g_ssBoxIndex;

// Observing-list lines of the last star box (Add to Observing List); the
// sizes and the lines of the last deep-sky box are deepsky/dso_list_line.h
// (included here).
extern char g_singleStarListExtraLine[kStarListExtraLineBytes];
extern char g_singleStarListLine[kListLineColumns + 1];
// Observing-list lines of the last double-star box (designations, then
// data), and the one line of the last GCVS and NSV boxes.
extern char g_doubleStarListExtraLine[kStarListExtraLineBytes];
extern char g_doubleStarListLine[kListLineColumns + 1];
extern char g_variableListLine[kListLineColumns + 1];
extern char g_nsvListLine[kListLineColumns + 1];

// The file of the boxes' Append to File is g_dataBoxAppendFile (ui/ui_state.h).

void ResetObjInfoGlobals();
