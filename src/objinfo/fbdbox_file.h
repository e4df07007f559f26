// fbdbox.bin: proper names and Bayer / Flamsteed designations by SAO number,
// for the star data box. Program folder. All fields little-endian.
//
//   offset          size  type    field
//   0               4     int32   byte offset of the name table
//   4 + 4b          4     int32   byte offset of bucket b (b = 0-25: SAO / 10000 = b);
//                                 entry 26 ends bucket 25 (27 entries)
//   buckets         9 each        records sorted by SAO number:
//                   +0 int32 SAO, +4 uint8 Flamsteed (0 none), +5 uint8 Greek
//                   letter 1-24 (0 none), +6 uint8 superscript (0 none),
//                   +7 uint8 constellation 0-87, +8 uint8 name number
//                   (1-based into the name table, 0 none)
//   name table      22 each       names, NUL-padded (at most 21 characters)
//
// A name number is a byte: at most 255 names, which the builder gives to the
// brightest stars that have one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kFbdBoxFile[] = "fbdbox.bin";
inline constexpr int32_t kFbdBoxBuckets = 26;
inline constexpr int32_t kFbdBoxRecordBytes = 9;
inline constexpr int32_t kFbdBoxNameBytes = 22;
inline constexpr int32_t kFbdBoxMaxNames = 255;

struct FbdBoxEntry {
    int32_t sao = 0;
    uint8_t flamsteed = 0;
    uint8_t greek = 0;
    uint8_t superscript = 0;
    uint8_t constellation = 0;   // 0-87
    std::string name;            // empty: none
};

enum FbdBoxStatus : int32_t {
    kFbdBoxOk = 0,
    kFbdBoxCannotWrite = 1,
    kFbdBoxTooManyNames = 2,   // more than 255 names: the later ones were left out
};

// Writes the file from entries (any order; SAO numbers 1-259999, others left
// out). Names beyond the 255th are left out and reported.
[[nodiscard]] FbdBoxStatus WriteFbdBoxFile(const std::string& path, std::vector<FbdBoxEntry> entries);

enum StarNameMode : int32_t {
    kStarNameProper = 0,
    kStarNameBayerFlamsteed = 1,
};

// Looks the SAO number up in fbdbox.bin (program folder). Mode 0 gives the
// proper name, mode 1 the designation ("Alpha2, 12 Lyr": Greek letter and
// superscript, Flamsteed number, constellation abbreviation). Returns 1 and
// the text, 0 when the file, the number or the item is missing. Offsets in
// the file are checked against its size.
[[nodiscard]] int32_t LookupStarNames(int32_t mode, int32_t sao, std::string* text);
