// moondat.bin and the lunar series' argument table.
//
// moondat.bin: 1512 bytes, 189 little-endian float64 with no header, the
// image of kMoonCoefficients:
//
//   slots      content                                                unit
//   0 - 4      L', the Moon's mean longitude: coefficients of T^0..T^4  degrees
//   5 - 9      D, the mean elongation: T^0..T^4                       degrees
//   10 - 13    M, the Sun's mean anomaly: T^0..T^3                    degrees
//   14 - 18    M', the Moon's mean anomaly: T^0..T^4                  degrees
//   19 - 23    F, the argument of latitude: T^0..T^4                  degrees
//   24 - 76    longitude coefficients of terms 7-59 of the longitude  degrees
//              and distance table (term 60 has none)
//   77 - 136   latitude coefficients of terms 1-60 of the latitude    degrees
//              table
//   137 - 182  the 46 non-zero distance coefficients of the longitude kilometres
//              and distance table, in table order
//   183 - 188  longitude coefficients of terms 1-6                    degrees
//
// The polynomial slots hold signed values. Every series slot holds the
// absolute value of its coefficient and the routine applies the term's sign
// from the table below, except the distance slot of term 1 (the cos M' term),
// which holds the coefficient with its (negative) sign and is added as it
// stands. T is in Julian centuries from J2000; T is the chart time.
//
// The tables below are the one transcription of the published argument
// multipliers and signs (Meeus, Astronomical Algorithms, 2nd ed., tables 47.A
// and 47.B): the routine sums with them and the data builder checks the
// source's rows against them before it writes a slot.
#pragma once

#include <cstdint>
#include <string>

inline constexpr char kMoonDataFileName[] = "moondat.bin";
inline constexpr int32_t kMoonCoefficientCount = 189;
inline constexpr int32_t kMoonDataFileSize = kMoonCoefficientCount * 8;   // bytes
inline constexpr int32_t kLunarTermCount = 60;                              // rows of each table
inline constexpr int32_t kMoonPolynomialSlots = 24;

// First slots of the fundamental arguments' polynomials.
inline constexpr int32_t kMoonSlotMeanLongitude = 0;
inline constexpr int32_t kMoonSlotElongation = 5;
inline constexpr int32_t kMoonSlotSunAnomaly = 10;
inline constexpr int32_t kMoonSlotMoonAnomaly = 14;
inline constexpr int32_t kMoonSlotLatitudeArgument = 19;

// Bounds of a slot's magnitude on reading: polynomial slots, series slots.
inline constexpr double kMoonPolynomialBound = 1.0e7;
inline constexpr double kMoonSeriesBound = 1.0e5;

// The distance term kept with its sign (term 1, index 0).
inline constexpr int32_t kMoonSignedDistanceTerm = 0;

// One row of the longitude and distance table: multipliers of D, M, M', F
// and the published signs of the longitude and distance coefficients
// (0: the row has no such coefficient).
struct LunarLongitudeTerm {
    int8_t d, m, mp, f;
    int8_t longitudeSign;
    int8_t distanceSign;
};

// One row of the latitude table: multipliers and the published sign.
struct LunarLatitudeTerm {
    int8_t d, m, mp, f;
    int8_t sign;
};

