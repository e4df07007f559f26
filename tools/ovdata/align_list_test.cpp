#include "align_list.h"

#include <gtest/gtest.h>

namespace {

TEST(AlignList, LineColumns)
{
    // Rows: name and J2000 position -> the line (fields worked out by hand).
    struct Row {
        const char* name;
        double ra, dec;
        const char* line;
    } rows[] = {
        {"Sirius", 101.2872, -16.7161, "Sirius                        6 45  8.9  -16 42 58"},
        {"Polaris", 37.9546, 89.2641, "Polaris                       2 31 49.1  +89 15 51"},
        // Just south of the equator: the sign stays with "-00".
        {"South", 15.0, -0.5, "South                         1  0  0.0  -00 30  0"},
        // Seconds that round up carry into the minutes and hours, and the
        // day wraps.
        {"Carry", 359.99999, 0.0, "Carry                         0  0  0.0  +00  0  0"},
        {"A name longer than twenty-nine characters", 0.0, 10.0,
         "A name longer than twenty-nin 0  0  0.0  +10  0  0"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FormatAlignListLine(r.name, r.ra, r.dec), r.line) << r.name;
}

TEST(AlignList, BrightNamedStarsInNameOrder)
{
    std::vector<SourceStar> stars(4);
    stars[0] = {.hip = 1, .raDeg = 10, .decDeg = 1, .vMag = 0.5};
    stars[1] = {.hip = 2, .raDeg = 20, .decDeg = 2, .vMag = 4.0};   // too faint
    stars[2] = {.hip = 3, .raDeg = 30, .decDeg = 3, .vMag = 1.5};
    stars[3] = {.hip = 4, .raDeg = 40, .decDeg = 4, .vMag = 1.0};   // no name
    const std::vector<std::string> lines = AlignListLines(stars, {{1, "Zeta"}, {2, "Faint"}, {3, "Alpha"}});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 5), "Alpha");
    EXPECT_EQ(lines[1].substr(0, 4), "Zeta");
}

} // namespace
