// The printed star bands and the layer order's catalogue calls, with logging
// plotters in place of the star catalogues.
#include <gtest/gtest.h>

#include <vector>

#include "chart/chart_layers.h"
#include "hardcopy/page_renderer.h"
#include "platform/device_context.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

struct Call {
    char source;   // 'H' Hipparcos/Tycho, '2' Tycho-2
    int bright, faint;
    // Compares source and both limits, so one check covers a whole logged call.
    bool operator==(const Call&) const = default;
};
// The hook lambdas capture nothing, so they log to this namespace-scope vector, which outlives a
// test and must be cleared before use.
std::vector<Call> g_calls;

TEST(StarBands, FirstBandReachesTheBrightestStars)
{
    // Limits are in tenths of a magnitude. Each band starts one tenth past the previous end, and
    // the last runs to 170 whatever the faint limit: 30 to 44 gives -20 to 34, then 35 to 170.
    struct Row {
        const char* what;
        int32_t bright, faint;
        std::vector<StarBand> bands;
    } rows[] = {
        // Automatic limits (-2.0 to 2.4): Sirius at -1.4 falls in the first band.
        {"auto limits", -20, 24, {{-20, 4}, {5, 14}, {15, 170}}},
        {"bright limit 3.0", 30, 44, {{-20, 34}, {35, 170}}},
        {"one band", 0, 4, {{-20, 170}}},
    };
    for (const Row& r : rows) {
        const std::vector<StarBand> got = StarBandsFor(r.bright, r.faint);
        // Stops on a count mismatch, since the loop indexes both vectors by got's size.
        ASSERT_EQ(got.size(), r.bands.size()) << r.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].bright, r.bands[i].bright) << r.what << " band " << i;
            EXPECT_EQ(got[i].faint, r.bands[i].faint) << r.what << " band " << i;
        }
    }
}

TEST(StarBands, Tycho2IsDrawnOnceAfterTheFirstBand)
{
    ResetGlobalsForTest();
    g_calls.clear();
    g_chartLayerHooks.plotHipparcosTychoStars = [](DeviceContext*, int, int b, int f) {
        g_calls.push_back({'H', b, f});
    };
    g_chartLayerHooks.plotTycho2Stars = [](DeviceContext*, int, int b, int f) { g_calls.push_back({'2', b, f}); };
    ViewParams.starCatalogMode = 0;
    ViewParams.starCatalogChoice = 1;
    ViewParams.starBrightMag = -20;
    ViewParams.starFaintMag = 114;
    DrawRecording rec;
    DeviceContext dc(&rec, 1);
    DrawHardcopyStarBands(&dc, 1, false);
    int tycho2 = 0;
    for (const Call& c : g_calls)
        tycho2 += c.source == '2' ? 1 : 0;
    EXPECT_EQ(tycho2, 1);
    // Three entries keep the last call distinct from the two indexed ones.
    ASSERT_GE(g_calls.size(), 3u);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_TRUE((g_calls[0] == Call{'H', -20, 4}));
    EXPECT_TRUE((g_calls[1] == Call{'2', -20, 170}));
    // The faint limit 114 falls in the band starting at 105, whose end becomes 170.
    EXPECT_TRUE((g_calls.back() == Call{'H', 105, 170}));
}

}  // namespace
