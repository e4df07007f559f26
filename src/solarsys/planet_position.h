// Mercury to Neptune from the VSOP87 series.
#pragma once

#include <cstdint>

// Geocentric geometry of a planet, before the observer's correction.
struct PlanetGeometry {
    double lambda = 0.0;         // geocentric ecliptic longitude, radians, mean equinox of date, 0-2 pi
    double beta = 0.0;           // geocentric ecliptic latitude, radians
    float earthDistance = 0.0f;  // Delta, au, after the light-time step
    double sunDistance = 0.0;    // r, heliocentric distance at the light-time date, au
    double L = 0.0;              // planet's heliocentric L, B (radians) at the light-time date
    double B = 0.0;
    double L0 = 0.0;             // Earth's heliocentric L, B, R at jd
    double B0 = 0.0;
    double R0 = 0.0;
};

// Planet body (2 Mercury .. 8 Neptune, the solar body table's numbering) at
// the UT Julian date jd: the Earth's series (record 3) at jd, the planet's
// series at jd and again at jd - Delta x 0.0057755183 (light time, with the
// float Delta; the Earth is not evaluated again), geocentric ecliptic
// coordinates of the date. Returns 1, or 0 when body is out of range or the
// series cannot be loaded (*out not written).
[[nodiscard]] int ComputePlanetGeometry(int32_t body, double jd, PlanetGeometry* out);

// The planet's record fields for the UT Julian date jd (see solar_bodies.h
// for the units): topocentric J2000 place, distances, phase, signed
// elongation (sunRa: the Sun's right ascension for jd, seconds of time,
// used only for the sign), magnitude law and semidiameter.
// Returns 1, or 0 when the series cannot be loaded: ra is then -1.0 (not
// available) and the other outputs are not written.
// Method: Meeus, Astronomical Algorithms, ch. 33 and 41 (magnitudes).
[[nodiscard]] int ComputePlanetPosition(int32_t body, double jd, float* earthDistance, float* sunDistance,
                          uint8_t* illuminatedPercent, int16_t* elongation, float* magnitude,
                          float* semidiameter, float* ra, int32_t* dec, float sunRa);
