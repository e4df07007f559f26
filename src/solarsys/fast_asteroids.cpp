// The fastest or brightest asteroids and fastmagroid.tmp.
#include "solarsys/fast_asteroids.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "chart/coord_utils.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/text_codec.h"
#include "settings/stored_settings.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/minor_body.h"
#include "solarsys/solar_messages.h"
#include "solarsys/vsop87.h"

// The list shared by search, file and dialog. A search empties it first and leaves it sorted best
// first; a load replaces it only when the whole file is valid.
FastAsteroidEntry g_fastAsteroidTable[kFastAsteroidEntries];

namespace {

constexpr double kMinutesPerDay = 1440.0;

struct Place {
    float ra = 0.0f;
    int32_t dec = 0;
    float magnitude = 0.0f;
};

// The Sun vector must belong to the same jd, and the elements must already refer to equinox 2000,
// because the vector is J2000. False means no place could be computed. Distance, illumination and
// elongation are required outputs that are dropped here.
bool PlaceOf(const AsteroidElements& e, double jd, const double sun[3], Place* p)
{
    double a = 0, b = 0, c = 0, A = 0, B = 0, C = 0, r = 0;
    ComputeOrbitEquatorialConstants(e.node, e.i, &a, &b, &c, &A, &B, &C);
    float distance = 0.0f;
    uint8_t illuminated = 0;
    int16_t elongation = 0;
    return ComputeMinorBodyPosition(kMinorAsteroid, a, b, c, A, B, C, jd, sun[0], sun[1], sun[2], nullptr, &e,
                                    &distance, &r, &illuminated, &elongation, &p->magnitude, &p->ra, &p->dec) != 0;
}

}  // namespace

std::vector<uint8_t> EncodeFastAsteroidTable(const FastAsteroidEntry table[kFastAsteroidEntries])
{
    std::vector<uint8_t> bytes(kFastAsteroidFileBytes, 0);
    for (int32_t k = 0; k < kFastAsteroidEntries; ++k) {
        uint8_t* p = bytes.data() + static_cast<size_t>(k) * kFastAsteroidEntryBytes;
        // The zero fill leaves byte 18 as the terminator that decoding insists on. The numbers
        // follow unaligned from byte 19 and end at byte 39, so they go through the Put functions
        // rather than a copy of the struct.
        std::memcpy(p, table[k].name, 18);
        PutI32(p + 19, table[k].number);
        PutI32(p + 23, table[k].index);
        PutF32(p + 27, table[k].magnitude);
        PutF32(p + 31, table[k].altitude);
        PutF32(p + 35, table[k].speed);
    }
    return bytes;
}

bool DecodeFastAsteroidTable(const std::vector<uint8_t>& bytes, FastAsteroidEntry table[kFastAsteroidEntries])
{
    if (bytes.size() != static_cast<size_t>(kFastAsteroidFileBytes))
        return false;
    // Decoding goes into a local table first, so a bad entry late in the file cannot leave the
    // shared table half replaced.
    FastAsteroidEntry decoded[kFastAsteroidEntries];
    for (int32_t k = 0; k < kFastAsteroidEntries; ++k) {
        const uint8_t* p = bytes.data() + static_cast<size_t>(k) * kFastAsteroidEntryBytes;
        // The name must end within its 19 bytes, or later string reads would run past the field.
        if (std::memchr(p, 0, 19) == nullptr)
            return false;
        FastAsteroidEntry& e = decoded[k];
        std::memcpy(e.name, p, 19);
        e.number = GetI32(p + 19);
        e.index = GetI32(p + 23);
        e.magnitude = GetF32(p + 27);
        e.altitude = GetF32(p + 31);
        e.speed = GetF32(p + 35);
        // An index of -1 is accepted, anything lower is not. One infinite or NaN value rejects the
        // whole file.
        if (e.index < -1 || !std::isfinite(e.magnitude) || !std::isfinite(e.speed) || !std::isfinite(e.altitude))
            return false;
    }
    std::copy(decoded, decoded + kFastAsteroidEntries, table);
    return true;
}

bool LoadFastAsteroidTable()
{
    const std::string path = FindFileNoCase(".", kFastAsteroidFileName);
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr)
        return false;
    // One byte more than a valid file is asked for. A longer file then gives a size that decoding
    // refuses, instead of being cut to a length that looks right.
    std::vector<uint8_t> bytes(kFastAsteroidFileBytes + 1);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return DecodeFastAsteroidTable(bytes, g_fastAsteroidTable);
}

