// The RealSky bitmap the image builders write (rs$tmp_s.bmp): decoded with
// a brightness and contrast from the selector, then drawn.
//
// File 0 the bitmap.
#include <QImage>

#include "chart/survey_image_painter.h"
#include "fuzz_support.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"

int FuzzSurveyBitmap(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 1);
    if (!LayOutFuzzChart(0.0f, 0, 3600.0f))
        return 0;
    QImage decoded;
    (void)DecodeSurveyBitmap(in.files[0], (in.selector & 15) * 13 - 100, (in.selector >> 4) * 16 - 120,
                             &decoded);
    PutFuzzFile(kScreenImageFile, in.files[0]);
    QImage image(g_chartWidthPx + 1, g_chartHeightPx + 1, QImage::Format_RGB32);
    DeviceContext dc(&image);
    (void)DrawSurveyImage(&dc, 0);
    return 0;
}
