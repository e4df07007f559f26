#include "objinfo/catalogue_lookups.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "deepsky/zone_index.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "settings/stored_settings.h"
#include "stars/star_pos_files.h"

namespace {

constexpr int32_t kPpmFirstGap = 378910;   // PPM 378911-700000 do not exist
constexpr int32_t kPpmSecondFirst = 700001;
constexpr int32_t kPpmLast = 789676;
constexpr int32_t kPpmIndexShift = 321090;  // 700001 follows 378910 in the index

// Reads size bytes at offset of a file; false on any failure.
bool ReadFileAt(const std::string& path, long offset, uint8_t* out, size_t size)
{
    if (path.empty() || offset < 0)
        return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    const bool ok = std::fseek(f, offset, SEEK_SET) == 0 && std::fread(out, 1, size, f) == size;
    std::fclose(f);
    return ok;
}

int32_t NearestArcsec(int32_t tenths) { return tenths > 0 ? (tenths + 5) / 10 : (tenths - 5) / 10; }

int32_t LookupPositionIndex(const char* file, int64_t index, float* ra, int32_t* dec)
{
    uint8_t entry[8];
    if (!ReadFileAt(FindFileNoCase(g_starCatalogDir, file), static_cast<long>(index * 8), entry, sizeof entry))
        return 0;
    const int32_t r = GetI32(entry);
    if (r < 0)
        return 0;
    *ra = static_cast<float>(r) / 100.0f;
    *dec = NearestArcsec(GetI32(entry + 4));
    return 1;
}

} // namespace

void NormaliseObjectName(const char* text, uint8_t out[kNormalisedNameBytes])
{
    std::memset(out, kNamePad, kNormalisedNameBytes);
    int32_t n = 0;
    for (const char* p = text; *p != '\0' && n < kNormalisedNameBytes; ++p) {
        if (*p == ' ')
            continue;
        out[n++] = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(*p)));
    }
}

bool ReadNameNumber(const uint8_t name[kNormalisedNameBytes], int32_t first, int32_t last, int64_t maxValue,
                    int64_t* value)
{
    int64_t v = 0;
    int32_t digits = 0;
    for (int32_t i = first; i <= last && i < kNormalisedNameBytes && std::isdigit(name[i]) != 0; ++i) {
        v = v * 10 + (name[i] - '0');
        if (v > maxValue)
            return false;
        ++digits;
    }
    if (digits == 0)
        return false;
    *value = v;
    return true;
}

int32_t LookupSaoStar(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec)
{
    int64_t n = 0;
    if (!ReadNameNumber(name, 3, 14, kSaoLast, &n) || n < 1)
        return 0;
    return LookupPositionIndex(kSaoIndexFile, n, ra, dec);
}

int32_t LookupHdStar(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec)
{
    int64_t n = 0;
    if (!ReadNameNumber(name, 2, 14, kHdLast, &n) || n < 1)
        return 0;
    return LookupPositionIndex(kHdIndexFile, n, ra, dec);
}

int32_t LookupPpmStar(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec)
{
    int64_t n = 0;
    if (!ReadNameNumber(name, 3, 14, kPpmLast, &n) || n < 1)
        return 0;
    if (n > kPpmFirstGap && n < kPpmSecondFirst)
        return 0;
    if (n >= kPpmSecondFirst)
        n -= kPpmIndexShift;
    return LookupPositionIndex(kPpmIndexFile, n, ra, dec);
}

int32_t LookupHipparcosStar(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec)
{
    int64_t n = 0;
    if (!ReadNameNumber(name, 3, 8, kHipLast, &n) || n < 1)
        return 0;
    uint8_t word[4];
    if (!ReadFileAt(FindFileNoCase(g_starCatalogDir, kHipparcosIndexFile), static_cast<long>(n * 4), word, 4))
        return 0;
    const int32_t record = GetI32(word);
    if (record < 0)
        return 0;
    uint8_t bytes[kStarPosRecordBytes];
    if (!ReadFileAt(FindFileNoCase(".", kHippPosFile),
                    kZoneIndexBytes + static_cast<long>(record) * kStarPosRecordBytes, bytes, sizeof bytes))
        return 0;
    const StarPosRecord r = DecodeStarPosRecord(bytes);
    *ra = static_cast<float>(r.ra) / 100.0f;
    *dec = r.dec / 10;
    return 1;
}

int32_t LookupCommonName(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec)
{
    const std::string path = FindFileNoCase(".", kCommonNamesFile);
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return 0;
    uint8_t r[kCommonNameRecordBytes];
    int32_t found = 0;
    while (std::fread(r, 1, sizeof r, f) == sizeof r) {
        // Sorted by first byte compared as a signed char: past the name's first byte, stop.
        if (static_cast<int8_t>(r[0]) > static_cast<int8_t>(name[0]))
            break;
        if (std::memcmp(r, name, kNormalisedNameBytes) == 0) {
            *ra = static_cast<float>(GetI32(r + 21)) / 100.0f;
            *dec = GetI32(r + 25) / 10;
            found = 1;
            break;
        }
    }
    std::fclose(f);
    return found;
}

bool WritePositionIndexFile(const std::string& path, int32_t last, const std::vector<IndexPosition>& entries)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(last + 1) * 8);
    for (int32_t n = 0; n <= last; ++n) {
        PutI32(bytes.data() + 8 * n, -1);
        PutI32(bytes.data() + 8 * n + 4, 0);
    }
    for (const IndexPosition& e : entries) {
        if (e.number < 0 || e.number > last)
            continue;
        PutI32(bytes.data() + 8 * e.number, e.ra);
        PutI32(bytes.data() + 8 * e.number + 4, e.dec);
    }
    return WriteFileAtomically(path, bytes) == kWriteOk;
}

bool WriteHipparcosIndexFile(const std::string& path, const std::vector<int32_t>& recordOf)
{
    std::vector<uint8_t> bytes(recordOf.size() * 4);
    for (size_t n = 0; n < recordOf.size(); ++n)
        PutI32(bytes.data() + 4 * n, recordOf[n]);
    return WriteFileAtomically(path, bytes) == kWriteOk;
}

bool WriteCommonNamesFile(const std::string& path, std::vector<CommonNameEntry> entries)
{
    struct Item {
        uint8_t key[kNormalisedNameBytes];
        int32_t ra, dec;
    };
    std::vector<Item> items;
    for (const CommonNameEntry& e : entries) {
        Item it{};
        NormaliseObjectName(e.name.c_str(), it.key);
        if (it.key[0] == kNamePad)
            continue;
        it.ra = e.ra;
        it.dec = e.dec;
        items.push_back(it);
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return static_cast<int8_t>(a.key[0]) < static_cast<int8_t>(b.key[0]);
    });
    std::vector<uint8_t> bytes;
    for (const Item& it : items) {
        uint8_t r[kCommonNameRecordBytes];
        std::memcpy(r, it.key, kNormalisedNameBytes);
        PutI32(r + 21, it.ra);
        PutI32(r + 25, it.dec);
        bytes.insert(bytes.end(), r, r + kCommonNameRecordBytes);
    }
    return WriteFileAtomically(path, bytes) == kWriteOk;
}
