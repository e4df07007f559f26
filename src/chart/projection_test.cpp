// Tests of the stereographic projection, its inverse, the rotation update,
// the Zenith Up angle, the visible window and the survey-image test.
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "chart/projection.h"
#include "images/sky_image_state.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

ClientRect g_fakeClient;

void FakeClientRect(ClientRect* rect)
{
    *rect = g_fakeClient;
}

// Sky position in the program's units.
struct Sky {
    float ra;      // seconds of time
    int32_t dec;   // arc seconds
};

// Chart orientation of one case.
struct Orientation {
    int32_t mode;
    int32_t invert;
    int32_t mirror;
    int32_t angle;   // rotation angle set before the layout (kept only in Free Rotation)
};

const Orientation kOrientations[] = {
    {kNorthUp, 0, 0, 45},   // North Up forces the angle to 0
    {kNorthUp, 0, 1, 0},
    {kNorthUp, 1, 0, 0},
    {kNorthUp, 1, 1, 0},
    {kSouthUp, 0, 0, 0},
    {kSouthUp, 1, 1, 0},
    {kFreeRotation, 0, 0, 30},
    {kFreeRotation, 1, 0, -135},
    {kFreeRotation, 0, 1, 200},
    {kFreeRotation, 1, 1, 359},
    {kFreeRotation, 0, 0, 725},   // reduced to 5
    {kZenithUp, 0, 0, 0},         // angle from the chart time and site
    {kZenithUp, 0, 1, 0},
};

const Sky kCentres[] = {
    {68400.0f, 122400},    // 19h, +34 deg
    {10.0f, 0},            // next to 0h on the equator
    {86395.0f, -45000},    // just before 24h
    {43200.0f, 320000},    // 88 deg 53' north
    {3600.0f, -323000},    // 89 deg 43' south
    {20000.0f, 324000},    // the north pole itself
};

const float kFields[] = {180000.0f, 3600.0f};   // 50 degrees and 1 degree

// Position angles (degrees, from north through east) and distances (in units
// of the field size) of the test points around each centre.
const double kBearingsDeg[] = {0.0, 50.0, 130.0, 200.0, 290.0};
const double kDistanceFractions[] = {0.1, 0.3, 0.45};

double RaRad(float ra)
{
    return ra * kSecTimeToRad;
}

double DecRad(int32_t dec)
{
    return dec * kArcsecToRad;
}

// The point at angular distance s (radians) and position angle theta from
// the centre, by spherical trigonometry, rounded to the program's units.
Sky Offset(const Sky& centre, double thetaRad, double sRad)
{
    const double d0 = DecRad(centre.dec);
    const double sinDec = std::sin(d0) * std::cos(sRad) + std::cos(d0) * std::sin(sRad) * std::cos(thetaRad);
    const double dec = std::asin(sinDec);
    const double dRa = std::atan2(std::sin(thetaRad) * std::sin(sRad) * std::cos(d0),
                                  std::cos(sRad) - std::sin(d0) * sinDec);
    double ra = centre.ra + dRa / kSecTimeToRad;
    if (ra < 0)
        ra += 86400.0;
    if (ra >= 86400.0)
        ra -= 86400.0;
    return Sky{static_cast<float>(ra), static_cast<int32_t>(std::lround(dec / kArcsecToRad))};
}

class ProjectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ResetSkyImageStateDefaults();
        ViewParams.usePcClock = 0;
        ViewParams.chartJd = 2460000.25;   // 2023 Feb 25, 18h UT
        ChartState.readoutBarPosition = 0;
        g_fakeClient = ClientRect{};
        g_chartHooks.getChartClientRect = FakeClientRect;
    }

    // Lays out a w x h plot whose client area starts at (originX, originY),
    // with a readout strip of barHeight pixels on top (none when 0).
    static int LayoutPlot(int32_t w, int32_t h, int32_t originX = 0, int32_t originY = 0, int32_t barHeight = 0)
    {
        ChartState.readoutBarPosition = barHeight > 0 ? 1 : 0;
        ChartState.readoutBarHeight = barHeight;
        const int32_t strip = barHeight > 0 ? barHeight + 1 : 0;
        g_fakeClient = ClientRect{originX, originY, originX + w + 4, originY + h + 4 + strip};
        return ComputePlotLayout();
    }

    static void SetChart(const Sky& centre, float field, const Orientation& o)
    {
        g_chartCentreRa = centre.ra;
        g_chartCentreDec = centre.dec;
        ViewParams.fieldSize = field;
        ChartState.orientationMode = o.mode;
        ChartState.invert = o.invert;
        ChartState.mirror = o.mirror;
        ChartState.zenithUpRecompute = 1;
        ViewParams.rotationAngle = o.angle;
    }
};

