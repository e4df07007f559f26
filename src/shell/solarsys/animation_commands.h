// The Animation toolbar and menu commands: run forward and backward, step,
// stop, reset to the start time, the step size (table steps, the step button
// and Animation Parameters), the mode, the object lock and the trails.
//
// Reads and writes the animation clock of shell_state.h (g_animationRunning,
// g_lastAnimationTick, g_animationFrameCount, g_animationStartJd,
// g_keepLockedObjectCentred), g_animStep and its parts in ViewParams,
// ViewParams.animationMode, animShowTrails, animAutoUpdate, usePcClock and
// chartJd, and ChartState.orientationMode. The commands only set state; the
// continuous run belongs to RunIdleStep (animation.h).
#pragma once

#include <cstdint>
#include <string>

class CommandRegistry;

// Stop (32954) is kCmdStopAnimation of main_frame.h.
inline constexpr int32_t kCmdAnimationTrails = 3771;
inline constexpr int32_t kCmdAnimationParameters = 32821;
inline constexpr int32_t kCmdStepAnimationBackward = 32953;
inline constexpr int32_t kCmdRunAnimationForward = 32955;
inline constexpr int32_t kCmdRunAnimationBackward = 32956;
inline constexpr int32_t kCmdStepAnimationForward = 33131;
inline constexpr int32_t kCmdAnimationStepButton = 33132;
inline constexpr int32_t kCmdIncreaseAnimationStep = 33133;
inline constexpr int32_t kCmdDecreaseAnimationStep = 33134;
inline constexpr int32_t kCmdResetAnimationStart = 33136;
inline constexpr int32_t kCmdAnimationObjectLock = 33137;
inline constexpr int32_t kCmdAnimationMode = 33140;

// The step table, seconds: 1 minute to 365 days.
inline constexpr int32_t kAnimationStepTable[] = {60,      120,     300,     600,      1800,     3600,    7200,
                                                  21600,   43200,   86400,   172800,   432000,   864000,  1296000,
                                                  2592000, 5184000, 8640000, 15552000, 31536000};

// The step one place along the table from step: direction 1 up, -1 down.
// Down from 60 or less, and either way from above the last entry, leaves the
// step unchanged; a step between entries moves to the neighbour of the first
// entry not smaller than it.
int32_t NextAnimationStep(int32_t step, int32_t direction);

// g_animStep moved by NextAnimationStep, then split into days, hours,
// minutes and seconds (ViewParams.animationStepDays ... animStepSeconds).
void ChangeAnimationStep(int32_t direction);

// The step button's caption for a step in seconds: "59 sec", "1.0 min",
// "24.0 hr", "1.0 days".
std::string AnimationStepText(int32_t stepSeconds);
// Writes AnimationStepText(g_animStep) on the step button (when it exists).
void FormatAnimationStepText();

// The orientation the mode asks for: solar-system mode leaves Zenith Up for
// Free Rotation, sky mode returns to Zenith Up. Returns true when it changed
// (the Orientation toolbar is then refreshed).
bool SetOrientationForAnimationMode();

// Connects the commands above and the shell's animation hooks.
void ConnectAnimationCommands(CommandRegistry& registry);
