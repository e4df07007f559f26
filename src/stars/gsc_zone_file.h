// The Guide Star Catalog zone files "NN.gsc" (00.gsc to 71.gsc) in the GSC
// folder: one file per declination zone of 2.5 degrees (9000"), numbered
// from the north pole; zone z holds declinations from 324000 - 9000 z arc
// seconds southwards. Little-endian.
//
// GscZoneIndex, 2048 bytes: 512 int32 absolute byte offsets; entry s is the
// first record whose right ascension lies in slice s (slices of 168.75 s of
// time, s = trunc(RA / 86400 x 512)).
//
// GscZoneRecord, 12 bytes, in increasing right ascension after the index:
//   offset size type   field
//   0      4    uint32 identifier: bits 18-31 region, bits 4-17 star number,
//                      bits 0-3 magnitude error, 0.1 mag
//   4      4    uint32 position: bits 9-31 RA in units of 86400 / 8388607 s,
//                      bits 0-8 position error, 0.1"
//   8      2    uint16 declination below the zone's northern edge, units of
//                      9000 / 65536"
//   10     1    uint8  magnitude, 0.1 mag
//   11     1    uint8  class: bits 0-2 class (0 star, 1 galaxy, 2 blend,
//                      3 non-star, 4 artifact, 5 nonexistent), bits 3-6
//                      band-pass code, bit 7 not on the plates
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "stars/star_pos_files.h"

inline constexpr int32_t kGscZoneCount = 72;
inline constexpr int32_t kGscSliceCount = 512;
inline constexpr int32_t kGscIndexBytes = 2048;
inline constexpr int32_t kGscRecordBytes = 12;
inline constexpr int32_t kGscChunkBytes = 32400;     // 2700 records
inline constexpr int32_t kGscZoneArcsec = 9000;
inline constexpr double kGscDecUnitArcsec = 0.1373291015625;   // 9000 / 65536
inline constexpr uint8_t kGscClassMask = 0x07;
inline constexpr uint8_t kGscNotOnPlatesBit = 0x80;

struct GscZoneRecord {
    uint32_t identifier = 0;
    uint32_t position = 0;
    uint16_t decOffset = 0;
    uint8_t magnitude = 0;     // 0.1 mag
    uint8_t classByte = 0;
};

void EncodeGscZoneRecord(const GscZoneRecord& r, uint8_t* out);
GscZoneRecord DecodeGscZoneRecord(const uint8_t* in);

// "NN.gsc" of a zone.
std::string GscZoneFileName(int32_t zone);
// Declination of a record in arc seconds, trunc(zoneTop - offset x 9000 / 65536),
// and in 0.1", trunc((zoneTop - offset x 9000 / 65536) x 10).
int32_t GscDecArcsec(int32_t zone, uint16_t decOffset);
int32_t GscDecTenths(int32_t zone, uint16_t decOffset);
// Right ascension, seconds of time, of a position word.
double GscRaSeconds(uint32_t position);
// The record fields of a place and identity (for writers and fixtures):
// position word from RA seconds, declination offset from the zone and arc seconds.
uint32_t GscPositionWord(double raSeconds, uint32_t positionError);
uint16_t GscDecOffset(int32_t zone, double decArcsec);
uint32_t GscIdentifier(uint32_t region, uint32_t number, uint32_t magError);

// One zone file of the GSC folder (g_dirGscData) opened for reading, with
// its index read and its size known; not open when the file is missing or
// shorter than its index.
class GscZoneReader {
public:
    explicit GscZoneReader(int32_t zone);
    ~GscZoneReader();
    GscZoneReader(const GscZoneReader&) = delete;
    GscZoneReader& operator=(const GscZoneReader&) = delete;
    bool open() const { return file_ != nullptr; }

    // Seeks to the first record of a slice (0 to kGscSliceCount - 1). The
    // index is not trusted: an offset before the records, past the end or off
    // a record boundary is a failed seek.
    bool SeekSlice(int32_t slice);
    // Reads the next chunk (at most kGscChunkBytes) into buffer; returns its
    // whole records, sets *last when the read was short (the zone's last chunk).
    int32_t ReadChunk(uint8_t* buffer, bool* last);

private:
    void Close();
    std::FILE* file_ = nullptr;
    int64_t size_ = 0;
    int32_t index_[kGscSliceCount] = {};
};

// Writes one zone file: the records sorted by right ascension and the index
// built from them (a slice without records points at the next record, or
// the end of the file).
[[nodiscard]] StarFileStatus WriteGscZoneFile(const std::string& path, std::vector<GscZoneRecord> records);
