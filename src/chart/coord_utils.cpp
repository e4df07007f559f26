// Coordinate utilities: precession, separation, rise and set, constellation
// lookup and the horizon conversions.
#include "chart/coord_utils.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "chart/constell_file.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;
constexpr double kJdB1900 = 2415020.3135;   // B1900.0
constexpr double kJdB1950 = 2433282.4235;   // B1950.0

constexpr double kSecTimePerDegree = 240.0;     // seconds of time per degree

// Sidereal degrees per solar day of the rise and set method.
constexpr double kSiderealDegPerDay = 360.985647;
// Corrected day fractions further from the date than this are not times of
// that day: the one-step correction has failed (a crossing at a grazing angle).
constexpr float kMaxDayFraction = 2.0f;

// Radians per hour and per degree of the B1875 lookup.
constexpr double kRadPerHour = 0.2617993878;
constexpr double kRadPerDegree1875 = 0.01745329251994;
constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// Precession of the equator from J2000 back to B1875 (rows applied to the
// J2000 unit vector).
constexpr double kJ2000ToB1875[3][3] = {
    {0.9995360901616, 0.027930368003, 0.0121449169449},
    {-0.0279303684461, 0.9996098567698, -0.0001696088678},
    {-0.0121449159258, -0.0001696818204, 0.9999262333919},
};

// asin that accepts arguments a rounding step outside [-1, 1].
double SafeAsin(double x)
{
    return std::asin(x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x));
}

// Takes whole turns off a large angle in one exact step (fmod is exact), so
// that the loops of repeated 360-degree steps below stay short and end with
// the same value they would have reached step by step.
double TakeWholeTurns(double deg)
{
    return std::fabs(deg) > 3600.0 ? std::fmod(deg, 360.0) : deg;
}

// Degrees brought into -180..180 by repeated steps of 360.
double Wrap180(double h)
{
    h = TakeWholeTurns(h);
    while (h < -180.0)
        h += 360.0;
    while (h > 180.0)
        h -= 360.0;
    return h;
}

// Degrees brought into 0..360 by repeated steps of 360.
double Wrap360(double a)
{
    a = TakeWholeTurns(a);
    while (a < 0.0)
        a += 360.0;
    while (a > 360.0)
        a -= 360.0;
    return a;
}

// Degrees brought once into -180..180.
double WrapOnce180(double h)
{
    if (h < -180.0)
        return h + 360.0;
    if (h > 180.0)
        return h - 360.0;
    return h;
}

// A day fraction as local clock hour and minute. False when the fraction is
// not a usable time (not finite or far outside the day); then the outputs are
// left alone.
bool DayFractionToLocalTime(int year, int month, int day, float m, int* outHour, int* outMinute)
{
    if (!std::isfinite(m) || std::fabs(m) > kMaxDayFraction)
        return false;
    const double hours = static_cast<double>(m) * 24.0;
    int hour = static_cast<int>(hours);
    int minute = static_cast<int>((hours - hour) * 60.0 + 0.5);
    if (minute == 60) {
        minute = 0;
        hour += 1;
    }
    const double jd = JulianDateFromCalendar(year, month, day, hour, minute, 0, 1, 0);
    int y = 0;
    int mo = 0;
    double d = 0.0;
    CalendarFromJulianDate(jd, &y, &mo, &d, outHour, outMinute, 0);
    return true;
}

// One rise or set: m is the uncorrected day fraction of the event.
bool RiseOrSetTime(int year, int month, int day, float m, double theta0, double alphaDeg,
                   double deltaDeg, double h0, int* outHour, int* outMinute)
{
    const double phi = ViewParams.siteLatitude * kDegToRad;
    const double delta = deltaDeg * kDegToRad;
    const double lon = ViewParams.siteLongitude;
    if (m < 0.0f)
        m += 1.0f;
    else if (m > 1.0f)
        m -= 1.0f;
    const double theta = theta0 + kSiderealDegPerDay * m;
    const double hDeg = WrapOnce180(theta - lon - alphaDeg);
    const double hRad = hDeg * kDegToRad;
    const double alt =
        SafeAsin(std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(hRad)) /
        kDegToRad;
    const double dm =
        (alt - h0) / (360.0 * std::cos(delta) * std::cos(phi) * std::sin(hRad));
    m = static_cast<float>(m + dm);
    return DayFractionToLocalTime(year, month, day, m, outHour, outMinute);
}

}  // namespace

