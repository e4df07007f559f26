// The Hipparcos companion files of hipp_pos.bin (record n of each belongs to
// record n of hipp_pos.bin):
//
// hipp_data.bin: no header; HipparcosDataRecord, 73 bytes, record n at 73 n.
// The record is a sequence of little-endian units: 32-bit words at offsets
// 0, 4, 8, 12, 16, 20, 24, 28 and 64, 16-bit words at 32-62 (even offsets),
// a byte at 68 and a 32-bit word made of bytes 69-72. Fields are bit ranges
// of a unit (bit 0 least significant). A numeric field whose bits are all
// ones holds no value; a code field indexes a table of short texts (0 blank).
// The fields this system fills (unit offset, bits: stored value):
//   0   15-31  HIP number
//   4   0-31   signed byte offset of the record in hipp_ids.bin, -1 none
//   8   11-31  proper motion in Dec, mas/yr x 100 + 581300
//   12  0-20   proper motion in RA (x cos Dec), mas/yr x 100 + 441079
//   12  21-31  V, mag x 100 + 144
//   20  15-31  parallax, mas x 100 + 5495
//   44  3-15   B-V, mag x 1000 + 400
//   46  3-15   line of spect.lis
// Every other numeric field is all ones, every code field 0.
//
// hipp_ids.bin: no header; TychoIdRecord (22 bytes, star_pos_files.h),
// reached through the offset in unit 4.
//
// spect.lis: text, one spectral type per line, every line exactly 15 bytes
// with its CR LF; line k at byte 15 k, its first 12 characters the type
// (blank-padded). Line 0 is blank: no type.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "stars/star_pos_files.h"

inline constexpr int32_t kHipparcosDataRecordBytes = 73;
inline constexpr int32_t kSpectLineBytes = 15;
inline constexpr int32_t kSpectTypeChars = 12;

inline constexpr char kHippDataFile[] = "hipp_data.bin";  // star catalogue folder
inline constexpr char kHippIdsFile[] = "hipp_ids.bin";    // star catalogue folder
inline constexpr char kSpectListFile[] = "spect.lis";     // program folder

// One bit field of the record: unit offset, unit width in bits, first bit,
// field width.
struct HipDataField {
    int32_t unitOffset;
    int32_t unitBits;
    int32_t firstBit;
    int32_t width;
};

inline constexpr HipDataField kHipFieldHipId{0, 32, 15, 17};
inline constexpr HipDataField kHipFieldIdsOffset{4, 32, 0, 32};
inline constexpr HipDataField kHipFieldPmDec{8, 32, 11, 21};
inline constexpr HipDataField kHipFieldPmRa{12, 32, 0, 21};
inline constexpr HipDataField kHipFieldVMag{12, 32, 21, 11};
inline constexpr HipDataField kHipFieldParallax{20, 32, 15, 17};
inline constexpr HipDataField kHipFieldBv{44, 16, 3, 13};
inline constexpr HipDataField kHipFieldSpect{46, 16, 3, 13};

// The numeric fields of the record that carry no source in this system's
// data; WriteHipparcosDataRecord sets them to all ones.
extern const HipDataField kHipNumericFieldsWithoutSource[];
extern const int32_t kHipNumericFieldsWithoutSourceCount;

struct HipparcosDataRecord {
    uint8_t bytes[kHipparcosDataRecordBytes] = {};
};

uint32_t GetHipDataField(const HipparcosDataRecord& r, const HipDataField& f);
void SetHipDataField(HipparcosDataRecord* r, const HipDataField& f, uint32_t value);
// True when the field's bits are all ones (no value).
bool HipDataFieldEmpty(const HipparcosDataRecord& r, const HipDataField& f);

// What the data sources give of one Hipparcos star; NaN: no value.
struct HipparcosValues {
    static constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
    int32_t hip = 0;
    int32_t idsOffset = -1;     // byte offset in hipp_ids.bin, -1 none
    double vMag = kNoValue;
    double bv = kNoValue;
    double parallaxMas = kNoValue;
    double pmRaMas = kNoValue;   // mas/yr, x cos Dec
    double pmDecMas = kNoValue;  // mas/yr
    int32_t spectLine = 0;        // 0: no type
};

// Builds a record: the values given, every other numeric field all ones,
// every code field 0. A value outside its field's range is stored as "no
// value".
HipparcosDataRecord MakeHipparcosDataRecord(const HipparcosValues& v);

// The spect.lis line of a type: the first 12 characters, blank-padded, a
// blank, CR LF (15 bytes).
std::string SpectListLine(const std::string& type);

[[nodiscard]] StarFileStatus WriteHipparcosDataFile(const std::string& path,
                                                    const std::vector<HipparcosDataRecord>& records);
[[nodiscard]] StarFileStatus WriteHipparcosIdsFile(const std::string& path,
                                                   const std::vector<TychoIdRecord>& records);
// Writes line 0 blank, then the types in order (type i on line i + 1).
[[nodiscard]] StarFileStatus WriteSpectList(const std::string& path, const std::vector<std::string>& types);

// Reads line `line` of spect.lis: at most 19 characters, cut after 12 and
// trimmed of trailing blanks. False when the file or line cannot be read.
[[nodiscard]] bool ReadSpectListLine(const std::string& path, int32_t line, std::string* type);
