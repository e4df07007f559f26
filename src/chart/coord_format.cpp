// Coordinate text formats: right ascension (0.01 s of time) and declination
// (0.1 arc second) as text in the three notations, with the carry of a last
// field that rounds to 60, and the sexagesimal splitters.
#include "chart/coord_format.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int64_t kRaPerHour = 360000;     // 0.01 s of time in one hour
constexpr int64_t kRaPerMinute = 6000;     // 0.01 s of time in one minute
constexpr int64_t kRaPerDay = 24 * kRaPerHour;
constexpr float kRaPerSecond = 100.0f;
constexpr int64_t kDecPerDegree = 36000;   // 0.1 arc second in one degree
constexpr int64_t kDecPerMinute = 600;     // 0.1 arc second in one arc minute
constexpr float kDecPerSecond = 10.0f;
constexpr int64_t kDecPerWholeSecond = 10;
constexpr int64_t kDecHalfSecond = 5;      // rounds whole arc seconds half up
constexpr int kSixty = 60;                 // seconds per minute, minutes per hour or degree
constexpr int kHoursPerDay = 24;

constexpr char kDegreeSignWindows = '\xB0';
constexpr char kDegreeSignOem = '\xF8';
constexpr char kDegreeLetter = 'd';

int ClampPlaces(int places)
{
    if (places < 0)
        return 0;
    return places > kMaxCoordPlaces ? kMaxCoordPlaces : places;
}

// Width of a zero-padded last field: two digits, the point, the decimals.
int FieldWidth(int places)
{
    return places + 2 + (places > 0 ? 1 : 0);
}

// True when value printed with "%.*f" and the given places reads back with an
// integer part of at least limit: the rounded field would show 60 (or 24 h).
// Only the integer part is read, so the decimal point of the C locale does
// not matter.
bool RoundsToAtLeast(double value, int places, long limit)
{
    char text[kCoordTextBytes * 2];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return std::strtol(text, nullptr, 10) >= limit;
}

char DegreeCharacter(int degreeMark)
{
    switch (degreeMark) {
    case kDegreeMarkWindows:
        return kDegreeSignWindows;
    case kDegreeMarkOem:
        return kDegreeSignOem;
    default:
        return kDegreeLetter;
    }
}

void FormatRa(int ra, char* out, int notation, int hoursPlaces, int minutesPlaces,
              int secondsPlaces, bool withUnits)
{
    // One day is 0 h again: a caller's rounding up to 8640000 must not read 24 h.
    const int64_t r = ((static_cast<int64_t>(ra) % kRaPerDay) + kRaPerDay) % kRaPerDay;
    int h = static_cast<int>(r / kRaPerHour);

    if (notation == kRaDecimalHours) {
        const int p = ClampPlaces(hoursPlaces);
        double hours = static_cast<double>(r) / static_cast<double>(kRaPerHour);
        if (RoundsToAtLeast(hours, p, kHoursPerDay))
            hours = 0.0;
        std::snprintf(out, kCoordTextBytes, "%0*.*fh", FieldWidth(p), p, hours);
        return;
    }

    if (notation == kRaHoursMinutes) {
        const int p = ClampPlaces(minutesPlaces);
        float minutes = static_cast<float>(r - h * kRaPerHour) / static_cast<float>(kRaPerMinute);
        if (RoundsToAtLeast(minutes, p, kSixty)) {
            minutes = 0.0f;
            if (++h == kHoursPerDay)
                h = 0;
        }
        if (withUnits)
            std::snprintf(out, kCoordTextBytes, "%02dh %0*.*fm", h, FieldWidth(p), p, minutes);
        else
            std::snprintf(out, kCoordTextBytes, "%02d %0*.*f", h, FieldWidth(p), p, minutes);
        return;
    }

    // Hours, minutes and seconds (also for an unknown notation).
    const int p = ClampPlaces(secondsPlaces);
    int m = static_cast<int>((r % kRaPerHour) / kRaPerMinute);
    float s = static_cast<float>(r - h * kRaPerHour - m * kRaPerMinute) / kRaPerSecond;
    if (RoundsToAtLeast(s, p, kSixty)) {
        s = 0.0f;
        if (++m == kSixty) {
            m = 0;
            if (++h == kHoursPerDay)
                h = 0;
        }
    }
    if (withUnits)
        std::snprintf(out, kCoordTextBytes, "%02dh %02dm %0*.*fs", h, m, FieldWidth(p), p, s);
    else
        std::snprintf(out, kCoordTextBytes, "%02d %02d %0*.*f", h, m, FieldWidth(p), p, s);
}

