// Finding a double star's companion among the shipped stars at the place its
// measure points to.
#include "double_companions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each row is a move whose end can be worked out by hand. At declination 60 the cosine is 0.5, so
// 36", or 0.01 degrees, west changes the right ascension by 0.02 degrees.
TEST(DoubleCompanions, PlaceAtOffsetFollowsPositionAngleFromNorthThroughEast)
{
    struct Row {
        const char* why;
        SkyPoint from;
        double separationArcsec, angleDeg;
        SkyPoint expected;
    } rows[] = {
        {"north", {100.0, 20.0}, 3600.0, 0.0, {100.0, 21.0}},
        {"east on the equator", {100.0, 0.0}, 3600.0, 90.0, {101.0, 0.0}},
        {"south", {100.0, 20.0}, 3600.0, 180.0, {100.0, 19.0}},
        {"west at +60: twice the RA angle", {100.0, 60.0}, 36.0, 270.0, {100.0 - 0.02, 60.0}},
        {"east across 0h", {359.999, 0.0}, 7.2, 90.0, {0.001, 0.0}},
    };
    for (const Row& row : rows) {
        const SkyPoint p = PlaceAtOffset(row.from, row.separationArcsec, row.angleDeg);
        // The tolerance of 2e-6 degrees is about 0.007".
        EXPECT_NEAR(p.raDeg, row.expected.raDeg, 2e-6) << row.why;
        EXPECT_NEAR(p.decDeg, row.expected.decDeg, 2e-6) << row.why;
        // Measures the way back separately, which ties the result to the requested separation and
        // not only to the rounded expected place.
        EXPECT_NEAR(SkySeparationArcsec(row.from, p), row.separationArcsec, 1e-6) << row.why;
    }
}

// The rows cover each branch: 1.9" is too close, 2" is capped at a third, 5" is raised to the 1"
// minimum, 30" gives its tenth, and 100" is held at 5".
TEST(DoubleCompanions, SearchRadiusGrowsWithSeparationAndNeverReachesThePrimary)
{
    struct Row {
        double separation, radius;
    } rows[] = {{1.9, 0.0}, {2.0, 2.0 / 3.0}, {5.0, 1.0}, {30.0, 3.0}, {100.0, 5.0}, {3000.0, 5.0}};
    for (const Row& row : rows)
        EXPECT_NEAR(CompanionSearchRadiusArcsec(row.separation), row.radius, 1e-9) << row.separation;
}

TEST(DoubleCompanions, TheStarWhereTheMeasurePointsGivesTheMagnitude)
{
    const SkyPoint primary{150.0, 30.0};
    // The stars are placed with PlaceAtOffset itself, so a search with the same measure lands
    // exactly on its star.
    const std::vector<CatalogueStar> stars = {
        {primary, 4.0f},
        {PlaceAtOffset(primary, 12.0, 45.0), 7.3f},    // the companion
        {PlaceAtOffset(primary, 40.0, 200.0), 9.0f},   // a wide one
        {PlaceAtOffset(primary, 1.5, 0.0), 6.0f},      // closer than the files resolve pairs
        {PlaceAtOffset(primary, 12.0, 46.5), 11.0f},   // a faint star beside the companion
    };
    const CompanionFinder finder(stars);
    // For the first row the radius is 1.24" and the companion lies about 0.6" from the measured
    // place. In the second, 0.2 degrees at 12" is 0.04", against 0.27" for the faint star.
    struct Row {
        const char* why;
        double separation, angle;
        float expected;   // 0: none found
    } rows[] = {
        {"measured a few years apart: 0.4\" and 2 degrees off", 12.4, 43.0, 7.3f},
        {"the nearer of two stars", 12.0, 45.2, 7.3f},
        {"a wide pair", 40.0, 200.0, 9.0f},
        {"empty sky where the measure points", 12.0, 135.0, 0.0f},
        {"too close to look for, though a star stands there", 1.5, 0.0, 0.0f},
        {"the primary 3\" away is never its own companion", 3.0, 90.0, 0.0f},
        {"5\" beyond the wide star, outside its 4.5\" radius", 45.0, 200.0, 0.0f},
    };
    for (const Row& row : rows) {
        float magnitude = 0.0f;
        const bool found = finder.FindMagnitude(primary, row.separation, row.angle, &magnitude);
        // No star in the set has magnitude 0, so 0 can stand for a search that must find nothing.
        EXPECT_EQ(found, row.expected != 0.0f) << row.why;
        // The magnitude is compared only after a match, because FindMagnitude leaves it unset
        // otherwise.
        if (found) {
            EXPECT_FLOAT_EQ(magnitude, row.expected) << row.why;
        }
    }
}

}  // namespace
