// The zone-indexed star files: hipp_pos.bin and tycho_pos.bin (StarPosRecord),
// tycho2_pos.bin (Tycho2PosRecord) and tycho_ids.bin (TychoIdRecord).
//
// Each file is the 6984-byte catalogue zone index (deepsky/zone_index.h)
// followed by fixed-size records in zone order, inside a zone by increasing
// right ascension. Record n lies at byte 6984 + n x record size; n is the
// star's identity in the plotted-star list and the data boxes.
// All fields little-endian. RA int32 0.01 s of time (0-8639999), Dec int32
// 0.1 arc second (-3240000..3240000).
//
// StarPosRecord, 11 bytes:
//   offset size type   field
//   0      4    int32  right ascension, 0.01 s
//   4      4    int32  declination, 0.1 arc second
//   8      2    int16  visual magnitude, 0.1 mag
//   10     1    uint8  colour class 0 none, 1-14 O0-4 ... M5-9
//
// Tycho2PosRecord, 16 bytes:
//   0      4    int32  right ascension, 0.01 s
//   4      4    int32  declination, 0.1 arc second
//   8      2    int16  TYC region (first part); 0 or less: no identifier
//   10     2    int16  TYC running number (second part)
//   12     2    int16  VT magnitude, 0.01 mag; BT when bit 3 of offset 14 is set
//   14     2    uint16 bits 0-2 TYC component, bit 3 no VT (offset 12 is BT),
//                      bits 4-15 BT magnitude 0.01 mag (0 none)
//
// TychoIdRecord, 22 bytes (also the record of hipp_ids.bin, no header there):
//   0      4    int32  right ascension, 0.01 s
//   4      4    int32  declination, 0.1 arc second
//   8      2    int16  magnitude, 0.1 mag
//   10     4    int32  PPM number, 0 none (shown by absolute value)
//   14     4    int32  SAO number, 0 none
//   18     4    int32  HD number, 0 none
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "deepsky/zone_index.h"

inline constexpr int32_t kStarPosRecordBytes = 11;
inline constexpr int32_t kTycho2PosRecordBytes = 16;
inline constexpr int32_t kTychoIdRecordBytes = 22;
inline constexpr uint8_t kColourClassCount = 14;   // 1-14; 0 is "none"

inline constexpr char kHippPosFile[] = "hipp_pos.bin";      // program folder
inline constexpr char kTychoPosFile[] = "tycho_pos.bin";    // program folder
inline constexpr char kTycho2PosFile[] = "tycho2_pos.bin";  // star catalogue folder
inline constexpr char kTychoIdsFile[] = "tycho_ids.bin";    // star catalogue folder

struct StarPosRecord {
    int32_t ra = 0;           // 0.01 s of time
    int32_t dec = 0;          // 0.1 arc second
    int16_t magnitude = 0;    // 0.1 mag
    uint8_t colourClass = 0;  // 0 none, 1-14
};

// Bits of Tycho2PosRecord.flags.
inline constexpr uint16_t kTycho2ComponentMask = 0x0007;
inline constexpr uint16_t kTycho2NoVtBit = 0x0008;
inline constexpr int kTycho2BtShift = 4;
inline constexpr uint16_t kTycho2BtMax = 0x0FFF;   // largest BT in 0.01 mag the 12 bits hold

struct Tycho2PosRecord {
    int32_t ra = 0;
    int32_t dec = 0;
    int16_t tycRegion = 0;    // 0 or less: no identifier
    int16_t tycNumber = 0;
    int16_t magnitude = 0;    // 0.01 mag: VT, or BT when kTycho2NoVtBit is set
    uint16_t flags = 0;       // component, no-VT bit, BT
};

struct TychoIdRecord {
    int32_t ra = 0;
    int32_t dec = 0;
    int16_t magnitude = 0;    // 0.1 mag
    int32_t ppm = 0;
    int32_t sao = 0;
    int32_t hd = 0;
};

void EncodeStarPosRecord(const StarPosRecord& r, uint8_t* out);
StarPosRecord DecodeStarPosRecord(const uint8_t* in);
void EncodeTycho2PosRecord(const Tycho2PosRecord& r, uint8_t* out);
Tycho2PosRecord DecodeTycho2PosRecord(const uint8_t* in);
void EncodeTychoIdRecord(const TychoIdRecord& r, uint8_t* out);
TychoIdRecord DecodeTychoIdRecord(const uint8_t* in);

// Magnitude of a Tycho-2 record in tenths as the plotter uses it:
// (offset 12 + 5) / 10, integer division.
int32_t Tycho2MagnitudeTenths(const Tycho2PosRecord& r);

// Catalogue positions: 0.01 s of time and 0.1 arc second from degrees,
// rounded to the nearest unit; RA is wrapped into 0..8639999.
int32_t RaUnitsFromDegrees(double raDeg);
int32_t DecUnitsFromDegrees(double decDeg);

enum StarFileStatus : int {
    kStarFileOk = 0,
    kStarFileCannotWrite = 1,   // the file could not be created or written
    kStarFileMissing = 2,       // the file cannot be opened
    kStarFileDamaged = 3,       // short header, or a length that is no whole number of records
};

inline constexpr int32_t kMaxZoneRecordBytes = 24;   // room for the largest star record

// One record for the zone-indexed writer: its place and its encoded bytes
// (the first record-size bytes are used).
struct ZoneRecordBytes {
    ZoneSortKey key;
    uint8_t bytes[kMaxZoneRecordBytes] = {};
};

// Sorts the records into file order (zone, then right ascension; equal keys
// keep their given order), builds the zone index and writes header and
// records to path through the atomic writer. When order is not null it
// receives, for each written record n, the index of that record in the input.
[[nodiscard]] StarFileStatus WriteZoneIndexedFile(const std::string& path, int32_t recordSize,
                                                  std::vector<ZoneRecordBytes> records,
                                                  std::vector<int32_t>* order = nullptr);

// Reads a whole zone-indexed file: its index and every record's bytes.
// kStarFileDamaged when the header is short or the record area is not a
// whole number of records.
[[nodiscard]] StarFileStatus ReadZoneIndexedFile(const std::string& path, int32_t recordSize,
                                                 CatalogueZoneIndex* index,
                                                 std::vector<uint8_t>* recordBytes);

// Reads record n of a zone-indexed file into out (recordSize bytes).
// False when the file is missing or the record lies past its end.
[[nodiscard]] bool ReadZoneIndexedRecord(const std::string& path, int32_t recordSize, int32_t n,
                                         uint8_t* out);
