// The bright-star table brtstar.bin, held in memory for the whole run.
//
// Exactly 25113 entries of 6 bytes (150678 bytes), little-endian, sorted by
// right ascension ascending:
//   offset size type   field
//   0      2    uint16 right ascension, units of 86400/65535 s of time
//                      (the float factor 1.3183795)
//   2      2    int16  declination, units of 10 arc seconds
//   4      1    uint8  magnitude, 0.1 mag (unsigned: the table has no
//                      negative magnitudes)
//   5      1    uint8  colour class 0 none, 1-14
// The table itself (BrightStarEntry, g_brightStars) and its start-up load
// belong to the initialisation (settings/initialization.h); this file holds
// the record codec and the writer the data builder uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "settings/initialization.h"
#include "stars/star_pos_files.h"

inline constexpr int32_t kBrightStarEntryBytes = kBrightStarRecordBytes;
inline constexpr int32_t kBrightStarFileBytes = kBrightStarCount * kBrightStarEntryBytes;
inline constexpr float kBrightStarRaUnitSeconds = 1.3183795f;   // 86400 / 65535 as stored
inline constexpr int32_t kBrightStarDecUnitArcsec = 10;
inline constexpr char kBrightStarFile[] = "brtstar.bin";

void EncodeBrightStarEntry(const BrightStarEntry& e, uint8_t* out);
BrightStarEntry DecodeBrightStarEntry(const uint8_t* in);

// An entry from a catalogue position (0.01 s, 0.1 arc second, tenths):
// RA rounded to the table unit (65535 is 24h), Dec rounded to 10 arc
// seconds, magnitudes below 0 become 0 and above 25.5 become 25.5.
BrightStarEntry BrightStarEntryFrom(int32_t raUnits, int32_t decUnits, int32_t magnitudeTenths,
                                    uint8_t colourClass);

// Writes exactly 25113 entries sorted by RA (stable). Fails without writing
// when entries does not hold exactly that many.
[[nodiscard]] StarFileStatus WriteBrightStarFile(const std::string& path,
                                                 std::vector<BrightStarEntry> entries);

