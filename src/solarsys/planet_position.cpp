// Mercury to Neptune.
#include "solarsys/planet_position.h"

#include <cmath>
#include <numbers>

#include "settings/chart_state.h"
#include "solarsys/light_time_estimate.h"
#include "solarsys/planet_series_file.h"
#include "solarsys/precession.h"
#include "solarsys/topocentric.h"
#include "solarsys/vsop87.h"

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;
constexpr double kLightDaysPerAu = 0.0057755183;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr int32_t kFirstPlanet = 2;   // Mercury in the solar body table
constexpr int32_t kLastPlanet = 8;    // Neptune

// Semidiameter at 1 au, arc seconds, by body 2..8.
constexpr double kSemidiameterAt1Au[] = {3.36, 8.34, 4.68, 98.44, 82.73, 35.02, 33.50};

// A distance in au between two bodies, or of the Earth from the Sun, that
// the theory can give: far outside the solar system's scale, or not a
// number, it came from damaged series. (A planet's own radius may be 0: a
// record without terms.)
constexpr double kFarthestPlausibleAu = 1.0e4;
bool PlausibleDistance(double au)
{
    return au >= 1.0e-4 && au <= kFarthestPlausibleAu;
}

double ClampUnit(double x)
{
    return x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x);
}

// Series record of a body of the table: Mercury and Venus one below their
// body number, Mars to Neptune the same.
int32_t SeriesRecordOf(int32_t body)
{
    return body <= 3 ? body - 1 : body;
}

void Geocentric(const Vsop87Position& p, const Vsop87Position& e, double* x, double* y, double* z)
{
    *x = p.R * std::cos(p.B) * std::cos(p.L) - e.R * std::cos(e.B) * std::cos(e.L);
    *y = p.R * std::cos(p.B) * std::sin(p.L) - e.R * std::cos(e.B) * std::sin(e.L);
    *z = p.R * std::sin(p.B) - e.R * std::sin(e.B);
}

// The light-time step needs only the planet's distance at T, rounded to a
// float, and that rounding hides the last digits of the series' sums: when
// the estimated sums, within their bounds, leave the distance a single
// float, that float is the one the evaluated sums give, and the planet's
// series need not be summed at T with the library's cosine. False when the
// bounds straddle a float (now and then) or the estimate fails: the caller
// sums the series.
bool DistanceFromEstimate(int32_t record, double T, const Vsop87Position& earth, float* delta)
{
    Vsop87Estimate estimate;
    if (!EstimateVsop87Body(record, T, &estimate))
        return false;
    double x = 0.0, y = 0.0, z = 0.0;
    Geocentric(estimate.position, earth, &x, &y, &z);
    const double distance = std::sqrt(x * x + y * y + z * z);
    // The planet's vector moves by at most dR + R (dL + dB) for changes dL,
    // dB, dR of its coordinates; the vector, the difference with the
    // Earth's and the square root each round by a few units of the sizes
    // involved, in either computation (1e-13 of them is hundreds of units).
    const double radius = std::fabs(estimate.position.R) + estimate.errorR;
    const double bound = estimate.errorR + radius * (estimate.errorL + estimate.errorB) +
                         1.0e-13 * (radius + std::fabs(earth.R) + distance);
    return solarsys_detail::DecidedFloat(distance, bound, delta);
}

// Visual magnitude by the planet's law; i phase angle in degrees.
double MagnitudeOf(int32_t body, double r, double delta, double i, double T, double lambda,
                   double beta)
{
    const double base = 5.0 * std::log10(r * delta);
    switch (body) {
    case 2:
        return base - 0.42 + 0.038 * i - 0.000273 * i * i + 0.000002 * i * i * i;
    case 3:
        return base - 4.40 + 0.0009 * i + 0.000239 * i * i - 0.00000065 * i * i * i;
    case 4:
        return base - 1.52 + 0.016 * i;
    case 5:
        return base - 9.40 + 0.005 * i;
    case 6: {
        // Tilt of the ring plane toward the Earth: node and inclination of
        // the ring plane on the ecliptic of the date (Meeus ch. 45).
        const double node = (169.5085 + 1.394681 * T) * kDegToRad;
        const double incl = (28.075216 - 0.012998 * T + 0.000004 * T * T) * kDegToRad;
        const double sinBr = std::sin(incl) * std::cos(beta) * std::sin(lambda - node) -
                             std::cos(incl) * std::sin(beta);
        const double br = std::asin(ClampUnit(sinBr));
        return base - 8.88 + 0.044 * i - 2.60 * std::sin(std::fabs(br)) +
               1.25 * std::sin(br) * std::sin(br);
    }
    case 7:
        return base - 7.19;
    default:
        return base - 6.87;
    }
}

}  // namespace

