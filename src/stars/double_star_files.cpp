#include "stars/double_star_files.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "settings/stored_settings.h"
#include "stars/zone_file_writer.h"

namespace {

constexpr float kUnknownMagnitudeAtOrBelow = -9.0f;
constexpr float kLargestMagnitude = 100.0f;

StarFileStatus Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return WriteFileAtomically(path, bytes) == kWriteOk ? kStarFileOk : kStarFileCannotWrite;
}

// Reads the record at a byte offset of wds.bin and gives its place. The
// offset must lie on a record boundary inside the file.
int ReadWdsPlaceAt(int32_t offset, float* raSeconds, int32_t* decArcsec)
{
    if (offset < kZoneIndexBytes || (offset - kZoneIndexBytes) % kWdsRecordBytes != 0)
        return 0;
    uint8_t bytes[kWdsRecordBytes];
    if (!ReadFileBytesAt(FindFileNoCase(g_starCatalogDir, kWdsFile), offset, bytes, sizeof bytes))
        return 0;
    const WdsRecord r = DecodeWdsRecord(bytes);
    *raSeconds = static_cast<float>(r.ra / 100.0);
    *decArcsec = r.dec / 10;
    return 1;
}

}  // namespace

void EncodeWdsRecord(const WdsRecord& r, uint8_t* out)
{
    PutI32(out + 0, r.ra);
    PutI32(out + 4, r.dec);
    std::memcpy(out + 8, r.discoverer, 3);
    PutI16(out + 11, r.number);
    std::memcpy(out + 13, r.components, 5);
    PutI16(out + 18, r.firstYear);
    PutI16(out + 20, r.lastYear);
    PutU8(out + 22, r.observations);
    PutI16(out + 23, r.firstAngle);
    PutI16(out + 25, r.lastAngle);
    PutU16(out + 27, r.firstSeparation);
    PutU16(out + 29, r.lastSeparation);
    PutF32(out + 31, r.primaryMag);
    PutF32(out + 35, r.secondaryMag);
    std::memcpy(out + 39, r.spectral, 9);
    PutI16(out + 48, r.ads);
    PutU8(out + 50, 0);
}

StarFileStatus WriteWdsFile(const std::string& path, const std::vector<WdsRecord>& pairs, std::vector<int32_t>* order)
{
    std::vector<ZoneSortKey> keys;
    std::vector<uint8_t> bytes;
    keys.reserve(pairs.size());
    bytes.reserve(pairs.size() * kWdsRecordBytes);
    for (const WdsRecord& r : pairs) {
        uint8_t b[kWdsRecordBytes];
        EncodeWdsRecord(r, b);
        keys.push_back(ZoneSortKey{r.ra, r.dec});
        bytes.insert(bytes.end(), b, b + kWdsRecordBytes);
    }
    return WriteZoneIndexedRecords(path, kWdsRecordBytes, keys, bytes, order);
}

WdsRecord DecodeWdsRecord(const uint8_t* in)
{
    WdsRecord r;
    r.ra = GetI32(in + 0);
    r.dec = GetI32(in + 4);
    std::memcpy(r.discoverer, in + 8, 3);
    r.number = GetI16(in + 11);
    std::memcpy(r.components, in + 13, 5);
    r.firstYear = GetI16(in + 18);
    r.lastYear = GetI16(in + 20);
    r.observations = GetU8(in + 22);
    r.firstAngle = GetI16(in + 23);
    r.lastAngle = GetI16(in + 25);
    r.firstSeparation = GetU16(in + 27);
    r.lastSeparation = GetU16(in + 29);
    r.primaryMag = GetF32(in + 31);
    r.secondaryMag = GetF32(in + 35);
    std::memcpy(r.spectral, in + 39, 9);
    r.ads = GetI16(in + 48);
    return r;
}

int32_t WdsMagnitudeTenths(float stored)
{
    if (!std::isfinite(stored) || stored <= kUnknownMagnitudeAtOrBelow || stored > kLargestMagnitude)
        return kNoMagnitudeTenths;
    return static_cast<int32_t>(std::trunc(stored * 10.0f + 0.5f));
}

uint32_t WdsSeparation(const WdsRecord& r)
{
    return r.lastSeparation != 0 ? r.lastSeparation : r.firstSeparation;
}

