#include "scope/alignment.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/coord_utils.h"
#include "platform/line_reader.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/tick_count.h"
#include "scope/encoder_dialogs.h"
#include "scope/encoders.h"
#include "scope/goto_devices.h"
#include "scope/lx200.h"
#include "scope/scope_commands.h"
#include "scope/scope_hooks.h"
#include "scope/scope_poll.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"

AlignmentState g_alignment;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadPerDeg = kPi / 180.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kReAlignMinArcsec = 28800.0;   // 8 degrees
constexpr double kReAlignConfirmArcsec = 5400.0; // 1.5 degrees
constexpr const char* kAlignFile = "align.lis";
constexpr uint32_t kSyncCursorMs = 250;

void TellCode(const char* format, int32_t code)
{
    char text[120];
    std::snprintf(text, sizeof text, format, static_cast<int>(code));
    ScopeWarning(text);
}

void TellFile(const char* format)
{
    char text[120];
    std::snprintf(text, sizeof text, format, kAlignFile);
    ScopeWarning(text);
}

void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// Column 2 of m from columns 0 and 1; false when they are parallel.
bool CompleteBasis(double m[3][3])
{
    const double a[3] = {m[0][0], m[1][0], m[2][0]};
    const double b[3] = {m[0][1], m[1][1], m[2][1]};
    double c[3];
    Cross(a, b, c);
    const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    // Vectors a few arc seconds apart give no usable rotation either.
    if (!(length > 1e-9))
        return false;
    for (int i = 0; i < 3; ++i)
        m[i][2] = c[i] / length;
    return true;
}

// Inverse by Cramer's rule; false for a singular matrix.
bool Invert(const double m[3][3], double out[3][3])
{
    const double det = Determinant3(m);
    if (!(std::fabs(det) > 1e-12))
        return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double r[3][3];
            std::memcpy(r, m, sizeof r);
            for (int k = 0; k < 3; ++k)
                r[k][i] = k == j ? 1.0 : 0.0;
            out[i][j] = Determinant3(r) / det;
        }
    return true;
}

void Multiply(const double a[3][3], const double b[3][3], double out[3][3])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}

void Apply(const double m[3][3], const double v[3], double out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
}

double WrapSeconds(double s)
{
    s = std::fmod(s, kSecondsPerDay);
    return s < 0.0 ? s + kSecondsPerDay : s;
}

const char* OrdinalWord(int32_t q)
{
    static const char* const kWords[kMaxAlignStars] = {"First", "Second", "Third", "Fourth", "Fifth", "Sixth"};
    return q >= 0 && q < kMaxAlignStars ? kWords[q] : "Next";
}

void ShowWarp(const AlignmentState& state)
{
    char text[64];
    std::snprintf(text, sizeof text, "Warp = %.1f", ComputeAlignmentWarp(state));
    (void)ShowMessage(text, kButtonsOk, kIconInformation);
}

} // namespace

void SkyVector(double ra, double dec, double v[3])
{
    const double r = ra * kPi / 43200.0;
    const double d = dec * kPi / 648000.0;
    v[0] = std::cos(d) * std::cos(r);
    v[1] = std::cos(d) * std::sin(r);
    v[2] = std::sin(d);
}

void InstrumentVector(double a, double b, double v[3])
{
    const double ar = a * kRadPerDeg;
    const double br = b * kRadPerDeg;
    v[0] = std::cos(br) * std::cos(ar);
    v[1] = std::cos(br) * std::sin(ar);
    v[2] = std::sin(br);
}

