// The Scope menu commands: choosing the interface, Comm Setup, Options,
// Connect and Disconnect, Slew To Object, Show Scope Field, Confirm Syncs and the
// "Stop Slew" hot key.
//
// The shell connects each entry of ScopeCommandTable to its command id; a
// command of an interface not built here is left out of the table, so the
// registry keeps it greyed.
//
// Globals: g_commSetupDone (1 once Comm Setup was confirmed for the type
// chosen last), g_scopeAligned (1 while positions can be computed),
// g_gotoTargetRa/Dec.
#pragma once

#include <cstdint>
#include <vector>

extern int32_t g_commSetupDone;
extern int32_t g_scopeAligned;
// The go-to target: the position located last (Locate Object, the view's
// double click), set by object information.
extern float g_gotoTargetRa;            // seconds of time, J2000, 0-86400
extern int32_t g_gotoTargetDec;         // arc seconds, J2000

struct ScopeCommandEntry {
    int32_t id;
    void (*handler)();
};

// Every Scope menu command this subsystem handles.
const std::vector<ScopeCommandEntry>& ScopeCommandTable();

// Removes the check mark from all eleven interface items.
void UncheckScopeTypeItems();
// Checks the item of a device type alone.
void SelectScopeTypeCheckMark(int32_t type);

// 1 when Connect supports the device type in this version.
int32_t ScopeTypeSupported(int32_t type);

// The handlers (also run by tests).
void OnScopeInterface(int32_t type);
void OnCommSetup();
void OnConnect();
void OnDisconnect();
void OnSlewToObject();
void OnShowScopeField();
void OnStopSlew();
void OnConfirmSyncs();
void OnScopeOptions();
void OnEncoderSetup();
void OnStarAlignment();
void OnReAlign();
void OnLocalSync();
void OnSkyCommanderUpload();
