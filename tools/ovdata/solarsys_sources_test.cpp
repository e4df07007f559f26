// The solar-system builder steps on small hand-made module texts.
#include "solarsys_sources.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

#include "testsupport/globals_reset.h"

namespace {

class SolarsysSourcesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

TEST_F(SolarsysSourcesTest, Vsop87ModuleAndItsNanRows)
{
    const std::string text =
        "const m = {\n  L: {\n    \"0\": [\n      [1.5, 0, 0],\n      [NaN, NaN, NaN],\n"
        "      [2e-7, 1.25, 6283.07]\n    ],\n    \"4\": [[3, 2, 1]]\n  },\n"
        "  B: { \"0\": [[1, 1, 1]] },\n  R: { \"0\": [[1.0000001, 0, 0]] },\n"
        "  name: \"test\",\n  type: \"D\"\n};\nexport default m;\n";
    PlanetSeriesBody body;
    int dropped = 0;
    std::string message;
    ASSERT_TRUE(ParseVsop87Module(text, {{'L', 0, 1}}, &body, &dropped, &message)) << message;
    EXPECT_EQ(dropped, 1);
    ASSERT_EQ(body.series[0].size(), 2u);           // L t^0, NaN row dropped
    EXPECT_EQ(body.series[0][1].c, 6283.07);
    ASSERT_EQ(body.series[4].size(), 1u);           // L t^4
    EXPECT_EQ(body.series[6].size(), 1u);           // B t^0
    EXPECT_EQ(body.series[12][0].a, 1.0000001);     // R t^0

    // Rows: what changes, and why it is refused.
    struct Row {
        std::vector<NanAllowance> allow;
        std::string from, to;
        const char* why;
    };
    const Row rows[] = {
        {{}, "", "", "a NaN row where none is allowed"},
        {{{'L', 4, 1}}, "", "", "a NaN row allowed in another series"},
        {{{'L', 0, 1}}, "[2e-7, 1.25, 6283.07]", "[2e-7, NaN, 6283.07]", "a single NaN"},
        {{{'L', 0, 1}}, "[3, 2, 1]", "[3, 2]", "a row of two numbers"},
        {{{'L', 0, 1}}, "\"4\"", "\"6\"", "a power beyond 5"},
        {{{'L', 0, 1}}, "[3, 2, 1]", "[3, 2, 1 + 1]", "an expression"},
        {{{'L', 0, 1}}, "  R: {", "  Q: {", "no R"},
    };
    for (const Row& r : rows) {
        std::string bad = text;
        if (!r.from.empty())
            bad.replace(bad.find(r.from), r.from.size(), r.to);
        EXPECT_FALSE(ParseVsop87Module(bad, r.allow, &body, &dropped, &message)) << r.why;
    }
}

// A lunar module in the source's form, rows from the routine's table with
// coefficients sign x (k + 1) x 10 (distance x 100, 0 where the table has none).
std::string LunarModule()
{
    std::string t =
        "const l_ = base.horner(\n    T,\n    218.3164477 * D2R,\n    481267.88123421 * D2R,\n"
        "    -0.0015786 * D2R,\n    D2R / 538841,\n    -D2R / 65194000\n  )\n"
        "  const d = base.horner(T, 297.85 * D2R, 445267.11 * D2R, -0.0018819 * D2R, D2R / 545868, -D2R / 113065000)\n"
        "  const m = base.horner(T, 357.53 * D2R, 35999.05 * D2R, -0.0001536 * D2R, D2R / 24490000)\n"
        "  const m_ = base.horner(T, 134.96 * D2R, 477198.87 * D2R, 0.0087414 * D2R, D2R / 69699, -D2R / 14712000)\n"
        "  const f = base.horner(T, 93.27 * D2R, 483202.02 * D2R, -0.0036539 * D2R, -D2R / 3526000, D2R / 863310000)\n"
        "const ta = (function () {\n  const ta = [\n";
    for (int k = 0; k < kLunarTermCount; ++k) {
        const LunarLongitudeTerm& r = kLunarLongitudeTerms[k];
        t += "    [" + std::to_string(r.d) + ", " + std::to_string(r.m) + ", " + std::to_string(r.mp) +
             ", " + std::to_string(r.f) + ", " + std::to_string(r.longitudeSign * (k + 1) * 10) + ", " +
             std::to_string(r.distanceSign * (k + 1) * 100) + "],\n";
    }
    t += "  ]\n  return ta\n})()\nconst tb = (function () {\n  const tb = [\n";
    for (int k = 0; k < kLunarTermCount; ++k) {
        const LunarLatitudeTerm& r = kLunarLatitudeTerms[k];
        t += "    [" + std::to_string(r.d) + ", " + std::to_string(r.m) + ", " + std::to_string(r.mp) +
             ", " + std::to_string(r.f) + ", " + std::to_string(r.sign * (k + 1) * 10) + "],\n";
    }
    return t + "  ]\n  return tb\n})()\n";
}

TEST_F(SolarsysSourcesTest, LunarModuleToSlots)
{
    PublishedLunarTables tables;
    std::string message;
    ASSERT_TRUE(ParseLunarModule(LunarModule(), &tables, &message)) << message;
    double slots[kMoonCoefficientCount];
    ASSERT_EQ(BuildMoonCoefficients(tables, slots, &message), kMoonDataOk) << message;
    // Rows: slot, expected value, source (the slot table of moondat.bin).
    struct Row {
        int slot;
        double value;
        const char* what;
    };
    const Row rows[] = {
        {0, 218.3164477, "L' T^0"},
        {3, 1.0 / 538841.0, "L' T^3, a reciprocal"},
        {4, -1.0 / 65194000.0, "L' T^4, signed"},
        {13, 1.0 / 24490000.0, "M has four slots"},
        {22, -1.0 / 3526000.0, "F T^3, signed"},
        {183, 10e-6, "longitude of term 1 (degrees)"},
        {188, 60e-6, "longitude of term 6 (negative in the table: absolute value)"},
        {24, 70e-6, "longitude of term 7"},
        {76, 590e-6, "longitude of term 59 (term 60 has none)"},
        {77, 10e-6, "latitude of term 1"},
        {136, 600e-6, "latitude of term 60"},
        {137, -0.1, "distance of term 1 (cos M') keeps its sign, km"},
        {138, 0.2, "distance of term 2: absolute value"},
        {182, 6.0, "distance of term 60, the 46th non-zero distance"},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(slots[r.slot], r.value, 1e-15) << r.what;
}

TEST_F(SolarsysSourcesTest, LunarModuleRefusals)
{
    // Rows: a change to the module, and why it must be refused.
    struct Row {
        std::string from, to;
        const char* why;
    };
    const Row rows[] = {
        {"[0, 0, 1, 0, 10, -100]", "[0, 0, 2, 0, 10, -100]", "an argument not the routine's"},
        {"[0, 0, 1, 0, 10, -100]", "[0, 0, 1, 0, -10, -100]", "a longitude sign not the routine's"},
        {"[0, 0, 1, 0, 10, -100]", "[0, 0, 1, 0, 10, 0]", "a distance missing"},
        {"[2, 0, -1, -2, 0, 6000]", "[2, 0, -1, -2, 5, 6000]", "a longitude where there is none"},
        {"[2, -2, 0, 1, 600]", "[2, -2, 0, 1, -600]", "a latitude sign"},
        {"-D2R / 65194000", "-D2R * 65194000", "a coefficient in another form"},
        {"D2R / 24490000)", "D2R / 24490000, 1)", "a fifth coefficient for M"},
        {"[2, -2, 0, 1, 600],\n", "", "59 latitude rows"},
    };
    for (const Row& r : rows) {
        std::string text = LunarModule();
        const size_t at = text.find(r.from);
        ASSERT_NE(at, std::string::npos) << r.why;
        text.replace(at, r.from.size(), r.to);
        PublishedLunarTables tables;
        double slots[kMoonCoefficientCount];
        std::string message;
        const bool ok = ParseLunarModule(text, &tables, &message) &&
                        BuildMoonCoefficients(tables, slots, &message) == kMoonDataOk;
        EXPECT_FALSE(ok) << r.why;
    }
}

std::string PlutoModule(int rows)
{
    std::string t = "l = ((l + 238.958116 + 144.96 * T) * Math.PI) / 180\n"
                    "b = ((b - 3.908239) * Math.PI) / 180\nr += 40.7241346\nconst t37 = [\n";
    for (int n = 0; n < rows; ++n)
        t += "  new Pt(\n    0,\n    " + std::to_string(n % 3) + ",\n    " + std::to_string(n) +
             ",\n    -19.799805,\n    0.000001,\n    0,\n    -0.000002,\n    6.6865439,\n    -0.0000004\n  ),\n";
    return t + "]\n";
}

TEST_F(SolarsysSourcesTest, PlutoModule)
{
    PlutoTable table;
    std::string message;
    ASSERT_TRUE(ParsePlutoModule(PlutoModule(43), &table, &message)) << message;
    EXPECT_EQ(table.lonSin[42], -19799805);   // 1e-6 degree
    EXPECT_EQ(table.lonCos[0], 1);
    EXPECT_EQ(table.latCos[5], -2);
    EXPECT_EQ(table.radSin[7], 66865439);     // 1e-7 au
    EXPECT_EQ(table.radCos[7], -4);
    EXPECT_EQ(table.j[41], 2);
    EXPECT_EQ(table.k[42], 42);

    // Rows: module text, why it is refused.
    std::string firstEdition = PlutoModule(43);
    firstEdition.replace(firstEdition.find("238.958116"), 10, "238.956785");
    std::string finer = PlutoModule(43);
    finer.replace(finer.find("6.6865439"), 9, "6.68654391");
    const std::pair<std::string, const char*> rows[] = {
        {PlutoModule(42), "42 rows"},
        {PlutoModule(44), "44 rows"},
        {firstEdition, "the first edition's constant term"},
        {finer, "a radius finer than 1e-7 au"},
    };
    for (const auto& [text, why] : rows)
        EXPECT_FALSE(ParsePlutoModule(text, &table, &message)) << why;
}

}  // namespace
