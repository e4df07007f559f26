/*
 * Advances the chart time and redraws, either in fixed steps or by following the PC clock.
 * RunIdleStep decides from tick counts when a step is due, lets AnimationStep do it, and then
 * gives the telescope poll its turn. AnimationStep clears usePcClock, and FollowPcClock does
 * nothing without that flag, so the first step ends the following. Both work on ViewParams.chartJd
 * and the chart centre, and in sky mode both must read the centre's horizontal position before
 * they change the time.
 */
#include "shell/animation.h"

#include "chart/coord_utils.h"
#include "chart/field_navigation.h"
#include "chart/render_pass.h"
#include "platform/tick_count.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/chart_view.h"
#include "ui/command_registry.h"
#include "shell/main_caption.h"
#include "shell/shell_state.h"
#include "ui/shell_hooks.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Values of g_ssBoxKind that AnimationStep can keep centred; other kinds leave the centre alone.
constexpr int32_t kLockedComet = 1;
constexpr int32_t kLockedPlanet = 3;

// The chart time from the PC clock: local time to UT, seconds dropped.
double PcClockJulianDate()
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    ReadSystemDateTime(&year, &month, &day, &hour, &minute, &second, 0);
    // A reading of 21:30:45 is passed on as 21:30:00, so calls within one minute give the same
    // chart time.
    return JulianDateFromCalendar(year, month, day, hour, minute, 0, 0, 0);
}

} // namespace

void AnimationStep(AnimationStepKind kind, int32_t direction)
{
    // The first step starts from the clock's present time, not from whatever chartJd held.
    // Clearing the flag also keeps FollowPcClock from overwriting the stepped time.
    if (ViewParams.usePcClock != 0) {
        ViewParams.usePcClock = 0;
        ViewParams.chartJd = PcClockJulianDate();
    }
    const bool skyMode = ViewParams.animationMode == 0;
    float azimuth = 0.0f, altitude = 0.0f;
    // Must run before chartJd changes: this is the direction the view has to keep.
    if (skyMode)
        SkyToHorizontal(g_chartCentreRa, g_chartCentreDec, ViewParams.chartJd, &azimuth, &altitude);
    // g_animStep is in seconds and chartJd in days: 3600 with direction -1 moves the chart back by
    // 1/24 day.
    ViewParams.chartJd += static_cast<double>(direction) * static_cast<double>(g_animStep) / kSecondsPerDay;
    UpdateMainCaption();
    const int32_t trails = (!skyMode && ViewParams.animShowTrails != 0) ? 1 : 0;
    // Only idle steps skip hidden bodies; the other kinds compute planets and comets even when
    // they are not shown.
    const bool always = kind != kStepFromIdle;
    const bool planets = always || ViewParams.sunSelected != 0 || ViewParams.moonSelected != 0
                         || ViewParams.ssShowPlanets != 0;
    const bool comets = always || ViewParams.ssShowComets != 0;
    if (planets && g_shellHooks.computePlanetPositions != nullptr)
        g_shellHooks.computePlanetPositions(ViewParams.chartJd, trails);
    if (comets && g_shellHooks.computeCometPositions != nullptr)
        g_shellHooks.computeCometPositions(ViewParams.chartJd, 0, trails);
    if (skyMode) {
        float ra = 0.0f;
        int dec = 0;
        // The kept direction is turned back into a sky position at the new time, so the stars move
        // through a fixed horizon view.
        HorizontalToSky(&ra, &dec, ViewParams.chartJd, azimuth, altitude);
        SetChartCentre(ra, dec);
        ChartState.zenithUpRecompute = 1;
        RedrawChart();
    } else if (trails != 0) {
        // Labels are switched off while the trail layers are drawn, so a label is not left at
        // every step, and the user's setting is put back afterwards.
        const int16_t labels = ViewParams.ssShowLabels;
        ViewParams.ssShowLabels = 0;
        if (planets)
            DrawSingleChartLayer(kSingleSunMoonPlanets);
        if (comets && (kind != kStepFromCommand || ViewParams.ssShowComets != 0))
            DrawSingleChartLayer(kSingleComets);
        ViewParams.ssShowLabels = labels;
    } else {
        if (g_keepLockedObjectCentred != 0 && g_shellHooks.lockedObjectPosition != nullptr) {
            float ra = 0.0f;
            int32_t dec = 0;
            const bool known = g_shellHooks.lockedObjectPosition(g_ssBoxKind, g_ssBoxIndex, &ra, &dec) != 0;
            // A negative right ascension rules out centring on a planet, while a comet is followed
            // whenever the hook reports its position as known.
            if (known && (g_ssBoxKind == kLockedComet || (g_ssBoxKind == kLockedPlanet && ra >= 0.0f))) {
                SetChartCentre(ra, dec);
                ChartState.zenithUpRecompute = 1;
            }
        }
        RedrawChart();
    }
}

