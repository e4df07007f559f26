// Tests of the render pass: layer order and gating (through the pass probe
// and logging fakes of the other subsystems' layers), the guards, single-layer
// redraws, the survey-image step and the overlays; and the Orion charts saved
// as PNG files beside the test program for a reviewer to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/constellation_layer.h"
#include "chart/render_test_support.h"
#include "images/sky_image_state.h"
#include "platform/colour_font.h"
#include "platform/device_context.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"

namespace {

std::vector<std::string> g_log;

void Log(const std::string& entry) { g_log.push_back(entry); }

const char* LayerName(RenderLayer layer)
{
    static const char* const kNames[] = {
        "background", "border", "image", "horizon", "ecliptic", "figures", "nebulae", "dsos", "dsolabels",
        "tracks", "comets", "asteroids", "userdata", "eyepieces", "telrad", "finders", "names", "gsczone",
        "gscregion", "brightstars", "hiptyc", "tycho2", "starnames", "bayer", "tycids", "usnoa2", "usnolist",
        "doubles", "gcvs", "nsv", "ccd", "centre", "planets", "planettracks", "scope", "grid", "caption",
        "dial", "readout"};
    return kNames[layer];
}

void ProbeLog(RenderLayer layer) { Log(LayerName(layer)); }

void ConnectLoggingHooks()
{
    ChartLayerHooksRecord& h = g_chartLayerHooks;
    h.resetPlottedStarList = [] { Log("reset:stars"); };
    h.resetUsnoList = [] { Log("reset:usno"); };
    h.resetPlottedDoubles = [] { Log("reset:doubles"); };
    h.plotHipparcosTychoStars = [](DeviceContext*, int device, int bright, int faint) {
        Log("hook:hiptyc " + std::to_string(device) + " " + std::to_string(bright) + " " + std::to_string(faint));
    };
    h.plotUsnoA2Stars = [](DeviceContext*, int image, int device) {
        Log("hook:usnoa2 " + std::to_string(image) + " " + std::to_string(device));
    };
    h.drawUserDataObjects = [](DeviceContext*, int, int definition) { Log("hook:userdata " + std::to_string(definition)); };
    h.userDataEnabledCount = [] { return 1; };
    h.userDataDefinitionCount = [] { return 3; };
    h.userDataEnabled = [](int i) { return i == 1 ? 1 : 0; };
    h.trackCount = [] { return 2; };
    h.scopeLinked = [] { return 1; };
    h.updateMainCaption = [] { Log("hook:caption"); };
}

class RenderPassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        render_test::ResetWithStyles(640, 480);
        g_log.clear();
        g_renderPassProbe = ProbeLog;
        ConnectLoggingHooks();
        ViewParams.fieldSize = 36000.0f;
    }
    void TearDown() override { g_renderPassProbe = nullptr; }

    static std::vector<std::string> Layers()
    {
        std::vector<std::string> out;
        for (const std::string& e : g_log) {
            if (e.find(':') == std::string::npos)
                out.push_back(e);
        }
        return out;
    }
    static bool Logged(const std::string& entry) { return std::find(g_log.begin(), g_log.end(), entry) != g_log.end(); }
};