// --- forward projection ---------------------------------------------------

struct FlipCase {
    Orientation o;
    int sx, sy;   // sign of x - W/2 and y - H/2 for a point north-east of the centre
};

TEST_F(ProjectionTest, NorthUpEastLeftAndTheFlips)
{
    // Turn = invert XOR South Up flips both axes; mirror flips x alone.
    const FlipCase cases[] = {
        {{kNorthUp, 0, 0, 0}, -1, -1},   // north up, east to the left
        {{kNorthUp, 0, 1, 0}, +1, -1},
        {{kNorthUp, 1, 0, 0}, +1, +1},
        {{kNorthUp, 1, 1, 0}, -1, +1},
        {{kSouthUp, 0, 0, 0}, +1, +1},
        {{kSouthUp, 1, 0, 0}, -1, -1},
        {{kSouthUp, 0, 1, 0}, -1, +1},
    };
    const Sky centre{30000.0f, 100000};
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.o.mode << " invert " << c.o.invert << " mirror " << c.o.mirror);
        SetUp();
        SetChart(centre, 180000.0f, c.o);
        ASSERT_EQ(LayoutPlot(800, 600), kPlotReady);
        int32_t x = 0, y = 0;
        ASSERT_EQ(ProjectToChart(centre.ra, centre.dec, &x, &y), 1);
        EXPECT_EQ(x, 400);
        EXPECT_EQ(y, 300);
        ASSERT_EQ(ProjectToChart(centre.ra + 600.0f, centre.dec + 18000, &x, &y), 1);
        EXPECT_EQ((x > 400) - (x < 400), c.sx);
        EXPECT_EQ((y > 300) - (y < 300), c.sy);
    }
}

TEST_F(ProjectionTest, ForwardMatchesAzimuthalGeometry)
{
    // Reference: the stereographic projection is azimuthal, so a point at
    // separation s and position angle theta from the centre (both from ERFA
    // eraSeps and eraPas) lands at radius 2R tan(s/2) in direction theta + A
    // (A the rotation angle); north is -y, east is -x before the flips.
    // Tolerance: 1 pixel, the truncation of each coordinate.
    constexpr int32_t kW = 800, kH = 600;
    for (const Orientation& o : kOrientations) {
        for (const Sky& centre : kCentres) {
            for (float field : kFields) {
                SetUp();
                SetChart(centre, field, o);
                ASSERT_EQ(LayoutPlot(kW, kH), kPlotReady);
                const double a = ViewParams.rotationAngle * kDegToRad;
                const bool turn = (o.invert != 0) != (o.mode == kSouthUp);
                const bool flipX = turn != (o.mirror != 0);
                for (double bearingDeg : kBearingsDeg) {
                    for (double fraction : kDistanceFractions) {
                        const Sky p = Offset(centre, bearingDeg * kDegToRad, fraction * field * kArcsecToRad);
                        SCOPED_TRACE(testing::Message() << "mode " << o.mode << " inv " << o.invert << " mir "
                                                        << o.mirror << " angle " << ViewParams.rotationAngle
                                                        << " centre " << centre.ra << "," << centre.dec << " field "
                                                        << field << " point " << p.ra << "," << p.dec);
                        const double s = eraSeps(RaRad(centre.ra), DecRad(centre.dec), RaRad(p.ra), DecRad(p.dec));
                        const double theta = eraPas(RaRad(centre.ra), DecRad(centre.dec), RaRad(p.ra), DecRad(p.dec));
                        const double rho = 2.0 * g_projScale * std::tan(s / 2.0);
                        const double px = -rho * std::sin(theta + a);
                        const double py = -rho * std::cos(theta + a);
                        const double expectX = kW / 2 + (flipX ? -px : px);
                        const double expectY = kH / 2 + (turn ? -py : py);
                        int32_t x = 0, y = 0;
                        ProjectToChartUnclipped(p.ra, p.dec, &x, &y);
                        EXPECT_NEAR(x, expectX, 1.0 + 1e-6);
                        EXPECT_NEAR(y, expectY, 1.0 + 1e-6);
                    }
                }
            }
        }
    }
}