inline constexpr LunarLongitudeTerm kLunarLongitudeTerms[kLunarTermCount] = {
    {0, 0, 1, 0, 1, -1},
    {2, 0, -1, 0, 1, -1},
    {2, 0, 0, 0, 1, -1},
    {0, 0, 2, 0, 1, -1},
    {0, 1, 0, 0, -1, 1},
    {0, 0, 0, 2, -1, -1},
    {2, 0, -2, 0, 1, 1},
    {2, -1, -1, 0, 1, -1},
    {2, 0, 1, 0, 1, -1},
    {2, -1, 0, 0, 1, -1},
    {0, 1, -1, 0, -1, -1},
    {1, 0, 0, 0, -1, 1},
    {0, 1, 1, 0, -1, 1},
    {2, 0, 0, -2, 1, 1},
    {0, 0, 1, 2, -1, 0},
    {0, 0, 1, -2, 1, 1},
    {4, 0, -1, 0, 1, -1},
    {0, 0, 3, 0, 1, -1},
    {4, 0, -2, 0, 1, -1},
    {2, 1, -1, 0, -1, 1},
    {2, 1, 0, 0, -1, 1},
    {1, 0, -1, 0, -1, -1},
    {1, 1, 0, 0, 1, -1},
    {2, -1, 1, 0, 1, -1},
    {2, 0, 2, 0, 1, -1},
    {4, 0, 0, 0, 1, -1},
    {2, 0, -3, 0, 1, 1},
    {0, 1, -2, 0, -1, -1},
    {2, 0, -1, 2, -1, 0},
    {2, -1, -2, 0, 1, 1},
    {1, 0, 1, 0, -1, 1},
    {2, -2, 0, 0, 1, -1},
    {0, 1, 2, 0, -1, 1},
    {0, 2, 0, 0, -1, 0},
    {2, -2, -1, 0, 1, -1},
    {2, 0, 1, -2, -1, 1},
    {2, 0, 0, 2, -1, 0},
    {4, -1, -1, 0, 1, -1},
    {0, 0, 2, 2, -1, 0},
    {3, 0, -1, 0, -1, 1},
    {2, 1, 1, 0, -1, 1},
    {4, -1, -2, 0, 1, -1},
    {0, 2, -1, 0, -1, -1},
    {2, 2, -1, 0, -1, 1},
    {2, 1, -2, 0, 1, 0},
    {2, -1, 0, -2, 1, 0},
    {4, 0, 1, 0, 1, -1},
    {0, 0, 4, 0, 1, -1},
    {4, -1, 0, 0, 1, -1},
    {1, 0, -2, 0, -1, -1},
    {2, 1, 0, -2, -1, 0},
    {0, 0, 2, -2, -1, -1},
    {1, 1, 1, 0, 1, 0},
    {3, 0, -2, 0, -1, 0},
    {4, 0, -3, 0, 1, 0},
    {2, -1, 2, 0, 1, 0},
    {0, 2, 1, 0, -1, 1},
    {1, 1, -1, 0, 1, 0},
    {2, 0, 3, 0, 1, 0},
    {2, 0, -1, -2, 0, 1},
};

inline constexpr LunarLatitudeTerm kLunarLatitudeTerms[kLunarTermCount] = {
    {0, 0, 0, 1, 1},
    {0, 0, 1, 1, 1},
    {0, 0, 1, -1, 1},
    {2, 0, 0, -1, 1},
    {2, 0, -1, 1, 1},
    {2, 0, -1, -1, 1},
    {2, 0, 0, 1, 1},
    {0, 0, 2, 1, 1},
    {2, 0, 1, -1, 1},
    {0, 0, 2, -1, 1},
    {2, -1, 0, -1, 1},
    {2, 0, -2, -1, 1},
    {2, 0, 1, 1, 1},
    {2, 1, 0, -1, -1},
    {2, -1, -1, 1, 1},
    {2, -1, 0, 1, 1},
    {2, -1, -1, -1, 1},
    {0, 1, -1, -1, -1},
    {4, 0, -1, -1, 1},
    {0, 1, 0, 1, -1},
    {0, 0, 0, 3, -1},
    {0, 1, -1, 1, -1},
    {1, 0, 0, 1, -1},
    {0, 1, 1, 1, -1},
    {0, 1, 1, -1, -1},
    {0, 1, 0, -1, -1},
    {1, 0, 0, -1, -1},
    {0, 0, 3, 1, 1},
    {4, 0, 0, -1, 1},
    {4, 0, -1, 1, 1},
    {0, 0, 1, -3, 1},
    {4, 0, -2, 1, 1},
    {2, 0, 0, -3, 1},
    {2, 0, 2, -1, 1},
    {2, -1, 1, -1, 1},
    {2, 0, -2, 1, -1},
    {0, 0, 3, -1, 1},
    {2, 0, 2, 1, 1},
    {2, 0, -3, -1, 1},
    {2, 1, -1, 1, -1},
    {2, 1, 0, 1, -1},
    {4, 0, 0, 1, 1},
    {2, -1, 1, 1, 1},
    {2, -2, 0, -1, 1},
    {0, 0, 1, 3, -1},
    {2, 1, 1, -1, -1},
    {1, 1, 0, -1, 1},
    {1, 1, 0, 1, 1},
    {0, 1, -2, -1, -1},
    {2, 1, -1, -1, -1},
    {1, 0, 1, 1, -1},
    {2, -1, -2, -1, 1},
    {0, 1, 2, 1, -1},
    {4, 0, -2, -1, 1},
    {4, -1, -1, -1, 1},
    {1, 0, 1, -1, -1},
    {4, 0, 1, -1, 1},
    {1, 0, -1, -1, -1},
    {4, -1, 0, -1, 1},
    {2, -2, 0, 1, 1},
};

