#include "settings/painter_metrics.h"

#include <gtest/gtest.h>

#include "platform/ui_metrics.h"
#include "settings/chart_hooks.h"
#include "settings/defaults.h"
#include "settings/settings_test_support.h"

namespace {

using namespace settings_test;

class PainterMetricsTest : public SettingsFixture {};

// Values a print job and a survey image leave behind.
void DisturbPainterMetrics()
{
    g_starRadiusPx[0][0] = 1;
    g_starRadiusPx[1][3] = 9;
    g_starRadiusPx[2][20] = 4;
    g_starSizeClassCount[1] = 2;
    g_symbolOutline = 0;
    g_labelOffsetByDevice[0] = 0.0f;
    g_labelOffsetByDevice[2] = 0.0f;
    g_symbolSizeTable[1] = 0.0f;
    g_symbolSizeTable2[4] = 0.0f;
    g_symbolPainterOpt[0] = 0;
    g_symbolPainterOpt[2] = 0;
}

// The program defaults and the test reset set the painters' sizes by the
// same steps; only the reset also clears the printer and clipboard radii,
// which the defaults leave to the next print or copy job.
TEST_F(PainterMetricsTest, DefaultsAndResetGiveTheSameSizes)
{
    struct Case {
        int32_t width;       // screen width: scale = width / 640
        float labelOffset;   // screen label gap: 3 below scale 1.1, 4 below 1.5, else 5
        int32_t tick;        // longest planetary tick on the screen: trunc(scale x 50)
    } cases[] = {
        {640, 3.0f, 50},
        {800, 4.0f, 62},
        {1280, 5.0f, 100},
    };
    for (bool viaDefaults : {true, false}) {
        for (const Case& c : cases) {
            const char* how = viaDefaults ? "SetDefaults" : "ResetPainterMetrics";
            ResetForTest();
            SetScreenMetrics(c.width, 1024);
            DisturbPainterMetrics();
            if (viaDefaults)
                SetDefaults();
            else
                ResetPainterMetrics();
            EXPECT_FLOAT_EQ(g_labelOffsetByDevice[0], c.labelOffset) << how << " " << c.width;
            EXPECT_FLOAT_EQ(g_labelOffsetByDevice[2], 1.0f) << how << " " << c.width;
            EXPECT_EQ(g_symbolPainterOpt[0], c.tick) << how << " " << c.width;
            EXPECT_EQ(g_symbolPainterOpt[2], 40) << how << " " << c.width;
            EXPECT_EQ(g_symbolOutline, 1) << how << " " << c.width;
            EXPECT_EQ(g_starSizeClassCount[1], 16) << how << " " << c.width;
            EXPECT_EQ(g_starRadiusPx[0][0], 8) << how << " " << c.width;
            EXPECT_EQ(g_starRadiusPx[0][23], 2) << how << " " << c.width;
            EXPECT_FLOAT_EQ(g_symbolSizeTable[1], 0.8f) << how << " " << c.width;
            EXPECT_FLOAT_EQ(g_symbolSizeTable2[4], 6.0f) << how << " " << c.width;
            EXPECT_EQ(g_starRadiusPx[1][3], viaDefaults ? 9 : 0) << how << " " << c.width;
            EXPECT_EQ(g_starRadiusPx[2][20], viaDefaults ? 4 : 0) << how << " " << c.width;
        }
    }
}

} // namespace
