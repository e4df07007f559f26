/*
 * Turns a normalised object name into a sky position by seeking in fixed-size binary records, and
 * writes several of the index files those searches read. NormaliseObjectName has to run first,
 * because the Lookup functions expect digits and letters at fixed character positions. SAO, HD and
 * PPM numbers lead straight to a position, Hipparcos, NSV and GCVS go through an index to a record
 * in a second file, and common names and GSC stars are found by scanning. The NSV and GCVS
 * searches also leave the decoded record in g_nsvRecord or g_gcvsRecord.
 */
#include "objinfo/catalogue_lookups.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "deepsky/zone_index.h"
#include "objinfo/star_kind_boxes.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/text_codec.h"
#include "settings/stored_settings.h"
#include "stars/gsc_zone_file.h"
#include "stars/star_designations.h"
#include "stars/star_pos_files.h"
#include "stars/variable_star_files.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int32_t kPpmFirstGap = 378910;   // PPM 378911-700000 do not exist
constexpr int32_t kPpmSecondFirst = 700001;
constexpr int32_t kPpmLast = 789676;
constexpr int32_t kPpmIndexShift = 321090;  // 700001 follows 378910 in the index

constexpr int32_t kDayHundredths = 8640000;   // 24h in 0.01 s
constexpr int32_t kPoleTenths = 3240000;      // 90 degrees in 0.1"

// A place as the catalogue files hold it (RA 0.01 s, Dec 0.1") checked and
// converted; Dec to the nearest arc second (rounded) or truncated. False
// for a place off the sky (a damaged record): it never becomes the chart's
// centre.
bool RecordPlace(int32_t raHundredths, int32_t decTenths, bool rounded, float* ra, int32_t* dec)
{
    // Both ends are inclusive, so exactly 24h and the poles themselves pass. ra and dec stay
    // untouched when the place is refused.
    if (raHundredths < 0 || raHundredths > kDayHundredths || decTenths < -kPoleTenths || decTenths > kPoleTenths)
        return false;
    *ra = static_cast<float>(raHundredths) / 100.0f;
    // Integer division cuts towards zero, so the rounded branch first moves half a unit away from
    // zero: -1239 gives -123 truncated and -124 rounded. Zero takes the negative branch and still
    // gives 0, as -5 / 10 is 0.
    if (!rounded)
        *dec = decTenths / 10;
    else
        *dec = decTenths > 0 ? (decTenths + 5) / 10 : (decTenths - 5) / 10;
    return true;
}

// Expects an index the caller has already range-checked. An entry that cannot be read gives 0
// without a message, just like a number without a star.
int32_t LookupPositionIndex(const char* file, int64_t index, float* ra, int32_t* dec)
{
    uint8_t entry[8];
    if (!ReadFileBytesAt(FindFileNoCase(g_starCatalogDir, file), static_cast<long>(index * 8), entry, sizeof entry))
        return 0;
    // A negative RA marks a number without a star.
    return RecordPlace(GetI32(entry), GetI32(entry + 4), true, ra, dec) ? 1 : 0;
}

// Opens a file of the star catalogue folder for reading; one that is
// missing or cannot be opened is reported by its path (the folder, '/', the
// name) and gives null.
std::FILE* OpenCatalogueFile(const char* name)
{
    // The caller owns the returned handle and has to close it.
    const std::string path = FindFileNoCase(g_starCatalogDir, name);
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr)
        ShowMessageOk("Error opening file " + PathToCp1252Text(std::string(g_starCatalogDir) + "/" + name) + ".");
    return f;
}

// The pad byte is excluded by hand because 0xFF is a letter in some single-byte locales, and the
// padding would then look like part of the name.
bool IsNameLetter(uint8_t c) { return c != kNamePad && std::isalpha(c) != 0; }

// Reads a variable-star record of recordBytes at offset of a file of the
// star catalogue folder; a missing file is reported. False on any failure.
bool ReadVariableRecord(const char* file, int32_t offset, uint8_t* out, size_t recordBytes)
{
    std::FILE* f = OpenCatalogueFile(file);
    if (f == nullptr)
        return false;
    // Records lie after the zone index, on a record boundary, wholly inside the file.
    const long size = OpenFileSize(f);
    // The offset comes from an index file, so one that is out of step fails here instead of
    // decoding bytes that straddle two records. The seek counts from the start of the file, so it
    // does not matter where the size query left the position.
    const bool ok = offset >= kZoneIndexBytes && (offset - kZoneIndexBytes) % static_cast<long>(recordBytes) == 0 &&
                    size >= 0 && offset + static_cast<long>(recordBytes) <= size &&
                    std::fseek(f, offset, SEEK_SET) == 0 && std::fread(out, 1, recordBytes, f) == recordBytes;
    std::fclose(f);
    return ok;
}

