// The double-star files: wds.bin (WdsRecord after the catalogue zone index),
// its designation index wds.idx, the ADS index ads.idx and the discoverer
// list wdscat.lis.
//
// All little-endian. wds.bin, wds.idx and ads.idx lie in the star catalogue
// folder, wdscat.lis in the program folder.
//
// WdsRecord, 51 bytes:
//   offset size type    field
//   0      4    int32   right ascension, 0.01 s of time
//   4      4    int32   declination, 0.1 arc second
//   8      3    char    discoverer code, blank-padded
//   11     2    int16   discoverer number
//   13     5    char    components, blank-padded ("---" in the data box when blank)
//   18     2    int16   year of the first observation; negative unknown
//   20     2    int16   year of the last observation; negative unknown
//   22     1    uint8   number of observations; 0 unknown
//   23     2    int16   position angle of the first observation, degrees
//   25     2    int16   position angle of the last observation, degrees
//   27     2    uint16  separation at the first observation, 0.1"; 0 unknown
//   29     2    uint16  separation at the last observation, 0.1"; 0 unknown
//   31     4    float32 primary magnitude; -9 or less (or not finite) unknown
//   35     4    float32 secondary magnitude; the same
//   39     9    char    spectral type
//   48     2    int16   ADS number; 0 or less none
//   50     1    uint8   not used
//
// wds.idx: int32 N; N discoverer entries of 9 bytes (char[3] code, blank-padded,
// upper case; int32 byte offset in wds.idx of the code's number list; int16
// entries in that list); then the number lists, 6-byte entries (int16
// discoverer number; int32 byte offset of the WdsRecord in wds.bin, negative:
// no record).
//
// ads.idx: int32 entry k (byte 4 k) is the byte offset in wds.bin of ADS
// number k + 1, negative when there is none; ADS 1 to 17179.
//
// wdscat.lis: 22-byte records, each a NUL-terminated text of at most 21
// characters whose first three characters are a discoverer code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stars/star_pos_files.h"

inline constexpr int32_t kWdsRecordBytes = 51;
inline constexpr int32_t kWdsChunkBytes = 25500;   // 500 records
inline constexpr int32_t kWdsCodeChars = 3;
inline constexpr int32_t kWdsDiscovererEntryBytes = 9;
inline constexpr int32_t kWdsNumberEntryBytes = 6;
inline constexpr int32_t kAdsNumberMax = 17179;
inline constexpr int32_t kWdsCatalogLineBytes = 22;
inline constexpr float kWdsUnknownMagnitude = -99.9f;   // what the writer stores for "unknown"
inline constexpr int32_t kNoMagnitudeTenths = -999;

inline constexpr char kWdsFile[] = "wds.bin";          // star catalogue folder
inline constexpr char kWdsIndexFile[] = "wds.idx";     // star catalogue folder
inline constexpr char kAdsIndexFile[] = "ads.idx";     // star catalogue folder
inline constexpr char kWdsCatalogFile[] = "wdscat.lis"; // program folder

struct WdsRecord {
    int32_t ra = 0;                 // 0.01 s of time
    int32_t dec = 0;                // 0.1 arc second
    char discoverer[3] = {' ', ' ', ' '};
    int16_t number = 0;
    char components[5] = {' ', ' ', ' ', ' ', ' '};
    int16_t firstYear = -1;
    int16_t lastYear = -1;
    uint8_t observations = 0;
    int16_t firstAngle = 0;         // degrees
    int16_t lastAngle = 0;          // degrees
    uint16_t firstSeparation = 0;   // 0.1 arc second, 0 unknown
    uint16_t lastSeparation = 0;    // 0.1 arc second, 0 unknown
    float primaryMag = kWdsUnknownMagnitude;
    float secondaryMag = kWdsUnknownMagnitude;
    char spectral[9] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    int16_t ads = 0;                // 0 or less: none
};

void EncodeWdsRecord(const WdsRecord& r, uint8_t* out);
WdsRecord DecodeWdsRecord(const uint8_t* in);

// Writes wds.bin at path: the pairs in file order (zone, then right
// ascension) behind their zone index. When order is not null, (*order)[n]
// is the index in pairs of written record n.
[[nodiscard]] StarFileStatus WriteWdsFile(const std::string& path, const std::vector<WdsRecord>& pairs,
                                          std::vector<int32_t>* order = nullptr);

// A stored magnitude in tenths: trunc(value x 10 + 0.5) when the value is
// above -9; kNoMagnitudeTenths for -9 or less, for a value that is not finite
// and for one no star can have (above 100), which would overflow the tenths.
int32_t WdsMagnitudeTenths(float stored);

// The separation the plotter filters and labels by: the last, or the first
// when the last is 0 (unknown); 0 when both are unknown.
uint32_t WdsSeparation(const WdsRecord& r);

// One designation for wds.idx: code (blank-padded upper case), number and the
// byte offset of its record in wds.bin.
struct WdsIndexItem {
    char code[3] = {' ', ' ', ' '};
    int16_t number = 0;
    int32_t recordOffset = -1;
};

// Writes wds.idx: the items are grouped by code in the order the codes first
// appear; inside a code the numbers keep their order.
[[nodiscard]] StarFileStatus WriteWdsIndexFile(const std::string& path, const std::vector<WdsIndexItem>& items);
// Writes ads.idx from offsets[k] for ADS number k + 1.
[[nodiscard]] StarFileStatus WriteAdsIndexFile(const std::string& path, const std::vector<int32_t>& offsets);
// Writes wdscat.lis; each text is cut to 21 characters (Windows-1252 bytes).
[[nodiscard]] StarFileStatus WriteWdsCatalogList(const std::string& path, const std::vector<std::string>& lines);

// The lookup key a user's text makes: blanks removed, letters upper case, the
// code the characters before the first digit (first three kept, blank-padded),
// the number read from the first digit on. Status of the split:
enum WdsKeyStatus : int {
    kWdsKeyOk = 0,
    kWdsKeyNoDigit = 1,     // no digit in the text
    kWdsKeyBadNumber = 2,   // the number is below 1 or too long for the format (int16)
};
struct WdsKey {
    char code[3] = {' ', ' ', ' '};
    char longCode[6] = {' ', ' ', ' ', ' ', ' ', ' '};   // up to six characters before the digits
    int32_t number = 0;
};
[[nodiscard]] WdsKeyStatus MakeWdsKey(const std::string& text, WdsKey* key);

// Finds a double star by its discoverer designation ("STF 1234", "stf1234",
// "S T F 1 2 3 4" alike) through wds.idx and reads its place from wds.bin;
// a text whose code begins with "ADS" goes to LookupAdsDoubleStar. text is
// changed in place (blanks removed, upper case). raSeconds: seconds of time;
// decArcsec: the record's 0.1" / 10 (integer division). Returns 1 found, 0
// otherwise (no file opened for a text without a usable number). Offsets
// read from the indexes are checked: negative ones, ones past the end of
// wds.bin or off a record boundary are "not found".
[[nodiscard]] int LookupWdsDoubleStar(std::string* text, float* raSeconds, int32_t* decArcsec);
// ADS numbers 1 to 17179 through ads.idx; 0 for any other number.
[[nodiscard]] int LookupAdsDoubleStar(int32_t adsNumber, float* raSeconds, int32_t* decArcsec);
