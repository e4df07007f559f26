// Pan and zoom latency: Pan Right, Pan Up, Auto Zoom and Auto Mooz run
// through their command handlers, each ending in a whole redraw with every
// built layer (stars with labels, constellations, nebula outlines, grid,
// horizon, ecliptic, readout strip) at 1920 x 1080 on the offscreen platform.
// One field in each band of the automatic magnitude limits, from 100 degrees
// down to 1 degree, centred on Orion; one command per repetition, nine
// repetitions, median and worst reported. Goal: every band under 30 ms.
//
// Reads the built data files from the program folder ($ORVANTIS_HOME); build
// them with scripts/data first. Run by hand in a release build:
//   navigation_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "chart/render_pass.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"
#include "shell/navigation/field_commands.h"
#include "stars/star_plotters.h"

#include "bench_chart_setup.h"

namespace {

// One field per band of the automatic limits (degrees; the bands end at 80,
// 40, 30, 20, 15, 10, 8, 7, 6, 5, 4, 3, 2.5 and 2 degrees).
const float kBandFields[] = {100, 60, 35, 25, 18, 12, 9, 7.5, 6.5, 5.5, 4.5, 3.5, 2.8, 2.2, 1};

void StartField(float degrees)
{
    g_chartCentreRa = 5.0f * 3600 + 35 * 60;
    g_chartCentreDec = 3 * 3600;
    ViewParams.fieldSize = degrees * 3600.0f;
    ChartState.fieldWidth = ViewParams.fieldSize * 16.0f / 9.0f;
    ChartState.orientationMode = kNorthUp;
    ViewParams.showStars = 1;
    ViewParams.starMagAuto = 1;
    ViewParams.starCatalogChoice = 2;
    ViewParams.gscAutoFieldDeg = 0.0f;
    ViewParams.starLabelCommonNames = 1;
    ViewParams.starBayerLabels = 1;
    ViewParams.showHorizonLine = 1;
    ViewParams.showEcliptic = 1;
    ViewParams.showConstellationBoundaries = 1;
    ViewParams.showConstellationLines = 1;
    ViewParams.constLabelsShown = 1;
    ViewParams.gridLinesShown = 1;
    ChartState.readoutBarPosition = 1;
    ChartState.readoutBarHeight = 22;
}

void RunCommand(benchmark::State& state, void (*command)())
{
    EnsureBenchChartWithStars();
    const float degrees = kBandFields[state.range(0)];
    for (auto _ : state) {
        state.PauseTiming();
        StartField(degrees);
        RedrawChart();   // the layout the command starts from
        state.ResumeTiming();
        command();
    }
    char label[32];
    std::snprintf(label, sizeof label, "%.1f deg", static_cast<double>(degrees));
    state.SetLabel(label);
}

void BM_PanRight(benchmark::State& state) { RunCommand(state, OnPanRight); }
void BM_PanUp(benchmark::State& state) { RunCommand(state, OnPanUp); }
void BM_AutoZoom(benchmark::State& state) { RunCommand(state, OnAutoZoom); }
void BM_AutoMooz(benchmark::State& state) { RunCommand(state, OnAutoMooz); }

double Worst(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void Bands(benchmark::internal::Benchmark* b)
{
    for (int i = 0; i < static_cast<int>(std::size(kBandFields)); ++i)
        b->Arg(i);
    b->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(9)
        ->ComputeStatistics("worst", Worst)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_PanRight)->Apply(Bands);
BENCHMARK(BM_PanUp)->Apply(Bands);
BENCHMARK(BM_AutoZoom)->Apply(Bands);
BENCHMARK(BM_AutoMooz)->Apply(Bands);

}  // namespace
