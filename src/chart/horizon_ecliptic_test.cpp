// Tests of the horizon points and line and of the ecliptic table and line.
#include <gtest/gtest.h>

#include <cmath>

#include <erfa.h>
#include <erfam.h>

#include "chart/horizon_ecliptic.h"
#include "chart/render_test_support.h"
#include "platform/device_context.h"
#include "settings/astro_time.h"

namespace {

class HorizonEclipticTest : public ::testing::Test {
protected:
    void SetUp() override { render_test::ResetWithStyles(); }
};

TEST_F(HorizonEclipticTest, HorizonPointsMirrorAboutTheMeridian)
{
    std::array<HorizonPoint, kHorizonPointCount> p;
    const float lst = 20000.0f;
    BuildHorizonPoints(lst, 40.0, &p);
    // Point 0 is azimuth 0: asin(-cos 40 cos 0) = -50 degrees (spherical geometry).
    EXPECT_NEAR(p[0].dec, -50 * 3600, 1);
    EXPECT_NEAR(p[90].dec, 0, 1) << "due east lies on the equator";
    for (int j = 1; j < 180; ++j) {
        // Point 360 - j mirrors point j: same declination on the other side.
        EXPECT_EQ(p[180 + j].dec, -p[j].dec) << j;
        const float east = p[j].ra - lst;
        const float west = lst - p[360 - j].ra;
        EXPECT_NEAR(std::fmod(east + 86400.0f, 86400.0f), std::fmod(west + 86400.0f, 86400.0f), 0.01f) << j;
    }
    // Later writes win: point 180 ends west of the meridian with D_180, point 360 with -D_180.
    EXPECT_EQ(p[360].dec, -p[180].dec);
}

TEST_F(HorizonEclipticTest, DrawnHorizonLiesAtAltitudeZeroYearsFromJ2000)
{
    // Every point of the line the chart draws, taken as a J2000 place, must be
    // on ERFA's horizon: the mean place of the date (eraPmat76) against IAU
    // 1982 sidereal time at altitude 0, within 2 arc seconds (the points keep
    // whole arc seconds). Without the precession it is 0.4 degree off in 2027.
    struct Row {
        double jd, latitude, longitudeWest;
        const char* what;
    };
    const Row rows[] = {
        {2461450.8, 29.7572, 95.3603, "2027, the default site"},
        {2469000.2, -33.87, -151.21, "2047, southern site"},
        {2444000.6, 64.0, 21.0, "1979, far north"},
    };
    for (const Row& r : rows) {
        ViewParams.siteLatitude = r.latitude;
        ViewParams.siteLongitude = r.longitudeWest;
        std::array<HorizonPoint, kHorizonPointCount> p;
        BuildChartHorizonPoints(r.jd, r.latitude, &p);
        double rmat[3][3];
        eraPmat76(r.jd, 0.0, rmat);
        const double last = eraGmst82(r.jd, 0.0) - r.longitudeWest * ERFA_DD2R;
        double worst = 0.0;
        for (const HorizonPoint& point : p) {
            double v[3];
            double w[3];
            eraS2c(point.ra * ERFA_DS2R, point.dec * ERFA_DAS2R, v);
            eraRxp(rmat, v, w);
            double ra = 0.0;
            double dec = 0.0;
            eraC2s(w, &ra, &dec);
            double az = 0.0;
            double el = 0.0;
            eraHd2ae(last - ra, dec, r.latitude * ERFA_DD2R, &az, &el);
            worst = std::fmax(worst, std::fabs(el) * ERFA_DR2AS);
        }
        EXPECT_LT(worst, 2.0) << r.what;
    }
}

TEST_F(HorizonEclipticTest, EclipticTableAtPoints0And180)
{
    BuildEclipticTable();
    // Point 0: the vernal equinox. Point 180 (longitude 90): 6h and the
    // obliquity 84381.448" (truncated tenths).
    EXPECT_EQ(g_eclipticPoints[0].ra, 0);
    EXPECT_EQ(g_eclipticPoints[0].dec, 0);
    EXPECT_EQ(g_eclipticPoints[180].ra, 2160000);
    EXPECT_EQ(g_eclipticPoints[180].dec, 843814);
    EXPECT_EQ(g_eclipticPoints[360].ra, 4320000);
    EXPECT_EQ(g_eclipticPoints[540].dec, -843814);
    EXPECT_EQ(g_eclipticPoints[720].ra, g_eclipticPoints[0].ra);
    EXPECT_EQ(g_eclipticPoints[720].dec, g_eclipticPoints[0].dec);
}

// Counts line segments whose end is the projection of the last horizon point.
TEST_F(HorizonEclipticTest, AllHorizonPointsAreDrawnNearTheEquator)
{
    ViewParams.usePcClock = 0;
    ViewParams.chartJd = 2451545.0;
    ViewParams.siteLatitude = 40.0;
    // Points 0 and 360 are the horizon's south point (Dec -50 degrees at
    // the sidereal time); a centre 20 degrees north of it, within 60 degrees
    // of the equator, has both on the plot.
    ASSERT_TRUE(render_test::LayOut(LocalSiderealTime(-1.0), -30 * 3600, 324000.0f));
    DrawRecording rec;
    {
        DeviceContext dc(&rec);
        DrawHorizon(&dc, kDeviceScreen);
    }
    std::array<HorizonPoint, kHorizonPointCount> p;
    BuildChartHorizonPoints(CurrentJulianDate(), 40.0, &p);
    int32_t x359 = 0, y359 = 0, x360 = 0, y360 = 0;
    const bool both = ProjectToChart(p[359].ra, p[359].dec, &x359, &y359) && ProjectToChart(p[360].ra, p[360].dec, &x360, &y360);
    ASSERT_TRUE(both);
    bool lastSegment = false;
    for (const DrawOp& op : rec.ops) {
        if (op.kind == DrawOpKind::kLine && op.points[0].x == x359 && op.points[0].y == y359 &&
            op.points[1].x == x360 && op.points[1].y == y360)
            lastSegment = true;
    }
    EXPECT_TRUE(lastSegment) << "the segment from point 359 to 360 closes the line";
}

TEST_F(HorizonEclipticTest, EclipticSkippedAboveItsReach)
{
    BuildEclipticTable();
    struct Case {
        int32_t centreDec;
        bool drawn;
        const char* source;
    };
    const Case cases[] = {
        {0, true, "on the equator"},
        {80 * 3600, false, "a 10-degree window wholly above +23.6 degrees"},
        {-80 * 3600, false, "wholly below -23.6 degrees"},
        {25 * 3600, true, "a window reaching down to +20 degrees"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(render_test::LayOut(21600.0f, c.centreDec, 36000.0f));
        DrawRecording rec;
        {
            DeviceContext dc(&rec);
            DrawEcliptic(&dc, kDeviceScreen);
        }
        EXPECT_EQ(rec.Count(DrawOpKind::kLine) > 0, c.drawn) << c.source;
    }
}

}  // namespace
