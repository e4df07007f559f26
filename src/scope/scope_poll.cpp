/*
 * Keeps the telescope position current by running a table of send and wait steps, one per call,
 * and shows that position as an inverted circle on the chart. SetupScopePollSteps fills the table
 * for a device type and must run before StepScopePoll can do anything. A send step writes a query;
 * the wait step after it checks for the reply and hands it to ParseScopePollReply by code. The
 * parser stores the position in the globals, corrects it by the local sync offsets and has the
 * marker redrawn. A cycle ends through ResetScopePoll, which also restarts the poll interval, and
 * failed cycles are counted until a whole cycle succeeds.
 */
#include "scope/scope_poll.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/chart_layers.h"
#include "chart/coord_utils.h"
#include "chart/field_navigation.h"
#include "chart/projection.h"
#include "platform/device_context.h"
#include "platform/tick_count.h"
#include "scope/encoders.h"
#include "scope/lx200.h"
#include "scope/readout_window.h"
#include "scope/scope_commands.h"
#include "scope/scope_hooks.h"
#include "scope/scope_reply.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"

float g_scopeRa = 0.0f;
int32_t g_scopeDec = 0;
float g_scopeAz = 0.0f;
float g_scopeAlt = 0.0f;
int32_t g_encoderRawA = 0;
int32_t g_encoderRawB = 0;
float g_localSyncRa = 0.0f;
int32_t g_localSyncDec = 0;
float g_localSyncOffsetRa = 0.0f;
int32_t g_localSyncOffsetDec = 0;
uint32_t g_scopePollIntervalMs = 200;
uint32_t g_scopePollLastTick = 0;
int32_t g_scopePollFailures = 0;
int32_t g_scopeMoving = 0;
float g_scopeMoveStartRa = 0.0f;
int32_t g_scopeMoveStartDec = 0;
int32_t g_scopeReadoutWindowOpen = 0;

