// Obliquity, ecliptic-to-equator conversion and precession to J2000.
#include "solarsys/precession.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "settings/chart_state.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

double ClampUnit(double x)
{
    return x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x);
}

// Whole arc seconds, truncated. A value beyond a pole (or not a number) can
// only come from damaged input; it is held at the pole (or made 0) rather
// than converted to an int32 it does not fit.
int32_t DeclinationArcsec(double arcsec)
{
    if (std::isnan(arcsec))
        return 0;
    return static_cast<int32_t>(std::clamp(arcsec, -324000.0, 324000.0));
}

}  // namespace

double MeanObliquityOfDate(double T)
{
    return (84381.448 + T * (-46.8150 + T * (-0.00059 + T * 0.001813))) * kArcsecToRad;
}

void EclipticToEquatorial(double lambda, double beta, double eps, double* ra, double* dec)
{
    const double ce = std::cos(eps);
    const double se = std::sin(eps);
    double a = std::atan2(std::sin(lambda) * ce - std::tan(beta) * se, std::cos(lambda));
    if (a < 0.0)
        a += kTwoPi;
    *ra = a;
    *dec = std::asin(ClampUnit(std::sin(beta) * ce + std::cos(beta) * se * std::sin(lambda)));
}

void PrecessOfDateToJ2000(double jd, double ra, double dec, float* raSeconds, int32_t* decArcsec)
{
    const double T = (jd - kJ2000) / kDaysPerCentury;
    const double t = -T;
    const double base = 2306.2181 + 1.39656 * T - 0.000139 * T * T;
    const double zeta = (base * t + (0.30188 - 0.000344 * T) * t * t + 0.017998 * t * t * t) *
                        kArcsecToRad;
    const double z = (base * t + (1.09468 + 0.000066 * T) * t * t + 0.018203 * t * t * t) *
                     kArcsecToRad;
    const double theta = ((2004.3109 - 0.85330 * T - 0.000217 * T * T) * t -
                          (0.42665 + 0.000217 * T) * t * t - 0.041833 * t * t * t) *
                         kArcsecToRad;
    const double A = std::cos(dec) * std::sin(ra + zeta);
    const double B = std::cos(theta) * std::cos(dec) * std::cos(ra + zeta) -
                     std::sin(theta) * std::sin(dec);
    const double C = std::sin(theta) * std::cos(dec) * std::cos(ra + zeta) +
                     std::cos(theta) * std::sin(dec);
    // atan2 is defined for every A, B; near the pole the right ascension
    // still carries z (a special case that dropped it could err by 180 deg).
    double alphaDeg = (std::atan2(A, B) + z) * kRadToDeg;
    if (alphaDeg < 0.0)
        alphaDeg += 360.0;
    double seconds = alphaDeg * kSecondsPerDay / 360.0;
    if (seconds < 0.0)
        seconds += kSecondsPerDay;
    if (seconds > kSecondsPerDay)
        seconds -= kSecondsPerDay;
    *raSeconds = static_cast<float>(seconds);
    *decArcsec = DeclinationArcsec(std::asin(ClampUnit(C)) * kRadToDeg * 3600.0);
}

void StoreJ2000Position(double ra, double dec, float* raSeconds, int32_t* decArcsec)
{
    double seconds = ra * kRadToDeg * 240.0;
    if (seconds < 0.0)
        seconds += kSecondsPerDay;
    if (seconds > kSecondsPerDay)
        seconds -= kSecondsPerDay;
    *raSeconds = static_cast<float>(seconds);
    *decArcsec = DeclinationArcsec(dec * kRadToDeg * 3600.0);
}
