// The asteroid element file's searches over a made-up file of 1,000,000
// records (the built records repeated; bench_million.lwl, shared with the
// positions run's benchmark):
// - BM_SubsetMillion: WriteAsteroidElementSubset with the a range (records/s).
// - BM_FastestMillion: FindFastestOrBrightestAsteroids, fastest mode, no
//   altitude test (records/s).
// - BM_FindLastAsteroid: FindAsteroidPosition of the last record of the
//   positions file by number (the whole file read).
//
// Needs the built data in the program folder ($ORVANTIS_HOME; scripts/data).
// Run by hand in a release build: asteroid_search_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_chart_setup.h"
#include "solarsys_bench_files.h"
#include "platform/byte_io.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_lookup.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/asteroid_subset.h"
#include "solarsys/fast_asteroids.h"

namespace {

constexpr double kBenchJd = 2461392.0;   // 2026 December 17, 12:00 UT

void BM_SubsetMillion(benchmark::State& state)
{
    if (!SelectMillionRecordFile(state))
        return;
    AsteroidSubsetFilter filter;
    filter.aMin = 2.0;
    filter.aMax = 3.0;
    int64_t records = 0;
    for (auto _ : state) {
        if (WriteAsteroidElementSubset("bench_million.lwl", "bench_subset.lwl", filter) < 0) {
            state.SkipWithError("the subset failed");
            return;
        }
        records += g_asteroidRecordCount;
    }
    std::filesystem::remove("bench_subset.lwl");
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SubsetMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FastestMillion(benchmark::State& state)
{
    if (!SelectMillionRecordFile(state))
        return;
    FastAsteroidSearch search;
    search.altitudeTest = 0;
    int64_t records = 0;
    for (auto _ : state) {
        if (FindFastestOrBrightestAsteroids(kBenchJd, search) != kFastSearchDone) {
            state.SkipWithError("the search failed");
            return;
        }
        records += g_asteroidRecordCount;
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FastestMillion)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FindLastAsteroid(benchmark::State& state)
{
    if (!SelectMillionRecordFile(state))
        return;
    if (AsteroidPositionsCount() != g_asteroidRecordCount &&
        ComputeAsteroidPositionsFile(-1, kBenchJd) != kRunDone) {
        state.SkipWithError("the positions run failed");
        return;
    }
    // A number no record carries: every record is read, as for the last one.
    for (auto _ : state) {
        float ra = 0.0f;
        int32_t dec = 0;
        benchmark::DoNotOptimize(FindAsteroidPosition(999999, "", &ra, &dec));
    }
}
BENCHMARK(BM_FindLastAsteroid)->Unit(benchmark::kMillisecond);

}  // namespace
