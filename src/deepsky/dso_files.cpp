// Writers and whole-file readers of the deep-sky files.
#include "deepsky/dso_files.h"

#include <cstdio>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"

namespace {

template <typename Record>
bool InZoneOrder(const std::vector<Record>& records)
{
    for (size_t i = 1; i < records.size(); ++i) {
        const ZoneSortKey a{records[i - 1].base.ra, records[i - 1].base.dec};
        const ZoneSortKey b{records[i].base.ra, records[i].base.dec};
        if (ZoneOrderLess(b, a))
            return false;
    }
    return true;
}

// Zone index and records of a zone-indexed file; encode writes one record.
template <typename Record, typename Encode>
DsoFileStatus WriteZoneIndexedFile(const std::string& path, const std::vector<Record>& records,
                                   int32_t recordSize, Encode encode)
{
    if (records.size() > kMaxDsoRecordNumber + 1)
        return kDsoFileTooMany;
    if (!InZoneOrder(records))
        return kDsoFileBadOrder;
    std::vector<ZoneSortKey> keys;
    keys.reserve(records.size());
    for (const Record& r : records)
        keys.push_back(ZoneSortKey{r.base.ra, r.base.dec});
    std::vector<uint8_t> bytes = EncodeCatalogueZoneIndex(BuildCatalogueZoneIndex(keys, recordSize));
    bytes.reserve(bytes.size() + records.size() * static_cast<size_t>(recordSize));
    std::vector<uint8_t> record(static_cast<size_t>(recordSize));
    for (size_t n = 0; n < records.size(); ++n) {
        Record r = records[n];
        r.base.identity = WithRecordNumber(r.base.identity, static_cast<uint32_t>(n));
        encode(r, record.data());
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return WriteFileAtomically(path, bytes) == kWriteOk ? kDsoFileOk : kDsoFileWriteFailed;
}

}  // namespace

DsoFileStatus WriteDsoDataFile(const std::string& path, const std::vector<DsoFileRecord>& records)
{
    return WriteZoneIndexedFile(path, records, kDsoFileRecordSize,
                                [](const DsoFileRecord& r, uint8_t* out) {
                                    EncodeDsoFileRecord(r, out);
                                });
}

DsoFileStatus WriteMacDataFile(const std::string& path, const std::vector<MacFileRecord>& records)
{
    return WriteZoneIndexedFile(path, records, kMacFileRecordSize,
                                [](const MacFileRecord& r, uint8_t* out) {
                                    EncodeMacFileRecord(r, out);
                                });
}

DsoFileStatus ReadDsoDataFile(const std::string& path, CatalogueZoneIndex* index,
                              std::vector<DsoFileRecord>* records)
{
    records->clear();
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes))
        return kDsoFileCannotOpen;
    if (bytes.size() < static_cast<size_t>(kZoneIndexBytes))
        return kDsoFileShort;
    for (int32_t z = 0; z < kZoneCount; ++z)
        for (int32_t s = 0; s < kZoneValueCount; ++s)
            index->values[z][s] = GetI32(bytes.data() + (z * kZoneValueCount + s) * 4);
    const size_t count = (bytes.size() - kZoneIndexBytes) / kDsoFileRecordSize;
    records->resize(count);
    for (size_t n = 0; n < count; ++n)
        DecodeDsoFileRecord(bytes.data() + kZoneIndexBytes + n * kDsoFileRecordSize,
                            &(*records)[n]);
    return kDsoFileOk;
}

DsoFileStatus WriteDsoDesignationsFile(const std::string& path,
                                       const std::vector<PackedDesignation>& entries)
{
    std::vector<uint8_t> bytes;
    bytes.reserve(entries.size() * kPackedDesignationSize);
    for (const PackedDesignation& d : entries)
        bytes.insert(bytes.end(), d.bytes, d.bytes + kPackedDesignationSize);
    return WriteFileAtomically(path, bytes) == kWriteOk ? kDsoFileOk : kDsoFileWriteFailed;
}

DsoFileStatus ReadDsoDesignationsFile(const std::string& path,
                                      std::vector<PackedDesignation>* entries)
{
    entries->clear();
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes))
        return kDsoFileCannotOpen;
    const size_t count = bytes.size() / kPackedDesignationSize;
    entries->resize(count);
    for (size_t i = 0; i < count; ++i)
        std::memcpy((*entries)[i].bytes, bytes.data() + i * kPackedDesignationSize,
                    kPackedDesignationSize);
    return kDsoFileOk;
}

DsoFileStatus WriteDsoIndexFile(const std::string& path, const std::vector<DsoIndexEntry>& entries)
{
    std::vector<std::vector<const DsoIndexEntry*>> groups(kDsoIndexCatalogues);
    for (const DsoIndexEntry& e : entries)
        if (e.designation.catalogue() < kDsoIndexCatalogues)
            groups[e.designation.catalogue()].push_back(&e);
    std::vector<uint8_t> bytes(kDsoIndexHeaderBytes);
    for (int32_t c = 0; c < kDsoIndexCatalogues; ++c) {
        PutI32(bytes.data() + c * 4, static_cast<int32_t>(bytes.size()));
        for (const DsoIndexEntry* e : groups[static_cast<size_t>(c)]) {
            uint8_t entry[kDsoIndexEntrySize];
            PutI32(entry, e->recordNumber);
            std::memcpy(entry + 4, e->designation.bytes, kPackedDesignationSize);
            bytes.insert(bytes.end(), entry, entry + kDsoIndexEntrySize);
        }
    }
    return WriteFileAtomically(path, bytes) == kWriteOk ? kDsoFileOk : kDsoFileWriteFailed;
}

DsoFileStatus ReadDsoIndexFile(const std::string& path, std::vector<DsoIndexEntry>* entries)
{
    entries->clear();
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes))
        return kDsoFileCannotOpen;
    if (bytes.size() < static_cast<size_t>(kDsoIndexHeaderBytes))
        return kDsoFileShort;
    const size_t count = (bytes.size() - kDsoIndexHeaderBytes) / kDsoIndexEntrySize;
    entries->resize(count);
    for (size_t k = 0; k < count; ++k) {
        const uint8_t* p = bytes.data() + kDsoIndexHeaderBytes + k * kDsoIndexEntrySize;
        (*entries)[k].recordNumber = GetI32(p);
        std::memcpy((*entries)[k].designation.bytes, p + 4, kPackedDesignationSize);
    }
    return kDsoFileOk;
}

DsoFileStatus WriteAuxDsoFile(const std::string& path, const std::vector<AuxDsoFileRecord>& records)
{
    std::vector<uint8_t> bytes;
    uint8_t record[kAuxFileRecordSize];
    for (const AuxDsoFileRecord& r : records) {
        EncodeAuxDsoFileRecord(r, record);
        bytes.insert(bytes.end(), record, record + kAuxFileRecordSize);
    }
    return WriteFileAtomically(path, bytes) == kWriteOk ? kDsoFileOk : kDsoFileWriteFailed;
}
