// The one-record update of the positions file agrees with a full run over
// the edited element file, keeps the record indices and the reference time,
// and refuses a record the file does not hold.
#include "solarsys/asteroid_lookup.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "chart/render_test_support.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solarsys_fixtures.h"

namespace {

constexpr double kJd = 2459800.5;   // 2022 Aug 9.0 UT

std::vector<std::string> g_shown;

AsteroidElements Orbit(const char* name, int32_t number, double M, double a)
{
    AsteroidElements e;
    std::snprintf(e.name, sizeof e.name, "%-18s", name);
    e.number = number;
    e.epochYear = 2022;
    e.epochMonth = 8;
    e.epochDay = 9.0f;
    e.M = M;
    e.a = a;
    e.e = 0.0786;
    e.omega = 73.53;
    e.node = 80.27;
    e.i = 10.59;
    e.H = 3.3f;
    e.G = 0.12f;
    return e;
}

std::string Line(const AsteroidElements& e)
{
    std::string line;
    EXPECT_TRUE(FormatAsteroidElementLine(e, 3, &line));
    return line + "\n";
}

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The positions file a full run would write for the element text.
std::string FullRun(const std::string& elements)
{
    std::vector<uint8_t> bytes;
    ComputeAsteroidPositionBytes(elements.data(), elements.size(), g_asteroidRecordLength, 3,
                                 static_cast<int32_t>(elements.size() / g_asteroidRecordLength), kJd, &bytes);
    return std::string(bytes.begin(), bytes.end());
}

class AsteroidLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles();
        g_shown.clear();
        g_solarSysHooks.showMessage = [](const char* t) { g_shown.push_back(t); };
        WriteFixtureSeriesFiles();
        ViewParams.asteroidFileSubsetMode = 1;
        std::snprintf(g_asteroidElementPath, sizeof g_asteroidElementPath, "%s", "edit.lwl");
        std::ofstream("edit.lwl", std::ios::binary)
            << Line(Orbit("Ceres", 1, 334.3, 2.7666)) + Line(Orbit("Pallas", 2, 30.0, 2.773));
        ASSERT_EQ(IdentifySelectedAsteroidFile(g_asteroidElementPath), kAsteroidFileOk);
        ASSERT_EQ(ComputeAsteroidPositionsFile(-1, kJd), kRunDone);
        ASSERT_EQ(Bytes("edit.lwlpos"), FullRun(Bytes("edit.lwl")));
    }
    void TearDown() override
    {
        std::filesystem::remove("edit.lwl");
        std::filesystem::remove("edit.lwlpos");
    }
};

}  // namespace

TEST_F(AsteroidLookupTest, OneRecordUpdateAgreesWithAFullRun)
{
    // Pallas moves 90 degrees along its orbit: its record, and only it, changes.
    std::string moved = Line(Orbit("Pallas", 2, 120.0, 2.773));
    moved.pop_back();
    moved += g_asteroidLineEnd;
    ASSERT_EQ(WriteAsteroidElementRecord(1, moved), kEditWritten);
    ASSERT_EQ(RecomputeAsteroidRecord(1, 0), kRecomputeDone);
    const std::string edited = Bytes("edit.lwlpos");
    EXPECT_EQ(edited, FullRun(Bytes("edit.lwl")));
    EXPECT_GT(g_asteroidPos.ra, 0.0f);

    // An added asteroid: its record and the reference time after it.
    std::string added = Line(Orbit("Juno", 3, 200.0, 2.67));
    added.pop_back();
    added += g_asteroidLineEnd;
    ASSERT_EQ(WriteAsteroidElementRecord(-1, added), kEditWritten);
    ASSERT_EQ(g_asteroidRecordCount, 3);
    ASSERT_EQ(RecomputeAsteroidRecord(2, 1), kRecomputeDone);
    EXPECT_EQ(Bytes("edit.lwlpos"), FullRun(Bytes("edit.lwl")));
    EXPECT_TRUE(g_shown.empty());

    // A record beyond the positions file is not written anywhere.
    const std::string before = Bytes("edit.lwlpos");
    EXPECT_EQ(RecomputeAsteroidRecord(7, 0), kRecomputeFailed);
    g_asteroidRecordCount = 5;
    EXPECT_EQ(RecomputeAsteroidRecord(0, 1), kRecomputeFailed) << "an append must follow the last record";
    EXPECT_EQ(Bytes("edit.lwlpos"), before);
}
