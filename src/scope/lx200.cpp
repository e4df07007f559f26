/*
 * Drives a mount that speaks the LX200 commands, from connecting to slewing and stopping.
 * HandshakeLx200 comes first: it leaves the reply lengths, the separators and the precision flag
 * in GlobalParams.handControl, and the later reads and gotos depend on them. A goto runs from
 * SlewGotoScope through SlewLx200To to SendLx200Target, which formats the target and waits for the
 * mount to accept each half. In the other direction ShowGotoScopeField reads the position, applies
 * the local sync and moves the chart. The exchanges share one command and one reply buffer, so
 * they run strictly one after another.
 */
#include "scope/lx200.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/coord_format.h"
#include "chart/coord_utils.h"
#include "chart/field_navigation.h"
#include "platform/message_box.h"
#include "scope/goto_devices.h"
#include "scope/lx200_move.h"
#include "scope/scope_hooks.h"
#include "scope/scope_poll.h"
#include "scope/scope_reply.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"


namespace {

// 86400 s of 0.01 s each; the short format below counts 1440 minutes of 0.1 minute instead.
constexpr int32_t kCentisPerDay = 8640000;
constexpr int32_t kTenthMinutesPerDay = 14400;
constexpr char kCoordinatesError[] = "Error getting coordinates.  Error code %d.\nReturned string <%s>.";
constexpr char kBelowHorizon[] = "Object is below horizon.\n Cannot slew.";

void TellCode(const char* format, int32_t code)
{
    char text[200];
    std::snprintf(text, sizeof text, format, code);
    ScopeWarning(text);
}

// Quotes g_scopeReply as it stands, so it has to run before anything clears that buffer.
void TellCoordinates(int32_t code)
{
    char text[kScopeBufferSize + 100];
    std::snprintf(text, sizeof text, kCoordinatesError, code, g_scopeReply);
    ScopeWarning(text);
}

// Sends a fixed command with the given tries; the result is the send's.
ScopeStatus Send(const char* command, int32_t tries)
{
    const int32_t n = SetScopeCommand(command);
    return SendScopeCommand(tries, n);
}

// Waits up to 20 x 50 ms after a first 100 ms for more than 9 bytes, then
// reads what came.
ScopeStatus QueryDecForHandshake(int32_t* got)
{
    // Cleared first, so that the parser or an error message sees nothing left from an earlier
    // exchange. When the send fails, got keeps the caller's value.
    std::memset(g_scopeReply, 0, sizeof g_scopeReply);
    if (Send("#:GD#", 2) != kScopeOk)
        return kScopeWriteFailed;
    ScopePause(100);
    for (int i = 0; i < 20; ++i) {
        // Ten bytes are a complete long answer, "sDD*MM:SS#". A mount in short format sends 7, so
        // for it the loop runs its full second before the read. A negative count ends the wait at
        // once.
        const int64_t queued = g_scopePort->QueuedCount();
        if (queued < 0 || queued > 9)
            break;
        g_scopePort->WaitForInput(50);
    }
    const ScopeStatus r = ReadScopePort(got);
    // Bytes that arrived count as success even if the read reported an error; the caller then
    // judges the answer by its length.
    return *got > 0 ? kScopeOk : r;
}

// Works on the Dec answer already in g_scopeReply. The fields change after a successful parse, so
// a refused answer leaves the earlier format in place.
bool LearnLongFormat()
{
    HandControlRecord& hc = GlobalParams.handControl;
    int32_t dec = 0;
    char degreeSep = 0, minuteSep = 0;
    if (!ParseLx200DecText(g_scopeReply, true, &dec, &degreeSep, &minuteSep)) {
        TellCoordinates(22);
        return false;
    }
    hc.highPrecision = 1;
    hc.decReplyLength = 10;
    // RA is not asked for here: a long Dec implies "HH:MM:SS#", which has 9 bytes.
    hc.raReplyLength = 9;
    hc.degreeSeparator = degreeSep;
    hc.minuteSeparator = minuteSep;
    return true;
}

void SetRateCommands(const char* const commands[4])
{
    for (int i = 0; i < 4; ++i)
        std::snprintf(g_moveRateCommands[i], sizeof g_moveRateCommands[i], "%s", commands[i]);
}

} // namespace