TEST_F(RenderPassTest, EveryLayerInTheFixedOrder)
{
    ViewParams.showHorizonLine = 1;
    ViewParams.showEcliptic = 1;
    ViewParams.showTracks = 1;
    ViewParams.ssShowComets = 1;
    ViewParams.ssShowAsteroids = 1;
    ViewParams.showDoubleStars = 1;
    ViewParams.varShowGcvs = 1;
    ViewParams.showNsv = 1;
    ViewParams.showCentreMarker = 1;
    ViewParams.starLabelCommonNames = 1;
    ViewParams.starBayerLabels = 1;
    ViewParams.starLabelSao = 1;
    ViewParams.showUsnoStars = 1;
    ViewParams.usnoMaxFieldDeg = 20.0f;
    ViewParams.starMagAuto = 0;
    ViewParams.starFaintMag = 120;
    ViewParams.starCatalogChoice = 1;
    g_wdsFilePresent = g_haveGcvsData = g_nsvFilePresent = 1;
    g_eyepieceCircleCount = g_telradCount = g_finderCircleCount = g_ccdFrameCount = 1;
    g_eyepieceTrueField = 1800.0f;
    g_telradRa[0] = g_finderCircleRa[0] = 68400.0f;
    g_telradDec[0] = g_finderCircleDec[0] = 122400;
    g_scopeMarkerX = g_scopeMarkerY = 100;
    ChartState.readoutBarPosition = 1;
    ChartState.readoutBarHeight = 20;
    g_chartLayerHooks.rotateWinOpen = [] { return 1; };
    RedrawChart();
    const std::vector<std::string> expected = {
        "background", "border",    "horizon",  "ecliptic",  "figures", "nebulae",  "dsos",     "dsolabels",
        "tracks",     "comets",    "asteroids", "userdata", "eyepieces", "telrad", "finders",  "names",
        "hiptyc",     "tycho2",    "starnames", "bayer",    "tycids",  "usnoa2",   "doubles",  "gcvs",
        "nsv",        "ccd",       "centre",   "planets",   "planettracks", "scope", "grid",   "caption",
        "dial",       "readout"};
    EXPECT_EQ(Layers(), expected);
    EXPECT_TRUE(Logged("hook:hiptyc 0 -20 170")) << "the screen pass's magnitude bounds";
    EXPECT_TRUE(Logged("hook:usnoa2 0 0")) << "no image under the chart";
    EXPECT_TRUE(Logged("hook:userdata 1")) << "only the enabled definition";
    EXPECT_FALSE(Logged("hook:userdata 0"));
    // The star lists are emptied before the stars, the USNO list before USNO stars.
    const auto at = [](const std::string& e) { return std::find(g_log.begin(), g_log.end(), e) - g_log.begin(); };
    EXPECT_LT(at("reset:stars"), at("hiptyc"));
    EXPECT_LT(at("reset:usno"), at("usnoa2"));
}

struct GateCase {
    void (*arrange)();
    const char* layer;
    bool drawn;
    const char* source;
};

TEST_F(RenderPassTest, GatingBySettings)
{
    const GateCase cases[] = {
        {[] {}, "horizon", false, "horizon off by default"},
        {[] { ViewParams.showHorizonLine = 1; }, "horizon", true, "horizon on"},
        {[] { ViewParams.showConstellationBoundaries = ViewParams.showConstellationLines = 0; }, "figures", false,
         "both constellation switches off"},
        {[] { ViewParams.showConstellationLines = 0; }, "figures", true, "boundaries alone"},
        {[] { g_dsoTypeFilterActive = 1; }, "nebulae", false, "Filter By Type leaves no type"},
        {[] { g_chartLayerHooks.deepSkyHidden = [] { return 1; }; }, "dsos", false, "all deep-sky objects hidden"},
        {[] { ViewParams.showDsoLabels = 0; }, "dsolabels", false, "no deep-sky labels"},
        {[] { ViewParams.showTracks = 1; g_chartLayerHooks.trackCount = [] { return 0; }; }, "tracks", false,
         "no tracks"},
        {[] { ViewParams.showStars = 0; }, "hiptyc", false, "stars switched off"},
        {[] { ViewParams.showStars = 0; ViewParams.showDoubleStars = 1; g_wdsFilePresent = 1; }, "doubles", true,
         "double stars do not depend on the stars switch"},
        {[] { ViewParams.showDoubleStars = 1; }, "doubles", false, "no wds.bin"},
        {[] { ViewParams.starCatalogChoice = 0; ViewParams.fieldSize = 3600.0f; }, "gsczone", true,
         "GSC chosen below 60 degrees, zone layout"},
        {[] { ViewParams.starCatalogChoice = 0; ViewParams.fieldSize = 3600.0f; g_gscRegionLayout = 1; }, "gscregion",
         true, "GSC region layout"},
        {[] { g_haveStarDataB = 1; ViewParams.fieldSize = 36001.0f; ViewParams.starMagAuto = 0; }, "brightstars", true,
         "bright stars above 10 degrees, automatic choice"},
        {[] { g_haveStarDataB = 1; ViewParams.fieldSize = 36000.0f; ViewParams.starMagAuto = 0; }, "brightstars",
         false, "exactly 10 degrees uses Hipparcos/Tycho"},
        {[] { ViewParams.starHideIdLabels = 1; ViewParams.starLabelCommonNames = 1; }, "starnames", false,
         "identifier labels hidden"},
        {[] { ViewParams.showUsnoStars = 1; ViewParams.usnoMaxFieldDeg = 9.9f; }, "usnoa2", false,
         "field above the USNO limit"},
        {[] { ViewParams.gridLinesShown = 0; }, "grid", true, "labels alone keep the grid"},
        {[] { ViewParams.gridLinesShown = 0; ViewParams.gridBottomLabels = ViewParams.gridRightLabels = 0; }, "grid",
         false, "no lines and no label edge"},
        {[] { GlobalParams.scopeShowFieldMarker = 1; g_scopeMarkerX = -99999; g_scopeMarkerY = 10; }, "scope", true,
         "either axis within reach"},
        {[] { g_scopeMarkerX = g_scopeMarkerY = -99999; }, "scope", false, "no telescope position"},
        {[] { ChartState.readoutBarPosition = 0; }, "readout", false, "strip hidden"},
        {[] { ChartState.readoutBarPosition = 2; ChartState.readoutBarHeight = 20; }, "readout", true, "strip shown"},
    };
    for (const GateCase& c : cases) {
        SetUp();
        c.arrange();
        RedrawChart();
        const std::vector<std::string> layers = Layers();
        const bool drawn = std::find(layers.begin(), layers.end(), c.layer) != layers.end();
        EXPECT_EQ(drawn, c.drawn) << c.source;
    }
}

