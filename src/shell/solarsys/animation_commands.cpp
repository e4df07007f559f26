/*
 * Carries out the animation commands by changing shared state: g_animationRunning is 1 forward, -1
 * backward and 0 stopped. ConnectAnimationCommands must run first; it ties the command ids to the
 * functions here and hands three of them to other code as shell hooks. Starting or stepping first
 * leaves the computer clock and then fits the chart orientation to the mode. Run only prepares the
 * state, while Step calls AnimationStep itself. Toolbar refreshes go out as frame commands through
 * g_chartHooks, so the functions also work when no frame is connected.
 */
#include "shell/solarsys/animation_commands.h"

#include <QPushButton>
#include <cstdio>

#include "chart/projection.h"
#include "chart/render_pass.h"
#include "platform/modal_dialogs.h"
#include "platform/tick_count.h"
#include "settings/astro_time.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/animation.h"
#include "shell/chart_view.h"
#include "ui/command_registry.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"
#include "solarsys/animation_dialogs.h"
#include "solarsys/comet_file.h"
#include "solarsys/solar_bodies.h"
#include "ui/shell_hooks.h"
#include "ui/ui_helpers.h"

extern QPushButton* g_animStepButton;

namespace {

constexpr int32_t kSecondsPerMinute = 60;
constexpr int32_t kSecondsPerHour = 3600;
constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kTableSize = static_cast<int32_t>(sizeof(kAnimationStepTable) / sizeof(kAnimationStepTable[0]));
constexpr int32_t kLockedComet = 1;
constexpr int32_t kLockedPlanet = 3;
// Stands in for a Julian date where Stop asks for the chart time.
constexpr double kChartTime = -1.0;
// ResetStartTime takes a start time above 0 as remembered, so this negative value means there is
// none.
constexpr double kNoStartTime = -1.0;

const char kLockNeedsSolarMode[] = "Cannot execute request.\nAnimation mode is not set to Solar System.";

void SendFrameCommand(int32_t id)
{
    if (g_chartHooks.sendMainFrameCommand != nullptr)
        g_chartHooks.sendMainFrameCommand(id, 0);
}

void RefreshAnimationToolbar() { SendFrameCommand(kCmdRefreshAnimation); }

// The view shows the running direction's cursor; it reads the state itself.
void UpdateRunCursor()
{
    // The cast gives null both for no view and for a widget of another type, and either is
    // skipped.
    if (auto* view = dynamic_cast<COv5View*>(g_chartViewHwnd))
        view->UpdateViewCursor();
}

// A run or step that starts from the computer clock freezes the chart time
// at the clock's current minute.
void LeavePcClock()
{
    // Cleared even when the computer clock is not in use, so it comes before the early return.
    ViewParams.animAutoUpdate = 0;
    if (ViewParams.usePcClock == 0)
        return;
    ViewParams.usePcClock = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    ReadSystemDateTime(&year, &month, &day, &hour, &minute, &second, 0);
    // The seconds read are dropped: 10:15:42 becomes 10:15:00.
    ViewParams.chartJd = JulianDateFromCalendar(year, month, day, hour, minute, 0, 0, 0);
}

void StopRunning()
{
    g_animationRunning = 0;
    UpdateRunCursor();
}

// The same direction again stops the run; the opposite one reverses it without a stop between. A
// reversal also takes a new start time: begun at 2451545.0 and reversed at 2451546.0, a reset
// returns to 2451546.0.
void Run(int32_t direction)
{
    if (g_animationRunning == direction) {
        StopRunning();
    } else {
        // Must come before the start time is stored below, because it may replace chartJd with the
        // computer clock's time.
        LeavePcClock();
        g_animationRunning = direction;
        UpdateRunCursor();
        // Timing begins at this moment, so ticks from before the run do not count towards its
        // first step.
        g_lastAnimationTick = GetTickCount();
        g_animationFrameCount = 0;
        g_animationStartJd = ViewParams.chartJd;
        (void)SetOrientationForAnimationMode();
    }
    RefreshAnimationToolbar();
}

void Step(int32_t direction)
{
    if (g_animationRunning != 0)
        return;
    LeavePcClock();
    (void)SetOrientationForAnimationMode();
    AnimationStep(kStepFromCommand, direction);
}

// Keeps g_animationStartJd, so a reset after Stop can still return to the start. The recomputation
// below also happens when nothing was running.
void Stop()
{
    if (g_animationRunning != 0)
        StopRunning();
    // Layers that are hidden were not recomputed while running; bring them
    // to the chart time so that a data box or a later switch shows it.
    if (ViewParams.sunSelected == 0 && ViewParams.moonSelected == 0 && ViewParams.ssShowPlanets == 0)
        ComputePlanetPositions(kChartTime, 0, 0);
    if (ViewParams.ssShowComets == 0)
        ComputeCometPositions(kChartTime, 0, 0);
    RefreshAnimationToolbar();
}

// Uses up the remembered start: a second reset finds a negative value and leaves the chart time
// alone.
void ResetStartTime()
{
    if (g_animationRunning != 0)
        StopRunning();
    if (g_animationStartJd > 0.0) {
        ViewParams.chartJd = g_animationStartJd;
        g_animationStartJd = kNoStartTime;
        // Both sets of positions are brought to the restored time before RedrawChart, which would
        // otherwise draw them for the time just left.
        ComputePlanetPositions(ViewParams.chartJd, 0, 0);
        ComputeCometPositions(ViewParams.chartJd, 0, 0);
        g_chartMovedForScope = 1;
        ChartState.zenithUpRecompute = 1;
        RedrawChart();
    }
    RefreshAnimationToolbar();
}

// Unlocking works in either mode; only locking needs solar-system mode. Locking and trails exclude
// each other, and ToggleTrails keeps the other half of that rule.
void ToggleObjectLock()
{
    if (g_keepLockedObjectCentred != 0) {
        g_keepLockedObjectCentred = 0;
    } else if (ViewParams.animationMode == 0) {
        ShowMessageOk(kLockNeedsSolarMode);
        return;
    } else {
        g_keepLockedObjectCentred = 1;
        ViewParams.animShowTrails = 0;
    }
    RefreshAnimationToolbar();
}

void ToggleTrails()
{
    if (ViewParams.animShowTrails != 0) {
        // The stored trails are freed before the redraw, which still runs with the trail switch
        // on; the switch changes after it.
        FreeCometTrail();
        FreePlanetTrail();
        RedrawChart();
    }
    ViewParams.animShowTrails = ViewParams.animShowTrails != 0 ? 0 : 1;
    if (ViewParams.animShowTrails != 0)
        g_keepLockedObjectCentred = 0;
    RefreshAnimationToolbar();
}

void RunStepDialog()
{
    CAnimationDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    // OK has already stored the new g_animStep, so only the button's caption is left to update.
    if (RunModalDialog(dialog) == kDialogOk)
        FormatAnimationStepText();
}

void RunParametersDialog()
{
    // Stopped before the dialog opens, so the animation stays stopped after Cancel too.
    if (g_animationRunning != 0)
        StopRunning();
    CAnimationParametersDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    FormatAnimationStepText();
    RefreshAnimationToolbar();
    (void)SetOrientationForAnimationMode();
    RedrawChart();
}

// Returns 0 and leaves ra and dec untouched for an unknown kind or a planet index outside 0 to
// kSolarBodyCount - 1. A comet index is passed on unchecked to GetCometPosition, whose result is
// returned.
int32_t LockedObjectPosition(int32_t kind, int32_t index, float* ra, int32_t* dec)
{
    if (kind == kLockedComet)
        return GetCometPosition(index, ra, dec);
    if (kind == kLockedPlanet && index >= 0 && index < kSolarBodyCount) {
        *ra = g_solarBodies[index].ra;
        *dec = g_solarBodies[index].dec;
        return 1;
    }
    return 0;
}

}  // namespace

