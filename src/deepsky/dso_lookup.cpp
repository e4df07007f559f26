// Designation lookup through dsoindex.bin, the MAC table and the auxiliary table.
#include "deepsky/dso_lookup.h"

#include <cstdio>
#include <cstring>

#include "deepsky/designation_codec.h"
#include "deepsky/dso_files.h"
#include "deepsky/dso_tables.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "settings/view_params.h"

namespace {

// Resolves a typed designation to a record. FindDsoByDesignation packs the text and lets its
// catalogue number choose between the MAC table in memory and the index file on disk, while
// FindAuxDsoByDesignation compares normalized text with the auxiliary table. Both return 1 with
// the result stored, or 0.
constexpr int32_t kIndexBlockEntries = 300;   // 3300 bytes per read

// The comparison key of an auxiliary designation: characters without blanks,
// NULs and line feeds, upper-cased, at most 21, then 0xFF.
void AuxKey(const char* text, size_t length, uint8_t key[kDesignationFieldSize])
{
    // Counts kept characters only, so blanks use no room in the key: "m 31" and "M31" both become
    // "M31" plus fill.
    int32_t n = 0;
    for (size_t i = 0; i < length && n < kDesignationFieldSize; ++i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        if (c == ' ' || c == '\0' || c == '\n')
            continue;
        key[n++] = (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c;
    }
    for (; n < kDesignationFieldSize; ++n)
        key[n] = kDesignationFill;
}

}  // namespace

// recordNumber is written only on a match, but source may already be set when the result is 0.
int32_t FindDsoByDesignation(char field[21], int32_t* recordNumber, int32_t* source)
{
    PackedDesignation wanted;
    EncodeDesignation(field, &wanted);
    const uint8_t catalogue = wanted.catalogue();
    if (catalogue == kCatMac) {
        if (g_macTableLoaded == 0 || !g_macTable)
            return 0;
        *source = kSourceMac;
        for (int32_t i = 0; i < g_macCount; ++i) {
            if (g_macTable[i].designation == wanted) {
                *recordNumber = static_cast<int32_t>(DsoRecordNumberOf(g_macTable[i].identity));
                return 1;
            }
        }
        return 0;
    }
    *source = kSourcePrimary;
    // The header has no offset for higher catalogue numbers, so this check also keeps the header
    // read below within bounds.
    if (catalogue >= kDsoIndexCatalogues)
        return 0;
    const std::string path = FindFileNoCase(".", kDsoIndexFileName);
    std::FILE* file = OpenFileForReading(path);
    if (file == nullptr)
        return 0;
    uint8_t header[kDsoIndexHeaderBytes];
    int32_t found = 0;
    // The header is a row of four-byte file offsets, one per catalogue, each leading to that
    // catalogue's first entry.
    if (std::fread(header, 1, sizeof header, file) == sizeof header &&
        std::fseek(file, GetI32(header + catalogue * 4), SEEK_SET) == 0) {
        uint8_t block[kIndexBlockEntries * kDsoIndexEntrySize];
        bool done = false;
        while (!done) {
            const size_t got = std::fread(block, 1, sizeof block, file);
            const size_t entries = got / kDsoIndexEntrySize;
            if (entries == 0)
                break;
            for (size_t k = 0; k < entries; ++k) {
                const uint8_t* e = block + k * kDsoIndexEntrySize;
                // An entry is a four-byte record number followed by the packed designation, whose
                // first byte is the catalogue number.
                if (std::memcmp(e + 4, wanted.bytes, kPackedDesignationSize) == 0) {
                    *recordNumber = GetI32(e);
                    found = 1;
                    done = true;
                    break;
                }
                // A catalogue's entries lie together, so the first entry of another one ends the
                // search.
                if (e[4] != catalogue) {
                    done = true;
                    break;
                }
            }
            // A short block means the end of the file or a read error.
            if (got < sizeof block)
                break;
        }
    }
    std::fclose(file);
    return found;
}

int32_t FindAuxDsoByDesignation(const char* text, int32_t* index)
{
    if (ViewParams.auxDsoFile[0] == '\0' || !g_auxDsoTable)
        return 0;
    uint8_t key[kDesignationFieldSize];
    AuxKey(text, std::strlen(text), key);
    for (int32_t i = 0; i < g_auxDsoCount; ++i) {
        uint8_t candidate[kDesignationFieldSize];
        // The whole fixed-size field is passed, since AuxKey skips NULs and needs no terminator.
        // The first matching entry wins.
        AuxKey(g_auxDsoTable[i].firstDesignation, kAuxDesignationFieldSize, candidate);
        if (std::memcmp(key, candidate, sizeof key) == 0) {
            *index = i;
            return 1;
        }
    }
    return 0;
}
