// The element-file subset: which records pass (a small fixture whose answer
// is read off its table), the output never written over its input, and
// Cancel or a failed write leaving no partial file.
#include "solarsys/asteroid_subset.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "chart/render_test_support.h"
#include "platform/atomic_file.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/solar_messages.h"

namespace {

std::vector<std::string> g_shown;

struct Row {
    const char* name;
    double a, e, i;
    int16_t code1, code3, code4, code6;
};
// The fixture: one asteroid per row.
constexpr Row kRows[] = {
    {"Near", 1.1, 0.40, 5.0, 1, 0, 0, 0},        // code 1 bit 0 (ECA)
    {"Main", 2.7, 0.10, 10.0, 0, 0, 3, 0},       // code 4 value 3
    {"Trojan", 5.2, 0.05, 20.0, 0, 2, 0, 0},     // code 3 bit 1 (T-2)
    {"Kuiper", 43.0, 0.20, 30.0, 16, 0, 0, 7},   // code 1 bit 4, code 6 value 7
    {"Odd", 60.0, 0.90, 150.0, 0, 0, 12, 4},     // code 4 and 6 values outside their bits
};

std::string Bytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Names(const char* path)
{
    std::vector<std::string> names;
    const std::string text = Bytes(path);
    for (size_t at = 0; at + 268 <= text.size(); at += 268) {
        AsteroidElements e;
        EXPECT_EQ(ParseAsteroidElementLine(text.substr(at, 268), 3, &e), 1);
        std::string name(e.name, 18);
        name.erase(name.find_last_not_of(' ') + 1);
        names.push_back(name);
    }
    return names;
}

class AsteroidSubsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles();
        g_shown.clear();
        g_solarSysHooks.showMessage = [](const char* t) { g_shown.push_back(t); };
        g_atomicFileFaults = {};
        std::ofstream out("in.lwl", std::ios::binary);
        for (const Row& r : kRows) {
            AsteroidElements e;
            std::snprintf(e.name, sizeof e.name, "%-18s", r.name);
            e.epochYear = 2022;
            e.epochMonth = 8;
            e.epochDay = 9.0f;
            e.a = r.a;
            e.e = r.e;
            e.i = r.i;
            e.codes[0] = r.code1;
            e.codes[2] = r.code3;
            e.codes[3] = r.code4;
            e.codes[5] = r.code6;
            std::string line;
            ASSERT_TRUE(FormatAsteroidElementLine(e, 3, &line));
            out << line << "\n";
        }
    }
    void TearDown() override
    {
        g_atomicFileFaults = {};
        g_asteroidRunHooks = {};
        std::filesystem::remove("in.lwl");
        std::filesystem::remove("out.lwl");
    }
};

}  // namespace

TEST_F(AsteroidSubsetTest, WhichRecordsPass)
{
    AsteroidSubsetFilter ranges;   // program defaults: a from 30 to 9999.9 only
    AsteroidSubsetFilter mainBelt;
    mainBelt.aMin = 2.0;
    mainBelt.aMax = 6.0;
    mainBelt.useI = true;
    mainBelt.iMin = 0.0;
    mainBelt.iMax = 15.0;
    AsteroidSubsetFilter noCodes;
    noCodes.useCodes = true;
    AsteroidSubsetFilter codes;
    codes.useCodes = true;
    codes.planetCrosserBits = 0x10;   // Outer Planet
    codes.criticalBits = 0x04;        // value 3
    codes.programBits = 0xFF;         // values 5-12: 4 and 12 are not program values
    codes.surveyBits = 0x02;          // T-2
    const struct {
        const AsteroidSubsetFilter* filter;
        std::vector<std::string> names;   // read off the fixture's table
    } rows[] = {
        {&ranges, {"Kuiper", "Odd"}},
        {&mainBelt, {"Main"}},
        {&noCodes, {}},   // every code box clear: an empty subset
        {&codes, {"Main", "Trojan", "Kuiper"}},
    };
    for (const auto& row : rows) {
        std::filesystem::remove("out.lwl");
        const int32_t n = WriteAsteroidElementSubset("in.lwl", "out.lwl", *row.filter);
        EXPECT_EQ(n, static_cast<int32_t>(row.names.size()));
        EXPECT_EQ(Names("out.lwl"), row.names);
    }
    int32_t layout = 0, count = 0;
    uint32_t length = 0;
    char end[4] = {};
    ASSERT_EQ(IdentifyAsteroidElementFile("out.lwl", &layout, &count, &length, end), kAsteroidFileOk);
    EXPECT_EQ(layout, 3);
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(AsteroidSubsetTest, NeverOverItsInputAndNothingPartial)
{
    const std::string input = Bytes("in.lwl");
    AsteroidSubsetFilter filter;
    EXPECT_EQ(WriteAsteroidElementSubset("in.lwl", "./in.lwl", filter), -1);
    EXPECT_EQ(Bytes("in.lwl"), input);
    ASSERT_EQ(g_shown.size(), 1u);

    // A failed write keeps the earlier output whole; Cancel writes nothing.
    std::ofstream("out.lwl") << "earlier";
    g_atomicFileFaults.failCommitOf = "out.lwl";
    EXPECT_EQ(WriteAsteroidElementSubset("in.lwl", "out.lwl", filter), -1);
    EXPECT_EQ(Bytes("out.lwl"), "earlier");
    g_atomicFileFaults = {};
    g_asteroidRunHooks.cancelRequested = [] { return 1; };
    EXPECT_EQ(WriteAsteroidElementSubset("in.lwl", "out.lwl", filter), -1);
    EXPECT_EQ(Bytes("out.lwl"), "earlier");
    EXPECT_EQ(g_shown.size(), 2u) << "Cancel says nothing";
}
