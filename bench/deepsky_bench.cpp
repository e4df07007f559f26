// The deep-sky database at start-up and in Locate-style lookups:
// LoadDsoDataTable over the generated dsodata.bin, and FindDsoByDesignation
// for a mix of primary and alternate designations through dsoindex.bin.
//
// Reads the generated files from the folder named by ORVANTIS_GENERATED_DATA
// (build them with scripts/data FOLDER). Run by hand in a release build:
//   ORVANTIS_GENERATED_DATA=FOLDER deepsky_bench --benchmark_repetitions=10
#include <benchmark/benchmark.h>

#include <QDir>
#include <cstdlib>
#include <cstring>
#include <string>

#include "deepsky/dso_globals.h"
#include "deepsky/dso_lookup.h"
#include "deepsky/dso_tables.h"

namespace {

bool EnterDataFolder(benchmark::State& state)
{
    const char* folder = std::getenv("ORVANTIS_GENERATED_DATA");
    if (folder == nullptr || !QDir::setCurrent(folder)) {
        state.SkipWithError("set ORVANTIS_GENERATED_DATA to a folder of generated deep-sky files");
        return false;
    }
    return true;
}

void BM_LoadDsoDataTable(benchmark::State& state)
{
    if (!EnterDataFolder(state))
        return;
    ResetDeepSkyGlobals();
    for (auto _ : state) {
        if (LoadDsoDataTable(0) != 1) {
            state.SkipWithError("dsodata.bin did not load");
            return;
        }
        benchmark::DoNotOptimize(g_dsoTable.get());
    }
    state.counters["records"] = g_dsoCount;
}
BENCHMARK(BM_LoadDsoDataTable)->Unit(benchmark::kMillisecond);

void BM_FindDsoByDesignation(benchmark::State& state)
{
    if (!EnterDataFolder(state))
        return;
    ResetDeepSkyGlobals();
    static const char* const kTyped[] = {"M 31",    "NGC 7000", "IC 434",   "Sh2-155",
                                         "C 14",    "UGC 454",  "PGC 2557", "Cr 399",
                                         "NGC 7789", "IC 5146", "ESO 350-40", "LDN 1622"};
    size_t i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        char field[21];
        std::memset(field, ' ', sizeof field);
        const char* t = kTyped[i++ % (sizeof kTyped / sizeof kTyped[0])];
        std::memcpy(field, t, std::strlen(t));
        int32_t record = -1;
        int32_t source = -1;
        found += FindDsoByDesignation(field, &record, &source);
        benchmark::DoNotOptimize(record);
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found),
                                                 benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FindDsoByDesignation)->Unit(benchmark::kMicrosecond);

}  // namespace
