/*
 * Turns the bytes a mount has sent into coordinates, site and clock values, or a verdict on a
 * command. A blocking exchange leaves its reply in g_scopeReply and g_scopeReplyLength, and
 * ParseScopeReply picks the rule by reply code. Text replies are scanned into locals and stored in
 * GlobalParams or the g_scope position only once the scan has passed, so a rejected reply leaves
 * the earlier values in place. GlobalParams.scopeType and handControl.highPrecision select between
 * formats, so they must match the mount before parsing. Some rules also show a message or pause,
 * and so hold up the caller.
 */
#include "scope/scope_reply.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/message_box.h"
#include "scope/lx200_site.h"
#include "scope/scope_poll.h"
#include "settings/global_params.h"

char g_lx200AckChar = 'O';
// Kept apart from g_lx200AckChar because the date rule is narrower: it takes this character or
// '1', while the other set replies take 'O' whatever g_lx200AckChar holds.
char g_lx200DateAckChar = 'O';

namespace {

constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kArcsecPerTurn = 1296000;
constexpr int32_t kArcsecHalfTurn = 648000;
constexpr uint32_t kRefusalPauseMs = 500;
constexpr uint32_t kDateAckPauseMs = 1000;

// Cuts the reply at index n (the byte there becomes the terminator).
void CutReply(int n)
{
    if (n >= 0 && n < kScopeBufferSize)
        g_scopeReply[n] = '\0';
}

// Three two-digit numbers with one separator byte after each of the first
// two, as the clock replies and long right ascensions are sent ("08/15/24",
// "21:04:09").
bool ReadTwoDigitTriple(const char* text, int* a, int* b, int* c)
{
    char sep1 = 0, sep2 = 0;
    // Each %2d takes at most two characters and each %c any one separator, so "08/15/24" and
    // "21:04:09" both give five fields. A shorter text gives fewer and fails.
    return std::sscanf(text, "%2d%c%2d%c%2d", a, &sep1, b, &sep2, c) == 5;
}

// The reply text without its last byte (the '#' of the LX200 replies), in out.
void TextBeforeLastByte(char* out, size_t size)
{
    // Works on a copy, so g_scopeReply stays whole. An empty reply gives an empty text, which the
    // coordinate parsers then reject.
    std::snprintf(out, size, "%s", g_scopeReply);
    const size_t n = std::strlen(out);
    if (n > 0)
        out[n - 1] = '\0';
}

// A space counts as plus. It gets this far because %c, unlike %d, does not skip white space.
bool IsSign(char c) { return c == '+' || c == '-' || c == ' '; }

void RefuseSlew(const char* text)
{
    (void)ShowMessage(text, kButtonsOk, kIconWarning);
    ScopePause(kRefusalPauseMs);
}

constexpr char kBelowHorizon[] = "Object is below horizon.\n Cannot slew.";

// The mount type is tested first because '1' is the only refusal for AstroPhysics, while other
// mounts also use '2' and the "Below" text. The rest of a below-horizon text is drained before the
// message, so that it is not taken for the next reply. A first byte that matches no refusal counts
// as accepted.
ScopeStatus ParseSlewReply()
{
    const char first = g_scopeReply[0];
    if (GlobalParams.scopeType == kScopeAstroPhysics) {
        if (first == '1') {
            RefuseSlew(kBelowHorizon);
            return kScopeBelowHorizon;
        }
        return kScopeOk;
    }
    if (first == '0')
        return kScopeOk;
    if (first == '2') {
        RefuseSlew("Object is above limit.\n Cannot slew.");
        return kScopeAboveLimit;
    }
    // The LX200 answers '1' followed by a text ending in '#' when the target
    // is below the horizon: a refusal, like the "Below" text some mounts send.
    if (first == '1' || std::strncmp(g_scopeReply, "Below", 5) == 0) {
        (void)DrainScopePort(kRefusalPauseMs);
        RefuseSlew(kBelowHorizon);
        return kScopeBelowHorizon;
    }
    return kScopeOk;
}

bool AcceptsSet(char first) { return first == g_lx200AckChar || first == 'O' || first == '1'; }

} // namespace

