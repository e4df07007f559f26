// A full redraw of the chart's background layers (survey image off, no
// catalogues): background, border, horizon, ecliptic, constellation
// boundaries and figures, constellation names, coordinate grid, and the
// readout strip, at 1920 x 1080 on the offscreen platform, for a 60-degree
// and a 5-degree field centred on Orion. The time per RedrawChart is reported
// with its median over the repetitions.
//
// The constellation files are read from the program folder ($ORVANTIS_HOME,
// else the per-user data folder) as the program reads them; build them with
// scripts/data first, or the pass draws only the grid, horizon and ecliptic.
//
// Run by hand in a release build: render_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>

#include "chart/chart_layers.h"
#include "chart/constellation_layer.h"
#include "chart/render_pass.h"
#include "platform/program_folder.h"
#include "platform/ui_metrics.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/initialization.h"
#include "settings/view_params.h"

#include "bench_chart_setup.h"

namespace {

void EnsureApplication()
{
    EnsureBenchChart();
}

void BM_RedrawBackground(benchmark::State& state)
{
    EnsureApplication();
    g_chartCentreRa = 5.0f * 3600 + 35 * 60;
    g_chartCentreDec = 3 * 3600;
    ViewParams.fieldSize = static_cast<float>(state.range(0)) * 3600.0f;
    ViewParams.showHorizonLine = 1;
    ViewParams.showEcliptic = 1;
    ViewParams.showConstellationBoundaries = 1;
    ViewParams.showConstellationLines = 1;
    ViewParams.constLabelsShown = 1;
    ViewParams.showStars = 0;
    ChartState.readoutBarPosition = 1;
    ChartState.readoutBarHeight = 22;
    for (auto _ : state)
        RedrawChart();
    state.SetLabel(g_boundaryRa.empty() ? "no constellation files" : "with constellation files");
}

BENCHMARK(BM_RedrawBackground)
    ->Arg(60)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
