// Zone-indexed star files: record codecs, writer and whole-file reader.
#include "stars/star_pos_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/byte_io.h"
#include "stars/zone_file_writer.h"

namespace {

constexpr int32_t kRaUnitsPerDay = 8640000;   // 0.01 s of time in 24 hours
constexpr double kRaUnitsPerDegree = 24000.0; // 0.01 s of time per degree of RA
constexpr double kDecUnitsPerDegree = 36000.0;
constexpr int32_t kDecUnitsLimit = 3240000;

}  // namespace

void EncodeStarPosRecord(const StarPosRecord& r, uint8_t* out)
{
    PutI32(out, r.ra);
    PutI32(out + 4, r.dec);
    PutI16(out + 8, r.magnitude);
    PutU8(out + 10, r.colourClass);
}

StarPosRecord DecodeStarPosRecord(const uint8_t* in)
{
    StarPosRecord r;
    r.ra = GetI32(in);
    r.dec = GetI32(in + 4);
    r.magnitude = GetI16(in + 8);
    r.colourClass = GetU8(in + 10);
    return r;
}

void EncodeTycho2PosRecord(const Tycho2PosRecord& r, uint8_t* out)
{
    PutI32(out, r.ra);
    PutI32(out + 4, r.dec);
    PutI16(out + 8, r.tycRegion);
    PutI16(out + 10, r.tycNumber);
    PutI16(out + 12, r.magnitude);
    PutU16(out + 14, r.flags);
}

Tycho2PosRecord DecodeTycho2PosRecord(const uint8_t* in)
{
    Tycho2PosRecord r;
    r.ra = GetI32(in);
    r.dec = GetI32(in + 4);
    r.tycRegion = GetI16(in + 8);
    r.tycNumber = GetI16(in + 10);
    r.magnitude = GetI16(in + 12);
    r.flags = GetU16(in + 14);
    return r;
}

void EncodeTychoIdRecord(const TychoIdRecord& r, uint8_t* out)
{
    PutI32(out, r.ra);
    PutI32(out + 4, r.dec);
    PutI16(out + 8, r.magnitude);
    PutI32(out + 10, r.ppm);
    PutI32(out + 14, r.sao);
    PutI32(out + 18, r.hd);
}

TychoIdRecord DecodeTychoIdRecord(const uint8_t* in)
{
    TychoIdRecord r;
    r.ra = GetI32(in);
    r.dec = GetI32(in + 4);
    r.magnitude = GetI16(in + 8);
    r.ppm = GetI32(in + 10);
    r.sao = GetI32(in + 14);
    r.hd = GetI32(in + 18);
    return r;
}

int32_t Tycho2MagnitudeTenths(const Tycho2PosRecord& r)
{
    return (static_cast<int32_t>(r.magnitude) + 5) / 10;
}

int32_t RaUnitsFromDegrees(double raDeg)
{
    int64_t units = std::llround(raDeg * kRaUnitsPerDegree);
    units %= kRaUnitsPerDay;
    if (units < 0)
        units += kRaUnitsPerDay;
    return static_cast<int32_t>(units);
}

int32_t DecUnitsFromDegrees(double decDeg)
{
    const int64_t units = std::llround(decDeg * kDecUnitsPerDegree);
    return static_cast<int32_t>(std::clamp<int64_t>(units, -kDecUnitsLimit, kDecUnitsLimit));
}

StarFileStatus WriteZoneIndexedFile(const std::string& path, int32_t recordSize,
                                    std::vector<ZoneRecordBytes> records,
                                    std::vector<int32_t>* order)
{
    if (recordSize <= 0 || recordSize > kMaxZoneRecordBytes)
        return kStarFileCannotWrite;
    std::vector<ZoneSortKey> keys;
    keys.reserve(records.size());
    std::vector<uint8_t> bytes;
    bytes.reserve(records.size() * static_cast<size_t>(recordSize));
    for (const ZoneRecordBytes& r : records) {
        keys.push_back(r.key);
        bytes.insert(bytes.end(), r.bytes, r.bytes + recordSize);
    }
    return WriteZoneIndexedRecords(path, recordSize, keys, bytes, order);
}

StarFileStatus ReadZoneIndexedFile(const std::string& path, int32_t recordSize,
                                   CatalogueZoneIndex* index, std::vector<uint8_t>* recordBytes)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes))
        return kStarFileMissing;
    if (recordSize <= 0 || bytes.size() < static_cast<size_t>(kZoneIndexBytes) ||
        (bytes.size() - kZoneIndexBytes) % static_cast<size_t>(recordSize) != 0)
        return kStarFileDamaged;
    for (int32_t z = 0; z < kZoneCount; ++z)
        for (int32_t s = 0; s < kZoneValueCount; ++s)
            index->values[z][s] = GetI32(bytes.data() + (z * kZoneValueCount + s) * 4);
    recordBytes->assign(bytes.begin() + kZoneIndexBytes, bytes.end());
    return kStarFileOk;
}

bool ReadZoneIndexedRecord(const std::string& path, int32_t recordSize, int32_t n, uint8_t* out)
{
    if (n < 0 || recordSize <= 0)
        return false;
    const long offset = kZoneIndexBytes + static_cast<long>(n) * recordSize;
    return ReadFileBytesAt(path, offset, out, static_cast<size_t>(recordSize));
}
