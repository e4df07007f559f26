// The per-device sizes of the chart's star and symbol painters.
#include "settings/painter_metrics.h"

#include "platform/ui_metrics.h"
#include "settings/style_tables.h"

int32_t g_starRadiusPx[3][kMaxStarClasses] = {
    {8, 7, 7, 6, 6, 5, 5, 4, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {},
    {},
};
int32_t g_starSizeClassCount[3] = {13, 16, 16};
int32_t g_symbolOutline = 1;
float g_labelOffsetByDevice[3] = {5.0f, 1.0f, 1.0f};
float g_symbolSizeTable[6] = {3.0f, 0.8f, 0.8f, 3.0f, 3.0f, 3.0f};
float g_symbolSizeTable2[6] = {6.0f, 2.0f, 2.0f, 6.0f, 6.0f, 6.0f};
int32_t g_symbolPainterOpt[3] = {100, 40, 40};

void SetStarDiscMetrics()
{
    g_starSizeClassCount[0] = 13;
    g_starSizeClassCount[1] = 16;
    g_starSizeClassCount[2] = 16;
    const int32_t screenRadii[11] = {8, 7, 7, 6, 6, 5, 5, 4, 3, 3, 3};
    for (int i = 0; i < kMaxStarClasses; ++i)
        g_starRadiusPx[0][i] = i < 11 ? screenRadii[i] : 2;
}

void SetScreenScaleMetrics()
{
    const float scale = g_screenScale;
    g_labelOffsetByDevice[0] = scale < 1.1f ? 3.0f : (scale < 1.5f ? 4.0f : 5.0f);
    g_labelOffsetByDevice[1] = 1.0f;
    g_labelOffsetByDevice[2] = 1.0f;
    g_symbolPainterOpt[0] = static_cast<int32_t>(scale * 50.0f);
    g_symbolPainterOpt[1] = 40;
    g_symbolPainterOpt[2] = 40;
}

void SetDoubleStarBarMetrics()
{
    for (int set = 0; set < kStyleSetCount; ++set) {
        const bool hardcopy = set == 1 || set == 2;
        g_symbolSizeTable[set] = hardcopy ? 0.8f : 3.0f;
        g_symbolSizeTable2[set] = hardcopy ? 2.0f : 6.0f;
    }
}

void ResetPainterMetrics()
{
    for (int device = 1; device < 3; ++device)
        for (int32_t& r : g_starRadiusPx[device])
            r = 0;
    SetStarDiscMetrics();
    g_symbolOutline = 1;
    SetScreenScaleMetrics();
    SetDoubleStarBarMetrics();
}
