// The zone walk of the zone-indexed star files.
#include "stars/star_zone_walk.h"

#include <algorithm>

#include "platform/byte_io.h"
#include "platform/file_open.h"
#include "stars/star_globals.h"

namespace {

constexpr int32_t kEndValue = kZoneValueCount - 1;   // the zone's end entry
constexpr int64_t kPoleArcsec = 324000;              // 90 degrees

}  // namespace

int32_t RoundedDecArcsec(int32_t decTenths)
{
    // In 64 bits: a damaged record's -2147483648 less 5 does not fit an int32.
    const int64_t tenths = decTenths;
    const int64_t arcsec = (tenths > 0 ? tenths + 5 : tenths - 5) / 10;
    return static_cast<int32_t>(std::clamp<int64_t>(arcsec, -kPoleArcsec, kPoleArcsec));
}

StarZoneWalk::StarZoneWalk(std::FILE* file, const CatalogueZoneIndex& index, int32_t recordSize,
                           int32_t chunkBytes, uint8_t* buffer)
    : file_(file), index_(index), recordSize_(recordSize), chunkBytes_(chunkBytes), buffer_(buffer)
{
    if (file_ != nullptr && recordSize_ > 0) {
        const long size = OpenFileSize(file_);
        if (size > kZoneIndexBytes)
            fileRecords_ = (size - kZoneIndexBytes) / recordSize_;
    }
    // Chunks hold whole records only, so every record starts inside a chunk.
    if (recordSize_ > 0)
        chunkBytes_ = std::max(chunkBytes_ / recordSize_, 1) * recordSize_;
}

bool StarZoneWalk::SeekEntry(int32_t zone, int32_t slice, int32_t* counter)
{
    const int64_t value = index_.values[zone][slice];
    const int64_t offset = value - kZoneIndexBytes;
    if (file_ == nullptr || recordSize_ <= 0 || offset < 0 || offset % recordSize_ != 0 ||
        offset / recordSize_ > fileRecords_)
        return false;
    if (std::fseek(file_, static_cast<long>(value), SEEK_SET) != 0)
        return false;
    *counter = static_cast<int32_t>(offset / recordSize_) - 1;
    return true;
}

int32_t StarZoneWalk::LastRecordOfZone(int32_t zone) const
{
    const int64_t end = (static_cast<int64_t>(index_.values[zone][kEndValue]) - kZoneIndexBytes) / recordSize_ - 1;
    return static_cast<int32_t>(std::clamp<int64_t>(end, -1, fileRecords_ - 1));
}

int32_t StarZoneWalk::ReadChunk()
{
    const size_t got = std::fread(buffer_, 1, static_cast<size_t>(chunkBytes_), file_);
    const int32_t records = static_cast<int32_t>(got / static_cast<size_t>(recordSize_));
    g_starRecordsRead += records;
    return records;
}

std::FILE* OpenZoneIndexedFile(const std::string& path, CatalogueZoneIndex* index)
{
    std::FILE* f = OpenFileForReading(path);
    if (f != nullptr && ReadCatalogueZoneIndex(f, index) != kZoneIndexOk) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}