void FormatDec(int dec, char* out, int notation, int degreesPlaces, int minutesPlaces,
               int secondsPlaces, int degreeMark, bool withUnits)
{
    const char sign = dec < 0 ? '-' : '+';
    const int64_t a = dec < 0 ? -static_cast<int64_t>(dec) : static_cast<int64_t>(dec);
    const char g = DegreeCharacter(degreeMark);
    int d = static_cast<int>(a / kDecPerDegree);

    if (notation == kDecDecimalDegrees) {
        const int p = ClampPlaces(degreesPlaces);
        const double degrees = static_cast<double>(a) / static_cast<double>(kDecPerDegree);
        if (withUnits)
            std::snprintf(out, kCoordTextBytes, "%c%0*.*f%c", sign, FieldWidth(p), p, degrees, g);
        else
            std::snprintf(out, kCoordTextBytes, "%c%0*.*f", sign, FieldWidth(p), p, degrees);
        return;
    }

    if (notation == kDecDegreesMinutes) {
        const int p = ClampPlaces(minutesPlaces);
        float minutes =
            static_cast<float>(a - d * kDecPerDegree) / static_cast<float>(kDecPerMinute);
        if (RoundsToAtLeast(minutes, p, kSixty)) {
            minutes = 0.0f;
            ++d;
        }
        // The degree character is written with and without units here.
        if (withUnits)
            std::snprintf(out, kCoordTextBytes, "%c%02d%c %0*.*f'", sign, d, g, FieldWidth(p), p,
                          minutes);
        else
            std::snprintf(out, kCoordTextBytes, "%c%02d%c %0*.*f", sign, d, g, FieldWidth(p), p,
                          minutes);
        return;
    }

    // Degrees, minutes and seconds (also for an unknown notation).
    const int p = ClampPlaces(secondsPlaces);
    int m = static_cast<int>((a % kDecPerDegree) / kDecPerMinute);
    float s = static_cast<float>(a - d * kDecPerDegree - m * kDecPerMinute) / kDecPerSecond;
    if (RoundsToAtLeast(s, p, kSixty)) {
        s = 0.0f;
        if (++m == kSixty) {
            m = 0;
            ++d;
        }
    }
    if (withUnits)
        std::snprintf(out, kCoordTextBytes, "%c%02d%c %02d' %0*.*f\"", sign, d, g, m, FieldWidth(p),
                      p, s);
    else
        std::snprintf(out, kCoordTextBytes, "%c%02d %02d %0*.*f", sign, d, m, FieldWidth(p), p, s);
}

}  // namespace

void FormatRaDecText(int ra, int dec, char* raText, char* decText, int raFormat,
                     int decFormat, int raHoursPlaces, int raMinutesPlaces,
                     int raSecondsPlaces, int decDegreesPlaces, int decMinutesPlaces,
                     int decSecondsPlaces, int degreeMark, int withUnits)
{
    const bool units = withUnits != 0;
    if (raText != nullptr)
        FormatRa(ra, raText, raFormat, raHoursPlaces, raMinutesPlaces, raSecondsPlaces, units);
    if (decText != nullptr)
        FormatDec(dec, decText, decFormat, decDegreesPlaces, decMinutesPlaces, decSecondsPlaces,
                  degreeMark, units);
}

void SplitRa(int ra, int* hours, int* minutes, float* seconds)
{
    *hours = ra / static_cast<int>(kRaPerHour);
    *minutes = (ra % static_cast<int>(kRaPerHour)) / static_cast<int>(kRaPerMinute);
    const int rest = ra - *hours * static_cast<int>(kRaPerHour)
                     - *minutes * static_cast<int>(kRaPerMinute);
    *seconds = static_cast<float>(rest) / kRaPerSecond;
}

void SplitDec(int dec, int* degrees, int* minutes, int* seconds)
{
    const int64_t a = dec < 0 ? -static_cast<int64_t>(dec) : static_cast<int64_t>(dec);
    int d = static_cast<int>(a / kDecPerDegree);
    int m = static_cast<int>((a % kDecPerDegree) / kDecPerMinute);
    int s = static_cast<int>(((a % kDecPerMinute) + kDecHalfSecond) / kDecPerWholeSecond);
    if (s == kSixty) {
        s = 0;
        ++m;
    }
    if (m == kSixty) {
        m = 0;
        ++d;
    }
    *degrees = d;
    *minutes = m;
    *seconds = s;
}