TEST_F(ProjectionTest, ResultsDoNotDependOnThePreviousPoint)
{
    // Lines are traced along a parallel or a meridian, so consecutive points
    // often share a declination or a right ascension. Expected: each point
    // as projected right after an unrelated point; the centre moves between
    // two runs so that one right ascension gives a new hour-angle offset.
    const Sky points[] = {
        {20000.0f, 36000}, {20600.0f, 36000}, {21200.0f, 36000},   // a parallel
        {21200.0f, 54000}, {21200.0f, 72000},                      // a meridian
        {20000.0f, 72000}, {20000.0f, 36000}, {20000.0f, -36000},  // back over both
    };
    const Sky centres[] = {{21000.0f, 50000}, {19000.0f, 40000}};
    for (const Sky& centre : centres) {
        SCOPED_TRACE(testing::Message() << "centre " << centre.ra << "," << centre.dec);
        SetUp();
        SetChart(centre, 180000.0f, Orientation{kNorthUp, 0, 0, 0});
        ASSERT_EQ(LayoutPlot(800, 600), kPlotReady);
        for (const Sky& p : points) {
            int32_t lone[2] = {};
            int32_t other[2] = {};
            ProjectToChartUnclipped(0.5f, -300000, &other[0], &other[1]);
            ProjectToChartUnclipped(p.ra, p.dec, &lone[0], &lone[1]);
            int32_t alongParallel[2] = {};
            ProjectToChartUnclipped(p.ra + 600.0f, p.dec, &other[0], &other[1]);
            ProjectToChartUnclipped(p.ra, p.dec, &alongParallel[0], &alongParallel[1]);
            int32_t alongMeridian[2] = {};
            ProjectToChartUnclipped(p.ra, p.dec + 3600, &other[0], &other[1]);
            ProjectToChartUnclipped(p.ra, p.dec, &alongMeridian[0], &alongMeridian[1]);
            EXPECT_EQ(alongParallel[0], lone[0]) << p.ra << "," << p.dec;
            EXPECT_EQ(alongParallel[1], lone[1]) << p.ra << "," << p.dec;
            EXPECT_EQ(alongMeridian[0], lone[0]) << p.ra << "," << p.dec;
            EXPECT_EQ(alongMeridian[1], lone[1]) << p.ra << "," << p.dec;
        }
    }
    // The same point right before and after the centre moves.
    const Sky p = points[0];
    int32_t before[2] = {};
    ProjectToChartUnclipped(p.ra, p.dec, &before[0], &before[1]);
    SetChart(centres[0], 180000.0f, Orientation{kNorthUp, 0, 0, 0});
    ASSERT_EQ(LayoutPlot(800, 600), kPlotReady);
    int32_t moved[2] = {};
    ProjectToChartUnclipped(p.ra, p.dec, &moved[0], &moved[1]);
    int32_t other[2] = {};
    int32_t lone[2] = {};
    ProjectToChartUnclipped(0.5f, -300000, &other[0], &other[1]);
    ProjectToChartUnclipped(p.ra, p.dec, &lone[0], &lone[1]);
    EXPECT_NE(moved[0], before[0]);
    EXPECT_EQ(moved[0], lone[0]);
    EXPECT_EQ(moved[1], lone[1]);
}

