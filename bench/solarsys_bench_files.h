// Shared by the asteroid benchmarks: choosing an element file of the program
// folder, and bench_million.lwl, the built asteroid.lwl repeated to
// 1,000,000 records, made once in the program folder and kept for later runs.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench_chart_setup.h"
#include "platform/byte_io.h"
#include "settings/stored_settings.h"
#include "solarsys/asteroid_element_file.h"

// Makes name the selected element file; false when it cannot be identified.
inline bool SelectBenchElementFile(const char* name)
{
    std::snprintf(g_asteroidElementPath, sizeof g_asteroidElementPath, "%s", name);
    return IdentifySelectedAsteroidFile(g_asteroidElementPath) == kAsteroidFileOk;
}

// Starts the chart and selects bench_million.lwl, making it first when it is
// not there; false after skipping the benchmark with the reason.
inline bool SelectMillionRecordFile(benchmark::State& state)
{
    EnsureBenchChart();
    constexpr int32_t kRecords = 1000000;
    if (!std::filesystem::exists("bench_million.lwl")) {
        std::vector<uint8_t> source;
        if (!SelectBenchElementFile("asteroid.lwl") || !ReadWholeFile("asteroid.lwl", &source)) {
            state.SkipWithError("no asteroid.lwl in the program folder (run scripts/data)");
            return false;
        }
        const size_t length = g_asteroidRecordLength;
        const size_t have = source.size() / length;
        std::FILE* f = std::fopen("bench_million.lwl", "wb");
        for (int32_t n = 0; f != nullptr && n < kRecords; ++n)
            std::fwrite(source.data() + (static_cast<size_t>(n) % have) * length, 1, length, f);
        if (f != nullptr)
            std::fclose(f);
    }
    if (!SelectBenchElementFile("bench_million.lwl")) {
        state.SkipWithError("bench_million.lwl could not be made");
        return false;
    }
    return true;
}
