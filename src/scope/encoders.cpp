/*
 * Turns the two raw shaft counts of an encoder box into a telescope position. QueryEncoders parses
 * a reply into the raw counts and maps them to 0 .. resolution - 1; UpdateEncoderPosition then
 * takes either the single-point path through EquatorialCountsToSky or the two-star path through
 * instrument angles. The steps hand data on through globals, so the order matters: scales first,
 * then counts, then a reference or zenith count, then positions. The remaining functions build and
 * exchange the resolution commands.
 */
#include "scope/encoders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/coord_utils.h"
#include "platform/tick_count.h"
#include "scope/alignment.h"
#include "scope/scope_commands.h"
#include "scope/scope_poll.h"
#include "scope/scope_reply.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"

int32_t g_encoderCountA = 0;
int32_t g_encoderCountB = 0;
// Until ComputeEncoderScales runs, the scales stand for 4000 steps a turn: 0.09 degrees, 324
// arcseconds or 21.6 seconds of RA per count.
double g_encoderDegPerCountA = 360.0 / 4000.0;
double g_encoderDegPerCountB = 360.0 / 4000.0;
double g_encoderArcsecPerCountB = 1296000.0 / 4000.0;
double g_encoderSecPerCountA = 86400.0 / 4000.0;
int32_t g_encoderAltZero = kAltZeroUnset;
uint32_t g_alignRefTick = 0;
int32_t g_encoderRefCountA = 0;
int32_t g_encoderRefCountB = 0;
float g_encoderRefRa = 0.0f;
int32_t g_encoderRefDec = 0;
int32_t g_encoderLastCountA = 0;

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr int32_t kQuarterTurnArcsec = 324000;
constexpr int32_t kEncoderReplyBytes = 14;

// Keeps the divisors above zero, both in the scales and in the modulo of CountsToInstrumentAngles.
int32_t Resolution(int32_t r) { return std::max(1, r); }

// A six-character count: blanks, a sign and digits, nothing else.
bool ParseCountField(const char* field, int32_t* value)
{
    // strtol skips leading blanks and stops at the first character that is no digit, so "+01x34"
    // leaves "x34" behind and is refused below. The limits are the widest values six characters
    // can hold, as a minus sign uses one of them.
    char* end = nullptr;
    const long v = std::strtol(field, &end, 10);
    if (end == field)
        return false;
    while (*end == ' ')
        ++end;
    if (*end != '\0' || v < -99999 || v > 999999)
        return false;
    *value = static_cast<int32_t>(v);
    return true;
}

ScopeStatus SendResolution(const std::string& command, int32_t replyCode)
{
    // The command must leave room for its terminator in the shared buffer; a longer one is
    // reported as a failed write and nothing is sent.
    if (command.size() >= sizeof g_scopeCommand)
        return kScopeWriteFailed;
    const int32_t n = SetScopeCommand(command.c_str());
    return SendAndReceiveScope(replyCode, n, 1, 500, 50, 1);
}

} // namespace

bool IsEncoderBoxType(int32_t type) { return type == kScopeTangent || type == kScopeBBox || type == kScopeMicroGuider; }

// Has to run again whenever a resolution changes: mapping reads the resolution directly while the
// angles use these stored factors, and the two must agree.
void ComputeEncoderScales()
{
    const double ra = Resolution(GlobalParams.encoderResRa);
    const double dec = Resolution(GlobalParams.encoderResDec);
    g_encoderDegPerCountA = 360.0 / ra;
    g_encoderDegPerCountB = 360.0 / dec;
    g_encoderArcsecPerCountB = 1296000.0 / dec;
    g_encoderSecPerCountA = kSecondsPerDay / ra;
}

int32_t MapEncoderCount(int32_t raw, int32_t minimum, int32_t resolution, int32_t reversed)
{
    const int64_t res = Resolution(resolution);
    // The difference is taken in 64 bits because a raw count near one end of int32_t less a
    // minimum near the other would overflow. With minimum -2000 and 4000 steps, raw 2500 gives
    // 4500, limited to 3999, or 0 when reversed.
    const int64_t count = std::clamp<int64_t>(static_cast<int64_t>(raw) - minimum, 0, res - 1);
    return static_cast<int32_t>(reversed != 0 ? res - 1 - count : count);
}

void MapEncoderCounts()
{
    g_encoderCountA = MapEncoderCount(g_encoderRawA, GlobalParams.encoderMinRa, GlobalParams.encoderResRa,
                                      GlobalParams.encoderReverseRa);
    g_encoderCountB = MapEncoderCount(g_encoderRawB, GlobalParams.encoderMinDec, GlobalParams.encoderResDec,
                                      GlobalParams.encoderReverseDec);
}

