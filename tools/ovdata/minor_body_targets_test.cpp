// The comet and asteroid builder steps on small hand-made source texts.
#include "minor_body_targets.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "solarsys/asteroid_element_file.h"
#include "solarsys/comet_file.h"
#include "testsupport/globals_reset.h"

namespace {

class MinorBodyTargetsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

std::string Comet(const char* designation, double e, const char* extra = "")
{
    return std::string("{\"Orbit_type\": \"C\", \"Year_of_perihelion\": 2019, \"Month_of_perihelion\": 12, "
                       "\"Day_of_perihelion\": 8.5549, \"Perihelion_dist\": 2.006548, \"e\": ") +
           std::to_string(e) +
           ", \"Peri\": 209.1251, \"Node\": 308.148, \"i\": 44.0527, \"H\": 11.0, \"G\": 4.0, "
           "\"Designation_and_name\": \"" +
           designation + "\"" + extra + "}";
}

TEST_F(MinorBodyTargetsTest, CometNamesDesignationsAndRefusedLines)
{
    // "1I/ʻOumuamua": the okina (U+02BB) has no Windows-1252 byte, so the name
    // is left blank rather than mangled, and the comet kept by designation.
    const std::string json = "[" + Comet("C/1995 O1 (Hale-Bopp)", 0.995) + "," + Comet("1P/Halley", 0.967) + "," +
                             Comet("P/2013 EW90", 0.5) + "," + Comet("2I/Borisov", 3.356636) + "," +
                             Comet("1I/\u02bbOumuamua", 1.2) + "]";
    std::vector<CometSourceEntry> comets;
    std::string message;
    SourceText text("comet names");
    ASSERT_TRUE(ParseCometSource(json, &comets, &message, &text)) << message;
    ASSERT_EQ(comets.size(), 5u);
    EXPECT_EQ(text.refused(), 1);
    struct Row {
        const char* name;
        const char* designation;   // source: the naming rules of the builder
    };
    const Row rows[] = {{"Hale-Bopp", "C/1995 O1"}, {"Halley", "1P"}, {"", "P/2013 EW90"}, {"Borisov", "2I"},
                        {"", "1I"}};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_STREQ(comets[k].elements.name, rows[k].name);
        EXPECT_STREQ(comets[k].elements.designation, rows[k].designation);
    }
    EXPECT_FLOAT_EQ(comets[0].elements.g, 11.0f);
    EXPECT_FLOAT_EQ(comets[0].elements.k, 10.0f);   // 2.5 n

    std::vector<std::string> skipped;
    const std::vector<std::string> lines = CometFileLines(comets, &skipped);
    EXPECT_EQ(lines.size(), 4u);
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_NE(skipped[0].find("Borisov"), std::string::npos);
    CometElements back;
    CometNameRecord names;
    const char* why = nullptr;
    ASSERT_EQ(ParseCometLine(lines[1], &back, &names, &why), kCometLineOk);
    EXPECT_STREQ(names.name, "Halley");
    EXPECT_NEAR(back.q, 2.006548, 1e-6);

    EXPECT_FALSE(ParseCometSource("{\"not\": \"a list\"}", &comets, &message));
}

TEST_F(MinorBodyTargetsTest, AsteroidRecordsAndOrbitGroups)
{
    const std::string json =
        "{\"fields\":[\"full_name\",\"neo\",\"H\",\"G\",\"diameter\",\"extent\",\"albedo\",\"rot_per\","
        "\"orbit_id\",\"epoch_mjd\",\"e\",\"a\",\"q\",\"i\",\"om\",\"w\",\"ma\",\"per_y\",\"moid\",\"class\"],"
        "\"data\":[[\"     1 Ceres (A801 AA)\",\"N\",\"3.33\",\"0.12\",\"939.4\",null,null,null,\"48\",\"59800\","
        "\".0786\",\"2.7666\",\"2.5490\",\"10.58\",\"80.26\",\"73.53\",\"334.32\",\"4.6\",\"1.5\",\"MBA\"],"
        "[\"  433 Eros (A898 PA)\",\"Y\",\"10.4\",\"0.46\",\"16.84\",null,null,null,\"1\",\"59800\","
        "\".2228\",\"1.4580\",\"1.1332\",\"10.83\",\"304.3\",\"178.9\",\"271.1\",\"1.76\",\".15\",\"AMO\"],"
        "[\"       (2020 KQ11)\",\"N\",\"6.58\",null,null,null,null,null,\"3\",\"59800\","
        "\".1064\",\"44.64\",\"39.89\",\"3.31\",\"166.8\",\"335.9\",\"137.7\",\"298\",\"38\",\"TNO\"],"
        "[\"  999 NoH\",\"N\",null,null,null,null,null,null,\"3\",\"59800\","
        "\".1\",\"2.0\",\"1.8\",\"3.0\",\"1.0\",\"2.0\",\"3.0\",\"3\",\"1\",\"MBA\"],"
        "[\"       (2002 PD153)\",\"N\",\"8.7\",null,null,null,null,null,\"JPL 6\",\"52500\","
        "\"0.\",\"46.5815468\",\"46.5815468\",\"0.35725\",\"140.06306\",\"169.83138\",null,\"317.9\","
        "\"45.5\",\"TNO\"]],\"count\":5}";
    std::vector<AsteroidElements> asteroids;
    int skipped = 0;
    std::string message;
    ASSERT_TRUE(ParseAsteroidSource(json, &asteroids, &skipped, &message)) << message;
    // Kept without H (its magnitude unknown); left out without a mean anomaly
    // (as 2002 PD153 of the source: no place can be computed).
    ASSERT_EQ(asteroids.size(), 4u);
    EXPECT_EQ(skipped, 1);
    EXPECT_EQ(asteroids[3].number, 999);
    EXPECT_EQ(asteroids[3].H, kMissingElementValue);
    EXPECT_EQ(asteroids[0].number, 1);
    EXPECT_EQ(std::string(asteroids[0].name).substr(0, 6), "Ceres ");
    EXPECT_EQ(asteroids[0].epochYear, 2022);   // MJD 59800 = 2022 August 9
    EXPECT_EQ(asteroids[0].epochMonth, 8);
    EXPECT_EQ(asteroids[0].epochDay, 9.0f);
    EXPECT_EQ(asteroids[2].number, 0);
    EXPECT_EQ(std::string(asteroids[2].name).substr(0, 9), "2020 KQ11");
    EXPECT_FLOAT_EQ(asteroids[2].G, 0.15f);
    EXPECT_EQ(asteroids[1].codes[0], 4);   // Eros: an Amor
    EXPECT_EQ(asteroids[2].codes[0], 16);  // beyond Jupiter's perihelion

    // Without H the record is written with H blank and reads back as missing.
    {
        std::string line;
        ASSERT_TRUE(FormatAsteroidElementLine(asteroids[3], 3, &line, kAsteroidDigitsFull));
        AsteroidElements back;
        ASSERT_EQ(ParseAsteroidElementLine(line, 3, &back), 1);
        EXPECT_EQ(back.H, kMissingElementValue);
    }

    // Each record written in both layouts reads back.
    for (int layout : {1, 3}) {
        std::string line;
        ASSERT_TRUE(FormatAsteroidElementLine(asteroids[1], layout, &line));
        AsteroidElements back;
        ASSERT_EQ(ParseAsteroidElementLine(line, layout, &back), 1);
        EXPECT_EQ(back.number, 433);
        EXPECT_NEAR(back.a, 1.4580, 1e-7);
        if (layout == 3) {
            EXPECT_EQ(back.codes[0], 4);
            EXPECT_NEAR(back.diameter, 16.8, 0.05);
        }
    }
}