void VectorToAngles(const double v[3], double* first, double* second)
{
    const double x = v[0], y = v[1], z = v[2];
    const double c = std::sqrt(x * x + y * y);
    if (c == 0.0) {
        *second = z > 0.0 ? 90.0 : z < 0.0 ? -90.0 : 0.0;
        *first = 1000.0;
        return;
    }
    *second = std::atan(z / c) / kRadPerDeg;
    double a = 0.0;
    if (x == 0.0)
        a = y > 0.0 ? 90.0 : 270.0;
    else if (x > 0.0)
        a = std::atan(y / x) / kRadPerDeg;
    else
        a = std::atan(y / x) / kRadPerDeg + 180.0;
    while (a > 360.0)
        a -= 360.0;
    *first = a;
}

double Determinant3(const double m[3][3])
{
    return m[0][0] * m[1][1] * m[2][2] + m[0][1] * m[1][2] * m[2][0] + m[0][2] * m[1][0] * m[2][1]
           - m[0][2] * m[1][1] * m[2][0] - m[0][0] * m[1][2] * m[2][1] - m[0][1] * m[1][0] * m[2][2];
}

double HaversineDegrees(double a1, double b1, double a2, double b2)
{
    const double db = (b2 - b1) * kRadPerDeg;
    const double da = (a2 - a1) * kRadPerDeg;
    const double h = std::sin(db / 2) * std::sin(db / 2)
                     + std::cos(b1 * kRadPerDeg) * std::cos(b2 * kRadPerDeg) * std::sin(da / 2) * std::sin(da / 2);
    return 2.0 * std::asin(std::sqrt(std::clamp(h, 0.0, 1.0))) / kRadPerDeg * 3600.0;
}

void StoreAlignStar(AlignmentState* state, int32_t star, double a, double b, double ra, double dec)
{
    if (star < 0 || star >= kMaxAlignStars)
        return;
    state->starA[star] = a;
    state->starB[star] = b;
    state->starRa[star] = ra;
    state->starDec[star] = dec;
    if (star > 1)
        return;   // the rotation is made from the first two
    double s[3], i[3];
    SkyVector(ra, dec, s);
    InstrumentVector(a, b, i);
    for (int k = 0; k < 3; ++k) {
        state->sky[k][star] = s[k];
        state->instrument[k][star] = i[k];
    }
}

AlignStatus ComputeTwoStarAlignment(AlignmentState* state)
{
    AlignmentState work = *state;
    if (!CompleteBasis(work.sky) || !CompleteBasis(work.instrument))
        return kAlignDegenerate;
    double skyInverse[3][3];
    if (!Invert(work.sky, skyInverse))
        return kAlignDegenerate;
    Multiply(work.instrument, skyInverse, work.skyToInstrument);
    if (!Invert(work.skyToInstrument, work.instrumentToSky))
        return kAlignDegenerate;
    *state = work;
    return kAlignOk;
}

double ComputeAlignmentWarp(const AlignmentState& state)
{
    float sky = 0.0f;
    AngularSeparation(static_cast<float>(state.starRa[0]), static_cast<float>(state.starDec[0]),
                      static_cast<float>(state.starRa[1]), static_cast<float>(state.starDec[1]), &sky);
    const double instrument = HaversineDegrees(state.starA[0], state.starB[0], state.starA[1], state.starB[1]);
    return std::fabs(sky - instrument) / 3600.0;
}

void InstrumentToSky(double a, double b, double elapsed, float* ra, int32_t* dec)
{
    double v[3], s[3];
    InstrumentVector(a, b, v);
    Apply(g_alignment.instrumentToSky, v, s);
    double first = 0.0, second = 0.0;
    VectorToAngles(s, &first, &second);
    if (first == 1000.0)
        first = 0.0;   // at a pole the RA is arbitrary
    while (first < 0.0)
        first += 360.0;
    while (first >= 360.0)
        first -= 360.0;
    *ra = static_cast<float>(WrapSeconds(first * 240.0 + elapsed));
    *dec = static_cast<int32_t>(std::trunc(std::clamp(second, -90.0, 90.0) * 3600.0));
}

