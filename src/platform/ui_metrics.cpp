// Definitions of the screen metrics and interface colours.
#include "platform/ui_metrics.h"

UiMetricsRecord UiMetrics{};
UiColoursRecord UiColours{};
float g_screenScale = static_cast<float>(kDefaultScreenWidth / kScreenScaleBaseWidth);

float ScreenScaleForWidth(int32_t screenWidth)
{
    const float scale = static_cast<float>(screenWidth / kScreenScaleBaseWidth);
    if (scale > kMaxScreenScale)
        return kMaxScreenScale;
    return scale;
}

void SetScreenMetrics(int32_t screenWidth, int32_t screenHeight)
{
    UiMetrics.screenWidth = screenWidth;
    UiMetrics.screenHeight = screenHeight;
    g_screenScale = ScreenScaleForWidth(screenWidth);
}

void ResetUiMetrics()
{
    UiMetrics = UiMetricsRecord{};
    UiColours = UiColoursRecord{};
    g_screenScale = ScreenScaleForWidth(kDefaultScreenWidth);
}
