// Catalogue zone index: reading, the window-to-runs walk, and building.
#include "deepsky/zone_index.h"

#include <algorithm>

#include "platform/byte_io.h"
#include "platform/file_open.h"
#include "settings/chart_state.h"

namespace {

constexpr int32_t kLastZone = kZoneCount - 1;
constexpr int32_t kLastSlice = kSlicesPerZone - 1;
constexpr int32_t kEndValueIndex = kZoneValueCount - 1;   // the zone's end value
constexpr int32_t kRaUnitsPerSecond = 100;                // 0.01 s of time
constexpr int32_t kDecUnitsPerArcsec = 10;                // 0.1 arc second

int32_t Clamp(int32_t v, int32_t lo, int32_t hi)
{
    return std::min(std::max(v, lo), hi);
}

// Slice index of a window bound: truncated toward zero, then clamped.
int32_t WindowSlice(float raSeconds)
{
    return static_cast<int32_t>(raSeconds / static_cast<float>(kSliceSeconds));
}

}  // namespace

ZoneIndexStatus ReadCatalogueZoneIndex(std::FILE* file, CatalogueZoneIndex* index)
{
    uint8_t bytes[kZoneIndexBytes];
    if (file == nullptr || std::fseek(file, 0, SEEK_SET) != 0 ||
        std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
        return kZoneIndexShort;
    for (int32_t z = 0; z < kZoneCount; ++z)
        for (int32_t s = 0; s < kZoneValueCount; ++s)
            index->values[z][s] = GetI32(bytes + (z * kZoneValueCount + s) * 4);
    return kZoneIndexOk;
}

ZoneIndexStatus ReadCatalogueZoneIndexFile(const std::string& path, CatalogueZoneIndex* index)
{
    std::FILE* file = OpenFileForReading(path);
    if (file == nullptr)
        return kZoneIndexMissing;
    const ZoneIndexStatus status = ReadCatalogueZoneIndex(file, index);
    std::fclose(file);
    return status;
}

std::vector<uint8_t> EncodeCatalogueZoneIndex(const CatalogueZoneIndex& index)
{
    std::vector<uint8_t> bytes(kZoneIndexBytes);
    for (int32_t z = 0; z < kZoneCount; ++z)
        for (int32_t s = 0; s < kZoneValueCount; ++s)
            PutI32(bytes.data() + (z * kZoneValueCount + s) * 4, index.values[z][s]);
    return bytes;
}

int32_t ZoneOfDeclination(int32_t decArcsec)
{
    const int64_t zone = (static_cast<int64_t>(kZoneNorthArcsec) - decArcsec) / kZoneHeightArcsec;
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(zone, 0), kLastZone));
}

int32_t SliceOfRightAscension(double raSeconds)
{
    if (!(raSeconds > 0.0))
        return 0;
    if (raSeconds >= static_cast<double>(kSliceSeconds) * kSlicesPerZone)
        return kLastSlice;
    return Clamp(static_cast<int32_t>(raSeconds / kSliceSeconds), 0, kLastSlice);
}

ZoneWindow CurrentChartZoneWindow()
{
    ZoneWindow w;
    w.raMin = ChartState.visibleRaMin;
    w.raMax = ChartState.visibleRaMax;
    w.decMin = ChartState.visibleDecMin;
    w.decMax = ChartState.visibleDecMax;
    w.pole = g_visiblePole;
    return w;
}

void ZoneRangeOfWindow(const ZoneWindow& window, int32_t* firstZone, int32_t* lastZone)
{
    *firstZone = ZoneOfDeclination(window.decMax);
    *lastZone = ZoneOfDeclination(window.decMin);
}

int32_t SliceRunsOfWindow(const ZoneWindow& window, ZoneSliceRun runs[2])
{
    if (window.pole != 0) {
        runs[0] = ZoneSliceRun{0, kEndValueIndex};
        return 1;
    }
    const int32_t startIndex = Clamp(WindowSlice(window.raMin), 0, kLastSlice);
    const int32_t endIndex = Clamp(WindowSlice(window.raMax) + 1, 0, kEndValueIndex);
    if (window.raMin > window.raMax) {
        runs[0] = ZoneSliceRun{startIndex, kEndValueIndex};
        runs[1] = ZoneSliceRun{0, endIndex};
        return 2;
    }
    runs[0] = ZoneSliceRun{startIndex, endIndex};
    return 1;
}

void RecordsOfRun(const CatalogueZoneIndex& index, int32_t zone, const ZoneSliceRun& run,
                  int32_t recordSize, int32_t tableCount, int32_t* firstRecord,
                  int32_t* recordCount)
{
    *firstRecord = 0;
    *recordCount = 0;
    if (zone < 0 || zone > kLastZone || recordSize <= 0 || tableCount <= 0 ||
        run.startIndex < 0 || run.endIndex > kEndValueIndex || run.startIndex > run.endIndex)
        return;
    // The header is trusted by nobody: both values are clamped into the
    // records actually present before any count is derived from them.
    const int64_t tableEnd = kZoneIndexBytes + static_cast<int64_t>(tableCount) * recordSize;
    const int64_t a = std::clamp<int64_t>(index.values[zone][run.startIndex], kZoneIndexBytes, tableEnd);
    const int64_t b = std::clamp<int64_t>(index.values[zone][run.endIndex], kZoneIndexBytes, tableEnd);
    const int64_t first = (a - kZoneIndexBytes) / recordSize;
    int64_t count = b > a ? (b - a) / recordSize : 0;
    if (first >= tableCount)
        return;
    if (first + count - 1 >= tableCount)
        count = tableCount - first;
    *firstRecord = static_cast<int32_t>(first);
    *recordCount = static_cast<int32_t>(count);
}

bool ZoneOrderLess(const ZoneSortKey& a, const ZoneSortKey& b)
{
    const int32_t za = ZoneOfDeclination(a.dec / kDecUnitsPerArcsec);
    const int32_t zb = ZoneOfDeclination(b.dec / kDecUnitsPerArcsec);
    if (za != zb)
        return za < zb;
    return a.ra < b.ra;
}

CatalogueZoneIndex BuildCatalogueZoneIndex(const std::vector<ZoneSortKey>& sortedKeys,
                                           int32_t recordSize)
{
    CatalogueZoneIndex index;
    const int64_t count = static_cast<int64_t>(sortedKeys.size());
    int64_t i = 0;   // next record not yet placed
    for (int32_t z = 0; z < kZoneCount; ++z) {
        for (int32_t s = 0; s < kZoneValueCount; ++s) {
            // Skip the records of this zone lying in slices before s.
            while (i < count) {
                const ZoneSortKey& k = sortedKeys[static_cast<size_t>(i)];
                if (ZoneOfDeclination(k.dec / kDecUnitsPerArcsec) != z)
                    break;
                if (s < kSlicesPerZone &&
                    SliceOfRightAscension(static_cast<double>(k.ra) / kRaUnitsPerSecond) >= s)
                    break;
                ++i;
            }
            index.values[z][s] = static_cast<int32_t>(kZoneIndexBytes + i * recordSize);
        }
    }
    return index;
}
