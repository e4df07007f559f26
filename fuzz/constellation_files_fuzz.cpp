// Constellation and nebula files as the chart reads them: boundaries and
// stick figures (conbound.bin, conlines.bin) loaded and drawn, names
// (conname.bin) drawn, the B1875 bands (constell.bin) searched for the
// constellation of some places, and nebula outlines (nebulae.bin) drawn over
// a deep-sky table.
//
// Files: 0 and 1 as the selector says. Selector bits 0-1: 0 conbound.bin and
// conlines.bin, 1 conname.bin, 2 constell.bin, 3 nebulae.bin and
// dsodata.bin. Bits 2-3: one of four charts.
#include <QImage>

#include "chart/constell_file.h"
#include "chart/constellation_layer.h"
#include "chart/coord_utils.h"
#include "deepsky/dso_files.h"
#include "deepsky/dso_tables.h"
#include "deepsky/nebula_layer.h"
#include "fuzz_support.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"

namespace {

constexpr FuzzChart kCharts[4] = {
    {20160.0f, 0, 72000.0f}, {0.0f, 300000, 324000.0f}, {50400.0f, -216000, 21600.0f},
    {3600.0f, 80000, 648000.0f}};

}  // namespace

int FuzzConstellationFiles(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 2);
    const FuzzChart& chart = kCharts[(in.selector >> 2) & 3];
    if (!LayOutFuzzChart(chart))
        return 0;
    RemoveFuzzFiles({kBoundaryFileName, kConstellationLinesFileName, kConstellationNamesFileName,
                     kConstellationFileName, kNebulaFileName, kDsoDataFileName});
    QImage image(g_chartWidthPx + 1, g_chartHeightPx + 1, QImage::Format_RGB32);
    image.fill(Qt::black);
    DeviceContext dc(&image);
    switch (in.selector & 3) {
    case 0:
        PutFuzzFile(kBoundaryFileName, in.files[0]);
        PutFuzzFile(kConstellationLinesFileName, in.files[1]);
        ViewParams.showConstellationBoundaries = 1;
        ViewParams.showConstellationLines = 1;
        LoadChartBackgroundData();
        DrawConstellationFigures(&dc, kDeviceScreen);
        break;
    case 1:
        PutFuzzFile(kConstellationNamesFileName, in.files[0]);
        DrawConstellationNames(&dc, kDeviceScreen);
        break;
    case 2: {
        PutFuzzFile(kConstellationFileName, in.files[0]);
        const double places[][2] = {{5.5, 0.0}, {0.0, 89.9}, {12.0, -89.9}, {23.99, -30.0}, {18.6, 38.8}};
        for (const auto& p : places) {
            char abbreviation[4] = {};
            int index = 0;
            FindConstellationAt(p[0], p[1], abbreviation, &index);
        }
        break;
    }
    default:
        PutFuzzFile(kNebulaFileName, in.files[0]);
        PutFuzzFile(kDsoDataFileName, in.files[1]);
        (void)LoadDsoDataTable(0);
        DrawNebulaContours(&dc, kDeviceScreen);
        break;
    }
    return 0;
}