double PrecessionStartJulianDate(float epochYear)
{
    if (epochYear == 1900.0f)
        return kJdB1900;
    if (epochYear == 1950.0f)
        return kJdB1950;
    const double y = static_cast<double>(epochYear) - 1.0;
    const double c = std::trunc(std::trunc(y) / 100.0);   // whole centuries
    return std::trunc((y + 4716.0) * 365.25) + (2.0 - c + std::trunc(c / 4.0)) - 1096.5;
}

PrecessionRotation PrecessionBetween(double jdFrom, double jdTo)
{
    const double bigT = (jdFrom - kJ2000) / kDaysPerCentury;
    const double t = (jdTo - jdFrom) / kDaysPerCentury;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double rate = 2306.2181 + 1.39656 * bigT - 0.000139 * bigT * bigT;
    const double zeta = (rate * t + (0.30188 - 0.000344 * bigT) * t2 + 0.017998 * t3) * kArcsecToRad;
    const double z = (rate * t + (1.09468 + 0.000066 * bigT) * t2 + 0.018203 * t3) * kArcsecToRad;
    const double theta = ((2004.3109 - 0.8533 * bigT - 0.000217 * bigT * bigT) * t -
                          (0.42665 + 0.000217 * bigT) * t2 - 0.041833 * t3) *
                         kArcsecToRad;
    return {zeta, z, std::sin(theta), std::cos(theta)};
}

void ApplyPrecession(const PrecessionRotation& rotation, double raRad, double decRad, double* raDeg,
                     double* decDeg)
{
    const double cosDec = std::cos(decRad);
    const double sinDec = std::sin(decRad);
    const double cosRa = std::cos(raRad + rotation.zeta);
    const double a = cosDec * std::sin(raRad + rotation.zeta);
    const double b = rotation.cosTheta * cosDec * cosRa - rotation.sinTheta * sinDec;
    const double c = rotation.sinTheta * cosDec * cosRa + rotation.cosTheta * sinDec;
    // atan2 is defined for every A and B, also where B vanishes; z always applies.
    double alpha = (std::atan2(a, b) + rotation.z) / kDegToRad;
    if (alpha < 0.0)
        alpha += 360.0;
    *raDeg = alpha;
    *decDeg = SafeAsin(c) / kDegToRad;
}

void PrecessMeanPosition(double jdFrom, double jdTo, double raRad, double decRad, double* raDeg,
                         double* decDeg)
{
    ApplyPrecession(PrecessionBetween(jdFrom, jdTo), raRad, decRad, raDeg, decDeg);
}

void PrecessMeanPositionToJ2000(float epochYear, double raRad, double decRad, double* raDeg,
                                double* decDeg)
{
    PrecessMeanPosition(PrecessionStartJulianDate(epochYear), kJ2000, raRad, decRad, raDeg, decDeg);
}

void PrecessJ2000ToMeanOfDate(double jd, double raRad, double decRad, double* raDateRad,
                              double* decDateRad)
{
    double raDeg = 0.0;
    double decDeg = 0.0;
    PrecessMeanPosition(kJ2000, jd, raRad, decRad, &raDeg, &decDeg);
    *raDateRad = raDeg * kDegToRad;
    *decDateRad = decDeg * kDegToRad;
}

void PrecessMeanOfDateToJ2000(double jd, double raDateRad, double decDateRad, double* raRad,
                              double* decRad)
{
    double raDeg = 0.0;
    double decDeg = 0.0;
    PrecessMeanPosition(jd, kJ2000, raDateRad, decDateRad, &raDeg, &decDeg);
    *raRad = raDeg * kDegToRad;
    *decRad = decDeg * kDegToRad;
}

void PrecessToJ2000(float epochYear, int* ra, int* dec)
{
    constexpr int32_t kRaUnitsPerDay = 8640000;   // 0.01 s of time
    const double alpha0 = *ra / 100.0 * kSecTimeToRad;
    const double delta0 = *dec / 10.0 * kArcsecToRad;
    double alphaDeg = 0.0;
    double deltaDeg = 0.0;
    PrecessMeanPositionToJ2000(epochYear, alpha0, delta0, &alphaDeg, &deltaDeg);
    if (!std::isfinite(alphaDeg) || !std::isfinite(deltaDeg))
        return;   // a position that is not a number stays as it was
    int32_t raOut = static_cast<int32_t>(alphaDeg * 24.0 / 360.0 * 360000.0);
    if (raOut >= kRaUnitsPerDay)
        raOut -= kRaUnitsPerDay;
    *ra = raOut;
    *dec = static_cast<int32_t>(deltaDeg * 36000.0);
}

