// The deep-sky layer alone (objects and their labels) at 1920 x 1080 on the
// offscreen platform, and whole redraws with the deep-sky and star layers:
//   - a 60-degree field at 12h30m +12 degrees in Auto Filter and in "Show
//     Full Database";
//   - a 2-degree field on M 87 (the Virgo galaxies, about 100 labels).
// The median over the repetitions is the figure to quote.
//
// Reads the generated files from the program folder ($ORVANTIS_HOME, built
// with scripts/data). Run by hand in a release build, on one core:
//   ORVANTIS_HOME=FOLDER taskset -c 2 dso_layer_bench
#include <benchmark/benchmark.h>

#include <QImage>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "chart/render_pass.h"
#include "deepsky/dso_flags.h"
#include "deepsky/dso_labels.h"
#include "deepsky/dso_plotter.h"
#include "deepsky/dso_tables.h"
#include "deepsky/nebula_layer.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"
#include "stars/star_plotters.h"

#include "bench_chart_setup.h"

namespace {

constexpr float kM87Ra = 12.0f * 3600 + 30 * 60 + 49.4f;
constexpr int32_t kM87Dec = 12 * 3600 + 23 * 60 + 28;

bool EnsureDeepSky(benchmark::State& state)
{
    const bool loaded = EnsureBenchChartWithDeepSky();
    if (!loaded)
        state.SkipWithError("dsodata.bin did not load: set ORVANTIS_HOME to a folder of generated files");
    return loaded;
}

// Lays the chart out; field in degrees, mode 0 Auto Filter, 1 full database.
bool LayOut(float ra, int32_t dec, int64_t fieldDeg, int64_t mode)
{
    g_chartCentreRa = ra;
    g_chartCentreDec = dec;
    ViewParams.fieldSize = static_cast<float>(fieldDeg) * 3600.0f;
    ViewParams.dsoFilterMode = static_cast<int32_t>(mode);
    return ComputePlotLayout() == kPlotReady;
}

void BM_DeepSkyLayer(benchmark::State& state)
{
    if (!EnsureDeepSky(state))
        return;
    const bool m87 = state.range(0) == 2;
    if (!LayOut(m87 ? kM87Ra : 12.5f * 3600.0f, m87 ? kM87Dec : 12 * 3600, state.range(0), state.range(1))) {
        state.SkipWithError("plot too small");
        return;
    }
    QImage image(g_chartWidthPx, g_chartHeightPx, QImage::Format_RGB32);
    image.fill(Qt::black);
    DeviceContext dc(&image);
    for (auto _ : state) {
        g_plottedDsoCount = 0;
        g_nebulaLabelCount = 0;
        DrawDeepSkyObjects(&dc, 0);
        DrawDsoLabels(&dc, 0);
    }
    state.counters["objects"] = g_plottedDsoCount;
    state.counters["labels"] = g_placedLabelCount;
    ViewParams.dsoFilterMode = 0;
}

void BM_RedrawWithDeepSky(benchmark::State& state)
{
    if (!EnsureDeepSky(state))
        return;
    const bool m87 = state.range(0) == 2;
    g_chartCentreRa = m87 ? kM87Ra : 12.5f * 3600.0f;
    g_chartCentreDec = m87 ? kM87Dec : 12 * 3600;
    ViewParams.fieldSize = static_cast<float>(state.range(0)) * 3600.0f;
    ViewParams.dsoFilterMode = static_cast<int32_t>(state.range(1));
    for (auto _ : state)
        RedrawChart();
    state.counters["objects"] = g_plottedDsoCount;
    ViewParams.dsoFilterMode = 0;
}

// {field degrees, mode}
BENCHMARK(BM_DeepSkyLayer)
    ->Args({60, 0})
    ->Args({2, 0})
    ->Args({60, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RedrawWithDeepSky)
    ->Args({60, 0})
    ->Args({2, 0})
    ->Args({60, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