bool ParseEncoderCounts(const char* reply, int32_t length, int32_t* countA, int32_t* countB)
{
    if (reply == nullptr || length < 13)
        return false;
    // The zeroed seventh byte ends each string. The fields are bytes 0-5 and 7-12; byte 6 is
    // skipped unread. countA may already be written when the second field fails, so callers should
    // use the outputs only on true.
    char a[7] = {};
    char b[7] = {};
    std::memcpy(a, reply, 6);
    std::memcpy(b, reply + 7, 6);
    // A NUL inside a field ends it early; the strict field check refuses
    // what is left only when it holds something other than a number.
    return ParseCountField(a, countA) && ParseCountField(b, countB);
}

ScopeStatus QueryEncoders()
{
    return QueryScopeReply(SetScopeCommand("Q"), kEncoderReplyBytes, [] {
        int32_t a = 0, b = 0;
        // Parsing into locals keeps the old raw and mapped counts intact when a reply is refused.
        if (!ParseEncoderCounts(g_scopeReply, g_scopeReplyLength, &a, &b))
            return false;
        g_encoderRawA = a;
        g_encoderRawB = b;
        MapEncoderCounts();
        return true;
    });
}

void CountsToInstrumentAngles(double* angleA, double* angleB)
{
    const int32_t resB = Resolution(GlobalParams.encoderResDec);
    // b becomes the count distance from the zenith. With 4000 steps and the zenith at 500, count
    // 1500 gives b = 1000 and altitude 0; count 100 gives -400, wrapped to 3600, so the altitude
    // is (3600 - 3000) * 0.09 = 54 and an A of 90 turns to 270.
    int64_t b = static_cast<int64_t>(g_encoderCountB) - g_encoderAltZero;
    b %= resB;
    if (b < 0)
        b += resB;
    double a = g_encoderCountA * g_encoderDegPerCountA;
    double alt = 0.0;
    if (b < resB / 2.0) {
        alt = (resB / 4.0 - static_cast<double>(b)) * g_encoderDegPerCountB;
    } else {
        // The tube has passed the zenith: it looks the other way.
        alt = (static_cast<double>(b) - 3.0 * resB / 4.0) * g_encoderDegPerCountB;
        a -= 180.0;
        if (a < 0.0)
            a += 360.0;
    }
    // Written as a negated range so that a NaN also ends up as 0.
    if (!(a >= 0.0 && a < 360.0))
        a = 0.0;
    *angleA = a;
    *angleB = std::clamp(alt, -90.0, 90.0);
}

// Needs a fresh count B and current scales. With 4000 steps an angle of 90 makes the present count
// the zenith, and an angle of 0 puts the zenith 1000 counts above it. The clamp keeps the
// conversion to int32_t in range for a huge angle.
void SetAltitudeZero(int32_t initialPosition, double angle)
{
    const double res = Resolution(GlobalParams.encoderResDec);
    const double steps = initialPosition == kInitialVertical ? (90.0 - angle) / g_encoderDegPerCountB
                                                              : res / 4.0 - angle / g_encoderDegPerCountB;
    g_encoderAltZero = g_encoderCountB + static_cast<int32_t>(std::trunc(std::clamp(steps, -1.0e7, 1.0e7)));
}

double SiderealSecondsSince(uint32_t tick) { return (GetTickCount() - tick) / 1000.0 * kSiderealRate; }

void EquatorialCountsToSky()
{
    // The elapsed time is added because the sky drifts past a tube at rest, so the RA it points at
    // grows.
    double ra = (g_encoderCountA - g_encoderRefCountA) * g_encoderSecPerCountA + g_encoderRefRa
                + SiderealSecondsSince(g_alignRefTick);
    // With a reference Dec of 300000 and 100 counts of 324 arcseconds, dec is 332400; the
    // reflection below makes it 648000 - 332400 = 315600 and adds 43200 seconds to the RA.
    int64_t dec = static_cast<int64_t>(std::trunc((g_encoderCountB - g_encoderRefCountB) * g_encoderArcsecPerCountB))
                  + g_encoderRefDec;
    // Past a pole the tube looks down the other side of the sky: the Dec
    // reflects and the RA moves by twelve hours.
    if (dec > kQuarterTurnArcsec) {
        dec = 2 * kQuarterTurnArcsec - dec;
        ra += kSecondsPerDay / 2.0;
    } else if (dec < -kQuarterTurnArcsec) {
        dec = -dec - 2 * kQuarterTurnArcsec;
        ra += kSecondsPerDay / 2.0;
    }
    // fmod keeps the sign of its first argument, so a negative RA still needs one day added.
    ra = std::fmod(ra, kSecondsPerDay);
    if (ra < 0.0)
        ra += kSecondsPerDay;
    g_scopeRa = static_cast<float>(ra);
    g_scopeDec = static_cast<int32_t>(std::clamp<int64_t>(dec, -kQuarterTurnArcsec, kQuarterTurnArcsec));
}

