// The work that runs without a user action: the animation step, the idle
// handler's animation and telescope poll, and the timer's clock follow.
//
// Reads and writes the animation clock (shell_state.h), ViewParams.chartJd,
// usePcClock, animationMode, animShowTrails, ssShowLabels and the chart
// centre; GlobalParams.animDelayMs, animStop*/animLoop*; the tick count
// (platform/tick_count.h, injectable). Solar-system and telescope work goes
// through g_shellHooks.
#pragma once

#include <cstdint>

enum AnimationStepKind : int32_t {
    kStepFromIdle = 0,    // planets, comets and trail layers only when shown
    kStepFromTimer = 1,   // always recomputed and drawn
    kStepFromCommand = 2, // the step buttons: as the timer, comets drawn only when shown
};

// One animation step: the chart time advances by direction (1 forward, -1
// backward; the idle handler and the timer pass g_animationRunning) x
// g_animStep seconds; sky mode keeps the centre's altitude and azimuth,
// solar-system mode keeps the right ascension and declination (or follows
// the locked object) and, with trails, draws only the trail layers.
void AnimationStep(AnimationStepKind kind, int32_t direction);

// The timer's real-time sky: in sky mode with automatic update and the PC
// clock, the chart moves to the current time keeping the centre's altitude
// and azimuth, and is redrawn.
void FollowPcClock();

// What an idle call asks of the pump.
struct IdleResult {
    bool again = false;          // call again while the queue stays empty
    uint32_t wakeAfterMs = 0;    // >0: the telescope poll is due after this many ms
};

// The idle handler for idle count lCount: nothing for counts up to 2
// besides the answer; nothing at all while an overlay is placed; otherwise
// one animation step when due (with the loop and stop counting) and one
// telescope poll step when due. Instead of spinning until the poll interval
// has passed, it names the wait so the pump can sleep on a timer.
IdleResult RunIdleStep(int32_t lCount);

// Command that stops a running animation.
inline constexpr int32_t kCmdStopAnimationId = 32954;
// More consecutive failed poll cycles than this end the telescope link.
inline constexpr int32_t kMaxScopePollFailures = 10;