// One zone file searched for region and number between the region's RA
// limits (seconds of time). 1 found with the place written, 0 not in it.
int32_t FindGscStarInZone(int32_t zone, double raLow, double raHigh, int32_t lowMinutes, uint32_t region,
                          uint32_t number, float* ra, int32_t* dec)
{
    GscZoneReader reader(zone);
    // A day has 1440 minutes, so 360 minutes starts a quarter of the way through the slices. The
    // clamp keeps a limit of exactly 1440 in the last slice instead of one past it.
    const int32_t slice = std::clamp(static_cast<int32_t>(lowMinutes / 1440.0 * kGscSliceCount), 0, kGscSliceCount - 1);
    if (!reader.open() || !reader.SeekSlice(slice))
        return 0;
    std::vector<uint8_t> block(kGscChunkBytes);
    bool last = false;
    while (!last) {
        const int32_t records = reader.ReadChunk(block.data(), &last);
        for (int32_t i = 0; i < records; ++i) {
            const GscZoneRecord r = DecodeGscZoneRecord(block.data() + i * kGscRecordBytes);
            const double raSeconds = GscRaSeconds(r.position);
            // The slice may begin before the region does, so earlier stars are skipped. The first
            // star beyond raHigh ends the search, which relies on the records being in order of
            // increasing RA.
            if (raSeconds < raLow)
                continue;
            if (raSeconds > raHigh)
                return 0;
            // The region sits from bit 18 up, the number in the 14 bits below it, and the lowest 4
            // bits are ignored. Region 2, number 5 is 2 * 262144 + 5 * 16 = 524368 when those low
            // bits are zero.
            if ((r.identifier >> 18) == region && ((r.identifier >> 4) & 0x3FFFu) == number) {
                *ra = static_cast<float>(raSeconds);
                *dec = GscDecArcsec(zone, r.decOffset);
                return 1;
            }
        }
    }
    return 0;
}

} // namespace

void NormaliseObjectName(const char* text, uint8_t out[kNormalisedNameBytes])
{
    // Filling first means the unused tail needs no further work: "Alp Cen" becomes ALPCEN and 15
    // pad bytes. There is no terminating zero, so the result must be handled by length. Characters
    // beyond the 21st kept one are dropped.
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
        // Testing after each digit stops the value soon after it passes the limit, so a long run
        // of digits cannot overflow: with a limit of 14811, 99999 is refused at its fifth digit.
        // On failure *value is left as it was.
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
    // The three-character prefix is skipped without being tested, so picking the right catalogue
    // is up to the caller. The lower limit keeps out number 0, which has a slot in the index but
    // is not a catalogue number.
    if (!ReadNameNumber(name, 3, 14, kSaoLast, &n) || n < 1)
        return 0;
    return LookupPositionIndex(kSaoIndexFile, n, ra, dec);
}

int32_t LookupHdStar(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec)
{
    int64_t n = 0;
    // The prefix is two characters here, so the digits start at 2. HD 48915 is read from byte
    // 391320.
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
    // The index leaves no room for the gap: 700001 - 321090 = 378911, the slot right after the
    // first range, and 789676 lands on 468586. The gap test has to come before this shift, or a
    // missing number could not be told from a real one.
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
    if (!ReadFileBytesAt(FindFileNoCase(g_starCatalogDir, kHipparcosIndexFile), static_cast<long>(n * 4), word, 4))
        return 0;
    const int32_t record = GetI32(word);
    // Record 0 is a real star here, unlike in nsv.idx where 0 means none, so only negative values
    // are refused.
    if (record < 0)
        return 0;
    uint8_t bytes[kStarPosRecordBytes];
    // The star records follow the zone index at the head of the file, so its size is added to the
    // record's own offset.
    if (!ReadFileBytesAt(FindFileNoCase(".", kHippPosFile),
                    kZoneIndexBytes + static_cast<long>(record) * kStarPosRecordBytes, bytes, sizeof bytes))
        return 0;
    const StarPosRecord r = DecodeStarPosRecord(bytes);
    return RecordPlace(r.ra, r.dec, false, ra, dec) ? 1 : 0;
}