TEST_F(RenderPassTest, NothingDuringAHardcopyPassAndNoReentry)
{
    g_renderTarget = 1;
    RedrawChart();
    EXPECT_TRUE(g_log.empty()) << "a print or clipboard pass is rendering";
    g_renderTarget = 0;

    // A drawer that asks for a redraw (as an event handled during its Esc
    // probe would) is not re-entered; the chart is drawn once more afterwards.
    static int redraws = 0;
    redraws = 0;
    g_chartLayerHooks.plotSunMoonPlanets = [](DeviceContext*, int) {
        ++redraws;
        EXPECT_EQ(g_renderInProgress, 1);
        RedrawChart();
        DrawSingleChartLayer(kSingleHorizon);
    };
    RedrawChart();
    EXPECT_EQ(redraws, 2) << "one deferred pass, and no more";
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "background"), 2);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "horizon"), 0) << "no single layer inside a pass";
    EXPECT_EQ(g_renderInProgress, 0);
}

TEST_F(RenderPassTest, SingleLayerCodes)
{
    RedrawChart();
    struct Case {
        int32_t code;
        std::vector<std::string> entries;
        const char* source;
    };
    g_haveGcvsData = 1;
    const Case cases[] = {
        {kSingleStars, {"reset:stars", "hiptyc", "reset:usno"}, "stars reset both lists"},
        {kSingleHorizon, {"horizon"}, "horizon"},
        {kSingleConstellations, {"figures", "names"}, "figures, then names"},
        {kSingleGcvsVariables, {"gcvs"}, "GCVS with its file present"},
        {kSingleDoubleStars, {}, "no wds.bin"},
        {108, {}, "108 draws nothing"},
        {109, {}, "109 draws nothing"},
        {99, {}, "an unknown code draws nothing"},
        {kSingleEcliptic, {"ecliptic"}, "ecliptic"},
    };
    for (const Case& c : cases) {
        g_log.clear();
        DrawSingleChartLayer(c.code);
        std::vector<std::string> got;
        for (const std::string& e : g_log) {
            if (e.rfind("hook:", 0) != 0)
                got.push_back(e);
        }
        EXPECT_EQ(got, c.entries) << c.source;
    }
}

struct ImageCase {
    int16_t* switchFlag;
    float height;
    float width;
    bool drawn;
    bool staysSelected;
    const char* source;
};

