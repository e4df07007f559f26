// Comets and asteroids as the program uses their files: comet.txt read line
// by line, computed for two dates with a trail and a track, listed and drawn; an
// asteroid element file identified, some records read, its positions file
// computed and drawn; a positions file drawn over an element file.
//
// The element file's lookups by name and number, its subset and the
// fastest-asteroid search run too, and fastmagroid.tmp is read.
//
// Files: 0 the main file of the selector, 1 its companion.
// Selector (mod 4): 0 comet.txt (file 1: fastmagroid.tmp), 1 an element file named .MPC, 2 the same
// named .LWL, 3 a positions file (file 0) over an .MPC element file
// (file 1). Bits 2-3: one of four charts.
#include <QImage>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/device_context.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_lookup.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/asteroid_subset.h"
#include "solarsys/comet_file.h"
#include "solarsys/ephemeris_text.h"
#include "solarsys/fast_asteroids.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/solar_drawing.h"

namespace {

// A whole-sky chart, one at the north pole, a small field and a middle one,
// so that places from the files land on the chart as well as off it.
constexpr FuzzChart kCharts[4] = {
    {0.0f, 0, 648000.0f}, {21600.0f, 324000, 72000.0f}, {43200.0f, -108000, 3600.0f},
    {64800.0f, 162000, 324000.0f}};

constexpr double kDate = 2460676.5;   // 2025 January 1

void SelectElementFile(const char* name)
{
    std::snprintf(g_asteroidElementPath, sizeof g_asteroidElementPath, "%s", name);
}

}  // namespace

int FuzzMinorBodies(const uint8_t* data, size_t size)
{
    const FuzzInput in = UnpackFuzzInput(data, size, 2);
    const FuzzChart& chart = kCharts[(in.selector >> 2) & 3];
    RemoveFuzzFiles({kCometFileName, "fuzz.MPC", "fuzz.LWL", "fuzz.MPCpos", "fuzz.LWLpos", kTracksFileName,
                     "fuzzsub.MPC", "fuzzsub.LWL", kFastAsteroidFileName});
    if (!LayOutFuzzChart(chart))
        return 0;
    PutSmallPlanetSeries();
    ViewParams.asteroidPlotUnknownMag = 1;
    ViewParams.asteroidIgnoreMagLimit = 1;
    ViewParams.cometPlotAnyMag = 1;
    QImage image(g_chartWidthPx + 1, g_chartHeightPx + 1, QImage::Format_RGB32);
    DeviceContext dc(&image);
    switch (in.selector & 3) {
    case 0: {
        PutFuzzFile(kCometFileName, in.files[0]);
        PutFuzzFile(kFastAsteroidFileName, in.files[1]);
        (void)LoadFastAsteroidTable();
        ComputeCometPositions(kDate, 0, 1);
        ComputeCometPositions(kDate + 40.0, 0, 1);
        (void)CometEphemerisText();
        PlotComets(&dc, kDeviceScreen);
        for (int32_t index : {0, 1, g_cometCount - 1}) {
            float ra = 0.0f;
            int32_t dec = 0;
            (void)GetCometPosition(index, &ra, &dec);
        }
        if (BuildMinorBodyTrack(kMinorComet, 0, kDate, 5.0, 6) == kTrackBuilt)
            PlotMinorBodyTracks(&dc, kDeviceScreen);
        ResetMinorBodyTracks();
        ResetCometState();
        break;
    }
    case 1:
    case 2: {
        const char* name = (in.selector & 3) == 1 ? "fuzz.MPC" : "fuzz.LWL";
        PutFuzzFile(name, in.files[0]);
        SelectElementFile(name);
        if (IdentifySelectedAsteroidFile(g_asteroidElementPath) != kAsteroidFileOk)
            break;
        for (int32_t n : {-1, 0, 1, g_asteroidRecordCount - 1, g_asteroidRecordCount}) {
            char recordName[19] = {};
            AsteroidElements elements;
            (void)ReadAsteroidElementRecord(n, recordName, &elements);
        }
        // The run computes every record; a large file is cut to keep the
        // input fast (the records are read one by one the same way).
        if (g_asteroidRecordCount <= 200 && ComputeAsteroidPositionsFile(-1, kDate) == kRunDone)
            PlotAsteroids(&dc, kDeviceScreen);
        for (int32_t number : {0, 1, 433}) {
            char lookup[19] = "Ceres";
            int32_t wanted = number;
            (void)FindAsteroidElementRecord(lookup, &wanted);
            float ra = 0.0f;
            int32_t dec = 0;
            (void)FindAsteroidPosition(number, "Ceres", &ra, &dec);
        }
        if (g_asteroidRecordCount <= 200) {
            AsteroidSubsetFilter filter;
            filter.useCodes = (in.selector & 16) != 0;
            filter.planetCrosserBits = filter.criticalBits = filter.programBits = filter.surveyBits = 0xFF;
            (void)WriteAsteroidElementSubset(name, (in.selector & 3) == 1 ? "fuzzsub.MPC" : "fuzzsub.LWL", filter);
            FastAsteroidSearch search;
            search.fastest = (in.selector & 32) != 0 ? 1 : 0;
            search.altitudeTest = 0;
            (void)FindFastestOrBrightestAsteroids(kDate, search);
        }
        if (BuildMinorBodyTrack(kMinorAsteroid, 0, kDate, 5.0, 6) == kTrackBuilt)
            PlotMinorBodyTracks(&dc, kDeviceScreen);
        ResetMinorBodyTracks();
        break;
    }
    default:
        PutFuzzFile("fuzz.MPC", in.files[1]);
        SelectElementFile("fuzz.MPC");
        (void)IdentifySelectedAsteroidFile(g_asteroidElementPath);
        PutFuzzFile(AsteroidPositionsPath(g_asteroidElementPath), in.files[0]);
        PlotAsteroids(&dc, kDeviceScreen);
        PlotAsteroids(&dc, kDevicePrinter);
        break;
    }
    ResetAsteroidFileState();
    return 0;
}
