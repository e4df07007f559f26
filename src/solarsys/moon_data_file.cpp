// moondat.bin: slot mapping, builder step, reader and writer.
#include "solarsys/moon_data_file.h"

#include <cmath>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "solarsys/solar_messages.h"

double kMoonCoefficients[kMoonCoefficientCount] = {};
int32_t g_moonDataLoaded = 0;

namespace {

constexpr int32_t kFirstLongitudeSlot = 24;    // terms 7-59
constexpr int32_t kFirstLatitudeSlot = 77;     // terms 1-60
constexpr int32_t kFirstDistanceSlot = 137;    // the non-zero distance terms
constexpr int32_t kFirstEarlyLongitudeSlot = 183;   // terms 1-6
constexpr int32_t kEarlyLongitudeTerms = 6;
constexpr double kMicrodegree = 1.0e-6;        // published longitude and latitude unit, degrees
constexpr double kMetreInKm = 1.0e-3;

// A slot's value is plausible when it is finite and within the bound of its
// part: the published polynomials stay far below 1e7 (the largest, the mean
// longitude's rate, is about 481268 degrees a century) and the series below
// 1e5 (the largest, a distance term, about 20905 km). A flipped exponent bit
// lands far outside either.
bool SlotInRange(int32_t slot, double v)
{
    const double bound = slot < kMoonPolynomialSlots ? kMoonPolynomialBound : kMoonSeriesBound;
    return std::isfinite(v) && std::fabs(v) <= bound;
}

int Sign(double v)
{
    return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

}  // namespace

int32_t MoonLongitudeSlot(int32_t k)
{
    if (k < 0 || k >= kLunarTermCount || kLunarLongitudeTerms[k].longitudeSign == 0)
        return -1;
    return k < kEarlyLongitudeTerms ? kFirstEarlyLongitudeSlot + k
                                    : kFirstLongitudeSlot + (k - kEarlyLongitudeTerms);
}

int32_t MoonLatitudeSlot(int32_t k)
{
    return k < 0 || k >= kLunarTermCount ? -1 : kFirstLatitudeSlot + k;
}

int32_t MoonDistanceSlot(int32_t k)
{
    if (k < 0 || k >= kLunarTermCount || kLunarLongitudeTerms[k].distanceSign == 0)
        return -1;
    int32_t slot = kFirstDistanceSlot;
    for (int32_t j = 0; j < k; ++j)
        slot += kLunarLongitudeTerms[j].distanceSign != 0 ? 1 : 0;
    return slot;
}

MoonDataStatus BuildMoonCoefficients(const PublishedLunarTables& tables,
                                     double slots[kMoonCoefficientCount], std::string* message)
{
    double out[kMoonCoefficientCount] = {};
    for (int32_t s = 0; s < kMoonPolynomialSlots; ++s) {
        if (!std::isfinite(tables.polynomial[s])) {
            *message = "polynomial slot " + std::to_string(s) + " is not finite";
            return kMoonDataBadInput;
        }
        out[s] = tables.polynomial[s];
    }
    for (int32_t k = 0; k < kLunarTermCount; ++k) {
        const LunarLongitudeTerm& row = kLunarLongitudeTerms[k];
        const std::string term = "term " + std::to_string(k + 1);
        const double lon = tables.longitude[k];
        const double dist = tables.distance[k];
        const double lat = tables.latitude[k];
        if (!std::isfinite(lon) || !std::isfinite(dist) || !std::isfinite(lat)) {
            *message = term + ": a coefficient is not finite";
            return kMoonDataBadInput;
        }
        if (Sign(lon) != row.longitudeSign) {
            *message = term + " of the longitude table: sign or presence differs";
            return kMoonDataBadInput;
        }
        if (Sign(dist) != row.distanceSign) {
            *message = term + " of the distance column: sign or presence differs";
            return kMoonDataBadInput;
        }
        if (Sign(lat) != kLunarLatitudeTerms[k].sign) {
            *message = term + " of the latitude table: sign differs";
            return kMoonDataBadInput;
        }
        if (const int32_t s = MoonLongitudeSlot(k); s >= 0)
            out[s] = std::fabs(lon) * kMicrodegree;
        if (const int32_t s = MoonDistanceSlot(k); s >= 0)
            out[s] = (k == kMoonSignedDistanceTerm ? dist : std::fabs(dist)) * kMetreInKm;
        out[MoonLatitudeSlot(k)] = std::fabs(lat) * kMicrodegree;
    }
    // The reader refuses a slot beyond its bound, so the builder never writes one.
    for (int32_t s = 0; s < kMoonCoefficientCount; ++s) {
        if (!SlotInRange(s, out[s])) {
            *message = "slot " + std::to_string(s) + " is beyond the plausible range";
            return kMoonDataBadInput;
        }
    }
    for (int32_t s = 0; s < kMoonCoefficientCount; ++s)
        slots[s] = out[s];
    return kMoonDataOk;
}

MoonDataStatus WriteMoonDataFile(const std::string& path, const double slots[kMoonCoefficientCount])
{
    ByteWriter w;
    for (int32_t s = 0; s < kMoonCoefficientCount; ++s)
        w.F64(slots[s]);
    return WriteFileAtomically(path, w.bytes()) == kWriteOk ? kMoonDataOk : kMoonDataWriteError;
}

MoonDataStatus ReadMoonDataFile(const std::string& path, double slots[kMoonCoefficientCount])
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, &bytes))
        return kMoonDataCannotOpen;
    if (bytes.size() < static_cast<size_t>(kMoonDataFileSize))
        return kMoonDataReadError;
    double read[kMoonCoefficientCount];
    ByteReader in(bytes);
    for (int32_t s = 0; s < kMoonCoefficientCount; ++s) {
        if (!in.F64(&read[s]) || !SlotInRange(s, read[s]))
            return kMoonDataReadError;
    }
    for (int32_t s = 0; s < kMoonCoefficientCount; ++s)
        slots[s] = read[s];
    return kMoonDataOk;
}

MoonDataStatus LoadMoonCoefficients()
{
    g_moonDataLoaded = 0;
    const std::string path = FindFileNoCase(".", kMoonDataFileName);
    if (path.empty())
        return kMoonDataCannotOpen;
    const MoonDataStatus status = ReadMoonDataFile(path, kMoonCoefficients);
    g_moonDataLoaded = status == kMoonDataOk ? 1 : 0;
    // A file that is there but damaged is worth a word (the Moon is left
    // out); the next computation shows it once.
    if (status == kMoonDataReadError)
        NoteSolarMessage((std::string("Error reading file ") + kMoonDataFileName).c_str());
    return status;
}
