// Topocentric correction and the elongation sign rule.
#include "solarsys/topocentric.h"

#include <cmath>
#include <numbers>

#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kAxisRatio = 0.99664719;          // polar over equatorial radius of the Earth
constexpr double kSolarParallaxArcsec = 8.794;     // equatorial horizontal parallax at 1 au

}  // namespace

void ObserverTerms(double* rhoSinPhi, double* rhoCosPhi)
{
    const double phi = ViewParams.siteLatitude * kDegToRad;
    const double u = std::atan(kAxisRatio * std::tan(phi));
    *rhoSinPhi = kAxisRatio * std::sin(u);
    *rhoCosPhi = std::cos(u);
}

void PrepareTopocentricTerms(double jd, TopocentricTerms* terms)
{
    ObserverTerms(&terms->rhoSinPhi, &terms->rhoCosPhi);
    terms->sinParallax1Au = std::sin(kSolarParallaxArcsec * kArcsecToRad);
    terms->localSidereal = (GreenwichMeanSiderealDegrees(jd) - ViewParams.siteLongitude) * kDegToRad;
}

void ApplyTopocentricTerms(const TopocentricTerms& terms, double distanceAu, double* ra, double* dec)
{
    if (!(distanceAu > 0.0))
        return;
    const double rhoSinPhi = terms.rhoSinPhi;
    const double rhoCosPhi = terms.rhoCosPhi;
    const double sinPi = terms.sinParallax1Au / distanceAu;
    const double H = terms.localSidereal - *ra;
    // Components of the topocentric direction in the frame of the hour
    // angle: along the meridian plane (den), across it (num), and up (up).
    const double num = -rhoCosPhi * sinPi * std::sin(H);
    const double den = std::cos(*dec) - rhoCosPhi * sinPi * std::cos(H);
    const double up = std::sin(*dec) - rhoSinPhi * sinPi;
    const double deltaRa = std::atan2(num, den);
    double a = *ra + deltaRa;
    a -= std::floor(a / kTwoPi) * kTwoPi;
    *ra = a;
    *dec = std::atan2(up, std::hypot(num, den));
}

void ApplyTopocentricCorrection(double jd, double distanceAu, double* ra, double* dec)
{
    if (!(distanceAu > 0.0))
        return;
    TopocentricTerms terms;
    PrepareTopocentricTerms(jd, &terms);
    ApplyTopocentricTerms(terms, distanceAu, ra, dec);
}

int16_t SignElongation(int16_t elongation, float sunRa, float bodyRa)
{
    constexpr float kHalfDay = 43200.0f;
    bool west = false;
    if (sunRa >= kHalfDay)
        west = bodyRa >= sunRa - kHalfDay && bodyRa <= sunRa;
    else
        west = bodyRa <= sunRa || bodyRa >= sunRa + kHalfDay;
    return west ? static_cast<int16_t>(-elongation) : elongation;
}
