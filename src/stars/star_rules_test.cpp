// Disc size classes and colour classes.
#include "stars/star_rules.h"

#include <cmath>
#include <gtest/gtest.h>

#include "testsupport/globals_reset.h"

namespace {

class StarRulesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

TEST_F(StarRulesTest, SizeClassWithBase74OnTheScreen)
{
    struct Row {
        int32_t magnitude;
        int32_t expected;
    };
    // Worked cases: 13 screen classes, base magnitude 7.4.
    const Row rows[] = {{74, 12}, {65, 12}, {90, 12}, {64, 11}, {-56, 0}, {-90, 0}, {54, 10}, {55, 11}};
    for (const Row& row : rows)
        EXPECT_EQ(StarDiscSizeClass(row.magnitude, 74, 13, false), row.expected) << row.magnitude;
    EXPECT_EQ(StarDiscSizeClass(-56, 74, 13, true), 12) << "shrink gives the smallest disc";
    EXPECT_EQ(StarDiscSizeClass(0, 154, 16, false), 0) << "printer classes clamp at 0";
}

TEST_F(StarRulesTest, ColourClassOfSpectralTypes)
{
    struct Row {
        const char* type;
        uint8_t expected;
        const char* why;
    };
    const Row rows[] = {
        {"A1V+DA", 5, "Sirius: A0-4"},        {"A0Va", 5, "Vega"},
        {"F8Ib", 8, "Polaris: F5-9"},         {"M1-M2Ia-Iab", 13, "Betelgeuse: M0-4"},
        {"B8Iae", 4, "Rigel: B5-9"},          {"O9.5II", 2, "O5-9"},
        {"kA2hF0mF2", 5, "lower-case prefix skipped"},
        {"DA2", 5, "white dwarf letter D skipped"},
        {"(B)e", 3, "no digit: first half"}, {"K5III", 12, "K5-9"},
        {"C6,3", 14, "carbon star"},          {"WC8", 1, "Wolf-Rayet"},
        {"", 0, "empty"},                     {"pec", 0, "no class letter"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ColourClassFromSpectralType(row.type), row.expected) << row.type << ": " << row.why;
}

TEST_F(StarRulesTest, ColourClassOfColourIndex)
{
    EXPECT_EQ(ColourClassFromBv(-0.35), 1);
    EXPECT_EQ(ColourClassFromBv(0.0), 5);     // A0
    EXPECT_EQ(ColourClassFromBv(0.65), 9);    // the Sun, G2
    EXPECT_EQ(ColourClassFromBv(1.85), 14);   // Betelgeuse
    EXPECT_EQ(ColourClassFromBv(std::nan("")), 0);
}

}  // namespace
