/*
 * Builds and sends goto commands for mounts that each use their own byte layout, and centres the
 * chart on the position such a mount reports. The Format functions only turn numbers into bytes;
 * the Goto functions choose a target, refuse what cannot be sent, and pass the bytes through
 * SendBytes into the shared g_scopeCommand buffer. The Show functions run the other way: a query
 * or the poll supplies g_scopeRa and g_scopeDec, and the chart moves only if ScopeCoordinatesValid
 * agrees.
 */
#include "scope/goto_devices.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/coord_utils.h"
#include "platform/message_box.h"
#include "scope/encoders.h"
#include "scope/lx200.h"
#include "scope/readout_window.h"
#include "scope/scope_commands.h"
#include "scope/scope_hooks.h"
#include "scope/scope_poll.h"
#include "scope/scope_reply.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"

namespace {

// Waited after a successful Sky Commander or ServoCAT goto while its ScopeBusyScope is still
// alive.
constexpr uint32_t kAfterGotoMs = 300;
constexpr int32_t kServoCatReplyBytes = 16;   // the least a position reply ("hh.hhhh sdd.dddd") holds

// Appends the bits of v, most significant byte first. Shifting the integer copy gives the same
// order on any host: 1.0f becomes 3F 80 00 00.
void PutFloatBigEndian(std::string* out, float v)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<char>((bits >> shift) & 0xFFu));
}

// Leaves out the leading 'g' at index 0 and the check byte's own place at index 15, so whatever
// stands there beforehand does not affect the result.
char CheckByte(const std::string& command)
{
    unsigned char x = 0;
    for (size_t i = 1; i <= 14 && i < command.size(); ++i)
        x ^= static_cast<unsigned char>(command[i]);
    return static_cast<char>(x);
}

// The target of the Sky Commander and ServoCAT gotos.
void GotoTarget(float* ra, int32_t* dec)
{
    if (ViewParams.scopeTargetFromClick != 0) {
        *ra = g_gotoTargetRa;
        *dec = g_gotoTargetDec;
    } else {
        *ra = g_chartCentreRaPrev;
        *dec = g_lastCentreDec;
    }
}

// Takes the length from the string, not from a terminator, because binary frames can hold zero
// bytes: a NexStar goto to 0,0 is 'R' and four of them. True only when SendScopeCommand reports
// kScopeOk.
bool SendBytes(const std::string& bytes, int32_t tries)
{
    // One byte stays free for the terminator; a frame that is too long leaves g_scopeCommand
    // untouched.
    if (bytes.size() >= sizeof g_scopeCommand)
        return false;
    std::memcpy(g_scopeCommand, bytes.data(), bytes.size());
    g_scopeCommand[bytes.size()] = '\0';
    return SendScopeCommand(tries, static_cast<int32_t>(bytes.size())) == kScopeOk;
}

// The fire-and-forget gotos go only while the link is idle and the readout
// window, whose offsets show how far the telescope still has to go, is not
// minimised; a refused goto shows nothing.
bool CanFireGoto() { return g_scopeLinked != 0 && g_scopeLinkBusy == 0 && g_scopeReadoutMinimised == 0; }

} // namespace

// Dec -1800 becomes 1294200 of 1296000 arc seconds, which is 65444.98 in 1/65536 turns and
// truncates to FFA4.
bool NexStarTargetWords(float raSeconds, int32_t decArcsec, uint32_t* raWord, uint32_t* decWord)
{
    const double ra = std::trunc(static_cast<double>(raSeconds) / 86400.0 * 65536.0);
    const double d = decArcsec < 0 ? decArcsec + 1296000.0 : static_cast<double>(decArcsec);
    const double dec = std::trunc(d / 1296000.0 * 65536.0);
    // Written as negated ranges so that a NaN is refused too. An RA of 86400 s gives 65536, one
    // more than 16 bits hold. Neither output is written on failure.
    if (!(ra >= 0.0 && ra <= 65535.0) || !(dec >= 0.0 && dec <= 65535.0))
        return false;
    *raWord = static_cast<uint32_t>(ra);
    *decWord = static_cast<uint32_t>(dec);
    return true;
}

std::string FormatNexStarGoto(int32_t type, uint32_t raWord, uint32_t decWord)
{
    // The binary form is five bytes with the high byte of each word first; any other type gets the
    // ten-character hex text.
    if (type == kScopeNexStar58) {
        std::string bytes = "R";
        for (uint32_t w : {raWord, decWord}) {
            bytes.push_back(static_cast<char>((w >> 8) & 0xFFu));
            bytes.push_back(static_cast<char>(w & 0xFFu));
        }
        return bytes;
    }
    char text[16];
    std::snprintf(text, sizeof text, "R%02X%02X,%02X%02X", (raWord >> 8) & 0xFFu, raWord & 0xFFu,
                  (decWord >> 8) & 0xFFu, decWord & 0xFFu);
    return text;
}

