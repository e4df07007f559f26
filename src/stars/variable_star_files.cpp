/*
 * Converts variable star records between structs and fixed byte layouts, and builds the index file
 * that finds GCVS stars by constellation. Text fields have fixed widths, are padded with blanks
 * and carry no terminating zero, so a new record starts from one of the blank-record functions and
 * is filled through SetBlankPadded. Each encoder and its decoder use the same offsets and must be
 * changed together. The index writer sorts its items into constellations, lays them out in memory
 * and writes the file in one go.
 */
#include "stars/variable_star_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"

namespace {

// Takes the array by reference so that N is its real size; a plain pointer does not compile here.
template <size_t N>
void Blank(char (&field)[N])
{
    std::memset(field, ' ', N);
}

}  // namespace

void SetBlankPadded(char* field, int32_t n, const std::string& text)
{
    std::memset(field, ' ', static_cast<size_t>(n));
    // Longer text is cut at n bytes, and a field filled completely has no zero at its end.
    std::memcpy(field, text.data(), std::min<size_t>(text.size(), static_cast<size_t>(n)));
}

GcvsRecord BlankGcvsRecord()
{
    GcvsRecord r;
    Blank(r.name);
    Blank(r.type);
    Blank(r.maxText);
    Blank(r.minText);
    Blank(r.epoch);
    Blank(r.period);
    Blank(r.duration);
    Blank(r.spectral);
    return r;
}

NsvRecord BlankNsvRecord()
{
    NsvRecord r;
    Blank(r.maxText);
    Blank(r.minText);
    Blank(r.type);
    Blank(r.designation);
    Blank(r.spectral);
    return r;
}

// Writes 81 bytes (64 + 17), which the caller's buffer must hold. Fields are placed one by one
// because the layout has no padding, unlike the struct in memory.
void EncodeGcvsRecord(const GcvsRecord& r, uint8_t* out)
{
    PutI32(out + 0, r.ra);
    PutI32(out + 4, r.dec);
    PutU8(out + 8, r.constellation);
    std::memcpy(out + 9, r.name, 5);
    std::memcpy(out + 14, r.type, 9);
    PutU8(out + 23, r.maxMag);
    PutU8(out + 24, r.minMag);
    std::memcpy(out + 25, r.maxText, 5);
    std::memcpy(out + 30, r.minText, 7);
    out[37] = static_cast<uint8_t>(r.band);
    std::memcpy(out + 38, r.epoch, 12);
    std::memcpy(out + 50, r.period, 11);
    std::memcpy(out + 61, r.duration, 3);
    std::memcpy(out + 64, r.spectral, 17);
}

GcvsRecord DecodeGcvsRecord(const uint8_t* in)
{
    GcvsRecord r;
    r.ra = GetI32(in + 0);
    r.dec = GetI32(in + 4);
    r.constellation = GetU8(in + 8);
    std::memcpy(r.name, in + 9, 5);
    std::memcpy(r.type, in + 14, 9);
    r.maxMag = GetU8(in + 23);
    r.minMag = GetU8(in + 24);
    std::memcpy(r.maxText, in + 25, 5);
    std::memcpy(r.minText, in + 30, 7);
    r.band = static_cast<char>(in[37]);
    std::memcpy(r.epoch, in + 38, 12);
    std::memcpy(r.period, in + 50, 11);
    std::memcpy(r.duration, in + 61, 3);
    std::memcpy(r.spectral, in + 64, 17);
    return r;
}

// Writes 43 bytes (41 + 2). The 16-bit number sits at the odd offset 9, so it goes through the
// byte helper.
void EncodeNsvRecord(const NsvRecord& r, uint8_t* out)
{
    PutI32(out + 0, r.ra);
    PutI32(out + 4, r.dec);
    out[8] = static_cast<uint8_t>(r.dubious);
    PutU16(out + 9, r.number);
    PutU8(out + 11, r.maxMag);
    std::memcpy(out + 12, r.maxText, 6);
    PutU8(out + 18, r.minMag);
    std::memcpy(out + 19, r.minText, 7);
    out[26] = static_cast<uint8_t>(r.band);
    std::memcpy(out + 27, r.type, 5);
    std::memcpy(out + 32, r.designation, 9);
    std::memcpy(out + 41, r.spectral, 2);
}

NsvRecord DecodeNsvRecord(const uint8_t* in)
{
    NsvRecord r;
    r.ra = GetI32(in + 0);
    r.dec = GetI32(in + 4);
    r.dubious = static_cast<char>(in[8]);
    r.number = GetU16(in + 9);
    r.maxMag = GetU8(in + 11);
    std::memcpy(r.maxText, in + 12, 6);
    r.minMag = GetU8(in + 18);
    std::memcpy(r.minText, in + 19, 7);
    r.band = static_cast<char>(in[26]);
    std::memcpy(r.type, in + 27, 5);
    std::memcpy(r.designation, in + 32, 9);
    std::memcpy(r.spectral, in + 41, 2);
    return r;
}

StarFileStatus WriteGcvsIndexFile(const std::string& path, const std::vector<GcvsIndexItem>& items)
{
    std::vector<std::vector<const GcvsIndexItem*>> byConstellation(kGcvsConstellationCount);
    for (const GcvsIndexItem& item : items) {
        // Constellations count from 1. A single bad number fails the whole call before anything is
        // written, leaving an existing file as it was.
        if (item.constellation < 1 || item.constellation > kGcvsConstellationCount)
            return kStarFileCannotWrite;
        byConstellation[item.constellation - 1u].push_back(&item);
    }
    // Reserves the offset table at the front: one entry per constellation and one for the end.
    std::vector<uint8_t> out(4 * (kGcvsConstellationCount + 1));
    for (int32_t c = 0; c < kGcvsConstellationCount; ++c) {
        // The entries of constellation c run from this offset to the next one, so an empty
        // constellation has two equal offsets. data() is fetched anew because the insert below may
        // move the buffer.
        PutI32(out.data() + 4 * c, static_cast<int32_t>(out.size()));
        for (const GcvsIndexItem* item : byConstellation[static_cast<size_t>(c)]) {
            uint8_t e[kGcvsIndexEntryBytes];
            std::string upper = item->designation;
            // toupper is undefined for negative values, hence the cast to unsigned char.
            for (char& ch : upper)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            SetBlankPadded(reinterpret_cast<char*>(e), 5, upper);
            PutI32(e + 5, item->recordOffset);
            out.insert(out.end(), e, e + kGcvsIndexEntryBytes);
        }
    }
    // The closing offset is the file size, which gives the last constellation an end like the
    // others.
    PutI32(out.data() + 4 * kGcvsConstellationCount, static_cast<int32_t>(out.size()));
    return WriteFileAtomically(path, out) == kWriteOk ? kStarFileOk : kStarFileCannotWrite;
}
