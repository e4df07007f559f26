/*
 * Plays the device end of a telescope's serial line: bytes go into Feed, which gathers them into
 * commands, acts on them and returns the replies with their delays. The two mount types frame
 * commands between ':' and '#' and go through Answer, while the two box types have their own
 * byte-driven reader, FeedBox. Commands only set targets and flags; position changes over time
 * happen in Advance, so a goto makes no progress until the caller advances the clock. Incomplete
 * commands stay in pending_ between calls, so input may be cut at any byte. The fault setting is
 * mostly applied to finished replies, after the command has taken effect.
 */
#include "scope_sim.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Degrees a second for the four hand-control rates and for a goto.
constexpr double kRateDegPerSec[4] = {0.004, 0.05, 0.5, 2.0};
// Degrees of declination a second; Advance divides by 15 to get hours of right ascension.
constexpr double kGotoDegPerSec = 4.0;

double Wrap24(double h)
{
    h = std::fmod(h, 24.0);
    return h < 0.0 ? h + 24.0 : h;
}

// Returns the target itself once it is within reach, not a sum close to it, because Advance ends a
// slew by testing for equality.
double StepToward(double from, double to, double step)
{
    if (std::fabs(to - from) <= step)
        return to;
    return from + (to > from ? step : -step);
}

} // namespace

ScopeSim::ScopeSim(SimDevice device) : device_(device)
{
    // The AstroPhysics mount starts in the short format; "#:U#" toggles it.
    if (device_ == SimDevice::kAstroPhysics)
        longFormat = false;
    // The encoder box starts with its tube vertical, at the pole, as the
    // Initial Telescope Position's "Vertical" expects.
    if (device_ == SimDevice::kTangent) {
        raHours = 6.0;
        decDegrees = 90.0;
    }
}

void ScopeSim::PointAt(double ra, double dec)
{
    raHours = Wrap24(ra);
    decDegrees = dec;
    // Without this the next Advance would carry the tube back toward the old target, which is
    // kept.
    slewing = false;
    moving = 0;
}

bool ScopeSim::ParsePlace(const std::string& text, double* ra, double* dec)
{
    double h = 0.0, d = 0.0;
    char rest = 0;
    // The third conversion is there to fail: it skips white space and catches trailing text.
    // "5.5/20" with a line end gives 2 and passes, "5.5/20x" gives 3 and is refused.
    if (std::sscanf(text.c_str(), " %lf%*[,/]%lf %c", &h, &d, &rest) != 2)
        return false;
    // scanf also reads "nan" and "inf", and a NaN would pass every range comparison. Hour 24 is
    // accepted and becomes 0 wherever Wrap24 is applied.
    if (!std::isfinite(h) || !std::isfinite(d) || h < 0.0 || h > 24.0 || d < -90.0 || d > 90.0)
        return false;
    *ra = h;
    *dec = d;
    return true;
}

std::string ScopeSim::FormatRa() const
{
    char text[32];
    const double h = Wrap24(raHours);
    if (longFormat) {
        // Rounding comes before splitting, so a carry runs through all fields: 23.9999 h is
        // 86399.64 s, rounds to 86400, and the modulo makes it 00:00:00 instead of 24:00:00.
        int total = static_cast<int>(std::lround(h * 3600.0)) % 86400;
        std::snprintf(text, sizeof text, "%02d:%02d:%02d#", total / 3600, total / 60 % 60, total % 60);
    } else {
        // The short form counts tenths of a minute: 5.5 h is 3300 tenths, sent as 05:30.0#.
        int tenths = static_cast<int>(std::lround(h * 600.0)) % 14400;
        std::snprintf(text, sizeof text, "%02d:%02d.%d#", tenths / 600, tenths / 10 % 60, tenths % 10);
    }
    return text;
}

std::string ScopeSim::FormatDec() const
{
    char text[32];
    // The sign is taken apart from the digits because whole degrees can be zero: -0.4 degrees is
    // sent as -00, then 24 minutes.
    const char sign = decDegrees < 0.0 ? '-' : '+';
    const double a = std::fabs(decDegrees);
    const char degreeMark = device_ == SimDevice::kLx200 ? '\xDF' : '*';
    if (longFormat) {
        int total = static_cast<int>(std::lround(a * 3600.0));
        const char minuteMark = device_ == SimDevice::kLx200 ? '\'' : ':';
        std::snprintf(text, sizeof text, "%c%02d%c%02d%c%02d#", sign, total / 3600, degreeMark, total / 60 % 60,
                      minuteMark, total % 60);
    } else {
        int total = static_cast<int>(std::lround(a * 60.0));
        std::snprintf(text, sizeof text, "%c%02d%c%02d#", sign, total / 60, degreeMark, total % 60);
    }
    return text;
}

