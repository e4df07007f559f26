// The survey-image files: a FITS image read and made the chart's image (its
// bitmap built), an H-compress stream decoded and dssfetch's log read back
// for the line a failed download added, the plate list and plate headers
// through the plate choice for the chart centre, a packed plate file through
// the section assembly, and the thumbnail file through a thumbnail load.
//
// Files: 0 and 1. Selector bits 0-2: 0 FITS, 1 H-compress stream (0) and the
// log (1), 2 plate list (0) and plate headers (1), 3 packed plate file, 4
// thumbnail file (0) and plate headers (1). Bit 3: the DSS plate set in place
// of RealSky. Bits 4-7: the thumbnail number, the section's place or the
// log's size before the download (64 bytes a step).
#include <QDir>
#include <string>
#include <utility>
#include <vector>

#include "deepsky/dso_records.h"
#include "fuzz_support.h"
#include "images/dss_download.h"
#include "images/fits_image.h"
#include "images/hcompress.h"
#include "images/realsky_plates.h"
#include "images/sky_image_bitmap.h"
#include "images/sky_image_state.h"
#include "images/thumbnails.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"

namespace {

std::string FitsCard(const std::string& key, const std::string& value)
{
    std::string card = key;
    card.resize(8, ' ');
    if (!value.empty())
        card += "= " + value;
    card.resize(80, ' ');
    return card;
}

// A FITS file of the cards and END, then width x height 16-bit samples.
std::vector<uint8_t> FitsFile(const std::vector<std::pair<const char*, std::string>>& cards, int width, int height)
{
    std::string header;
    for (const auto& [key, value] : cards)
        header += FitsCard(key, value);
    header += FitsCard("END", "");
    header.resize((header.size() + 2879) / 2880 * 2880, ' ');
    std::vector<uint8_t> bytes(header.begin(), header.end());
    for (int k = 0; k < width * height; ++k) {
        bytes.push_back(static_cast<uint8_t>(k >> 3));
        bytes.push_back(static_cast<uint8_t>(k * 37));
    }
    bytes.resize((bytes.size() + 2879) / 2880 * 2880, 0);
    return bytes;
}

}  // namespace

std::vector<SurveyFitsSeed> SurveyFitsSeeds()
{
    const std::vector<std::pair<const char*, std::string>> simple = {
        {"SIMPLE", "T"},          {"BITPIX", "16"},        {"NAXIS", "2"},         {"NAXIS1", "16"},
        {"NAXIS2", "12"},         {"CRVAL1", "180.0"},     {"CRVAL2", "10.0"},     {"CDELT1", "-0.00028"},
        {"CDELT2", "0.00028"},    {"CRPIX1", "8.0"},       {"CRPIX2", "6.0"}};
    // A DSS plate extract's header: plate centre, scale, pixel sizes, the
    // extract's corner and the plate polynomial's linear terms.
    const std::vector<std::pair<const char*, std::string>> plate = {
        {"SIMPLE", "T"},         {"BITPIX", "16"},        {"NAXIS", "2"},          {"NAXIS1", "16"},
        {"NAXIS2", "12"},        {"PLTRAH", "14"},        {"PLTRAM", "37"},        {"PLTRAS", "46.88"},
        {"PLTDECSN", "'-'"},     {"PLTDECD", "60"},       {"PLTDECM", "12"},       {"PLTDECS", "59.3"},
        {"PLTSCALE", "67.2"},    {"XPIXELSZ", "25.28"},   {"YPIXELSZ", "25.28"},   {"CNPIX1", "8860"},
        {"CNPIX2", "1708"},      {"PPO3", "177500.0"},    {"PPO6", "177500.0"},    {"AMDX1", "67.19"},
        {"AMDX2", "0.001"},      {"AMDX3", "-300.0"},     {"AMDY1", "67.19"},      {"AMDY2", "-0.001"},
        {"AMDY3", "60.0"}};
    return {{"fits-simple", kFitsSimpleWcs, FitsFile(simple, 16, 12)},
            {"fits-plate", kFitsPlateSolved, FitsFile(plate, 16, 12)}};
}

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
                     "thumbs.bin", kDssFetchLogFile});
    switch (what) {
    case 0:
        PutFuzzFile("img.fits", in.files[0]);
        if (ReadFitsImage("img.fits") != kFitsFailed)
            (void)BuildSkyImageBitmap((in.selector >> 4) & 1, kDeviceScreen);
        break;
    case 1: {
        HDecodedImage image;
        (void)DecodeHCompressImage(in.files[0].data(), in.files[0].size(), &image);
        // dssfetch's log, read back for the line a failed download added.
        PutFuzzFile(kDssFetchLogFile, in.files[1]);
        (void)DssFetchLogLineSince(static_cast<long>(high) * 64);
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