TEST_F(RenderPassTest, SurveyImageFieldLimits)
{
    static int builds = 0;
    // A 6 by 8 degree field (portrait plot 480 x 640).
    const ImageCase cases[] = {
        {&g_realSkyShown, 28800.0f, 21600.0f, false, true, "RealSky: one axis above 21700 shows no image"},
        {&g_dssImageShown, 28800.0f, 21600.0f, true, true, "DSS: one axis within 21700 is enough"},
        {&g_realSkyShown, 80.0f, 80.0f, false, true, "80 arc seconds: no image"},
    };
    for (const ImageCase& c : cases) {
        SetUp();
        render_test::g_client = ClientRect{0, 0, 484, 644};
        builds = 0;
        g_chartLayerHooks.buildRealSkyBitmap = [](int, int, int) { ++builds; return 1; };
        g_chartLayerHooks.buildSkyImageBitmap = [](int, int) { ++builds; return 1; };
        g_chartLayerHooks.skyImageKind = [] { return 2; };
        *c.switchFlag = 1;
        ViewParams.fieldSize = c.height;
        SkyImageCoords.centreRa = g_chartCentreRa;
        SkyImageCoords.centreDec = g_chartCentreDec;
        RedrawChart();
        const bool any = g_realSkyImageShown || g_dssFileImageShown || g_dssNetImageShown;
        EXPECT_EQ(any, c.drawn) << c.source << " builds " << builds << " field " << ViewParams.fieldSize << " x "
                                << ChartState.fieldWidth;
        EXPECT_EQ(*c.switchFlag != 0, c.staysSelected) << c.source;
        *c.switchFlag = 0;
    }
}

TEST_F(RenderPassTest, FailedRealSkyBuildSwitchesItOff)
{
    static std::vector<int32_t> unchecked;
    unchecked.clear();
    g_chartLayerHooks.checkMenuItem = [](int32_t command, int32_t checked) {
        if (!checked)
            unchecked.push_back(command);
    };
    g_realSkyShown = 1;
    ViewParams.fieldSize = 3600.0f;
    RedrawChart();   // no image subsystem connected: the build fails
    EXPECT_EQ(g_realSkyShown, 0);
    EXPECT_EQ(g_realSkyImageShown, 0);
    EXPECT_EQ(unchecked, std::vector<int32_t>{kCmdDisplayRealSky});
    EXPECT_EQ(StyleSet.colours[0][kColourStarInForce], StyleSet.colours[0][kColourStar]);
}

TEST_F(RenderPassTest, OverlayLimits)
{
    struct Case {
        void (*arrange)();
        const char* layer;
        int arcs;
        const char* source;
    };
    const Case cases[] = {
        {[] { g_eyepieceCircleCount = 1; g_eyepieceCirclePlaced = 0; g_eyepieceTrueField = 3602.5f; ViewParams.fieldSize = 3600.0f; },
         "eyepieces", 0, "true field 3602.5 on a 3600 field: not drawn"},
        {[] { g_eyepieceCircleCount = 1; g_eyepieceCirclePlaced = 0; g_eyepieceTrueField = 3602.0f; ViewParams.fieldSize = 3600.0f; },
         "eyepieces", 1, "true field of exactly 3602: drawn"},
    };
    for (const Case& c : cases) {
        SetUp();
        g_chartLayerHooks.scopeLinked = nullptr;
        c.arrange();
        ASSERT_TRUE(render_test::LayOut(g_chartCentreRa, g_chartCentreDec, ViewParams.fieldSize));
        DrawRecording rec;
        {
            DeviceContext dc(&rec);
            RenderChart(&dc);
        }
        EXPECT_EQ(rec.Count(DrawOpKind::kArc), c.arcs) << c.source << " field " << ViewParams.fieldSize << " true "
                                                        << g_eyepieceTrueField;
    }

    // A CCD frame whose first corner lies at x = -4001 is not drawn even when
    // the other corners are on the chart.
    SetUp();
    ViewParams.fieldSize = 36000.0f;
    ASSERT_TRUE(render_test::LayOut(21600.0f, 0, 36000.0f));
    g_ccdFrameCount = 1;
    for (int k = 0; k < 4; ++k) {
        g_ccdFrames[0].ra[k] = 21600.0f + (k % 2) * 60.0f;
        g_ccdFrames[0].dec[k] = (k / 2) * 600;
    }
    DrawRecording onChart;
    {
        DeviceContext dc(&onChart);
        RenderChart(&dc);
    }
    const int linesWithFrame = onChart.Count(DrawOpKind::kLine);
    // Put the first corner 4001 units left of the plot origin by searching the
    // right ascension that projects there.
    float ra = 21600.0f;
    int32_t x = 0, y = 0;
    for (; ra < 43200.0f; ra += 1.0f) {
        ProjectToChartUnclipped(ra, 0, &x, &y);
        if (x <= -4001)
            break;
    }
    ASSERT_LE(x, -4001);
    g_ccdFrames[0].ra[0] = ra;
    g_ccdFrames[0].dec[0] = 0;
    DrawRecording offChart;
    {
        DeviceContext dc(&offChart);
        RenderChart(&dc);
    }
    EXPECT_EQ(linesWithFrame - offChart.Count(DrawOpKind::kLine), 4) << "the frame's four lines are gone";
}