bool ScopeSim::ParseRa(const std::string& text, double* hours)
{
    int h = 0, m = 0, s = 0;
    float mf = 0.0f;
    if (std::sscanf(text.c_str(), " %d:%d:%d", &h, &m, &s) == 3 && text.find('.') == std::string::npos) {
        if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
            return false;
        *hours = h + m / 60.0 + s / 3600.0;
        return true;
    }
    // The short form carries decimal minutes: "12:34.5" gives 12.575 h. The output is written only
    // after the ranges are checked, so a refused text leaves the old target.
    if (std::sscanf(text.c_str(), " %d:%f", &h, &mf) == 2) {
        if (h < 0 || h > 23 || mf < 0.0f || mf >= 60.0f)
            return false;
        *hours = h + mf / 60.0;
        return true;
    }
    return false;
}

bool ScopeSim::ParseDec(const std::string& text, double* degrees)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i >= text.size() || (text[i] != '+' && text[i] != '-'))
        return false;
    const double sign = text[i] == '-' ? -1.0 : 1.0;
    int d = 0, m = 0, s = 0;
    char s1 = 0, s2 = 0;
    // The separators are read as whatever character stands there. Three conversions mean degrees
    // and minutes, five add seconds; four would be a separator with no seconds after it and is
    // refused.
    const int got = std::sscanf(text.c_str() + i + 1, "%2d%c%2d%c%2d", &d, &s1, &m, &s2, &s);
    if (got != 3 && got != 5)
        return false;
    if (got == 3)
        s = 0;
    if (d > 90 || m < 0 || m > 59 || s < 0 || s > 59)
        return false;
    // The sign is applied after the sum, so "-00*24" gives -0.4. The check that follows refuses 90
    // degrees with minutes on top, which the field ranges let through.
    const double value = d + m / 60.0 + s / 3600.0;
    if (value > 90.0)
        return false;
    *degrees = sign * value;
    return true;
}

// Carries out one command, already stripped of its framing, and returns the reply; an empty string
// means that nothing is sent. Each command is recorded first, known or not, and Feed relies on
// that count for kSilentLater.
std::string ScopeSim::Answer(const std::string& c)
{
    commands.push_back(c);
    const bool ap = device_ == SimDevice::kAstroPhysics;
    if (c == "GR")
        return FormatRa();
    if (c == "GD")
        return fault == SimFault::kNoDec ? std::string() : FormatDec();
    if (c == "U") {
        if (!stuckShort)
            longFormat = !longFormat;
        return {};
    }
    if (c.rfind("Sr", 0) == 0)
        return ParseRa(c.substr(2), &targetRaHours) ? "1" : "0";
    if (c.rfind("Sd", 0) == 0)
        return ParseDec(c.substr(2), &targetDecDegrees) ? "1" : "0";
    if (c == "MS") {
        // A refused goto leaves slewing as it was. Exactly -80 is still accepted; "0" reports
        // acceptance, not arrival.
        if (targetDecDegrees < -80.0)   // the simulated site never sees the far south
            return ap ? "1" : "1Object Below Horizon#";
        slewing = true;
        return "0";
    }
    // The position jumps to the target at once, with no slew.
    if (c == "CM") {
        raHours = targetRaHours;
        decDegrees = targetDecDegrees;
        return ap ? "Coordinates     matched.        #" : " M31 EX GAL MAG 3.5 SZ178.0'#";
    }
    if (c == "Q") {
        slewing = false;
        moving = 0;
        return {};
    }
    if (c.size() == 2 && c[0] == 'Q') {
        // Stopping one direction has no effect while the mount moves in another.
        if (moving == c[1])
            moving = 0;
        return {};
    }
    if (c.size() == 2 && c[0] == 'M' && std::string("nsew").find(c[1]) != std::string::npos) {
        moving = c[1];
        return {};
    }
    if (c == "RG" || c == "RC" || c == "RM" || c == "RS") {
        // The place of the letter in "GCMS" is the index into kRateDegPerSec: G 0, C 1, M 2, S 3.
        rate = std::string("GCMS").find(c[1]);
        return {};
    }
    if (c.size() == 3 && c.rfind("RC", 0) == 0 && c[2] >= '0' && c[2] <= '3') {
        rate = c[2] - '0';
        return {};
    }
    if (c == "GT")
        return "60.1#";
    if (c == "GC")
        return "12/17/26#";
    if (c == "GL")
        return "21:30:00#";
    if (c == "GG")
        return "+05#";
    if (c == "Gt")
        return ap ? latitude + ":38#" : latitude + "#";
    if (c == "Gg")
        return ap ? "000*05:10#" : "000*05#";
    if (c.rfind("SC", 0) == 0)
        return ap ? "1" : "1Updating        planetary data#                              #";
    // Nine characters are "St", one separator and a six-character latitude: "St +51*28" stores
    // "+51*28". Without the separator there are eight, and the general case below answers "1" but
    // stores nothing.
    if (c.rfind("St", 0) == 0 && c.size() >= 9) {
        latitude = c.substr(3, 6);
        return "1";
    }
    if (c.rfind("SL", 0) == 0 || c.rfind("SG", 0) == 0 || c.rfind("St", 0) == 0 || c.rfind("Sg", 0) == 0
        || c.rfind("ST", 0) == 0)
        return "1";
    return {};   // focus, tracking, site and the rest need no answer
}