int32_t NextAnimationStep(int32_t step, int32_t direction)
{
    const int32_t last = kAnimationStepTable[kTableSize - 1];
    if (direction < 0) {
        if (step <= kAnimationStepTable[0] || step > last)
            return step;
        // Starts at 1 so that i - 1 stays inside the table; steps at or below the first entry have
        // already returned. From 100 the first entry not smaller is 120, so the result is 60.
        for (int32_t i = 1; i < kTableSize; ++i) {
            if (kAnimationStepTable[i] >= step)
                return kAnimationStepTable[i - 1];
        }
        return step;
    }
    if (step >= last)
        return step;
    for (int32_t i = 0; i < kTableSize; ++i) {
        // From 100 the first entry not smaller is 120, so the result is the one after it, 300.
        // From 20000000 it is the last entry, and the index is held there instead of passing the
        // end.
        if (kAnimationStepTable[i] >= step)
            return kAnimationStepTable[i + 1 < kTableSize ? i + 1 : kTableSize - 1];
    }
    return step;
}

void ChangeAnimationStep(int32_t direction)
{
    g_animStep = NextAnimationStep(g_animStep, direction);
    ViewParams.animationStepDays = g_animStep / kSecondsPerDay;
    // What is left after whole days gives the other parts. A step of 40000000 lies above the table
    // and stays unchanged: 462 days leave 83200 s, which is 23 h 6 min 40 s.
    const int32_t rest = g_animStep % kSecondsPerDay;
    ViewParams.animStepHours = rest / kSecondsPerHour;
    ViewParams.animStepMinutes = (rest % kSecondsPerHour) / kSecondsPerMinute;
    ViewParams.animStepSeconds = rest % kSecondsPerMinute;
}

