// The constellation figure files of the chart: boundaries, stick figures and
// names. All little-endian, in the program folder, opened by bare name; the
// data builder writes them with the writers below, the program reads them.
//
// conbound.bin, 37880 bytes: the boundary points as two arrays of
// kBoundaryPointCount entries, J2000:
//   offset  size         type          field
//   0       4735 x 4     float32[4735] right ascension, seconds of time
//   18940   4735 x 4     int32[4735]   declination, arc seconds
// The points form 128 polylines stored one after another; polyline i has
// kBoundaryPolylineLastIndex[i] + 1 points.
//
// conlines.bin, 11760 bytes: 735 stick-figure segments of four float32:
//   offset  size  type     field
//   0       4     float32  start right ascension, seconds of time (J2000)
//   4       4     float32  start declination, arc seconds (truncated when used)
//   8       4     float32  end right ascension, seconds of time
//   12      4     float32  end declination, arc seconds
//
// conname.bin: 25-byte records read until the end of the file:
//   offset  size  type      field
//   0       4     float32   right ascension of the label, seconds of time
//   4       4     int32     declination of the label, arc seconds
//   8       17    char[17]  name, NUL-terminated (Windows-1252)
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kBoundaryFileName[] = "conbound.bin";
inline constexpr char kConstellationLinesFileName[] = "conlines.bin";
inline constexpr char kConstellationNamesFileName[] = "conname.bin";

inline constexpr int32_t kBoundaryPolylineCount = 128;
inline constexpr int32_t kBoundaryPointCount = 4735;
inline constexpr int32_t kConstellationSegmentCount = 735;
inline constexpr int32_t kConstellationNameRecordSize = 25;   // bytes
inline constexpr int32_t kConstellationNameLength = 17;       // bytes, with the NUL

// Index of the last point of each boundary polyline (its point count less one).
inline constexpr std::array<int32_t, kBoundaryPolylineCount> kBoundaryPolylineLastIndex = {
    75, 91, 81, 30, 50, 2, 31, 66, 91, 48, 134, 195, 118, 162, 24, 226, 11, 66, 8, 102,
    47, 88, 150, 71, 88, 113, 28, 48, 32, 104, 40, 49, 8, 14, 129, 13, 50, 44, 59, 12,
    53, 43, 25, 18, 28, 52, 33, 22, 9, 8, 8, 10, 24, 56, 35, 83, 1, 1, 14, 12,
    8, 22, 16, 7, 25, 37, 9, 36, 29, 11, 5, 10, 9, 18, 14, 49, 15, 66, 12, 9,
    11, 27, 20, 4, 42, 15, 36, 34, 26, 15, 34, 34, 16, 8, 10, 3, 22, 18, 8, 9,
    13, 19, 9, 24, 39, 11, 32, 10, 12, 21, 34, 22, 10, 12, 20, 17, 8, 29, 21, 22,
    11, 3, 1, 17, 12, 4, 30, 12,
};

// The boundary points in memory.
struct BoundaryPoints {
    std::vector<float> ra;     // seconds of time, kBoundaryPointCount entries
    std::vector<int32_t> dec;  // arc seconds, kBoundaryPointCount entries
};

// One stick-figure segment.
struct ConstellationSegment {
    float startRa = 0.0f;    // seconds of time
    float startDec = 0.0f;   // arc seconds
    float endRa = 0.0f;
    float endDec = 0.0f;
};

// One constellation name record.
struct ConstellationNameRecord {
    float ra = 0.0f;                          // seconds of time
    int32_t dec = 0;                          // arc seconds
    char name[kConstellationNameLength] = {}; // always NUL-terminated after a read
};

// A position read from a figure file, made safe to convert: not finite
// becomes 0, a right ascension is held in 0-86400 s of time and a declination
// within the poles (+-324000 arc seconds). The builder writes only such
// values; a damaged file (a line end of 1e30) would otherwise overflow the
// int32 the chart converts it to.
float SaneRaSeconds(float ra);
float SaneDecArcsec(float dec);
int32_t SaneDecArcsec(int32_t dec);

enum ConstellationDataStatus : int {
    kConDataOk = 0,
    kConDataCannotOpen = 1,   // missing or cannot be opened
    kConDataReadError = 2,    // short or unreadable
    kConDataWriteError = 3,   // cannot be written
    kConDataBadInput = 4,     // the writer was given the wrong number of entries
};

// Reads conbound.bin whole; a short file is a read error and leaves points empty.
[[nodiscard]] ConstellationDataStatus ReadBoundaryPoints(const std::string& path,
                                                         BoundaryPoints* points);
[[nodiscard]] ConstellationDataStatus WriteBoundaryPoints(const std::string& path,
                                                          const BoundaryPoints& points);

// Reads conlines.bin whole (kConstellationSegmentCount segments).
[[nodiscard]] ConstellationDataStatus ReadConstellationSegments(
    const std::string& path, std::vector<ConstellationSegment>* segments);
[[nodiscard]] ConstellationDataStatus WriteConstellationSegments(
    const std::string& path, const std::vector<ConstellationSegment>& segments);

// Reads every whole record of conname.bin (a partial record at the end is
// dropped, as the reader stops at the end of the file).
[[nodiscard]] ConstellationDataStatus ReadConstellationNames(
    const std::string& path, std::vector<ConstellationNameRecord>* names);
[[nodiscard]] ConstellationDataStatus WriteConstellationNames(
    const std::string& path, const std::vector<ConstellationNameRecord>& names);
