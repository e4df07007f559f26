// Reference computations for the solar-system tests, from ERFA (test-only).
#pragma once

#include <cmath>
#include <erfa.h>
#include <erfam.h>

// ERFA's heliocentric Earth (eraEpv00, ICRS axes, au) at the Julian date jd
// taken as TT: the tests feed the references the chart time unchanged.
inline void ErfaEarthHelio(double jd, double p[3])
{
    double pvh[2][3];
    double pvb[2][3];
    (void)eraEpv00(jd, 0.0, pvh, pvb);
    for (int i = 0; i < 3; ++i)
        p[i] = pvh[0][i];
}

// Angle in arc seconds between two directions (vectors of any length).
inline double SeparationArcsec(const double a[3], const double b[3])
{
    double x[3] = {a[0], a[1], a[2]};
    double y[3] = {b[0], b[1], b[2]};
    return eraSepp(x, y) * ERFA_DR2AS;
}

// Unit vector of a stored place (float seconds of time, int arc seconds).
inline void StoredPlaceVector(float ra, int dec, double v[3])
{
    eraS2c(ra * ERFA_DS2R, dec * ERFA_DAS2R, v);
}

// The observer's geocentric position (au, J2000 equatorial axes) at the UT
// date jd for a site (latitude degrees north, longitude degrees WEST), with
// the Earth's flattening of the observer terms and no height; the site is
// turned with the mean sidereal time of ERFA eraGmst82 and carried from the
// mean equator of the date to J2000 with eraPmat76.
inline void ObserverVectorJ2000(double jd, double latDeg, double lonWestDeg, double obs[3])
{
    constexpr double kEarthRadiusAu = 6378.14 / 149597870.7;
    const double phi = latDeg * ERFA_DD2R;
    const double u = std::atan(0.99664719 * std::tan(phi));
    const double rhoSin = 0.99664719 * std::sin(u);
    const double rhoCos = std::cos(u);
    const double lst = eraGmst82(jd, 0.0) - lonWestDeg * ERFA_DD2R;
    double ofDate[3] = {rhoCos * std::cos(lst) * kEarthRadiusAu,
                              rhoCos * std::sin(lst) * kEarthRadiusAu, rhoSin * kEarthRadiusAu};
    double rp[3][3];
    eraPmat76(jd, 0.0, rp);
    eraTrxp(rp, ofDate, obs);   // date -> J2000
}