std::string ScopeSim::EncoderCounts() const
{
    // The RA axis angle is the hour angle seen from a fixed start: the sky
    // turns 360 degrees in a sidereal day.
    const double sidereal = elapsedSeconds_ * 1.002738;
    // One degree of turning takes 240 sidereal seconds, so the angle falls as time passes at a
    // fixed right ascension.
    double a = std::fmod(raHours * 15.0 - sidereal / 240.0, 360.0);
    if (a < 0.0)
        a += 360.0;
    // The modulo folds an angle that rounds up to a full turn back to 0. At 6 h, +90 degrees, time
    // 0 and resolution 4000, the counts are 1000 - 2000 = -1000 and 0 - 2000 = -2000.
    const int ca = static_cast<int>(std::lround(a / 360.0 * resolution)) % resolution - resolution / 2;
    const int cb = static_cast<int>(std::lround((90.0 - decDegrees) / 360.0 * resolution)) - resolution / 2;
    char text[32];
    std::snprintf(text, sizeof text, "%+06d\t%+06d\r", ca, cb);
    return text;
}

// Reads bytes one at a time, with pending_ and skipBytes_ carrying an unfinished command into the
// next call. Z, R and L collect text up to a carriage return; the other commands act on a single
// byte.
std::vector<SimChunk> ScopeSim::FeedBox(const std::string& bytes)
{
    std::string out;
    for (char b : bytes) {
        // Tested first, since the bytes after a 'G' are binary and could equal a command letter or
        // a carriage return.
        if (skipBytes_ > 0) {
            --skipBytes_;
            continue;
        }
        if (!pending_.empty()) {
            if (b != '\r') {
                // Text beyond 64 bytes is dropped, but the command still runs to its carriage
                // return.
                if (pending_.size() < 64)
                    pending_ += b;
                continue;
            }
            commands.push_back(pending_);
            if (pending_[0] == 'Z')
                out += "*";
            else if (pending_[0] == 'R')
                out += "R";
            else if (pending_[0] == 'L') {
                uploaded.push_back(pending_);
                out += "A";
            }
            pending_.clear();
            continue;
        }
        if (device_ == SimDevice::kTangent && b == 'Q') {
            commands.push_back("Q");
            // The move comes before the counts are made, so this reply already shows the new
            // place. After the last place the mount stays there.
            if (quietSeconds_ >= quietToMove && pointing_ < pointings.size()) {
                raHours = pointings[pointing_].first;
                decDegrees = pointings[pointing_].second;
                ++pointing_;
            }
            out += EncoderCounts();
        } else if (device_ == SimDevice::kTangent && b == 'H') {
            commands.push_back("H");
            char text[32];
            std::snprintf(text, sizeof text, "%6d%6d\r", resolution, resolution);
            out += text;
        } else if (b == 'Z' || b == 'R' || b == 'L') {
            pending_ = std::string(1, b);
        } else if (device_ == SimDevice::kSkyCommander && b == '\r') {
            commands.push_back("\r");
            char text[32];
            std::snprintf(text, sizeof text, " %06.3f %+07.3f\r", Wrap24(raHours), decDegrees);
            out += text;
        } else if (device_ == SimDevice::kSkyCommander && b == 'G') {
            commands.push_back("G");
            skipBytes_ = 8;
        }
        // A byte that no branch knows also ends the pause measured for the next 'Q'.
        quietSeconds_ = 0.0;
    }
    std::vector<SimChunk> chunks;
    if (!out.empty() && fault != SimFault::kSilent)
        chunks.push_back({out, 5});
    return chunks;
}

