// The twenty fastest-moving or brightest asteroids of the selection at one
// time, and fastmagroid.tmp, the table kept for "Redisplay Previous List".
//
// fastmagroid.tmp (program folder, little-endian, exactly 780 bytes): 20
// entries of 39 bytes:
//   offset  size  type      field
//   0       19    char[19]  name (the element record's 18 characters), NUL-terminated
//   19      4     int32     number
//   23      4     int32     element record index; -1 empty
//   27      4     float32   magnitude; 999.9 empty
//   31      4     float32   altitude, degrees
//   35      4     float32   speed, arc seconds per minute; -1 empty
// A file of another size, an unterminated name or an index below -1 is refused.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int32_t kFastAsteroidEntries = 20;
inline constexpr int32_t kFastAsteroidEntryBytes = 39;
inline constexpr int32_t kFastAsteroidFileBytes = kFastAsteroidEntries * kFastAsteroidEntryBytes;
inline constexpr char kFastAsteroidFileName[] = "fastmagroid.tmp";

struct FastAsteroidEntry {
    char name[19] = {};
    int32_t number = 0;
    int32_t index = -1;
    float magnitude = 999.9f;
    float altitude = 0.0f;
    float speed = -1.0f;
};

extern FastAsteroidEntry g_fastAsteroidTable[kFastAsteroidEntries];

std::vector<uint8_t> EncodeFastAsteroidTable(const FastAsteroidEntry table[kFastAsteroidEntries]);
// False for a damaged image (the table is then left as it was).
[[nodiscard]] bool DecodeFastAsteroidTable(const std::vector<uint8_t>& bytes, FastAsteroidEntry table[kFastAsteroidEntries]);
// Reads fastmagroid.tmp into g_fastAsteroidTable; false when missing or damaged.
[[nodiscard]] bool LoadFastAsteroidTable();

struct FastAsteroidSearch {
    int32_t fastest = 1;            // 1 fastest, 0 brightest
    double intervalMinutes = 30.0;  // the speed's time base, > 0
    float faintest = 16.0f;         // fastest mode: the faintest magnitude admitted
    int32_t altitudeTest = 1;       // 1: skip asteroids below minAltitude at jd
    float minAltitude = 20.0f;      // degrees
};

enum FastSearchStatus : int32_t {
    kFastSearchDone = 0,
    kFastSearchNoFile = 1,      // "Asteroid file is not valid." / "Error opening file %s."
    kFastSearchCancelled = 2,   // the table holds what was found so far
    kFastSearchBadInterval = 3, // an interval of 0 or less would divide by zero
};

// Searches the selection of the selected element file at jd (UT) into
// g_fastAsteroidTable, sorted fastest or brightest first, and writes
// fastmagroid.tmp. Progress and Cancel through g_asteroidRunHooks.
FastSearchStatus FindFastestOrBrightestAsteroids(double jd, const FastAsteroidSearch& search);
