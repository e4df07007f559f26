// Throughput of the chart projection: points per second of ProjectToChart and
// ProjectToChartUnclipped on one core.
//
// The points are spread uniformly over the sky window that the plot layout
// computes for the field (the area the catalogue drawers walk through). Some
// fall beyond the plot's edges but within the clip limits (90 degrees from the
// centre), so the range-tested form accepts them all, as it does for the real
// drawers; the "accepted" counter shows the share. Two fields:
// 50 degrees and 1 degree, on a 1200 x 900 plot in Free Rotation (the rotated
// path) centred at 19h +34 deg.
//
// Run by hand in a release build: projection_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "chart/projection.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"

namespace {

constexpr int kPointCount = 65536;

struct SkyPoint {
    float ra;      // seconds of time
    int32_t dec;   // arc seconds
};

void BenchClientRect(ClientRect* rect)
{
    *rect = ClientRect{0, 0, 1204, 904};   // a 1200 x 900 plot
}

// Lays out the chart for the field and returns points spread uniformly (in
// area) over its visible window.
std::vector<SkyPoint> SetUpChart(float fieldArcsec)
{
    ResetChartStateDefaults();
    ViewParams = ViewParamsRecord{};
    ViewParams.usePcClock = 0;
    g_chartHooks.getChartClientRect = BenchClientRect;
    ChartState.readoutBarPosition = 0;
    ChartState.orientationMode = kFreeRotation;
    ViewParams.rotationAngle = 17;
    g_chartCentreRa = 68400.0f;
    g_chartCentreDec = 122400;
    ViewParams.fieldSize = fieldArcsec;
    if (ComputePlotLayout() != kPlotReady)
        return {};

    const double sinMin = std::sin(ChartState.visibleDecMin * kArcsecToRad);
    const double sinMax = std::sin(ChartState.visibleDecMax * kArcsecToRad);
    double raMin = ChartState.visibleRaMin;
    double raMax = ChartState.visibleRaMax;
    if (raMin > raMax)
        raMax += 86400.0;

    std::mt19937 rng(20240601u);
    std::uniform_real_distribution<double> raDist(raMin, raMax);
    std::uniform_real_distribution<double> sinDist(sinMin, sinMax);
    std::vector<SkyPoint> points(kPointCount);
    for (SkyPoint& p : points) {
        double ra = raDist(rng);
        if (ra >= 86400.0)
            ra -= 86400.0;
        p.ra = static_cast<float>(ra);
        p.dec = static_cast<int32_t>(std::asin(sinDist(rng)) / kArcsecToRad);
    }
    return points;
}

void BM_ProjectToChart(benchmark::State& state)
{
    const std::vector<SkyPoint> points = SetUpChart(static_cast<float>(state.range(0)));
    if (points.empty()) {
        state.SkipWithError("plot layout failed");
        return;
    }
    int64_t accepted = 0;
    for (auto _ : state) {
        for (const SkyPoint& p : points) {
            int32_t x = 0, y = 0;
            accepted += ProjectToChart(p.ra, p.dec, &x, &y);
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
    state.counters["accepted"] =
        static_cast<double>(accepted) / static_cast<double>(state.iterations() * points.size());
}

void BM_ProjectToChartUnclipped(benchmark::State& state)
{
    const std::vector<SkyPoint> points = SetUpChart(static_cast<float>(state.range(0)));
    if (points.empty()) {
        state.SkipWithError("plot layout failed");
        return;
    }
    for (auto _ : state) {
        for (const SkyPoint& p : points) {
            int32_t x = 0, y = 0;
            ProjectToChartUnclipped(p.ra, p.dec, &x, &y);
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

// Field sizes in arc seconds: 50 degrees and 1 degree.
BENCHMARK(BM_ProjectToChart)->ArgName("field_arcsec")->Arg(180000)->Arg(3600);
BENCHMARK(BM_ProjectToChartUnclipped)->ArgName("field_arcsec")->Arg(180000)->Arg(3600);

}  // namespace
