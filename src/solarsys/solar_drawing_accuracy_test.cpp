// The Moon as drawn on a 2-degree chart against ERFA's place (eraMoon98 seen
// from the site), projected with eraSeps and eraPas: the recorded screen
// position and the centroid of the drawn disc within 1 pixel.
#include <QImage>
#include <cmath>
#include <gtest/gtest.h>
#include <libnova/libnova.h>
#include <string>

#include "chart/render_test_support.h"
#include "platform/device_context.h"
#include "settings/view_params.h"
#include "solarsys/moon_position.h"
#include "solarsys/planet_position.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_drawing.h"
#include "solarsys/solarsys_fixtures.h"
#include "solarsys/solarsys_reference.h"

namespace {

// Where a J2000 direction lands on the laid-out chart: its separation and
// position angle from the chart centre (eraSeps, eraPas) on the stereographic
// plane, north up, east to the left.
void ExpectedPlot(const double v[3], double* x, double* y)
{
    double ra = 0, dec = 0;
    double p[3] = {v[0], v[1], v[2]};
    eraC2s(p, &ra, &dec);
    const double ra0 = g_chartCentreRa * ERFA_DS2R;
    const double dec0 = g_chartCentreDec * ERFA_DAS2R;
    const double rho = eraSeps(ra0, dec0, ra, dec);
    const double theta = eraPas(ra0, dec0, ra, dec);
    const double r = 2.0 * g_projScale * std::tan(rho / 2.0);
    *x = g_chartWidthPx / 2.0 - r * std::sin(theta);
    *y = g_chartHeightPx / 2.0 - r * std::cos(theta);
}

// Centroid of the non-black pixels, in plot coordinates (pixel centres).
bool Centroid(const QImage& image, double* x, double* y)
{
    double sx = 0, sy = 0;
    int n = 0;
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px)
            if ((image.pixel(px, py) & 0x00FFFFFFu) != 0) {
                sx += px;
                sy += py;
                ++n;
            }
    if (n == 0)
        return false;
    *x = sx / n + 0.5;
    *y = sy / n + 0.5;
    return true;
}

// libnova's VSOP87 Jupiter seen from the site: heliocentric places on the
// J2000 ecliptic (its FK5 frame) with the light time iterated, to the J2000
// equator with the J2000 mean obliquity, less the observer.
void LibnovaJupiter(double jd, double lat, double lonWest, double out[3])
{
    ln_helio_posn earth{};
    ln_get_earth_helio_coords(jd, &earth);
    const auto rect = [](const ln_helio_posn& p, double v[3]) {
        const double L = p.L * ERFA_DD2R;
        const double B = p.B * ERFA_DD2R;
        v[0] = p.R * std::cos(B) * std::cos(L);
        v[1] = p.R * std::cos(B) * std::sin(L);
        v[2] = p.R * std::sin(B);
    };
    double e[3];
    rect(earth, e);
    double geo[3] = {0, 0, 0};
    double tau = 0.0;
    for (int pass = 0; pass < 4; ++pass) {
        ln_helio_posn jup{};
        ln_get_jupiter_helio_coords(jd - tau, &jup);
        double j[3];
        rect(jup, j);
        for (int k = 0; k < 3; ++k)
            geo[k] = j[k] - e[k];
        tau = eraPm(geo) * 0.0057755183;
    }
    const double eps = eraObl80(ERFA_DJ00, 0.0);
    double rx[3][3];
    eraIr(rx);
    eraRx(-eps, rx);   // J2000 ecliptic to J2000 equator
    double j2000[3];
    eraRxp(rx, geo, j2000);
    double obs[3];
    ObserverVectorJ2000(jd, lat, lonWest, obs);
    for (int k = 0; k < 3; ++k)
        out[k] = j2000[k] - obs[k];
}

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
        double x = 0, y = 0;
        ExpectedPlot(topo, &x, &y);

        // Projected positions truncate toward zero: half a pixel either way.
        worstRecorded = std::fmax(worstRecorded, std::hypot(m.screenX - x, m.screenY - y));
        EXPECT_LE(std::fabs(m.screenX - x), 1.0) << jd;
        EXPECT_LE(std::fabs(m.screenY - y), 1.0) << jd;

        // The disc, fully lit.
        double cx = 0, cy = 0;
        ASSERT_TRUE(Centroid(image, &cx, &cy));
        worstCentroid = std::fmax(worstCentroid, std::hypot(cx - x, cy - y));
        EXPECT_LE(std::hypot(cx - x, cy - y), 1.0) << jd;
    }
    std::printf("Moon on a 2-degree chart: recorded %.2f px, disc centroid %.2f px from ERFA\n", worstRecorded,
                worstCentroid);
}

TEST(SolarDrawingAccuracyTest, JupiterLandsOnLibnovasPlace)
{
    std::string why;
    render_test::ResetWithStyles(1920, 1080);
    if (!InstallFullSeriesFromSources(&why))
        GTEST_SKIP() << why;
    ViewParams.siteLatitude = 29.7572;
    ViewParams.siteLongitude = 95.3603;
    ViewParams.ssShowLabels = 0;
    ViewParams.sunSelected = 0;
    ViewParams.moonSelected = 0;
    double worst = 0.0;
    for (double jd : {2451545.3, 2455000.71, 2460409.25, 2462000.9}) {
        for (SolarBodyRecord& r : g_solarBodies)
            r = SolarBodyRecord{};
        SolarBodyRecord& j = g_solarBodies[kBodyJupiter];
        j.jd = jd;
        ASSERT_EQ(ComputePlanetPosition(kBodyJupiter, jd, &j.earthDistance, &j.sunDistance, &j.illuminatedPercent,
                                        &j.elongation, &j.magnitude, &j.semidiameter, &j.ra, &j.dec, 0.0f),
                  1);
        ASSERT_TRUE(render_test::LayOut(j.ra + 60.0f, j.dec + 1000, 7200.0f));
        QImage image(1920, 1080, QImage::Format_RGB32);
        image.fill(0xFF000000u);
        {
            DeviceContext dc(&image);
            PlotSunMoonPlanets(&dc, kDeviceScreen);
        }
        double v[3], x = 0, y = 0, cx = 0, cy = 0;
        LibnovaJupiter(jd, ViewParams.siteLatitude, ViewParams.siteLongitude, v);
        ExpectedPlot(v, &x, &y);
        EXPECT_LE(std::fabs(j.screenX - x), 1.0) << jd;
        EXPECT_LE(std::fabs(j.screenY - y), 1.0) << jd;
        ASSERT_TRUE(Centroid(image, &cx, &cy));
        EXPECT_LE(std::hypot(cx - x, cy - y), 1.0) << jd;
        worst = std::fmax(worst, std::hypot(cx - x, cy - y));
    }
    std::printf("Jupiter on a 2-degree chart: disc centroid %.2f px from libnova\n", worst);
}

}  // namespace
