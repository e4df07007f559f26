// Uranometria pages, Sky Atlas 2000 charts and POSS plates.
#include "chart/atlas_pages.h"

#include <cstdio>

#include "chart/program_file_watch.h"
#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_open.h"
#include "settings/global_params.h"

namespace {

constexpr float kDaySeconds = 86400.0f;
constexpr int32_t kDayMinutes = 1440;

float WrapRa(float ra)
{
    if (ra >= kDaySeconds)
        ra -= kDaySeconds;
    if (ra < 0.0f)
        ra += kDaySeconds;
    // A value just below 0 can round up to exactly 86400 when a day is added.
    return ra >= kDaySeconds ? 0.0f : ra;
}

// A declination band of the page tables: bands apply from low (inclusive)
// upward to the next band's low.
struct UranometriaBand {
    int32_t low;      // arc minutes, inclusive
    int32_t offset;   // minutes of right ascension
    int32_t period;   // minutes of right ascension per page
    int32_t base;     // first page (first edition) or last page (second edition)
};

// First edition, bands between the polar caps (b >= 5100: pages 1 and 2;
// b <= -5100: pages 473 and 472). The lowest band is open below at -5100.
constexpr UranometriaBand kFirstEdition[] = {
    {4380, 60, 120, 3},    {3660, 36, 72, 15},    {3000, 30, 60, 35},    {2340, 24, 48, 59},
    {1680, 20, 40, 89},    {1020, 16, 32, 125},   {300, 16, 32, 170},    {-300, 16, 32, 215},
    {-1020, 16, 32, 260},  {-1680, 16, 32, 305},  {-2340, 20, 40, 350},  {-3000, 24, 48, 386},
    {-3660, 30, 60, 416},  {-4320, 36, 72, 440},  {-5100, 60, 120, 460},
};
constexpr int32_t kFirstEditionCap = 5100;

// Second edition: page = base - k (caps b >= 5070: 1R; b <= -5070: 220R).
constexpr UranometriaBand kSecondEdition[] = {
    {4410, 140, 240, 7},   {3750, 72, 144, 17},   {3090, 52, 120, 29},   {2430, 48, 96, 44},
    {1770, 40, 80, 62},    {1050, 40, 80, 80},    {330, 36, 72, 100},    {-330, 36, 72, 120},
    {-1050, 40, 80, 140},  {-1770, 40, 80, 158},  {-2430, 40, 80, 176},  {-3090, 48, 96, 191},
    {-3750, 52, 120, 203}, {-4410, 72, 144, 213}, {-5070, 140, 240, 219},
};
constexpr int32_t kSecondEditionCap = 5070;

int32_t IntoDay(int32_t minutes)
{
    if (minutes < 0)
        minutes += kDayMinutes;
    else if (minutes >= kDayMinutes)
        minutes -= kDayMinutes;
    return minutes;
}

template <size_t N>
const UranometriaBand* BandFor(const UranometriaBand (&bands)[N], int32_t b)
{
    for (const UranometriaBand& band : bands) {
        if (b >= band.low)
            return &band;
    }
    return &bands[N - 1];
}

// poss.bin as read last: the readout strip asks for the plate on every
// pointer move, so the table is read once and again only when the file
// changes.
ProgramFileWatch g_possWatch(kPossFileName);
std::vector<PossPlateRecord> g_possPlates;

const std::vector<PossPlateRecord>& PossPlateTable()
{
    if (!g_possWatch.Changed())
        return g_possPlates;
    g_possPlates.clear();
    std::FILE* f = OpenFileForReading(g_possWatch.path());
    if (f == nullptr)
        return g_possPlates;
    std::vector<uint8_t> bytes(static_cast<size_t>(kPossRecordBytes) * kPossMaxRecords);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    const size_t n = got / kPossRecordBytes;
    g_possPlates.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = bytes.data() + i * kPossRecordBytes;
        PossPlateRecord r;
        r.plate = GetI16(p);
        r.raLow = GetF32(p + 2);
        r.raHigh = GetF32(p + 6);
        r.decLow = GetI32(p + 10);
        r.decHigh = GetI32(p + 14);
        g_possPlates.push_back(r);
    }
    return g_possPlates;
}

}  // namespace

void FindUranometriaChartEdition(float ra, int dec, int32_t edition, char* page)
{
    ra = WrapRa(ra);
    const int32_t b = dec / 60;
    const auto h = static_cast<int32_t>(ra / 3600.0f);
    const int32_t m = (static_cast<int32_t>(ra) % 3600) / 60;
    const int32_t t = 60 * h + m;
    if (edition == kUranometriaSecond) {
        if (b >= kSecondEditionCap) {
            std::snprintf(page, kUranometriaPageBytes, "1R");
            return;
        }
        if (b <= -kSecondEditionCap) {
            std::snprintf(page, kUranometriaPageBytes, "220R");
            return;
        }
        const UranometriaBand* band = BandFor(kSecondEdition, b);
        const int32_t a = IntoDay(t - band->offset);
        const int32_t k = a / band->period;
        const char half = (a % band->period > band->period / 2) ? 'L' : 'R';
        std::snprintf(page, kUranometriaPageBytes, "%d%c", band->base - k, half);
        return;
    }
    if (b >= kFirstEditionCap) {
        std::snprintf(page, kUranometriaPageBytes, "%d", h < 12 ? 1 : 2);
        return;
    }
    if (b <= -kFirstEditionCap) {
        std::snprintf(page, kUranometriaPageBytes, "%d", h < 12 ? 473 : 472);
        return;
    }
    const UranometriaBand* band = BandFor(kFirstEdition, b);
    const int32_t a = IntoDay(t + band->offset);
    std::snprintf(page, kUranometriaPageBytes, "%d", band->base + a / band->period);
}

void FindUranometriaChart(float ra, int dec, char* page)
{
    FindUranometriaChartEdition(ra, dec, GlobalParams.uranometriaEdition, page);
}

void FindSkyAtlasChart(float ra, int dec, int* chart)
{
    ra = WrapRa(ra);
    const int32_t d = dec / 3600;
    const auto h = static_cast<int32_t>(ra / 3600.0f);
    if (d >= 50)
        *chart = h / 8 + 1;
    else if (d >= 20)
        *chart = h / 4 + 4;
    else if (d >= -20)
        *chart = h / 3 + 10;
    else if (d >= -50)
        *chart = h / 4 + 18;
    else
        *chart = h / 8 + 24;
}

int16_t FindPossPlate(float ra, int dec)
{
    for (const PossPlateRecord& r : PossPlateTable()) {
        if (r.decLow < dec && dec < r.decHigh && r.raLow < ra && ra < r.raHigh)
            return r.plate;
    }
    return 0;
}

bool WritePossPlates(const std::string& path, const std::vector<PossPlateRecord>& plates)
{
    if (plates.size() > static_cast<size_t>(kPossMaxRecords))
        return false;
    ByteWriter out;
    for (const PossPlateRecord& r : plates) {
        out.I16(r.plate);
        out.F32(r.raLow);
        out.F32(r.raHigh);
        out.I32(r.decLow);
        out.I32(r.decHigh);
    }
    const bool written = WriteFileAtomically(path, out.bytes()) == kWriteOk;
    g_possWatch.Forget();
    return written;
}
