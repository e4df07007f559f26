// The low-precision geometric Sun.
#include "solarsys/sun_position.h"

#include <cmath>

#include "chart/chart_state.h"

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;
constexpr double kMaxDaysFromJ2000 = 1.0e8;           // beyond it the series mean nothing
constexpr double kObliquityJ2000Deg = 23.4392911;   // mean obliquity of the ecliptic at J2000
constexpr double kSunSemidiameterAt1Au = 959.63;    // arc seconds
constexpr double kArcsecPerDegree = 3600.0;
constexpr double kSecTimePerDegree = 240.0;
constexpr double kSecondsPerDay = 86400.0;

double ClampUnit(double x)
{
    return x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x);
}

}  // namespace

void ComputeSunPosition(double jd, float* distance, float* semidiameter, float* ra, int* dec)
{
    const double days = jd + g_deltaT - kJ2000;
    if (!(std::fabs(days) <= kMaxDaysFromJ2000)) {
        // Not a usable date (or not a number): give a harmless fixed answer.
        *distance = 1.0f;
        *semidiameter = static_cast<float>(kSunSemidiameterAt1Au);
        *ra = 0.0f;
        *dec = 0;
        return;
    }
    const double t = days / kDaysPerCentury;   // Julian centuries of TT

    // Geometric mean longitude and mean anomaly, degrees, mean equinox of date.
    const double meanLongitude = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double meanAnomaly = 357.52911 + 35999.05029 * t - 0.0001537 * t * t;
    const double eccentricity = 0.016708634 - 0.000042037 * t - 0.0000001267 * t * t;
    const double m = meanAnomaly * kDegToRad;
    const double centre = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(m) +
                          (0.019993 - 0.000101 * t) * std::sin(2.0 * m) +
                          0.000289 * std::sin(3.0 * m);
    const double trueLongitude = meanLongitude + centre;
    const double trueAnomaly = (meanAnomaly + centre) * kDegToRad;
    const double radius = 1.000001018 * (1.0 - eccentricity * eccentricity) /
                          (1.0 + eccentricity * std::cos(trueAnomaly));

    // Precession of the longitude from the equinox of date back to J2000
    // (0.01397 degree a year).
    const double longitudeJ2000 = (trueLongitude - 1.397 * t) * kDegToRad;
    const double eps = kObliquityJ2000Deg * kDegToRad;
    double alphaDeg =
        std::atan2(std::cos(eps) * std::sin(longitudeJ2000), std::cos(longitudeJ2000)) / kDegToRad;
    if (alphaDeg < 0.0)
        alphaDeg += 360.0;
    const double deltaDeg = std::asin(ClampUnit(std::sin(eps) * std::sin(longitudeJ2000))) / kDegToRad;

    double raSec = alphaDeg * kSecTimePerDegree;
    if (raSec >= kSecondsPerDay)
        raSec -= kSecondsPerDay;
    *distance = static_cast<float>(radius);
    *semidiameter = static_cast<float>(kSunSemidiameterAt1Au / radius);
    *ra = static_cast<float>(raSec);
    *dec = static_cast<int>(deltaDeg * kArcsecPerDegree);
}