FastSearchStatus FindFastestOrBrightestAsteroids(double jd, const FastAsteroidSearch& s)
{
    // Emptied before the checks, so an early return leaves no entries of an older search in
    // memory. Those returns also come before the write, so the stored file is not touched.
    for (FastAsteroidEntry& e : g_fastAsteroidTable)
        e = FastAsteroidEntry{};
    // Written as a negated comparison so that NaN is refused along with 0 and negative intervals.
    if (!(s.intervalMinutes > 0.0))
        return kFastSearchBadInterval;
    if (g_asteroidFileLayout < 1 || g_asteroidFileLayout > 3 || g_asteroidRecordLength == 0) {
        NoteSolarMessage("Asteroid file is not valid.");
        ShowPendingSolarMessage();
        return kFastSearchNoFile;
    }
    const std::string path = SelectedAsteroidElementPath();
    std::FILE* in = OpenFileForReading(path);
    if (in == nullptr) {
        char text[600];
        std::snprintf(text, sizeof text, "Error opening file %s.", PathToCp1252Text(path).c_str());
        NoteSolarMessage(text);
        ShowPendingSolarMessage();
        return kFastSearchNoFile;
    }
    // 30 minutes gives 30 / 1440, about 0.0208 of a day.
    const double later = jd + s.intervalMinutes / kMinutesPerDay;
    double sunNow[3] = {};
    double sunLater[3] = {};
    // The two Sun vectors depend only on the times, so they are computed once and used for all
    // records.
    const bool sun = ComputeSunVectorJ2000(jd, &sunNow[0], &sunNow[1], &sunNow[2]) != 0 &&
                     ComputeSunVectorJ2000(later, &sunLater[0], &sunLater[1], &sunLater[2]) != 0;
    const int32_t count = AsteroidSelectionCount();
    if (g_asteroidRunHooks.progressOpen)
        g_asteroidRunHooks.progressOpen("Computing Asteroid Positions");
    // The entry a better asteroid replaces: the faintest, or the slowest.
    int32_t worst = 0;
    // The starting limits let the first candidates in: a speed of 0 beats -1, and ordinary
    // magnitudes are below 999.9.
    float threshold = s.fastest != 0 ? -1.0f : 999.9f;
    FastSearchStatus status = kFastSearchDone;
    // Each record: true to go on to the next.
    const auto visit = [&](std::string_view line, int32_t n) {
        AsteroidElements e;
        if (ParseAsteroidElementLine(line, g_asteroidFileLayout, &e) == 0)
            return true;
        // Elements of equinox 1950, for example, are turned to 2000 before a place is computed.
        // The cast drops the fraction, so 2000.5 is left as it is.
        if (static_cast<int32_t>(e.equinox) != 2000)
            PrecessOrbitalElements(&e.i, &e.node, &e.omega, e.equinox, 2000.0f);
        Place now;
        Place then;
        if (!PlaceOf(e, later, sunLater, &then) || !PlaceOf(e, jd, sunNow, &now))
            return true;
        float azimuth = 0.0f;
        float altitude = 0.0f;
        SkyToHorizontal(now.ra, now.dec, jd, &azimuth, &altitude);
        // The altitude is the one at the start time, not at the end of the interval.
        if (s.altitudeTest != 0 && altitude < s.minAltitude)
            return true;
        float separation = 0.0f;
        AngularSeparation(now.ra, static_cast<float>(now.dec), then.ra, static_cast<float>(then.dec), &separation);
        // Speed is the separation of the two places per minute: a separation of 15 over 30 minutes
        // gives 0.5.
        const float speed = static_cast<float>(separation / s.intervalMinutes);
        bool admit = false;
        if (s.fastest == 0) {
            // The faintest limit plays no part in this mode. A magnitude of 0 or below is not
            // admitted.
            admit = now.magnitude > 0.0f && now.magnitude < threshold;
        } else {
            if (now.magnitude < 0.0f || now.magnitude > s.faintest)
                return true;
            // The comparison is strict, so of two equal speeds the one met first keeps its entry.
            admit = speed > threshold;
        }
        if (!admit)
            return true;
        FastAsteroidEntry& slot = g_fastAsteroidTable[worst];
        // Clearing 19 bytes and copying 18 keeps the name terminated.
        std::memset(slot.name, 0, sizeof slot.name);
        std::memcpy(slot.name, e.name, 18);
        slot.number = e.number;
        slot.index = n;
        slot.magnitude = now.magnitude;
        slot.altitude = altitude;
        slot.speed = speed;
        // Finds the next entry to give up, starting from a limit that real values beat. For speeds
        // 5, 2 and 9 the limit goes from 99999.9 to 5 to 2, so entry 1 is next and a newcomer must
        // be faster than 2.
        threshold = s.fastest != 0 ? 99999.9f : -1.0f;
        for (int32_t t = 0; t < kFastAsteroidEntries; ++t) {
            const FastAsteroidEntry& x = g_fastAsteroidTable[t];
            if (s.fastest != 0 ? x.speed < threshold : x.magnitude > threshold) {
                threshold = s.fastest != 0 ? x.speed : x.magnitude;
                worst = t;
            }
        }
        return true;
    };
    // Without both Sun vectors the scan is skipped, and the empty table is still written below.
    if (sun) {
        bool cancelled = false;
        (void)ScanAsteroidElementRecords(in, g_asteroidRecordLength, count, count, visit, &cancelled);
        // Cancelling keeps what was found so far: it is sorted and written like a complete list.
        if (cancelled)
            status = kFastSearchCancelled;
    }
    std::fclose(in);
    if (g_asteroidRunHooks.progressClose)
        g_asteroidRunHooks.progressClose();
    // The scan leaves entries in the order they were replaced, so the best are brought to the
    // front here. Equal values keep their relative order.
    std::stable_sort(g_fastAsteroidTable, g_fastAsteroidTable + kFastAsteroidEntries,
                     [&s](const FastAsteroidEntry& x, const FastAsteroidEntry& y) {
                         return s.fastest != 0 ? x.speed > y.speed : x.magnitude < y.magnitude;
                     });
    if (!sun)
        NoteSolarMessage("Asteroid positions could not be computed: the planetary series is missing.");
    // A failed write adds a message but does not change the status; the table in memory can still
    // be listed.
    if (WriteFileAtomically(kFastAsteroidFileName, EncodeFastAsteroidTable(g_fastAsteroidTable), kScratch) != kWriteOk) {
        char text[600];
        std::snprintf(text, sizeof text, "Error writing file %s", kFastAsteroidFileName);
        NoteSolarMessage(text);
    }
    // Messages noted above are shown here, after the progress display has closed.
    ShowPendingSolarMessage();
    return status;
}