void AngularSeparation(float ra1, float dec1, float ra2, float dec2, float* separation)
{
    const double dDec = (static_cast<double>(dec2) - dec1) * kArcsecToRad;
    const double dRa = (static_cast<double>(ra2) - ra1) * kSecTimeToRad;
    const double sinHalfDec = std::sin(dDec / 2.0);
    const double sinHalfRa = std::sin(dRa / 2.0);
    const double h = sinHalfDec * sinHalfDec + std::cos(dec1 * kArcsecToRad) *
                                                   std::cos(dec2 * kArcsecToRad) * sinHalfRa *
                                                   sinHalfRa;
    *separation = static_cast<float>(std::fabs(2.0 * SafeAsin(std::sqrt(h))) / kArcsecToRad);
}

void ComputeRiseTransitSet(int year, int month, int day, float ra, int dec, double h0,
                           int* riseHour, int* riseMinute, int* setHour, int* setMinute,
                           int* transitHour, int* transitMinute)
{
    *riseHour = -1;
    *riseMinute = -1;
    *setHour = -1;
    *setMinute = -1;
    *transitHour = -1;
    *transitMinute = -1;

    if (year < 0) {
        if (ViewParams.usePcClock != 0) {
            int hour = 0;
            int minute = 0;
            int second = 0;
            ReadSystemDateTime(&year, &month, &day, &hour, &minute, &second, 0);
        } else {
            double localDay = 0.0;
            int hour = 0;
            int minute = 0;
            CalendarFromJulianDate(ViewParams.chartJd, &year, &month, &localDay, &hour, &minute, 0);
            day = static_cast<int>(localDay);
        }
    }

    const double jd0 = JulianDateFromCalendar(year, month, day, 0, 0, 0, 1, 0);
    const double theta0 = GreenwichMeanSiderealDegrees(jd0);
    // The J2000 place carried to the mean equinox of the date, the equinox of
    // the sidereal time.
    double raDate = 0.0;
    double decDate = 0.0;
    PrecessJ2000ToMeanOfDate(jd0, static_cast<double>(ra) * kSecTimeToRad, dec * kArcsecToRad, &raDate,
                             &decDate);
    const double alphaDeg = raDate / kDegToRad;
    const double deltaDeg = decDate / kDegToRad;
    const double phiDeg = ViewParams.siteLatitude;
    const double lon = ViewParams.siteLongitude;

    float m0 = static_cast<float>((alphaDeg + lon - theta0) / 360.0);
    if (!std::isfinite(m0))
        return;
    if (m0 < 0.0f)
        m0 += 1.0f;
    else if (m0 > 1.0f)
        m0 -= 1.0f;

    // Transit.
    const double hTransit = Wrap180(theta0 + kSiderealDegPerDay * m0 - lon - alphaDeg);
    const float mTransit = static_cast<float>(m0 - hTransit / 360.0);
    if (!DayFractionToLocalTime(year, month, day, mTransit, transitHour, transitMinute)) {
        *transitHour = -1;
        *transitMinute = -1;
    }

    // Rise and set, from the uncorrected m0.
    const double phi = phiDeg * kDegToRad;
    const double delta = deltaDeg * kDegToRad;
    const double cosH0 = (std::sin(h0 * kDegToRad) - std::sin(phi) * std::sin(delta)) /
                         (std::cos(phi) * std::cos(delta));
    if (!std::isfinite(cosH0) || cosH0 < -1.0 || cosH0 > 1.0)
        return;   // never crosses h0 that day
    const double h0Deg = std::acos(cosH0) / kDegToRad;
    int hour = 0;
    int minute = 0;
    if (RiseOrSetTime(year, month, day, static_cast<float>(m0 - h0Deg / 360.0), theta0, alphaDeg,
                      deltaDeg, h0, &hour, &minute)) {
        *riseHour = hour;
        *riseMinute = minute;
    }
    if (RiseOrSetTime(year, month, day, static_cast<float>(m0 + h0Deg / 360.0), theta0, alphaDeg,
                      deltaDeg, h0, &hour, &minute)) {
        *setHour = hour;
        *setMinute = minute;
    }
}

