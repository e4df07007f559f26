// Reader and writer of PLANETS.NDX and PLANETS.BIN.
#include "solarsys/planet_series_file.h"

#include <cmath>
#include <limits>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/file_lookup.h"
#include "solarsys/solar_messages.h"

// Stores the planets' cosine terms as an index file and a term file, and loads them back into one
// table shared by the program. The writer checks and encodes everything in memory before it
// touches a file; the reader decodes into a local table and hands it over only when both files
// have passed. LoadPlanetSeries locates the files, runs the reader once and sets
// g_planetSeriesLoaded on success. FreePlanetSeries undoes this, so a later load reads the files
// again.
PlanetSeriesTable g_planetSeries{};
int32_t g_planetSeriesLoaded = 0;

namespace {

constexpr int32_t kInt16Max = std::numeric_limits<int16_t>::max();

}  // namespace

PlanetSeriesStatus WritePlanetSeriesFiles(const std::string& indexPath, const std::string& termPath,
                                          const std::vector<PlanetSeriesBody>& bodies)
{
    ByteWriter index;
    ByteWriter terms;
    int64_t next = 0;
    for (const PlanetSeriesBody& body : bodies) {
        // Tested where a body starts, since only that index is stored. A body starting at 32000
        // with 1000 terms is accepted, but another body after it would start at 33000 and is
        // refused.
        if (next > kInt16Max)
            return kPlanetSeriesBadInput;
        for (int k = 0; k < kPlanetSeriesPerRecord; ++k) {
            const std::vector<Vsop87Term>& series = body.series[k];
            if (static_cast<int64_t>(series.size()) > kInt16Max)
                return kPlanetSeriesBadInput;
            // Only the first series' index is ever read; the later ones would
            // overflow an int16 in the later records, so all are written as 0.
            index.I16(k == 0 ? static_cast<int16_t>(next) : 0);
            index.I16(static_cast<int16_t>(series.size()));
            for (const Vsop87Term& t : series) {
                if (!std::isfinite(t.a) || !std::isfinite(t.b) || !std::isfinite(t.c))
                    return kPlanetSeriesBadInput;
                terms.F64(t.a);
                terms.F64(t.b);
                terms.F64(t.c);
            }
            next += static_cast<int64_t>(series.size());
        }
    }
    // The terms go first; if that write fails, the index file is not touched.
    if (WriteFileAtomically(termPath, terms.bytes()) != kWriteOk ||
        WriteFileAtomically(indexPath, index.bytes()) != kWriteOk)
        return kPlanetSeriesWriteError;
    return kPlanetSeriesOk;
}

PlanetSeriesStatus ReadPlanetSeriesFiles(const std::string& indexPath, const std::string& termPath,
                                         PlanetSeriesTable* table, std::string* failedFile)
{
    std::vector<uint8_t> indexBytes;
    if (!ReadWholeFile(indexPath, &indexBytes)) {
        *failedFile = kPlanetIndexFileName;
        return kPlanetSeriesCannotOpen;
    }
    std::vector<uint8_t> termBytes;
    if (!ReadWholeFile(termPath, &termBytes)) {
        *failedFile = kPlanetTermFileName;
        return kPlanetSeriesCannotOpen;
    }
    *failedFile = kPlanetIndexFileName;
    if (indexBytes.size() < static_cast<size_t>(kPlanetSeriesRecords * kPlanetIndexRecordSize))
        return kPlanetSeriesReadError;
    // The division drops an incomplete term at the end of the file.
    const int64_t termCount = static_cast<int64_t>(termBytes.size() / kPlanetTermSize);
    PlanetSeriesTable read;
    ByteReader in(indexBytes);
    // The writer lays the records one after another from term 0. When the
    // index does so too, a record that runs past the end of the term file
    // means the term file is short; otherwise the index is the damaged one.
    bool chained = true;
    // The index at which a chained record must start: if record 0 starts at 0 and has 500 terms,
    // record 1 must start at 500.
    int64_t next = 0;
    bool overrun = false;
    for (int r = 0; r < kPlanetSeriesRecords; ++r) {
        int64_t total = 0;
        for (int k = 0; k < kPlanetSeriesPerRecord; ++k) {
            int16_t first = 0;
            int16_t count = 0;
            if (!in.I16(&first) || !in.I16(&count) || count < 0)
                return kPlanetSeriesReadError;
            // The other first-index fields are still read, to move the reader on to the next
            // count, but their values are ignored.
            if (k == 0)
                read.first[r] = first;
            read.counts[r][k] = count;
            total += count;
        }
        if (read.first[r] < 0)
            return kPlanetSeriesReadError;
        chained = chained && read.first[r] == next;
        next = read.first[r] + total;
        // Only noted here, because which file to blame depends on whether all the records chain.
        overrun = overrun || read.first[r] + total > termCount;
    }
    *failedFile = kPlanetTermFileName;
    if (overrun) {
        // With gaps or overlaps between records the index itself is suspect, so it is named
        // instead of the term file.
        if (!chained)
            *failedFile = kPlanetIndexFileName;
        return kPlanetSeriesReadError;
    }
    read.terms.resize(static_cast<size_t>(termCount));
    ByteReader termIn(termBytes);
    for (Vsop87Term& t : read.terms) {
        if (!termIn.F64(&t.a) || !termIn.F64(&t.b) || !termIn.F64(&t.c) || !std::isfinite(t.a) ||
            !std::isfinite(t.b) || !std::isfinite(t.c))
            return kPlanetSeriesReadError;
    }
    // The three arrays keep the order of terms, so one term index, and each record's first and
    // counts, apply to all of them.
    read.amplitude.reserve(read.terms.size());
    read.phase.reserve(read.terms.size());
    read.frequency.reserve(read.terms.size());
    for (const Vsop87Term& t : read.terms) {
        read.amplitude.push_back(t.a);
        read.phase.push_back(t.b);
        read.frequency.push_back(t.c);
    }
    // Reached only after every check; an earlier return leaves the caller's table as it was.
    failedFile->clear();
    *table = std::move(read);
    return kPlanetSeriesOk;
}

PlanetSeriesStatus LoadPlanetSeries()
{
    if (g_planetSeriesLoaded)
        return kPlanetSeriesOk;
    const std::string indexPath = FindFileNoCase(".", kPlanetIndexFileName);
    const std::string termPath = FindFileNoCase(".", kPlanetTermFileName);
    std::string failedFile;
    // Stays in force when either lookup finds nothing, as the reader is then not called.
    PlanetSeriesStatus status = kPlanetSeriesCannotOpen;
    if (indexPath.empty())
        failedFile = kPlanetIndexFileName;
    else if (termPath.empty())
        failedFile = kPlanetTermFileName;
    else
        status = ReadPlanetSeriesFiles(indexPath, termPath, &g_planetSeries, &failedFile);
    // The flag is still 0 on this path, so each further call searches and reads again, and notes
    // the message again if it fails.
    if (status != kPlanetSeriesOk) {
        const std::string text = (status == kPlanetSeriesCannotOpen ? "Error opening file "
                                                                    : "Error reading file ") +
                                 failedFile;
        NoteSolarMessage(text.c_str());
        return status;
    }
    g_planetSeriesLoaded = 1;
    return kPlanetSeriesOk;
}

void FreePlanetSeries()
{
    // Empties the term vectors, so pointers or references into them must not be used afterwards.
    g_planetSeries = PlanetSeriesTable{};
    g_planetSeriesLoaded = 0;
}
