// PLANETS.NDX and PLANETS.BIN: the VSOP87 planetary series.
//
// PLANETS.NDX: nine 72-byte records, one per body, addressed by record
// number (offset = record x 72). Little-endian:
//
//   offset        size  type   field
//   4 x k         2     int16  first term index of series k (k = 0..17)
//   4 x k + 2     2     int16  term count of series k
//
// The 18 series of a record, in order: longitude L for t^0 .. t^5, latitude B
// for t^0 .. t^5, radius vector R for t^0 .. t^5. They lie one after another
// in PLANETS.BIN from the first series' first term index on, each as long as
// its count; only that first index is read. The other 17 first-index fields
// are written as 0 (in record order the later ones would pass 32767).
//
//   record  body     frame of the series
//   0       Earth    ecliptic and equinox J2000 (VSOP87 B)
//   1       Mercury  ecliptic and equinox of the date (VSOP87 D, also below)
//   2       Venus
//   3       Earth
//   4       Mars
//   5       Jupiter
//   6       Saturn
//   7       Uranus
//   8       Neptune
//
// PLANETS.BIN: 24-byte terms addressed by term index (offset = index x 24):
//
//   offset  size  type     field
//   0       8     float64  A  amplitude (radians for L and B, au for R)
//   8       8     float64  B  phase, radians
//   16      8     float64  C  frequency, radians per Julian millennium
//
// A series' value is the sum of A cos(B + C t), t in Julian millennia from
// J2000. The data builder writes both files with WritePlanetSeriesFiles; the
// program reads them once with LoadPlanetSeries and keeps them in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kPlanetIndexFileName[] = "PLANETS.NDX";
inline constexpr char kPlanetTermFileName[] = "PLANETS.BIN";
inline constexpr int32_t kPlanetIndexRecordSize = 72;   // bytes
inline constexpr int32_t kPlanetTermSize = 24;          // bytes
inline constexpr int32_t kPlanetSeriesPerRecord = 18;   // L, B, R for powers 0..5
inline constexpr int32_t kPlanetSeriesRecords = 9;      // records 0..8

// Record numbers of the index.
enum PlanetSeriesRecord : int32_t {
    kSeriesEarthJ2000 = 0,
    kSeriesMercury = 1,
    kSeriesVenus = 2,
    kSeriesEarth = 3,
    kSeriesMars = 4,
    kSeriesJupiter = 5,
    kSeriesSaturn = 6,
    kSeriesUranus = 7,
    kSeriesNeptune = 8,
};

struct Vsop87Term {
    double a = 0.0;   // amplitude
    double b = 0.0;   // phase, radians
    double c = 0.0;   // frequency, radians per Julian millennium
};

// One body's 18 series, as the writer takes them.
struct PlanetSeriesBody {
    std::vector<Vsop87Term> series[kPlanetSeriesPerRecord];
};

// The two files in memory: for each record its first term index and the
// total of its 18 counts (the split into series is kept as counts).
struct PlanetSeriesTable {
    int32_t first[kPlanetSeriesRecords] = {};
    int32_t counts[kPlanetSeriesRecords][kPlanetSeriesPerRecord] = {};
    std::vector<Vsop87Term> terms;
    // The same terms as three arrays, for the evaluator's loops over a
    // record (the compiler runs them several terms at a time).
    std::vector<double> amplitude;
    std::vector<double> phase;
    std::vector<double> frequency;
};

enum PlanetSeriesStatus : int {
    kPlanetSeriesOk = 0,
    kPlanetSeriesCannotOpen = 1,   // a file is missing or cannot be opened
    kPlanetSeriesReadError = 2,    // a file is short, or an index or term is out of range
    kPlanetSeriesWriteError = 3,   // a file could not be written or replaced
    kPlanetSeriesBadInput = 6,     // writer: a term not finite, or an index beyond int16
};

// Writes both files (each as a whole new file). bodies holds records 0..8
// in order. Refuses, writing nothing, when a term is not finite or a first
// index or count does not fit an int16. Returns kPlanetSeriesOk,
// kPlanetSeriesBadInput or kPlanetSeriesWriteError.
[[nodiscard]] PlanetSeriesStatus WritePlanetSeriesFiles(const std::string& indexPath,
                                                        const std::string& termPath,
                                                        const std::vector<PlanetSeriesBody>& bodies);

// Reads both files into table. Every record's terms must lie inside the term
// file and every term must be finite. Returns kPlanetSeriesOk,
// kPlanetSeriesCannotOpen (which file: *failedFile, the bare name) or
// kPlanetSeriesReadError (which file is damaged: *failedFile; a term file
// too short for an index that lays its records one after another is named,
// not the index).
[[nodiscard]] PlanetSeriesStatus ReadPlanetSeriesFiles(const std::string& indexPath,
                                                       const std::string& termPath,
                                                       PlanetSeriesTable* table,
                                                       std::string* failedFile);

// The series kept in memory for the whole run.
extern PlanetSeriesTable g_planetSeries;
extern int32_t g_planetSeriesLoaded;   // 1 once g_planetSeries holds both files

// Loads PLANETS.NDX and PLANETS.BIN from the program folder (names compared
// without regard to case) into g_planetSeries, unless already loaded. On a
// failure notes "Error opening file " or "Error reading file " with the file's
// name (solar_messages.h) and leaves g_planetSeriesLoaded 0, so the next call
// tries again. Returns the status of the read.
[[nodiscard]] PlanetSeriesStatus LoadPlanetSeries();

// Forgets the series (the next evaluation loads them again).
void FreePlanetSeries();
