/*
 * Tests the idle handler and the clock following without a window, a telescope or real waiting.
 * The IdleTest fixture replaces the tick count and the shell hooks with globals that each test
 * sets, and Turn moves the fake time on before calling RunIdleStep. Results are read from the
 * chart time, the returned IdleResult and the hook counters. The last test replaces the local
 * clock instead and measures how far the chart centre moves against the horizon.
 */
#include "shell/animation.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "chart/coord_utils.h"
#include "platform/tick_count.h"
#include "settings/astro_time.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/shell_state.h"
#include "testsupport/globals_reset.h"
#include "ui/shell_hooks.h"

namespace {

uint32_t g_ticks = 0;
uint32_t Ticks() { return g_ticks; }

// The hooks are lambdas without captures, so their inputs and counters live in globals, and SetUp
// must zero them for each test.
int g_stopSent = 0;
int g_overlayPlacing = 0;
int g_linked = 0;
uint32_t g_pollLast = 0;
int g_pollSteps = 0;
int g_failures = 0;
int g_linkClosed = 0;
int g_dialogs = 0;

// Starts each test with a connected stop command and a telescope whose every poll fails, but with
// no link and no placement until the test sets them.
class IdleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, so that the hooks and settings filled in below are not reset again.
        ResetGlobalsForTest();
        g_ticks = 100000;
        SetTickSourceForTest(&Ticks);
        g_stopSent = g_overlayPlacing = g_linked = g_pollSteps = g_failures = g_linkClosed = g_dialogs = 0;
        g_pollLast = 0;
        registry_.Connect(kCmdStopAnimationId, [] { ++g_stopSent; });
        g_commandRegistry = &registry_;
        g_shellHooks.overlayPlacing = [] { return int32_t{g_overlayPlacing}; };
        g_shellHooks.scopeLinked = [] { return int32_t{g_linked}; };
        g_shellHooks.scopePollWanted = [] { return int32_t{1}; };
        g_shellHooks.scopePollLastTick = [] { return g_pollLast; };
        g_shellHooks.scopePollIntervalMs = [] { return uint32_t{300}; };
        // Each poll reports failure and raises the failure count, so n polls make n failures in a
        // row.
        g_shellHooks.stepScopePoll = [] {
            ++g_pollSteps;
            ++g_failures;
            return int32_t{1};
        };
        g_shellHooks.scopePollFailures = [] { return int32_t{g_failures}; };
        g_shellHooks.closeScopeLink = [] {
            ++g_linkClosed;
            // RunIdleStep asks for the link again after closing it, so the fake has to report it
            // gone.
            g_linked = 0;
        };
        g_shellHooks.showTerminatingLinkDialog = [] { ++g_dialogs; };
        // A static chart time and solar-system mode without trails: a step
        // only advances the clock (the redraw has no view to draw into).
        ViewParams.usePcClock = 0;
        ViewParams.chartJd = 2451545.0;
        ViewParams.animationMode = 1;
        ViewParams.animShowTrails = 0;
        // One hour per step, so n steps move chartJd by n/24 day.
        g_animStep = 3600;
    }
    void TearDown() override
    {
        SetTickSourceForTest(nullptr);
        // registry_ dies with the fixture, so the global pointer must not outlive it.
        g_commandRegistry = nullptr;
    }
    // One idle turn after enough time for a step.
    IdleResult Turn(int32_t count)
    {
        // Longer than the 300 ms poll interval, so a poll is due unless the test sets a recent
        // g_pollLast.
        g_ticks += 1000;
        return RunIdleStep(count);
    }
    CommandRegistry registry_;
};

TEST_F(IdleTest, LowIdleCountsDoNoWorkButKeepTheCountGrowing)
{
    g_animationRunning = 1;
    // Counts 0 to 2 ask for more calls because the animation runs, yet chartJd stays put.
    for (int32_t count = 0; count <= 2; ++count) {
        EXPECT_TRUE(Turn(count).again) << count;
    }
    EXPECT_DOUBLE_EQ(ViewParams.chartJd, 2451545.0);
    g_animationRunning = 0;
    EXPECT_FALSE(Turn(0).again);
    g_linked = 1;
    // The link alone is enough to ask for another call, and at count 1 it is not polled.
    EXPECT_TRUE(Turn(1).again);
    EXPECT_EQ(g_pollSteps, 0);
}

