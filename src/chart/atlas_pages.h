// Atlas page references of a sky position: the Uranometria page (first or
// second edition), the Sky Atlas 2000 chart and the POSS plate.
//
// Positions: right ascension float seconds of time, declination int32 arc
// seconds, J2000. A right ascension of 86400 or more (or below 0) is taken
// modulo one day first, so 24h reads as 0h. Used by the readout strip and the
// printed field data. The plate table of poss.bin is kept in memory: read on
// first use and again only when the file changes (ProgramFileWatch).
//
// poss.bin (read only; opened by bare name in the program folder), up to
// 1070 records of 18 bytes, no header, little-endian:
//   offset  size  type     field
//   0       2     int16    plate number; negative for the southern survey
//   2       4     float32  lowest right ascension, seconds of time
//   6       4     float32  highest right ascension, seconds of time
//   10      4     int32    lowest declination, arc seconds
//   14      4     int32    highest declination, arc seconds
// The program ships no poss.bin: its plate table is not derived from public
// data here, so without the file every position reads "Poss ?".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kPossFileName[] = "poss.bin";
inline constexpr int32_t kPossRecordBytes = 18;
inline constexpr int32_t kPossMaxRecords = 1070;   // at most 19260 bytes are read

// Room for a Uranometria page text ("222R" and its NUL, with margin).
inline constexpr int kUranometriaPageBytes = 8;

// Editions of GlobalParams.uranometriaEdition.
enum UranometriaEdition : int32_t {
    kUranometriaFirst = 0,    // 473 charts, text "%d"
    kUranometriaSecond = 1,   // 220 charts, text "%d%c" with the half letter L or R
};

struct PossPlateRecord {
    int16_t plate = 0;        // negative: southern survey
    float raLow = 0.0f;       // seconds of time
    float raHigh = 0.0f;
    int32_t decLow = 0;       // arc seconds
    int32_t decHigh = 0;
};

// Writes the page text of the edition into page (kUranometriaPageBytes).
void FindUranometriaChartEdition(float ra, int dec, int32_t edition, char* page);
// The same for GlobalParams.uranometriaEdition.
void FindUranometriaChart(float ra, int dec, char* page);

// Sky Atlas 2000 chart 1-26.
void FindSkyAtlasChart(float ra, int dec, int* chart);

// The plate of the first poss.bin record that strictly contains the position
// (no wrap at 0h); 0 when none matches or the file cannot be opened.
[[nodiscard]] int16_t FindPossPlate(float ra, int dec);

// Writes a plate table (tests and data tools); false when it cannot be written
// or holds more than kPossMaxRecords records.
[[nodiscard]] bool WritePossPlates(const std::string& path, const std::vector<PossPlateRecord>& plates);
