// brtstar.bin: entry codec and writer.
#include "stars/bright_star_file.h"

#include <algorithm>
#include <cmath>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"

namespace {

constexpr double kRaUnitsPerDay = 8640000.0;     // 0.01 s of time
constexpr double kTableRaUnitsPerDay = 65535.0;  // 65535 is 24h
constexpr int32_t kMagnitudeMax = 255;           // 25.5 mag, the largest the byte holds

}  // namespace

void EncodeBrightStarEntry(const BrightStarEntry& e, uint8_t* out)
{
    PutU16(out, e.ra);
    PutI16(out + 2, e.dec);
    PutU8(out + 4, e.magnitude);
    PutU8(out + 5, e.colourClass);
}

BrightStarEntry DecodeBrightStarEntry(const uint8_t* in)
{
    BrightStarEntry e;
    e.ra = GetU16(in);
    e.dec = GetI16(in + 2);
    e.magnitude = GetU8(in + 4);
    e.colourClass = GetU8(in + 5);
    return e;
}

BrightStarEntry BrightStarEntryFrom(int32_t raUnits, int32_t decUnits, int32_t magnitudeTenths,
                                    uint8_t colourClass)
{
    BrightStarEntry e;
    e.ra = static_cast<uint16_t>(std::lround(raUnits / kRaUnitsPerDay * kTableRaUnitsPerDay));
    // 0.1 arc second to units of 10 arc seconds, rounded half away from zero.
    const int32_t units = decUnits >= 0 ? (decUnits + 50) / 100 : (decUnits - 50) / 100;
    e.dec = static_cast<int16_t>(units);
    e.magnitude = static_cast<uint8_t>(std::clamp(magnitudeTenths, 0, kMagnitudeMax));
    e.colourClass = colourClass;
    return e;
}

StarFileStatus WriteBrightStarFile(const std::string& path, std::vector<BrightStarEntry> entries)
{
    if (entries.size() != static_cast<size_t>(kBrightStarCount))
        return kStarFileCannotWrite;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BrightStarEntry& a, const BrightStarEntry& b) { return a.ra < b.ra; });
    std::vector<uint8_t> bytes(static_cast<size_t>(kBrightStarCount) * kBrightStarEntryBytes);
    for (size_t i = 0; i < entries.size(); ++i)
        EncodeBrightStarEntry(entries[i], bytes.data() + i * kBrightStarEntryBytes);
    return WriteFileAtomically(path, bytes) == kWriteOk ? kStarFileOk : kStarFileCannotWrite;
}