TEST_F(ProjectionTest, RoundTripThroughChartToSky)
{
    // Sky -> plot pixels -> client pixels -> sky. Each direction truncates to
    // whole pixels, and the stereographic scale only grows away from the
    // centre, so the error stays below 1.5 pixels at the centre scale (1/R
    // radians), plus 1.5 arc seconds for the whole-arc-second Dec and the float
    // RA. The plot sits at an offset in the view, below a top readout strip.
    for (const Orientation& o : kOrientations) {
        for (const Sky& centre : kCentres) {
            for (float field : kFields) {
                SetUp();
                SetChart(centre, field, o);
                ASSERT_EQ(LayoutPlot(800, 600, 7, 11, 18), kPlotReady);
                const double tolArcsec = 1.5 / g_projScale / kArcsecToRad + 1.5;
                for (double bearingDeg : kBearingsDeg) {
                    for (double fraction : kDistanceFractions) {
                        const Sky p = Offset(centre, bearingDeg * kDegToRad, fraction * field * kArcsecToRad);
                        SCOPED_TRACE(testing::Message() << "mode " << o.mode << " inv " << o.invert << " mir "
                                                        << o.mirror << " angle " << ViewParams.rotationAngle
                                                        << " centre " << centre.ra << "," << centre.dec << " field "
                                                        << field << " point " << p.ra << "," << p.dec);
                        int32_t x = 0, y = 0;
                        ProjectToChartUnclipped(p.ra, p.dec, &x, &y);
                        float ra = -1.0f;
                        int32_t dec = 0;
                        ChartToSky(x + ChartState.plotLeft, y + ChartState.plotTop, &ra, &dec);
                        EXPECT_GE(ra, 0.0f);
                        EXPECT_LE(ra, 86400.0f);
                        const double sep = eraSeps(RaRad(p.ra), DecRad(p.dec), RaRad(ra), DecRad(dec)) / kArcsecToRad;
                        EXPECT_LE(sep, tolArcsec);
                    }
                }
            }
        }
    }
}

struct AntipodeCase {
    const char* what;
    Sky centre;
    Sky point;
    float field;
};

TEST_F(ProjectionTest, AntipodeIsRefused)
{
    // The point opposite the centre used to get k = 1 and was drawn on the plot
    // centre. The range-tested projection refuses it and writes nothing.
    const AntipodeCase cases[] = {
        {"equator, 12h away", {0.0f, 0}, {43200.0f, 0}, 180000.0f},
        {"mid declination", {68400.0f, 122400}, {25200.0f, -122400}, 180000.0f},
        {"pole to pole", {1000.0f, 324000}, {1000.0f, -324000}, 3600.0f},
    };
    for (const AntipodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SetChart(c.centre, c.field, {kNorthUp, 0, 0, 0});
        ASSERT_EQ(LayoutPlot(800, 600), kPlotReady);
        int32_t x = -77, y = -77;
        EXPECT_EQ(ProjectToChart(c.point.ra, c.point.dec, &x, &y), 0);
        EXPECT_EQ(x, -77);
        EXPECT_EQ(y, -77);
    }
}

