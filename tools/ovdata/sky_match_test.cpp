// Position matching between catalogues, and the Tycho-2 file keeping only
// the stars tycho_pos.bin lacks.
#include "sky_match.h"
#include "star_targets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SkyPointOfRecord, ConvertsTheRecordUnitsToDegrees)
{
    const struct {
        const char* why;
        int32_t ra;    // 0.01 s of time
        int32_t dec;   // 0.1 arc second
        SkyPoint place;
    } rows[] = {
        {"origin", 0, 0, {0.0, 0.0}},
        {"12h, north pole", 4320000, 3240000, {180.0, 90.0}},
        {"1h, -1 degree", 360000, -36000, {15.0, -1.0}},
        {"0.01 s and 0.1 arc second", 1, 1, {1.0 / 24000.0, 1.0 / 36000.0}},
    };
    for (const auto& row : rows) {
        const SkyPoint p = SkyPointOfRecord(row.ra, row.dec);
        EXPECT_DOUBLE_EQ(p.raDeg, row.place.raDeg) << row.why;
        EXPECT_DOUBLE_EQ(p.decDeg, row.place.decDeg) << row.why;
    }
}

TEST(SkyMatcher, FindsNeighboursAcrossBandsZeroHoursAndPoles)
{
    // Offsets in declination are exact; an RA offset of x arc seconds at
    // declination d is x / cos d on the sphere's RA axis (small angles).
    const double s = 1.0 / 3600.0;
    struct Row {
        const char* why;
        SkyPoint reference;
        SkyPoint query;
        bool match;   // within 3"
    } rows[] = {
        {"same place", {10.0, 20.0}, {10.0, 20.0}, true},
        {"2.9\" north", {10.0, 20.0}, {10.0, 20.0 + 2.9 * s}, true},
        {"3.1\" north", {10.0, 20.0}, {10.0, 20.0 + 3.1 * s}, false},
        {"across a band boundary (dec 5.0)", {50.0, 5.0 - 1.0 * s}, {50.0, 5.0 + 1.0 * s}, true},
        {"across 0h, reference just before", {360.0 - 1.0 * s, 0.0}, {1.0 * s, 0.0}, true},
        {"across 0h, reference just after", {1.0 * s, 0.0}, {360.0 - 1.0 * s, 0.0}, true},
        {"2.5\" of RA on the sky at dec 60 (5\" of RA angle)", {100.0, 60.0}, {100.0 + 5.0 * s, 60.0}, true},
        {"4\" of RA on the sky at dec 60 (8\" of RA angle)", {100.0, 60.0}, {100.0 + 8.0 * s, 60.0}, false},
        {"near the pole, 180 degrees of RA apart", {0.0, 90.0 - 1.0 * s}, {180.0, 90.0 - 1.0 * s}, true},
        {"south pole, 90 degrees apart", {0.0, -90.0 + 1.0 * s}, {90.0, -90.0 + 1.0 * s}, true},
        {"1 degree away", {10.0, 20.0}, {11.0, 20.0}, false},
    };
    for (const Row& row : rows) {
        // The matcher must also pick the right star out of a crowd.
        std::vector<SkyPoint> reference = {row.reference, {row.reference.raDeg + 0.5, row.reference.decDeg / 2}};
        const SkyMatcher matcher(reference, 3.0);
        EXPECT_EQ(matcher.HasNeighbour(row.query), row.match)
            << row.why << ": " << SkySeparationArcsec(row.reference, row.query) << "\"";
    }
}

TEST(SkyMatcher, AgreesWithAFullSearchOnADenseField)
{
    // A 0.2-degree field with a star every ~4": a brute-force search is the
    // reference.
    std::vector<SkyPoint> reference, queries;
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    };
    for (int i = 0; i < 2000; ++i)
        reference.push_back({359.9 + 0.2 * next(), 45.9 + 0.2 * next()});
    for (int i = 0; i < 2000; ++i)
        queries.push_back({359.9 + 0.2 * next(), 45.9 + 0.2 * next()});
    const SkyMatcher matcher(reference, 3.0);
    int matches = 0;
    for (const SkyPoint& q : queries) {
        bool expected = false;
        // The nearest within 2" (a radius below the matcher's own), and within
        // 10" (held to the matcher's 3").
        int64_t nearest2 = -1, nearest3 = -1;
        double best = 1e9;
        for (size_t i = 0; i < reference.size(); ++i) {
            const double d = SkySeparationArcsec(reference[i], q);
            expected = expected || d <= 3.0;
            if (d < best) {
                best = d;
                nearest2 = d <= 2.0 ? static_cast<int64_t>(i) : -1;
                nearest3 = d <= 3.0 ? static_cast<int64_t>(i) : -1;
            }
        }
        EXPECT_EQ(matcher.HasNeighbour(q), expected) << q.raDeg << " " << q.decDeg;
        EXPECT_EQ(matcher.Nearest(q, 2.0), nearest2) << q.raDeg << " " << q.decDeg;
        EXPECT_EQ(matcher.Nearest(q, 10.0), nearest3) << q.raDeg << " " << q.decDeg;
        matches += expected ? 1 : 0;
    }
    EXPECT_GT(matches, 20) << "the field must hold matches to be a test";
}

TEST(Tycho2Additions, KeepsOnlyStarsWithoutACounterpart)
{
    // Units of the position files: 0.01 s of time, 0.1 arc second.
    const std::vector<StarPosRecord> tychoPos = {
        {.ra = 1000000, .dec = 360000, .magnitude = 85, .colourClass = 0},
        {.ra = 8639990, .dec = 0, .magnitude = 90, .colourClass = 0},
    };
    auto star = [](int32_t ra, int32_t dec) {
        return Tycho2PosRecord{.ra = ra, .dec = dec, .tycRegion = 0, .tycNumber = 0, .magnitude = 1000, .flags = 0};
    };
    std::vector<Tycho2PosRecord> tycho2 = {
        star(1000000, 360020),   // 2" north of the first: the same star
        star(1000000, 360040),   // 4" north: another star, kept
        star(20, 0),             // 0.3 s of time = 4.5" across 0h from the second: kept
        star(5, 5),              // 0.15 s = 2.25" east, 0.5" north across 0h: the same star
        star(4000000, -100000),  // nowhere near: kept
    };
    EXPECT_EQ(KeepTycho2Additions(tychoPos, &tycho2), 2u);
    ASSERT_EQ(tycho2.size(), 3u);
    EXPECT_EQ(tycho2[0].dec, 360040);
    EXPECT_EQ(tycho2[1].ra, 20);
    EXPECT_EQ(tycho2[2].ra, 4000000);
}

}  // namespace
