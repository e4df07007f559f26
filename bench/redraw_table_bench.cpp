// The whole redraw (RedrawChart) of the default view, every layer its
// defaults turn on plus deep-sky labels, double stars and GCVS variables, the
// Moon and planets computed for a fixed time, on the offscreen platform at
// 1920 x 1080: fields of 100, 60, 20, 6, 2 and 1 degrees centred on Orion,
// Virgo (12h30m +12) and Cygnus (20h30m +40). The start-up is the program's
// own (bench_redraw_setup.h).
//
// Each row runs 9 repetitions; after the runs one table gives, per row, the
// median and the worst (max) of the repetitions' mean redraw time (wall
// clock and the thread's processor time), each
// layer's share of the time, the zone-walk records read (stars, and double and
// variable stars) and the objects drawn. The shares come from the render
// pass's probe, which the pass calls as each layer starts: the time from one
// layer's start to the next is that layer's.
//
// Run by hand in a release build, on one core:
//   ORVANTIS_HOME=FOLDER taskset -c 2 redraw_table_bench [--benchmark_filter=orion/60]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <time.h>

#include "chart/render_pass.h"
#include "platform/device_context.h"
#include "deepsky/dso_labels.h"
#include "deepsky/dso_records.h"
#include "settings/view_params.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"

#include "bench_redraw_setup.h"

namespace {

// Columns of the layer shares.
enum LayerGroup : int {
    kGroupBase,      // background, plot layout and border, survey image
    kGroupHorizon,   // horizon and ecliptic
    kGroupFigures,   // constellation lines and boundaries
    kGroupDso,       // nebula contours and deep-sky objects
    kGroupDsoLabels,
    kGroupMinor,     // minor-body tracks, comets, asteroids
    kGroupUser,      // user data objects
    kGroupNames,     // constellation names
    kGroupStars,     // every star catalogue plotter
    kGroupStarLabels,
    kGroupDoubles,
    kGroupVariables,
    kGroupSolar,     // Sun, Moon, planets and their tracks
    kGroupGrid,
    kGroupOther,     // overlays, markers, caption, readout strip, the rest
    kGroupCount
};

constexpr std::array<const char*, kGroupCount> kGroupTitles{
    "base", "hz", "fig", "dso", "dlbl", "minor", "user", "cname", "stars", "slbl", "dbl", "var", "sol", "grid", "rest"};

LayerGroup GroupOf(RenderLayer layer)
{
    switch (layer) {
    case kLayerBackground:
    case kLayerPlotBorder:
    case kLayerSurveyImage:
        return kGroupBase;
    case kLayerHorizon:
    case kLayerEcliptic:
        return kGroupHorizon;
    case kLayerConstellationFigures:
        return kGroupFigures;
    case kLayerNebulaContours:
    case kLayerDeepSkyObjects:
        return kGroupDso;
    case kLayerDsoLabels:
        return kGroupDsoLabels;
    case kLayerMinorBodyTracks:
    case kLayerComets:
    case kLayerAsteroids:
        return kGroupMinor;
    case kLayerUserData:
        return kGroupUser;
    case kLayerConstellationNames:
        return kGroupNames;
    case kLayerGscZoneStars:
    case kLayerGscRegionStars:
    case kLayerBrightStars:
    case kLayerHipparcosTychoStars:
    case kLayerTycho2Stars:
    case kLayerUsnoA2Stars:
    case kLayerUsnoTextListStars:
        return kGroupStars;
    case kLayerStarNames:
    case kLayerBayerFlamsteedLabels:
    case kLayerTychoIdLabels:
        return kGroupStarLabels;
    case kLayerDoubleStars:
        return kGroupDoubles;
    case kLayerGcvsVariables:
    case kLayerNsvVariables:
        return kGroupVariables;
    case kLayerSunMoonPlanets:
    case kLayerPlanetTracks:
        return kGroupSolar;
    case kLayerGrid:
        return kGroupGrid;
    default:
        return kGroupOther;
    }
}

using Clock = std::chrono::steady_clock;

// A fixed count, so that no run is spent estimating one and every
// repetition is one of the nine.
constexpr int kRedrawsPerRepetition = 20;

// Time and zone-walk records of each group over the timed redraws, and the
// stars the zone-walk plotters drew (the bright-star table keeps no count).
struct LayerAccumulator {
    std::array<double, kGroupCount> seconds{};
    std::array<int64_t, kGroupCount> records{};
    int64_t starsDrawn = 0;
    bool brightTable = false;
    RenderLayer current = kLayerReadoutStrip;
    Clock::time_point last{};
    int64_t lastRecords = 0;