TEST_F(IdleTest, StopAfterFiveStepsSendsStopOnce)
{
    g_animationRunning = 1;
    GlobalParams.animStopEnabled = 1;
    GlobalParams.animStopFrames = 5;
    // The fifth turn brings the count to 5 and sends the stop. Turns six to eight count 6, 7 and
    // 8, which no longer match, and they still step because the fake handler only counts.
    for (int i = 0; i < 8; ++i)
        (void)Turn(3);
    EXPECT_EQ(g_stopSent, 1);
    EXPECT_NEAR(ViewParams.chartJd, 2451545.0 + 8.0 / 24.0, 1e-8) << "the stop command is not connected here";
}

TEST_F(IdleTest, LoopReturnsToTheStartTimeWithoutAStep)
{
    g_animationRunning = 1;
    GlobalParams.animLoopEnabled = 1;
    GlobalParams.animLoopFrames = 3;
    g_animationStartJd = 2451545.0;
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        (void)Turn(3);
        times.push_back(ViewParams.chartJd);
    }
    const double h = 1.0 / 24.0;
    // Three steps fill the count, the fourth turn restores the start time without stepping, and
    // the fifth steps from there.
    const std::vector<double> expected = {2451545.0 + h, 2451545.0 + 2 * h, 2451545.0 + 3 * h, 2451545.0,
                                          2451545.0 + h};
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], expected[i], 1e-8) << "turn " << i;
    // No start time: the count is reset and the step runs.
    g_animationStartJd = 0.0;
    // The limit is already reached, so this turn resets the count to 0, steps on from the current
    // time and counts 1.
    g_animationFrameCount = 3;
    (void)Turn(3);
    EXPECT_NEAR(ViewParams.chartJd, 2451545.0 + 2 * h, 1e-8);
    EXPECT_EQ(g_animationFrameCount, 1);
}

TEST_F(IdleTest, StepsNoMoreOftenThanTheDelayAndNotDuringAPlacement)
{
    // Runs backward, so each step subtracts an hour.
    g_animationRunning = -1;
    GlobalParams.animDelayMs = 5000;
    (void)Turn(3);   // 1000 ms after the start tick 0 is far more than 5000 since tick 0... (first step)
    const double afterFirst = ViewParams.chartJd;
    (void)Turn(4);   // 1000 ms later: not yet
    EXPECT_DOUBLE_EQ(ViewParams.chartJd, afterFirst);
    // 11000 ms have now passed since the first step, so only the placement can hold the next one
    // back.
    g_ticks += 10000;
    g_overlayPlacing = 1;
    EXPECT_FALSE(RunIdleStep(5).again) << "a placement stops all idle work";
    EXPECT_DOUBLE_EQ(ViewParams.chartJd, afterFirst);
    // The ticks have not moved. The refused turn left the last step's tick alone, so the overdue
    // step runs at once.
    g_overlayPlacing = 0;
    (void)RunIdleStep(6);
    EXPECT_NEAR(ViewParams.chartJd, afterFirst - 1.0 / 24.0, 1e-8);
}

TEST_F(IdleTest, PollWaitsOnATimerAndTheEleventhFailureEndsTheLink)
{
    g_linked = 1;
    // Turn adds 1000 before the call, so 100 of the 300 ms have passed and 200 remain.
    g_pollLast = g_ticks + 1000 - 100;   // 100 ms ago at the next turn
    const IdleResult early = Turn(3);
    EXPECT_FALSE(early.again) << "no spinning while the interval runs";
    EXPECT_EQ(early.wakeAfterMs, 200u);
    EXPECT_EQ(g_pollSteps, 0);
    for (int i = 0; i < 10; ++i) {
        g_pollLast = 0;
        // The link still stands after each of these failures, and that alone asks for another
        // call.
        EXPECT_TRUE(Turn(3).again);
    }
    EXPECT_EQ(g_pollSteps, 10);
    EXPECT_EQ(g_linkClosed, 0) << "ten failures in a row keep the link";
    g_pollLast = 0;
    // The eleventh failure exceeds the limit of 10. The link closes, no animation runs, and
    // nothing is left to call for.
    EXPECT_FALSE(Turn(3).again);
    EXPECT_EQ(g_dialogs, 1);
    EXPECT_EQ(g_linkClosed, 1);
}

