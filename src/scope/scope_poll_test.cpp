/*
 * Runs the poll engine against a simulated mount on a virtual clock, and the marker against a real
 * image in memory. The poll tests open a simulated device, build its step table with
 * SetupScopePollSteps and let RunIdle play the idle handler, then read the position and the
 * failure count from the globals. The marker tests set the position directly and call
 * DrawScopeMarker, judging the result by dark pixels or by calls of the redraw hook. The move
 * limit test goes straight to the reply parser. Since these globals are shared, each test sets the
 * ones it depends on.
 */
#include <QImage>
#include <cstdio>
#include <cstring>

#include "chart/render_test_support.h"
#include "scope/lx200.h"
#include "scope/scope_reply.h"
#include "scope_test_support.h"

namespace {

class ScopePollTest : public ScopeFixture {
protected:
    void SetUp() override
    {
        ScopeFixture::SetUp();
        GlobalParams.handControl.highPrecision = 1;
        // The lengths include the closing '#' of the long formats that highPrecision selects.
        GlobalParams.handControl.raReplyLength = 9;
        GlobalParams.handControl.decReplyLength = 10;
        GlobalParams.scopeShowFieldMarker = 1;   // the poll runs for the marker
    }

    // Idle calls one virtual millisecond apart, as the idle handler makes
    // them: a new cycle only after the poll interval. Stops after ms or at
    // the first failed cycle when stopAtFailure is set; returns the time of
    // the last failure (0 none).
    uint32_t RunIdle(uint32_t ms, bool stopAtFailure)
    {
        uint32_t failedAt = 0;
        for (uint32_t i = 0; i < ms; ++i) {
            AdvanceVirtualClock(1);
            if (g_scopeLinked == 0 || ScopePollWanted() == 0)
                continue;
            // g_scopePollLastTick changes when a cycle ends and not between its steps. Once the
            // interval has passed, the steps of a cycle therefore run on successive milliseconds,
            // held back just by their own waits.
            if (VirtualNow() - g_scopePollLastTick < g_scopePollIntervalMs)
                continue;
            if (StepScopePoll() == 1) {
                failedAt = VirtualNow();
                if (stopAtFailure)
                    return failedAt;
            }
        }
        return failedAt;
    }
};

// Finds the latest write of the command, so that a time can be measured from the failed cycle and
// not from an earlier one. The result is 0 if the command was not sent.
uint32_t LastWriteTime(const FakeSerialTransport& port, const std::string& command)
{
    uint32_t at = 0;
    for (size_t i = 0; i < port.writes.size(); ++i)
        if (port.writes[i] == command)
            at = port.writeTimes[i];
    return at;
}

TEST_F(ScopePollTest, PositionFollowsTheMount)
{
    OpenSim(kScopeMeadeLx200, SimDevice::kLx200);
    sim_->raHours = 10.5;
    sim_->decDegrees = -20.25;
    SetupScopePollSteps(kScopeMeadeLx200);
    (void)RunIdle(2000, true);
    // This check tells a position that was really read from one left over after failed cycles.
    EXPECT_EQ(g_scopePollFailures, 0);
    EXPECT_FLOAT_EQ(g_scopeRa, 10.5f * 3600.0f);
    EXPECT_EQ(g_scopeDec, -(20 * 3600 + 15 * 60));
}

TEST_F(ScopePollTest, MissingDecReplyFailsAtThe26thCheck)
{
    FakeSerialTransport* port = OpenSim(kScopeMeadeLx200, SimDevice::kLx200);
    // The mount still answers the RA query, so the failure can come only from the wait for Dec.
    sim_->fault = SimFault::kNoDec;
    SetupScopePollSteps(kScopeMeadeLx200);
    const uint32_t failedAt = RunIdle(5000, true);
    ASSERT_NE(failedAt, 0u);
    // 50 ms before the first check, then 25 more checks 20 ms apart.
    EXPECT_EQ(failedAt - LastWriteTime(*port, "#:GD#"), 550u);
    EXPECT_EQ(g_scopePollFailures, 1);
}

TEST_F(ScopePollTest, ElevenFailedCyclesInARowEndTheLink)
{
    OpenSim(kScopeMeadeLx200, SimDevice::kLx200);
    sim_->fault = SimFault::kNoDec;
    SetupScopePollSteps(kScopeMeadeLx200);
    int32_t cycles = 0;
    // The limit of 20 cycles ends the loop should the failure count stop growing, for instance if
    // an answered RA query were to clear it.
    while (g_scopePollFailures <= 10 && cycles < 20) {
        ASSERT_NE(RunIdle(5000, true), 0u);
        ++cycles;
    }
    EXPECT_EQ(cycles, 11) << "more than ten consecutive failures, though every RA query was answered";
}

TEST_F(ScopePollTest, FailedSendsAndAGoodReplyResetTheCount)
{
    FakeSerialTransport* port = OpenSim(kScopeMeadeLx200, SimDevice::kLx200);
    SetupScopePollSteps(kScopeMeadeLx200);
    g_scopePollFailures = 4;
    // All three attempts of each send fail. The cycle then starts over, leaving the count at 4 for
    // the next part to clear.
    port->failWrite = true;
    EXPECT_EQ(RunIdle(3000, true), 0u) << "a failed send is not a failed cycle";
    EXPECT_EQ(g_scopePollFailures, 4);
    port->failWrite = false;
    (void)RunIdle(1000, true);
    EXPECT_EQ(g_scopePollFailures, 0);
}

TEST_F(ScopePollTest, ARejectedReplyCountsAsAFailedCycle)
{
    OpenSim(kScopeTangent, SimDevice::kLx200);
    FakeSerialTransport* port = FakeSerialTransport::Latest();
    // The text has the full 14 bytes that the wait step asks for but holds an 'x' among the
    // digits. The cycle therefore fails in the parser and not by running out of checks.
    port->SetResponder([](FakeSerialTransport& p, const std::string&) { p.Deliver("+00A2x\t-0012 \r", 5); });
    SetupScopePollSteps(kScopeTangent);
    EXPECT_NE(RunIdle(1000, true), 0u);
    EXPECT_EQ(g_scopePollFailures, 1);
}

TEST_F(ScopePollTest, LocalSyncAppliesOnlyWithinItsRadius)
{
    GlobalParams.localSyncRadius = 5.0f;
    g_localSyncRa = 100.0f;          // near 0 h
    g_localSyncDec = 0;
    g_localSyncOffsetRa = 120.0f;    // telescope reads 2 min of RA more than the chart
    g_localSyncOffsetDec = -60;
    struct Case {
        float ra;
        int32_t dec;
        float expectedRa;
        int32_t expectedDec;
    } cases[] = {
        {50.0f, 0, 86330.0f, 60},            // wraps below 0 h
        {3600.0f * 6, 0, 3600.0f * 6, 0},    // 90 degrees away: unchanged
    };
    for (const Case& c : cases) {
        // For the first case, 50 - 120 = -70 wraps to 86330 and 0 - (-60) gives 60. The inverse
        // starts on the far side of 0 h from the sync point, 170 s away, so it also checks that
        // the separation is measured across the wrap. It adds 120 to reach 86450, which wraps back
        // to 50.
        float ra = c.ra;
        int32_t dec = c.dec;
        ApplyLocalSync(&ra, &dec);
        EXPECT_FLOAT_EQ(ra, c.expectedRa);
        EXPECT_EQ(dec, c.expectedDec);
        ApplyInverseLocalSync(&ra, &dec);
        if (c.ra < 1000.0f) {
            EXPECT_FLOAT_EQ(ra, c.ra) << "the inverse undoes the correction";
        }
    }
}

class ScopeMarkerTest : public ScopePollTest {
protected:
    void SetUp() override
    {
        ScopePollTest::SetUp();
        render_test::ResetWithStyles(400, 300);
        // This discards the settings made by the parent's SetUp. The tests here call the marker
        // functions directly, so they do not need the options that make the poll run.
        GlobalParams = GlobalParamsRecord{};
        SetDefaultScopeDevices();
        ASSERT_TRUE(render_test::LayOut(6 * 3600.0f, 0, 10 * 3600.0f));
        g_chartImage = QImage(400, 300, QImage::Format_RGB32);
        // The white ground makes an inverted pixel black, which is what DarkPixels counts.
        g_chartImage.fill(Qt::white);
        g_scopeLinked = 1;
        g_chartMovedForScope = 0;
        GlobalParams.scopeMarkerDiameter = 20.0f;   // pixels
    }
    void TearDown() override
    {
        // The flag was set by hand without a port, so it is cleared before the parent's TearDown
        // runs.
        g_scopeLinked = 0;
        g_chartImage = QImage();
        ScopePollTest::TearDown();
    }
    static int DarkPixels()
    {
        int n = 0;
        for (int y = 0; y < g_chartImage.height(); ++y)
            for (int x = 0; x < g_chartImage.width(); ++x)
                n += qGray(g_chartImage.pixel(x, y)) < 128 ? 1 : 0;
        return n;
    }
};

TEST_F(ScopeMarkerTest, MarkerMovesByInvertingOldAndNewCircle)
{
    g_scopeRa = 6 * 3600.0f;
    g_scopeDec = 0;
    DrawScopeMarker();
    ASSERT_NE(g_scopeMarkerX, kNoScopeMarker);
    // The diameter of 20 is taken as pixels, giving a radius of 10. The outline of such a circle
    // is some 60 pixels long, so more than 40 dark ones show that it was really drawn.
    EXPECT_EQ(g_scopeMarkerRadius, 10);
    const int one = DarkPixels();
    EXPECT_GT(one, 40);
    g_scopeDec = 3600;   // one degree north
    DrawScopeMarker();
    // Equal counts need both halves of the move: a circle left behind would raise the number, and
    // a missing new one would bring it to 0.
    EXPECT_EQ(DarkPixels(), one) << "the old circle is gone, the new one drawn";
    EraseScopeMarker();
    EXPECT_EQ(DarkPixels(), 0);
}

TEST_F(ScopeMarkerTest, LockRecentresOnlyInsideTheMargin)
{
    GlobalParams.scopeLockField = 1;
    int redraws = 0;
    // A static variable can be used in a lambda without being captured, so the hook can count
    // through it.
    static int* counter = nullptr;
    counter = &redraws;
    g_scopeHooks.redrawChart = [] { ++*counter; };
    struct Case {
        int32_t margin;        // 0..5: 0 %, 5 %, .. 25 % of the chart
        float offsetDegrees;   // telescope east of the centre
        bool recentres;
    } cases[] = {
        {0, 4.0f, false},   // on the chart, no margin
        {5, 4.0f, true},    // in the outer quarter
        {5, 1.0f, false},
        {0, 30.0f, true},   // off the chart
    };
    for (const Case& c : cases) {
        // A re-centring moves the chart, so each case lays it out afresh around 6 h.
        ASSERT_TRUE(render_test::LayOut(6 * 3600.0f, 0, 10 * 3600.0f));
        // A stored marker at the same pixel would make DrawScopeMarker return early, and a set
        // g_chartMovedForScope would skip the re-centring.
        g_scopeMarkerX = g_scopeMarkerY = kNoScopeMarker;
        g_chartMovedForScope = 0;
        redraws = 0;
        GlobalParams.scopeRecentreMargin = c.margin;
        // One degree is 240 s of time on the equator, so 4 degrees east adds 960 s.
        g_scopeRa = 6 * 3600.0f + c.offsetDegrees * 240.0f;
        g_scopeDec = 0;
        DrawScopeMarker();
        EXPECT_EQ(redraws, c.recentres ? 1 : 0) << c.margin << " " << c.offsetDegrees;
        if (c.recentres) {
            EXPECT_FLOAT_EQ(g_chartCentreRa, g_scopeRa);
        }
    }
}

TEST_F(ScopeMarkerTest, RadiusLimits)
{
    // 4 pixels give a radius of 2, raised to 5; 20 give 10, which passes unchanged; 10000 give
    // 5000, cut to the share of the height.
    struct Case {
        float diameter;
        int32_t expected;   // at least 5, at most 7/10 of the chart height
    } cases[] = {{4.0f, 5}, {20.0f, 10}, {10000.0f, g_chartHeightPx * 7 / 10}};
    for (const Case& c : cases) {
        GlobalParams.scopeMarkerDiameter = c.diameter;
        EXPECT_EQ(ScopeMarkerRadius(), c.expected) << c.diameter;
    }
}

} // namespace