TEST_F(ProjectionTest, UnclippedAntipodeStaysFinite)
{
    SetChart({0.0f, 0}, 60.0f, {kNorthUp, 0, 0, 0});
    ASSERT_EQ(LayoutPlot(800, 600), kPlotReady);
    int32_t x = 0, y = 0;
    // cos c rounds to exactly -1 here: k = 1 is kept, the point lands on the
    // plot centre.
    ProjectToChartUnclipped(43200.0f, 0, &x, &y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    // One arc second north of the antipode in a 1 arc minute field the offset
    // is about 1.7e12 pixels: it is held at 2^30, not wrapped through int32.
    ProjectToChartUnclipped(43200.0f, 1, &x, &y);
    EXPECT_EQ(y, 300 - (1 << 30));
    int32_t cx = 0, cy = 0;
    EXPECT_EQ(ProjectToChart(43200.0f, 1, &cx, &cy), 0);
}

struct ClipEdgeCase {
    const char* what;
    int32_t* limit;
    int32_t delta;    // limit = projected coordinate + delta
    int accepted;
};

TEST_F(ProjectionTest, ClipLimitsAreInclusive)
{
    // A coordinate exactly on a limit is accepted; one pixel beyond it is not.
    // The limits are placed on the projected coordinates of a fixed point.
    const Sky centre{30000.0f, 0};
    const Sky point{30400.0f, 20000};
    const ClipEdgeCase cases[] = {
        {"x == clipMax", &g_projClipMax, 0, 1},
        {"x == clipMax + 1", &g_projClipMax, -1, 0},
        {"x == clipMin", &g_projClipMin, 0, 1},
        {"x == clipMin - 1", &g_projClipMin, +1, 0},
        {"y == clipMaxY", &g_projClipMaxY, 0, 1},
        {"y == clipMaxY + 1", &g_projClipMaxY, -1, 0},
        {"y == clipMinY", &g_projClipMinY, 0, 1},
        {"y == clipMinY - 1", &g_projClipMinY, +1, 0},
    };
    for (const ClipEdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SetChart(centre, 180000.0f, {kNorthUp, 0, 0, 0});
        ASSERT_EQ(LayoutPlot(800, 600), kPlotReady);
        int32_t ux = 0, uy = 0;
        ProjectToChartUnclipped(point.ra, point.dec, &ux, &uy);
        const bool isX = c.limit == &g_projClipMax || c.limit == &g_projClipMin;
        *c.limit = (isX ? ux : uy) + c.delta;
        int32_t x = 0, y = 0;
        EXPECT_EQ(ProjectToChart(point.ra, point.dec, &x, &y), c.accepted);
    }
}

TEST_F(ProjectionTest, RefusalOnYHasWrittenX)
{
    SetChart({30000.0f, 0}, 180000.0f, {kNorthUp, 0, 0, 0});
    ASSERT_EQ(LayoutPlot(800, 600), kPlotReady);
    int32_t ux = 0, uy = 0;
    ProjectToChartUnclipped(30400.0f, 20000, &ux, &uy);

    g_projClipMaxY = uy - 1;
    int32_t x = -77, y = -77;
    EXPECT_EQ(ProjectToChart(30400.0f, 20000, &x, &y), 0);
    EXPECT_EQ(x, ux);   // x goes out before y is tested
    EXPECT_EQ(y, -77);

    g_projClipMaxY = 16383;
    g_projClipMin = ux + 1;
    x = -77;
    EXPECT_EQ(ProjectToChart(30400.0f, 20000, &x, &y), 0);
    EXPECT_EQ(x, -77);
    EXPECT_EQ(y, -77);
}

// --- inverse projection ---------------------------------------------------

TEST_F(ProjectionTest, ChartToSkyAtPlotCentreIsTheChartCentre)
{
    const Sky centres[] = {{68400.0f, 122400}, {0.0f, -324000}, {86399.5f, 7}};
    for (const Sky& centre : centres) {
        SCOPED_TRACE(testing::Message() << centre.ra << "," << centre.dec);
        SetUp();
        SetChart(centre, 180000.0f, {kFreeRotation, 1, 1, 33});
        ASSERT_EQ(LayoutPlot(800, 600, 5, 9, 20), kPlotReady);
        float ra = -1.0f;
        int32_t dec = 1;
        ChartToSky((ChartState.plotLeft + ChartState.plotRight) / 2, (ChartState.plotTop + ChartState.plotBottom) / 2,
                   &ra, &dec);
        EXPECT_EQ(ra, centre.ra);
        EXPECT_EQ(dec, centre.dec);
    }
}

struct WrapCase {
    const char* what;
    float centreRa;
    int32_t mirror;
    int32_t dxPx;               // client offset from the plot centre
    float raLow, raHigh;        // expected range of the result
};

TEST_F(ProjectionTest, ChartToSkyWrapsRightAscension)
{
    // 50 deg over 600 px is 300 arc seconds (20 s of time) per pixel on the
    // equator; west is to the right unless mirrored.
    const WrapCase cases[] = {
        {"west of 0h: below 0, 86400 added", 0.0f, 0, 10, 86000.0f, 86400.0f},
        {"east of 23h59m59s: above 86400, wrapped", 86399.0f, 0, -10, 0.0f, 400.0f},
        {"mirrored: west is to the left", 0.0f, 1, -10, 86000.0f, 86400.0f},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SetChart({c.centreRa, 0}, 180000.0f, {kNorthUp, 0, c.mirror, 0});
        ASSERT_EQ(LayoutPlot(800, 600), kPlotReady);
        float ra = -1.0f;
        int32_t dec = 1;
        ChartToSky(ChartState.plotLeft + 400 + c.dxPx, ChartState.plotTop + 300, &ra, &dec);
        EXPECT_GT(ra, c.raLow);
        EXPECT_LT(ra, c.raHigh);
        EXPECT_EQ(dec, 0);
    }
}

// --- rotation -------------------------------------------------------------

struct RotationCase {
    const char* what;
    int32_t mode;
    int32_t angleIn;
    int32_t recompute;
    int32_t angleOut;
    int32_t rotationOn;
};

TEST_F(ProjectionTest, RotationUpdateByMode)
{
    const RotationCase cases[] = {
        {"free: 725 -> 5", kFreeRotation, 725, 0, 5, 1},
        {"free: -725 -> -5", kFreeRotation, -725, 0, -5, 1},
        {"free: 360 -> 0", kFreeRotation, 360, 0, 0, 1},
        {"free: -360 -> 0", kFreeRotation, -360, 0, 0, 1},
        {"free: 359 kept", kFreeRotation, 359, 0, 359, 1},
        {"north up: always 0", kNorthUp, 725, 1, 0, 0},
        {"south up: always 0", kSouthUp, -40, 0, 0, 0},
        {"zenith up without recompute keeps the angle", kZenithUp, 30, 0, 30, 1},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ChartState.orientationMode = c.mode;
        ChartState.zenithUpRecompute = c.recompute;
        ViewParams.rotationAngle = c.angleIn;
        UpdateChartRotation();
        EXPECT_EQ(ViewParams.rotationAngle, c.angleOut);
        EXPECT_EQ(ChartState.rotationOn, c.rotationOn);
        EXPECT_NEAR(ChartState.rotationSin, std::sin(c.angleOut * kDegToRad), 1e-15);
        EXPECT_NEAR(ChartState.rotationCos, std::cos(c.angleOut * kDegToRad), 1e-15);
    }
}

struct ZenithCase {
    double jd;           // UT
    double latitude;     // degrees north
    double longitude;    // degrees west
    Sky centre;
};

TEST_F(ProjectionTest, ZenithUpPutsTheZenithAtTheTop)
{
    // Two references: the position angle (ERFA eraPas) of the zenith, precessed
    // from the mean equinox of the date to J2000 with eraPmat76, which the
    // angle must equal to within its truncation to whole degrees; and the
    // chart itself, where that zenith must project above the centre and
    // within 1 degree of the vertical.
    const ZenithCase cases[] = {
        {2460000.25, 29.7572, 95.3603, {68400.0f, 122400}},
        {2460000.25, 29.7572, 95.3603, {30000.0f, -100000}},
        {2451545.0, 51.4779, 0.0015, {5000.0f, 200000}},
        {2455197.9, -33.8688, -151.2093, {72000.0f, -250000}},
        {2458849.6, 64.1466, 21.9426, {86000.0f, 300000}},
        {2470000.3, 29.7572, 95.3603, {40000.0f, 60000}},
    };
    for (const ZenithCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "jd " << c.jd << " lat " << c.latitude << " centre " << c.centre.ra);
        SetUp();
        ViewParams.chartJd = c.jd;
        ViewParams.siteLatitude = c.latitude;
        ViewParams.siteLongitude = c.longitude;
        SetChart(c.centre, 180000.0f, {kZenithUp, 0, 0, 0});
        ASSERT_EQ(LayoutPlot(800, 600), kPlotReady);
        EXPECT_EQ(ChartState.zenithUpRecompute, 0);

        // The zenith of the mean equinox of the date, carried to the chart's
        // J2000 with ERFA's precession (the transpose of eraPmat76).
        const double last = eraGmst82(c.jd, 0.0) - c.longitude * ERFA_DD2R;
        double rmat[3][3];
        eraPmat76(c.jd, 0.0, rmat);
        double zDate[3];
        double z2000[3];
        eraS2c(last, c.latitude * ERFA_DD2R, zDate);
        eraTrxp(rmat, zDate, z2000);
        double zRa = 0.0;
        double zDec = 0.0;
        eraC2s(z2000, &zRa, &zDec);
        const double pa = eraPas(RaRad(c.centre.ra), DecRad(c.centre.dec), zRa, zDec);
        EXPECT_NEAR(ViewParams.rotationAngle, -eraAnpm(pa) * ERFA_DR2D, 1.0 + 1e-3);

        double zenithRa = eraAnp(zRa) / ERFA_D2PI * 86400.0;
        int32_t x = 0, y = 0;
        ProjectToChartUnclipped(static_cast<float>(zenithRa), static_cast<int32_t>(zDec / ERFA_DAS2R), &x, &y);
        EXPECT_LT(y, 300);
        EXPECT_LE(std::abs(x - 400), (300 - y) * std::tan(1.0 * ERFA_DD2R) + 1.5);
    }
}

