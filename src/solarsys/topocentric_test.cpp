// The observer's correction against the geometry of vectors, and the
// elongation sign rule.
#include "solarsys/topocentric.h"

#include <cmath>
#include <gtest/gtest.h>

#include "settings/view_params.h"
#include "solarsys/solarsys_reference.h"
#include "testsupport/globals_reset.h"

namespace {

class TopocentricTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGlobalsForTest(); }
};

TEST_F(TopocentricTest, MatchesTheVectorFromTheObserver)
{
    // Rows: site, date, geocentric place (radians) and distance (au).
    // Expected: direction of (body - observer), the observer turned with
    // ERFA eraGmst82 on the equator of the date; 0.01" allowed. The last two
    // rows are a body 7,500 km away close to the pole, where the old ratio
    // form of the formulas would flip the hemisphere.
    struct Row {
        double lat, lonWest, jd, ra, dec, distance;
    };
    const Row rows[] = {
        {29.7572, 95.3603, 2460000.5, 1.0, 0.3, 1.0},
        {-45.0, -170.0, 2455000.25, 4.0, -0.9, 0.0025},
        {60.0, 10.0, 2451545.0, 0.2, 1.2, 0.00027},
        {30.0, 0.0, 2451545.0, 4.8949, 89.99 * ERFA_DD2R, 5.0e-5},
        {-30.0, 40.0, 2452000.7, 2.0, -89.99 * ERFA_DD2R, 5.0e-5},
    };
    for (const Row& r : rows) {
        ViewParams.siteLatitude = r.lat;
        ViewParams.siteLongitude = r.lonWest;
        double ra = r.ra;
        double dec = r.dec;
        ApplyTopocentricCorrection(r.jd, r.distance, &ra, &dec);
        // The routine's parallax constant is sin(8.794") at 1 au.
        const double earthRadius = std::sin(8.794 * ERFA_DAS2R);   // au
        const double phi = r.lat * ERFA_DD2R;
        const double u = std::atan(0.99664719 * std::tan(phi));
        const double lst = eraGmst82(r.jd, 0.0) - r.lonWest * ERFA_DD2R;
        double body[3], expected[3], ours[3];
        eraS2c(r.ra, r.dec, body);
        const double obs[3] = {std::cos(u) * std::cos(lst) * earthRadius,
                               std::cos(u) * std::sin(lst) * earthRadius,
                               0.99664719 * std::sin(u) * earthRadius};
        for (int i = 0; i < 3; ++i)
            expected[i] = body[i] * r.distance - obs[i];
        eraS2c(ra, dec, ours);
        EXPECT_LT(SeparationArcsec(ours, expected), 0.01) << "row lat " << r.lat;
        EXPECT_GE(ra, 0.0);
        EXPECT_LT(ra, 2.0 * ERFA_DPI);
    }
}

TEST_F(TopocentricTest, ElongationSignRule)
{
    // Rows: Sun RA, body RA (seconds of time), expected sign (the rule: west
    // when the body lies in the 12 hours before the Sun, the Sun's own RA
    // included).
    struct Row {
        float sun, body;
        int sign;
    };
    const Row rows[] = {
        {50000.0f, 50000.0f, -1}, {50000.0f, 6800.0f, -1},  {50000.0f, 6799.0f, 1},
        {50000.0f, 50001.0f, 1},  {10000.0f, 10000.0f, -1}, {10000.0f, 0.0f, -1},
        {10000.0f, 53200.0f, -1}, {10000.0f, 53199.0f, 1},  {10000.0f, 10001.0f, 1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SignElongation(123, r.sun, r.body), r.sign * 123)
            << "sun " << r.sun << " body " << r.body;
}

}  // namespace