    void Start(Clock::time_point now)
    {
        current = kLayerReadoutStrip;
        last = now;
        lastRecords = g_starRecordsRead;
    }

    void Switch(RenderLayer next)
    {
        const Clock::time_point now = Clock::now();
        const LayerGroup group = GroupOf(current);
        seconds[group] += std::chrono::duration<double>(now - last).count();
        records[group] += g_starRecordsRead - lastRecords;
        if (current == kLayerHipparcosTychoStars || current == kLayerTycho2Stars ||
            current == kLayerGscZoneStars || current == kLayerGscRegionStars)
            starsDrawn += g_starPlotCount;
        if (current == kLayerBrightStars)
            brightTable = true;
        last = now;
        lastRecords = g_starRecordsRead;
        current = next;
    }
};

LayerAccumulator* g_accumulator = nullptr;

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void TimingProbe(RenderLayer layer)
{
    if (g_accumulator != nullptr)
        g_accumulator->Switch(layer);
}

// Whether a text drawn in this layer is a label of something on the chart
// (grid numbers, the caption clock and the readout strip are not).
bool IsLabelLayer(RenderLayer layer)
{
    switch (layer) {
    case kLayerDsoLabels:
    case kLayerComets:
    case kLayerAsteroids:
    case kLayerUserData:
    case kLayerConstellationNames:
    case kLayerStarNames:
    case kLayerBayerFlamsteedLabels:
    case kLayerTychoIdLabels:
    case kLayerDoubleStars:
    case kLayerGcvsVariables:
    case kLayerNsvVariables:
    case kLayerSunMoonPlanets:
        return true;
    default:
        return false;
    }
}

// The labels of one redraw: how many, and how many of them overlap the box
// of another label.
struct LabelSurvey {
    int64_t labels = 0;
    int64_t overlapping = 0;
};

DrawRecording* g_surveyRecording = nullptr;
std::vector<std::pair<size_t, RenderLayer>>* g_surveyLayerStarts = nullptr;

void SurveyProbe(RenderLayer layer)
{
    g_surveyLayerStarts->emplace_back(g_surveyRecording->ops.size(), layer);
}

// The labels are counted at the saved view's defaults with deep-sky labels
// on: the double and variable stars the timed rows add carry labels of their
// own that the defaults do not show. The screen pass is drawn once more into
// the backing image the last redraw sized, through a recording device
// context.
LabelSurvey SurveyLabels()
{
    const int32_t doubles = ViewParams.showDoubleStars;
    const int32_t variables = ViewParams.varShowGcvs;
    ViewParams.showDoubleStars = 0;
    ViewParams.varShowGcvs = 0;
    DrawRecording recording;
    std::vector<std::pair<size_t, RenderLayer>> starts;
    g_surveyRecording = &recording;
    g_surveyLayerStarts = &starts;
    g_renderPassProbe = SurveyProbe;
    {
        DeviceContext dc(&g_chartImage);
        dc.SetRecording(&recording);
        g_renderInProgress = 1;
        RenderChart(&dc);
        g_renderInProgress = 0;
    }
    g_renderPassProbe = nullptr;
    g_surveyRecording = nullptr;
    g_surveyLayerStarts = nullptr;
    ViewParams.showDoubleStars = doubles;
    ViewParams.varShowGcvs = variables;

    std::vector<std::array<int32_t, 4>> boxes;
    for (size_t s = 0; s < starts.size(); ++s) {
        if (!IsLabelLayer(starts[s].second))
            continue;
        const size_t end = s + 1 < starts.size() ? starts[s + 1].first : recording.ops.size();
        for (size_t i = starts[s].first; i < end; ++i) {
            const DrawOp& op = recording.ops[i];
            if (op.kind == DrawOpKind::kText && !op.text.trimmed().isEmpty() && op.box[2] > op.box[0])
                boxes.push_back(op.box);
        }
    }
    LabelSurvey survey;
    survey.labels = static_cast<int64_t>(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = 0; j < boxes.size(); ++j) {
            const auto& a = boxes[i];
            const auto& b = boxes[j];
            if (i != j && a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3]) {
                ++survey.overlapping;
                break;
            }
        }
    }
    return survey;
}

