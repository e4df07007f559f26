// Locate Object: the name resolver and the command that centres the chart on
// the object found, makes it the go-to target and opens its data box. The
// Enter Object Designation dialog with its ten-entry history is
// ui/designation_dialog.h (included here).
//
// Reads and writes g_locateHistory and GlobalParams.findHistoryCount (saved
// with global.ovp), the chart centre and g_gotoTargetRa / g_gotoTargetDec.
#pragma once

#include <cstdint>

#include "ui/designation_dialog.h"   // the dialog, its history and g_enteredDesignation

class CommandRegistry;

// Field | Locate Object, the command this subsystem connects.
inline constexpr int32_t kCmdLocateObject = 32826;

// Resolves a name (at most 21 characters) to a J2000 position and the kind of
// data box of the object. Returns 1 when found. The rows, in order, on the
// normalised name: "VS" GCVS designation (when gcvs.bin is present), "NSV"
// number (when nsv.bin is present), "ADS" number (only its digits count; not
// found ends the search), SAO, HD, GSC (zone files only), PPM, HIP, TYC
// (a digit after a star prefix that finds nothing ends the search), common
// names, the auxiliary deep-sky file, deep-sky designations, Sun, Moon,
// planets and satellites, then the objects of the enabled user data files by
// their designation as typed (the first definition holding it).
[[nodiscard]] int32_t ResolveObjectName(const char* text, float* ra, int32_t* dec, int32_t* kind);

// The Locate Object command.
void LocateObjectByName();

// Connects the commands of object information (Locate Object, Locate Double).
void ConnectObjInfoCommands(CommandRegistry& registry);
