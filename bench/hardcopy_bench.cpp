// Printed and copied charts: a 20-degree field on Orion rendered as a full
// A4 landscape page into a 600 dpi PDF, and the 200 mm clipboard drawing
// (SVG and its PNG). Reports the median time and the bytes written.
//
// The data files are read from the program folder ($ORVANTIS_HOME, else the
// per-user data folder); build them with scripts/data first.
//
// Run by hand in a release build: hardcopy_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QPdfWriter>

#include "chart/projection.h"
#include "hardcopy/hardcopy_commands.h"
#include "hardcopy/hardcopy_star.h"
#include "hardcopy/legend_blocks.h"
#include "hardcopy/page_geometry.h"
#include "hardcopy/page_renderer.h"
#include "hardcopy/print_jobs.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/view_params.h"
#include "stars/star_globals.h"
#include "stars/star_plotters.h"

#include "bench_chart_setup.h"

namespace {

constexpr float kOrionRa = 83.8f * 240.0f;
constexpr float kTwentyDegrees = 72000.0f;

void EnsureApplication()
{
    EnsureBenchChartWithStars();
    static const bool connected = [] {
        ConnectHardcopyStarPainter();
        return true;
    }();
    (void)connected;
}

void LayOutOrion()
{
    g_chartCentreRa = kOrionRa;
    g_chartCentreDec = 0;
    ViewParams.fieldSize = kTwentyDegrees;
    (void)ComputePlotLayout();
}

void BM_PrintOrionPage600Dpi(benchmark::State& state)
{
    EnsureApplication();
    qint64 bytes = 0;
    for (auto _ : state) {
        LayOutOrion();
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(600);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageOrientation(QPageLayout::Landscape);
            PageDeviceMetrics m;
            m.horzSizeMm = writer.widthMM();
            m.vertSizeMm = writer.heightMM();
            m.logPixelsX = m.logPixelsY = m.requestedX = m.requestedY = 600;
            DeviceContext dc(&writer, kDevicePrinter);
            ApplyHardcopyColors();
            RenderHardcopyChart(&dc, m, kLayoutFullPage, 0, 0, kDevicePrinter);
            (void)dc.End();
        }
        bytes = pdf.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PrintOrionPage600Dpi)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ClipboardCopy200mm(benchmark::State& state)
{
    EnsureApplication();
    ViewParams.clipboardChartLengthMm = 200;
    qint64 svgBytes = 0;
    for (auto _ : state) {
        LayOutOrion();
        ClipboardDrawing drawing;
        if (!DrawClipboardChart(&drawing))
            state.SkipWithError("no drawing");
        svgBytes = drawing.svg.size();
    }
    state.counters["svg_bytes"] = static_cast<double>(svgBytes);
}
BENCHMARK(BM_ClipboardCopy200mm)->Unit(benchmark::kMillisecond)->Iterations(5);

// The star key's brightest-star scan at its widest: a 90-degree field to
// 10.5 mag from tycho_pos.bin, every record of the window read and projected.
void BM_StarKeyScanWideTycho(benchmark::State& state)
{
    EnsureApplication();
    int32_t brightest = 0;
    for (auto _ : state) {
        g_chartCentreRa = kOrionRa;
        g_chartCentreDec = 0;
        ViewParams.fieldSize = 324000.0f;
        (void)ComputePlotLayout();
        ViewParams.starMagAuto = 0;
        ViewParams.starCatalogMode = 0;
        ViewParams.starFaintMag = 105;
        ViewParams.starBrightMag = -20;
        (void)RefreshStarKeyClasses(kDevicePrinter);
        brightest = g_fieldBrightestStarMag;
    }
    state.counters["brightest"] = brightest;
}
BENCHMARK(BM_StarKeyScanWideTycho)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
