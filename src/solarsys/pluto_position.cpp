// Pluto.
#include "solarsys/pluto_position.h"

#include <cmath>
#include <numbers>

#include "settings/chart_state.h"
#include "solarsys/pluto_data_file.h"
#include "solarsys/precession.h"
#include "solarsys/vsop87.h"

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;
constexpr double kLightDaysPerAu = 0.0057755183;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kCosEpsJ2000 = 0.917482062;
constexpr double kSinEpsJ2000 = 0.397777156;

double ClampUnit(double x)
{
    return x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x);
}

// Heliocentric equatorial J2000 vector at d.
bool HeliocentricVector(double d, double* x, double* y, double* z, double* r)
{
    double l = 0.0, b = 0.0;
    if (!ComputePlutoHeliocentric(d, &l, &b, r))
        return false;
    *x = *r * std::cos(l) * std::cos(b);
    *y = *r * (std::sin(l) * std::cos(b) * kCosEpsJ2000 - std::sin(b) * kSinEpsJ2000);
    *z = *r * (std::sin(l) * std::cos(b) * kSinEpsJ2000 + std::sin(b) * kCosEpsJ2000);
    return true;
}

}  // namespace

int ComputePlutoHeliocentric(double d, double* l, double* b, double* r)
{
    if (LoadPlutoTable() != kPlutoDataOk || !std::isfinite(d))
        return 0;
    const PlutoTable& t = g_plutoTable;
    const double T = (d - kJ2000) / kDaysPerCentury;
    const double J = 34.35 + 3034.9057 * T;
    const double S = 50.08 + 1222.1138 * T;
    const double P = 238.96 + 144.96 * T;
    double sumL = 0.0, sumB = 0.0, sumR = 0.0;
    for (int n = 0; n < kPlutoTermCount; ++n) {
        const double alpha = (t.i[n] * J + t.j[n] * S + t.k[n] * P) * kDegToRad;
        const double sa = std::sin(alpha);
        const double ca = std::cos(alpha);
        sumL += (t.lonSin[n] * sa + t.lonCos[n] * ca) * 1.0e-6;
        sumB += (t.latSin[n] * sa + t.latCos[n] * ca) * 1.0e-6;
        sumR += (t.radSin[n] * sa + t.radCos[n] * ca) * 1.0e-7;
    }
    *l = (238.958116 + 144.96 * T + sumL) * kDegToRad;
    *b = (-3.908239 + sumB) * kDegToRad;
    *r = 40.7241346 + sumR;
    return 1;
}

int ComputePlutoPosition(double jd, float* earthDistance, float* sunDistance,
                         uint8_t* illuminatedPercent, int16_t* elongation, float* magnitude,
                         float* semidiameter, float* ra, int32_t* dec)
{
    double X = 0.0, Y = 0.0, Z = 0.0;
    double x = 0.0, y = 0.0, z = 0.0, r = 0.0;
    if (!ComputeSunVectorJ2000(jd, &X, &Y, &Z) || !HeliocentricVector(jd, &x, &y, &z, &r)) {
        *ra = -1.0f;
        return 0;
    }
    float delta = static_cast<float>(std::sqrt((x + X) * (x + X) + (y + Y) * (y + Y) + (z + Z) * (z + Z)));
    if (!HeliocentricVector(jd - delta * kLightDaysPerAu, &x, &y, &z, &r)) {
        *ra = -1.0f;
        return 0;
    }
    const double gx = x + X, gy = y + Y, gz = z + Z;
    delta = static_cast<float>(std::sqrt(gx * gx + gy * gy + gz * gz));
    *earthDistance = delta;
    StoreJ2000Position(std::atan2(gy, gx), std::asin(ClampUnit(gz / delta)), ra, dec);

    const double R = std::sqrt(X * X + Y * Y + Z * Z);
    const double d = delta;
    const double phase = std::acos(ClampUnit((r * r + d * d - R * R) / (2.0 * r * d)));
    const double psi = std::acos(ClampUnit((R * R + d * d - r * r) / (2.0 * R * d))) * kRadToDeg;
    *elongation = psi >= 0.0 && psi < 180.0 ? static_cast<int16_t>(10.0 * psi + 0.5) : -9999;
    *illuminatedPercent = static_cast<uint8_t>(50.0 * std::cos(phase) + 50.0);
    *magnitude = static_cast<float>(5.0 * std::log10(d * r) - 1.0);
    *semidiameter = 0.5f;
    *sunDistance = static_cast<float>(r);
    return 1;
}
