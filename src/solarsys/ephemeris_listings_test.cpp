// The listings reach the disk as UTF-8 with CR LF and are handed to the
// editor; a file that cannot be written is named and nothing is opened.
#include "solarsys/ephemeris_listings.h"

#include <QPushButton>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/byte_io.h"
#include "platform/desktop_open.h"
#include "platform/message_box.h"
#include "settings/view_params.h"
#include "solarsys/comet_file.h"
#include "solarsys/planet_tracks.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_dialogs.h"
#include "testsupport/globals_reset.h"
#include "ui/ui_helpers.h"

namespace {

std::string Bytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class EphemerisListingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDesktopOpenRecord();
        g_atomicFileFaults = {};
        std::filesystem::remove(kEphemerisFileName);
        std::filesystem::remove("planets.trk");
    }
    void TearDown() override { g_atomicFileFaults = {}; }
};

}  // namespace

TEST_F(EphemerisListingsTest, HubButtonWritesUtf8AndOpensTheEditor)
{
    ViewParams.decFormat = 0;
    g_solarBodies[0].jd = 2460000.5;
    g_solarBodies[0].ra = 1000.0f;   // a body without a place is left out
    g_solarBodies[0].dec = 3600;
    CComputeSelectSolarSystemObjectsDlg hub;
    hub.OnInitDialog();
    qobject_cast<QPushButton*>(DialogControl(&hub, 3505))->click();
    EXPECT_EQ(DesktopOpenRecord(), std::vector<std::string>{kEphemerisFileName});
    const std::string text = Bytes(kEphemerisFileName);
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\n\n"), std::string::npos) << "every line ends in CR LF";
    EXPECT_NE(text.find("+01\xC2\xB0"), std::string::npos) << "the degree sign in UTF-8";
    EXPECT_TRUE(MessagesShown().empty());
}

TEST_F(EphemerisListingsTest, FailuresNameTheFileAndOpenNothing)
{
    g_atomicFileFaults.failCommitOf = kEphemerisFileName;
    EXPECT_FALSE(WriteSolarSystemEphemeris());
    EXPECT_FALSE(WritePlanetTrackEphemeris());   // no planets.trk
    EXPECT_EQ(MessagesShown(),
              (std::vector<std::string>{"Error opening file ephem.txt", "Error opening file planets.trk"}));
    EXPECT_TRUE(DesktopOpenRecord().empty());
    EXPECT_FALSE(std::filesystem::exists(kEphemerisFileName));
}

// The hub's "Planet Ephemerides" (tracks) with a damaged planets.trk: the
// damage is named once and the file set aside; nothing is opened, and the
// next press finds no file.
TEST_F(EphemerisListingsTest, DamagedPlanetTrackFileIsNamedOnce)
{
    std::vector<uint8_t> bytes(kPlanetTracksFileSize, 0);
    PlanetTrackHeader h;
    h.sunPoints = h.moonPoints = h.planetPoints = 1;
    EncodePlanetTrackHeader(h, bytes.data());
    for (int body = 0; body < 10; ++body)
        PutF32(bytes.data() + kPlanetTrackHeaderSize + body * 3500 + 8, -1.0f);
    PutF32(bytes.data() + kPlanetTrackHeaderSize + kBodyVenus * 3500 + 8, 1.0e30f);   // Venus's place
    ASSERT_EQ(WriteFileAtomically(kPlanetTracksFileName, bytes), kWriteOk);
    CComputeSelectSolarSystemObjectsDlg hub;
    hub.OnInitDialog();
    for (int press = 0; press < 2; ++press)
        qobject_cast<QPushButton*>(DialogControl(&hub, 3526))->click();
    EXPECT_EQ(MessagesShown(),
              (std::vector<std::string>{kPlanetTracksDamagedMessage, "Error opening file planets.trk"}));
    EXPECT_TRUE(DesktopOpenRecord().empty());
    EXPECT_TRUE(std::filesystem::exists(kPlanetTracksSetAsideName));
    std::filesystem::remove(kPlanetTracksSetAsideName);
}

// The hub's "Planet Ephemerides" and "Comet Ephemerides": a body or comet
// that could not be computed is left out (it once gave a line of marker
// values, a comet's with an empty name).
TEST_F(EphemerisListingsTest, WhatWasNotComputedIsNotListed)
{
    for (SolarBodyRecord& r : g_solarBodies)
        r = SolarBodyRecord{};
    g_solarBodies[kBodySun] = {.jd = 2460000.5, .ra = 1000.0f, .dec = 3600, .earthDistance = 0.98f};
    CComputeSelectSolarSystemObjectsDlg hub;
    hub.OnInitDialog();
    qobject_cast<QPushButton*>(DialogControl(&hub, 3505))->click();
    std::string text = Bytes(kEphemerisFileName);
    EXPECT_NE(text.find("Sun\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Venus"), std::string::npos);
    EXPECT_EQ(text.find("Moon"), std::string::npos);

    g_cometTable.assign(2, CometRecord{});
    g_cometNames.assign(2, CometNameRecord{});
    g_cometTable[0].jd = g_cometTable[1].jd = 2460000.5;
    g_cometTable[0].ra = 100.0f;
    std::snprintf(g_cometNames[0].name, sizeof g_cometNames[0].name, "%s", "Encke");
    qobject_cast<QPushButton*>(DialogControl(&hub, 3507))->click();
    text = Bytes(kEphemerisFileName);
    EXPECT_NE(text.find("Encke"), std::string::npos);
    EXPECT_EQ(text.find("\r\n("), std::string::npos) << "no line of an empty name";
    EXPECT_EQ(text.find("-1.0"), std::string::npos);
    EXPECT_TRUE(MessagesShown().empty());
    g_cometTable.clear();
    g_cometNames.clear();
}
