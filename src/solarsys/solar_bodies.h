// The solar body table: the Sun, the Moon, Mercury to Neptune, Pluto and 33
// named satellites (never computed), for the chart time; the file
// "planets.pos" that mirrors it; and the planet animation trail.
//
// Plain globals, used on the user-interface thread only. The drawers, the
// picker, the data box, Locate and the ephemeris listing read the table; only
// ComputePlanetPositions writes records 0-9 (the drawers write screenX/Y).
//
// "planets.pos": the 43 records, 43 bytes each (1849 bytes), little-endian,
// each field directly after the previous one:
//
//   offset  size  type     field               unit
//   0       8     float64  jd                  Julian date (UT) of the computation
//   8       4     float32  ra                  seconds of time, J2000; -1.0 not available
//   12      4     int32    dec                 arc seconds, J2000
//   16      4     float32  magnitude           visual (Moon: +1.1 east / -1.1 west marker)
//   20      1     uint8    illuminatedPercent  0-100
//   21      4     float32  earthDistance       au (Moon: km)
//   25      4     float32  sunDistance         au (Sun: 0; Moon: horizontal parallax, radians)
//   29      2     int16    elongation          0.1 degree, negative west of the Sun; -9999 none
//   31      4     float32  semidiameter        arc seconds
//   35      4     int32    screenX             last screen position; -9999 not drawn
//   39      4     int32    screenY
//
// The file is rewritten on every computation; nothing in the program reads it.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int32_t kSolarBodyCount = 43;
inline constexpr int32_t kComputedBodyCount = 10;     // Sun to Pluto
inline constexpr int32_t kSolarBodyRecordSize = 43;   // bytes in planets.pos
inline constexpr char kPlanetsPosFileName[] = "planets.pos";

// Body numbers of the table.
enum SolarBody : int32_t {
    kBodySun = 0,
    kBodyMoon = 1,
    kBodyMercury = 2,
    kBodyVenus = 3,
    kBodyMars = 4,
    kBodyJupiter = 5,
    kBodySaturn = 6,
    kBodyUranus = 7,
    kBodyNeptune = 8,
    kBodyPluto = 9,
};

struct SolarBodyRecord {
    double jd = 0.0;                 // Julian date (UT) of the computation
    float ra = -1.0f;                // seconds of time, J2000; negative: not available
    int32_t dec = 0;                 // arc seconds, J2000
    float magnitude = 0.0f;          // visual magnitude (Moon: the +-1.1 east/west marker)
    uint8_t illuminatedPercent = 0;  // 0-100
    float earthDistance = 0.0f;      // au; km for the Moon
    float sunDistance = 0.0f;        // au; 0 for the Sun; the Moon's parallax in radians
    int16_t elongation = -9999;      // 0.1 degree, negative west; -9999 none
    float semidiameter = 0.0f;       // arc seconds
    int32_t screenX = -9999;         // screen position of the last drawing; -9999 not drawn
    int32_t screenY = -9999;
};

extern SolarBodyRecord g_solarBodies[kSolarBodyCount];
extern const char* const kSolarBodyNames[kSolarBodyCount];

// One point of the planet animation trail.
struct PlanetTrailPoint {
    uint8_t body = 0;                // 0-9
    double jd = 0.0;                 // copies of the body's record fields
    float ra = 0.0f;
    int32_t dec = 0;
    float magnitude = 0.0f;
    uint8_t illuminatedPercent = 0;
    float earthDistance = 0.0f;
    float sunDistance = 0.0f;
    int16_t elongation = 0;
    float semidiameter = 0.0f;
    int16_t x = -999;                // screen position, -999 when off the chart
    int16_t y = -999;
};

inline constexpr int32_t kPlanetTrailStep = 500;    // points allocated at a time
inline constexpr int32_t kPlanetTrailLimit = 5000;  // most points ever stored

extern PlanetTrailPoint* g_planetTrail;   // heap array, null while there is no trail
extern int32_t g_planetTrailCount;        // points stored
extern int32_t g_planetTrailCapacity;     // points allocated
extern int32_t g_planetTrailLimit;        // 5000 while a trail exists
extern int32_t g_planetTrailFull;         // 1 once the count reached the limit

// Computes the Sun, Moon, Mercury to Neptune and Pluto (records 0-9) for jd
// (UT; any negative value: CurrentJulianDate()), writes the whole table to
// "planets.pos" and, with recordTrail non-zero, appends the ten bodies to the
// animation trail (recordTrail 0 frees an existing trail). reserved is unused.
// A body that cannot be computed (its data file missing or unreadable) keeps
// ra = -1.0, not available. The computation runs in memory even when
// "planets.pos" cannot be written; that failure is reported once per run.
// Whatever failed, one message at most is shown per call (solar_messages.h).
void ComputePlanetPositions(double jd, int32_t reserved, int32_t recordTrail);

// The table as the bytes of "planets.pos".
std::vector<uint8_t> EncodeSolarBodyTable();

// Frees the trail (pointer null, count and capacity 0, full flag 0).
void FreePlanetTrail();

// The program defaults of the table: every record not available (ra -1.0),
// not drawn, elongation -9999.
void ResetSolarBodyTable();

// Whether a place read back from a track file (planets.trk, astcom.trk) is one
// a computation could have written: a finite Julian date (the calendar shows
// one out of its range as unknown), a right ascension of 0 to 86400 seconds (or
// -1.0, not computed, where notComputedAllowed), a declination within +-90
// degrees and finite distances. Anything else is damage, and would reach the
// listings' integer conversions undefined. The magnitude is not checked: a
// body at no distance from the Sun (an empty series) has one of -infinity,
// which the listings and labels show as unknown.
[[nodiscard]] bool IsSoundStoredPlace(double jd, float ra, int32_t dec, float earthDistance, float sunDistance,
                                      bool notComputedAllowed);

// Puts every solar-system global back to its start-up value: the table, the
// trail, the series, the Pluto table and the Moon table in memory, the
// pending message and the once-per-run write report.
void ResetSolarSystemState();