Lx200Handshake HandshakeLx200()
{
    HandControlRecord& hc = GlobalParams.handControl;
    // For this mount the format is set, not learnt, and a trial read of the position confirms it.
    if (GlobalParams.scopeType == kScopeAstroPhysics) {
        static const char* const kRates[4] = {"#:RC0#", "#:RC1#", "#:RC2#", "#:RC3#"};
        SetRateCommands(kRates);
        g_lx200AckChar = '1';
        g_lx200DateAckChar = ' ';
        hc.highPrecision = 1;
        hc.raReplyLength = 9;
        hc.decReplyLength = 10;
        hc.degreeSeparator = '*';
        hc.minuteSeparator = ':';
        hc.siteNumber = 1;
        (void)Send("#:U#", 2);
        ScopePause(200);
        // The lengths above must be set by now, because GetScopeRaDec waits for that many bytes.
        // It also shows the error message itself.
        if (GetScopeRaDec(1) != kScopeOk)
            return kHandshakeFailed;
    } else {
        static const char* const kRates[4] = {"#:RG#", "#:RC#", "#:RM#", "#:RS#"};
        SetRateCommands(kRates);
        g_lx200AckChar = 'O';
        g_lx200DateAckChar = 'O';
        int32_t got = 0;
        ScopeStatus r = QueryDecForHandshake(&got);
        // QueryDecForHandshake returns these codes only when no byte came, so a partial answer
        // goes on to the length tests below.
        if (r == kScopeWriteFailed || r == kScopeShort || r == kScopePurgeFailed) {
            TellCode("Communication error, code %d.", 20);
            return kHandshakeFailed;
        }
        if (got == 0) {
            TellCode("Communication error, code %d.", 21);
            return kHandshakeFailed;
        }
        // The length decides the format: 10 or more bytes is long, 7 to 9 is short, and fewer than
        // 7 cannot hold even "sDD*MM#".
        if (got > 9) {
            if (!LearnLongFormat())
                return kHandshakeFailed;
        } else if (got < 7) {
            TellCoordinates(24);
            return kHandshakeFailed;
        } else {
            // A short-format answer: ask the mount once to switch to long.
            (void)Send("#:U#", 2);
            ScopePause(200);
            r = QueryDecForHandshake(&got);
            if (got > 9) {
                if (!LearnLongFormat())
                    return kHandshakeFailed;
            } else {
                // The mount stayed short after the request, which is accepted: 7 bytes for
                // "sDD*MM#" and 8 for "HH:MM.T#". The short Dec has no second separator, so none
                // is passed or stored.
                int32_t dec = 0;
                char degreeSep = 0;
                if (got < 7 || !ParseLx200DecText(g_scopeReply, false, &dec, &degreeSep, nullptr)) {
                    TellCoordinates(23);
                    return kHandshakeFailed;
                }
                hc.highPrecision = 0;
                hc.decReplyLength = 7;
                hc.raReplyLength = 8;
                hc.degreeSeparator = degreeSep;
            }
        }
    }
    // A value outside 0 to 3 falls back to 1, which keeps the index inside the table. The results
    // of the sends from here on are dropped: a refused rate, focus or tracking command does not
    // fail the handshake.
    const int32_t rate = hc.rateChoice == 0 || hc.rateChoice == 2 || hc.rateChoice == 3 ? hc.rateChoice : 1;
    (void)Send(g_moveRateCommands[rate], 2);
    ScopePause(50);
    (void)Send(hc.focusFast == 1 ? "#:FF#" : "#:FS#", 2);
    ScopePause(50);
    (void)Send("#:TM#", 2);
    return kHandshakeOk;
}

ScopeStatus GetScopeRaDec(int32_t report)
{
    const HandControlRecord& hc = GlobalParams.handControl;
    int32_t n = SetScopeCommand("#:GR#");
    // Before a handshake has stored lengths, those of the long format are used.
    ScopeStatus r = SendAndReceiveScope(kReplyRa, n, hc.raReplyLength > 0 ? hc.raReplyLength : 9, 1000, 50, 2);
    if (r == kScopeOk) {
        n = SetScopeCommand("#:GD#");
        r = SendAndReceiveScope(kReplyDec, n, hc.decReplyLength > 0 ? hc.decReplyLength : 10, 1000, 50, 2);
    }
    // Reported before the buffer is cleared below, since the message quotes the reply.
    if (r != kScopeOk && report != 0)
        TellCoordinates(r);
    // Removes late or surplus bytes, which the next exchange would otherwise take for its own
    // answer.
    if (g_scopePort != nullptr)
        (void)g_scopePort->Purge();
    std::memset(g_scopeReply, 0, sizeof g_scopeReply);
    return r;
}

