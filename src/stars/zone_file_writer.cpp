#include "stars/zone_file_writer.h"

#include <algorithm>
#include <numeric>

#include "platform/atomic_file.h"

StarFileStatus WriteZoneIndexedRecords(const std::string& path, int32_t recordSize,
                                       const std::vector<ZoneSortKey>& keys,
                                       const std::vector<uint8_t>& bytes, std::vector<int32_t>* order)
{
    const size_t size = static_cast<size_t>(recordSize);
    if (recordSize <= 0 || bytes.size() != keys.size() * size)
        return kStarFileCannotWrite;
    std::vector<int32_t> perm(keys.size());
    std::iota(perm.begin(), perm.end(), 0);
    std::stable_sort(perm.begin(), perm.end(), [&](int32_t a, int32_t b) {
        return ZoneOrderLess(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)]);
    });
    std::vector<ZoneSortKey> sorted;
    sorted.reserve(keys.size());
    for (int32_t i : perm)
        sorted.push_back(keys[static_cast<size_t>(i)]);
    std::vector<uint8_t> out = EncodeCatalogueZoneIndex(BuildCatalogueZoneIndex(sorted, recordSize));
    out.reserve(out.size() + bytes.size());
    for (int32_t i : perm) {
        const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(i) * size);
        out.insert(out.end(), from, from + recordSize);
    }
    if (order != nullptr)
        *order = perm;
    return WriteFileAtomically(path, out) == kWriteOk ? kStarFileOk : kStarFileCannotWrite;
}
