// The walk through a zone-indexed star file for the chart window, shared by
// the Hipparcos, Tycho and Tycho-2 plotters and the SAO labels.
//
// For each declination zone from the window's northern to its southern edge
// the walk seeks to the zone index entry of the window's first slice and reads
// records in chunks, passing each record of the window's right-ascension
// range to the visitor with its record number. A window that wraps through 0h
// (raMin > raMax) is read in two parts: from slice 0 up to raMax, then from
// the slice of raMin to the end of the zone.
//
// Nothing read from the file is trusted: a zone index entry outside the
// record area, or not on a record boundary, is a failed seek (the walk ends
// there, what was visited stays); a zone's last record is cut to the records
// the file holds; a chunk is used only in whole records.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "deepsky/zone_index.h"
#include "platform/byte_io.h"

inline constexpr int32_t kStarPosChunkBytes = 31900;     // 2900 records of 11 bytes
inline constexpr int32_t kTycho2PosChunkBytes = 32000;   // 2000 records of 16 bytes

// What the walk hands to the visitor for one record.
struct ZoneWalkRecord {
    int32_t number = 0;            // record number from 0 (its identity in the lists)
    const uint8_t* bytes = nullptr;  // the record's bytes, valid during the call
    double raSeconds = 0.0;        // RA int32 / 100.0, seconds of time
    int32_t decArcsec = 0;         // Dec 0.1" rounded half away from zero to whole arc seconds
};

enum ZoneWalkResult : int {
    kWalkFinished = 0,     // every zone of the window was read
    kWalkStopped = 1,      // the visitor asked to stop
    kWalkSeekFailed = 2,   // a zone start could not be reached; the walk ended there
};

// Whole arc seconds of a catalogue declination in 0.1 arc second: +5 when
// positive, -5 otherwise, then divided by 10 truncating (-4 gives 0, -5
// gives -1, 4 gives 0, 5 gives 1). A damaged value beyond a pole is held at
// the pole (+-324000).
int32_t RoundedDecArcsec(int32_t decTenths);

// Opens a zone-indexed star file and reads its zone index into *index;
// nullptr when path is empty, the file does not open or its index is short.
std::FILE* OpenZoneIndexedFile(const std::string& path, CatalogueZoneIndex* index);

// Visitor: bool visit(const ZoneWalkRecord&); returning false stops the walk.
// buffer must hold chunkBytes (>= recordSize); a chunkBytes equal to
// recordSize reads record by record.
class StarZoneWalk {
public:
    StarZoneWalk(std::FILE* file, const CatalogueZoneIndex& index, int32_t recordSize,
                 int32_t chunkBytes, uint8_t* buffer);

    template <typename Visit>
    ZoneWalkResult Run(const ZoneWindow& window, Visit&& visit);

private:
    // Seeks to the entry (zone, slice); false when the entry is not a record
    // boundary inside the file or the seek fails. Sets *counter.
    bool SeekEntry(int32_t zone, int32_t slice, int32_t* counter);
    // The zone's last record number (cut to the file's last record).
    int32_t LastRecordOfZone(int32_t zone) const;
    // Reads the next chunk; returns the number of whole records in it.
    int32_t ReadChunk();

    std::FILE* file_;
    const CatalogueZoneIndex& index_;
    int32_t recordSize_;
    int32_t chunkBytes_;
    uint8_t* buffer_;
    int64_t fileRecords_ = 0;
};

template <typename Visit>
ZoneWalkResult StarZoneWalk::Run(const ZoneWindow& window, Visit&& visit)
{
    const bool wrap = window.raMin > window.raMax;
    int32_t firstZone = 0;
    int32_t lastZone = 0;
    ZoneRangeOfWindow(window, &firstZone, &lastZone);
    const int32_t minSlice = SliceOfRightAscension(window.raMin);
    for (int32_t z = firstZone; z <= lastZone; ++z) {
        int32_t counter = 0;
        if (!SeekEntry(z, wrap ? 0 : minSlice, &counter))
            return kWalkSeekFailed;
        const int32_t last = LastRecordOfZone(z);
        bool firstPart = wrap;
        bool zoneDone = false;
        while (!zoneDone) {
            const int32_t records = ReadChunk();
            if (records == 0)
                break;
            for (int32_t i = 0; i < records; ++i) {
                ++counter;
                if (counter > last) {
                    zoneDone = true;
                    break;
                }
                const uint8_t* rec = buffer_ + static_cast<int64_t>(i) * recordSize_;
                ZoneWalkRecord r;
                r.number = counter;
                r.bytes = rec;
                r.raSeconds = GetI32(rec) / 100.0;
                r.decArcsec = RoundedDecArcsec(GetI32(rec + 4));
                if (!wrap) {
                    if (r.raSeconds < window.raMin)
                        continue;
                    if (r.raSeconds > window.raMax) {
                        zoneDone = true;
                        break;
                    }
                } else if (firstPart) {
                    if (r.raSeconds > window.raMax) {
                        // The first part is done: go on from the slice of raMin.
                        firstPart = false;
                        if (!SeekEntry(z, minSlice, &counter))
                            zoneDone = true;
                        break;
                    }
                } else if (r.raSeconds < window.raMax) {
                    zoneDone = true;
                    break;
                }
                if (!visit(r))
                    return kWalkStopped;
            }
        }
    }
    return kWalkFinished;
}
