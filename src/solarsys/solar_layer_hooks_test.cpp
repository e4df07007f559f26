#include "solarsys/solar_layer_hooks.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

#include "platform/atomic_file.h"
#include "settings/init_hooks.h"
#include "settings/global_params_file.h"
#include "settings/initialization.h"
#include "settings/stored_settings.h"
#include "settings/view_file.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/moon_data_file.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solarsys_fixtures.h"
#include "testsupport/globals_reset.h"

namespace {

// One comet track of one point at a place a computation could write.
MinorBodyTrack OnePointTrack(const char* name)
{
    MinorBodyTrack t;
    std::snprintf(t.header.name, sizeof t.header.name, "%s", name);
    t.header.kind = kMinorComet;
    t.header.pointCount = 1;
    TrackPoint p;
    p.jd = 2460676.5;
    p.ra = 3600.0f;
    p.dec = -7200;
    t.points.push_back(p);
    return t;
}

// The program's first LoadInitialization, with the solar system connected the
// way the program connects it, reads the Moon series and the stored tracks.
TEST(SolarSystemInitHooks, FirstInitializationLoadsTheMoonSeriesAndTheTracks)
{
    ResetGlobalsForTest();
    for (const char* f : {kDefaultViewFile, kTracksFileName, kTracksSetAsideName})
        std::filesystem::remove(f);
    InstallFixtureMoonTable();   // leaves moondat.bin in the program folder
    ResetSolarSystemState();
    ASSERT_EQ(g_moonDataLoaded, 0);
    ASSERT_EQ(WriteFileAtomically(kTracksFileName, EncodeTracksFile({OnePointTrack("Stored")})), kWriteOk);
    // Tracks in memory before the start-up are replaced by the stored ones.
    g_minorBodyTracks = {OnePointTrack("Old"), OnePointTrack("Older")};
    g_trackCount = 2;

    ConnectSolarSystemLayerHooks();
    EXPECT_NE(g_initHooks.loadMoonSeries, nullptr);
    EXPECT_NE(g_initHooks.clearMinorBodyTracks, nullptr);
    EXPECT_NE(g_initHooks.loadMinorBodyTracks, nullptr);
    ASSERT_EQ(g_initializationDone, 0);
    LoadInitialization(kDefaultViewFile, kLoadDisplayView);

    EXPECT_EQ(g_moonDataLoaded, 1);
    ASSERT_EQ(g_trackCount, 1);
    EXPECT_STREQ(g_minorBodyTracks[0].header.name, "Stored");
    EXPECT_TRUE(std::filesystem::exists(kTracksFileName));

    ResetGlobalsForTest();
    for (const char* f : {kDefaultViewFile, kGlobalFileName, kTracksFileName})
        std::filesystem::remove(f);
}

}  // namespace