void PrecessJ2000ToB1875(double raHours, double decDegrees, double* raHours1875,
                         double* decDegrees1875)
{
    const double alpha = raHours * kRadPerHour;
    const double delta = decDegrees * kRadPerDegree1875;
    const double v[3] = {std::cos(alpha) * std::cos(delta), std::sin(alpha) * std::cos(delta),
                         std::sin(delta)};
    double p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = kJ2000ToB1875[i][0] * v[0] + kJ2000ToB1875[i][1] * v[1] + kJ2000ToB1875[i][2] * v[2];
    double a = std::atan2(p[1], p[0]);
    if (a < 0.0)
        a += kTwoPi;
    else if (a >= kTwoPi)
        a -= kTwoPi;
    *raHours1875 = a / kRadPerHour;
    *decDegrees1875 = SafeAsin(p[2]) / kRadPerDegree1875;
}

void FindConstellationAt(double raHours, double decDegrees, char* abbreviation, int* index)
{
    *index = -1;
    std::memcpy(abbreviation, "   ", 4);

    if (!std::isfinite(raHours) || !std::isfinite(decDegrees))
        return;
    const std::vector<ConstellationBoundaryRecord>& table = ConstellationBoundaryTable();
    double ra1875 = 0.0;
    double dec1875 = 0.0;
    PrecessJ2000ToB1875(raHours, decDegrees, &ra1875, &dec1875);

    // Skip the bands north of the position; the scan starts as if from 91 degrees.
    ConstellationBoundaryRecord record;
    size_t next = 0;
    double lastDec = 91.0;
    while (lastDec > dec1875) {
        if (next == table.size())
            return;
        record = table[next++];
        lastDec = record.decLowDeg;
    }
    // From there the first record whose right ascension range holds the
    // position is its constellation.
    while (!(record.raLowHours <= ra1875 && ra1875 < record.raHighHours)) {
        if (next == table.size())
            return;
        record = table[next++];
    }
    std::memcpy(abbreviation, record.abbrev, 4);
    abbreviation[3] = '\0';
    *index = ConstellationIndex(abbreviation);
}

void SkyToHorizontal(float ra, int dec, double jd, float* azimuth, float* altitude)
{
    if (jd < 0.0)
        jd = CurrentJulianDate();
    // The sidereal time belongs to the equinox of the date, so the J2000
    // place is first carried to the mean equinox of the date.
    double raDate = 0.0;
    double delta = 0.0;
    PrecessJ2000ToMeanOfDate(jd, static_cast<double>(ra) * kSecTimeToRad, dec * kArcsecToRad, &raDate,
                             &delta);
    const double hRad = WrapOnce180(Wrap360(GreenwichMeanSiderealDegrees(jd) - ViewParams.siteLongitude -
                                            raDate / kDegToRad)) *
                        kDegToRad;
    const double phi = ViewParams.siteLatitude * kDegToRad;
    // Measured from the south, then turned to count from north through east.
    const double az = std::atan2(std::sin(hRad), std::cos(hRad) * std::sin(phi) -
                                                     std::tan(delta) * std::cos(phi)) /
                          kDegToRad +
                      180.0;
    const double alt =
        SafeAsin(std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(hRad)) /
        kDegToRad;
    *azimuth = static_cast<float>(az);
    *altitude = static_cast<float>(alt);
}

void HorizontalToSky(float* ra, int* dec, double jd, float azimuth, float altitude)
{
    const double a = Wrap360(static_cast<double>(azimuth) - 180.0) * kDegToRad;   // from the south
    const double h = static_cast<double>(altitude) * kDegToRad;
    if (jd < 0.0)
        jd = CurrentJulianDate();
    const double theta0 = GreenwichMeanSiderealDegrees(jd);
    const double phi = ViewParams.siteLatitude * kDegToRad;
    const double hourAngle =
        WrapOnce180(std::atan2(std::sin(a), std::cos(a) * std::sin(phi) + std::tan(h) * std::cos(phi)) /
                    kDegToRad);
    // A place of the mean equinox of the date, carried back to the chart's J2000.
    const double alphaDate = Wrap360(theta0 - hourAngle - ViewParams.siteLongitude) * kDegToRad;
    const double deltaDate =
        SafeAsin(std::sin(phi) * std::sin(h) - std::cos(phi) * std::cos(h) * std::cos(a));
    double alpha = 0.0;
    double delta = 0.0;
    PrecessMeanOfDateToJ2000(jd, alphaDate, deltaDate, &alpha, &delta);
    const double deltaArcsec = delta / kArcsecToRad;
    *ra = static_cast<float>(Wrap360(alpha / kDegToRad) * kSecTimePerDegree);
    *dec = std::isfinite(deltaArcsec) ? static_cast<int>(deltaArcsec) : 0;
}