namespace {

// The longest cycle, RA and Dec each with a send and a wait. A device type with more steps needs a
// larger value, since the table is filled without a bounds check.
constexpr int kMaxPollSteps = 4;
constexpr int32_t kSecondsPerDay = 86400;
constexpr uint32_t kCheckIntervalMs = 20;
constexpr int32_t kSendRetries = 3;
constexpr int32_t kMinMarkerRadius = 5;

ScopePollStep g_steps[kMaxPollSteps];
int32_t g_stepCount = 0;
int32_t g_step = 0;
// Counts checks that found the reply incomplete. It is cleared when a cycle ends, not between
// steps, so the waits of one cycle share it.
int32_t g_checks = 0;
uint32_t g_stepTick = 0;
uint32_t g_checkTick = 0;

ScopePollStep SendStep(int32_t code, const char* command)
{
    ScopePollStep s;
    s.code = code;
    s.sendsCommand = true;
    s.sendRetries = kSendRetries;
    s.checkIntervalMs = kCheckIntervalMs;
    // The pointer is kept, not the text, so the command must outlive the table; string literals
    // do.
    s.command = command;
    s.replyLength = static_cast<int32_t>(std::strlen(command));
    return s;
}

ScopePollStep WaitStep(int32_t code, int32_t replyLength, uint32_t waitMs, int32_t maxChecks)
{
    ScopePollStep s;
    s.code = code;
    s.waitsForReply = true;
    s.waitMs = waitMs;
    s.maxChecks = maxChecks;
    s.checkIntervalMs = kCheckIntervalMs;
    s.sendRetries = kSendRetries;
    // The lengths can come from the settings. The clamp keeps a wait from asking for no bytes or
    // for more than a reply may hold.
    s.replyLength = std::clamp(replyLength, 1, kScopeReplyMax);
    return s;
}

bool SendPollCommand(const ScopePollStep& s)
{
    // The poll never waits for the device: what is still queued is dropped
    // at once and the command goes out straight away.
    const int32_t count = SetScopeCommand(s.command);
    // sendRetries is the total number of attempts, not the extra ones. Each attempt drains again,
    // so that old input is not taken for the answer to this command.
    for (int32_t i = 0; i < s.sendRetries; ++i)
        if (DrainScopePortNow() == kScopeOk && WriteScopePort(g_scopeCommand, count) == kScopeOk)
            return true;
    return false;
}

void ResetWithBusy()
{
    ScopeBusyScope busy;
    ResetScopePoll();
}

// Stops a hand-control move once the telescope has gone the chosen limit:
// the separation is in arc seconds, the limit in arc minutes.
void ApplyMoveLimit()
{
    const int32_t limit = GlobalParams.handControl.moveLimit;
    // A limit of 0 or less lets the move run until it is stopped by other means.
    if (g_scopeMoving == 0 || limit <= 0)
        return;
    float separation = 0.0f;
    AngularSeparation(g_scopeMoveStartRa, static_cast<float>(g_scopeMoveStartDec), g_scopeRa,
                      static_cast<float>(g_scopeDec), &separation);
    // With a limit of 1, a separation of 90 arc seconds gives 1.5 and stops the move, while 30
    // gives 0.5 and lets it go on.
    if (separation / 60.0f >= static_cast<float>(limit))
        StopScopeSlew();
}

void ShowPosition()
{
    if (GlobalParams.scopeShowFieldMarker != 0)
        DrawScopeMarker();
}

bool FiniteIn(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// Inverting the same circle twice restores the pixels, so this both draws and removes the marker.
// That works only if position and radius are the same both times.
void InvertCircle(int32_t x, int32_t y, int32_t r)
{
    if (g_chartImage.isNull())
        return;
    {
        // The inner block ends the drawing on the image before the image is presented below.
        DeviceContext dc(&g_chartImage);
        dc.SetViewportOrg(ChartState.plotLeft, ChartState.plotTop);
        dc.SelectPen(SolidPen(1, kPaletteBlack));
        dc.SelectBrush(kNullBrush);
        dc.SetROP2(kRopNot);
        // Equal start and end points give a full circle, and the extra 1 makes the box 2r + 1
        // pixels wide, centred on x.
        dc.Arc(x - r, y - r, x + r + 1, y + r + 1, x - r, y, x - r, y);
    }
    if (g_chartLayerHooks.presentChartImage != nullptr) {
        // The drawing is relative to the plot area but the presented rectangle is in image pixels,
        // hence the added plot origin. It leaves one pixel of margin around the circle: for r = 10
        // the sides are 23 pixels.
        const int32_t left = ChartState.plotLeft + x - r - 1;
        const int32_t top = ChartState.plotTop + y - r - 1;
        g_chartLayerHooks.presentChartImage(left, top, left + 2 * r + 3, top + 2 * r + 3);
    }
}

bool MarkerStored() { return g_scopeMarkerX != kNoScopeMarker && g_scopeMarkerY != kNoScopeMarker; }

} // namespace

void SetupScopePollSteps(int32_t type)
{
    const HandControlRecord& hc = GlobalParams.handControl;
    // The fallback lengths fit the long formats with their closing '#': "12:34:56#" has 9 bytes
    // and "+45*30:15#" has 10.
    const int32_t raLen = hc.raReplyLength > 0 ? hc.raReplyLength : 9;
    const int32_t decLen = hc.decReplyLength > 0 ? hc.decReplyLength : 10;
    g_stepCount = 0;
    auto add = [](const ScopePollStep& s) { g_steps[g_stepCount++] = s; };
    switch (type) {
    case kScopeMeadeLx200:
    case kScopeAstroPhysics: {
        // Gives codes 1 to 4 or 5 to 8. The parser pairs them (2 with 6, 4 with 8), so a new base
        // needs matching cases there.
        const int32_t base = type == kScopeMeadeLx200 ? 1 : 5;
        add(SendStep(base, "#:GR#"));
        add(WaitStep(base + 1, raLen, 50, 25));
        add(SendStep(base + 2, "#:GD#"));
        add(WaitStep(base + 3, decLen, 50, 25));
        break;
    }
    case kScopeNexStar58:
        add(SendStep(9, "?"));
        // Code 10 has no case of its own in the parser, so one byte of whatever value lets the
        // cycle go on to the position query.
        add(WaitStep(10, 1, 50, 25));
        add(SendStep(11, "E"));
        add(WaitStep(12, 4, 50, 25));
        break;
    case kScopeNexStarGt:
        add(SendStep(13, "E"));
        add(WaitStep(14, 10, 50, 25));
        break;
    case kScopeTangent:
    case kScopeBBox:
    case kScopeMicroGuider: {
        // The wait step takes the next code, so the replies are parsed as 16, 18 or 22, which
        // share one case.
        const int32_t code = type == kScopeTangent ? 15 : type == kScopeBBox ? 17 : 21;
        add(SendStep(code, "Q"));
        add(WaitStep(code + 1, 14, 40, 25));
        break;
    }
    case kScopeSkyCommander:
    case kScopeServoCatArgo:
    case kScopeServoCatSkyComm:
        add(SendStep(19, "\r"));
        add(WaitStep(20, 16, 40, 50));
        break;
    default:
        // The step neither sends nor waits, so StepScopePoll returns 0 without moving on. It also
        // keeps the step count above zero.
        add(ScopePollStep{});   // the file interface: a step that does nothing
        break;
    }
    g_step = 0;
    g_checks = 0;
    g_scopePollLastTick = GetTickCount();
    // An unknown type keeps code 1, which is 200 ms. The clamp to 0..5 keeps the interval within
    // 100..600 ms.
    int32_t code = 1;
    if (type >= 0 && type < kScopeDeviceTypes)
        code = std::clamp(g_scopeDeviceSettings[type].option40, 0, 5);
    g_scopePollIntervalMs = static_cast<uint32_t>(code * 100 + 100);
}

int32_t ScopePollStepCount() { return g_stepCount; }

const ScopePollStep& ScopePollStepAt(int32_t index)
{
    // A static empty step gives an index out of range something that outlives the call, as the
    // result is a reference.
    static const ScopePollStep kNone{};
    return index >= 0 && index < g_stepCount ? g_steps[index] : kNone;
}

void ResetScopePoll()
{
    // The reset also works with no port open; the step, count and tick are then still set.
    if (g_scopePort != nullptr)
        (void)DrainScopePortNow();
    g_step = 0;
    g_checks = 0;
    g_scopePollLastTick = GetTickCount();
}

int32_t StepScopePoll()
{
    if (g_scopeLinked == 0 || g_stepCount == 0)
        return 0;
    if (g_step < 0 || g_step >= g_stepCount)
        g_step = 0;
    const ScopePollStep& s = g_steps[g_step];
    const uint32_t now = GetTickCount();
    if (s.sendsCommand) {
        if (!SendPollCommand(s)) {
            // A failed send starts the cycle over but leaves g_scopePollFailures alone and returns
            // 0, so it does not count as a failed cycle.
            ResetWithBusy();
            return 0;
        }
        if (++g_step >= g_stepCount) {
            ResetScopePoll();
        } else {
            // Both clocks restart at the send: the first check waits for waitMs and later ones for
            // checkIntervalMs.
            g_stepTick = now;
            g_checkTick = now;
        }
        return 0;
    }
    if (!s.waitsForReply)
        return 0;
    // Unsigned subtraction gives the right elapsed time even when the tick counter wraps past
    // zero.
    if (now - g_stepTick < s.waitMs || now - g_checkTick < s.checkIntervalMs)
        return 0;
    g_checkTick = now;
    const ScopeStatus input = CheckScopeInput(s.replyLength);
    if (input == kScopeNotQueued) {
        // The comparison lets maxChecks incomplete checks pass and fails on the next. With 50 ms,
        // 25 checks and 20 ms between them, an unanswered query fails at the 26th check, 550 ms
        // after the send.
        if (++g_checks > s.maxChecks) {
            ResetScopePoll();
            ++g_scopePollFailures;
            return 1;
        }
        return 0;
    }
    // An input error other than an incomplete reply restarts the cycle without counting a failure.
    if (input != kScopeOk) {
        ResetScopePoll();
        return 0;
    }
    // Parsing can redraw the chart or stop a slew. While the busy flag is set ScopePollWanted
    // returns 0, which holds off polls started meanwhile. The former value is put back, not 0, in
    // case a caller had already set it.
    const int32_t busy = g_scopeLinkBusy;
    g_scopeLinkBusy = 1;
    const ScopeStatus parsed = ParseScopePollReply(s.code);
    g_scopeLinkBusy = busy;
    if (parsed != kScopeOk) {
        ResetScopePoll();
        ++g_scopePollFailures;
        return 1;
    }
    // Only a whole cycle is a good one: a mount that answers one query of
    // the cycle but never the other must still end the link.
    if (++g_step >= g_stepCount) {
        ResetScopePoll();
        g_scopePollFailures = 0;
    } else {
        (void)DrainScopePortNow();
    }
    return 0;
}

ScopeStatus ParseScopePollReply(int32_t code)
{
    if (g_scopeHooks.overlayPlacing != nullptr && g_scopeHooks.overlayPlacing() != 0)
        return kScopeRejected;
    const HandControlRecord& hc = GlobalParams.handControl;
    char text[kScopeBufferSize];
    // The cases below cut the text in place, so they work on a copy and g_scopeReply stays as
    // received.
    std::snprintf(text, sizeof text, "%s", g_scopeReply);
    const size_t length = std::strlen(text);
    switch (code) {
    case 2:
    case 6: {
        // Drops the last character, the '#' of a complete reply. The test keeps an empty text from
        // being indexed before its start.
        if (length > 0)
            text[length - 1] = '\0';
        // Parsing into a local leaves the last good position untouched when the reply is refused.
        float ra = 0.0f;
        if (!ParseLx200RaText(text, hc.highPrecision != 0, &ra))
            return kScopeBadReply;
        g_scopeRa = ra;
        return kScopeOk;
    }
    case 4:
    case 8: {
        if (length > 0)
            text[length - 1] = '\0';
        int32_t dec = 0;
        if (!ParseLx200DecText(text, hc.highPrecision != 0, &dec, nullptr, nullptr))
            return kScopeBadReply;
        g_scopeDec = dec;
        // The sync test needs both coordinates, so RA stays as read until the Dec reply completes
        // the pair. The correction comes first because the move limit and the marker work from the
        // corrected position.
        ApplyLocalSync(&g_scopeRa, &g_scopeDec);
        ApplyMoveLimit();
        ShowPosition();
        return kScopeOk;
    }
    case 12: {
        // The reply is binary and may contain zero bytes, so the received length is tested and not
        // the string length. Each word has its high byte first, and unsigned bytes keep values
        // above 127 from turning negative.
        if (g_scopeReplyLength < 4)
            return kScopeBadReply;
        const auto* b = reinterpret_cast<const unsigned char*>(g_scopeReply);
        NexStarWordsToSky(b[0] * 256u + b[1], b[2] * 256u + b[3], &g_scopeRa, &g_scopeDec);
        ApplyLocalSync(&g_scopeRa, &g_scopeDec);
        ShowPosition();
        return kScopeOk;
    }
    case 14: {
        text[std::min<size_t>(length, 10)] = '\0';
        if (!ParseNexStarHexText(text, &g_scopeRa, &g_scopeDec))
            return kScopeBadReply;
        ApplyLocalSync(&g_scopeRa, &g_scopeDec);
        ShowPosition();
        return kScopeOk;
    }
    case 16:
    case 18:
    case 22: {
        int32_t ra = 0, rb = 0;
        if (!ParseEncoderCounts(g_scopeReply, g_scopeReplyLength, &ra, &rb))
            return kScopeBadReply;
        g_encoderRawA = ra;
        g_encoderRawB = rb;
        MapEncoderCounts();
        // Without an alignment the counts cannot be turned into a sky position, so just the counts
        // are updated and the readout repainted.
        if (g_scopeAligned != 0) {
            UpdateEncoderPosition();
            ShowPosition();
        }
        RepaintScopeReadout();
        return kScopeOk;
    }
    case 20: {
        float hours = 0.0f, degrees = 0.0f;
        // Both numbers must be present, finite and in range. Exactly 24 hours is allowed here and
        // wrapped to 0 below, so 10.5 hours gives 37800 s and 24 gives 0.
        if (std::sscanf(g_scopeReply, "%f%f", &hours, &degrees) != 2 || !FiniteIn(hours, 0.0f, 24.0f)
            || !FiniteIn(degrees, -90.0f, 90.0f))
            return kScopeBadReply;
        g_scopeRa = hours * 3600.0f;
        if (g_scopeRa >= kSecondsPerDay)
            g_scopeRa -= kSecondsPerDay;
        g_scopeDec = static_cast<int32_t>(degrees * 3600.0f);
        ApplyLocalSync(&g_scopeRa, &g_scopeDec);
        SkyToHorizontal(g_scopeRa, g_scopeDec, -1.0, &g_scopeAz, &g_scopeAlt);
        ShowPosition();
        RepaintScopeReadout();
        return kScopeOk;
    }
    default:
        return kScopeOk;
    }
}

int32_t ScopePollWanted()
{
    return g_scopeLinkBusy == 0 && g_scopeLinked != 0
                   && (g_scopeReadoutWindowOpen != 0 || GlobalParams.scopeShowFieldMarker != 0)
               ? 1
               : 0;
}

namespace {

bool WithinSyncRadius(float ra, int32_t dec)
{
    float separation = 0.0f;
    AngularSeparation(g_localSyncRa, static_cast<float>(g_localSyncDec), ra, static_cast<float>(dec), &separation);
    // The radius is in degrees and the separation in arc seconds: 5 degrees allow less than 18000.
    // The comparison is strict, so a radius of 0 switches the correction off.
    return separation < GlobalParams.localSyncRadius * 3600.0f;
}

} // namespace

void ApplyLocalSync(float* ra, int32_t* dec)
{
    if (!WithinSyncRadius(*ra, *dec))
        return;
    *ra -= g_localSyncOffsetRa;
    // With an offset of 120 s, an RA of 50 s becomes -70 and wraps to 86330. The second test
    // serves negative offsets, and also a tiny negative RA that rounds to exactly 86400 once the
    // day is added.
    if (*ra < 0.0f)
        *ra += kSecondsPerDay;
    if (*ra >= kSecondsPerDay)
        *ra -= kSecondsPerDay;
    *dec -= g_localSyncOffsetDec;
}

void ApplyInverseLocalSync(float* ra, int32_t* dec)
{
    // The radius is tested on the position as passed in, before the offset is added.
    if (!WithinSyncRadius(*ra, *dec))
        return;
    *ra += g_localSyncOffsetRa;
    if (*ra >= kSecondsPerDay)
        *ra -= kSecondsPerDay;
    if (*ra < 0.0f)
        *ra += kSecondsPerDay;
    *dec += g_localSyncOffsetDec;
}

int32_t ScopeMarkerRadius()
{
    const float pxPerArcsec = g_devicePxPerArcsec[0];
    double r = 0.0;
    if (GlobalParams.scopeUseEyepieceField != 0)
        r = static_cast<double>(pxPerArcsec) * g_eyepieceTrueField / 2.0;
    else if (GlobalParams.scopeMarkerInArcmin != 0)
        r = static_cast<double>(GlobalParams.scopeMarkerDiameter) * pxPerArcsec * 30.0;
    else
        r = GlobalParams.scopeMarkerDiameter / 2.0;
    const int32_t most = g_chartHeightPx * 7 / 10;
    // Converting a double beyond the integer range is undefined, so the value is clamped first. A
    // NaN or infinity falls back to the smallest radius.
    int32_t radius = std::isfinite(r) ? static_cast<int32_t>(std::clamp(r, -1.0e6, 1.0e6)) : kMinMarkerRadius;
    radius = std::min(radius, most);
    // The lower limit is applied last and so wins on a very low chart, where 7/10 of the height is
    // less than 5.
    return std::max(radius, kMinMarkerRadius);
}

void DrawScopeMarker()
{
    int32_t x = kNoScopeMarker;
    int32_t y = kNoScopeMarker;
    if (ProjectToChart(g_scopeRa, g_scopeDec, &x, &y) == 0) {
        x = kNoScopeMarker;
        y = kNoScopeMarker;
    }
    // An unchanged pixel position needs no drawing; inverting the circle out and in again would
    // make it flicker.
    if (x == g_scopeMarkerX && y == g_scopeMarkerY)
        return;
    const bool lock = GlobalParams.scopeLockField != 0;
    if (x < 0 && g_scopeMarkerX < 0 && !lock)
        return;
    const int32_t width = g_chartWidthPx;
    const int32_t height = g_chartHeightPx;
    if (lock && g_chartMovedForScope == 0) {
        const int32_t margin = std::clamp(GlobalParams.scopeRecentreMargin, 0, 5);
        // Each margin unit is 5 % of the side: at 5 on a chart 400 pixels wide, the chart is
        // re-centred when x is below 100 or above 300.
        const int32_t mx = static_cast<int32_t>(margin * 0.05 * width);
        const int32_t my = static_cast<int32_t>(margin * 0.05 * height);
        if (x < mx || y < my || x > width - mx || y > height - my) {
            SetChartCentre(g_scopeRa, g_scopeDec);
            ViewParams.fieldChangedFlag = 0;
            ChartState.zenithUpRecompute = 1;
            if (g_scopeHooks.redrawChart != nullptr)
                g_scopeHooks.redrawChart();
            // The coordinates projected above belong to the old centre. The telescope is now the
            // centre, so the marker goes to the middle of the plot.
            x = (ChartState.plotRight - ChartState.plotLeft) / 2;
            y = (ChartState.plotBottom - ChartState.plotTop) / 2;
        }
    }
    // The old circle has to be inverted with the radius it was drawn with, so this comes before
    // the radius is updated.
    if (MarkerStored())
        InvertCircle(g_scopeMarkerX, g_scopeMarkerY, g_scopeMarkerRadius);
    g_scopeMarkerRadius = ScopeMarkerRadius();
    if (x < 0 || x > width || y < 0 || y > height) {
        // With no circle drawn, no position may stay stored, or the next call would invert a
        // circle that is not there.
        g_scopeMarkerX = kNoScopeMarker;
        g_scopeMarkerY = kNoScopeMarker;
        return;
    }
    InvertCircle(x, y, g_scopeMarkerRadius);
    g_scopeMarkerX = x;
    g_scopeMarkerY = y;
    // A chart move flagged for the telescope holds back re-centring until a circle has been drawn
    // with the lock on.
    if (lock)
        g_chartMovedForScope = 0;
}

void EraseScopeMarker()
{
    if (!MarkerStored())
        return;
    g_scopeMarkerRadius = ScopeMarkerRadius();
    InvertCircle(g_scopeMarkerX, g_scopeMarkerY, g_scopeMarkerRadius);
}

void ResetScopeState()
{
    // The marker is forgotten, not erased: the chart image is left alone. The sync point also
    // keeps its value, which has no effect once both offsets are 0.
    g_scopeMarkerX = kNoScopeMarker;
    g_scopeMarkerY = kNoScopeMarker;
    g_localSyncOffsetRa = 0.0f;
    g_localSyncOffsetDec = 0;
    g_scopePollFailures = 0;
    g_scopeMoving = 0;
    g_step = 0;
    g_checks = 0;
}
