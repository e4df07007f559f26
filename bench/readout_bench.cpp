// A pointer move over the chart to the readout strip on the screen: the
// mouse-move event reaches the chart view, the strip is drawn for the sky
// position under the pointer into the chart image, and the view's paint
// copies the strip's rectangle to the window (the pending update is flushed
// at once, so its paint is inside the measured time). The chart itself is
// never drawn again; the "chart redraws" counter shows it stays 0, and
// "paints" shows one paint per move.
//
// 1920 x 1080 view on the offscreen platform, the strip at the top, the
// pointer sweeping the plot. Two orders: the default boxes (orientation,
// coordinates, field size, distance, constellation, Uranometria, altitude
// and azimuth) and all nine codes (also the Sky Atlas chart and the POSS
// plate). The constellation and POSS boxes look up tables kept in memory
// (constell.bin and poss.bin are read once and again only when they change);
// build the data first (scripts/data) and point ORVANTIS_HOME at it.
//
// A second row times only the lookups of one move that used to read a file:
// the constellation box and the POSS plate box for the position under the
// pointer (poss.bin is not among the built files, so that box reads "Poss ?"
// unless one is put into the program folder).
//
// Run by hand in a release build: readout_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <algorithm>
#include <iterator>

#include "chart/chart_layers.h"
#include "chart/constellation_layer.h"
#include "chart/readout_strip.h"
#include "chart/render_pass.h"
#include "platform/program_folder.h"
#include "platform/ui_metrics.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/initialization.h"
#include "settings/view_params.h"
#include "shell/artwork.h"
#include "shell/chart_view.h"
#include "shell/shell_state.h"

#include "bench_chart_setup.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

int g_chartRedraws = 0;
int g_paints = 0;

// Counts the view's paint events.
class PaintCounter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++g_paints;
        return QObject::eventFilter(watched, event);
    }
};

// The application, the program folder's data and one shown chart view with
// a drawn chart, made once and kept to the end of the process (tearing Qt
// down among the other statics at exit crashes inside Qt).
COv5View* EnsureView()
{
    static COv5View* view = nullptr;
    if (view != nullptr)
        return view;
    EnsureBenchChart();
    // The program's cursors exist only once the application does; the view
    // sets the chart cursor on every move.
    Cursors.chart = ChartCursor(0, GlobalParams.cursorStyle);
    // As the shell connects it: the view repaints the rectangle it is given.
    g_chartLayerHooks.presentChartImage = [](int l, int t, int r, int b) {
        if (g_chartViewHwnd != nullptr)
            g_chartViewHwnd->update(l, t, r - l, b - t);
    };
    view = new COv5View();
    view->resize(kWidth, kHeight);
    view->show();
    view->installEventFilter(new PaintCounter());
    g_chartCentreRa = 5.0f * 3600 + 35 * 60;
    g_chartCentreDec = 3 * 3600;
    ViewParams.fieldSize = 6.0f * 3600.0f;
    ChartState.readoutBarPosition = 1;
    ChartState.readoutBarHeight = 22;
    g_paintCacheWidth = kWidth;
    g_paintCacheHeight = kHeight;
    RedrawChart();
    QApplication::processEvents();
    g_renderPassProbe = [](RenderLayer layer) {
        if (layer == kLayerBackground)
            ++g_chartRedraws;
    };
    return view;
}

void BM_PointerMoveToStrip(benchmark::State& state)
{
    COv5View* view = EnsureView();
    for (int32_t& code : GlobalParams.readoutOrder)
        code = -1;
    const int32_t defaultOrder[] = {0, 1, 2, 3, 4, 5, 8};
    const int32_t allCodes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    if (state.range(0) == 0)
        std::copy(std::begin(defaultOrder), std::end(defaultOrder), GlobalParams.readoutOrder);
    else
        std::copy(std::begin(allCodes), std::end(allCodes), GlobalParams.readoutOrder);
    g_chartRedraws = 0;
    g_paints = 0;
    int step = 0;
    for (auto _ : state) {
        // A sweep across the plot, one pixel further right and down each move.
        const QPointF at(ChartState.plotLeft + 100 + step % 1700, ChartState.plotTop + 50 + step % 900);
        ++step;
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    state.counters["chart redraws"] = g_chartRedraws;
    state.counters["paints"] = benchmark::Counter(g_paints, benchmark::Counter::kAvgIterations);
    state.SetLabel(state.range(0) == 0 ? "default boxes" : "all nine codes");
}

void BM_PointerMoveLookups(benchmark::State& state)
{
    EnsureBenchChart();
    char texts[2][kReadoutTextBytes];
    ReadoutTemplate templates[2];
    int step = 0;
    for (auto _ : state) {
        // The same sweep as above, in sky coordinates: 5 s of time and 3" a move.
        const float ra = 5.0f * 3600 + static_cast<float>(step % 1700) * 5.0f;
        const int dec = 3 * 3600 + (step % 900) * 3;
        ++step;
        benchmark::DoNotOptimize(FormatReadoutBox(kReadoutConstellation, ra, dec, texts, templates));
        benchmark::DoNotOptimize(FormatReadoutBox(kReadoutPossPlate, ra, dec, texts, templates));
    }
    state.SetLabel(texts[0]);
}

BENCHMARK(BM_PointerMoveLookups)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK(BM_PointerMoveToStrip)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
