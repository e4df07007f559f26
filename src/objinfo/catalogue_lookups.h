// Catalogue index lookups: a designation's normalised name (blanks dropped,
// letters upper-cased, 21 bytes padded with 0xFF) to a J2000 position, through
// the index files of the star catalogue folder (sao.idx, hd.idx, ppm.idx,
// hipparcos.idx) and the program folder (comnames.bin, hipp_pos.bin).
//
// File layouts, little-endian:
//   sao.idx, hd.idx, ppm.idx: 8 bytes per number n at 8 n: int32 RA 0.01 s
//     (negative: no star), int32 Dec 0.1 arc second.
//   hipparcos.idx: int32 per HIP number n at 4 n: record number in
//     hipp_pos.bin, negative none.
//   comnames.bin: 29-byte records sorted by their first byte compared as a
//     signed char: char[21] normalised name, int32 RA 0.01 s, int32 Dec 0.1".
//
// Every lookup returns 1 with ra (seconds of time) and dec (arc seconds)
// written, or 0. Numbers are read digit by digit with a range check: more
// digits than the window holds, or a number outside the catalogue, is not
// found. Offsets read from a file are checked against its size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kNormalisedNameBytes = 21;
inline constexpr uint8_t kNamePad = 0xFF;

// Blanks dropped, letters upper-cased, padded with 0xFF to 21 bytes.
void NormaliseObjectName(const char* text, uint8_t out[kNormalisedNameBytes]);

// Reads the decimal number of the name's bytes [first, last] up to the first
// non-digit. False when there is no digit or the value exceeds maxValue.
bool ReadNameNumber(const uint8_t name[kNormalisedNameBytes], int32_t first, int32_t last, int64_t maxValue,
                    int64_t* value);

int32_t LookupSaoStar(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec);
int32_t LookupHdStar(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec);
int32_t LookupPpmStar(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec);
int32_t LookupHipparcosStar(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec);
int32_t LookupCommonName(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec);

inline constexpr char kSaoIndexFile[] = "sao.idx";
inline constexpr char kHdIndexFile[] = "hd.idx";
inline constexpr char kPpmIndexFile[] = "ppm.idx";
inline constexpr char kHipparcosIndexFile[] = "hipparcos.idx";
inline constexpr char kCommonNamesFile[] = "comnames.bin";
inline constexpr int32_t kCommonNameRecordBytes = 29;
inline constexpr int32_t kSaoLast = 258997;
inline constexpr int32_t kHdLast = 359021;
inline constexpr int32_t kHipLast = 120416;

// --- writers (the data builder and tests) ---
struct IndexPosition {
    int32_t number = 0;
    int32_t ra = -1;    // 0.01 s, negative none
    int32_t dec = 0;    // 0.1 arc second
};
// Writes an 8-byte-entry index of numbers 0..last; numbers not given read -1.
[[nodiscard]] bool WritePositionIndexFile(const std::string& path, int32_t last, const std::vector<IndexPosition>& entries);
// Writes hipparcos.idx: recordOf[n] for n = 0..size-1.
[[nodiscard]] bool WriteHipparcosIndexFile(const std::string& path, const std::vector<int32_t>& recordOf);

struct CommonNameEntry {
    std::string name;   // Windows-1252, as typed; normalised by the writer
    int32_t ra = 0;     // 0.01 s
    int32_t dec = 0;    // 0.1 arc second
};
// Writes comnames.bin sorted by first byte (signed), keeping the given order
// within a first byte.
[[nodiscard]] bool WriteCommonNamesFile(const std::string& path, std::vector<CommonNameEntry> entries);
