// Throughput of the chart painters on the screen image (1280 x 1024, no
// antialiasing): star discs per second with the class mix of a typical chart,
// and chart symbols per second over all 24 shapes.
//
// Class mix: star counts grow about 2.5 times per magnitude, so most discs on
// a chart are the smallest classes; the weights below (class 0 to 12) follow
// that growth, capped as a typical chart's magnitude limit does.
//
// Run by hand in a release build: drawing_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <random>
#include <vector>

#include "chart/star_painters.h"
#include "chart/symbol_painters.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kItems = 8192;
constexpr int kClassWeights[kScreenStarClassCount] = {1, 1, 2, 3, 5, 8, 12, 18, 28, 40, 60, 90, 130};

struct Placed {
    int x;
    int y;
    int kind;    // size class or shape
    int angle;
    float size;
};

std::vector<Placed> Positions(bool stars)
{
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> px(0, kWidth - 1);
    std::uniform_int_distribution<int> py(0, kHeight - 1);
    std::discrete_distribution<int> cls(std::begin(kClassWeights), std::end(kClassWeights));
    std::uniform_int_distribution<int> shape(0, 23);
    std::uniform_int_distribution<int> angle(0, 179);
    std::uniform_real_distribution<float> size(3.0f, 20.0f);
    std::vector<Placed> v(kItems);
    for (Placed& p : v)
        p = {px(rng), py(rng), stars ? cls(rng) : shape(rng), angle(rng), size(rng)};
    return v;
}

void BM_StarDiscs(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(0);
    const std::vector<Placed> stars = Positions(true);
    DeviceContext dc(&image);
    size_t i = 0;
    for (auto _ : state) {
        const Placed& s = stars[i++ % stars.size()];
        benchmark::DoNotOptimize(DrawStarDisc(&dc, s.x, s.y, 60, s.kind, 0x02FFFFFFu, 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StarDiscs);

void BM_ChartSymbols(benchmark::State& state)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(0);
    const std::vector<Placed> symbols = Positions(false);
    DeviceContext dc(&image);
    g_symbolPen.colour = 0x02FFFFFFu;
    size_t i = 0;
    for (auto _ : state) {
        const Placed& s = symbols[i++ % symbols.size()];
        dc.SelectPen(SolidPen(0, 0x0200FFFFu));
        dc.SelectBrush(SolidBrush(0x0200FFFFu));
        benchmark::DoNotOptimize(DrawChartSymbol(&dc, s.x, s.y, s.kind, static_cast<int>(i & 1), s.size,
                                                 s.size * 0.6f, 60, static_cast<uint8_t>(s.angle), 0x0200FFFFu,
                                                 kDeviceScreen));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChartSymbols);

}  // namespace

// Qt needs a GUI application for fonts; the offscreen platform needs no display.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
