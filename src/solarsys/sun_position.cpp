// The Sun from the Earth's VSOP87 series.
#include "solarsys/sun_position.h"

#include <cmath>
#include <numbers>

#include "chart/coord_utils.h"
#include "settings/chart_state.h"
#include "solarsys/planet_series_file.h"
#include "solarsys/precession.h"
#include "solarsys/topocentric.h"
#include "solarsys/vsop87.h"

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;
constexpr double kSunSemidiameterAt1Au = 959.63;   // arc seconds

// The geometric Sun from its mean elements and the equation of centre,
// brought to J2000 in longitude; good to about 0.01 degree near 2000.
void LowPrecisionSun(double jd, float* distance, float* semidiameter, float* ra, int* dec)
{
    const double t = (jd - kJ2000) / kDaysPerCentury;
    const double meanLongitude = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double meanAnomaly = 357.52911 + 35999.05029 * t - 0.0001537 * t * t;
    const double eccentricity = 0.016708634 - 0.000042037 * t - 0.0000001267 * t * t;
    const double m = meanAnomaly * kDegToRad;
    const double centre = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(m) +
                          (0.019993 - 0.000101 * t) * std::sin(2.0 * m) + 0.000289 * std::sin(3.0 * m);
    const double trueAnomaly = (meanAnomaly + centre) * kDegToRad;
    const double radius = 1.000001018 * (1.0 - eccentricity * eccentricity) /
                          (1.0 + eccentricity * std::cos(trueAnomaly));
    const double longitudeJ2000 = (meanLongitude + centre - 1.397 * t) * kDegToRad;
    double alpha = 0.0;
    double delta = 0.0;
    EclipticToEquatorial(longitudeJ2000, 0.0, MeanObliquityOfDate(0.0), &alpha, &delta);
    int32_t decArcsec = 0;
    StoreJ2000Position(alpha, delta, ra, &decArcsec);
    *dec = decArcsec;
    *distance = static_cast<float>(radius);
    *semidiameter = static_cast<float>(kSunSemidiameterAt1Au / radius);
}

}  // namespace

int ComputeSunFromSeries(double jd, float* distance, float* semidiameter, float* ra, int* dec)
{
    const double T = (jd - kJ2000) / kDaysPerCentury;
    Vsop87Position earth;
    if (!std::isfinite(jd) || !EvaluateVsop87Body(kSeriesEarth, T, &earth)) {
        *distance = 0.0f;
        *semidiameter = 0.0f;
        *ra = -1.0f;
        *dec = 0;
        return 0;
    }
    const double lambda = earth.L + std::numbers::pi;
    const double beta = -earth.B;
    *distance = static_cast<float>(earth.R);
    *semidiameter = static_cast<float>(kSunSemidiameterAt1Au / earth.R);
    double alpha = 0.0;
    double delta = 0.0;
    EclipticToEquatorial(lambda, beta, MeanObliquityOfDate(T), &alpha, &delta);
    ApplyTopocentricCorrection(jd, earth.R, &alpha, &delta);
    int32_t decArcsec = 0;
    PrecessOfDateToJ2000(jd, alpha, delta, ra, &decArcsec);
    *dec = decArcsec;
    return 1;
}

void ComputeSunPosition(double jd, float* distance, float* semidiameter, float* ra, int* dec)
{
    if (!std::isfinite(jd)) {
        *distance = 1.0f;
        *semidiameter = static_cast<float>(kSunSemidiameterAt1Au);
        *ra = 0.0f;
        *dec = 0;
        return;
    }
    if (ComputeSunFromSeries(jd, distance, semidiameter, ra, dec))
        return;
    LowPrecisionSun(jd, distance, semidiameter, ra, dec);
}

int ComputeSunAltitude(double jd, float* altitude)
{
    float distance = 0.0f;
    float semidiameter = 0.0f;
    float ra = 0.0f;
    int dec = 0;
    ComputeSunPosition(jd, &distance, &semidiameter, &ra, &dec);
    float azimuth = 0.0f;
    float sunAltitude = 0.0f;
    SkyToHorizontal(ra, dec, jd, &azimuth, &sunAltitude);
    *altitude = static_cast<float>(static_cast<double>(sunAltitude) + 0.7);
    return 1;
}