void FollowPcClock()
{
    if (ViewParams.animationMode != 0 || ViewParams.animAutoUpdate == 0 || ViewParams.usePcClock == 0)
        return;
    // The centre's altitude and azimuth at the previous chart time (set at
    // the last step or when the view was loaded), carried to the new time:
    // taking both at "now" would leave the sky position fixed and let the
    // field drift across the horizon frame.
    float azimuth = 0.0f, altitude = 0.0f;
    SkyToHorizontal(g_chartCentreRa, g_chartCentreDec, ViewParams.chartJd, &azimuth, &altitude);
    ViewParams.chartJd = PcClockJulianDate();
    float ra = 0.0f;
    int dec = 0;
    HorizontalToSky(&ra, &dec, ViewParams.chartJd, azimuth, altitude);
    SetChartCentre(ra, dec);
    if (g_shellHooks.computePlanetPositions != nullptr)
        g_shellHooks.computePlanetPositions(-1.0, 0);
    if (g_shellHooks.computeCometPositions != nullptr)
        g_shellHooks.computeCometPositions(-1.0, 1, 0);
    ChartState.zenithUpRecompute = 1;
    RedrawChart();
}

IdleResult RunIdleStep(int32_t lCount)
{
    IdleResult result;
    // Read once for the poll decision below; the final answer asks again because the poll may
    // close the link.
    const bool linked = g_shellHooks.scopeLinked != nullptr && g_shellHooks.scopeLinked() != 0;
    if (lCount > 2) {
        if (OverlayPlacementActive())
            return result;   // the placement owns the mouse and keys; nothing advances
        const uint32_t now = GetTickCount();
        if (g_animationRunning != 0 && now - g_lastAnimationTick > GlobalParams.animDelayMs) {
            // Stamped before the work, so the delay runs from the start of one step to the start
            // of the next.
            g_lastAnimationTick = now;
            bool stepped = true;
            // Checked before stepping: with animLoopFrames at 3, three turns step and the fourth
            // goes back to the start time.
            if (GlobalParams.animLoopEnabled != 0 && g_animationFrameCount >= GlobalParams.animLoopFrames) {
                g_animationFrameCount = 0;
                if (g_animationStartJd > 0.0) {
                    ViewParams.chartJd = g_animationStartJd;
                    if (g_shellHooks.computePlanetPositions != nullptr)
                        g_shellHooks.computePlanetPositions(ViewParams.chartJd, 0);
                    if (g_shellHooks.computeCometPositions != nullptr)
                        g_shellHooks.computeCometPositions(ViewParams.chartJd, 0, 0);
                    g_chartMovedForScope = 1;
                    ChartState.zenithUpRecompute = 1;
                    RedrawChart();
                    // The jump back takes the place of this turn's step. Without a positive start
                    // time only the count is reset and the step goes ahead.
                    stepped = false;
                }
            }
            if (stepped) {
                AnimationStep(kStepFromIdle, g_animationRunning);
                // Stop and loop share one frame count. The else keeps a step from being counted
                // twice when both are on.
                if (GlobalParams.animStopEnabled != 0) {
                    ++g_animationFrameCount;
                    // Equality sends the command once as the count passes the limit; later steps
                    // of the same run, with higher counts, do not repeat it.
                    if (g_animationFrameCount == GlobalParams.animStopFrames && g_commandRegistry != nullptr)
                        (void)g_commandRegistry->Dispatch(kCmdStopAnimationId);
                } else if (GlobalParams.animLoopEnabled != 0) {
                    ++g_animationFrameCount;
                }
            }
        }
        const bool pollWanted = linked && g_shellHooks.scopePollWanted != nullptr && g_shellHooks.scopePollWanted() != 0;
        if (pollWanted) {
            const uint32_t last = g_shellHooks.scopePollLastTick != nullptr ? g_shellHooks.scopePollLastTick() : 0;
            const uint32_t interval =
                g_shellHooks.scopePollIntervalMs != nullptr ? g_shellHooks.scopePollIntervalMs() : 0;
            // Unsigned subtraction stays right when the tick count wraps: last 4294967196 and now
            // 100 give 200 ms.
            const uint32_t elapsed = GetTickCount() - last;
            if (elapsed < interval) {
                // A link alone does not ask for another call here, otherwise the pump would spin
                // until the poll is due. With an interval of 300 and 100 ms elapsed, it may sleep
                // for 200.
                result.again = g_animationRunning != 0;
                result.wakeAfterMs = interval - elapsed;
                return result;
            }
            const int32_t failed = g_shellHooks.stepScopePoll != nullptr ? g_shellHooks.stepScopePoll() : 0;
            // Read after the poll step, so the count can include the failure just reported.
            const int32_t failures =
                g_shellHooks.scopePollFailures != nullptr ? g_shellHooks.scopePollFailures() : 0;
            if (failed == 1 && failures > kMaxScopePollFailures) {
                if (g_shellHooks.showTerminatingLinkDialog != nullptr)
                    g_shellHooks.showTerminatingLinkDialog();
                if (g_shellHooks.closeScopeLink != nullptr)
                    g_shellHooks.closeScopeLink();
            }
        }
    }
    // A link closed just above no longer counts, so the idle calls can end unless an animation
    // runs.
    const bool stillLinked = g_shellHooks.scopeLinked != nullptr && g_shellHooks.scopeLinked() != 0;
    result.again = stillLinked || g_animationRunning != 0;
    return result;
}
