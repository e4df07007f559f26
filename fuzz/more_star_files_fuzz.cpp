// The double-star, variable-star and survey star files as the chart reads
// them: wds.bin, gcvs.bin and nsv.bin through their plotters, the double-star
// indexes through the designation lookups, a Guide Star Catalog zone file and
// a USNO-A2.0 zone (.acc and .cat) through their plotters, and a USNO text
// list through its layout detection and plotter.
//
// Files: 0 and 1. Selector bits 0-2: 0 wds.bin, 1 gcvs.bin, 2 nsv.bin,
// 3 wds.bin (1) found through wds.idx (0) and ads.idx (0), 4 a GSC zone file,
// 5 a USNO zone (.acc 0, .cat 1), 6 a USNO text list. Bits 3-4: one of four
// charts.
#include <QDir>
#include <QImage>
#include <string>

#include "fuzz_support.h"
#include "platform/device_context.h"
#include "platform/message_box.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "stars/double_star_files.h"
#include "stars/gsc_zone_file.h"
#include "stars/star_globals.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"
#include "stars/usno_files.h"
#include "stars/variable_star_files.h"

namespace {

// Through 0h on the equator, near +45 (two USNO zones), a small southern
// field and a wide one over the north pole.
constexpr FuzzChart kCharts[4] = {
    {0.0f, 0, 7200.0f}, {43200.0f, 45 * 3600, 720.0f}, {43200.0f, -108000, 21600.0f},
    {64800.0f, 300000, 324000.0f}};

// The zone of a chart's centre in the GSC's 2.5-degree zones from the north.
int32_t GscZoneOfCentre(int32_t decArcsec)
{
    const int32_t zone = (90 * 3600 - decArcsec) / kGscZoneArcsec;
    return zone < 0 ? 0 : (zone >= kGscZoneCount ? kGscZoneCount - 1 : zone);
}

}  // namespace

int FuzzMoreStarFiles(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 2);
    const int what = in.selector & 7;
    const FuzzChart& chart = kCharts[(in.selector >> 3) & 3];
    if (!LayOutFuzzChart(chart))
        return 0;
    ClearMessageScript();
    std::snprintf(g_starCatalogDir, sizeof g_starCatalogDir, "%s", "stars");
    std::snprintf(g_dirGscData, sizeof g_dirGscData, "%s", "gsc");
    QDir().mkpath("stars");
    QDir().mkpath("gsc");
    QDir().mkpath("usno");
    const std::string stars = "stars/";
    RemoveFuzzFiles({stars + kWdsFile, stars + kWdsIndexFile, stars + kAdsIndexFile, stars + kGcvsFile,
                     stars + kNsvFile, "usno-list.txt"});
    ViewParams.starMagAuto = 0;
    ViewParams.starBrightMag = -20;
    ViewParams.starFaintMag = 170;
    g_starHooks.pollEscapeKey = nullptr;
    QImage image(g_chartWidthPx + 1, g_chartHeightPx + 1, QImage::Format_RGB32);
    image.fill(Qt::black);
    DeviceContext dc(&image);
    switch (what) {
    case 0:
        PutFuzzFile(stars + kWdsFile, in.files[0]);
        g_plottedDoubleCount = 0;
        PlotDoubleStars(&dc, kDeviceScreen);
        break;
    case 1:
        PutFuzzFile(stars + kGcvsFile, in.files[0]);
        PlotGcvsVariables(&dc, kDeviceScreen);
        break;
    case 2:
        PutFuzzFile(stars + kNsvFile, in.files[0]);
        PlotNsvVariables(&dc, kDeviceScreen);
        break;
    case 3: {
        PutFuzzFile(stars + kWdsIndexFile, in.files[0]);
        PutFuzzFile(stars + kAdsIndexFile, in.files[0]);
        PutFuzzFile(stars + kWdsFile, in.files[1]);
        float ra = 0.0f;
        int32_t dec = 0;
        for (const char* text : {"STF 1744", "stf1", "ADS 1", "ADS 17179", "A 1", "BU 1000", "ZZZ9"}) {
            std::string t = text;
            (void)LookupWdsDoubleStar(&t, &ra, &dec);
        }
        for (int32_t ads : {-1, 0, 1, 2, 17179, 17180})
            (void)LookupAdsDoubleStar(ads, &ra, &dec);
        break;
    }
    case 4: {
        const int32_t zone = GscZoneOfCentre(chart.dec);
        for (int32_t z = 0; z < kGscZoneCount; ++z)
            RemoveFuzzFiles({"gsc/" + GscZoneFileName(z)});
        PutFuzzFile("gsc/" + GscZoneFileName(zone), in.files[0]);
        if (zone + 1 < kGscZoneCount)
            PutFuzzFile("gsc/" + GscZoneFileName(zone + 1), in.files[1]);
        g_gscZoneFilesPresent = 1;
        g_starListCount = 0;
        PlotGscZoneStars(&dc, kDeviceScreen, -20, 170);
        break;
    }
    case 5: {
        std::snprintf(GlobalParams.usnoA2Path, sizeof GlobalParams.usnoA2Path, "%s", "usno/");
        GlobalParams.usnoSameCdDrive = 0;
        for (int32_t z = 0; z < kUsnoZoneCount; ++z)
            RemoveFuzzFiles({"usno/" + UsnoZoneFileName(z, "acc"), "usno/" + UsnoZoneFileName(z, "cat")});
        const int32_t zone = UsnoZoneOfDec(chart.dec);
        PutFuzzFile("usno/" + UsnoZoneFileName(zone, "acc"), in.files[0]);
        PutFuzzFile("usno/" + UsnoZoneFileName(zone, "cat"), in.files[1]);
        ViewParams.showUsnoStars = 1;
        ViewParams.usnoBrightMag = 0;
        ViewParams.usnoFaintMag = 300;
        // A zone the input leaves out asks for its disc: Cancel at once.
        for (int k = 0; k < 4; ++k)
            QueueMessageAnswer(kAnswerCancel);
        PlotUsnoA2Stars(&dc, 0, kDeviceScreen);
        FreeUsnoList();
        break;
    }
    default:
        PutFuzzFile("usno-list.txt", in.files[0]);
        std::snprintf(GlobalParams.usnoListFile, sizeof GlobalParams.usnoListFile, "%s", "usno-list.txt");
        ViewParams.showUsnoStars = 1;
        ViewParams.usnoPlotUnknownMag = (in.selector >> 5) & 1;
        PlotUsnoTextListStars(&dc, 0, kDeviceScreen);
        FreeUsnoList();
        break;
    }
    ClearMessageScript();
    return 0;
}