// --- visible window -------------------------------------------------------

struct WindowCase {
    const char* what;
    Sky centre;
    float field;
    int32_t pole;
    int32_t decMin, decMax;
    float raMin, raMax;   // tolerance 0.05 s
};

TEST_F(ProjectionTest, VisibleWindow)
{
    // 800 x 600 plot: half-diagonal 500 over half-height 300, so the window
    // radius is r = F x 5/6 arc seconds.
    const WindowCase cases[] = {
        {"+89 deg, 3 deg field: north pole inside", {43200.0f, 320400}, 10800.0f, 1, 311400, 323997, 0.0f, 86400.0f},
        {"-89 deg, 3 deg field: south pole inside", {43200.0f, -320400}, 10800.0f, -1, -323997, -311400, 0.0f, 86400.0f},
        {"equator, r = 30000: dRA = 2000 s", {68400.0f, 0}, 36000.0f, 0, -30000, 30000, 66400.0f, 70400.0f},
        {"through 0h from the east", {1000.0f, 0}, 36000.0f, 0, -30000, 30000, 85400.0f, 3000.0f},
        {"through 0h from the west", {86000.0f, 0}, 36000.0f, 0, -30000, 30000, 84000.0f, 1600.0f},
        // asin(sin 8.3333 deg / cos 55.5556 deg) = 14.84715 deg = 3563.317 s
        {"+55.6 deg", {68400.0f, 200000}, 36000.0f, 0, 170000, 230000, 64836.68f, 71963.32f},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SetChart(c.centre, c.field, {kNorthUp, 0, 0, 0});
        ASSERT_EQ(LayoutPlot(800, 600), kPlotReady);
        EXPECT_EQ(g_visiblePole, c.pole);
        EXPECT_EQ(ChartState.visibleDecMin, c.decMin);
        EXPECT_EQ(ChartState.visibleDecMax, c.decMax);
        EXPECT_NEAR(ChartState.visibleRaMin, c.raMin, 0.05);
        EXPECT_NEAR(ChartState.visibleRaMax, c.raMax, 0.05);
    }
}