TEST_F(IdleTest, FirstStepTakesTheChartOffThePcClock)
{
    ViewParams.usePcClock = 1;
    g_animationRunning = 1;
    (void)Turn(3);
    EXPECT_EQ(ViewParams.usePcClock, 0);
    // The test sets no clock of its own, so it can only check for a date well after the starting
    // value, which is noon on 1 January 2000.
    EXPECT_GT(ViewParams.chartJd, 2451545.0 + 365.0) << "the PC clock's time, then one step";
}

} // namespace

namespace {

LocalClockReading g_clock;
void FakeClock(LocalClockReading* now) { *now = g_clock; }

// Angle between two horizontal positions, arc seconds.
double HorizontalSeparationArcsec(float az1, float alt1, float az2, float alt2)
{
    const double d = 3.14159265358979323846 / 180.0;
    // The cosine of the azimuth difference makes 359.9 and 0.1 degrees lie 0.2 apart, not 359.8.
    const double c = std::sin(alt1 * d) * std::sin(alt2 * d) +
                     std::cos(alt1 * d) * std::cos(alt2 * d) * std::cos((az1 - az2) * d);
    // Rounding can lift the cosine of two equal directions just above 1, where acos would give
    // NaN.
    return std::acos(std::min(1.0, c)) / d * 3600.0;
}

TEST(RealTimeUpdate, TheCentreKeepsItsAltitudeAndAzimuthOverOneTimerStep)
{
    // This test has no fixture, so it resets the globals itself and puts the clock hook back at
    // its end.
    ResetGlobalsForTest();
    g_chartHooks.readLocalClock = FakeClock;
    ViewParams.animationMode = 0;
    ViewParams.animAutoUpdate = 1;
    ViewParams.usePcClock = 1;
    ViewParams.useDaylightSaving = 0;
    // The chart time of the previous step, and a centre 45 degrees up in the south-east.
    g_clock = LocalClockReading{.year = 2026, .month = 12, .day = 17, .hour = 21, .minute = 30, .second = 0};
    ViewParams.chartJd = JulianDateFromCalendar(2026, 12, 17, 21, 30, 0, 0, 0);
    float ra = 0.0f;
    int dec = 0;
    HorizontalToSky(&ra, &dec, ViewParams.chartJd, 135.0f, 45.0f);
    g_chartCentreRa = ra;
    g_chartCentreDec = dec;
    float az0 = 0.0f, alt0 = 0.0f;
    // The reference is computed from the stored centre rather than taken as 135 and 45, so the
    // rounding of the first conversion is not counted as drift.
    SkyToHorizontal(g_chartCentreRa, g_chartCentreDec, ViewParams.chartJd, &az0, &alt0);

    // One timer step later (60.5 s; the clock reads whole seconds).
    g_clock.minute = 31;
    g_clock.second = 0;
    FollowPcClock();
    EXPECT_NEAR(ViewParams.chartJd, JulianDateFromCalendar(2026, 12, 17, 21, 31, 0, 0, 0), 1e-9);
    float az1 = 0.0f, alt1 = 0.0f;
    SkyToHorizontal(g_chartCentreRa, g_chartCentreDec, ViewParams.chartJd, &az1, &alt1);
    // Tolerance: the declination is truncated to whole arc seconds.
    EXPECT_LT(HorizontalSeparationArcsec(az0, alt0, az1, alt1), 1.0)
        << "az " << az0 << " -> " << az1 << ", alt " << alt0 << " -> " << alt1;
    // The sky turns by about 15 arc minutes in this minute, so an unchanged right ascension would
    // mean the centre had not been carried along.
    EXPECT_NE(g_chartCentreRa, ra) << "the sky turned under the fixed horizon frame";
    g_chartHooks = ChartHooksRecord{};
}

} // namespace
