// The catalogue zone index: the fixed header of every large position-sorted
// catalogue file (dsodata.bin, macdata.bin and the star position files).
//
// The sky is cut into 18 declination zones of 10 degrees (zone 0 from +90 down
// to just above +80, the northern edge belonging to the zone) and each zone
// into 96 right-ascension slices of 15 minutes of time. The header gives, for
// every zone z and slice s, the byte offset of the first record of zone z whose
// slice is s or later, and as a 97th value the offset just past the zone's last
// record. Records follow the header, all of one size, ordered by zone and
// inside a zone by increasing right ascension.
//
// Header layout, 6984 bytes at offset 0, little-endian:
//   offset                size  type   field
//   (z x 97 + s) x 4      4     int32  offset of the first record of zone z with slice >= s (s 0-95)
//   (z x 97 + 96) x 4     4     int32  offset just past the last record of zone z
// for z = 0..17. Record n of the file lies at 6984 + n x record size.
//
// Units: record positions are int32 right ascension in 0.01 s of time and int32
// declination in 0.1 arc second; zone and window tests use whole arc seconds
// (declination / 10) and seconds of time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline constexpr int32_t kZoneCount = 18;          // declination zones of 10 degrees
inline constexpr int32_t kSlicesPerZone = 96;      // right-ascension slices of 15 minutes
inline constexpr int32_t kZoneValueCount = 97;     // values per zone: 96 slice starts and the end
inline constexpr int32_t kZoneIndexBytes = 6984;   // 18 x 97 x 4
inline constexpr int32_t kZoneNorthArcsec = 324000;  // +90 degrees, arc seconds
inline constexpr int32_t kZoneHeightArcsec = 36000;  // 10 degrees, arc seconds
inline constexpr int32_t kSliceSeconds = 900;        // 15 minutes of time, seconds

// The header as held in memory.
struct CatalogueZoneIndex {
    int32_t values[kZoneCount][kZoneValueCount] = {};  // byte offsets in the file
};

enum ZoneIndexStatus : int {
    kZoneIndexOk = 0,
    kZoneIndexMissing = 1,   // the file cannot be opened
    kZoneIndexShort = 2,     // fewer than 6984 bytes could be read
};

// Reads the 6984-byte header from an open stream positioned anywhere; the
// stream is left just after the header. kZoneIndexOk or kZoneIndexShort.
[[nodiscard]] ZoneIndexStatus ReadCatalogueZoneIndex(std::FILE* file, CatalogueZoneIndex* index);

// Opens path and reads its header. A missing file or a short header is the
// catalogue's absence for every reader.
[[nodiscard]] ZoneIndexStatus ReadCatalogueZoneIndexFile(const std::string& path,
                                                         CatalogueZoneIndex* index);

// The header as its 6984 bytes.
std::vector<uint8_t> EncodeCatalogueZoneIndex(const CatalogueZoneIndex& index);

// Zone 0-17 of a declination in whole arc seconds: (324000 - dec) / 36000,
// clamped to 0..17 (the clamp only matters for values beyond the poles).
int32_t ZoneOfDeclination(int32_t decArcsec);

// Slice 0-95 of a right ascension in seconds of time, truncated and clamped.
int32_t SliceOfRightAscension(double raSeconds);

// A contiguous run of one zone: header value indexes startIndex (0-95) and
// endIndex (1-96), the run's records lying from value[startIndex] up to
// value[endIndex].
struct ZoneSliceRun {
    int32_t startIndex = 0;
    int32_t endIndex = 0;
};

// The chart window as the runs see it.
struct ZoneWindow {
    float raMin = 0.0f;        // seconds of time; greater than raMax when the window wraps 0h
    float raMax = 86400.0f;    // seconds of time
    int32_t decMin = -323997;  // arc seconds
    int32_t decMax = 323997;   // arc seconds
    int32_t pole = 0;          // non-zero: a pole is inside the plot
};

// The window of the chart being drawn (ChartState.visibleRa/Dec and g_visiblePole).
ZoneWindow CurrentChartZoneWindow();

// First and last zone (both included) that the window touches.
void ZoneRangeOfWindow(const ZoneWindow& window, int32_t* firstZone, int32_t* lastZone);

// The slice runs of one zone for the window: one run, or two when the window
// wraps through 0h. Returns the number of runs written into runs[0..1].
int32_t SliceRunsOfWindow(const ZoneWindow& window, ZoneSliceRun runs[2]);

// Records of a run: the first record number and the count, for records of
// recordSize bytes of which tableCount exist. Header values are not trusted:
// a value before the first record or past the table is clamped into it, a run
// whose end lies before its start holds no records, and the last record of a
// run is cut to the table's last record.
void RecordsOfRun(const CatalogueZoneIndex& index, int32_t zone, const ZoneSliceRun& run,
                  int32_t recordSize, int32_t tableCount, int32_t* firstRecord,
                  int32_t* recordCount);

// One record's place, as a writer sorts and indexes it.
struct ZoneSortKey {
    int32_t ra = 0;    // 0.01 s of time
    int32_t dec = 0;   // 0.1 arc second
};

// True when a comes before b in file order (zone, then right ascension).
bool ZoneOrderLess(const ZoneSortKey& a, const ZoneSortKey& b);

// Builds the header for records already in file order (ZoneOrderLess) of
// recordSize bytes each, written right after the header.
CatalogueZoneIndex BuildCatalogueZoneIndex(const std::vector<ZoneSortKey>& sortedKeys,
                                           int32_t recordSize);
