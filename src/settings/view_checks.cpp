#include "settings/view_checks.h"

#include <cmath>
#include <cstdint>
#include <functional>

#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr float kMinField = 60.0f;              // arc seconds, one arc minute
constexpr float kMaxField = 648000.0f;          // arc seconds, 180 degrees
constexpr float kMaxFieldWidth = 4 * kMaxField; // the widest window stretches the height
constexpr int32_t kMaxDec = 324000;             // arc seconds, 90 degrees
constexpr int32_t kFactoryCentreDec = 34 * 3600;
constexpr double kLastJulianDate = 5373484.5;   // AD 9999 December 31, 12 h
constexpr double kChartDateFromClock = -1.0;    // out of range: the range check reads the clock
constexpr int32_t kMaxStepDays = 20000;         // 86400 x 20000 + 3600 x 10000 ... stays in int32
constexpr int32_t kMaxStepPart = 10000;
constexpr int32_t kMinMag = -300;               // 0.1 magnitude
constexpr int32_t kMaxMag = 400;
constexpr float kMinPanStep = 0.1f - 1e-6f;     // 1 - 0.9 overlap, in float rounding
constexpr float kMaxPanStep = 1.0f + 1e-6f;     // no overlap

const ViewParamsRecord& Factory()
{
    static const ViewParamsRecord record;
    return record;
}

// The same member of the factory record as field, when field lies in ViewParams.
template <class T>
const T* FactoryMember(const T* field)
{
    const auto base = reinterpret_cast<std::uintptr_t>(&ViewParams);
    const auto at = reinterpret_cast<std::uintptr_t>(field);
    if (at < base || at + sizeof(T) > base + sizeof(ViewParamsRecord))
        return nullptr;
    return reinterpret_cast<const T*>(reinterpret_cast<const char*>(&Factory()) + (at - base));
}

class Repairs {
public:
    void Int(int32_t& v, int32_t lo, int32_t hi, int32_t fallback)
    {
        if (v < lo || v > hi) {
            v = fallback;
            ++count_;
        }
    }
    // A ViewParams member: its fallback is its factory value.
    void Int(int32_t& v, int32_t lo, int32_t hi) { Int(v, lo, hi, *FactoryMember(&v)); }
    void Float(float& v, float lo, float hi, float fallback)
    {
        if (!(v >= lo && v <= hi)) {   // NaN fails both comparisons
            v = fallback;
            ++count_;
        }
    }
    void Float(float& v, float lo, float hi) { Float(v, lo, hi, *FactoryMember(&v)); }
    void Double(double& v, double lo, double hi, double fallback)
    {
        if (!(v >= lo && v <= hi)) {
            v = fallback;
            ++count_;
        }
    }
    void Double(double& v, double lo, double hi) { Double(v, lo, hi, *FactoryMember(&v)); }
    // A right ascension in seconds of time, brought into the day.
    void Ra(float& ra)
    {
        if (ra >= 0.0f && ra <= static_cast<float>(kSecondsPerDay))
            return;
        ++count_;
        ra = std::isfinite(ra) ? static_cast<float>(IntoDay(ra)) : 0.0f;
    }
    void Count() { ++count_; }
    int32_t count() const { return count_; }

    static double IntoDay(double seconds)
    {
        double r = std::fmod(seconds, kSecondsPerDay);
        if (r < 0.0)
            r += kSecondsPerDay;
        return r >= kSecondsPerDay ? 0.0 : r;
    }

private:
    int32_t count_ = 0;
};

double ClockJulianDate()
{
    int year, month, day, hour, minute, second;
    ReadSystemDateTime(&year, &month, &day, &hour, &minute, &second, ViewParams.dateEntryInUt);
    return JulianDateFromCalendar(year, month, day, hour, minute, second, ViewParams.dateEntryInUt, 0);
}

// The stored centre RA: hours, minutes and seconds as the writer splits
// g_chartCentreRa. Values a writer could give (up to 24 h, 60 s after float
// rounding) stay as they are; anything else is brought into the day.
void CheckCentreRa(Repairs& fix)
{
    ViewParamsRecord& v = ViewParams;
    const bool sound = v.pickRaHours >= 0 && v.pickRaHours <= 24 && g_sexMin >= 0 && g_sexMin <= 59 &&
                       v.pickRaSeconds >= -1.0f && v.pickRaSeconds <= 61.0f;
    if (sound)
        return;
    fix.Count();
    double ra = 3600.0 * Factory().pickRaHours;
    if (std::isfinite(v.pickRaSeconds))
        ra = Repairs::IntoDay(3600.0 * v.pickRaHours + 60.0 * g_sexMin + v.pickRaSeconds);
    v.pickRaHours = static_cast<int32_t>(ra / 3600.0);
    g_sexMin = static_cast<int32_t>((ra - 3600.0 * v.pickRaHours) / 60.0);
    v.pickRaSeconds = static_cast<float>(ra - 3600.0 * v.pickRaHours - 60.0 * g_sexMin);
}