struct RowResult {
    std::vector<double> repetitionMs;      // mean redraw of each repetition, wall clock
    std::vector<double> repetitionCpuMs;   // the same in this thread's processor time
    LayerAccumulator layers;
    double redraws = 0.0;
    int64_t dsoDrawn = 0;
    int64_t dsoLabels = 0;
    int64_t doubles = 0;
    int64_t variables = 0;
    int64_t bodies = 0;
    LabelSurvey labels;
};

std::map<std::string, RowResult>& Results()
{
    static std::map<std::string, RowResult> results;
    return results;
}

std::string RowName(const RedrawView& view, int degrees)
{
    return std::string(view.name) + "/" + std::to_string(degrees);
}

void BM_Redraw(benchmark::State& state, const RedrawView* view, int degrees)
{
    if (!EnsureRedrawChart()) {
        state.SkipWithError("no program folder with the built data ($ORVANTIS_HOME)");
        return;
    }
    SetRedrawView(*view, degrees);
    RedrawChart();   // the first pass at a place opens its files and fills the caches
    RowResult& row = Results()[RowName(*view, degrees)];
    // The labels are surveyed once per row: google-benchmark calls this
    // function once for each repetition.
    if (row.repetitionMs.empty())
        row.labels = SurveyLabels();
    LayerAccumulator layers = row.layers;
    g_accumulator = &layers;
    g_renderPassProbe = TimingProbe;
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    int64_t redraws = 0;
    for (auto _ : state) {
        g_starRecordsRead = 0;
        const double cpuStart = ThreadCpuSeconds();
        const Clock::time_point start = Clock::now();
        layers.Start(start);
        RedrawChart();
        layers.Switch(kLayerReadoutStrip);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        cpuSeconds += ThreadCpuSeconds() - cpuStart;
        ++redraws;
    }
    g_renderPassProbe = nullptr;
    g_accumulator = nullptr;
    row.layers = layers;
    row.redraws += static_cast<double>(redraws);
    const double n = static_cast<double>(std::max<int64_t>(redraws, 1));
    row.repetitionMs.push_back(1000.0 * seconds / n);
    row.repetitionCpuMs.push_back(1000.0 * cpuSeconds / n);
    row.dsoDrawn = g_plottedDsoCount;
    row.dsoLabels = g_placedLabelCount;
    row.doubles = g_plottedDoubleCount;
    row.variables = g_gcvsStarCount;
    row.bodies = SolarBodiesOnChart();
    state.counters["records"] = static_cast<double>(g_starRecordsRead);
    state.counters["stars"] = g_starListCount;
    state.counters["dso"] = g_plottedDsoCount;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

void PrintTable()
{
    std::printf("\nWhole redraw at 1920 x 1080, ms per redraw: median and max of the repetitions' means (wall\n"
                "clock), and the same in this thread's processor time (cpu, cpumax). Layer shares in %% of the wall time.\n"
                "rec.st / rec.dv: zone-walk records read per redraw by the star plotters / the double and\n"
                "variable plotters. Drawn: stars (zone-walk plotters; 'tbl' = bright-star table, no count),\n"
                "deep-sky objects, deep-sky labels placed, doubles, variables, Sun/Moon/planets on the chart;\n"
                "lbl: every label drawn (deep-sky, star, constellation, planet, ...), ovl: labels whose box\n"
                "overlaps another label's box.\n\n");
    std::printf("%-10s %6s %6s %6s %6s", "view/deg", "median", "max", "cpu", "cpumax");
    for (const char* title : kGroupTitles)
        std::printf(" %5s", title);
    std::printf(" %7s %6s %6s %4s %4s %4s %4s %3s %4s %3s\n", "rec.st", "rec.dv", "stars", "dso", "dlbl", "dbl", "var",
                "sol", "lbl", "ovl");
    for (const RedrawView& view : kRedrawViews) {
        for (int degrees : kRedrawFields) {
            const auto found = Results().find(RowName(view, degrees));
            if (found == Results().end() || found->second.repetitionMs.empty())
                continue;
            const RowResult& r = found->second;
            double total = 0.0;
            for (double s : r.layers.seconds)
                total += s;
            std::printf("%-10s %6.2f %6.2f %6.2f %6.2f", RowName(view, degrees).c_str(), Median(r.repetitionMs),
                        *std::max_element(r.repetitionMs.begin(), r.repetitionMs.end()), Median(r.repetitionCpuMs),
                        *std::max_element(r.repetitionCpuMs.begin(), r.repetitionCpuMs.end()));
            for (double s : r.layers.seconds)
                std::printf(" %5.1f", total > 0.0 ? 100.0 * s / total : 0.0);
            const double n = std::max(r.redraws, 1.0);
            const auto perRedraw = [n](int64_t v) { return static_cast<double>(v) / n; };
            char stars[16];
            if (r.layers.brightTable && r.layers.starsDrawn == 0)
                std::snprintf(stars, sizeof stars, "tbl");
            else
                std::snprintf(stars, sizeof stars, "%.0f", perRedraw(r.layers.starsDrawn));
            std::printf(" %7.0f %6.0f %6s %4lld %4lld %4lld %4lld %3lld %4lld %3lld\n",
                        perRedraw(r.layers.records[kGroupStars]),
                        perRedraw(r.layers.records[kGroupDoubles] + r.layers.records[kGroupVariables]), stars,
                        static_cast<long long>(r.dsoDrawn), static_cast<long long>(r.dsoLabels),
                        static_cast<long long>(r.doubles), static_cast<long long>(r.variables),
                        static_cast<long long>(r.bodies), static_cast<long long>(r.labels.labels),
                        static_cast<long long>(r.labels.overlapping));
        }
    }
}

}  // namespace