StarFileStatus WriteWdsIndexFile(const std::string& path, const std::vector<WdsIndexItem>& items)
{
    std::vector<std::string> codes;
    std::map<std::string, std::vector<const WdsIndexItem*>> byCode;
    for (const WdsIndexItem& item : items) {
        const std::string code(item.code, 3);
        auto& list = byCode[code];
        if (list.empty())
            codes.push_back(code);
        list.push_back(&item);
    }
    std::vector<uint8_t> out(4 + codes.size() * kWdsDiscovererEntryBytes);
    PutI32(out.data(), static_cast<int32_t>(codes.size()));
    for (size_t i = 0; i < codes.size(); ++i) {
        const auto& list = byCode[codes[i]];
        if (list.size() > 32767)
            return kStarFileCannotWrite;   // the entry count is an int16
        uint8_t* e = out.data() + 4 + i * kWdsDiscovererEntryBytes;
        std::memcpy(e, codes[i].data(), 3);
        PutI32(e + 3, static_cast<int32_t>(out.size()));
        PutI16(e + 7, static_cast<int16_t>(list.size()));
        for (const WdsIndexItem* item : list) {
            uint8_t n[kWdsNumberEntryBytes];
            PutI16(n, item->number);
            PutI32(n + 2, item->recordOffset);
            out.insert(out.end(), n, n + kWdsNumberEntryBytes);
        }
    }
    return Write(path, out);
}

StarFileStatus WriteAdsIndexFile(const std::string& path, const std::vector<int32_t>& offsets)
{
    std::vector<uint8_t> out(offsets.size() * 4);
    for (size_t k = 0; k < offsets.size(); ++k)
        PutI32(out.data() + 4 * k, offsets[k]);
    return Write(path, out);
}

StarFileStatus WriteWdsCatalogList(const std::string& path, const std::vector<std::string>& lines)
{
    std::vector<uint8_t> out(lines.size() * kWdsCatalogLineBytes, 0);
    for (size_t i = 0; i < lines.size(); ++i)
        std::memcpy(out.data() + i * kWdsCatalogLineBytes, lines[i].data(),
                    std::min<size_t>(lines[i].size(), kWdsCatalogLineBytes - 1));
    return Write(path, out);
}

WdsKeyStatus MakeWdsKey(const std::string& text, WdsKey* key)
{
    std::string s;
    for (char c : text)
        if (c != ' ')
            s.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    const size_t digit = s.find_first_of("0123456789");
    if (digit == std::string::npos)
        return kWdsKeyNoDigit;
    *key = WdsKey{};
    for (size_t i = 0; i < digit && i < 6; ++i) {
        key->longCode[i] = s[i];
        if (i < 3)
            key->code[i] = s[i];
    }
    // The number: the digits from the first one; a run that does not fit the
    // int16 of the format is refused rather than read with an overflow.
    int64_t number = 0;
    for (size_t i = digit; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        number = number * 10 + (s[i] - '0');
        if (number > 32767)
            return kWdsKeyBadNumber;
    }
    if (number < 1)
        return kWdsKeyBadNumber;
    key->number = static_cast<int32_t>(number);
    return kWdsKeyOk;
}

int LookupAdsDoubleStar(int32_t adsNumber, float* raSeconds, int32_t* decArcsec)
{
    if (adsNumber < 1 || adsNumber > kAdsNumberMax)
        return 0;
    uint8_t entry[4];
    if (!ReadFileBytesAt(FindFileNoCase(g_starCatalogDir, kAdsIndexFile), 4L * (adsNumber - 1), entry, sizeof entry))
        return 0;
    const int32_t offset = GetI32(entry);
    if (offset < 0)
        return 0;
    return ReadWdsPlaceAt(offset, raSeconds, decArcsec);
}

int LookupWdsDoubleStar(std::string* text, float* raSeconds, int32_t* decArcsec)
{
    std::string squeezed;
    for (char c : *text)
        if (c != ' ')
            squeezed.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    *text = squeezed;
    WdsKey key;
    if (MakeWdsKey(squeezed, &key) != kWdsKeyOk)
        return 0;
    if (std::memcmp(key.code, "ADS", 3) == 0)
        return LookupAdsDoubleStar(key.number, raSeconds, decArcsec);
    const std::string path = FindFileNoCase(g_starCatalogDir, kWdsIndexFile);
    if (path.empty())
        return 0;
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr)
        return 0;
    int32_t found = -1;
    int32_t count = 0;
    if (ReadI32(f, &count) && count > 0) {
        int32_t listAt = -1;
        int16_t listCount = 0;
        for (int32_t i = 0; i < count; ++i) {
            uint8_t e[kWdsDiscovererEntryBytes];
            if (!ReadBytes(f, e, sizeof e))
                break;
            if (std::memcmp(e, key.code, 3) == 0) {
                listAt = GetI32(e + 3);
                listCount = GetI16(e + 7);
                break;
            }
        }
        if (listAt >= 0 && std::fseek(f, listAt, SEEK_SET) == 0) {
            for (int32_t i = 0; i < listCount; ++i) {
                uint8_t n[kWdsNumberEntryBytes];
                if (!ReadBytes(f, n, sizeof n))
                    break;
                if (GetI16(n) == key.number) {
                    found = GetI32(n + 2);
                    break;
                }
            }
        }
    }
    std::fclose(f);
    if (found < 0)
        return 0;
    return ReadWdsPlaceAt(found, raSeconds, decArcsec);
}
