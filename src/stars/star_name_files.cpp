// starname.bin and fbdes.bin / fbdesl.bin: codecs, writers, readers.
#include "stars/star_name_files.h"

#include <algorithm>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"

namespace {

constexpr int32_t kRaUnitsPerHour = 360000;   // 0.01 s of time

}  // namespace

void EncodeStarNameRecord(const StarNameRecord& r, uint8_t* out)
{
    PutI32(out, r.ra);
    PutI32(out + 4, r.dec);
    PutU8(out + 8, static_cast<uint8_t>(r.magnitude));
    std::memset(out + 9, 0, kStarNameFieldBytes);
    const size_t len = strnlen(r.name, kStarNameMaxChars);
    std::memcpy(out + 9, r.name, len);
}

StarNameRecord DecodeStarNameRecord(const uint8_t* in)
{
    StarNameRecord r;
    r.ra = GetI32(in);
    r.dec = GetI32(in + 4);
    r.magnitude = static_cast<int8_t>(GetU8(in + 8));
    std::memcpy(r.name, in + 9, kStarNameFieldBytes);
    r.name[kStarNameFieldBytes] = '\0';
    return r;
}

void EncodeFbdesRecord(const FbdesRecord& r, uint8_t* out)
{
    PutI32(out, r.ra);
    PutI32(out + 4, r.dec);
    PutU8(out + 8, r.magnitude);
    PutU8(out + 9, r.flamsteed);
    PutU8(out + 10, r.bayer);
    PutU8(out + 11, r.superscript);
}

FbdesRecord DecodeFbdesRecord(const uint8_t* in)
{
    FbdesRecord r;
    r.ra = GetI32(in);
    r.dec = GetI32(in + 4);
    r.magnitude = GetU8(in + 8);
    r.flamsteed = GetU8(in + 9);
    r.bayer = GetU8(in + 10);
    r.superscript = GetU8(in + 11);
    return r;
}

StarFileStatus WriteStarNameFile(const std::string& path, std::vector<StarNameRecord> records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const StarNameRecord& a, const StarNameRecord& b) { return a.ra < b.ra; });
    std::vector<uint8_t> bytes(records.size() * kStarNameRecordBytes);
    for (size_t i = 0; i < records.size(); ++i)
        EncodeStarNameRecord(records[i], bytes.data() + i * kStarNameRecordBytes);
    return WriteFileAtomically(path, bytes) == kWriteOk ? kStarFileOk : kStarFileCannotWrite;
}

StarFileStatus WriteFbdesFile(const std::string& path, std::vector<FbdesRecord> records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const FbdesRecord& a, const FbdesRecord& b) { return a.ra < b.ra; });
    const size_t tableBytes = kFbdesOffsetEntries * 4;
    std::vector<uint8_t> bytes(tableBytes + records.size() * kFbdesRecordBytes);
    size_t next = 0;
    for (int32_t h = 0; h < kFbdesOffsetEntries; ++h) {
        while (next < records.size() && records[next].ra < h * kRaUnitsPerHour)
            ++next;
        PutI32(bytes.data() + h * 4, static_cast<int32_t>(tableBytes + next * kFbdesRecordBytes));
    }
    for (size_t i = 0; i < records.size(); ++i)
        EncodeFbdesRecord(records[i], bytes.data() + tableBytes + i * kFbdesRecordBytes);
    return WriteFileAtomically(path, bytes) == kWriteOk ? kStarFileOk : kStarFileCannotWrite;
}

StarFileStatus ReadStarNameFile(const std::string& path, std::vector<StarNameRecord>* records)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes))
        return kStarFileMissing;
    records->clear();
    for (size_t at = 0; at + kStarNameRecordBytes <= bytes.size(); at += kStarNameRecordBytes)
        records->push_back(DecodeStarNameRecord(bytes.data() + at));
    return kStarFileOk;
}

StarFileStatus ReadFbdesFile(const std::string& path, std::vector<FbdesRecord>* records)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes))
        return kStarFileMissing;
    records->clear();
    if (bytes.size() < 4)
        return kStarFileDamaged;
    const int32_t first = GetI32(bytes.data());
    if (first < 4 || static_cast<size_t>(first) > bytes.size())
        return kStarFileDamaged;
    for (size_t at = static_cast<size_t>(first); at + kFbdesRecordBytes <= bytes.size();
         at += kFbdesRecordBytes)
        records->push_back(DecodeFbdesRecord(bytes.data() + at));
    return kStarFileOk;
}