TEST_F(ProjectionTest, VisibleWindowSurvivesARatioPastOne)
{
    // A circle of r = 5000 arc seconds around Dec 319000 just touches the pole:
    // sin r / cos Dec0 is 1, and a centre cosine a hair low carries it past 1.
    // The asin argument is held at 1: a 12-hour window, not NaN.
    g_chartWidthPx = 600;
    g_chartHeightPx = 800;   // half-diagonal 500 over half-height 400
    ViewParams.fieldSize = 8000.0f;
    g_chartCentreRa = 40000.0f;
    g_chartCentreDec = 319000;
    g_projCosCentreDec = std::sin(5000 * kArcsecToRad) * (1.0 - 4e-16);
    ComputeVisibleWindow();
    EXPECT_EQ(g_visiblePole, 0);
    EXPECT_NEAR(ChartState.visibleRaMin, 40000.0f - 21600.0f, 0.01);
    EXPECT_NEAR(ChartState.visibleRaMax, 40000.0f + 21600.0f, 0.01);
}

// --- survey image on the chart --------------------------------------------

// Plot point whose sky position is used; far means a position 100 degrees
// from the centre, which the range-tested projection refuses.
struct PlotPoint {
    int32_t x, y;
    bool far;
};

constexpr PlotPoint kFar{0, 0, true};