TEST_F(MinorBodyTargetsTest, OrbitGroupBoundaries)
{
    struct Row {
        double q, Q;
        int bits;   // source: the documented boundaries
    };
    const Row rows[] = {{0.9, 1.5, 3}, {0.5, 0.9, 2}, {1.1, 2.5, 4}, {1.5, 3.0, 8}, {2.5, 5.5, 16}, {2.0, 3.0, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(OrbitGroupBits(r.q, r.Q), r.bits) << r.q << " " << r.Q;
}

TEST_F(MinorBodyTargetsTest, UserFilesAreNeverRebuiltOver)
{
    namespace fs = std::filesystem;
    const fs::path out = fs::absolute("built-minor");
    fs::create_directories(out);
    for (const char* name : {"comet.txt", "asteroid.lwl", "asteroid.mpc"}) {
        std::FILE* f = std::fopen((out / name).string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("the user's own\r\n", f);
        std::fclose(f);
    }
    BuildContext ctx;
    ctx.sourceCache = "no-such-cache";
    ctx.outFolder = out.string();
    std::string message;
    EXPECT_EQ(BuildCometFile(ctx, &message), kBuildOk) << message;
    EXPECT_EQ(fs::file_size(out / "comet.txt"), 16u);
    // Asteroids: the source is read first, so a missing cache says so and writes nothing.
    EXPECT_EQ(BuildAsteroidFiles(ctx, &message), kBuildSourceMissing);
    EXPECT_EQ(fs::file_size(out / "asteroid.lwl"), 16u);
    fs::remove_all(out);
}

}  // namespace

// Layout 3 of the built files carries the element block at the element
// editor's precision (angles 6 decimals, e 8): the source's Ceres keeps its
// last digits; a value too wide for its columns gives up decimals to fit.
TEST_F(MinorBodyTargetsTest, BuiltElementBlockKeepsTheEditorsDigits)
{
    AsteroidElements ceres;   // Ceres as asteroids.dat gives it (osculating, 2022)
    std::snprintf(ceres.name, sizeof ceres.name, "%-18s", "Ceres");
    ceres.number = 1;
    ceres.epochYear = 2022;
    ceres.epochMonth = 8;
    ceres.epochDay = 9.0f;
    ceres.e = .07863575691875528;
    ceres.a = 2.766619044655007;
    ceres.i = 10.58679512153367;
    ceres.node = 80.2664361119415;
    ceres.omega = 73.53162522557164;
    ceres.M = 334.3271698971151;
    std::string line;
    ASSERT_TRUE(FormatAsteroidElementLine(ceres, 3, &line, kAsteroidDigitsFull));
    AsteroidElements back;
    ASSERT_EQ(ParseAsteroidElementLine(line, 3, &back), 1);
    const struct {
        const char* what;
        double written, source, tolerance;   // half a unit of the last decimal
    } rows[] = {
        {"M", back.M, ceres.M, 5e-7},          {"omega", back.omega, ceres.omega, 5e-7},
        {"node", back.node, ceres.node, 5e-7}, {"i", back.i, ceres.i, 5e-7},
        {"e", back.e, ceres.e, 5e-9},          {"a", back.a, ceres.a, 5e-8},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(row.written, row.source, row.tolerance) << row.what;
    EXPECT_NE(line.find("334.327170"), std::string::npos) << line;
    EXPECT_NE(line.find("0.07863576"), std::string::npos) << line;

    // A retrograde inclination of 100 degrees or more has nine columns: five decimals.
    ceres.i = 123.4567891;
    ASSERT_TRUE(FormatAsteroidElementLine(ceres, 3, &line, kAsteroidDigitsFull));
    ASSERT_EQ(ParseAsteroidElementLine(line, 3, &back), 1);
    EXPECT_NEAR(back.i, 123.45679, 1e-9);
}
