// tycho_data.bin: one 51-byte record per tycho_pos.bin record (record n at
// 51 n, no header), star catalogue folder, little-endian. The fields the data
// box and the Tycho Data dialog read (unit offset, bits: stored value; each
// numeric field's "none" value is given with it below, kTycNumeric...):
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

// A numeric field and the stored value that means "no data". Most are all
// ones of the field; V (12 bits) and the astrometry count (11 bits) keep the
// smaller values the format always gave them.
struct TychoDataNumeric {
    TychoDataField field;
    uint32_t none;
};

inline constexpr TychoDataNumeric kTycNumericF2{kTycFieldF2, 4095};
inline constexpr TychoDataNumeric kTycNumericPmRa{kTycFieldPmRa, 1048575};
inline constexpr TychoDataNumeric kTycNumericParallax{kTycFieldParallax, 262143};
inline constexpr TychoDataNumeric kTycNumericVt{kTycFieldVt, 16383};
inline constexpr TychoDataNumeric kTycNumericVtMin{kTycFieldVtMin, 2047};
inline constexpr TychoDataNumeric kTycNumericVtMax{kTycFieldVtMax, 2047};
inline constexpr TychoDataNumeric kTycNumericPhotomCount{kTycFieldPhotomCount, 1023};
inline constexpr TychoDataNumeric kTycNumericPmDec{kTycFieldPmDec, 1048575};
inline constexpr TychoDataNumeric kTycNumericV{kTycFieldV, 2047};
inline constexpr TychoDataNumeric kTycNumericBt{kTycFieldBt, 16383};
inline constexpr TychoDataNumeric kTycNumericBv{kTycFieldBv, 8191};
inline constexpr TychoDataNumeric kTycNumericSnr{kTycFieldSnr, 255};
// The error, scatter and count fields of the uint16 units from byte 31 on.
inline constexpr TychoDataNumeric kTycNumericRaErr{{31, 16, 2, 14}, 16383};
inline constexpr TychoDataNumeric kTycNumericPmRaErr{{33, 16, 2, 14}, 16383};
inline constexpr TychoDataNumeric kTycNumericPmDecErr{{35, 16, 2, 14}, 16383};
inline constexpr TychoDataNumeric kTycNumericParallaxErr{{37, 16, 2, 14}, 16383};
inline constexpr TychoDataNumeric kTycNumericDecErr{{39, 16, 2, 14}, 16383};
inline constexpr TychoDataNumeric kTycNumericVtScatter{{41, 16, 3, 13}, 8191};
inline constexpr TychoDataNumeric kTycNumericBvErr{{43, 16, 3, 13}, 8191};
inline constexpr TychoDataNumeric kTycNumericBtErr{{45, 16, 3, 13}, 8191};
inline constexpr TychoDataNumeric kTycNumericVtErr{{47, 16, 3, 13}, 8191};
inline constexpr TychoDataNumeric kTycNumericAstromCount{{49, 16, 5, 11}, 1023};

// Every numeric field, in record order of their units.
inline constexpr TychoDataNumeric kTycNumerics[] = {
    kTycNumericF2,       kTycNumericPmRa,      kTycNumericParallax,   kTycNumericVt,       kTycNumericVtMin,
    kTycNumericVtMax,    kTycNumericPhotomCount, kTycNumericPmDec,    kTycNumericV,        kTycNumericBt,
    kTycNumericBv,       kTycNumericSnr,       kTycNumericRaErr,      kTycNumericPmRaErr,  kTycNumericPmDecErr,
    kTycNumericParallaxErr, kTycNumericDecErr, kTycNumericVtScatter,  kTycNumericBvErr,    kTycNumericBtErr,
    kTycNumericVtErr,    kTycNumericAstromCount,
};

uint32_t GetTychoDataField(const TychoDataRecord& r, const TychoDataField& f);
void SetTychoDataField(TychoDataRecord* r, const TychoDataField& f, uint32_t value);
// True when the field holds its "none" value.
bool TychoDataFieldEmpty(const TychoDataRecord& r, const TychoDataNumeric& f);
int32_t TychoDataIdOffset(const TychoDataRecord& r);
int16_t TychoDataTyc1(const TychoDataRecord& r);
int16_t TychoDataTyc2(const TychoDataRecord& r);

// A record with no values: every numeric field its "none" value, codes 0,
// TYC 0, no identifier (-1).
TychoDataRecord EmptyTychoDataRecord();
void SetTychoDataIdOffset(TychoDataRecord* r, int32_t offset);

// Reads record n of the file at path. False when missing or short.
[[nodiscard]] bool ReadTychoDataRecord(const std::string& path, int32_t n, TychoDataRecord* r);
[[nodiscard]] bool WriteTychoDataFile(const std::string& path, const std::vector<TychoDataRecord>& records);
