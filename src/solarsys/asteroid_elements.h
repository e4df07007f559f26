// AsteroidElements: one asteroid's osculating elements as parsed from an
// element file line (the element-file parser fills it; the orbit code reads
// it). Lives in the caller's memory.
#pragma once

#include <cstdint>

struct AsteroidElements {
    char name[19] = {};         // the 18 name characters as in the file (trailing blanks kept), NUL
    int32_t number = 0;         // catalogue number, 0 for an unnumbered object
    int16_t epochYear = 0;      // epoch of osculation (taken as UT, 0 h)
    int16_t epochMonth = 0;     // 1-12
    float epochDay = 0.0f;      // day of month
    double M = 0.0;             // mean anomaly at the epoch, degrees
    double a = 0.0;             // semimajor axis, au
    double e = 0.0;             // eccentricity
    double omega = 0.0;         // argument of perihelion, degrees, equinox J2000
    double node = 0.0;          // longitude of the ascending node, degrees, equinox J2000
    double i = 0.0;             // inclination, degrees, equinox J2000
    float equinox = 2000.0f;    // always 2000.0 from the parser
    float H = -9.9f;            // absolute magnitude; -9.9 missing
    float G = -9.9f;            // slope parameter; -9.9 missing
    int16_t codes[6] = {};      // orbit and status codes (layouts 2 and 3)
    float bv = -9.9f;           // B-V colour index; -9.9 missing
    float diameter = -9.9f;     // km; -9.9 missing
};