struct ImageCase {
    const char* what;
    PlotPoint centre, cornerA, cornerB;
    int32_t barHeight;
    int onChart;
};

TEST_F(ProjectionTest, SurveyImageOnChart)
{
    // 800 x 600 plot at client (2, 2)-(802, 602) without a strip: the margins
    // are W/20 = 40 and H/20 = 30, so a corner counts for x strictly inside
    // 42..762 and for y strictly inside 32..572 (plot coordinates against the
    // stored client edges).
    const ImageCase cases[] = {
        {"centre on the plot centre", {400, 300, false}, kFar, kFar, 0, 1},
        {"centre near the right edge", {790, 300, false}, kFar, kFar, 0, 1},
        {"centre past the right edge", {815, 300, false}, kFar, kFar, 0, 0},
        {"corner A inside the margins", {-100, 300, false}, {100, 100, false}, kFar, 0, 1},
        {"x from A, y from B", {-100, 300, false}, {100, 10, false}, {10, 100, false}, 0, 1},
        {"both corners too high", {-100, 300, false}, {100, 10, false}, {100, 20, false}, 0, 0},
        {"both corners in the x margins", {-100, 300, false}, {20, 100, false}, {780, 100, false}, 0, 0},
        {"A refused, B inside", kFar, kFar, {100, 100, false}, 0, 1},
        {"everything refused", kFar, kFar, kFar, 0, 0},
        // A 100-pixel strip moves plotTop to 103: a centre 60 pixels below the
        // plot's top is on the plot but fails the stored-edge test.
        {"top strip: stored edges as they are", {400, 60, false}, kFar, kFar, 100, 0},
    };
    const Sky chartCentre{30000.0f, 0};
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SetChart(chartCentre, 180000.0f, {kNorthUp, 0, 0, 0});
        ASSERT_EQ(LayoutPlot(800, 600, 0, 0, c.barHeight), kPlotReady);
        const auto skyOf = [&](const PlotPoint& p) {
            if (p.far)
                return Sky{chartCentre.ra + 24000.0f, 0};   // 100 degrees east
            Sky s{};
            ChartToSky(p.x + ChartState.plotLeft, p.y + ChartState.plotTop, &s.ra, &s.dec);
            return s;
        };
        const Sky centre = skyOf(c.centre);
        const Sky a = skyOf(c.cornerA);
        const Sky b = skyOf(c.cornerB);
        SkyImageCoords.centreRa = centre.ra;
        SkyImageCoords.centreDec = centre.dec;
        SkyImageCoords.maxCornerRa = a.ra;     // corner A
        SkyImageCoords.minCornerDec = a.dec;
        SkyImageCoords.minCornerRa = b.ra;     // corner B
        SkyImageCoords.maxCornerDec = b.dec;
        EXPECT_EQ(IsSurveyImageOnChart(), c.onChart);
    }
}

// --- the point-on-chart tests ----------------------------------------------

TEST_F(ProjectionTest, InsideChartAndInsidePlotRectIncludeTheirEdges)
{
    ASSERT_EQ(LayoutPlot(400, 300, 10, 20), kPlotReady);
    const int32_t w = g_chartWidthPx;
    const int32_t h = g_chartHeightPx;
    struct Case {
        int32_t x, y;
        bool inside;
    };
    const Case plotCases[] = {
        {0, 0, true}, {w, h, true}, {w / 2, h / 2, true}, {-1, 0, false}, {0, -1, false},
        {w + 1, 0, false}, {0, h + 1, false},
    };
    for (const Case& c : plotCases)
        EXPECT_EQ(InsideChart(c.x, c.y), c.inside) << c.x << "," << c.y;

    const int32_t l = ChartState.plotLeft, t = ChartState.plotTop;
    const int32_t r = ChartState.plotRight, b = ChartState.plotBottom;
    const Case clientCases[] = {
        {l, t, true}, {r, b, true}, {l - 1, t, false}, {l, t - 1, false}, {r + 1, b, false}, {r, b + 1, false},
    };
    for (const Case& c : clientCases)
        EXPECT_EQ(InsidePlotRect(c.x, c.y), c.inside) << c.x << "," << c.y;
}

}  // namespace
