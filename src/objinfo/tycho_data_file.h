// tycho_data.bin: one 51-byte record per tycho_pos.bin record (record n at
// 51 n, no header), star catalogue folder, little-endian. The fields the data
// box and the Tycho Data dialog read (unit offset, bits: stored value;
// all ones is "none"):
//   0   int32          byte offset of the star's TychoIdRecord in tycho_ids.bin, negative none
//   4   int16          TYC1 (0 or less: no Tycho identifier)
//   6   int16          TYC2
//   8   uint16 0-2     TYC3;  3-15 line of spect.lis (0 none)
//   10  uint32 0-11    F2 fit + 660;  12-31 proper motion RA mas/yr x 100 + 297360
//   14  uint32 0-17    parallax mas x 100 + 91910;  18-31 VT x 1000 + 608
//   18  uint32 0-10    VT min;  11-21 VT max;  22-31 photometry count
//   22  uint32 0-19    proper motion Dec mas/yr x 100 + 581390;  20-31 V x 100 + 144
//   26  uint32 0-4     CCDM code;  5-18 BT x 1000 + 417;  19-31 B-V x 1000 + 1037
//   30  uint8          S/N x 10
//   31-50              error and code fields (uint16 units at 31, 33, ... 49)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kTychoDataFile[] = "tycho_data.bin";   // star catalogue folder
inline constexpr int32_t kTychoDataRecordBytes = 51;

struct TychoDataRecord {
    uint8_t bytes[kTychoDataRecordBytes] = {};
};

// One bit field: unit offset, unit width (8, 16 or 32), first bit, width.
struct TychoDataField {
    int32_t unitOffset;
    int32_t unitBits;
    int32_t firstBit;
    int32_t width;
};

inline constexpr TychoDataField kTycFieldSpect{8, 16, 3, 13};
inline constexpr TychoDataField kTycFieldTyc3{8, 16, 0, 3};
inline constexpr TychoDataField kTycFieldF2{10, 32, 0, 12};
inline constexpr TychoDataField kTycFieldPmRa{10, 32, 12, 20};
inline constexpr TychoDataField kTycFieldParallax{14, 32, 0, 18};
inline constexpr TychoDataField kTycFieldVt{14, 32, 18, 14};
inline constexpr TychoDataField kTycFieldVtMin{18, 32, 0, 11};
inline constexpr TychoDataField kTycFieldVtMax{18, 32, 11, 11};
inline constexpr TychoDataField kTycFieldPhotomCount{18, 32, 22, 10};
inline constexpr TychoDataField kTycFieldPmDec{22, 32, 0, 20};
inline constexpr TychoDataField kTycFieldV{22, 32, 20, 12};
inline constexpr TychoDataField kTycFieldCcdm{26, 32, 0, 5};
inline constexpr TychoDataField kTycFieldBt{26, 32, 5, 14};
inline constexpr TychoDataField kTycFieldBv{26, 32, 19, 13};
inline constexpr TychoDataField kTycFieldSnr{30, 8, 0, 8};

uint32_t GetTychoDataField(const TychoDataRecord& r, const TychoDataField& f);
void SetTychoDataField(TychoDataRecord* r, const TychoDataField& f, uint32_t value);
bool TychoDataFieldEmpty(const TychoDataRecord& r, const TychoDataField& f);
int32_t TychoDataIdOffset(const TychoDataRecord& r);
int16_t TychoDataTyc1(const TychoDataRecord& r);
int16_t TychoDataTyc2(const TychoDataRecord& r);

// A record with no values: every numeric field all ones, codes 0, TYC 0, no
// identifier (-1).
TychoDataRecord EmptyTychoDataRecord();
void SetTychoDataIdOffset(TychoDataRecord* r, int32_t offset);

// Reads record n of the file at path. False when missing or short.
[[nodiscard]] bool ReadTychoDataRecord(const std::string& path, int32_t n, TychoDataRecord* r);
[[nodiscard]] bool WriteTychoDataFile(const std::string& path, const std::vector<TychoDataRecord>& records);
