// The LX200 command set (Meade LX200, device type 0, and AstroPhysics GTO,
// type 1): the connect handshake, reading the position, the goto to the
// chart centre and stopping a slew, with the command texts they send.
//
// Reads and writes GlobalParams.handControl (formats learnt from the mount),
// g_scopeRa/g_scopeDec, g_scopeLastError, g_scopeMoving, g_lx200AckChar.
#pragma once

#include <cstdint>
#include <string>

#include "scope/scope_link.h"

// The rate commands Guide, Center, Find and Slew of the mount in use.
extern char g_moveRateCommands[4][11];

// Handshake results.
enum Lx200Handshake : int32_t {
    kHandshakeOk = 0,
    kHandshakeFailed = 1,   // the user was told why
};

// The connect handshake: learns the coordinate format (switching a short
// mount to long with "#:U#" once), sets the rate, focus speed and tracking.
[[nodiscard]] Lx200Handshake HandshakeLx200();

// Reads the position with "#:GR#" and "#:GD#"; with report set a failure
// shows "Error getting coordinates..." with the code and the reply. Returns
// the exchange code (0 success).
[[nodiscard]] ScopeStatus GetScopeRaDec(int32_t report);

// The Set RA and Set Dec commands for a target (RA 0.01 s of time, Dec 0.1
// arc second). Long format "#:Sr HH:MM:SS#", "#:Sd sDD*MM:SS#"; short
// "#:Sr HH:MM.T#", "#:Sd sDD*MM#" with the minutes rounded. Minutes that
// round up to 60 carry into the hours or degrees.
std::string FormatSetRaCommand(int32_t raCentis, bool longFormat);
std::string FormatSetDecCommand(int32_t decDecis, bool longFormat, char degreeSeparator, char minuteSeparator);

// Sends the target's Set RA and Set Dec (after the inverse local sync); a
// failure shows "Set RA Error, code = %s%d" or the Dec one. 0 or the code.
[[nodiscard]] ScopeStatus SendLx200Target(float ra, int32_t dec, const char* errorPrefix);

// Sends the target's Set RA, Set Dec and "#:MS#" (types 0 and 1). ra in
// seconds of time, dec in arc seconds, before the inverse local sync.
// errorPrefix goes before the code in "Set RA Error, code = %s%d".
// Returns 0 or the failing code (shown to the user already).
[[nodiscard]] ScopeStatus SlewLx200To(float ra, int32_t dec, const char* errorPrefix);

// Slews types 0 and 1 to the chart centre, refusing a target more than one
// degree below the horizon.
void SlewGotoScope();
// Centres the chart on the telescope (types 0 and 1).
void ShowGotoScopeField();
// Centres the chart on g_scopeRa/g_scopeDec and redraws it; the chart then
// counts as not moved away from the telescope.
void CentreChartOnScope();
// True when g_scopeRa/g_scopeDec lie on the sky (RA 0-86400 s, Dec within
// +-90 degrees); otherwise shows "Coordinates are invalid." and returns false.
[[nodiscard]] bool ScopeCoordinatesValid();
// Stops any motion (types 0, 1 and 9); clears g_scopeMoving.
void StopScopeSlew();