void SkyToInstrument(double ra, double dec, double elapsed, double* a, double* b)
{
    double v[3], i[3];
    SkyVector(WrapSeconds(ra - elapsed), dec, v);
    Apply(g_alignment.skyToInstrument, v, i);
    double first = 0.0, second = 0.0;
    VectorToAngles(i, &first, &second);
    if (first == 1000.0)
        first = 0.0;
    if (first < 0.0)
        first += 360.0;
    *a = first;
    *b = second;
}

bool ParseAlignLine(const std::string& line, AlignStar* star)
{
    // Only the first 79 characters are read, as the line buffer holds.
    const std::string text = line.substr(0, 79);
    if (text.size() < 30)
        return false;
    int h = 0, m = 0, dd = 0, dm = 0, ds = 0;
    float s = 0.0f;
    char sign[2] = {};
    // The sign of the degrees field gives the sign of the whole Dec, also
    // for "-00".
    const char* rest = text.c_str() + 29;
    int used = 0;
    if (std::sscanf(rest, "%d%d%f %n", &h, &m, &s, &used) != 3)
        return false;
    rest += used;
    if (std::sscanf(rest, "%1[+-]", sign) != 1)
        sign[0] = '+';
    if (std::sscanf(rest, "%d%d%d", &dd, &dm, &ds) != 3)
        return false;
    if (!std::isfinite(s) || h < 0 || h > 24 || m < 0 || m > 60 || dm < 0 || dm > 60 || ds < 0 || ds > 60
        || dd < -90 || dd > 90)
        return false;
    const double ra = h * 3600.0 + m * 60.0 + s;
    double dec = std::abs(dd) * 3600.0 + dm * 60.0 + ds;
    if (sign[0] == '-')
        dec = -dec;
    if (!(ra >= 0.0 && ra <= 86400.001) || dec < -323940.0 || dec > 323940.0)
        return false;
    std::string name = text.substr(0, 17);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.pop_back();
    star->name = name;
    star->ra = ra;
    star->dec = dec;
    return true;
}

bool ReadAlignList(std::vector<std::string>* lines)
{
    if (!ReadTextFileLines(kAlignFile, lines, kMaxAlignListLines))
        return false;
    for (std::string& line : *lines)
        line.resize(std::min<size_t>(line.size(), 79));
    return true;
}

int32_t RunStarAlignment()
{
    std::vector<std::string> lines;
    if (!ReadAlignList(&lines)) {
        TellFile("Error opening file %s.");
        return 0;
    }
    const int32_t count = std::clamp(GlobalParams.alignStarCount, 2, kMaxAlignStars);
    AlignmentState work = g_alignment;
    uint32_t firstTick = 0;
    int32_t altZero = g_encoderAltZero;
    bool computed = false;
    for (int32_t q = 0; q < count; ++q) {
        const int32_t index = q < 5 ? GlobalParams.alignStars[q] : -1;
        if (index < 0 || index >= static_cast<int32_t>(lines.size())) {
            TellFile("Error reading file %s");
            return 0;
        }
        AlignStar star;
        if (!ParseAlignLine(lines[static_cast<size_t>(index)], &star)) {
            TellFile("Error reading file %s");
            return 0;
        }
        char prompt[200];
        std::snprintf(prompt, sizeof prompt, "%s star: %s.\nCenter star in telescope, then click OK", OrdinalWord(q),
                      star.name.c_str());
        (void)ShowMessage(prompt, kButtonsOk, kIconInformation);
        const ScopeStatus r = QueryEncoders();
        if (r != kScopeOk) {
            g_encoderAltZero = altZero;
            TellCode("Communication error, code %d.", r);
            return 0;
        }
        if (q == 0) {
            firstTick = GetTickCount();
            if (g_encoderAltZero == kAltZeroUnset) {
                float az = 0.0f, alt = 0.0f;
                SkyToHorizontal(static_cast<float>(star.ra), static_cast<int32_t>(star.dec), -1.0, &az, &alt);
                SetAltitudeZero(GlobalParams.scopeInitialPosition, alt);
            }
        }
        double a = 0.0, b = 0.0;
        CountsToInstrumentAngles(&a, &b);
        // The alignment holds for the first star's time. The sky has turned
        // about its pole since, so a later star is stored where it stood on
        // the sky then: its RA less the turn, the transforms' own rule. The
        // counts stay as read; turning the angle A instead is right only
        // when the A axis points at the pole, not for an altazimuth mount.
        const double ra = q > 0 ? WrapSeconds(star.ra - SiderealSecondsSince(firstTick)) : star.ra;
        StoreAlignStar(&work, q, a, b, ra, star.dec);
        if (q == 1) {
            if (ComputeTwoStarAlignment(&work) != kAlignOk) {
                ScopeWarning("Star alignment was NOT successful.  Retry alignment.");
                g_encoderAltZero = altZero;
                return 0;
            }
            computed = true;
            ShowWarp(work);
        }
    }
    if (!computed)
        return 0;
    // Only a complete alignment replaces the one in use, with its time.
    g_alignment = work;
    g_alignRefTick = firstTick;
    g_scopeAligned = 1;
    g_encoderRefCountA = g_encoderCountA;
    g_encoderLastCountA = g_encoderCountA;
    return 1;
}

