#include "constellation_figures.h"

#include "chart/constellation_files.h"
#include "chart/coord_utils.h"
#include "testsupport/globals_reset.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

using Segment = std::pair<std::pair<float, int32_t>, std::pair<float, int32_t>>;

// The segments the chart draws from packed points: consecutive distinct
// points inside each polyline, stored with their ends in a fixed order.
std::set<Segment> DrawnSegments(const BoundaryPoints& points)
{
    std::set<Segment> drawn;
    size_t at = 0;
    for (int32_t last : kBoundaryPolylineLastIndex) {
        for (int32_t i = 0; i < last; ++i) {
            const std::pair<float, int32_t> a = {points.ra[at + i], points.dec[at + i]};
            const std::pair<float, int32_t> b = {points.ra[at + i + 1], points.dec[at + i + 1]};
            if (a != b)
                drawn.insert(a < b ? Segment{a, b} : Segment{b, a});
        }
        at += static_cast<size_t>(last) + 1;
    }
    return drawn;
}

std::pair<float, int32_t> Stored(double hours, double deg)
{
    return {static_cast<float>(hours * 3600.0), static_cast<int32_t>(std::llround(deg * 3600.0))};
}

}  // namespace

TEST(ConstellationBoundaries, PackingDrawsEveryEdgeAndNothingElse)
{
    // A junction of three lines (so two trails are needed), a closed loop
    // around the pole, and a line across 0h.
    const std::string source =
        "3 1.0 10.0 1.5 10.0 2.0 10.0 2 AAA BBB\n"
        "2 2.0 10.0 2.0 20.0 2 BBB CCC\n"
        "2 2.0 10.0 2.0 0.0 2 AAA CCC\n"
        "4 0.0 80.0 8.0 80.0 16.0 80.0 0.0 80.0 2 UMI CEP\n"
        "3 23.5 -5.0 0.0 -5.0 0.5 -5.0 2 PSC CET\n";
    std::vector<BoundarySourceLine> lines;
    std::string message;
    ASSERT_TRUE(ParseStellariumBoundaries(source, &lines, &message)) << message;
    ASSERT_EQ(lines.size(), 5u);
    BoundaryPoints points;
    int thinning = 0;
    ASSERT_TRUE(PackBoundaryPolylines(lines, &points, &thinning, &message)) << message;
    EXPECT_EQ(thinning, 1);
    ASSERT_EQ(points.ra.size(), static_cast<size_t>(kBoundaryPointCount));

    std::set<Segment> expected;
    auto add = [&](double h1, double d1, double h2, double d2) {
        const auto a = Stored(h1, d1), b = Stored(h2, d2);
        expected.insert(a < b ? Segment{a, b} : Segment{b, a});
    };
    add(1.0, 10, 1.5, 10);
    add(1.5, 10, 2.0, 10);
    add(2.0, 10, 2.0, 20);
    add(2.0, 10, 2.0, 0);
    add(0.0, 80, 8.0, 80);
    add(8.0, 80, 16.0, 80);
    add(16.0, 80, 24.0, 80);  // closing the loop the short way, through 24h
    // The 0h crossing is split with the crossing point at 24h and at 0h.
    add(23.5, -5, 24.0, -5);
    add(0.0, -5, 0.5, -5);
    EXPECT_EQ(DrawnSegments(points), expected);
}

TEST(ConstellationBoundaries, RefusesMalformedSources)
{
    const char* bad[] = {
        "1 1.0 10.0 2 A B\n",            // a line of one point
        "2 1.0 10.0 25.0 10.0 2 A B\n",  // right ascension beyond 24h
        "2 1.0 10.0 2.0 10.0 2 A\n",     // a name missing
        "2 1.0 10.0 2.0 x 2 A B\n",      // not a number
    };
    for (const char* text : bad) {
        std::vector<BoundarySourceLine> lines;
        std::string message;
        EXPECT_FALSE(ParseStellariumBoundaries(text, &lines, &message)) << text;
        EXPECT_FALSE(message.empty());
    }
}