int32_t LookupCommonName(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec)
{
    const std::string path = FindFileNoCase(".", kCommonNamesFile);
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr)
        return 0;
    uint8_t r[kCommonNameRecordBytes];
    int32_t found = 0;
    // The signed order matters for accented names: a first byte of 0xC4 counts as -60 and sorts
    // before 'A' (65). Compared unsigned, it would end a search for an 'A' name too early.
    while (std::fread(r, 1, sizeof r, f) == sizeof r) {
        // Sorted by first byte compared as a signed char: past the name's first byte, stop.
        if (static_cast<int8_t>(r[0]) > static_cast<int8_t>(name[0]))
            break;
        // All 21 bytes are compared, padding included, so a name does not match a longer one that
        // begins with it. The first match ends the search even if its place is refused.
        if (std::memcmp(r, name, kNormalisedNameBytes) == 0) {
            found = RecordPlace(GetI32(r + 21), GetI32(r + 25), false, ra, dec) ? 1 : 0;
            break;
        }
    }
    std::fclose(f);
    return found;
}

int32_t LookupNsvStar(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec)
{
    int64_t n = 0;
    if (!ReadNameNumber(name, 3, 7, kNsvLast, &n) || n < 1)
        return 0;
    std::FILE* f = OpenCatalogueFile(kNsvIndexFile);
    if (f == nullptr)
        return 0;
    uint8_t word[4];
    const bool read = std::fseek(f, static_cast<long>(n * 4), SEEK_SET) == 0 && std::fread(word, 1, 4, f) == 4;
    std::fclose(f);
    if (!read || GetI32(word) <= 0)
        return 0;
    uint8_t bytes[kNsvRecordBytes];
    if (!ReadVariableRecord(kNsvFile, GetI32(word), bytes, sizeof bytes))
        return 0;
    const NsvRecord record = DecodeNsvRecord(bytes);
    if (!RecordPlace(record.ra, record.dec, true, ra, dec))
        return 0;
    // Set only once everything has succeeded, so a failed search leaves the record of the previous
    // star in place.
    g_nsvRecord = record;
    return 1;
}

int32_t LookupGcvsStar(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec)
{
    constexpr int32_t kLastScanned = 15;
    constexpr int32_t kFirstScanned = 3;
    constexpr int32_t kKeyChars = 5;
    int32_t last = -1;
    // Scanning from the end finds the constellation without knowing how long the designation is.
    // In VSNU.PAV the last letter is at 7, so PAV is taken from 5 to 7 and "NU." from 2 to 4.
    for (int32_t i = kLastScanned; i >= kFirstScanned; --i)
        if (IsNameLetter(name[i])) {
            last = i;
            break;
        }
    char abbrev[3] = {};
    int32_t constellation = -1;
    if (last >= kFirstScanned) {
        // last is at least 3 here, so last - 2 cannot fall before the start of the name.
        for (int32_t k = 0; k < 3; ++k)
            abbrev[k] = static_cast<char>(std::toupper(name[last - 2 + k]));
    }
    if (last < kFirstScanned || ConvertConstellationAbbrev(&constellation, abbrev, 1) != 1 || constellation < 0 ||
        constellation >= kGcvsConstellationCount) {
        ShowMessageOk("Invalid constellation name.");
        return 0;
    }
    // The designation: characters 2 to last - 3, blank-padded.
    char key[kKeyChars];
    std::memset(key, ' ', sizeof key);
    // A designation longer than five characters is cut to fit the key. The key has no terminating
    // zero and is compared by length.
    for (int32_t i = 2, k = 0; i <= last - 3 && k < kKeyChars; ++i, ++k)
        key[k] = static_cast<char>(name[i]);
    std::FILE* f = OpenCatalogueFile(kGcvsIndexFile);
    if (f == nullptr)
        return 0;
    const long size = OpenFileSize(f);
    uint8_t bounds[8];
    // Two neighbouring table entries are read at once: this constellation's start and the next
    // one's, which serves as its end. The table therefore holds one entry more than there are
    // constellations.
    if (size < 0 || std::fseek(f, 4L * constellation, SEEK_SET) != 0 || std::fread(bounds, 1, 8, f) != 8) {
        std::fclose(f);
        ShowMessageOk("Error reading file GCVS.IDX");
        return 0;
    }
    const int32_t start = GetI32(bounds);
    const int32_t end = std::min<long>(GetI32(bounds + 4), size);
    // The catalogue writes the Greek letters of two-letter abbreviations with
    // a full stop ("mu.", "nu.", "pi."), which people leave out: a two-letter
    // designation that is not in the index is tried again with the stop.
    const bool twoLetters = IsNameLetter(static_cast<uint8_t>(key[0])) && IsNameLetter(static_cast<uint8_t>(key[1])) &&
                            key[2] == ' ';
    int32_t recordOffset = -1;
    // The plain spelling goes first, so a designation such as RR is found as typed. VSMUCEP is
    // tried as "MU" and then as "MU.".
    for (int32_t attempt = 0; attempt < (twoLetters ? 2 : 1) && recordOffset < 0; ++attempt) {
        if (attempt == 1)
            key[2] = '.';
        // The entries must start beyond the offset table. The seek is repeated on each attempt
        // because the previous scan has moved the file position.
        if (start < 4 * (kGcvsConstellationCount + 1) || start >= end || std::fseek(f, start, SEEK_SET) != 0)
            break;
        const int32_t count = (end - start) / kGcvsIndexEntryBytes;
        uint8_t entry[kGcvsIndexEntryBytes];
        for (int32_t i = 0; i < count && std::fread(entry, 1, sizeof entry, f) == sizeof entry; ++i)
            if (std::memcmp(entry, key, kKeyChars) == 0) {
                recordOffset = GetI32(entry + kKeyChars);
                break;
            }
    }
    std::fclose(f);
    if (recordOffset < 0)
        return 0;
    uint8_t bytes[kGcvsRecordBytes];
    if (!ReadVariableRecord(kGcvsFile, recordOffset, bytes, sizeof bytes))
        return 0;
    const GcvsRecord record = DecodeGcvsRecord(bytes);
    if (!RecordPlace(record.ra, record.dec, true, ra, dec))
        return 0;
    g_gcvsRecord = record;
    return 1;
}

