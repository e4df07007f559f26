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
//   nsv.idx: int32 per NSV number n at 4 n: byte offset of the star's record
//     in nsv.bin, 0 or negative none.
//   gcvs.idx: the layout in stars/variable_star_files.h; entry c of its
//     offset table is constellation c (0 = And) of ConvertConstellationAbbrev.
//   gscreg.bin (GSC folder): 8 bytes per region r at 8 (r - 1): int16
//     lowest and highest RA in minutes of time, int16 lower and upper Dec in
//     arc minutes. The zone files "NN.gsc" are described in
//     stars/gsc_zone_file.h.
//
// Every lookup returns 1 with ra (seconds of time) and dec (arc seconds)
// written, or 0. Numbers are read digit by digit with a range check: more
// digits than the window holds, or a number outside the catalogue, is not
// found. Offsets read from a file are checked against its size, and a place
// read from a record off the sky (RA outside 0 to 24h, Dec beyond a pole) is
// not found.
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

// "NSV n": at most five digits from character 3, 1 to 14811. Reads the record
// into g_nsvRecord. A missing nsv.idx or nsv.bin is reported ("Error opening
// file %s." with its path); a number without a star returns 0 silently.
int32_t LookupNsvStar(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec);

// "VS" + designation + constellation abbreviation ("VSRAND", "VSNU.PAV"): the
// last letter among characters 3 to 15 ends the abbreviation, the
// designation is what lies between "VS" and it, compared on its first five
// characters with the index entries of that constellation. Reads the record
// into g_gcvsRecord. Messages: "Invalid constellation name.", "Error opening
// file %s." (gcvs.idx, gcvs.bin), "Error reading file GCVS.IDX".
int32_t LookupGcvsStar(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec);

// "GSC r:n", "GSC r-n" or "TYC r-n-c" (characters 3 to 14): the star of
// region r, number n (a Tycho component is ignored) in the zone files that
// the region's box of gscreg.bin covers, northern zone first. Dec is
// truncated to whole arc seconds. Missing files return 0 silently.
int32_t LookupGscStar(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec);

inline constexpr char kSaoIndexFile[] = "sao.idx";
inline constexpr char kHdIndexFile[] = "hd.idx";
inline constexpr char kPpmIndexFile[] = "ppm.idx";
inline constexpr char kHipparcosIndexFile[] = "hipparcos.idx";
inline constexpr char kCommonNamesFile[] = "comnames.bin";
inline constexpr int32_t kCommonNameRecordBytes = 29;
inline constexpr int32_t kSaoLast = 258997;
inline constexpr int32_t kHdLast = 359021;
inline constexpr int32_t kHipLast = 120416;
inline constexpr char kNsvIndexFile[] = "nsv.idx";
inline constexpr char kGscRegionFile[] = "gscreg.bin";
inline constexpr int32_t kNsvLast = 14811;
inline constexpr int32_t kGscRegionRecordBytes = 8;

// --- writers (the data builder and tests) ---
struct IndexPosition {
    int32_t number = 0;
    int32_t ra = -1;    // 0.01 s, negative none
    int32_t dec = 0;    // 0.1 arc second
};
// Writes an 8-byte-entry index of numbers 0..last; numbers not given read -1.
[[nodiscard]] bool WritePositionIndexFile(const std::string& path, int32_t last, const std::vector<IndexPosition>& entries);
// Writes nsv.idx: offsetOf[n] (byte offset in nsv.bin, 0 none) for n = 0..size-1.
[[nodiscard]] bool WriteNsvIndexFile(const std::string& path, const std::vector<int32_t>& offsetOf);
// One region of gscreg.bin: RA minutes of time, Dec arc minutes.
struct GscRegionBox {
    int16_t raLow = 0, raHigh = 0, decLow = 0, decHigh = 0;
};
// Writes gscreg.bin: regions[r - 1] for region r.
[[nodiscard]] bool WriteGscRegionFile(const std::string& path, const std::vector<GscRegionBox>& regions);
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
