// The survey image under the chart: BuildSkyImageBitmap for a 1920 x 1080
// chart from a 1000 x 1000 plate-solved image (turned slightly), writing the
// screen bitmap file (goal: under 100 ms), and the decoding of 500 x 500
// compressed tiles (made by the reference encoder) per second. Run by hand in a release build with
// ORVANTIS_HOME naming a scratch or data folder:
//   ORVANTIS_HOME=FOLDER images_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <vector>

extern "C" {
#include <fitsio.h>
}

#include "bench_chart_setup.h"
#include "chart/projection.h"
#include "images/fits_image.h"
#include "images/hcompress.h"
#include "images/sky_image_bitmap.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"

namespace {

void BM_BuildSkyImageBitmap(benchmark::State& state)
{
    EnsureBenchChart();
    // A 1000 x 1000 extract of a 1.7"-pixel plate centred at 14h30m -62d40m.
    PlateSolution = PlateSolutionRecord{};
    PlateSolution.plateScale = 67.2;
    PlateSolution.xPixelSize = 25.28;
    PlateSolution.yPixelSize = 25.28;
    PlateSolution.amdx[0] = 67.2;
    PlateSolution.amdx[1] = -0.23;
    PlateSolution.amdy[0] = 67.2;
    PlateSolution.amdy[1] = 0.23;
    PlateSolution.ppo[2] = 5000 * 25.28;
    PlateSolution.ppo[5] = 5000 * 25.28;
    PlateSolution.hasPolynomial = 'T';
    ComputePlateCentre(14, 30, 0.0, '-', 62, 40, 0.0, &PlateSolution.plateCentreRa, &PlateSolution.plateCentreDec);
    SkyImageFrame = {5000, 5000, 1000, 1000};
    g_skyImagePixels.resize(1000 * 1000);
    for (size_t i = 0; i < g_skyImagePixels.size(); ++i)
        g_skyImagePixels[i] = static_cast<int32_t>((i * 2654435761u) % 20000);
    g_chartCentreRa = 14 * 3600 + 30 * 60;
    g_chartCentreDec = -(62 * 3600 + 40 * 60);
    ViewParams.fieldSize = 1200.0f;
    if (ComputePlotLayout() != kPlotReady) {
        state.SkipWithError("chart layout failed");
        return;
    }
    for (auto _ : state) {
        if (BuildSkyImageBitmap(0, 0) != kSkyBitmapBuilt) {
            state.SkipWithError("build failed");
            return;
        }
    }
    state.SetLabel(std::to_string(g_chartWidthPx) + " x " + std::to_string(g_chartHeightPx));
}
BENCHMARK(BM_BuildSkyImageBitmap)->Unit(benchmark::kMillisecond);

void BM_DecodeTile500(benchmark::State& state)
{
    std::vector<int> image(500 * 500);
    unsigned s = 1;
    for (size_t i = 0; i < image.size(); ++i) {
        s = s * 1103515245u + 12345u;
        image[i] = 3000 + static_cast<int>(i % 500) + static_cast<int>((s >> 16) % 300);
    }
    std::vector<char> out(image.size() * 8);
    long nbytes = static_cast<long>(out.size());
    int status = 0;
    fits_hcompress(image.data(), 500, 500, 1, out.data(), &nbytes, &status);
    std::vector<uint8_t> stream(out.begin(), out.begin() + nbytes);
    stream.erase(stream.begin() + 14, stream.begin() + 18);   // 4-byte sumall
    HDecodedImage decoded;
    for (auto _ : state) {
        if (DecodeHCompressImage(stream.data(), stream.size(), &decoded) != kHDecodeOk) {
            state.SkipWithError("decode failed");
            return;
        }
        benchmark::DoNotOptimize(decoded.a.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeTile500)->Unit(benchmark::kMillisecond);

}  // namespace