void CheckOverlays(Repairs& fix)
{
    auto place = [&fix](float& ra, int32_t& dec) {
        fix.Ra(ra);
        fix.Int(dec, -kMaxDec, kMaxDec, 0);
    };
    for (int i = 0; i < kPlacedOverlaySlots; ++i) {
        place(g_telradRa[i], g_telradDec[i]);
        place(g_finderCircleRa[i], g_finderCircleDec[i]);
        place(g_eyepieceCircleRa[i], g_eyepieceCircleDec[i]);
        CcdFramePlacement& f = g_ccdFrames[i];
        for (int c = 0; c < 4; ++c) {
            place(f.ra[c], f.dec[c]);
            place(f.guiderRa[c], f.guiderDec[c]);
        }
    }
}

} // namespace

float SanePanStep(float stored)
{
    return stored >= kMinPanStep && stored <= kMaxPanStep ? stored : Factory().panStep;
}

float FactoryValueOfField(const float* field)
{
    if (const float* f = FactoryMember(field))
        return *f;
    if (field == &g_eyepieceTrueField)
        return 1800.0f;
    if (field == &g_entryEpoch)
        return 1950.0f;
    for (const float& f : g_finderFields)
        if (field == &f)
            return -1.0f;   // no finder in this slot
    if (field == &ChartState.fieldWidth)
        return ViewParams.fieldSize;
    return 0.0f;
}

double FactoryValueOfField(const double* field)
{
    // The chart date's factory value is the computer clock, which converts
    // local time with the view's daylight-saving rule: it is read by the
    // range check, after that rule is mended. Until then the date is out of range.
    if (field == &ViewParams.chartJd)
        return kChartDateFromClock;
    if (const double* d = FactoryMember(field))
        return *d;
    return 0.0;
}

int32_t RepairViewValues()
{
    ViewParamsRecord& v = ViewParams;
    Repairs fix;

    // Field and centre.
    for (float* f : {&v.fieldSize, &v.fieldSizeToggleA, &v.fieldSizeToggleB, &v.presetField1, &v.presetField2})
        fix.Float(*f, kMinField, kMaxField);
    fix.Float(ChartState.fieldWidth, kMinField, kMaxFieldWidth, v.fieldSize);
    CheckCentreRa(fix);
    fix.Int(g_chartCentreDec, -kMaxDec, kMaxDec, kFactoryCentreDec);
    const int32_t sign = g_chartCentreDec < 0 ? -1 : 1;
    if (g_chartCentreDecSign != sign && !(g_chartCentreDec == 0 && g_chartCentreDecSign == -1)) {
        g_chartCentreDecSign = sign;
        fix.Count();
    }
    fix.Int(v.rotationAngle, -360, 360);
    fix.Float(v.zoomFactor, 0.1f, 9.9f);
    fix.Float(v.autoZoomFactor, 0.1f, 9.9f);
    fix.Float(v.panStep, kMinPanStep, kMaxPanStep);   // as SanePanStep

    // Site, UT offset and daylight-saving rule first: reading the computer
    // clock for a damaged chart date converts local time with them.
    fix.Double(v.siteLatitude, -90.0, 90.0);
    fix.Double(v.siteLongitude, -180.0, 180.0);
    fix.Float(v.utcOffsetHours, -24.0f, 24.0f);
    DstRule& d = v.dst;
    for (int32_t* month : {&d.startMonth, &d.endMonth})
        fix.Int(*month, 1, 12);
    for (int32_t* day : {&d.startDay, &d.endDay})
        fix.Int(*day, 1, 31);
    for (int32_t* hour : {&d.startHour, &d.endHour})
        fix.Int(*hour, 0, 23);
    for (int32_t* weekday : {&d.startWeekday, &d.endWeekday})
        fix.Int(*weekday, 0, 6);
    for (int32_t* ordinal : {&d.startWeekOrdinal, &d.endWeekOrdinal})
        fix.Int(*ordinal, 0, 4);
    // Then the chart time (a date that was not a number arrives here as -1).
    if (!(v.chartJd >= 0.0 && v.chartJd <= kLastJulianDate)) {
        v.chartJd = ClockJulianDate();
        fix.Count();
    }

    // The animation step: its parts are summed in int32 seconds.
    fix.Int(v.animationStepDays, -kMaxStepDays, kMaxStepDays);
    for (int32_t* part : {&v.animStepHours, &v.animStepMinutes, &v.animStepSeconds})
        fix.Int(*part, -kMaxStepPart, kMaxStepPart);

    // Magnitude limits, which are compared, stepped and differenced in int32.
    for (int32_t* mag : {&v.starBrightMag, &v.starFaintMag, &v.dsoFilterLow, &v.dsoFilterHigh,
                         &v.dsoLabelFaintMag, &v.dsoLabelMagBright, &v.starLabelMagBright,
                         &v.starLabelFaintMag, &v.savedStarSizeBase, &v.variableFaintMag,
                         &v.variableBrightMag, &v.doubleMagBright, &v.doubleMagFaint,
                         &v.usnoBrightMag, &v.usnoFaintMag, &v.usnoLabelMag})
        fix.Int(*mag, kMinMag, kMaxMag);
    for (int32_t* step : {&v.starMagStep, &v.dsoMagStep})
        fix.Int(*step, 0, kMaxMag - kMinMag);
    fix.Int(v.rotateStep, 0, 360);

    CheckOverlays(fix);
    return fix.count();
}