std::string AnimationStepText(int32_t step)
{
    char text[64];
    // The unit is chosen from the unrounded seconds and the text is rounded afterwards, so 3599
    // reads "60.0 min" and 86399 reads "24.0 hr".
    if (step < kSecondsPerMinute)
        std::snprintf(text, sizeof text, "%d sec", step);
    else if (step < kSecondsPerHour)
        std::snprintf(text, sizeof text, "%.1f min", step / 60.0);
    else if (step > kSecondsPerDay - 1)
        std::snprintf(text, sizeof text, "%.1f days", step / 86400.0);
    else
        std::snprintf(text, sizeof text, "%.1f hr", step / 3600.0);
    return text;
}

void FormatAnimationStepText()
{
    if (g_animStepButton != nullptr)
        g_animStepButton->setText(QString::fromLatin1(AnimationStepText(g_animStep).c_str()));
}

bool SetOrientationForAnimationMode()
{
    const bool solarMode = ViewParams.animationMode != 0;
    int32_t wanted = ChartState.orientationMode;
    if (solarMode && ChartState.orientationMode == kZenithUp)
        wanted = kFreeRotation;
    else if (!solarMode && ChartState.orientationMode != kZenithUp)
        wanted = kZenithUp;
    // With nothing to change, neither the rotation nor the toolbar is touched.
    if (wanted == ChartState.orientationMode)
        return false;
    // Stored before the rotation update and the toolbar refresh, so both find the new mode.
    ChartState.orientationMode = wanted;
    if (wanted == kZenithUp)
        ChartState.zenithUpRecompute = 1;
    UpdateChartRotation();
    SendFrameCommand(kCmdRefreshOrientation);
    return true;
}

void ConnectAnimationCommands(CommandRegistry& r)
{
    g_shellHooks.formatAnimationStepText = FormatAnimationStepText;
    // RecomputeSolarSystem reaches the comets through this hook.
    g_shellHooks.computeCometPositions = ComputeCometPositions;
    g_shellHooks.lockedObjectPosition = LockedObjectPosition;

    r.Connect(kCmdRunAnimationForward, [] { Run(1); });
    r.Connect(kCmdRunAnimationBackward, [] { Run(-1); });
    r.Connect(kCmdStepAnimationForward, [] { Step(1); });
    r.Connect(kCmdStepAnimationBackward, [] { Step(-1); });
    r.Connect(kCmdStopAnimation, Stop);
    r.Connect(kCmdResetAnimationStart, ResetStartTime);
    r.Connect(kCmdIncreaseAnimationStep, [] {
        ChangeAnimationStep(1);
        FormatAnimationStepText();
    });
    r.Connect(kCmdDecreaseAnimationStep, [] {
        ChangeAnimationStep(-1);
        FormatAnimationStepText();
    });
    r.Connect(kCmdAnimationStepButton, RunStepDialog);
    r.Connect(kCmdAnimationParameters, RunParametersDialog);
    r.Connect(kCmdAnimationMode, [] {
        // Changes only the flag; the orientation follows at the next run, step or accepted
        // Animation Parameters.
        ViewParams.animationMode = ViewParams.animationMode != 0 ? 0 : 1;
        RefreshAnimationToolbar();
    });
    r.Connect(kCmdAnimationObjectLock, ToggleObjectLock);
    r.Connect(kCmdAnimationTrails, ToggleTrails);
}