std::string FormatSetRaCommand(int32_t raCentis, bool longFormat)
{
    // The remainder keeps the sign of a negative RA, hence the added day: -100 becomes 8639900 and
    // is sent as 23:59:59. In the short format 2011730 (5h 35m 17.3s) gives 3353 tenths, sent as
    // 05:35.3.
    raCentis %= kCentisPerDay;
    if (raCentis < 0)
        raCentis += kCentisPerDay;
    char text[40];
    if (longFormat) {
        // Whole seconds, rounded; 23:59:59.5 and later wraps to 00:00:00.
        const int32_t seconds = ((raCentis + 50) / 100) % 86400;
        std::snprintf(text, sizeof text, "#:Sr %02d:%02d:%02d#", seconds / 3600, seconds / 60 % 60, seconds % 60);
    } else {
        // Tenths of a minute, rounded before formatting so that 59.96 minutes
        // becomes the next hour instead of "60.0".
        const int32_t tenths = ((raCentis + 300) / 600) % kTenthMinutesPerDay;
        std::snprintf(text, sizeof text, "#:Sr %02d:%02d.%d#", tenths / 600, tenths / 10 % 60, tenths % 10);
    }
    return text;
}

std::string FormatSetDecCommand(int32_t decDecis, bool longFormat, char degreeSeparator, char minuteSeparator)
{
    // The sign is taken from the whole value, so -0 degrees 30 minutes keeps its minus although
    // its degrees are 0.
    const char sign = decDecis < 0 ? '-' : '+';
    // 3240000 tenths of an arc second are 90 degrees; anything beyond is sent as the pole.
    const int32_t magnitude = std::min(std::abs(decDecis), 3240000);
    int degrees = 0, minutes = 0, seconds = 0;
    SplitDec(magnitude, &degrees, &minutes, &seconds);
    // A zero means that no separator was learnt. Printed as it is, it would end the command text
    // at that point.
    const char sep1 = degreeSeparator != 0 ? degreeSeparator : '*';
    const char sep2 = minuteSeparator != 0 ? minuteSeparator : ':';
    char text[40];
    if (longFormat) {
        std::snprintf(text, sizeof text, "#:Sd %c%02d%c%02d%c%02d#", sign, degrees, sep1, minutes, sep2, seconds);
    } else {
        // 12 degrees 59 minutes 40 seconds becomes 60 minutes here and leaves as 13*00.
        if (seconds > 29)
            ++minutes;
        if (minutes >= 60) {
            minutes -= 60;
            ++degrees;
        }
        std::snprintf(text, sizeof text, "#:Sd %c%02d%c%02d#", sign, degrees, sep1, minutes);
    }
    return text;
}

ScopeStatus SendLx200Target(float ra, int32_t dec, const char* errorPrefix)
{
    const HandControlRecord& hc = GlobalParams.handControl;
    const bool longFormat = hc.highPrecision != 0;
    // Changes the local copies alone. An RA pushed below 0 or past 24 hours is wrapped later by
    // FormatSetRaCommand.
    ApplyInverseLocalSync(&ra, &dec);
    char text[80];
    int32_t n = SetScopeCommand(FormatSetRaCommand(static_cast<int32_t>(std::lround(ra * 100.0f)), longFormat).c_str());
    ScopeStatus r = SendAndReceiveScope(kReplySetRa, n, 1, 1000, 50, 5);
    // Holds the latest status, success included, so the Dec step overwrites it.
    g_scopeLastError = r;
    if (r != kScopeOk) {
        std::snprintf(text, sizeof text, "Set RA Error, code = %s%d", errorPrefix, static_cast<int>(r));
        ScopeWarning(text);
        return r;
    }
    n = SetScopeCommand(
        FormatSetDecCommand(dec * 10, longFormat, hc.degreeSeparator, hc.minuteSeparator).c_str());
    r = SendAndReceiveScope(kReplySetDec, n, 1, 1000, 50, 5);
    g_scopeLastError = r;
    if (r != kScopeOk) {
        std::snprintf(text, sizeof text, "Set Dec Error, code = %s%d", errorPrefix, static_cast<int>(r));
        ScopeWarning(text);
    }
    return r;
}