// Slot of term k's (0-59) longitude, latitude or distance coefficient, or -1
// when the term has none.
int32_t MoonLongitudeSlot(int32_t k);
int32_t MoonLatitudeSlot(int32_t k);
int32_t MoonDistanceSlot(int32_t k);

// The published tables as the data builder reads them: the polynomial
// coefficients in slot order (degrees), and the series coefficients with
// their signs in the published units (longitude and latitude 1e-6 degree,
// distance metres; 0 where a row has none).
struct PublishedLunarTables {
    double polynomial[kMoonPolynomialSlots] = {};
    double longitude[kLunarTermCount] = {};
    double distance[kLunarTermCount] = {};
    double latitude[kLunarTermCount] = {};
};

enum MoonDataStatus : int {
    kMoonDataOk = 0,
    kMoonDataCannotOpen = 1,   // missing or cannot be opened
    kMoonDataReadError = 2,    // shorter than 1512 bytes, or a slot not finite or beyond its bound
    kMoonDataWriteError = 3,   // the file could not be written or replaced
    kMoonDataBadInput = 6,     // a coefficient's sign or presence disagrees with the table
};

// Fills the 189 slots from the published tables. Refuses (kMoonDataBadInput,
// with the term named in *message) a coefficient that is not finite, that is
// missing where the table has one or present where it has none, or whose
// sign is not the table's, and a slot beyond the reader's bound.
[[nodiscard]] MoonDataStatus BuildMoonCoefficients(const PublishedLunarTables& tables,
                                                   double slots[kMoonCoefficientCount],
                                                   std::string* message);

// Writes the 189 slots as a whole new file.
[[nodiscard]] MoonDataStatus WriteMoonDataFile(const std::string& path,
                                               const double slots[kMoonCoefficientCount]);

// Reads the 189 slots; slots is written only when the whole file was read.
[[nodiscard]] MoonDataStatus ReadMoonDataFile(const std::string& path,
                                              double slots[kMoonCoefficientCount]);

// The coefficient table, filled once at start-up, and whether it holds the file.
extern double kMoonCoefficients[kMoonCoefficientCount];
extern int32_t g_moonDataLoaded;

// The start-up step: reads moondat.bin from the program folder (name
// compared without regard to case) into kMoonCoefficients and sets
// g_moonDataLoaded to 1 only when the whole file was read, else 0. A missing
// file shows no message; a short or damaged one notes "Error reading file
// moondat.bin" (solar_messages.h), shown once by the next computation.
// Returns the read's status.
[[nodiscard]] MoonDataStatus LoadMoonCoefficients();