// The counts must be current when this runs. It leaves g_alignRefTick alone, and
// EquatorialCountsToSky measures the drift of the reference RA from that tick.
void ResetEncoderReference()
{
    g_encoderRefCountA = g_encoderCountA;
    g_encoderRefCountB = g_encoderCountB;
    g_encoderLastCountA = g_encoderCountA;
    g_encoderRefRa = g_chartCentreRaPrev;
    g_encoderRefDec = g_lastCentreDec;
    g_scopeRa = g_chartCentreRaPrev;
    g_scopeDec = g_lastCentreDec;
    g_scopeAligned = 1;
}

void UpdateEncoderPosition()
{
    if (g_scopeAligned == 0)
        return;
    if (GlobalParams.encoderSinglePoint != 0) {
        // Saved first because EquatorialCountsToSky overwrites g_scopeRa, with the drift included.
        const float keptRa = g_scopeRa;
        EquatorialCountsToSky();
        // A clock-driven mount holds its RA while the RA axis is not moved.
        if (GlobalParams.encoderMount == kMountEquatorialDriven) {
            if (g_encoderCountA == g_encoderLastCountA)
                g_scopeRa = keptRa;
            g_encoderLastCountA = g_encoderCountA;
        }
        SkyToHorizontal(g_scopeRa, g_scopeDec, -1.0, &g_scopeAz, &g_scopeAlt);
        ApplyLocalSync(&g_scopeRa, &g_scopeDec);
        return;
    }
    double a = 0.0, b = 0.0;
    CountsToInstrumentAngles(&a, &b);
    // One elapsed time serves both transforms, so the way back to angles differs from the way out
    // by the local sync and not by the clock.
    const double elapsed = SiderealSecondsSince(g_alignRefTick);
    InstrumentToSky(a, b, elapsed, &g_scopeRa, &g_scopeDec);
    ApplyLocalSync(&g_scopeRa, &g_scopeDec);
    SkyToInstrument(g_scopeRa, g_scopeDec, elapsed, &a, &b);
    // Angle A runs against the azimuth: 90 becomes 270.
    g_scopeAz = static_cast<float>(360.0 - a);
    g_scopeAlt = static_cast<float>(b);
}

std::string FormatTangentResolution(int32_t resA, int32_t reverseA, int32_t resB, int32_t reverseB)
{
    char text[64];
    // The clamp holds each number to five digits, so 100000 goes out as 99999. The sign character
    // carries the direction alone.
    std::snprintf(text, sizeof text, "Z\t%c%05d\t%c%05d\r", reverseA != 0 ? '-' : '+', std::clamp(resA, 0, 99999),
                  reverseB != 0 ? '-' : '+', std::clamp(resB, 0, 99999));
    return text;
}

std::string FormatMicroGuiderResolution(int32_t resA, int32_t resB)
{
    char text[64];
    std::snprintf(text, sizeof text, "R%05d\t%05d\r", std::clamp(resA, 0, 99999), std::clamp(resB, 0, 99999));
    return text;
}

ScopeStatus ReadEncoderResolution()
{
    // The guard lives until the return, so it covers both the filling of the shared command buffer
    // and the exchange.
    ScopeBusyScope busy;
    const int32_t n = SetScopeCommand("H");
    return SendAndReceiveScope(kReplyEncoderResolution, n, 13, 500, 20, 3);
}

ScopeStatus SetEncoderResolution()
{
    ScopeBusyScope busy;
    return SendResolution(FormatTangentResolution(GlobalParams.encoderResRa, GlobalParams.encoderReverseRa,
                                                  GlobalParams.encoderResDec, GlobalParams.encoderReverseDec),
                          kReplyTangentResolution);
}

ScopeStatus SetMicroGuiderResolution()
{
    ScopeBusyScope busy;
    return SendResolution(FormatMicroGuiderResolution(GlobalParams.encoderResRa, GlobalParams.encoderResDec),
                          kReplyMicroGuiderResolution);
}