ScopeStatus SlewLx200To(float ra, int32_t dec, const char* errorPrefix)
{
    // "#:MS#" carries no coordinates: the mount slews to the target last set, so it must not go
    // out after a refused RA or Dec.
    const ScopeStatus r = SendLx200Target(ra, dec, errorPrefix);
    if (r != kScopeOk)
        return r;
    const int32_t n = SetScopeCommand("#:MS#");
    return SendAndReceiveScope(kReplySlew, n, 1, 500, 50, 1);
}

void SlewGotoScope()
{
    if (g_scopeLinked == 0)
        return;
    const float ra = g_chartCentreRaPrev;
    const int32_t dec = g_lastCentreDec;
    float az = 0.0f, alt = 0.0f;
    // The altitude is worked out from the chart position, before the inverse local sync alters it.
    SkyToHorizontal(ra, dec, -1.0, &az, &alt);
    if (alt < -1.0f) {
        ScopeWarning(kBelowHorizon);
        return;
    }
    ScopeBusyScope busy;
    (void)SlewLx200To(ra, dec, "");
}

void CentreChartOnScope()
{
    SetChartCentre(g_scopeRa, g_scopeDec);
    ChartState.zenithUpRecompute = 1;
    if (g_scopeHooks.redrawChart != nullptr)
        g_scopeHooks.redrawChart();
    // Cleared last, so that it ends at 0 whatever the redraw did.
    g_chartMovedForScope = 0;
}

bool ScopeCoordinatesValid()
{
    // The RA test is written as a negated range so that a NaN fails it too.
    if (!(g_scopeRa >= 0.0f && g_scopeRa <= 86400.0f) || g_scopeDec < -324000 || g_scopeDec > 324000) {
        ScopeWarning("Coordinates are invalid.");
        return false;
    }
    return true;
}

void ShowGotoScopeField()
{
    if (g_scopeLinked == 0)
        return;
    // The old value is put back rather than 0, so a caller that had already marked the link busy
    // keeps its mark.
    const int32_t busy = g_scopeLinkBusy;
    g_scopeLinkBusy = 1;
    const ScopeStatus r = GetScopeRaDec(1);
    g_scopeLinkBusy = busy;
    if (r != kScopeOk)
        return;
    // Converts the fresh reading in place; the range check and the chart then use the corrected
    // values.
    ApplyLocalSync(&g_scopeRa, &g_scopeDec);
    if (ScopeCoordinatesValid())
        CentreChartOnScope();
}

void StopScopeSlew()
{
    if (g_scopeLinked == 0)
        return;
    ScopeBusyScope busy;
    // Writes directly and ignores the result, so one failed write does not keep the remaining stop
    // commands from going out.
    auto write = [](const char* command, uint32_t pauseMs) {
        (void)WriteScopePort(command, static_cast<int32_t>(std::strlen(command)));
        ScopePause(pauseMs);
    };
    if (GlobalParams.scopeType == kScopeMeadeLx200) {
        write("#:Q#", 30);
        for (const char* c : {"#:Qn#", "#:Qs#", "#:Qe#", "#:Qw#"})
            write(c, 30);
        write("#:Q#", 0);
        write("#:Q#", 100);
    } else if (GlobalParams.scopeType == kScopeAstroPhysics) {
        write("#:Q#", 30);
        write("#:Q#", 30);
        ScopePause(100);
    } else if (GlobalParams.scopeType == kScopeServoCatArgo) {
        // Sent by its size, not by strlen, so a zero byte in it would not cut it short.
        const std::string stop = ServoCatStopCommand();
        (void)WriteScopePort(stop.data(), static_cast<int32_t>(stop.size()));
        ScopePause(300);
    }
    g_scopeMoving = 0;
    // The window keeps its own running direction. Left set, its next direction button would be
    // taken as a stop.
    if (g_scopeMoveDlg != nullptr)
        g_scopeMoveDlg->ClearDirection();
}
