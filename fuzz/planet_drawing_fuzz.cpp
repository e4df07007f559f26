// The planet drawing files: planets.trk checked, its first points read and
// its tracks drawn; a planet picture bitmap decoded and drawn as the mask and
// the image on the screen and on the printer.
//
// Both track files are also listed as the ephemeris listings list them.
//
// File 0 the file of the selector.
// Selector bit 0: 0 a track file, 1 a picture. Bits 1-2: one of four charts
// (tracks) or picture sizes. Bit 3 (tracks): 0 planets.trk, 1 astcom.trk
// (loaded, drawn and listed).
#include <QImage>
#include <string>
#include <vector>

#include "chart/survey_image_painter.h"
#include "fuzz_support.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/ephemeris_text.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/planet_pictures.h"
#include "solarsys/planet_tracks.h"

namespace {

constexpr FuzzChart kCharts[4] = {
    {0.0f, 0, 648000.0f}, {21600.0f, 324000, 72000.0f}, {43200.0f, -108000, 3600.0f},
    {64800.0f, 162000, 324000.0f}};

}  // namespace

int FuzzPlanetDrawing(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 1);
    const int variant = (in.selector >> 1) & 3;
    RemoveFuzzFiles({kPlanetTracksFileName, kPlanetTracksSetAsideName, kTracksFileName, kTracksSetAsideName,
                     "_fuzz.bmp"});
    const FuzzChart& chart = kCharts[variant];
    if (!LayOutFuzzChart(chart))
        return 0;
    PutSmallPlanetSeries();
    QImage image(g_chartWidthPx + 1, g_chartHeightPx + 1, QImage::Format_RGB32);
    DeviceContext dc(&image);
    if ((in.selector & 1) == 0 && (in.selector & 8) != 0) {
        PutFuzzFile(kTracksFileName, in.files[0]);
        (void)LoadTracksFile();
        PlotMinorBodyTracks(&dc, kDeviceScreen);
        (void)TrackEphemerisText(-1);
        ResetMinorBodyTracks();
        return 0;
    }
    if ((in.selector & 1) == 0) {
        PlanetTrackHeader header;
        (void)CheckPlanetTracksFile(in.files[0], &header);
        // The first reader sets a damaged file aside: each reader gets the file.
        PutFuzzFile(kPlanetTracksFileName, in.files[0]);
        std::string failure;
        (void)PlanetTrackEphemerisText(&failure);
        PutFuzzFile(kPlanetTracksFileName, in.files[0]);
        for (int32_t body = -1; body <= 10; ++body) {
            float ra = 0.0f;
            int32_t dec = 0;
            (void)ReadPlanetTrackPoint(body, &ra, &dec);
        }
        for (int32_t& flag : ViewParams.planetTrackFlags)
            flag = 1;
        PutFuzzFile(kPlanetTracksFileName, in.files[0]);
        PlotPlanetTracks(&dc, kDeviceScreen);
        PlotPlanetTracks(&dc, kDevicePrinter);
        return 0;
    }
    QImage decoded;
    (void)DecodePictureBitmap(in.files[0], &decoded);
    PutFuzzFile("_fuzz.bmp", in.files[0]);
    const int width = kPictureSizes[variant];
    for (int device : {static_cast<int>(kDeviceScreen), static_cast<int>(kDevicePrinter)}) {
        (void)DrawBitmapFile(&dc, device, "_fuzz.bmp", 200, 150, width, kBitmapAnd);
        (void)DrawBitmapFile(&dc, device, "_fuzz.bmp", 200, 150, width, kBitmapPaint);
    }
    return 0;
}
