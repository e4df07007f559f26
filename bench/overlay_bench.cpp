// Moving an overlay outline during a placement: from the mouse move to the
// repainted chart view (the backing image plus the outline painted with the
// NOT rule) at 1920 x 1080 on the offscreen platform. The chart image is
// drawn once before; a move repaints the view only.
//
// The chart's data files are read from the program folder ($ORVANTIS_HOME);
// without them the backing image holds a sparser chart, which changes
// nothing of what is measured.
//
// Run by hand in a release build: overlay_bench
#include <benchmark/benchmark.h>

#include <QApplication>

#include "chart/chart_layers.h"
#include "chart/constellation_layer.h"
#include "chart/render_pass.h"
#include "platform/program_folder.h"
#include "platform/ui_metrics.h"
#include "settings/chart_hooks.h"
#include "settings/initialization.h"
#include "settings/view_params.h"
#include "shell/chart_view.h"
#include "shell/overlays/overlay_placement.h"
#include "shell/shell_state.h"
#include "ui/shell_hooks.h"

#include "bench_chart_setup.h"

namespace {

// The application and the view live for the whole run (tearing Qt down among
// the statics at exit crashes, and the process ends right after).
COv5View* EnsureView()
{
    static COv5View* view = nullptr;
    if (view != nullptr)
        return view;
    EnsureBenchChart();
    // Cursors made before the application are not usable; make them again.
    Cursors = CursorsRecord{};
    g_savedCursor = QCursor();
    ConnectOverlayPlacementHooks();
    view = new COv5View();
    view->resize(1920, 1080);
    view->show();
    QApplication::processEvents();
    RedrawChart();
    return view;
}

void BM_PlacementMoveToRepaint(benchmark::State& state)
{
    COv5View* view = EnsureView();
    ViewParams.fieldSize = 20.0f * 3600.0f;
    RedrawChart();
    ViewParams.telradRing1 = 30.0f;
    ViewParams.telradRing2 = 120.0f;
    ViewParams.telradRing3 = 240.0f;
    if (StartOverlayCommand(kOverlayTelrad, false) != kOverlayStarted) {
        state.SkipWithError("the Telrad placement did not start");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const int x = 600 + (step++ % 200);
        view->OnMouseMove(x, 500);
        view->repaint();   // paints now: the image, then the outline
    }
    // 1 when the paints took the path that copies the finished chart image.
    state.counters["chart_image"] = g_offscreenValid != 0 && g_chartImage.width() == 1920 ? 1 : 0;
    OverlayKey(27);
}

BENCHMARK(BM_PlacementMoveToRepaint)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