std::vector<SimChunk> ScopeSim::Feed(const std::string& bytes)
{
    if (device_ == SimDevice::kTangent || device_ == SimDevice::kSkyCommander)
        return FeedBox(bytes);
    std::string out;
    for (char b : bytes) {
        // ':' opens a command only between commands; inside one it belongs
        // to the arguments ("Sr 12:34:56").
        if (b == ':' && pending_.empty()) {
            pending_.assign(1, ':');
            continue;
        }
        if (b == '#') {
            // pending_ keeps its leading ':', so a size of 1 is an empty command. The '#' that
            // opens "#:U#" finds nothing pending and does no harm.
            if (pending_.size() > 1)
                out += Answer(pending_.substr(1));
            pending_.clear();
            continue;
        }
        if (!pending_.empty() && pending_.size() < 64)
            pending_ += b;
    }
    std::vector<SimChunk> chunks;
    // The commands have already been carried out and counted here, so a silent mount still moves.
    // The twentieth command is answered and the twenty-first is not.
    if (out.empty() || fault == SimFault::kSilent || (fault == SimFault::kSilentLater && commands.size() > 20))
        return chunks;
    switch (fault) {
    case SimFault::kShort:
        // Replies to all commands in one call are joined before this, so only the last one is cut.
        // A lone "1" leaves nothing to send.
        out.pop_back();
        if (!out.empty())
            chunks.push_back({out, 5});
        break;
    case SimFault::kLate:
        chunks.push_back({out, 1500});
        break;
    case SimFault::kGarbage:
        chunks.push_back({std::string(out.size(), '?'), 5});
        break;
    case SimFault::kSplit: {
        // A one-byte reply gives an empty first part, with its byte in the second.
        const size_t half = out.size() / 2;
        chunks.push_back({out.substr(0, half), 5});
        chunks.push_back({out.substr(half), 40});
        break;
    }
    default:
        chunks.push_back({out, 5});
        break;
    }
    return chunks;
}

// Runs the goto first and then the hand-control move, each covering its speed times the elapsed
// time.
void ScopeSim::Advance(uint32_t ms)
{
    const double seconds = ms / 1000.0;
    elapsedSeconds_ += seconds;
    quietSeconds_ += seconds;
    if (slewing) {
        const double step = kGotoDegPerSec * seconds;
        double dra = Wrap24(targetRaHours - raHours);
        // Takes the short way round: from 0.5 h to 23.5 h the difference is 23, which becomes -1,
        // so the mount crosses 0 h.
        if (dra > 12.0)
            dra -= 24.0;
        const double raStep = step / 15.0;
        raHours = std::fabs(dra) <= raStep ? targetRaHours : Wrap24(raHours + (dra > 0 ? raStep : -raStep));
        decDegrees = StepToward(decDegrees, targetDecDegrees, step);
        if (raHours == targetRaHours && decDegrees == targetDecDegrees)
            slewing = false;
    }
    if (moving != 0) {
        // A rate outside 0 to 3 falls back to index 1, which keeps the table access in range.
        const double step = kRateDegPerSec[rate < 0 || rate > 3 ? 1 : rate] * seconds;
        // Declination stops at the poles, while right ascension wraps round.
        if (moving == 'n')
            decDegrees = std::fmin(90.0, decDegrees + step);
        else if (moving == 's')
            decDegrees = std::fmax(-90.0, decDegrees - step);
        else
            raHours = Wrap24(raHours + (moving == 'e' ? step : -step) / 15.0);
    }
}