namespace {

TEST_F(ScopePollTest, MoveLimitStopsTheMoveAtTheChosenArcMinutes)
{
    struct Case {
        int32_t limitArcmin;
        const char* decReply;   // the position the move has reached
        bool stops;             // source: the limit is in arc minutes, the separation in arc seconds
    } cases[] = {
        {1, "+00*00:30#", false},
        {1, "+00*01:30#", true},
        {0, "+10*00:00#", false},   // no limit: runs until stopped
    };
    for (const Case& c : cases) {
        OpenSim(kScopeMeadeLx200, SimDevice::kLx200);
        GlobalParams.handControl.moveLimit = c.limitArcmin;
        g_scopeMoving = 1;
        g_scopeMoveStartRa = 0.0f;
        g_scopeMoveStartDec = 0;
        // RA equals that of the start, so the separation comes from the Dec reply alone: 30 arc
        // seconds is half a minute, below the limit of 1, and 90 is one and a half, above it.
        g_scopeRa = 0.0f;
        // The reply is placed in the buffer by hand and no poll runs, so what the mount receives
        // comes from the move limit and not from position queries.
        std::snprintf(g_scopeReply, sizeof g_scopeReply, "%s", c.decReply);
        g_scopeReplyLength = static_cast<int32_t>(std::strlen(g_scopeReply));
        // Code 4 is the Dec reply, the point at which the parser tests the move limit.
        ASSERT_EQ(ParseScopePollReply(4), kScopeOk);
        const bool stopped = !sim_->commands.empty() && sim_->commands.front() == "Q";
        EXPECT_EQ(stopped, c.stops) << c.decReply;
        // The stop must also clear the direction, or later replies would go on testing a move that
        // has ended.
        EXPECT_EQ(g_scopeMoving == 0, c.stops) << c.decReply;
        CloseScopeLink();
    }
}

} // namespace
