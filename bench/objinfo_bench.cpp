// Object information: one click through every picker and box writer at the
// centre of a 20-degree chart on Vega with the double and variable layers on
// (windows aside), the Moon's rise, transit and set search and its whole box,
// and the name resolver on five names. The median over the repetitions is the figure to quote.
// A click's wall time is mostly the box file's atomic rewrite (flushed to the
// disk); its CPU time is the search and the text.
//
// Reads the generated files from the program folder ($ORVANTIS_HOME, built
// with scripts/data). Run by hand in a release build, on one core:
//   ORVANTIS_HOME=FOLDER taskset -c 2 objinfo_bench
#include <benchmark/benchmark.h>

#include <cstdio>

#include "chart/render_pass.h"
#include "deepsky/designation_codec.h"
#include "deepsky/dso_flags.h"
#include "deepsky/dso_plotter.h"
#include "deepsky/dso_tables.h"
#include "objinfo/locate_object.h"
#include "objinfo/objinfo_globals.h"
#include "objinfo/pickers.h"
#include "objinfo/solar_system_box.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/moon_data_file.h"
#include "solarsys/solar_bodies.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"

#include "bench_chart_setup.h"

namespace {

constexpr float kVegaRa = 18.0f * 3600 + 36 * 60 + 56.3f;
constexpr int32_t kVegaDec = 38 * 3600 + 47 * 60 + 1;

bool EnsureData(benchmark::State& state)
{
    static const bool loaded = [] {
        const bool ok = EnsureBenchChartWithDeepSky() && LoadDesignationTables() == 1;
        // The star catalogue folder of the generated data, with its
        // double and variable files.
        std::snprintf(g_starCatalogDir, sizeof g_starCatalogDir, "%s", "STARDATA");
        g_wdsFilePresent = 1;
        g_haveGcvsData = 1;
        return ok;
    }();
    if (!loaded)
        state.SkipWithError("the deep-sky files did not load: set ORVANTIS_HOME to a folder of generated files");
    return loaded;
}

void BM_ClickThroughPickers(benchmark::State& state)
{
    if (!EnsureData(state))
        return;
    g_chartCentreRa = kVegaRa;
    g_chartCentreDec = kVegaDec;
    ViewParams.fieldSize = 20.0f * 3600.0f;
    ViewParams.showDoubleStars = 1;
    ViewParams.varShowGcvs = 1;
    RedrawChart();
    const int32_t x = (ChartState.plotLeft + ChartState.plotRight + 1) / 2;
    const int32_t y = (ChartState.plotTop + ChartState.plotBottom + 1) / 2;
    int32_t found = 0;
    for (auto _ : state) {
        found = PickNearestDso(x, y) + PickNearestSolarSystemObject(x, y) + PickNearestStar(x, y) +
                PickNearestGcvsStar(x, y) + PickNearestNsvStar(x, y) + PickNearestWdsStar(x, y) +
                PickNearestA2Star(x, y) + PickNearestUserDataObject(x, y);
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    state.counters["stars"] = g_starListCount;
    state.counters["dsos"] = g_plottedDsoCount;
    state.counters["doubles"] = g_plottedDoubleCount;
    state.counters["variables"] = g_gcvsStarCount;
}

void BM_MoonRiseTransitSet(benchmark::State& state)
{
    if (!EnsureData(state))
        return;
    if (g_moonDataLoaded == 0) {
        state.SkipWithError("moondat.bin did not load");
        return;
    }
    int32_t rh = 0, rm = 0, sh = 0, sm = 0, th = 0, tm = 0;
    for (auto _ : state) {
        FindMoonRiseTransitSet(2025, 5, 4, &rh, &rm, &sh, &sm, &th, &tm);
        benchmark::DoNotOptimize(rh + sh + th);
    }
}

void BM_MoonBox(benchmark::State& state)
{
    if (!EnsureData(state))
        return;
    ComputePlanetPositions(-1.0, 0, 0);
    g_ssPickKind = kSsPickBody;
    g_ssPickIndex = kBodyMoon;
    int32_t lines = 0;
    for (auto _ : state) {
        lines = WriteSolarSystemBox();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = lines;
}

void BM_ResolveObjectName(benchmark::State& state)
{
    if (!EnsureData(state))
        return;
    static const char* const kNames[] = {"M 31", "Vega", "HD 172167", "SAO 67174", "HIP 91262"};
    for (auto _ : state) {
        for (const char* name : kNames) {
            float ra = 0.0f;
            int32_t dec = 0, kind = 0;
            benchmark::DoNotOptimize(ResolveObjectName(name, &ra, &dec, &kind));
        }
    }
}

} // namespace

BENCHMARK(BM_ClickThroughPickers)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MoonRiseTransitSet)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MoonBox)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ResolveObjectName)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
