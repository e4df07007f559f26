// The Moon.
#include "solarsys/moon_position.h"

#include <cmath>
#include <numbers>

#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"
#include "solarsys/moon_data_file.h"
#include "solarsys/precession.h"
#include "solarsys/topocentric.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kMeanDistanceKm = 385000.56;
constexpr double kEarthRadiusKm = 6378.14;
constexpr double kSemidiameterKmArcsec = 358473400.0;   // geocentric semidiameter x distance
constexpr double kMicrodegree = 1.0e-6;

// An angle brought into 0-2 pi by a remainder: a huge value (a damaged
// coefficient, a date far from J2000) is reduced in one step instead of by
// adding turns one at a time. Not finite stays not finite.
double ReduceTurn(double x)
{
    const double r = std::fmod(x, kTwoPi);
    return r < 0.0 ? r + kTwoPi : r;
}

// The polynomial of `count` slots from `first`, in T, as radians in 0-2 pi.
double Argument(int first, int count, double T)
{
    double value = 0.0;
    for (int k = count - 1; k >= 0; --k)
        value = value * T + kMoonCoefficients[first + k];
    return ReduceTurn(value * kDegToRad);
}

double EccentricityFactor(int m, double E)
{
    const int am = m < 0 ? -m : m;
    return am == 1 ? E : (am == 2 ? E * E : 1.0);
}

}  // namespace

int ComputeMoonGeocentric(double jd, MoonGeocentric* out)
{
    if (!g_moonDataLoaded || !std::isfinite(jd))
        return 0;
    const double T = (jd - kJ2000) / kDaysPerCentury;
    const double Lp = Argument(kMoonSlotMeanLongitude, 5, T);
    const double D = Argument(kMoonSlotElongation, 5, T);
    const double M = Argument(kMoonSlotSunAnomaly, 4, T);
    const double Mp = Argument(kMoonSlotMoonAnomaly, 5, T);
    const double F = Argument(kMoonSlotLatitudeArgument, 5, T);
    const double E = 1.0 - 0.002516 * T - 0.0000074 * T * T;
    const double A1 = (119.75 + 131.849 * T) * kDegToRad;
    const double A2 = (53.09 + 479264.29 * T) * kDegToRad;
    const double A3 = (313.45 + 481266.484 * T) * kDegToRad;

    double sumL = 0.0;   // degrees
    double sumR = 0.0;   // km
    for (int32_t k = 0; k < kLunarTermCount; ++k) {
        const LunarLongitudeTerm& t = kLunarLongitudeTerms[k];
        const double arg = t.d * D + t.m * M + t.mp * Mp + t.f * F;
        const double e = EccentricityFactor(t.m, E);
        if (const int32_t s = MoonLongitudeSlot(k); s >= 0)
            sumL += t.longitudeSign * kMoonCoefficients[s] * e * std::sin(arg);
        if (const int32_t s = MoonDistanceSlot(k); s >= 0) {
            const double sign = k == kMoonSignedDistanceTerm ? 1.0 : t.distanceSign;
            sumR += sign * kMoonCoefficients[s] * e * std::cos(arg);
        }
    }
    double sumB = 0.0;   // degrees
    for (int32_t k = 0; k < kLunarTermCount; ++k) {
        const LunarLatitudeTerm& t = kLunarLatitudeTerms[k];
        const double arg = t.d * D + t.m * M + t.mp * Mp + t.f * F;
        sumB += t.sign * kMoonCoefficients[MoonLatitudeSlot(k)] * EccentricityFactor(t.m, E) *
                std::sin(arg);
    }
    sumL += (3958.0 * std::sin(A1) + 1962.0 * std::sin(Lp - F) + 318.0 * std::sin(A2)) *
            kMicrodegree;
    // 350 sin A1 cos F is the published pair 175 sin(A1 - F) + 175 sin(A1 + F).
    sumB += (-2235.0 * std::sin(Lp) + 382.0 * std::sin(A3) + 350.0 * std::sin(A1) * std::cos(F) +
             127.0 * std::sin(Lp - Mp) - 115.0 * std::sin(Lp + Mp)) *
            kMicrodegree;
    const double lambda = ReduceTurn(Lp + sumL * kDegToRad);
    const double beta = sumB * kDegToRad;
    const double distance = kMeanDistanceKm + sumR;
    // A result that is not a place (an argument overflowed, or the series
    // summed to nonsense) leaves the Moon not available.
    if (!std::isfinite(lambda) || !std::isfinite(beta) || !std::isfinite(distance) ||
        distance <= kEarthRadiusKm)
        return 0;
    out->lambda = lambda;
    out->beta = beta;
    out->distance = distance;
    return 1;
}

