// The star label files: starname.bin (common names) and fbdes.bin /
// fbdesl.bin (Bayer letters and Flamsteed numbers; the second is the reduced
// set used for fields larger than 5 degrees). All little-endian.
//
// starname.bin: no header; StarNameRecord, 31 bytes, in increasing RA:
//   offset size type     field
//   0      4    int32    right ascension, 0.01 s of time
//   4      4    int32    declination, 0.1 arc second
//   8      1    int8     magnitude, 0.1 mag (signed)
//   9      22   char[22] common name, Windows-1252, NUL-terminated inside
//                        the field (at most 21 characters)
//
// fbdes.bin, fbdesl.bin: a table of int32 byte offsets, whose first entry is
// the offset of the first record, then FbdesRecord, 12 bytes, in increasing
// RA:
//   0      4    int32    right ascension, 0.01 s of time
//   4      4    int32    declination, 0.1 arc second
//   8      1    uint8    magnitude, 0.1 mag
//   9      1    uint8    Flamsteed number, 0 none
//   10     1    uint8    Bayer letter code 1-24 (alpha-omega), 0 none
//   11     1    uint8    Bayer superscript (the 1 of alpha-1), 0 none
// This writer's table has 24 entries: entry h is the offset of the first
// record at or after h hours of RA (the end of the file when there is none).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stars/star_pos_files.h"

inline constexpr int32_t kStarNameRecordBytes = 31;
inline constexpr int32_t kStarNameFieldBytes = 22;
inline constexpr int32_t kStarNameMaxChars = 21;
inline constexpr int32_t kFbdesRecordBytes = 12;
inline constexpr int32_t kFbdesOffsetEntries = 24;

inline constexpr char kStarNameFile[] = "starname.bin";
inline constexpr char kFbdesFile[] = "fbdes.bin";
inline constexpr char kFbdesReducedFile[] = "fbdesl.bin";

struct StarNameRecord {
    int32_t ra = 0;                          // 0.01 s of time
    int32_t dec = 0;                         // 0.1 arc second
    int8_t magnitude = 0;                    // 0.1 mag
    char name[kStarNameFieldBytes + 1] = {}; // terminated; at most 21 characters used
};

struct FbdesRecord {
    int32_t ra = 0;
    int32_t dec = 0;
    uint8_t magnitude = 0;     // 0.1 mag
    uint8_t flamsteed = 0;     // 0 none
    uint8_t bayer = 0;         // 1-24, 0 none
    uint8_t superscript = 0;   // 0 none
};

void EncodeStarNameRecord(const StarNameRecord& r, uint8_t* out);
// The name is terminated inside the record even when the file's field is not.
StarNameRecord DecodeStarNameRecord(const uint8_t* in);
void EncodeFbdesRecord(const FbdesRecord& r, uint8_t* out);
FbdesRecord DecodeFbdesRecord(const uint8_t* in);

// Writers: sort the records by right ascension (stable) and write the file
// atomically. A name longer than 21 characters is cut.
[[nodiscard]] StarFileStatus WriteStarNameFile(const std::string& path,
                                               std::vector<StarNameRecord> records);
[[nodiscard]] StarFileStatus WriteFbdesFile(const std::string& path, std::vector<FbdesRecord> records);

// Whole-file readers. The fbdes reader starts at the first table entry and
// refuses an entry that lies outside the file; a trailing part record is
// ignored.
[[nodiscard]] StarFileStatus ReadStarNameFile(const std::string& path,
                                              std::vector<StarNameRecord>* records);
[[nodiscard]] StarFileStatus ReadFbdesFile(const std::string& path, std::vector<FbdesRecord>* records);