bool ParseLx200RaText(const char* text, bool longFormat, float* raSeconds)
{
    int hours = 0, minutes = 0, seconds = 0;
    if (longFormat) {
        if (!ReadTwoDigitTriple(text, &hours, &minutes, &seconds))
            return false;
        // The lower bounds matter because %2d accepts a sign: "-5" is read as minus five.
        if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
            return false;
        *raSeconds = static_cast<float>(hours * 3600 + minutes * 60 + seconds);
        return true;
    }
    float decimalMinutes = 0.0f;
    char sep = 0;
    if (std::sscanf(text, "%2d%c%4f", &hours, &sep, &decimalMinutes) != 3)
        return false;
    // Written as a negated range so that a NaN, which %f can read, fails too. For example,
    // "05:30.5" passes and gives 5 x 3600 + 30.5 x 60 = 19830 s.
    if (hours < 0 || hours > 23 || !(decimalMinutes >= 0.0f && decimalMinutes < 60.0f))
        return false;
    *raSeconds = static_cast<float>(hours) * 3600.0f + decimalMinutes * 60.0f;
    return true;
}

bool ParseLx200DecText(const char* text, bool longFormat, int32_t* decArcsec, char* degreeSeparator,
                       char* minuteSeparator)
{
    // The sign is read apart from the degrees, so "-00*30" keeps its minus and gives -1800. A long
    // "-05*30:15" gives -(18000 + 1800 + 15) = -19815.
    char sign = 0, sep1 = 0, sep2 = 0;
    int degrees = 0, minutes = 0, seconds = 0;
    const int want = longFormat ? 6 : 4;
    const int got = longFormat ? std::sscanf(text, "%c%2d%c%2d%c%2d", &sign, &degrees, &sep1, &minutes, &sep2,
                                             &seconds)
                               : std::sscanf(text, "%c%2d%c%2d", &sign, &degrees, &sep1, &minutes);
    if (got != want || !IsSign(sign))
        return false;
    if (degrees < 0 || degrees > 90 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return false;
    int32_t dec = degrees * 3600 + minutes * 60 + seconds;
    // The field checks alone would let "+90*30" through as 325800; 324000 is exactly 90 degrees.
    if (dec > 324000)
        return false;
    if (sign == '-')
        dec = -dec;
    *decArcsec = dec;
    if (degreeSeparator != nullptr)
        *degreeSeparator = sep1;
    // The short format has no second separator, so the caller's variable is left unchanged there.
    if (minuteSeparator != nullptr && longFormat)
        *minuteSeparator = sep2;
    return true;
}

void NexStarWordsToSky(uint32_t raWord, uint32_t decWord, float* raSeconds, int32_t* decArcsec)
{
    raWord &= 0xFFFFu;
    decWord &= 0xFFFFu;
    *raSeconds = static_cast<float>(static_cast<double>(raWord) * kSecondsPerDay / 65536.0);
    // The product needs 64 bits, as 65535 x 1296000 is far beyond 32. Word 0xC000 gives 972000,
    // which is over half a turn and becomes -324000, or -90 degrees; 0x8000 gives exactly 648000
    // and stays positive.
    int32_t dec = static_cast<int32_t>(static_cast<int64_t>(decWord) * kArcsecPerTurn / 65536);
    if (dec > kArcsecHalfTurn)
        dec -= kArcsecPerTurn;
    *decArcsec = dec;
}

bool ParseNexStarHexText(const char* text, float* raSeconds, int32_t* decArcsec)
{
    unsigned int r1 = 0, r2 = 0, d1 = 0, d2 = 0;
    char sep = 0;
    // Each pair of hex digits is one byte, high byte first. "4000,C000" gives the words 16384 and
    // 49152, hence 21600 s (6 h) and -90 degrees.
    if (std::sscanf(text, "%2x%2x%1c%2x%2x", &r1, &r2, &sep, &d1, &d2) != 5)
        return false;
    NexStarWordsToSky(r1 * 256 + r2, d1 * 256 + d2, raSeconds, decArcsec);
    return true;
}

ScopeStatus ParseScopeReply(int32_t code)
{
    HandControlRecord& hc = GlobalParams.handControl;
    const bool astroPhysics = GlobalParams.scopeType == kScopeAstroPhysics;
    char text[kScopeBufferSize];
    switch (code) {
    case kReplyEncoderResolution: {
        CutReply(13);
        int a = 0, b = 0;
        // The setup dialog's own limits: a count beyond them is noise.
        if (std::sscanf(g_scopeReply, "%d %d", &a, &b) != 2 || a == 0 || b == 0 || a < -100000 || a > 100000
            || b < -100000 || b > 100000)
            return kScopeBadReply;
        // The sign carries the direction and the size the resolution: "-4000 8192" stores 4000 and
        // 8192, with only the RA axis reversed.
        GlobalParams.encoderResRa = std::abs(a);
        GlobalParams.encoderResDec = std::abs(b);
        GlobalParams.encoderReverseRa = a < 0 ? 1 : 0;
        GlobalParams.encoderReverseDec = b < 0 ? 1 : 0;
        return kScopeOk;
    }
    case kReplyDate: {
        CutReply(8);
        int month = 0, day = 0, year = 0;
        if (!ReadTwoDigitTriple(g_scopeReply, &month, &day, &year))
            return kScopeRejected;
        hc.dateMonth = month;
        hc.dateDay = day;
        hc.dateYear = year;
        return kScopeOk;
    }
    case kReplyDec: {
        TextBeforeLastByte(text, sizeof text);
        int32_t dec = 0;
        // The format follows highPrecision, not the reply. A short reply fails in long mode, while
        // a long one passes in short mode without its seconds.
        if (!ParseLx200DecText(text, hc.highPrecision != 0, &dec, nullptr, nullptr))
            return kScopeRejected;
        g_scopeDec = dec;
        return kScopeOk;
    }
    case kReplyDriveFrequency: {
        for (int i = 0; i < 6; ++i)
            if (g_scopeReply[i] == '#')
                g_scopeReply[i] = '\0';
        float f = 0.0f;
        // The finite check is needed because %f also reads "inf" and "nan".
        if (std::sscanf(g_scopeReply, "%f", &f) != 1 || !std::isfinite(f))
            return kScopeRejected;
        hc.driveFrequency = f;
        return kScopeOk;
    }
    case kReplyGmtOffset: {
        CutReply(3);
        short offset = 0;
        if (std::sscanf(g_scopeReply, "%hd", &offset) != 1)
            return kScopeRejected;
        hc.gmtOffset = offset;
        return kScopeOk;
    }
    case kReplyLatitude: {
        // Nine characters hold "sDD*MM:SS" and six hold "sDD*MM". In the short form the seconds
        // stay 0 and overwrite the stored ones.
        CutReply(astroPhysics ? 9 : 6);
        char sign = 0, s1 = 0, s2 = 0;
        short deg = 0, min = 0, sec = 0;
        const int got = astroPhysics
                            ? std::sscanf(g_scopeReply, "%c%2hd%c%2hd%c%2hd", &sign, &deg, &s1, &min, &s2, &sec)
                            : std::sscanf(g_scopeReply, "%c%2hd%c%2hd", &sign, &deg, &s1, &min);
        if (got != (astroPhysics ? 6 : 4))
            return kScopeRejected;
        // Only the degrees are negated; minutes and seconds are stored without a sign, so a reader
        // must apply the sign to all three.
        hc.latitudeDeg = static_cast<int16_t>(sign == '-' ? -deg : deg);
        g_scopeLatitudeSouth = sign == '-' ? 1 : 0;   // -00 30' keeps its sign here
        hc.latitudeMin = min;
        hc.latitudeSec = sec;
        return kScopeOk;
    }
    case kReplyLongitude: {
        // Same lengths as the latitude, but with three digits of degrees in place of a sign and
        // two.
        CutReply(astroPhysics ? 9 : 6);
        char s1 = 0, s2 = 0;
        short deg = 0, min = 0, sec = 0;
        const int got = astroPhysics ? std::sscanf(g_scopeReply, "%3hd%c%2hd%c%2hd", &deg, &s1, &min, &s2, &sec)
                                     : std::sscanf(g_scopeReply, "%3hd%c%2hd", &deg, &s1, &min);
        if (got != (astroPhysics ? 5 : 3))
            return kScopeRejected;
        hc.longitudeDeg = deg;
        hc.longitudeMin = min;
        hc.longitudeSec = sec;
        return kScopeOk;
    }
    case kReplyRa: {
        TextBeforeLastByte(text, sizeof text);
        float ra = 0.0f;
        if (!ParseLx200RaText(text, hc.highPrecision != 0, &ra))
            return kScopeRejected;
        g_scopeRa = ra;
        return kScopeOk;
    }
    case kReplyLocalTime: {
        CutReply(8);
        int h = 0, m = 0, s = 0;
        if (!ReadTwoDigitTriple(g_scopeReply, &h, &m, &s))
            return kScopeRejected;
        hc.timeHour = h;
        hc.timeMinute = m;
        hc.timeSecond = s;
        return kScopeOk;
    }
    case kReplySetDate:
        if (g_scopeReply[0] == g_lx200DateAckChar || g_scopeReply[0] == '1') {
            ScopePause(kDateAckPauseMs);
            return kScopeOk;
        }
        return kScopeRejected;
    case kReplySetDec:
    case kReplySetFrequency:
    case kReplySetGmtOffset:
    case kReplySetLatitude:
    case kReplySetLongitude:
    case kReplySetRa:
    case kReplySetLocalTime:
        return AcceptsSet(g_scopeReply[0]) ? kScopeOk : kScopeRejected;
    case kReplySlew:
        return ParseSlewReply();
    case kReplySync: {
        // Cutting at the received length keeps remains of a longer earlier reply out of the
        // message. The text is only shown, not judged, so a sync is accepted whatever it says.
        CutReply(g_scopeReplyLength);
        char message[kScopeBufferSize + 32];
        std::snprintf(message, sizeof message, "Telescope response: <%s>", g_scopeReply);
        (void)ShowMessage(message, kButtonsOk);
        return kScopeOk;
    }
    case kReplyTangentResolution:
    case kReplyMicroGuiderResolution: {
        const char want = code == kReplyTangentResolution ? '*' : 'R';
        if (g_scopeReply[0] == want)
            return kScopeOk;
        char message[80];
        std::snprintf(message, sizeof message, "Invalid return code from %c command: %c",
                      code == kReplyTangentResolution ? 'Z' : 'R', g_scopeReply[0]);
        (void)ShowMessage(message, kButtonsOk, kIconWarning);
        return kScopeBadReply;
    }
    case kReplyNexStarAlive:
        return g_scopeReplyLength > 0 ? kScopeOk : kScopeRejected;
    case kReplyNexStarPosition: {
        // The four bytes are binary and may include zeros, so the received length is checked and
        // not the string length.
        if (g_scopeReplyLength < 4)
            return kScopeRejected;
        // Read as unsigned, since a plain char may be signed and would turn 0xC0 into -64 and
        // spoil the word.
        const auto* b = reinterpret_cast<const unsigned char*>(g_scopeReply);
        NexStarWordsToSky(b[0] * 256u + b[1], b[2] * 256u + b[3], &g_scopeRa, &g_scopeDec);
        return kScopeOk;
    }
    case kReplyNexStarHexPosition:
        CutReply(10);
        return ParseNexStarHexText(g_scopeReply, &g_scopeRa, &g_scopeDec) ? kScopeOk : kScopeRejected;
    default:
        return kScopeOk;
    }
}
