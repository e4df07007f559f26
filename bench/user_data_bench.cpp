// User data files: importing a fixed-column data file of 100,000 lines (the
// goal is under 0.2 s), and drawing 2,000 visible, labelled user objects on
// a 1920 x 1080 chart (a figure to report).
//
// Needs no generated data: the data file is written into a temporary folder.
// Run by hand in a release build, on one core:
//   taskset -c 2 user_data_bench
#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "chart/projection.h"
#include "deepsky/user_data_draw.h"
#include "deepsky/user_data_file.h"
#include "deepsky/user_data_import.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

#include "bench_chart_setup.h"

namespace {

// Times two stages of user data handling: the import of a fixed-column text file and the drawing
// of records already in memory. Both benchmarks take their column layout from ExampleDefinition.
// The import also needs WriteDataFile, whose print format has to agree with those columns. Setup
// stands before the timing loops, and the drawing benchmark works through shared chart and user
// data globals, which it resets before and after use.
constexpr int32_t kImportLines = 100000;
constexpr int32_t kDrawnObjects = 2000;
constexpr float kM31Ra = 0.7123f * 3600.0f;
constexpr int32_t kM31Dec = 41 * 3600 + 16 * 60;

// The example layout: RA h m s, Dec d m s, magnitude, axes, name.
UserDataDefinition ExampleDefinition(const std::string& path)
{
    UserDataDefinition d;
    std::snprintf(d.dataFilePath, sizeof d.dataFilePath, "%s", path.c_str());
    d.ClearColumns();
    // Columns count from 1 with both ends included, while the definition wants a start from 0 and
    // a length: the seconds at 7 to 11 become start 6, length 5.
    const int32_t columns[][3] = {{kUdRaHours, 1, 2},      {kUdRaMinutes, 4, 5},   {kUdRaSeconds, 7, 11},
                                  {kUdDecDegrees, 13, 15},  {kUdDecMinutes, 17, 18}, {kUdDecSeconds, 20, 23},
                                  {kUdMag1, 25, 29},        {kUdMajorAxis, 31, 36},  {kUdMinorAxis, 38, 43},
                                  {kUdDesignation, 45, 64}};
    for (const auto& c : columns) {
        d.columnStart[c[0]] = c[1] - 1;
        d.columnLength[c[0]] = c[2] - c[1] + 1;
    }
    return d;
}

std::string WriteDataFile(int32_t lines)
{
    const std::string path = (std::filesystem::temp_directory_path() / "orvantis_user_data_bench.txt").string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A fixed seed repeats the same positions from run to run, so timings compare like with like.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> ra(0.0, 86400.0);
    std::uniform_real_distribution<double> dec(-89.0, 89.0);
    for (int32_t i = 0; i < lines; ++i) {
        const double s = ra(random);
        const double d = dec(random);
        const double ad = std::fabs(d) * 3600.0;
        // Field widths must add up to the columns of ExampleDefinition. The name, for instance, is
        // "Object " (7 characters) plus a number padded to 13, filling columns 45 to 64.
        std::fprintf(f, "%02d %02d %05.2f %c%02d %02d %04.1f %5.1f %6.2f %6.2f Object %-13d\r\n",
                     static_cast<int>(s / 3600), static_cast<int>(s / 60) % 60, std::fmod(s, 60.0),
                     d < 0 ? '-' : '+', static_cast<int>(ad / 3600), static_cast<int>(ad / 60) % 60,
                     std::fmod(ad, 60.0), 8.0 + i % 80 / 10.0, 1.0 + i % 30, 0.5 + i % 20, i);
    }
    std::fclose(f);
    return path;
}

void BM_ImportUserDataFile(benchmark::State& state)
{
    // Written ahead of the loop, so that the time to produce the file is not measured.
    const std::string path = WriteDataFile(kImportLines);
    const UserDataDefinition d = ExampleDefinition(path);
    UserDataTable table;
    for (auto _ : state) {
        if (!ImportUserDataFile(d, &table))
            state.SkipWithError("the data file could not be read");
        benchmark::DoNotOptimize(table.records.data());
    }
    state.counters["objects"] = static_cast<double>(table.records.size());
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportUserDataFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// 2,000 galaxies with names spread over a 20-degree field at M 31.
void BM_DrawUserDataObjects(benchmark::State& state)
{
    EnsureBenchChart();
    g_chartCentreRa = kM31Ra;
    g_chartCentreDec = kM31Dec;
    ViewParams.fieldSize = 20.0f * 3600.0f;
    // The layout is computed from the centre and field size, so both have to be set first.
    if (ComputePlotLayout() != kPlotReady) {
        state.SkipWithError("the chart could not be laid out");
        return;
    }
    ResetUserDataGlobals();
    UserDataDefinition d = ExampleDefinition("memory");
    d.styleIndex = 0;
    g_userDataDefinitions.push_back(d);
    g_userDataDefinitionCount = 1;
    g_userDataEnabledCount = 1;
    // Entry 0 of the records belongs to definition 0 pushed above.
    g_userDataRecords[0].present = true;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> dx(-3000.0f, 3000.0f);
    std::uniform_real_distribution<float> dy(-30000.0f, 30000.0f);
    for (int32_t i = 0; i < kDrawnObjects; ++i) {
        UserDataRecord r;
        // Records hold hundredths of a second of RA and tenths of an arcsecond of Dec: the centre,
        // 2564.28 s and 148560 arcsec, becomes 256428 and 1485600.
        r.ra = static_cast<int32_t>((kM31Ra + dx(random)) * 100.0f);
        r.dec = (kM31Dec + static_cast<int32_t>(dy(random))) * 10;
        r.majorAxis = 2.0f + static_cast<float>(i % 20);
        r.minorAxis = 1.0f;
        r.positionAngle = static_cast<uint8_t>(i % 180);
        std::snprintf(r.designation, sizeof r.designation, "UGC %d", 10000 + i);
        g_userDataRecords[0].records.push_back(r);
    }
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        DeviceContext dc(&image);
        DrawUserDataObjects(&dc, 0, 0);
        benchmark::DoNotOptimize(image.constBits());
    }
    // Read before the reset below, which clears the user data globals.
    state.counters["listed"] = g_plottedUserDataCount;
    ResetUserDataGlobals();
}
BENCHMARK(BM_DrawUserDataObjects)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
