// The survey-image files: a FITS image read and made the chart's image (its
// bitmap built), an H-compress stream decoded, the plate list and plate
// headers through the plate choice for the chart centre, a packed plate file
// through the section assembly, and the thumbnail file through a thumbnail
// load.
//
// Files: 0 and 1. Selector bits 0-2: 0 FITS, 1 H-compress, 2 plate list (0)
// and plate headers (1), 3 packed plate file, 4 thumbnail file (0) and plate
// headers (1). Bit 3: the DSS plate set in place of RealSky. Bits 4-7: the
// thumbnail number or the section's place.
#include <QDir>
#include <string>

#include "chart/chart_state.h"
#include "deepsky/dso_records.h"
#include "fuzz_support.h"
#include "images/fits_image.h"
#include "images/hcompress.h"
#include "images/realsky_plates.h"
#include "images/sky_image_bitmap.h"
#include "images/sky_image_state.h"
#include "images/thumbnails.h"
#include "platform/device_context.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"

int FuzzSurveyFiles(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 2);
    if (!LayOutFuzzChart(43200.0f, 36000, 3600.0f))
        return 0;
    const int what = in.selector & 7;
    const int high = in.selector >> 4;
    g_plateSourceMode = (in.selector & 8) != 0 ? 2 : 0;
    const char* headers = g_plateSourceMode == 2 ? "dss-hhh.bin" : "rs-hhh.bin";
    const char* plates = g_plateSourceMode == 2 ? "dssplate.lis" : "platens.lis";
    RemoveFuzzFiles({"img.fits", "rs-hhh.bin", "dss-hhh.bin", "platens.lis", "dssplate.lis", "plate.bin",
                     "thumbs.bin"});
    switch (what) {
    case 0:
        PutFuzzFile("img.fits", in.files[0]);
        if (ReadFitsImage("img.fits") != kFitsFailed)
            (void)BuildSkyImageBitmap((in.selector >> 4) & 1, kDeviceScreen);
        break;
    case 1: {
        HDecodedImage image;
        (void)DecodeHCompressImage(in.files[0].data(), in.files[0].size(), &image);
        break;
    }
    case 2:
        PutFuzzFile(plates, in.files[0]);
        PutFuzzFile(headers, in.files[1]);
        SkyImageGeometry.sectionCentreRa = 43200.0 + 600.0 * high;
        SkyImageGeometry.sectionCentreDec = 36000.0;
        SkyImageGeometry.sectionWidth = 3600.0f;
        SkyImageGeometry.sectionHeight = 2700.0f;
        GlobalParams.realSkyReadHardDrive = 1;
        (void)LoadRealSkySection();
        break;
    case 3:
        PutFuzzFile("plate.bin", in.files[0]);
        (void)AssemblePlateSection("plate.bin", true, 250 + 700 * high, 7000, 600, 400);
        break;
    default:
        PutFuzzFile("thumbs.bin", in.files[0]);
        PutFuzzFile(headers, in.files[1]);
        std::snprintf(g_thumbnailsPath, sizeof g_thumbnailsPath, "%s", "thumbs.bin");
        g_thumbnailsValid = 1;
        g_thumbnails1000 = (in.selector >> 3) & 1;
        (void)LoadThumbnailByNumber(static_cast<uint16_t>(high), kIdThumbnail);
        break;
    }
    return 0;
}