int32_t RunReAlignment()
{
    if (ShowMessage("Re-align using current Readout Bar coordinates?\n(Telescope must currently be centered on that "
                    "point.)",
                    kButtonsYesNo, kIconInformation)
        != kAnswerYes)
        return 0;
    const float centreRa = g_chartCentreRaPrev;
    const int32_t centreDec = g_lastCentreDec;
    float separation = 0.0f;
    AngularSeparation(centreRa, static_cast<float>(centreDec), g_scopeRa, static_cast<float>(g_scopeDec), &separation);
    if (separation > kReAlignConfirmArcsec) {
        char text[160];
        std::snprintf(text, sizeof text, "Sync coordinates are %.1f deg from current\ncomputed telescope position. Use anyway?",
                      separation / 3600.0);
        if (ShowMessage(text, kButtonsYesNo, kIconWarning) != kAnswerYes)
            return 0;
    }
    const ScopeStatus r = QueryEncoders();
    if (r != kScopeOk) {
        TellCode("Communication error, code %d.", r);
        return 0;
    }
    double a = 0.0, b = 0.0;
    CountsToInstrumentAngles(&a, &b);
    // The new point is taken back to the time the kept star is stored against.
    const double ra = WrapSeconds(centreRa - SiderealSecondsSince(g_alignRefTick));
    const double dec = centreDec;
    AlignmentState work = g_alignment;
    float d1f = 0.0f, d2f = 0.0f;
    AngularSeparation(static_cast<float>(ra), static_cast<float>(dec), static_cast<float>(work.starRa[0]),
                      static_cast<float>(work.starDec[0]), &d1f);
    AngularSeparation(static_cast<float>(ra), static_cast<float>(dec), static_cast<float>(work.starRa[1]),
                      static_cast<float>(work.starDec[1]), &d2f);
    const double i1 = HaversineDegrees(a, b, work.starA[0], work.starB[0]);
    const double i2 = HaversineDegrees(a, b, work.starA[1], work.starB[1]);
    const double e1 = std::fabs(d1f - i1);
    const double e2 = std::fabs(d2f - i2);
    const char* kCannot = "Cannot re-align using current position.\nTry 'Local Sync' instead.";
    if (i1 < kReAlignMinArcsec && i2 < kReAlignMinArcsec) {
        ScopeWarning(kCannot);
        return 0;
    }
    int32_t replace = 0;
    if (i1 < kReAlignMinArcsec && i2 > kReAlignMinArcsec)
        replace = 0;
    else if (i1 > kReAlignMinArcsec && i2 < kReAlignMinArcsec)
        replace = 1;
    else
        replace = e2 > e1 ? 1 : 0;   // equal errors replace the first star
    auto angleDiff = [](double x, double y) {
        double d = std::fabs(x - y);
        return d > 180.0 ? d - 180.0 : d;
    };
    const double dA1 = angleDiff(a, work.starA[0]), dB1 = std::fabs(b - work.starB[0]);
    const double dA2 = angleDiff(a, work.starA[1]), dB2 = std::fabs(b - work.starB[1]);
    const bool farFrom1 = dA1 > 1.0 && dB1 > 1.0;
    const bool farFrom2 = dA2 > 1.0 && dB2 > 1.0;
    if (!farFrom1 && !farFrom2) {
        ScopeWarning(kCannot);
        return 0;
    }
    if (replace == 0 && (dA2 <= 1.0 || dB2 <= 1.0))
        replace = 1;
    else if (replace == 1 && (dA1 <= 1.0 || dB1 <= 1.0))
        replace = 0;
    StoreAlignStar(&work, replace, a, b, ra, dec);
    if (ComputeTwoStarAlignment(&work) != kAlignOk) {
        ScopeWarning("Star alignment was NOT successful.  Retry alignment.");
        return 0;
    }
    g_alignment = work;
    ShowWarp(work);
    g_localSyncOffsetRa = 0.0f;
    g_localSyncOffsetDec = 0;
    g_encoderRefCountA = g_encoderCountA;
    g_encoderLastCountA = g_encoderCountA;
    return 1;
}

