// The solar-system data box ("ssbox.txt"): the comet, comet trail point,
// track point, asteroid, Sun, Moon, planet, planet trail point or planet
// track point that the picker chose (g_ssPickKind, g_ssPickIndex), with its
// time, place, brightness, distances and the horizon lines; and the rise,
// transit and set search of the Sun and the Moon (hourly altitudes refined
// by bisection).
#pragma once

#include <cstdint>

// List codes of g_ssPickKind.
enum SolarPickKind : int32_t {
    kSsPickComet = 4,
    kSsPickCometTrail = 5,
    kSsPickTrackPoint = 6,
    kSsPickAsteroid = 7,
    kSsPickBody = 9,
    kSsPickPlanetTrail = 10,
    kSsPickPlanetTrack = 11,
};

// Rewrites "ssbox.txt" for the picked entry; returns its line count, 0 when
// nothing could be written (an index outside its list, a place off the sky
// from a damaged file or a body not computed, a file that cannot be
// read: "Cannot find object." for a missing asteroid positions file, "Error
// opening file  PLANETS.TRK" for a missing planet track file). With the
// animation lock on, a comet of the table or a Sun, Moon or planet becomes
// the locked object.
[[nodiscard]] int32_t WriteSolarSystemBox();

// Rise, transit and set of the Sun or the Moon on a local calendar date, in
// local clock hours and minutes (-1 when there is none): the moments the
// centre stands 0.7 degrees below the horizon, from 25 hourly samples and six
// bisection steps; the transit from the highest hourly sample refined in six
// steps. The Moon's search gives up (all -1) without its coefficient table.
void FindSunRiseTransitSet(int32_t year, int32_t month, int32_t day, int32_t* riseHour, int32_t* riseMinute,
                           int32_t* setHour, int32_t* setMinute, int32_t* transitHour, int32_t* transitMinute);
void FindMoonRiseTransitSet(int32_t year, int32_t month, int32_t day, int32_t* riseHour, int32_t* riseMinute,
                            int32_t* setHour, int32_t* setMinute, int32_t* transitHour, int32_t* transitMinute);

// The Moon's altitude in degrees plus 0.7 at a UT Julian date (SkyToHorizontal
// of its place); 0 (nothing written) without the lunar coefficient table.
[[nodiscard]] int ComputeMoonAltitude(double jd, float* altitude);