int32_t LookupGscStar(const uint8_t name[kNormalisedNameBytes], float* ra, int32_t* dec)
{
    constexpr int32_t kFirst = 3;
    constexpr int32_t kLast = 14;
    constexpr uint32_t kRegionMax = 0x3FFFu;   // 14 bits of the identifier word
    const std::string regPath = FindFileNoCase(g_dirGscData, kGscRegionFile);
    std::FILE* f = OpenFileForReading(regPath);
    if (f == nullptr)
        return 0;
    // Region: the digits before the first ':' or '-'; number: the digits after it.
    std::string text;
    for (int32_t i = kFirst; i <= kLast; ++i)
        if (name[i] != kNamePad)
            text.push_back(static_cast<char>(name[i]));
    const size_t cut = text.find_first_of(":-");
    uint64_t region = 0, number = 0;
    // Without a separator ok is false from the start, so neither digit loop runs and the value of
    // cut is not used as an index.
    bool ok = cut != std::string::npos && cut > 0;
    for (size_t i = 0; ok && i < cut; ++i) {
        ok = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        region = region * 10 + static_cast<uint64_t>(text[i] - '0');
        ok = ok && region <= kRegionMax;
    }
    size_t digits = 0;
    // Reading stops at the first non-digit, so in TYC1234-567-1 the number is 567. The limit is
    // that of the 14-bit field it is compared with; a larger number could not match.
    for (size_t i = cut + 1; ok && i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
        number = number * 10 + static_cast<uint64_t>(text[i] - '0');
        ok = number <= kRegionMax;
        ++digits;
    }
    uint8_t box[kGscRegionRecordBytes];
    // region >= 1 is tested before the seek because region - 1 is unsigned and would wrap for 0.
    // Region 1 is at byte 0, region 1234 at byte 9864.
    ok = ok && digits > 0 && region >= 1 &&
         std::fseek(f, static_cast<long>(kGscRegionRecordBytes * (region - 1)), SEEK_SET) == 0 &&
         std::fread(box, 1, sizeof box, f) == sizeof box;
    std::fclose(f);
    if (!ok)
        return 0;
    const int32_t raLowMinutes = GetI16(box);
    const int32_t raHighMinutes = GetI16(box + 2);
    const int32_t decLowArcmin = GetI16(box + 4);
    const int32_t decHighArcmin = GetI16(box + 6);
    constexpr int32_t kNorthPole = 324000;
    // Zones are counted southwards from the pole, 324000 being 90 degrees in arc seconds, so the
    // upper Dec edge gives the first zone and the lower edge the last. The clamp keeps an edge
    // lying on the south pole within the last zone.
    const int32_t firstZone = std::clamp((kNorthPole - decHighArcmin * 60) / kGscZoneArcsec, 0, kGscZoneCount - 1);
    const int32_t lastZone = std::clamp((kNorthPole - decLowArcmin * 60) / kGscZoneArcsec, 0, kGscZoneCount - 1);
    // A region may cross zone borders, so each zone is tried until one has the star. A zone file
    // that cannot be opened counts as not holding it.
    for (int32_t zone = firstZone; zone <= lastZone; ++zone)
        if (FindGscStarInZone(zone, raLowMinutes * 60.0, raHighMinutes * 60.0, raLowMinutes,
                              static_cast<uint32_t>(region), static_cast<uint32_t>(number), ra, dec) == 1)
            return 1;
    return 0;
}

