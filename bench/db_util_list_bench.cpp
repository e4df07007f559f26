// The Database Utility's "List Objects" with every filter at its default:
// the scan of the generated dsodata.bin (about 96,000 records), the sort of
// the 10,000 entries kept and the formatting of their list lines.
//
// Reads the generated files from the folder named by ORVANTIS_GENERATED_DATA
// (build them with scripts/data FOLDER). Run by hand in a release build:
//   ORVANTIS_GENERATED_DATA=FOLDER db_util_list_bench --benchmark_repetitions=10
#include <benchmark/benchmark.h>

#include <QDir>
#include <cstdlib>

#include "deepsky/db_util_lists.h"
#include "deepsky/designation_codec.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_tables.h"
#include "platform/message_box.h"
#include "settings/stored_settings.h"

namespace {

void BM_DatabaseList(benchmark::State& state)
{
    const char* folder = std::getenv("ORVANTIS_GENERATED_DATA");
    if (folder == nullptr || !QDir::setCurrent(folder)) {
        state.SkipWithError("set ORVANTIS_GENERATED_DATA to a folder of generated deep-sky files");
        return;
    }
    ResetDeepSkyGlobals();
    SetDsoListFilterDefaults();
    (void)LoadDesignationTables();
    if (LoadDsoDataTable(0) != 1) {
        state.SkipWithError("dsodata.bin did not load");
        return;
    }
    int64_t listed = 0;
    for (auto _ : state) {
        ObjectListFill fill;
        BuildDsoDatabaseList(fill);
        listed = fill.objectCount;
        benchmark::DoNotOptimize(fill.lines.data());
        ClearMessageScript();
    }
    state.counters["records"] = g_dsoCount;
    state.counters["listed"] = static_cast<double>(listed);
}
BENCHMARK(BM_DatabaseList)->Unit(benchmark::kMillisecond);

} // namespace