std::string FormatServoCatGoto(double raHours, double decDegrees)
{
    // Rounded first, so that 9.9996 degrees reads "+10.000" and 23.9996 h
    // "00.000": formatting alone would round after choosing the width.
    double h = std::round(raHours * 1000.0) / 1000.0;
    // Wrapping has to follow the rounding: 23.9996 h first becomes 24.000 and only then 0. A
    // negative hour is moved up a turn, so -0.5 becomes 23.5.
    h = std::fmod(h, 24.0);
    if (h < 0.0)
        h += 24.0;
    double d = std::round(decDegrees * 1000.0) / 1000.0;
    // The clamp keeps the Dec field at seven characters, and with it the check byte at index 15.
    d = std::fmax(-90.0, std::fmin(90.0, d));
    char text[24];
    std::snprintf(text, sizeof text, "g%06.3f %+07.3f", h, d);
    std::string command = text;
    // The text fills indexes 0 to 14; this adds the sixteenth byte for CheckByte's result to
    // replace.
    command.push_back('\0');
    command[15] = CheckByte(command);
    return command;
}

std::string ServoCatStopCommand()
{
    // The 'x' only reserves index 15. The nines and the points cancel in pairs, leaving space xor
    // '+', 20 xor 2B, so the check byte is 0B.
    std::string command = "g99.999 +99.999x";
    command[15] = CheckByte(command);
    return command;
}

float WrapAzimuthDifference(float degrees)
{
    if (!std::isfinite(degrees))
        return 0.0f;
    // The remainder lies strictly between -360 and 360, so one turn added or taken away is enough:
    // 350 becomes -10 and -190 becomes 170.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180.0f)
        degrees -= 360.0f;
    if (degrees < -180.0f)
        degrees += 360.0f;
    return degrees;
}

std::string FormatSkyCommanderGoto(float altitudeDifference, float azimuthDifference)
{
    std::string bytes = "G";
    PutFloatBigEndian(&bytes, altitudeDifference);
    PutFloatBigEndian(&bytes, azimuthDifference);
    return bytes;
}

// The 5/8 type must answer "?" before it is asked for its position, and a failure there shows a
// message whatever report says. The position reply is four binary bytes for that type and ten
// characters for the other.
ScopeStatus InitNexStar(int32_t report)
{
    const int32_t type = GlobalParams.scopeType;
    if (type != kScopeNexStar58 && type != kScopeNexStarGt)
        return kScopeRejected;
    ScopeStatus r = kScopeOk;
    if (type == kScopeNexStar58) {
        int32_t n = SetScopeCommand("?");
        if (SendAndReceiveScope(kReplyNexStarAlive, n, 1, 1000, 50, 2) != kScopeOk) {
            ScopeWarning("Initialization error.");
            return kScopeRejected;
        }
        n = SetScopeCommand("E");
        r = SendAndReceiveScope(kReplyNexStarPosition, n, 4, 1000, 50, 2);
    } else {
        const int32_t n = SetScopeCommand("E");
        r = SendAndReceiveScope(kReplyNexStarHexPosition, n, 10, 1000, 50, 2);
    }
    if (r != kScopeOk && report != 0) {
        char shown[kScopeBufferSize];
        if (type == kScopeNexStar58) {
            // The binary reply is shown as hex since its bytes may be zero or unprintable.
            const auto* b = reinterpret_cast<const unsigned char*>(g_scopeReply);
            std::snprintf(shown, sizeof shown, "%02X%02X%02X%02X", b[0], b[1], b[2], b[3]);
        } else {
            std::snprintf(shown, sizeof shown, "%s", g_scopeReply);
        }
        char text[kScopeBufferSize + 100];
        std::snprintf(text, sizeof text, "Error getting coordinates.  Error code %d.\nReturned string <%s>.",
                      static_cast<int>(r), shown);
        ScopeWarning(text);
    }
    if (g_scopePort != nullptr)
        (void)g_scopePort->Purge();
    // Cleared only after the message text has been built from it; callers go on with g_scopeRa and
    // g_scopeDec, not this buffer.
    std::memset(g_scopeReply, 0, sizeof g_scopeReply);
    return r;
}

void ShowNexStarScopeField()
{
    if (g_scopeLinked == 0)
        return;
    // The inner block ends the busy scope before the sync and the chart redraw.
    ScopeStatus r = kScopeOk;
    {
        ScopeBusyScope busy;
        r = InitNexStar(1);
    }
    if (r != kScopeOk)
        return;
    ApplyLocalSync(&g_scopeRa, &g_scopeDec);
    if (ScopeCoordinatesValid())
        CentreChartOnScope();
}

