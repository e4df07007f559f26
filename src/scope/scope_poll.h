// The telescope position, the local sync correction, the position marker on
// the chart and the poll engine that keeps the position current.
//
// The application's idle handler calls StepScopePoll while the link is open;
// each call sends one command or checks once for its reply and never waits
// for the device, so the program stays responsive between steps.
//
// Globals (defined in scope_poll.cpp):
//   g_scopeRa, g_scopeDec        telescope position, seconds of time (0..86400) / arc seconds
//   g_scopeAz, g_scopeAlt        degrees (instrument angles for aligned encoder boxes)
//   g_encoderRawA/B              the last encoder counts as the box sent them
//   g_localSyncRa/Dec            where the last local sync was made (s / arc s)
//   g_localSyncOffsetRa/Dec      telescope minus chart there (s / arc s)
//   g_scopePollIntervalMs        ms between poll cycles (100..600)
//   g_scopePollLastTick          tick count when the last cycle ended
//   g_scopePollFailures          consecutive failed cycles
//   g_scopeMoving                direction of a running hand-control move, 0 none
//   g_scopeMoveStartRa/Dec       telescope position when the move started
// The marker position lives in g_scopeMarkerX/Y/Radius (settings/stored_settings.h).
#pragma once

#include <cstdint>

#include "scope/scope_link.h"

// Device types (GlobalParams.scopeType).
enum ScopeDeviceType : int32_t {
    kScopeMeadeLx200 = 0,
    kScopeAstroPhysics = 1,
    kScopeNexStar58 = 2,
    kScopeNexStarGt = 3,
    kScopeSkyCommander = 4,
    kScopeTangent = 5,
    kScopeBBox = 6,
    kScopeMicroGuider = 7,
    kScopeFileInterface = 8,
    kScopeServoCatArgo = 9,
    kScopeServoCatSkyComm = 10,
};

extern float g_scopeRa;
extern int32_t g_scopeDec;
extern float g_scopeAz;
extern float g_scopeAlt;
extern int32_t g_encoderRawA;
extern int32_t g_encoderRawB;
extern float g_localSyncRa;
extern int32_t g_localSyncDec;
extern float g_localSyncOffsetRa;
extern int32_t g_localSyncOffsetDec;
extern uint32_t g_scopePollIntervalMs;
extern uint32_t g_scopePollLastTick;
extern int32_t g_scopePollFailures;
extern int32_t g_scopeMoving;
extern float g_scopeMoveStartRa;
extern int32_t g_scopeMoveStartDec;
extern int32_t g_scopeReadoutWindowOpen;   // 1 while the readout window is open

// One step of a poll cycle.
struct ScopePollStep {
    int32_t code = 0;             // reply / command code
    bool sendsCommand = false;
    bool waitsForReply = false;
    uint32_t waitMs = 0;          // before the first check
    int32_t maxChecks = 0;        // incomplete checks tolerated in one cycle
    uint32_t checkIntervalMs = 0;
    int32_t sendRetries = 0;
    int32_t replyLength = 0;      // bytes; for a send step, the command's length
    const char* command = "";     // what a send step sends
};

// Fills the step table for a device type, sets g_scopePollLastTick to now
// and g_scopePollIntervalMs from the type's record (code x 100 + 100 ms).
void SetupScopePollSteps(int32_t deviceType);
// Ends the cycle: discards what is queued, step and check count to 0,
// g_scopePollLastTick to now.
void ResetScopePoll();
// One step of the poll; 1 when the cycle has just failed, else 0.
[[nodiscard]] int32_t StepScopePoll();
// Parses a poll reply in g_scopeReply; 0 when accepted.
[[nodiscard]] ScopeStatus ParseScopePollReply(int32_t code);
// The number of steps of the current table (tests).
int32_t ScopePollStepCount();
const ScopePollStep& ScopePollStepAt(int32_t index);

// 1 when the idle handler should poll: link idle and open, and the readout
// window open or the field marker on.
int32_t ScopePollWanted();

// Local sync correction of a position read from the telescope: within
// GlobalParams.localSyncRadius degrees of the sync point the offsets are
// subtracted (RA wrapped into 0..86400). The inverse adds them, for targets
// sent to the telescope.
void ApplyLocalSync(float* ra, int32_t* dec);
void ApplyInverseLocalSync(float* ra, int32_t* dec);

// Moves the marker to (g_scopeRa, g_scopeDec) by inverting the old and the
// new circle on the chart image, re-centring the chart first when the lock
// is on and the marker nears the edge.
void DrawScopeMarker();
// Inverts the stored circle once more (removing it); the position stays.
void EraseScopeMarker();
// The marker radius the options ask for, pixels (5 .. 7/10 of the chart height).
int32_t ScopeMarkerRadius();

// Clears the telescope's transient state (marker, poll, sync offsets).
void ResetScopeState();
