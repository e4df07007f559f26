/*
 * Writes and searches a compact file of star names keyed by SAO number. WriteFbdBoxFile sorts the
 * entries, lays them out in buckets of 10000 numbers and puts the names in a table at the end.
 * LookupStarNames reads the whole file, goes straight to one bucket and scans it in ascending
 * order. The two must agree on the header, the record bytes and the sort order.
 */
#include "objinfo/fbdbox_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "stars/star_designations.h"

namespace {

// The name table offset plus 27 bucket offsets: 4 + 4 * 27 = 112 bytes.
constexpr int32_t kHeaderBytes = 4 + 4 * (kFbdBoxBuckets + 1);
constexpr int32_t kSaoPerBucket = 10000;

const char* const kGreekLetterNames[24] = {
    "Alpha", "Beta", "Gamma", "Delta",   "Epsilon", "Zeta",    "Eta", "Theta",
    "Iota",  "Kappa", "Lambda", "Mu",    "Nu",      "Xi",      "Omicron", "Pi",
    "Rho",   "Sigma", "Tau",    "Upsilon", "Phi",   "Chi",     "Psi", "Omega",
};

} // namespace

FbdBoxStatus WriteFbdBoxFile(const std::string& path, std::vector<FbdBoxEntry> entries)
{
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const FbdBoxEntry& e) { return e.sao < 1 || e.sao >= kSaoPerBucket * kFbdBoxBuckets; }),
                  entries.end());
    // The bucket loop below consumes the entries in one pass and the lookup stops at the first
    // larger number, so both need this order. Being stable, the sort keeps duplicates in the
    // caller's order, and the lookup finds the first.
    std::stable_sort(entries.begin(), entries.end(), [](const FbdBoxEntry& a, const FbdBoxEntry& b) { return a.sao < b.sao; });
    FbdBoxStatus status = kFbdBoxOk;
    std::vector<std::string> names;
    std::vector<uint8_t> bytes(kHeaderBytes, 0);
    std::vector<uint8_t> nameNumbers(entries.size(), 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name.empty())
            continue;
        // Names are numbered in SAO order, after the sort. Once 255 are used, later entries keep
        // their records but get name number 0.
        if (static_cast<int32_t>(names.size()) >= kFbdBoxMaxNames) {
            status = kFbdBoxTooManyNames;
            continue;
        }
        names.push_back(entries[i].name);
        nameNumbers[i] = static_cast<uint8_t>(names.size());
    }
    size_t next = 0;
    for (int32_t b = 0; b <= kFbdBoxBuckets; ++b) {
        // Each offset is the file size so far, so an empty bucket starts and ends at the same
        // place. With SAO 15000 alone, entries 0 and 1 hold 112 and entries 2 to 26 hold 121. The
        // last pass writes only the end of the last bucket.
        PutI32(bytes.data() + 4 + 4 * b, static_cast<int32_t>(bytes.size()));
        if (b == kFbdBoxBuckets)
            break;
        for (; next < entries.size() && entries[next].sao / kSaoPerBucket == b; ++next) {
            uint8_t r[kFbdBoxRecordBytes];
            PutI32(r, entries[next].sao);
            r[4] = entries[next].flamsteed;
            r[5] = entries[next].greek;
            r[6] = entries[next].superscript;
            r[7] = entries[next].constellation;
            r[8] = nameNumbers[next];
            bytes.insert(bytes.end(), r, r + kFbdBoxRecordBytes);
        }
    }
    PutI32(bytes.data(), static_cast<int32_t>(bytes.size()));
    for (const std::string& n : names) {
        uint8_t field[kFbdBoxNameBytes] = {};
        // At most 21 bytes are copied into the zeroed field, so a longer name is cut and a NUL
        // always remains.
        std::memcpy(field, n.data(), std::min<size_t>(n.size(), kFbdBoxNameBytes - 1));
        bytes.insert(bytes.end(), field, field + kFbdBoxNameBytes);
    }
    if (WriteFileAtomically(path, bytes) != kWriteOk)
        return kFbdBoxCannotWrite;
    return status;
}

int32_t LookupStarNames(int32_t mode, int32_t sao, std::string* text)
{
    text->clear();
    const int32_t bucket = sao / kSaoPerBucket;
    if (sao <= 0 || bucket < 0 || bucket >= kFbdBoxBuckets)
        return 0;
    const std::string path = FindFileNoCase(".", kFbdBoxFile);
    std::vector<uint8_t> bytes;
    if (path.empty() || !ReadWholeFile(path, &bytes) || bytes.size() < static_cast<size_t>(kHeaderBytes))
        return 0;
    const int64_t size = static_cast<int64_t>(bytes.size());
    const int64_t nameTable = GetI32(bytes.data());
    const int64_t start = GetI32(bytes.data() + 4 + 4 * bucket);
    // The end of a bucket is the next entry of the offset table. SAO 67174 is in bucket 6, whose
    // start is read at byte 28 and its end at byte 32.
    const int64_t end = GetI32(bytes.data() + 8 + 4 * bucket);
    if (start < kHeaderBytes || end < start || end > size)
        return 0;
    for (int64_t at = start; at + kFbdBoxRecordBytes <= end; at += kFbdBoxRecordBytes) {
        const uint8_t* r = bytes.data() + at;
        const int32_t number = GetI32(r);
        if (number > sao)
            return 0;
        if (number != sao)
            continue;
        if (mode == kStarNameProper) {
            const int32_t k = r[8];
            // Name numbers count from 1: with the table at 1000, name 3 starts at 1000 + 2 * 22 =
            // 1044. The 64-bit sum cannot overflow on a damaged offset before the range test.
            const int64_t field = nameTable + static_cast<int64_t>(k - 1) * kFbdBoxNameBytes;
            if (k < 1 || nameTable < kHeaderBytes || field + kFbdBoxNameBytes > size)
                return 0;
            const char* name = reinterpret_cast<const char*>(bytes.data() + field);
            size_t n = strnlen(name, kFbdBoxNameBytes - 1);
            // Trailing blanks and control characters are dropped. The cast keeps accented letters,
            // which may be negative as char, from being trimmed too.
            while (n > 0 && static_cast<unsigned char>(name[n - 1]) <= ' ')
                --n;
            text->assign(name, n);
            return n > 0 ? 1 : 0;
        }
        const uint8_t flamsteed = r[4], greek = r[5], superscript = r[6];
        if (greek >= 1 && greek <= 24) {
            *text += kGreekLetterNames[greek - 1];
            if (superscript >= 1)
                *text += std::to_string(superscript);
        }
        if (flamsteed >= 1) {
            if (!text->empty())
                *text += ", ";
            *text += std::to_string(flamsteed);
        }
        // Tested before the constellation is added, so a record with neither a Greek letter nor a
        // Flamsteed number gives nothing rather than a bare abbreviation.
        if (text->empty())
            return 0;
        // The file counts constellations from 0, the converter from 1. If the conversion fails,
        // the designation is still returned without the abbreviation.
        int32_t constellation = r[7] + 1;
        char abbrev[4] = {};
        if (ConvertConstellationAbbrev(&constellation, abbrev, kAbbrevNumberToText) == 1) {
            *text += ' ';
            *text += abbrev;
        }
        return 1;
    }
    return 0;
}