// --counts: only what each view draws (one redraw a view, no timing).
int PrintCounts()
{
    if (!EnsureRedrawChart()) {
        std::fprintf(stderr, "no program folder with the built data ($ORVANTIS_HOME)\n");
        return 1;
    }
    std::printf("%-10s %4s %4s %4s %3s\n", "view/deg", "dso", "dlbl", "lbl", "ovl");
    for (const RedrawView& view : kRedrawViews) {
        for (int degrees : kRedrawFields) {
            SetRedrawView(view, degrees);
            RedrawChart();
            const LabelSurvey labels = SurveyLabels();
            std::printf("%-10s %4lld %4lld %4lld %3lld\n", RowName(view, degrees).c_str(),
                        static_cast<long long>(g_plottedDsoCount), static_cast<long long>(g_placedLabelCount),
                        static_cast<long long>(labels.labels), static_cast<long long>(labels.overlapping));
        }
    }
    return 0;
}

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--counts")
            return PrintCounts();
    for (const RedrawView& view : kRedrawViews) {
        for (int degrees : kRedrawFields) {
            benchmark::RegisterBenchmark(RowName(view, degrees).c_str(), BM_Redraw, &view, degrees)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(kRedrawsPerRepetition)
                ->Repetitions(9)
                ->ReportAggregatesOnly(true)
                ->ComputeStatistics("max", [](const std::vector<double>& v) {
                    return *std::max_element(v.begin(), v.end());
                });
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    return 0;
}