int ComputeMoonPosition(double jd, float sunRa, float* earthDistance, float* sunDistance,
                        uint8_t* illuminatedPercent, int16_t* elongation, float* magnitude,
                        float* semidiameter, float* ra, int32_t* dec)
{
    MoonGeocentric g;
    if (!ComputeMoonGeocentric(jd, &g))
        return 0;
    const double T = (jd - kJ2000) / kDaysPerCentury;
    const float distance = static_cast<float>(g.distance);
    *earthDistance = distance;

    double alpha = 0.0;
    double delta = 0.0;
    EclipticToEquatorial(g.lambda, g.beta, MeanObliquityOfDate(T), &alpha, &delta);
    const double parallax = std::asin(kEarthRadiusKm / distance);
    const double s = kSemidiameterKmArcsec / distance;

    double rhoSinPhi = 0.0;
    double rhoCosPhi = 0.0;
    ObserverTerms(&rhoSinPhi, &rhoCosPhi);
    // Sidereal time as a remainder of whole turns (a date far from J2000 is
    // many turns away), and the hour angle in the same range.
    const double theta0 = std::fmod(GreenwichMeanSiderealDegrees(jd) * kDegToRad, kTwoPi);
    const double siteLongitude = ViewParams.siteLongitude * kDegToRad;
    const double H = std::fmod(theta0 - siteLongitude - alpha, kTwoPi);
    const double A = std::cos(delta) * std::sin(H);
    const double B = std::cos(delta) * std::cos(H) - rhoCosPhi * std::sin(parallax);
    const double C = std::sin(delta) - rhoSinPhi * std::sin(parallax);
    const double q = std::sqrt(A * A + B * B + C * C);
    const double alphaTopo = ReduceTurn((theta0 - siteLongitude) - std::atan2(A, B));
    const double deltaTopo = std::asin(C / q);
    *semidiameter = static_cast<float>(s / q);
    PrecessOfDateToJ2000(jd, alphaTopo, deltaTopo, ra, dec);

    if (sunRa > -0.1f) {
        // An approximate Sun is enough for the phase and the elongation.
        const double L0 = 280.46645 + 36000.76983 * T;
        const double Ms = (357.5291 + 35999.0503 * T) * kDegToRad;
        const double centre = (1.9146 - 0.004817 * T) * std::sin(Ms) +
                              (0.019993 - 0.000101 * T) * std::sin(2.0 * Ms) +
                              0.00029 * std::sin(3.0 * Ms);
        double sun = (L0 + centre) * kDegToRad;
        sun = ReduceTurn(sun);
        double cosPsi = std::cos(g.beta) * std::cos(g.lambda - sun);
        cosPsi = cosPsi > 1.0 ? 1.0 : (cosPsi < -1.0 ? -1.0 : cosPsi);
        const double psi = std::acos(cosPsi) * kRadToDeg;
        *illuminatedPercent = static_cast<uint8_t>(50.0 - 50.0 * cosPsi + 0.5);
        const bool west = SignElongation(1, sunRa, *ra) < 0;
        const auto tenths = static_cast<int16_t>(10.0 * psi + 0.5);
        *elongation = west ? static_cast<int16_t>(-tenths) : tenths;
        *magnitude = west ? -1.1f : 1.1f;
    }
    *sunDistance = static_cast<float>(parallax);
    return 1;
}
