// Shared start of the chart benchmarks: the offscreen application (with
// widgets, for the benchmarks that show a chart view), the program folder
// ($ORVANTIS_HOME, with the built data files), a 1920 x 1080 screen and view,
// the default saved view and the constellation data.
#pragma once

#include <QApplication>

#include "chart/constellation_layer.h"
#include "deepsky/dso_flags.h"
#include "deepsky/dso_plotter.h"
#include "deepsky/dso_tables.h"
#include "platform/program_folder.h"
#include "platform/ui_metrics.h"
#include "settings/chart_hooks.h"
#include "settings/initialization.h"
#include "stars/star_plotters.h"

inline void BenchClientRect(ClientRect* rect)
{
    *rect = ClientRect{0, 0, 1920, 1080};
}

// Makes the application once; later calls do nothing. The application is
// never destroyed: tearing it down among the other statics at exit crashes
// inside Qt, and the process ends right after the benchmarks anyway.
inline void EnsureBenchChart()
{
    static QApplication* app = nullptr;
    if (app != nullptr)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "orvantis_bench";
    static char* argv[] = {name, nullptr};
    app = new QApplication(argc, argv);
    (void)InitProgramFolder();
    SetScreenMetrics(1920, 1080);
    LoadInitialization("default.ovi", kLoadDisplayView);
    LoadChartBackgroundData();
    g_chartHooks.getChartClientRect = BenchClientRect;
}

// EnsureBenchChart with the star layer connected as the shell connects it.
inline void EnsureBenchChartWithStars()
{
    EnsureBenchChart();
    static const bool connected = [] {
        ConnectStarLayerHooks();
        return true;
    }();
    (void)connected;
}

// EnsureBenchChartWithStars with the deep-sky table loaded (the program
// folder's dsodata.bin), filtered and flagged for drawing and labels, and
// the deep-sky layer connected; false when the table did not load.
inline bool EnsureBenchChartWithDeepSky()
{
    EnsureBenchChartWithStars();
    static const bool loaded = [] {
        const bool ok = LoadDsoDataTable(0) == 1;
        ApplyCatalogueFilter();
        UpdateDsoDrawnFlags(kTableAll, -1);
        UpdateDsoLabelFlags(kTableAll, -1);
        ConnectDeepSkyLayerHooks();
        return ok;
    }();
    return loaded;
}