int ComputePlanetGeometry(int32_t body, double jd, PlanetGeometry* out)
{
    if (body < kFirstPlanet || body > kLastPlanet || !std::isfinite(jd))
        return 0;
    const double T = (jd - kJ2000) / kDaysPerCentury;
    Vsop87Position earth;
    Vsop87Position planet;
    if (!EvaluateVsop87Body(kSeriesEarth, T, &earth))
        return 0;
    double x = 0.0, y = 0.0, z = 0.0;
    float delta = 0.0f;
    if (!DistanceFromEstimate(SeriesRecordOf(body), T, earth, &delta)) {
        if (!EvaluateVsop87Body(SeriesRecordOf(body), T, &planet))
            return 0;
        Geocentric(planet, earth, &x, &y, &z);
        delta = static_cast<float>(std::sqrt(x * x + y * y + z * z));
    }
    const double tLight = ((jd - kJ2000) - delta * kLightDaysPerAu) / kDaysPerCentury;
    if (!EvaluateVsop87Body(SeriesRecordOf(body), tLight, &planet))
        return 0;
    Geocentric(planet, earth, &x, &y, &z);
    delta = static_cast<float>(std::sqrt(x * x + y * y + z * z));
    // Finite but absurd series (a damaged term file) can still give a
    // distance that is infinite, zero or so large that its square is; the
    // phase and elongation would then not be numbers. Such a body is not
    // available.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) ||
        !PlausibleDistance(delta) || !PlausibleDistance(earth.R) ||
        !(planet.R >= 0.0 && planet.R <= kFarthestPlausibleAu)) {
        NoteDamagedPlanetSeries();
        return 0;
    }
    double lambda = std::atan2(y, x);
    if (lambda < 0.0)
        lambda += 2.0 * std::numbers::pi;
    out->lambda = lambda;
    out->beta = std::atan2(z, std::sqrt(x * x + y * y));
    out->earthDistance = delta;
    out->sunDistance = planet.R;
    out->L = planet.L;
    out->B = planet.B;
    out->L0 = earth.L;
    out->B0 = earth.B;
    out->R0 = earth.R;
    return 1;
}

int ComputePlanetPosition(int32_t body, double jd, float* earthDistance, float* sunDistance,
                          uint8_t* illuminatedPercent, int16_t* elongation, float* magnitude,
                          float* semidiameter, float* ra, int32_t* dec, float sunRa)
{
    PlanetGeometry g;
    if (!ComputePlanetGeometry(body, jd, &g)) {
        *ra = -1.0f;
        return 0;
    }
    const double T = (jd - kJ2000) / kDaysPerCentury;
    const double delta = g.earthDistance;
    const double r = g.sunDistance;
    double alpha = 0.0;
    double decl = 0.0;
    EclipticToEquatorial(g.lambda, g.beta, MeanObliquityOfDate(T), &alpha, &decl);
    ApplyTopocentricCorrection(jd, delta, &alpha, &decl);
    PrecessOfDateToJ2000(jd, alpha, decl, ra, dec);

    *earthDistance = g.earthDistance;
    *sunDistance = static_cast<float>(r);
    *semidiameter = static_cast<float>(kSemidiameterAt1Au[body - kFirstPlanet] / delta);
    const double phase =
        std::acos(ClampUnit((r - g.R0 * std::cos(g.B) * std::cos(g.L - g.L0)) / delta));
    *illuminatedPercent = static_cast<uint8_t>(50.0 * std::cos(phase) + 50.0 + 0.5);
    *magnitude = static_cast<float>(
        MagnitudeOf(body, r, delta, phase * kRadToDeg, T, g.lambda, g.beta));
    const double psi =
        std::acos(ClampUnit((g.R0 * g.R0 + delta * delta - r * r) / (2.0 * g.R0 * delta))) *
        kRadToDeg;
    *elongation = SignElongation(static_cast<int16_t>(10.0 * psi + 0.5), sunRa, *ra);
    return 1;
}
