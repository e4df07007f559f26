// The listings reach the disk as UTF-8 with CR LF and are handed to the
// editor; a file that cannot be written is named and nothing is opened.
#include "shell/ephemeris_listings.h"

#include <QPushButton>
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
#include "shell/solar_dialogs.h"
#include "shell/ui_helpers.h"
#include "solarsys/planet_tracks.h"
#include "solarsys/solar_bodies.h"
#include "testsupport/globals_reset.h"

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
