// The zone-indexed writer for records of any size (wds.bin, gcvs.bin,
// nsv.bin, and through WriteZoneIndexedFile the position files).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "deepsky/zone_index.h"
#include "stars/star_pos_files.h"

// keys[i] is the place of record i, whose recordSize bytes lie at
// bytes[i x recordSize]. Sorts the records into file order (zone, then right
// ascension; equal keys keep their order), builds the zone index and writes
// header and records through the atomic writer. When order is not null,
// (*order)[n] is the input index of written record n.
// kStarFileCannotWrite also when the byte count does not match the keys.
[[nodiscard]] StarFileStatus WriteZoneIndexedRecords(const std::string& path, int32_t recordSize,
                                                     const std::vector<ZoneSortKey>& keys,
                                                     const std::vector<uint8_t>& bytes,
                                                     std::vector<int32_t>* order = nullptr);