bool WriteNsvIndexFile(const std::string& path, const std::vector<int32_t>& offsetOf)
{
    // The position in the vector is the star number, so element 0 must be present as a filler for
    // star 1 to land at byte 4.
    std::vector<uint8_t> bytes(offsetOf.size() * 4);
    for (size_t n = 0; n < offsetOf.size(); ++n)
        PutI32(bytes.data() + 4 * n, offsetOf[n]);
    return WriteFileAtomically(path, bytes) == kWriteOk;
}

bool WriteGscRegionFile(const std::string& path, const std::vector<GscRegionBox>& regions)
{
    // Element 0 is region 1 here, with no filler in front, matching the region - 1 in
    // LookupGscStar.
    std::vector<uint8_t> bytes(regions.size() * kGscRegionRecordBytes);
    for (size_t r = 0; r < regions.size(); ++r) {
        uint8_t* p = bytes.data() + kGscRegionRecordBytes * r;
        PutI16(p, regions[r].raLow);
        PutI16(p + 2, regions[r].raHigh);
        PutI16(p + 4, regions[r].decLow);
        PutI16(p + 6, regions[r].decHigh);
    }
    return WriteFileAtomically(path, bytes) == kWriteOk;
}

bool WritePositionIndexFile(const std::string& path, int32_t last, const std::vector<IndexPosition>& entries)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(last + 1) * 8);
    for (int32_t n = 0; n <= last; ++n) {
        // Empty slots need the negative RA: all zeros would be read back as a valid place at RA 0,
        // Dec 0.
        PutI32(bytes.data() + 8 * n, -1);
        PutI32(bytes.data() + 8 * n + 4, 0);
    }
    for (const IndexPosition& e : entries) {
        // Numbers outside the table are dropped silently, and a repeated number keeps its last
        // entry. No PPM shift is applied here, so PPM 700001 has to be passed as 378911.
        if (e.number < 0 || e.number > last)
            continue;
        PutI32(bytes.data() + 8 * e.number, e.ra);
        PutI32(bytes.data() + 8 * e.number + 4, e.dec);
    }
    return WriteFileAtomically(path, bytes) == kWriteOk;
}

bool WriteHipparcosIndexFile(const std::string& path, const std::vector<int32_t>& recordOf)
{
    // A number without a star must be given as a negative value, since 0 would point
    // LookupHipparcosStar at the first record.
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
        // A name that is empty or only blanks normalises to pure padding and gets no record.
        if (it.key[0] == kNamePad)
            continue;
        it.ra = e.ra;
        it.dec = e.dec;
        items.push_back(it);
    }
    // LookupCommonName stops on the first byte alone, so only that byte has to be in order.
    // Stability means that of two equal names the one given first is found.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return static_cast<int8_t>(a.key[0]) < static_cast<int8_t>(b.key[0]);
    });
    std::vector<uint8_t> bytes;
    for (const Item& it : items) {
        // The record is packed field by field, 21 + 4 + 4 = 29 bytes, because Item itself normally
        // has alignment padding after the key. Offsets 21 and 25 must agree with those read in
        // LookupCommonName.
        uint8_t r[kCommonNameRecordBytes];
        std::memcpy(r, it.key, kNormalisedNameBytes);
        PutI32(r + 21, it.ra);
        PutI32(r + 25, it.dec);
        bytes.insert(bytes.end(), r, r + kCommonNameRecordBytes);
    }
    return WriteFileAtomically(path, bytes) == kWriteOk;
}
