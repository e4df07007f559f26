// The Moon as drawn on a 2-degree chart against ERFA's place (eraMoon98 seen
// from the site), projected with eraSeps and eraPas: the recorded screen
// position and the centroid of the drawn disc within 1 pixel.
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

#include "chart/render_test_support.h"
#include "platform/device_context.h"
#include "settings/view_params.h"
#include "solarsys/moon_position.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_drawing.h"
#include "solarsys/solarsys_fixtures.h"
#include "solarsys/solarsys_reference.h"

namespace {

TEST(SolarDrawingAccuracyTest, MoonLandsOnErfasPlace)
{
    render_test::ResetWithStyles(1920, 1080);
    InstallFixtureMoonTable();
    ViewParams.siteLatitude = 29.7572;
    ViewParams.siteLongitude = 95.3603;
    ViewParams.ssShowLabels = 0;
    double worstRecorded = 0.0;
    double worstCentroid = 0.0;
    for (double jd : {2451545.3, 2455000.71, 2460409.25, 2462000.9}) {
        SolarBodyRecord& m = g_solarBodies[kBodyMoon];
        m = SolarBodyRecord{};
        m.jd = jd;
        ASSERT_EQ(ComputeMoonPosition(jd, -1.0f, &m.earthDistance, &m.sunDistance, &m.illuminatedPercent,
                                      &m.elongation, &m.magnitude, &m.semidiameter, &m.ra, &m.dec),
                  1);
        m.illuminatedPercent = 100;   // a full disc: its centroid is its centre

        // The chart centred 0.4 degree north-east of the Moon, 2 degrees high.
        ASSERT_TRUE(render_test::LayOut(m.ra + 60.0f, m.dec + 1000, 7200.0f));
        QImage image(1920, 1080, QImage::Format_RGB32);
        image.fill(0xFF000000u);
        {
            DeviceContext dc(&image);
            PlotSunMoonPlanets(&dc, kDeviceScreen);
        }

        double gcrs[3], obs[3], topo[3];
        double pv[2][3];
        eraMoon98(jd, 0.0, pv);
        for (int i = 0; i < 3; ++i)
            gcrs[i] = pv[0][i];
        ObserverVectorJ2000(jd, ViewParams.siteLatitude, ViewParams.siteLongitude, obs);
        for (int i = 0; i < 3; ++i)
            topo[i] = gcrs[i] - obs[i];
        double ra = 0, dec = 0;
        eraC2s(topo, &ra, &dec);
        const double ra0 = g_chartCentreRa * ERFA_DS2R;
        const double dec0 = g_chartCentreDec * ERFA_DAS2R;
        const double rho = eraSeps(ra0, dec0, ra, dec);
        const double theta = eraPas(ra0, dec0, ra, dec);
        const double r = 2.0 * g_projScale * std::tan(rho / 2.0);
        const double x = g_chartWidthPx / 2.0 - r * std::sin(theta);
        const double y = g_chartHeightPx / 2.0 - r * std::cos(theta);

        // Projected positions truncate toward zero: half a pixel either way.
        worstRecorded = std::fmax(worstRecorded, std::hypot(m.screenX - x, m.screenY - y));
        EXPECT_LE(std::fabs(m.screenX - x), 1.0) << jd;
        EXPECT_LE(std::fabs(m.screenY - y), 1.0) << jd;

        // The disc, fully lit.
        double sx = 0, sy = 0;
        int n = 0;
        for (int py = 0; py < image.height(); ++py)
            for (int px = 0; px < image.width(); ++px)
                if ((image.pixel(px, py) & 0x00FFFFFFu) != 0) {
                    sx += px;
                    sy += py;
                    ++n;
                }
        ASSERT_GT(n, 100);
        // Image pixel (px, py) covers px .. px + 1: its centre is half a pixel on.
        const double cx = sx / n + 0.5;
        const double cy = sy / n + 0.5;
        worstCentroid = std::fmax(worstCentroid, std::hypot(cx - x, cy - y));
        EXPECT_LE(std::hypot(cx - x, cy - y), 1.0) << jd;
    }
    std::printf("Moon on a 2-degree chart: recorded %.2f px, disc centroid %.2f px from ERFA\n", worstRecorded,
                worstCentroid);
}

}  // namespace