void RunLocalSync()
{
    if (g_scopeLinked == 0)
        return;
    if (GlobalParams.scopeConfirmSyncs != 0) {
        CLocalSyncDlg dialog(ScopeDialogParent());
        if (RunModalDialog(dialog) != kDialogOk)
            return;
    }
    const int32_t busy = g_scopeLinkBusy;
    g_scopeLinkBusy = 1;
    bool read = true;
    // The position is read without the old correction, which the new one replaces.
    const float oldOffsetRa = g_localSyncOffsetRa;
    const int32_t oldOffsetDec = g_localSyncOffsetDec;
    g_localSyncOffsetRa = 0.0f;
    g_localSyncOffsetDec = 0;
    switch (GlobalParams.scopeType) {
    case kScopeSkyCommander:
    case kScopeServoCatArgo:
    case kScopeServoCatSkyComm:
        read = QueryServoCatPosition() == kScopeOk;
        break;
    case kScopeTangent:
    case kScopeBBox:
    case kScopeMicroGuider: {
        const ScopeStatus r = QueryEncoders();
        read = r == kScopeOk && g_scopeAligned != 0;
        if (read)
            UpdateEncoderPosition();
        else if (r != kScopeOk)
            TellCode("Communication error, code %d.", r);
        break;
    }
    case kScopeMeadeLx200:
    case kScopeAstroPhysics:
        read = GetScopeRaDec(1) == kScopeOk;
        break;
    case kScopeNexStar58:
    case kScopeNexStarGt:
        read = InitNexStar(1) == kScopeOk;
        break;
    default:
        break;   // the file interface keeps the last position
    }
    g_scopeLinkBusy = busy;
    if (!read) {
        g_localSyncOffsetRa = oldOffsetRa;
        g_localSyncOffsetDec = oldOffsetDec;
        return;
    }
    double offset = g_scopeRa - g_chartCentreRaPrev;
    if (offset > 83000.0)
        offset -= kSecondsPerDay;
    else if (offset < -83000.0)
        offset += kSecondsPerDay;
    g_localSyncOffsetRa = static_cast<float>(offset);
    g_localSyncOffsetDec = g_scopeDec - g_lastCentreDec;
    g_localSyncRa = g_chartCentreRaPrev;
    g_localSyncDec = g_lastCentreDec;
    if (g_scopeHooks.showTelescopeCursor != nullptr)
        g_scopeHooks.showTelescopeCursor(kSyncCursorMs);
}
