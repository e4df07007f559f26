/*
 * Packs and unpacks GSC zone records, writes a whole zone file and reads one back in chunks. A
 * caller constructs a reader for a zone, checks open(), seeks to the slice where its window
 * starts, then reads chunks and decodes the records one by one. Declination needs the zone number
 * too, because a record holds only its distance from the zone's edge. The writer builds the index
 * with the same right-ascension conversion that readers apply.
 */
#include "stars/gsc_zone_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "settings/stored_settings.h"

namespace {

// The largest value of a 23-bit field, so a full 24 hours still fits in bits 9 to 31.
constexpr double kRaUnitsPerDay = 8388607.0;
constexpr int32_t kPoleArcsec = 324000;

}  // namespace

void EncodeGscZoneRecord(const GscZoneRecord& r, uint8_t* out)
{
    PutU32(out, r.identifier);
    PutU32(out + 4, r.position);
    PutU16(out + 8, r.decOffset);
    PutU8(out + 10, r.magnitude);
    PutU8(out + 11, r.classByte);
}

GscZoneRecord DecodeGscZoneRecord(const uint8_t* in)
{
    return GscZoneRecord{.identifier = GetU32(in), .position = GetU32(in + 4), .decOffset = GetU16(in + 8),
                         .magnitude = GetU8(in + 10), .classByte = GetU8(in + 11)};
}

std::string GscZoneFileName(int32_t zone)
{
    char name[16];
    std::snprintf(name, sizeof name, "%02d.gsc", zone);
    return name;
}

int32_t GscDecArcsec(int32_t zone, uint16_t decOffset)
{
    return static_cast<int32_t>(std::trunc(kPoleArcsec - kGscZoneArcsec * zone - decOffset * kGscDecUnitArcsec));
}

int32_t GscDecTenths(int32_t zone, uint16_t decOffset)
{
    // Scaled before truncation, so this is not ten times the arc-second result: zone 36 with
    // offset 100 is -13.73", giving -137 here but -13 there.
    return static_cast<int32_t>(
        std::trunc((kPoleArcsec - kGscZoneArcsec * zone - decOffset * kGscDecUnitArcsec) * 10.0));
}

double GscRaSeconds(uint32_t position)
{
    return (position >> 9) * (86400.0 / kRaUnitsPerDay);
}

uint32_t GscPositionWord(double raSeconds, uint32_t positionError)
{
    // Without the clamp, a value past 24 hours would lose its top bits in the shift.
    const double units = std::clamp(std::round(raSeconds / 86400.0 * kRaUnitsPerDay), 0.0, kRaUnitsPerDay);
    return (static_cast<uint32_t>(units) << 9) | (positionError & 0x1FFu);
}

uint16_t GscDecOffset(int32_t zone, double decArcsec)
{
    // Rounds to the nearest unit: 3600" in zone 35 gives 39321.6, stored as 39322, which reads
    // back as 3599". A declination outside the zone is clamped to its edge.
    const double below = (kPoleArcsec - kGscZoneArcsec * zone - decArcsec) / kGscDecUnitArcsec;
    return static_cast<uint16_t>(std::clamp(std::round(below), 0.0, 65535.0));
}

uint32_t GscIdentifier(uint32_t region, uint32_t number, uint32_t magError)
{
    return (region << 18) | ((number & 0x3FFFu) << 4) | (magError & 0xFu);
}

StarFileStatus WriteGscZoneFile(const std::string& path, std::vector<GscZoneRecord> records)
{
    std::stable_sort(records.begin(), records.end(), [](const GscZoneRecord& a, const GscZoneRecord& b) {
        return (a.position >> 9) < (b.position >> 9);
    });
    std::vector<uint8_t> out(kGscIndexBytes + records.size() * kGscRecordBytes);
    size_t next = 0;
    for (int32_t s = 0; s < kGscSliceCount; ++s) {
        // The cursor only moves forward, which relies on the sort above. With records at 100 s
        // (slice 0) and 2000 s (slice 11), entry 0 is 2048, entries 1 to 11 are 2060 and the rest
        // are 2072, the file's end.
        while (next < records.size() &&
               static_cast<int32_t>(GscRaSeconds(records[next].position) / 86400.0 * kGscSliceCount) < s)
            ++next;
        PutI32(out.data() + 4 * s, kGscIndexBytes + static_cast<int32_t>(next) * kGscRecordBytes);
    }
    for (size_t i = 0; i < records.size(); ++i)
        EncodeGscZoneRecord(records[i], out.data() + kGscIndexBytes + i * kGscRecordBytes);
    return WriteFileAtomically(path, out) == kWriteOk ? kStarFileOk : kStarFileCannotWrite;
}

GscZoneReader::GscZoneReader(int32_t zone)
{
    const std::string path = FindFileNoCase(g_dirGscData, GscZoneFileName(zone));
    if (path.empty())
        return;
    file_ = OpenFileForReading(path);
    if (file_ == nullptr)
        return;
    uint8_t index[kGscIndexBytes];
    if (std::fread(index, 1, sizeof index, file_) != sizeof index || (size_ = OpenFileSize(file_)) < 0) {
        Close();
        return;
    }
    for (int32_t s = 0; s < kGscSliceCount; ++s)
        index_[s] = GetI32(index + 4 * s);
}

GscZoneReader::~GscZoneReader() { Close(); }

bool GscZoneReader::SeekSlice(int32_t slice)
{
    if (slice < 0 || slice >= kGscSliceCount)
        return false;
    const int64_t at = index_[slice];
    // An offset equal to the size is accepted, since the writer gives it to slices after the last
    // record; the next read then returns no records.
    if (at < kGscIndexBytes || at > size_ || (at - kGscIndexBytes) % kGscRecordBytes != 0)
        return false;
    return std::fseek(file_, static_cast<long>(at), SEEK_SET) == 0;
}

int32_t GscZoneReader::ReadChunk(uint8_t* buffer, bool* last)
{
    // The chunk size is a multiple of the record size, so successive chunks stay aligned. If the
    // file ends exactly on a chunk, *last stays false and the next call returns 0.
    const size_t n = std::fread(buffer, 1, kGscChunkBytes, file_);
    *last = n < static_cast<size_t>(kGscChunkBytes);
    return static_cast<int32_t>(n / kGscRecordBytes);
}

void GscZoneReader::Close()
{
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
}
