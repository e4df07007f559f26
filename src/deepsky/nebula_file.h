// nebulae.bin: the outlines of bright nebulae, each tied to its deep-sky
// object. Little-endian, in the program folder, opened by bare name. The
// deep-sky data builder writes it (WriteNebulaFile); the nebula outline
// layer reads it on every pass that draws the layer.
//
//   offset        size   type      field
//   0             2      int16     N, the number of outlines
//   2 + 34 i      34     header i (NebulaContourHeader):
//     +0          7      bytes     PackedDesignation of the nebula
//     +7          1      char      outline type letter: 'R', 'S', 'P', 'G' or another
//     +8          2      int16     number of points of the outline
//     +10         2      int16     lowest right ascension, units of 3 s of time
//     +12         2      int16     highest right ascension, 3 s units (lower than the
//                                  lowest when the outline crosses 0h)
//     +14         2      int16     lowest declination, units of 10 arc seconds
//     +16         2      int16     highest declination, 10" units
//     +18         4      float32   label right ascension, seconds of time; negative: no label
//     +22         4      int32     label declination, arc seconds
//     +26         4      int32     absolute file offset of the point list
//     +30         4      uint32    DsoIdentity of the nebula's deep-sky object
//                                  (bits 14-31: its index in the deep-sky table)
//   point list    8 x n  pairs of float32 right ascension (seconds of time)
//                        and int32 declination (arc seconds), J2000
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "deepsky/designation_codec.h"

inline constexpr char kNebulaFileName[] = "nebulae.bin";
inline constexpr int32_t kNebulaHeaderBytes = 34;
inline constexpr int32_t kNebulaCountBytes = 2;

struct NebulaContourHeader {
    PackedDesignation designation;
    char outlineType = 'R';
    int16_t pointCount = 0;
    int16_t raLow = 0;      // 3 s of time
    int16_t raHigh = 0;     // 3 s of time
    int16_t decLow = 0;     // 10 arc seconds
    int16_t decHigh = 0;    // 10 arc seconds
    float labelRa = -1.0f;  // seconds of time; negative: no label
    int32_t labelDec = 0;   // arc seconds
    int32_t pointOffset = 0;
    uint32_t identity = 0;  // DsoIdentity
};

struct NebulaPoint {
    float ra = 0.0f;    // seconds of time
    int32_t dec = 0;    // arc seconds
};

// One outline as the writer takes it (its offset is computed on writing).
struct NebulaOutline {
    NebulaContourHeader header;
    std::vector<NebulaPoint> points;
};

enum NebulaFileStatus : int {
    kNebulaOk = 0,
    kNebulaCannotOpen = 1,
    kNebulaReadError = 2,
    kNebulaWriteError = 3,
    kNebulaBadInput = 4,   // the writer was given more than 32767 outlines
};

// Reads the outline count at the start of the open file.
[[nodiscard]] NebulaFileStatus ReadNebulaCount(std::FILE* f, int16_t* count);
// Seeks to header i and reads it.
[[nodiscard]] NebulaFileStatus ReadNebulaHeader(std::FILE* f, int32_t index, NebulaContourHeader* header);
// Reads count points from the absolute offset into points (room for count).
[[nodiscard]] NebulaFileStatus ReadNebulaPoints(std::FILE* f, int32_t offset, int32_t count, NebulaPoint* points);
// Writes the whole file (count, headers, then the point lists in order);
// each header's point count and offset are taken from its outline.
[[nodiscard]] NebulaFileStatus WriteNebulaFile(const std::string& path, const std::vector<NebulaOutline>& outlines);
