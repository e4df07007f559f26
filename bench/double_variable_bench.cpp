// The double-star and GCVS plotters, with labels, on the built wds.bin and
// gcvs.bin (60 and 10 degree fields, 1920 x 1080; every pair and variable of
// the field, or the automatic magnitude limits for the field),
// and the GSC zone plotter at 1 degree on a dense synthetic zone (3,000
// records a square degree, written to a temporary GSC folder). Reports the
// median time with the records listed (and, for the GSC, read) as counters;
// and the USNO-A2.0 plotter at 0.5 degree on a dense synthetic zone.
//
// The star catalogue folder is the one dirs.txt of the program folder names
// ($ORVANTIS_HOME); build the data with scripts/data first.
//
// Run by hand in a release build: double_variable_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "chart/projection.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/startup_files.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "stars/gsc_zone_file.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"
#include "stars/usno_files.h"

#include "bench_chart_setup.h"

namespace {

void EnsureData()
{
    EnsureBenchChart();
    static const bool ready = [] {
        int focus = 0;
        (void)ReadDataDirs(&focus);
        (void)CheckDataFiles(&focus);
        return true;
    }();
    (void)ready;
}

bool LayOut(float raSeconds, int32_t decArcsec, float degrees)
{
    g_chartCentreRa = raSeconds;
    g_chartCentreDec = decArcsec;
    ViewParams.fieldSize = degrees * 3600.0f;
    return ComputePlotLayout() == kPlotReady;
}

void BM_DoublesAndVariables(benchmark::State& state)
{
    EnsureData();
    const float degrees = static_cast<float>(state.range(0));
    if (!LayOut(10.0f * 3600 + 20 * 60, 20 * 3600, degrees)) {   // Leo
        state.SkipWithError("plot too small");
        return;
    }
    // Argument 1: 0 every pair and variable of the field, 1 the automatic
    // magnitude limits for the field.
    const bool everything = state.range(1) == 0;
    ViewParams.doubleMagAuto = everything ? 0 : 1;
    ViewParams.variableMagAuto = everything ? 0 : 1;
    ViewParams.doubleMagBright = -20;
    ViewParams.doubleMagFaint = 254;
    ViewParams.variableBrightMag = -20;
    ViewParams.variableFaintMag = 254;
    ApplyAutoMagnitudeLimits(-1.0f);
    ViewParams.doubleShowUnknownSep = 1;
    ViewParams.doubleLabelDesignation = 1;
    ViewParams.doubleSepLabels = 1;
    ViewParams.varPlotUnknownMag = 1;
    ViewParams.varLabelDesignation = 1;
    ViewParams.variableLabelMagRange = 1;
    QImage image(g_chartWidthPx + 1, g_chartHeightPx + 1, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        DeviceContext dc(&image);
        g_plottedDoubleCount = 0;
        PlotDoubleStars(&dc, kDeviceScreen);
        PlotGcvsVariables(&dc, kDeviceScreen);
    }
    state.counters["doubles_listed"] = g_plottedDoubleCount;
    state.counters["variables_listed"] = g_gcvsStarCount;
    state.counters["double_faint"] = ViewParams.doubleMagFaint;
    state.SetLabel(std::to_string(state.range(0)) + " degrees" + (everything ? ", all" : ", automatic limits"));
}

void BM_GscZoneOneDegree(benchmark::State& state)
{
    EnsureData();
    static const std::string folder = QDir::tempPath().toStdString() + "/orvantis-gsc-bench";
    static const bool written = [] {
        QDir().mkpath(QString::fromStdString(folder));
        std::mt19937 random(17);
        std::uniform_real_distribution<double> ra(0.0, 3600.0);           // 0h to 1h
        std::uniform_real_distribution<double> dec(0.0, 9000.0);          // zone 35
        std::uniform_int_distribution<int> mag(60, 150);
        std::vector<GscZoneRecord> records;
        const int count = 3000 * 15 * 5 / 2;                              // 15 x 2.5 square degrees
        for (int i = 0; i < count; ++i)
            records.push_back(GscZoneRecord{.identifier = GscIdentifier(1 + i / 16000, i % 16000, 2),
                                            .position = GscPositionWord(ra(random), 3),
                                            .decOffset = GscDecOffset(35, dec(random)),
                                            .magnitude = static_cast<uint8_t>(mag(random)),
                                            .classByte = 0});
        return WriteGscZoneFile(folder + "/35.gsc", records) == kStarFileOk;
    }();
    if (!written) {
        state.SkipWithError("cannot write the synthetic zone");
        return;
    }
    std::snprintf(g_dirGscData, sizeof g_dirGscData, "%s", folder.c_str());
    if (!LayOut(1800.0f, 4500, 1.0f)) {
        state.SkipWithError("plot too small");
        return;
    }
    ViewParams.starMagAuto = 0;
    ViewParams.starBrightMag = -20;
    ViewParams.starFaintMag = 160;
    QImage image(g_chartWidthPx + 1, g_chartHeightPx + 1, QImage::Format_RGB32);
    int64_t read = 0;
    for (auto _ : state) {
        image.fill(Qt::black);
        DeviceContext dc(&image);
        g_starListCount = 0;
        g_starRecordsRead = 0;
        PlotGscZoneStars(&dc, kDeviceScreen, -20, 170);
        read = g_starRecordsRead;
    }
    state.counters["records_read"] = static_cast<double>(read);
    state.counters["stars_listed"] = g_starListCount;
}

// USNO-A2.0 at 0.5 degree on a dense synthetic zone 12 (0 to +7.5 degrees):
// 10,000 stars a square degree from 0h to 0h20m.
void BM_UsnoA2HalfDegree(benchmark::State& state)
{
    EnsureData();
    static const std::string folder = QDir::tempPath().toStdString() + "/orvantis-usno-bench";
    static const bool written = [] {
        QDir().mkpath(QString::fromStdString(folder));
        std::mt19937 random(17);
        std::uniform_real_distribution<double> ra(0.0, 1200.0);       // seconds of time
        std::uniform_real_distribution<double> dec(0.0, 7.5);         // degrees
        std::uniform_int_distribution<int> mag(120, 210);
        std::vector<UsnoA2Record> records;
        for (int i = 0; i < 10000 * 5 * 15 / 2; ++i)
            records.push_back(UsnoA2Record{.ra = static_cast<uint32_t>(ra(random) * 1500.0),
                                           .polarDistance = static_cast<uint32_t>((dec(random) + 90.0) * 360000.0),
                                           .magnitudeWord = mag(random) * 1000 + mag(random)});
        std::sort(records.begin(), records.end(),
                  [](const UsnoA2Record& a, const UsnoA2Record& b) { return a.ra < b.ra; });
        std::vector<uint8_t> bytes(records.size() * kUsnoRecordBytes);
        for (size_t i = 0; i < records.size(); ++i)
            EncodeUsnoA2Record(records[i], bytes.data() + i * kUsnoRecordBytes);
        std::FILE* f = std::fopen((folder + "/" + UsnoZoneFileName(12, "cat")).c_str(), "wb");
        if (f == nullptr)
            return false;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        f = std::fopen((folder + "/" + UsnoZoneFileName(12, "acc")).c_str(), "wb");
        if (f == nullptr)
            return false;
        size_t next = 0;
        for (int k = 0; k < kUsnoSliceCount; ++k) {
            while (next < records.size() && records[next].ra / 1500.0 < k * 900.0)
                ++next;
            std::fprintf(f, "%7.3f %ld\r\n", k * 0.25, static_cast<long>(next + 1));
        }
        std::fclose(f);
        return true;
    }();
    if (!written) {
        state.SkipWithError("cannot write the synthetic zone");
        return;
    }
    std::snprintf(GlobalParams.usnoA2Path, sizeof GlobalParams.usnoA2Path, "%s/", folder.c_str());
    GlobalParams.usnoSameCdDrive = 0;
    if (!LayOut(600.0f, static_cast<int32_t>(3.75 * 3600), 0.5f)) {
        state.SkipWithError("plot too small");
        return;
    }
    ViewParams.usnoBrightMag = -20;
    ViewParams.usnoFaintMag = 300;
    QImage image(g_chartWidthPx + 1, g_chartHeightPx + 1, QImage::Format_RGB32);
    int64_t read = 0;
    for (auto _ : state) {
        image.fill(Qt::black);
        DeviceContext dc(&image);
        g_starRecordsRead = 0;
        PlotUsnoA2Stars(&dc, 0, kDeviceScreen);
        read = g_starRecordsRead;
    }
    state.counters["records_read"] = static_cast<double>(read);
    state.counters["stars_listed"] = g_usnoListCount;
}

}  // namespace

BENCHMARK(BM_UsnoA2HalfDegree)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_DoublesAndVariables)->ArgsProduct({{60, 10}, {0, 1}})->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_GscZoneOneDegree)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