void GotoNexStar()
{
    if (g_scopeLinked == 0)
        return;
    ScopeBusyScope busy;
    float ra = g_chartCentreRaPrev;
    int32_t dec = g_lastCentreDec;
    float az = 0.0f, alt = 0.0f;
    // The horizon test needs the real sky position, so it comes before ApplyInverseLocalSync
    // changes ra and dec into what the mount should be sent.
    SkyToHorizontal(ra, dec, -1.0, &az, &alt);
    if (alt < -1.0f) {
        ScopeWarning("Object is below horizon.\n Cannot slew.");
        return;
    }
    ApplyInverseLocalSync(&ra, &dec);
    uint32_t raWord = 0, decWord = 0;
    // A trial with Dec 0 can fail only through RA, which lets the message name the right
    // coordinate; the second call then makes both words.
    if (!NexStarTargetWords(ra, 0, &raWord, &decWord)) {
        ScopeWarning("Invalid value for RA.");
        return;
    }
    if (!NexStarTargetWords(ra, dec, &raWord, &decWord)) {
        ScopeWarning("Invalid value for Dec.");
        return;
    }
    const int32_t type = GlobalParams.scopeType;
    if (type == kScopeNexStar58) {
        const int32_t n = SetScopeCommand("?");
        if (SendAndReceiveScope(kReplyNexStarAlive, n, 1, 1000, 50, 2) != kScopeOk)
            return;
    }
    if (!SendBytes(FormatNexStarGoto(type, raWord, decWord), 1))
        ScopeWarning("Error sending RA to telescope.");
}

ScopeStatus QueryServoCatPosition()
{
    // The lambda decides whether a reply counts as a position. Both numbers must parse and lie in
    // range before either global changes, so a refused reply leaves the last position whole. The
    // negated ranges also refuse NaN.
    return QueryScopeReply(SetScopeCommand("\r"), kServoCatReplyBytes, [] {
        float hours = 0.0f, degrees = 0.0f;
        if (std::sscanf(g_scopeReply, "%f%f", &hours, &degrees) != 2 || !(hours >= 0.0f && hours <= 24.0f)
            || !(degrees >= -90.0f && degrees <= 90.0f))
            return false;
        g_scopeRa = hours * 3600.0f;
        g_scopeDec = static_cast<int32_t>(degrees * 3600.0f);
        return true;
    });
}

void GotoSkyCommander()
{
    if (!CanFireGoto())
        return;
    ScopeBusyScope busy;
    float ra = 0.0f;
    int32_t dec = 0;
    GotoTarget(&ra, &dec);
    float targetAz = 0.0f, targetAlt = 0.0f;
    SkyToHorizontal(ra, dec, -1.0, &targetAz, &targetAlt);
    // Scope minus target, taking the shorter way round: scope at 10 and target at 350 gives -340,
    // sent as +20. It relies on g_scopeAz and g_scopeAlt being current.
    const float azDifference = WrapAzimuthDifference(g_scopeAz - targetAz);
    const float altDifference = g_scopeAlt - targetAlt;
    if (SendBytes(FormatSkyCommanderGoto(altDifference, azDifference), 3))
        ScopePause(kAfterGotoMs);
}

void GotoServoCatArgoNavis()
{
    if (!CanFireGoto())
        return;
    ScopeBusyScope busy;
    float ra = 0.0f;
    int32_t dec = 0;
    GotoTarget(&ra, &dec);
    // Dividing by 3600.0 keeps the fraction of the integer Dec: -18900 arc seconds becomes -5.25
    // degrees.
    if (SendBytes(FormatServoCatGoto(ra / 3600.0, dec / 3600.0), 3))
        ScopePause(kAfterGotoMs);
}

void ShowEncoderScopeField()
{
    if (g_scopeLinked == 0)
        return;
    const bool encoderBox = IsEncoderBoxType(GlobalParams.scopeType);
    // An encoder box has no sky position before its alignment, whether it
    // would be asked now or the poll has been reading its counts.
    if (encoderBox && g_scopeAligned == 0) {
        ScopeWarning("Star alignment has not been performed.\nCannot execute command.");
        return;
    }
    // The mount is asked only when neither the field marker nor the readout window is in use;
    // otherwise the position already in g_scopeRa and g_scopeDec serves.
    if (GlobalParams.scopeShowFieldMarker == 0 && g_scopeReadoutWindowOpen == 0) {
        ScopeStatus r = kScopeOk;
        if (encoderBox) {
            r = QueryEncoders();
            if (r != kScopeOk)
                return;
            // The conversion applies the local sync itself.
            UpdateEncoderPosition();
        } else {
            r = QueryServoCatPosition();
            if (r != kScopeOk)
                return;
            ApplyLocalSync(&g_scopeRa, &g_scopeDec);
        }
    }
    if (ScopeCoordinatesValid())
        CentreChartOnScope();
}
