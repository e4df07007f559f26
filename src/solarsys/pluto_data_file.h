// plutodat.bin: the 43-term periodic series of Pluto's heliocentric place.
//
// 1290 bytes, little-endian, nine arrays of 43 entries; term n is entry n of
// every array:
//
//   offset  size      type   content                               unit
//   0       4 x 43    int32  longitude coefficient of sin alpha    1e-6 degree
//   172     4 x 43    int32  longitude coefficient of cos alpha    1e-6 degree
//   344     4 x 43    int32  latitude coefficient of sin alpha     1e-6 degree
//   516     4 x 43    int32  latitude coefficient of cos alpha     1e-6 degree
//   688     4 x 43    int32  radius coefficient of sin alpha       1e-7 au
//   860     4 x 43    int32  radius coefficient of cos alpha       1e-7 au
//   1032    2 x 43    int16  multiplier i of J
//   1118    2 x 43    int16  multiplier j of S
//   1204    2 x 43    int16  multiplier k of P
//
// The table is the one of Meeus, Astronomical Algorithms, 2nd ed., table 37.A
// (valid 1885-2099); the routine's constant terms are that edition's.
#pragma once

#include <cstdint>
#include <string>

inline constexpr char kPlutoDataFileName[] = "plutodat.bin";
inline constexpr int32_t kPlutoTermCount = 43;
inline constexpr int32_t kPlutoDataFileSize = 1290;   // bytes

struct PlutoTable {
    int32_t lonSin[kPlutoTermCount] = {};   // 1e-6 degree
    int32_t lonCos[kPlutoTermCount] = {};
    int32_t latSin[kPlutoTermCount] = {};   // 1e-6 degree
    int32_t latCos[kPlutoTermCount] = {};
    int32_t radSin[kPlutoTermCount] = {};   // 1e-7 au
    int32_t radCos[kPlutoTermCount] = {};
    int16_t i[kPlutoTermCount] = {};        // multipliers of J, S, P
    int16_t j[kPlutoTermCount] = {};
    int16_t k[kPlutoTermCount] = {};
};

enum PlutoDataStatus : int {
    kPlutoDataOk = 0,
    kPlutoDataCannotOpen = 1,   // missing or cannot be opened
    kPlutoDataReadError = 2,    // shorter than 1290 bytes
    kPlutoDataWriteError = 3,   // could not be written or replaced
};

[[nodiscard]] PlutoDataStatus WritePlutoDataFile(const std::string& path, const PlutoTable& table);

// Reads the table; *table is written only when the whole file was read.
[[nodiscard]] PlutoDataStatus ReadPlutoDataFile(const std::string& path, PlutoTable* table);

// The table kept in memory once read from the program folder.
extern PlutoTable g_plutoTable;
extern int32_t g_plutoTableLoaded;   // 1 once g_plutoTable holds the file

// Loads plutodat.bin from the program folder (name compared without regard
// to case) unless already loaded. A missing or short file notes "Error
// opening file " or "Error reading file " with its name (solar_messages.h)
// and leaves g_plutoTableLoaded 0, so the next call tries again.
[[nodiscard]] PlutoDataStatus LoadPlutoTable();

// Forgets the table.
void FreePlutoTable();