// --- the Orion charts for a reviewer ---

std::filesystem::path OutputFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

// The built data files, when a folder holding them is named in
// ORVANTIS_CHART_DATA (the charts are drawn without them otherwise).
void CopyChartData()
{
    const char* folder = std::getenv("ORVANTIS_CHART_DATA");
    if (folder == nullptr)
        return;
    for (const char* name : {"conbound.bin", "conlines.bin", "conname.bin", "constell.bin"}) {
        std::error_code ec;
        std::filesystem::copy_file(std::filesystem::path(folder) / name, name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
}

TEST_F(RenderPassTest, OrionChartsInThreeOrientations)
{
    g_renderPassProbe = nullptr;
    g_chartLayerHooks = ChartLayerHooksRecord{};
    CopyChartData();
    LoadChartBackgroundData();
    struct Case {
        const char* file;
        int32_t mode;
        int32_t mirror;
        int32_t angle;
    };
    const Case cases[] = {
        {"orion_north_up.png", kNorthUp, 0, 0},
        {"orion_south_up.png", kSouthUp, 0, 0},
        {"orion_mirrored_rotated.png", kFreeRotation, 1, 30},
    };
    std::vector<QImage> images;
    for (const Case& c : cases) {
        render_test::g_client = ClientRect{0, 0, 1000, 760};
        g_chartCentreRa = 5.0f * 3600 + 35 * 60;   // 5h35m
        g_chartCentreDec = 3 * 3600;                // +3 degrees
        ViewParams.fieldSize = 30.0f * 3600;
        ViewParams.showHorizonLine = 1;
        ViewParams.showEcliptic = 1;
        ViewParams.usePcClock = 0;
        ViewParams.chartJd = 2460680.5;   // 2025 January 1, 0h UT
        ViewParams.gridTopLabels = ViewParams.gridLeftLabels = 1;
        ChartState.orientationMode = c.mode;
        ChartState.mirror = c.mirror;
        ViewParams.rotationAngle = c.angle;
        ChartState.readoutBarPosition = 2;
        ChartState.readoutBarHeight = 22;
        g_readoutRa = g_chartCentreRa;
        g_readoutDec = g_chartCentreDec;
        RedrawChart();
        ASSERT_FALSE(g_chartImage.isNull());
        images.push_back(g_chartImage.copy());
        const std::filesystem::path out = OutputFolder();
        if (!out.empty())
            g_chartImage.save(QString::fromStdString((out / c.file).string()), "PNG");
        g_offscreenValid = 0;
    }
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[0], images[2]);
    // A south-up chart is the north-up chart turned by 180 degrees about the
    // plot centre, so the grid-line colour appears about as often in both.
    const auto count = [](const QImage& img, QRgb colour) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (img.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu);
        return n;
    };
    const QRgb grid = ColourToPixel(StyleSet.colours[0][83]);
    const int north = count(images[0], grid);
    const int south = count(images[1], grid);
    EXPECT_GT(north, 1000);
    EXPECT_NEAR(north, south, north / 10);
}

}  // namespace
