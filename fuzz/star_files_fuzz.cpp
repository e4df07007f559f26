// Star catalogue files as a chart pass reads them: the zone-indexed position
// files through the plotters' zone walk, the name and designation files
// through the label drawers, the identifier file through the SAO labels,
// and the whole-file readers the data builder's checks use.
//
// Files: 0 the position file, 1 the second file of the selector.
// Selector bits 0-2: 0 Hipparcos, 1 Tycho, 2 Tycho-2, 3 names over Tycho,
// 4 Bayer and Flamsteed over Tycho, 5 SAO numbers over Tycho, 6 spect.lis,
// 7 the whole-file readers. Bits 3-4: one of four charts.
#include <QDir>
#include <QImage>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "stars/hipparcos_files.h"
#include "stars/star_lists.h"
#include "stars/star_name_files.h"
#include "stars/star_plotters.h"
#include "stars/star_pos_files.h"

namespace {

// Through 0h on the equator, at the north pole, a small southern field and
// a wide northern one: the walk's wrap, pole and zone-range paths.
constexpr FuzzChart kCharts[4] = {
    {0.0f, 0, 7200.0f}, {21600.0f, 322000, 72000.0f}, {43200.0f, -108000, 21600.0f},
    {64800.0f, 162000, 324000.0f}};

}  // namespace

int FuzzStarFiles(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 2);
    const int what = in.selector & 7;
    const FuzzChart& chart = kCharts[(in.selector >> 3) & 3];
    if (!LayOutFuzzChart(chart))
        return 0;
    std::snprintf(g_starCatalogDir, sizeof g_starCatalogDir, "%s", "stars");
    QDir().mkpath(g_starCatalogDir);
    const std::string catalogue = std::string(g_starCatalogDir) + "/";
    RemoveFuzzFiles({kHippPosFile, kTychoPosFile, kStarNameFile, kFbdesFile, kFbdesReducedFile,
                     kSpectListFile, catalogue + kTycho2PosFile, catalogue + kTychoIdsFile});
    ViewParams.starMagAuto = 0;
    ViewParams.starBrightMag = -20;
    ViewParams.starFaintMag = 170;
    QImage image(g_chartWidthPx + 1, g_chartHeightPx + 1, QImage::Format_RGB32);
    image.fill(Qt::black);
    DeviceContext dc(&image);
    switch (what) {
    case 0:
        PutFuzzFile(kHippPosFile, in.files[0]);
        ViewParams.starCatalogMode = 1;
        PlotHipparcosTychoStars(&dc, kDeviceScreen, -20, 170);
        break;
    case 1:
        PutFuzzFile(kTychoPosFile, in.files[0]);
        ViewParams.starCatalogMode = 0;
        PlotHipparcosTychoStars(&dc, kDeviceScreen, -20, 170);
        break;
    case 2:
        PutFuzzFile(catalogue + kTycho2PosFile, in.files[0]);
        PlotTycho2Stars(&dc, kDeviceScreen, -20, 170);
        break;
    case 3:
    case 4:
    case 5:
        PutFuzzFile(kTychoPosFile, in.files[0]);
        ViewParams.starCatalogMode = 0;
        PlotHipparcosTychoStars(&dc, kDeviceScreen, -20, 170);
        if (what == 3) {
            PutFuzzFile(kStarNameFile, in.files[1]);
            PlotStarNames(&dc, kDeviceScreen);
        } else if (what == 4) {
            PutFuzzFile(kFbdesFile, in.files[1]);
            PutFuzzFile(kFbdesReducedFile, in.files[1]);
            DrawBayerFlamsteedLabels(&dc, kDeviceScreen);
        } else {
            PutFuzzFile(catalogue + kTychoIdsFile, in.files[1]);
            DrawTychoIdLabels(&dc, kDeviceScreen);
        }
        break;
    case 6: {
        PutFuzzFile(kSpectListFile, in.files[0]);
        std::string type;
        for (int32_t line : {-1, 0, 1, 2, 7, 100000})
            (void)ReadSpectListLine(kSpectListFile, line, &type);
        break;
    }
    default: {
        PutFuzzFile("whole.bin", in.files[0]);
        CatalogueZoneIndex index;
        std::vector<uint8_t> records;
        for (int32_t recordSize : {kStarPosRecordBytes, kTycho2PosRecordBytes, kTychoIdRecordBytes})
            (void)ReadZoneIndexedFile("whole.bin", recordSize, &index, &records);
        uint8_t record[kMaxZoneRecordBytes];
        (void)ReadZoneIndexedRecord("whole.bin", kStarPosRecordBytes, 3, record);
        std::vector<StarNameRecord> names;
        (void)ReadStarNameFile("whole.bin", &names);
        std::vector<FbdesRecord> fbdes;
        (void)ReadFbdesFile("whole.bin", &fbdes);
        break;
    }
    }
    return 0;
}
