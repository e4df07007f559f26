// global.ovp: the global settings reader (which also rewrites the file),
// then the hardcopy star sizes it holds through the star symbol preview and
// the sample page.
//
// File 0 global.ovp. The selector is not used.
#include <QImage>
#include <cstring>

#include "fuzz_support.h"
#include "hardcopy/star_symbol_dlg.h"
#include "platform/device_context.h"
#include "settings/global_params.h"
#include "settings/global_params_file.h"
#include "testsupport/globals_reset.h"

int FuzzGlobalParams(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 1);
    ResetGlobalsForTest();
    PutFuzzFile("global.ovp", in.files[0]);
    (void)ReadGlobalParams();
    for (int device = 1; device <= 2; ++device) {
        const float* stored = GlobalParams.hardcopyStarSizesMm[device];
        std::memcpy(g_starSymbolEdit, stored, sizeof g_starSymbolEdit);
        const StarPreviewGeometry g = ComputeStarPreviewGeometry(g_starSymbolEdit, 1080, 20);
        QImage image(g.width, g.height, QImage::Format_RGB32);
        if (!image.isNull()) {
            DeviceContext dc(&image);
            CStarSymbolWin::Paint(&dc, g.width, g.height);
        }
        StarSampleRequest request;
        request.device = device;
        std::memcpy(request.sizesMm, stored, sizeof request.sizesMm);
        request.borderMm = GlobalParams.printStarMin;
        DrawRecording recording;
        DeviceContext sample(&recording, 1);
        DrawStarSizeSample(&sample, StarSamplePage{23.62f, 600.0f}, request);
    }
    return 0;
}
