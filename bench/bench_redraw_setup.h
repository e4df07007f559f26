// Shared start of the whole-redraw table (redraw_table_bench) and the chart
// image tool (render_png): the program's own start-up on the offscreen
// platform, so that RedrawChart draws exactly what the program draws.
//
// The start follows the main frame's creation: the shell connects every
// subsystem's hooks, the data directories are read and checked, the moved
// labels, the deep-sky table, the constellation data and the user data are
// loaded, and the default saved view is loaded with every parameter file
// (which computes the comets and the planets). The chart view is 1920 x 1080
// and the computer clock reads a fixed local time, so every run draws the same
// chart. On top of the saved view's defaults the double stars and the GCVS
// variables are switched on and deep-sky labels are kept on; the chart time is
// the fixed time, with the planets and comets computed for it.
//
// The program folder is $ORVANTIS_HOME (built with scripts/data). When it has
// no dirs.txt, one is written as scripts/run writes it (the folder itself,
// its STARDATA folder, the thumbnail file).
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "chart/render_pass.h"
#include "chart/symbol_painters.h"
#include "platform/atomic_file.h"
#include "platform/colour_font.h"
#include "platform/program_folder.h"
#include "platform/ui_metrics.h"
#include "settings/astro_time.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/initialization.h"
#include "settings/startup_files.h"
#include "settings/style_tables.h"
#include "settings/view_file.h"
#include "settings/view_params.h"
#include "shell/artwork.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"
#include "shell/window_files.h"
#include "solarsys/comet_file.h"
#include "solarsys/solar_bodies.h"
#include "ui/shell_hooks.h"

#include "bench_chart_setup.h"

// The fixed computer clock: 2027 January 14, 22:00 local time.
inline void RedrawFixedClock(LocalClockReading* now)
{
    *now = LocalClockReading{2027, 1, 14, 22, 0, 0};
}

struct RedrawView {
    const char* name;    // also the start of the image file names
    float raSeconds;     // chart centre, seconds of time
    int32_t decArcsec;   // arc seconds
};

// Orion as the star benchmarks centre it, Virgo, Cygnus.
inline constexpr std::array<RedrawView, 3> kRedrawViews{{
    {"orion", 5.0f * 3600 + 35 * 60, 3 * 3600},
    {"virgo", 12.0f * 3600 + 30 * 60, 12 * 3600},
    {"cygnus", 20.0f * 3600 + 30 * 60, 40 * 3600},
}};

// Field sizes of the table, degrees (vertical extent).
inline constexpr std::array<int, 6> kRedrawFields{100, 60, 20, 6, 2, 1};

// The offscreen platform warns each time the star legend window is raised
// (every redraw); the warning says nothing about the chart.
inline void QuietRaiseWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.contains(QStringLiteral("does not support raise")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

// Makes the application and runs the program's start-up once; false (with a
// line on stderr) when the program folder or its data is missing.
inline bool EnsureRedrawChart()
{
    static int state = 0;   // 0 not yet, 1 ready, -1 failed
    if (state != 0)
        return state > 0;
    state = -1;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "orvantis_redraw";
    static char* argv[] = {name, nullptr};
    qInstallMessageHandler(QuietRaiseWarnings);
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    if (InitProgramFolder() != kFolderOk) {
        std::fprintf(stderr, "cannot open the program folder ($ORVANTIS_HOME)\n");
        return false;
    }
    if (!QFile::exists(QStringLiteral("dirs.txt"))) {
        const QString here = QDir::currentPath();
        const QByteArray text =
            (here + "\r\n" + here + "/STARDATA\r\n" + here + "/thumbnails.dat\r\n").toLocal8Bit();
        if (WriteFileAtomically("dirs.txt", std::vector<uint8_t>(text.begin(), text.end())) != kWriteOk) {
            std::fprintf(stderr, "cannot write dirs.txt in the program folder\n");
            return false;
        }
    }

    // The shell's connections, then the chart view's size and the clock.
    ConnectShellHooks();
    g_chartHooks.getChartClientRect = BenchClientRect;
    g_chartHooks.readLocalClock = RedrawFixedClock;

    // The main frame's creation, steps 2, 3 and 13 to 20.
    SetScreenMetrics(1920, 1080);
    g_devicePxPerMm[0] = 1.0f;
    ChartState.zenithUpRecompute = 1;
    int focus = 0;
    if (ReadDataDirs(&focus) == 0 || CheckDataFiles(&focus) == 0) {
        std::fprintf(stderr, "dirs.txt or the data files of the program folder are missing (run scripts/data)\n");
        return false;
    }
    LoadChartTablesAndUserData();
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);

    // The busy cursor the pass sets, loaded as the main frame loads it.
    Cursors.busy = ProgramCursor(kCursorBusy, GlobalParams.cursorStyleOption != 0 ? 1 : 0);

    // The readout metrics, measured as the main frame measures them.
    const QFontMetrics readout(FontFromLogFont(g_deviceFonts[0].font[kFontReadoutBar]));
    UiMetrics.readoutBarTextHeight = std::max(readout.height(), 10);
    UiMetrics.readoutBarPadding = static_cast<int32_t>(g_screenScale * 1.99f);
    ChartState.readoutBarHeight = std::max(UiMetrics.readoutBarTextHeight + 2 * UiMetrics.readoutBarPadding, 18);
    UiMetrics.labelTextHeight = QFontMetrics(FontFromLogFont(g_deviceFonts[0].font[kFontStarMagnitude])).height();

    // Every layer of the table: doubles and variables on, deep-sky labels on;
    // the chart time stays at the fixed clock's time.
    ViewParams.showDoubleStars = 1;
    ViewParams.varShowGcvs = 1;
    ViewParams.showDsoLabels = 1;
    const double jd = CurrentJulianDate();
    ViewParams.usePcClock = 0;
    ViewParams.chartJd = jd;
    ComputePlanetPositions(jd, 0, 0);
    ComputeCometPositions(jd, 0, 0);
    state = 1;
    return true;
}

// Centres the chart on a view with a field of `degrees`, as the chart view
// does before its redraw.
inline void SetRedrawView(const RedrawView& view, int degrees)
{
    g_chartCentreRa = view.raSeconds;
    g_chartCentreDec = view.decArcsec;
    g_chartCentreDecSign = view.decArcsec < 0 ? -1 : 1;
    g_readoutRa = view.raSeconds;
    g_readoutDec = view.decArcsec;
    ViewParams.fieldSize = static_cast<float>(degrees) * 3600.0f;
    ChartState.fieldWidth = 1920.0f * ViewParams.fieldSize / 1080.0f;
}

// Solar-system bodies (Sun, Moon, planets, Pluto) whose place falls on the
// chart laid out by the last redraw.
inline int SolarBodiesOnChart()
{
    int count = 0;
    for (const SolarBodyRecord& body : g_solarBodies) {
        int32_t x = 0;
        int32_t y = 0;
        if (body.ra >= 0.0f && ProjectToChart(body.ra, body.dec, &x, &y) != 0)
            ++count;
    }
    return count;
}
