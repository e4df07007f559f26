// The star layer at 1920 x 1080 on the offscreen platform, with the automatic
// magnitude limits and the Tycho / Hipparcos catalogue choice: alone (field
// stars and labels into an image) and as part of a whole redraw, for a
// 60-degree field on Orion, a 20-degree field on Orion and a 2-degree field
// on the Pleiades. Reports the median time with the records read and the
// stars drawn (listed) as counters.
//
// The star files are read from the program folder ($ORVANTIS_HOME, else the
// per-user data folder) as the program reads them; build them with
// scripts/data first.
//
// Run by hand in a release build: stars_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <memory>

#include "chart/constellation_layer.h"
#include "chart/projection.h"
#include "chart/render_pass.h"
#include "platform/device_context.h"
#include "platform/program_folder.h"
#include "platform/ui_metrics.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/initialization.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"

#include "bench_chart_setup.h"

namespace {

struct Field {
    float raSeconds;
    int32_t decArcsec;
    float degrees;
};
const Field kFields[] = {
    {5.0f * 3600 + 35 * 60, 3 * 3600, 60.0f},                 // Orion
    {5.0f * 3600 + 35 * 60, 3 * 3600, 20.0f},
    {3.0f * 3600 + 47 * 60, 24 * 3600 + 7 * 60, 2.0f},       // the Pleiades
};

void SetField(const Field& f, int32_t catalogChoice = 2)
{
    g_chartCentreRa = f.raSeconds;
    g_chartCentreDec = f.decArcsec;
    ViewParams.fieldSize = f.degrees * 3600.0f;
    ViewParams.showStars = 1;
    ViewParams.starMagAuto = 1;
    ViewParams.starCatalogChoice = catalogChoice;   // 2 Auto Select (never the GSC: not built here), 1 files
    ViewParams.gscAutoFieldDeg = 0.0f;
    ViewParams.useHipparcos = 0;
    ViewParams.colourStars = 1;
    ViewParams.starLabelCommonNames = 1;
    ViewParams.starBayerLabels = 1;
    ViewParams.starLabelFlamsteed = 1;
}

void BM_StarLayerAlone(benchmark::State& state)
{
    EnsureBenchChartWithStars();
    const Field& f = kFields[state.range(0)];
    SetField(f, static_cast<int32_t>(state.range(1)));
    if (ComputePlotLayout() != kPlotReady) {
        state.SkipWithError("plot too small");
        return;
    }
    QImage image(g_chartWidthPx + 1, g_chartHeightPx + 1, QImage::Format_RGB32);
    int64_t read = 0;
    int64_t drawn = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        DeviceContext dc(&image);
        g_starListCount = 0;
        g_starRecordsRead = 0;
        const bool brightTable = ViewParams.starFaintMag <= 74 && g_haveStarDataB == 1 &&
                                 ViewParams.fieldSize > 36000.0f && ViewParams.starCatalogChoice == 2;
        if (brightTable) {
            PlotBrightStars(&dc, kDeviceScreen, -20, 170);
        } else {
            PlotHipparcosTychoStars(&dc, kDeviceScreen, -20, 170);
            drawn = g_starPlotCount;
            if (ViewParams.starFaintMag > 100) {
                PlotTycho2Stars(&dc, kDeviceScreen, -20, 170);
                drawn += g_starPlotCount;
            }
        }
        PlotStarNames(&dc, kDeviceScreen);
        DrawBayerFlamsteedLabels(&dc, kDeviceScreen);
        read = g_starRecordsRead;
    }
    state.counters["records_read"] = static_cast<double>(read);
    state.counters["stars_drawn"] = static_cast<double>(drawn);
    state.counters["faint_limit"] = ViewParams.starFaintMag;
    state.SetLabel(std::to_string(static_cast<int>(f.degrees)) + " degrees" +
                   (state.range(1) == 2 ? ", Auto Select" : ", catalogue files"));
}

void BM_WholeRedraw(benchmark::State& state)
{
    EnsureBenchChartWithStars();
    const Field& f = kFields[state.range(0)];
    SetField(f);
    ViewParams.showConstellationBoundaries = 1;
    ViewParams.showConstellationLines = 1;
    ViewParams.constLabelsShown = 1;
    for (auto _ : state)
        RedrawChart();
    state.counters["stars_listed"] = g_starListCount;
    state.SetLabel(std::to_string(static_cast<int>(f.degrees)) + " degrees");
}

BENCHMARK(BM_StarLayerAlone)->ArgsProduct({{0, 1, 2}, {2, 1}})->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_WholeRedraw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
