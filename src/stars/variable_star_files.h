// The variable-star files: gcvs.bin (GcvsRecord) with its designation index
// gcvs.idx, and nsv.bin (NsvRecord). Both data files are the catalogue zone
// index followed by fixed-size records; all little-endian, in the star
// catalogue folder. Text fields are blank-padded without terminator.
//
// GcvsRecord, 81 bytes:
//   offset size type  field
//   0      4    int32 right ascension, 0.01 s of time
//   4      4    int32 declination, 0.1 arc second
//   8      1    uint8 constellation 1-88 ("And" 1, the ConvertConstellationAbbrev table)
//   9      5    char  star name in the constellation ("R", "V1234", "del")
//   14     9    char  variability type
//   23     1    uint8 magnitude at maximum light, 0.1 mag; 0 unknown
//   24     1    uint8 magnitude at minimum light, 0.1 mag; 0 unknown
//   25     5    char  maximum magnitude as text
//   30     7    char  minimum magnitude as text: a mark ('(' amplitude, '<' fainter
//                     than, else blank), the value, blanks
//   37     1    char  photometric band letter
//   38     12   char  epoch
//   50     11   char  period
//   61     3    char  rise or eclipse duration
//   64     17   char  spectral type
//
// NsvRecord, 43 bytes:
//   0      4    int32  right ascension, 0.01 s
//   4      4    int32  declination, 0.1 arc second
//   8      1    char   dubious flag: blank not dubious
//   9      2    uint16 NSV number
//   11     1    uint8  magnitude at maximum light, 0.1 mag; 0 unknown
//   12     6    char   maximum magnitude as text
//   18     1    uint8  magnitude at minimum light, 0.1 mag; 0 unknown
//   19     7    char   minimum magnitude as text
//   26     1    char   band letter
//   27     5    char   variability type
//   32     9    char   designation
//   41     2    char   spectral type
//
// gcvs.idx: 89 int32 byte offsets (entry c, 0-87 in table order, is where
// constellation c's entries begin, entry c + 1 where they end), then 9-byte
// entries: char[5] designation, upper case, blank-padded; int32 byte offset
// of the star's record in gcvs.bin.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stars/star_pos_files.h"

inline constexpr int32_t kGcvsRecordBytes = 81;
inline constexpr int32_t kGcvsChunkBytes = 26730;   // 330 records
inline constexpr int32_t kNsvRecordBytes = 43;
inline constexpr int32_t kNsvChunkBytes = 30100;    // 700 records
inline constexpr int32_t kGcvsIndexEntryBytes = 9;
inline constexpr int32_t kGcvsConstellationCount = 88;   // constellation bytes 1-88

inline constexpr char kGcvsFile[] = "gcvs.bin";       // star catalogue folder
inline constexpr char kGcvsIndexFile[] = "gcvs.idx";  // star catalogue folder
inline constexpr char kNsvFile[] = "nsv.bin";         // star catalogue folder

struct GcvsRecord {
    int32_t ra = 0;
    int32_t dec = 0;
    uint8_t constellation = 0;   // 1-88
    char name[5] = {};
    char type[9] = {};
    uint8_t maxMag = 0;          // 0.1 mag, 0 unknown
    uint8_t minMag = 0;          // 0.1 mag, 0 unknown
    char maxText[5] = {};
    char minText[7] = {};
    char band = ' ';
    char epoch[12] = {};
    char period[11] = {};
    char duration[3] = {};
    char spectral[17] = {};
};

struct NsvRecord {
    int32_t ra = 0;
    int32_t dec = 0;
    char dubious = ' ';
    uint16_t number = 0;
    uint8_t maxMag = 0;
    char maxText[6] = {};
    uint8_t minMag = 0;
    char minText[7] = {};
    char band = ' ';
    char type[5] = {};
    char designation[9] = {};
    char spectral[2] = {};
};

// A record whose text fields are all blanks.
GcvsRecord BlankGcvsRecord();
NsvRecord BlankNsvRecord();

void EncodeGcvsRecord(const GcvsRecord& r, uint8_t* out);
GcvsRecord DecodeGcvsRecord(const uint8_t* in);
void EncodeNsvRecord(const NsvRecord& r, uint8_t* out);
NsvRecord DecodeNsvRecord(const uint8_t* in);

// Copies text into a blank-padded field of n characters (cut to n).
void SetBlankPadded(char* field, int32_t n, const std::string& text);

// One gcvs.idx entry: constellation 1-88, designation (cut to 5 and
// upper-cased by the writer) and the record's byte offset in gcvs.bin.
struct GcvsIndexItem {
    uint8_t constellation = 0;
    std::string designation;
    int32_t recordOffset = 0;
};
// Writes gcvs.idx; items of a constellation keep their order. An item with
// a constellation outside 1-88 is refused (kStarFileCannotWrite).
[[nodiscard]] StarFileStatus WriteGcvsIndexFile(const std::string& path, const std::vector<GcvsIndexItem>& items);
