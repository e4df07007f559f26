// The solar-system layers and the asteroid positions run.
//
// - BM_AsteroidRunGenerated: Compute All Asteroid Positions over the whole
//   built asteroid.lwl (7,098 orbits), parsing and the file written included.
// - BM_AsteroidRunMillion: the same over a made-up file of 1,000,000 records
//   (the built records repeated), written once into the program folder as
//   bench_million.lwl.
//   The run shares its records among the processors it may use
//   (g_asteroidRunThreads 0); the figures for one core come from taskset.
// - BM_SolarSystemLayers: comets, asteroids and the Sun, Moon and planets with
//   labels on, drawn into a 1920 x 1080 chart image at 60 and 5 degrees
//   around the Moon.
//
// Needs the built data in the program folder ($ORVANTIS_HOME; scripts/data).
// Run by hand in a release build: solarsys_layers_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QImage>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_chart_setup.h"
#include "chart/projection.h"
#include "platform/byte_io.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/comet_file.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_drawing.h"
#include "solarsys/solar_plot_tables.h"
#include "solarsys_bench_files.h"

namespace {

constexpr double kBenchJd = 2461392.0;   // 2026 December 17, 12:00 UT

// records/s is per second of processor time of the whole process (all the
// run's threads); wall records/s per second of elapsed time, the file's
// flush to disk included. Under taskset -c N the run uses one thread.
void RunAll(benchmark::State& state)
{
    ViewParams.asteroidFileSubsetMode = 1;   // the entire file
    int64_t records = 0;
    double wall = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (ComputeAsteroidPositionsFile(-1, kBenchJd) != kRunDone) {
            state.SkipWithError("the positions run failed");
            return;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        records += g_asteroidRecordCount;
    }
    state.counters["records/s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["wall records/s"] = wall > 0.0 ? static_cast<double>(records) / wall : 0.0;
}

void BM_AsteroidRunGenerated(benchmark::State& state)
{
    EnsureBenchChart();
    if (!SelectBenchElementFile("asteroid.lwl")) {
        state.SkipWithError("no asteroid.lwl in the program folder (run scripts/data)");
        return;
    }
    RunAll(state);
}
BENCHMARK(BM_AsteroidRunGenerated)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_AsteroidRunMillion(benchmark::State& state)
{
    if (!SelectMillionRecordFile(state))
        return;
    RunAll(state);
}
BENCHMARK(BM_AsteroidRunMillion)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

void BM_SolarSystemLayers(benchmark::State& state)
{
    EnsureBenchChart();
    ViewParams.asteroidFileSubsetMode = 1;
    if (!SelectBenchElementFile("asteroid.lwl") || ComputeAsteroidPositionsFile(-1, kBenchJd) != kRunDone) {
        state.SkipWithError("no asteroid.lwl in the program folder (run scripts/data)");
        return;
    }
    ComputePlanetPositions(kBenchJd, 0, 0);
    ComputeCometPositions(kBenchJd, 0, 0);
    ViewParams.ssShowLabels = 1;
    ViewParams.minorMagLimit = 14.0f;
    g_chartCentreRa = g_solarBodies[kBodyMoon].ra;
    g_chartCentreDec = g_solarBodies[kBodyMoon].dec;
    ViewParams.fieldSize = static_cast<float>(state.range(0)) * 3600.0f;
    if (ComputePlotLayout() != kPlotReady) {
        state.SkipWithError("no plot layout");
        return;
    }
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(0xFF000000u);
        DeviceContext dc(&image);
        g_asteroidPlotCount = 0;
        PlotComets(&dc, kDeviceScreen);
        PlotAsteroids(&dc, kDeviceScreen);
        PlotSunMoonPlanets(&dc, kDeviceScreen);
    }
    state.SetLabel(std::to_string(g_asteroidPlotCount) + " asteroids, " + std::to_string(g_cometCount) + " comets");
}
BENCHMARK(BM_SolarSystemLayers)->Arg(60)->Arg(5)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