TEST(ConstellationFigures, MergesTheMostCollinearPairsOnly)
{
    // One figure with a star 0.1' off the line between its neighbours and one
    // with a clear bend: merging one segment must take the straight one.
    const std::string json = R"({"type":"FeatureCollection","features":[
        {"id":"Aaa","geometry":{"type":"MultiLineString","coordinates":[
            [[10,0],[10,10],[20,10]]]}},
        {"id":"Bbb","geometry":{"type":"MultiLineString","coordinates":[
            [[-40,0],[-35,0.0015],[-30,0]]]}}]})";
    std::vector<ConstellationSegment> segments;
    std::string message;
    ASSERT_TRUE(BuildConstellationSegments(json, 3, &segments, &message)) << message;
    ASSERT_EQ(segments.size(), 3u);
    // The bent figure is untouched; the straight one became a single segment
    // from RA 320 deg (21h20m = 76800 s) to 330 deg.
    EXPECT_FLOAT_EQ(segments[2].startRa, 320.0f * 240.0f);
    EXPECT_FLOAT_EQ(segments[2].endRa, 330.0f * 240.0f);
    // Asking for one more merge would bend a figure: refused.
    EXPECT_FALSE(BuildConstellationSegments(json, 2, &segments, &message));
}

TEST(ConstellationFigures, NamesAreShortenedToTheField)
{
    const std::string json = R"({"type":"FeatureCollection","features":[
        {"id":"TrA","properties":{"name":"Triangulum Australe"},"geometry":{"type":"Point","coordinates":[-120,-65]}},
        {"id":"Ori","properties":{"name":"Orion"},"geometry":{"type":"Point","coordinates":[84,3]}}]})";
    std::vector<ConstellationNameRecord> names;
    std::string message;
    SourceText text("constellation names");
    ASSERT_TRUE(BuildConstellationNameRecords(json, &names, &text, &message)) << message;
    ASSERT_EQ(names.size(), 2u);
    EXPECT_STREQ(names[0].name, "Triangulum Aust.");
    EXPECT_FLOAT_EQ(names[0].ra, 240.0f * 240.0f);
    EXPECT_EQ(names[0].dec, -65 * 3600);
    EXPECT_STREQ(names[1].name, "Orion");
}

// Runs over generated data when ORVANTIS_GENERATED_DATA names a folder built
// by scripts/data: every boundary segment must separate two constellations
// of the lookup table (checked a few arc minutes either side of its middle).
TEST(ConstellationBoundaries, GeneratedBoundariesSeparateConstellations)
{
    const char* folder = std::getenv("ORVANTIS_GENERATED_DATA");
    if (folder == nullptr)
        GTEST_SKIP() << "set ORVANTIS_GENERATED_DATA to a folder built by scripts/data";
    ResetGlobalsForTest();
    BoundaryPoints points;
    ASSERT_EQ(ReadBoundaryPoints(std::string(folder) + "/conbound.bin", &points), kConDataOk);
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    const double offsetDeg = 4.0 / 60.0;
    int checked = 0, separated = 0;
    for (const Segment& s : DrawnSegments(points)) {
        const double ra1 = s.first.first / 3600.0 * 15.0, dec1 = s.first.second / 3600.0;
        const double ra2 = s.second.first / 3600.0 * 15.0, dec2 = s.second.second / 3600.0;
        double dra = ra2 - ra1;
        if (dra > 180)
            dra -= 360;
        if (dra < -180)
            dra += 360;
        const double midDec = (dec1 + dec2) / 2;
        const double midRa = ra1 + dra / 2;
        // Unit normal of the segment in the local tangent plane.
        const double ex = dra * std::cos(midDec * 3.14159265358979 / 180), ey = dec2 - dec1;
        const double len = std::hypot(ex, ey);
        if (len < 1e-9 || std::fabs(midDec) > 88.0)
            continue;
        const double nx = -ey / len, ny = ex / len;
        const double cosDec = std::cos(midDec * 3.14159265358979 / 180);
        char a[4] = {}, b[4] = {};
        int ia = 0, ib = 0;
        FindConstellationAt(std::fmod(midRa + nx * offsetDeg / cosDec + 360, 360) / 15.0,
                            midDec + ny * offsetDeg, a, &ia);
        FindConstellationAt(std::fmod(midRa - nx * offsetDeg / cosDec + 360, 360) / 15.0,
                            midDec - ny * offsetDeg, b, &ib);
        ++checked;
        separated += ia != ib ? 1 : 0;
    }
    QDir::setCurrent(saved);
    ASSERT_GT(checked, 2000);
    // Short segments next to corners may have both test points on one side.
    EXPECT_GT(separated, checked * 97 / 100) << separated << " of " << checked;
    std::printf("boundary segments separating two constellations: %d of %d\n", separated, checked);
}
