// Tests of the screen plot layout, the field clamp, the star source choice and
// the automatic magnitude limits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "images/sky_image_state.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

ClientRect g_fakeClient;
std::vector<std::pair<int32_t, intptr_t>> g_sentCommands;

void FakeClientRect(ClientRect* rect)
{
    *rect = g_fakeClient;
}

void RecordCommand(int32_t commandId, intptr_t lParam)
{
    g_sentCommands.emplace_back(commandId, lParam);
}

class PlotLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ResetSkyImageStateDefaults();
        ViewParams.usePcClock = 0;
        ChartState.readoutBarPosition = 0;
        g_fakeClient = ClientRect{};
        g_sentCommands.clear();
        g_chartHooks.getChartClientRect = FakeClientRect;
        g_chartHooks.sendMainFrameCommand = RecordCommand;
    }

    // Lays out a plot of exactly w x h pixels (no readout strip).
    static int LayoutPlot(int32_t w, int32_t h)
    {
        g_fakeClient = ClientRect{0, 0, w + 4, h + 4};
        return ComputePlotLayout();
    }
};

// --- plot rectangle -------------------------------------------------------

struct RectCase {
    const char* what;
    bool hooked;                 // false: no client-rectangle hook (a 0 x 0 view)
    ClientRect client;
    int32_t barPosition;
    int32_t barHeight;
    int32_t left, top, right, bottom, w, h;
    int result;
};

TEST_F(PlotLayoutTest, PlotRectangleFromClientRectangle)
{
    // Expected values worked by hand from the layout steps: 2-pixel border,
    // top strip height + 1, bottom strip height - 1, W cut to fours, H to even.
    const RectCase cases[] = {
        {"W 403 -> 400, H 301 -> 300", true, {0, 0, 407, 305}, 0, 0, 2, 2, 402, 302, 400, 300, kPlotReady},
        {"top strip takes height + 1", true, {0, 0, 804, 604}, 1, 20, 2, 23, 802, 601, 800, 578, kPlotReady},
        {"bottom strip takes height - 1", true, {0, 0, 804, 604}, 2, 20, 2, 2, 802, 582, 800, 580, kPlotReady},
        {"client origin carried over", true, {10, 20, 414, 324}, 0, 0, 12, 22, 412, 322, 400, 300, kPlotReady},
        {"smallest drawable plot", true, {0, 0, 56, 54}, 0, 0, 2, 2, 54, 52, 52, 50, kPlotReady},
        {"W 49 -> 48 too narrow", true, {0, 0, 53, 304}, 0, 0, 2, 2, 50, 302, 48, 300, kPlotTooSmall},
        {"H 49 -> 48 too low, W 300 kept", true, {0, 0, 304, 53}, 0, 0, 2, 2, 302, 50, 300, 48, kPlotTooSmall},
        {"no view: 0 x 0 client", false, {}, 0, 0, 2, 2, -2, -2, -4, -4, kPlotTooSmall},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (!c.hooked)
            g_chartHooks.getChartClientRect = nullptr;
        g_fakeClient = c.client;
        ChartState.readoutBarPosition = c.barPosition;
        ChartState.readoutBarHeight = c.barHeight;
        EXPECT_EQ(ComputePlotLayout(), c.result);
        EXPECT_EQ(ChartState.plotLeft, c.left);
        EXPECT_EQ(ChartState.plotTop, c.top);
        EXPECT_EQ(ChartState.plotRight, c.right);
        EXPECT_EQ(ChartState.plotBottom, c.bottom);
        EXPECT_EQ(g_chartWidthPx, c.w);
        EXPECT_EQ(g_chartHeightPx, c.h);
    }
}

TEST_F(PlotLayoutTest, ZeroHeightPlotChangesNothingButItsSize)
{
    // A plot of no height used to run the field clamp first, dividing by zero
    // and rewriting the saved field size. Now the size test comes first.
    ViewParams.fieldSize = 700000.0f;   // beyond the limit: the clamp would rewrite it
    ChartState.fieldWidth = 1234.0f;
    ViewParams.starCatalogMode = 1;
    ViewParams.starFaintMag = 99;
    ChartState.orientationMode = kFreeRotation;
    ViewParams.rotationAngle = 725;     // the rotation update would reduce it
    g_projScale = 42.0;
    g_devicePxPerArcsec[0] = 0.5f;
    g_fieldSizeClass = 3;
    ChartState.visibleRaMin = 123.0f;

    EXPECT_EQ(LayoutPlot(800, 0), kPlotTooSmall);

    EXPECT_EQ(g_chartWidthPx, 800);
    EXPECT_EQ(g_chartHeightPx, 0);
    EXPECT_EQ(ViewParams.fieldSize, 700000.0f);
    EXPECT_EQ(ChartState.fieldWidth, 1234.0f);
    EXPECT_EQ(ViewParams.starCatalogMode, 1);
    EXPECT_EQ(ViewParams.starFaintMag, 99);
    EXPECT_EQ(ViewParams.rotationAngle, 725);
    EXPECT_EQ(g_projScale, 42.0);
    EXPECT_EQ(g_devicePxPerArcsec[0], 0.5f);
    EXPECT_EQ(g_fieldSizeClass, 3);
    EXPECT_EQ(ChartState.visibleRaMin, 123.0f);
    EXPECT_TRUE(g_sentCommands.empty());
}

// --- scale and clip limits ------------------------------------------------

struct ScaleCase {
    int32_t w, h;
    float field;     // arc seconds
    int32_t centreDec;
};

TEST_F(PlotLayoutTest, FieldSizeSpansThePlotHeight)
{
    // The scale R = H / (4 tan(F/4)) puts a point F/2 due north of the centre
    // on the top edge and F/2 due south on the bottom edge (radius 2R tan(F/4)
    // = H/2 of the stereographic projection). Truncation costs at most 1 pixel.
    const ScaleCase cases[] = {
        {800, 600, 180000.0f, 0},        // 50 degrees on the equator
        {800, 600, 3600.0f, 150000},     // 1 degree at +41 40'
        {400, 800, 648000.0f, 0},        // 180 degrees on a portrait plot
        {1200, 900, 60.0f, -300000},     // 1 arc minute near the south pole
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " field " << c.field);
        SetUp();
        g_chartCentreRa = 30000.0f;
        g_chartCentreDec = c.centreDec;
        ViewParams.fieldSize = c.field;
        ASSERT_EQ(LayoutPlot(c.w, c.h), kPlotReady);
        EXPECT_EQ(g_devicePxPerArcsec[0], static_cast<float>(c.h) / c.field);

        const auto half = static_cast<int32_t>(c.field / 2);
        int32_t x = 0, y = 0;
        ProjectToChartUnclipped(g_chartCentreRa, c.centreDec + half, &x, &y);
        EXPECT_NEAR(x, c.w / 2, 1);
        EXPECT_NEAR(y, 0, 1);
        ProjectToChartUnclipped(g_chartCentreRa, c.centreDec - half, &x, &y);
        EXPECT_NEAR(x, c.w / 2, 1);
        EXPECT_NEAR(y, c.h, 1);
    }
}

struct ClipCase {
    int32_t w, h;
    float field;
    int32_t minX, maxX, minY, maxY;
    const char* source;
};

TEST_F(PlotLayoutTest, ClipLimitsOfEachAxis)
{
    const ClipCase cases[] = {
        {800, 600, 180000.0f, -680, 1480, -780, 1380, "E = trunc(600/180000 x 324000) = 1080 around 400 and 300"},
        {800, 600, 3600.0f, -16383, 16383, -16383, 16383, "E = 54000: every limit at +-16383"},
        {400, 800, 648000.0f, -200, 600, 0, 800, "E = 400 around 200 and 400"},
        {800, 400, 324000.0f, 0, 800, -200, 600, "E = 400 around 400 and 200"},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.source);
        SetUp();
        ViewParams.fieldSize = c.field;
        ASSERT_EQ(LayoutPlot(c.w, c.h), kPlotReady);
        EXPECT_EQ(g_projClipMin, c.minX);
        EXPECT_EQ(g_projClipMax, c.maxX);
        EXPECT_EQ(g_projClipMinY, c.minY);
        EXPECT_EQ(g_projClipMaxY, c.maxY);
    }
}

TEST_F(PlotLayoutTest, PortraitWideFieldBottomBandIsAccepted)
{
    // 180 degrees on a 400 x 800 plot: x is limited to -200..600, but y runs to
    // 800. A point 70 degrees south of the centre lies at y = 400 + 2R tan(35)
    // = 680 (R = 200): below the x limit, inside the plot. With one range for
    // both axes it used to be refused.
    ViewParams.fieldSize = 648000.0f;
    g_chartCentreRa = 20000.0f;
    g_chartCentreDec = 0;
    ASSERT_EQ(LayoutPlot(400, 800), kPlotReady);

    int32_t x = -1, y = -1;
    ASSERT_EQ(ProjectToChart(20000.0f, -252000, &x, &y), 1);
    EXPECT_EQ(x, 200);
    EXPECT_NEAR(y, 680, 1);
    EXPECT_GT(y, g_projClipMax);
}

// --- field clamp ----------------------------------------------------------

struct ClampCase {
    const char* what;
    int32_t w, h;
    float fieldIn;
    float fieldOut, widthOut;   // worked by hand from the clamp rules
};

TEST_F(PlotLayoutTest, ClampKeepsAxesWithinLimits)
{
    const ClampCase cases[] = {
        {"wide plot: width capped at 180 deg", 800, 400, 700000.0f, 324000.0f, 648000.0f},
        {"wide plot: height raised to 1 arcmin", 800, 400, 30.0f, 60.0f, 120.0f},
        {"tall plot: height capped at 180 deg", 400, 800, 700000.0f, 648000.0f, 324000.0f},
        {"tall plot: width raised to 1 arcmin", 400, 800, 30.0f, 120.0f, 60.0f},
        {"square plot counts as tall", 600, 600, 700000.0f, 648000.0f, 648000.0f},
        {"within limits: width follows", 800, 600, 180000.0f, 180000.0f, 240000.0f},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        g_chartWidthPx = c.w;
        g_chartHeightPx = c.h;
        ViewParams.fieldSize = c.fieldIn;
        ClampFieldSize();
        EXPECT_FLOAT_EQ(ViewParams.fieldSize, c.fieldOut);
        EXPECT_FLOAT_EQ(ChartState.fieldWidth, c.widthOut);
    }
}

TEST_F(PlotLayoutTest, ClampLeavesFieldAloneWithoutAPlot)
{
    g_chartWidthPx = 800;
    g_chartHeightPx = 0;
    ViewParams.fieldSize = 700000.0f;
    ChartState.fieldWidth = 5.0f;
    ClampFieldSize();
    EXPECT_EQ(ViewParams.fieldSize, 700000.0f);
    EXPECT_EQ(ChartState.fieldWidth, 5.0f);
}

// --- star source ----------------------------------------------------------

struct SourceCase {
    const char* what;
    int32_t choice;
    int32_t useHipparcos;
    float field;        // argument; negative: the field size below
    float fieldSize;
    int32_t mode;       // expected ViewParams.starCatalogMode
    int32_t gscPlotters = 3;   // bit 0 zone plotter connected, bit 1 region plotter
    int32_t regionLayout = 0;  // g_gscRegionLayout
    int32_t zoneFiles = 1;     // g_gscZoneFilesPresent
};

void NoStars(DeviceContext*, int, int, int) {}

TEST_F(PlotLayoutTest, StarSourceForField)
{
    // gscAutoFieldDeg 2.1 gives 2.1f x 3600 = 7559.9995 arc seconds.
    const SourceCase cases[] = {
        {"GSC chosen, 59.99 deg", 0, 1, 215999.0f, 1.0f, 2},
        {"GSC chosen, exactly 60 deg falls back", 0, 1, 216000.0f, 1.0f, 1},
        {"GSC chosen, 70 deg falls back to Tycho", 0, 0, 252000.0f, 1.0f, 0},
        {"Tycho/Hipparcos chosen, tiny field", 1, 1, 60.0f, 1.0f, 1},
        {"automatic, below threshold", 2, 1, 7559.0f, 1.0f, 2},
        {"automatic, 7560 is not below 7559.9995", 2, 1, 7560.0f, 1.0f, 1},
        {"negative argument reads the field size", 2, 0, -1.0f, 3600.0f, 2},
        {"negative argument, large field size", 2, 0, -1.0f, 36000.0f, 0},
        // Without a GSC plotter the automatic choice keeps Tycho or
        // Hipparcos, so a narrow field is not left without stars.
        {"automatic, no GSC plotter", 2, 1, 3600.0f, 1.0f, 1, 0},
        {"automatic, no GSC plotter, Tycho", 2, 0, 3600.0f, 1.0f, 0, 0},
        {"automatic, region layout, zone plotter only", 2, 0, 3600.0f, 1.0f, 0, 1, 1},
        {"automatic, region layout, region plotter", 2, 0, 3600.0f, 1.0f, 2, 2, 1},
        {"GSC chosen by hand stays GSC without a plotter", 0, 1, 3600.0f, 1.0f, 2, 0},
        // A connected zone plotter with no zone files in the GSC folder
        // would leave the field empty: Auto keeps Tycho or Hipparcos.
        {"automatic, zone plotter, no zone files", 2, 1, 3600.0f, 1.0f, 1, 3, 0, 0},
        {"automatic, region layout ignores the zone-file check", 2, 0, 3600.0f, 1.0f, 2, 2, 1, 0},
    };
    for (const SourceCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ViewParams.starCatalogChoice = c.choice;
        ViewParams.useHipparcos = c.useHipparcos;
        ViewParams.fieldSize = c.fieldSize;
        ViewParams.starCatalogMode = -7;
        g_gscRegionLayout = c.regionLayout;
        g_gscZoneFilesPresent = c.zoneFiles;
        g_chartLayerHooks.plotGscZoneStars = (c.gscPlotters & 1) ? NoStars : nullptr;
        g_chartLayerHooks.plotGscRegionStars = (c.gscPlotters & 2) ? NoStars : nullptr;
        SelectStarSourceForField(c.field);
        EXPECT_EQ(ViewParams.starCatalogMode, c.mode);
        ASSERT_EQ(g_sentCommands.size(), 1u);
        EXPECT_EQ(g_sentCommands[0].first, 33054);
        EXPECT_EQ(g_sentCommands[0].second, 0);
    }
    g_chartLayerHooks.plotGscZoneStars = nullptr;
    g_chartLayerHooks.plotGscRegionStars = nullptr;
}

// The status-bar note of a narrow automatic chart without a GSC to draw:
// which stars stand in, and the folder named readably or said to be unset.
TEST_F(PlotLayoutTest, GscStandInNoteNamesTheFolderOrItsAbsence)
{
    struct Row {
        const char* what;
        int32_t choice;
        float fieldSize;
        const char* folder;
        int32_t tycho;
        int32_t useHipparcos;   // without tycho_pos.bin the start-up defaults choose Hipparcos
        int32_t zoneFiles;
        const char* note;
    } rows[] = {
        {"a folder named with an umlaut", 2, 3600.0f, "/data/gsc-k\xC3\xB6ln", 1, 0, 0,
         "This narrow chart shows the Tycho stars in place of the GSC: the GSC data folder /data/gsc-k\xF6ln "
         "holds no GSC zone files (00.gsc to 71.gsc)."},
        {"no folder set", 2, 3600.0f, "", 1, 0, 0,
         "This narrow chart shows the Tycho stars in place of the GSC: no GSC data folder is set."},
        {"no Tycho either", 2, 3600.0f, "", 0, 1, 0,
         "This narrow chart shows the Hipparcos stars in place of the GSC: no GSC data folder is set."},
        {"a wide chart wants no GSC", 2, 36000.0f, "", 1, 0, 0, ""},
        {"the GSC is drawn", 2, 3600.0f, "/data/gsc", 1, 0, 1, ""},
        {"Tycho chosen by hand", 1, 3600.0f, "", 1, 0, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ViewParams.starCatalogChoice = row.choice;
        ViewParams.gscAutoFieldDeg = 2.1f;
        ViewParams.fieldSize = row.fieldSize;
        std::snprintf(g_dirGscData, sizeof g_dirGscData, "%s", row.folder);
        g_tychoPosPresent = row.tycho;
        ViewParams.useHipparcos = row.useHipparcos;
        g_gscRegionLayout = 0;
        g_gscZoneFilesPresent = row.zoneFiles;
        g_chartLayerHooks.plotGscZoneStars = NoStars;
        EXPECT_EQ(GscStandInNote(), row.note);
    }
    g_chartLayerHooks.plotGscZoneStars = nullptr;
}

// The note says what the automatic choice chose for the same field: a note
// only when the GSC is wanted and not drawn, naming the catalogue in use.
TEST_F(PlotLayoutTest, GscStandInNoteAgreesWithTheStarSource)
{
    struct Row {
        const char* what;
        float fieldSize;
        int32_t tycho;
        int32_t useHipparcos;
        int32_t zoneFiles;
        int32_t mode;
        const char* noteStart;   // "" for no note
    } rows[] = {
        {"Tycho stands in", 3600.0f, 1, 1, 0, 0, "This narrow chart shows the Tycho stars"},
        {"Hipparcos stands in", 3600.0f, 0, 1, 0, 1, "This narrow chart shows the Hipparcos stars"},
        {"no Tycho, Tycho chosen for wide fields", 3600.0f, 0, 0, 0, 0, "This narrow chart shows the Tycho stars"},
        {"just below the automatic limit", 7559.0f, 1, 1, 0, 0, "This narrow chart shows the Tycho stars"},
        {"at the automatic limit", 7560.0f, 1, 1, 0, 1, ""},
        {"the GSC is drawn", 3600.0f, 1, 1, 1, 2, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetUp();
        ViewParams.starCatalogChoice = 2;
        ViewParams.gscAutoFieldDeg = 2.1f;
        ViewParams.fieldSize = row.fieldSize;
        g_dirGscData[0] = '\0';
        g_tychoPosPresent = row.tycho;
        ViewParams.useHipparcos = row.useHipparcos;
        g_gscRegionLayout = 0;
        g_gscZoneFilesPresent = row.zoneFiles;
        g_chartLayerHooks.plotGscZoneStars = NoStars;
        SelectStarSourceForField(-1.0f);
        EXPECT_EQ(ViewParams.starCatalogMode, row.mode);
        EXPECT_EQ(GscStandInNote().substr(0, std::strlen(row.noteStart)), row.noteStart);
        EXPECT_EQ(GscStandInNote().empty(), row.noteStart[0] == '\0');
    }
    g_chartLayerHooks.plotGscZoneStars = nullptr;
}

TEST_F(PlotLayoutTest, StarSourceWithoutMainFrameStillChooses)
{
    g_chartHooks.sendMainFrameCommand = nullptr;
    ViewParams.starCatalogChoice = 0;
    SelectStarSourceForField(3600.0f);
    EXPECT_EQ(ViewParams.starCatalogMode, 2);
}

// --- automatic magnitude limits -------------------------------------------

struct LimitCase {
    const char* what;
    float field;
    int32_t mode;                       // starCatalogMode
    int32_t starFaint, variableFaint, doubleFaint;   // from the limit table
};

TEST_F(PlotLayoutTest, AutoFaintLimitsByField)
{
    const LimitCase cases[] = {
        {"just above 80 deg: first row", 288001.0f, 1, 64, 54, 54},
        {"exactly 80 deg uses the 40 deg row", 288000.0f, 1, 64, 60, 60},
        {"30 deg", 108001.0f, 0, 70, 64, 64},
        {"just above 5 deg, GSC in use", 18001.0f, 2, 120, 114, 114},
        {"just above 5 deg, Tycho in use", 18001.0f, 0, 114, 114, 114},
        {"exactly 5 deg uses the 4 deg row, GSC", 18000.0f, 2, 125, 125, 125},
        {"just above 2 deg, GSC", 7201.0f, 2, 145, 150, 150},
        {"exactly 2 deg: last row, GSC", 7200.0f, 2, 160, 254, 254},
        {"small field, Hipparcos", 60.0f, 1, 114, 254, 254},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ViewParams.starCatalogMode = c.mode;
        ViewParams.starBrightMag = 5;
        ViewParams.variableBrightMag = 5;
        ViewParams.doubleMagBright = 5;
        ApplyAutoMagnitudeLimits(c.field);
        EXPECT_EQ(ViewParams.starFaintMag, c.starFaint);
        EXPECT_EQ(ViewParams.variableFaintMag, c.variableFaint);
        EXPECT_EQ(ViewParams.doubleMagFaint, c.doubleFaint);
        EXPECT_EQ(ViewParams.starBrightMag, -20);
        EXPECT_EQ(ViewParams.variableBrightMag, -20);
        EXPECT_EQ(ViewParams.doubleMagBright, -20);
    }
}

TEST_F(PlotLayoutTest, AutoLimitsTouchOnlyKindsSetToAuto)
{
    ViewParams.starMagAuto = 0;
    ViewParams.variableMagAuto = 1;
    ViewParams.doubleMagAuto = 0;
    ViewParams.starFaintMag = 77;
    ViewParams.starBrightMag = 3;
    ViewParams.doubleMagFaint = 88;
    ViewParams.doubleMagBright = 4;
    ApplyAutoMagnitudeLimits(100000.0f);
    EXPECT_EQ(ViewParams.starFaintMag, 77);
    EXPECT_EQ(ViewParams.starBrightMag, 3);
    EXPECT_EQ(ViewParams.doubleMagFaint, 88);
    EXPECT_EQ(ViewParams.doubleMagBright, 4);
    EXPECT_EQ(ViewParams.variableFaintMag, 74);   // 72000 row
    EXPECT_EQ(ViewParams.variableBrightMag, -20);
}

TEST_F(PlotLayoutTest, AutoLimitsDefaultToTheLongerAxis)
{
    // The field size 100000 alone would pick the 72000 row (74, 74, 74); the
    // width 150000 picks the 144000 row (64, 60, 60).
    ViewParams.fieldSize = 100000.0f;
    ChartState.fieldWidth = 150000.0f;
    ApplyAutoMagnitudeLimits(-1.0f);
    EXPECT_EQ(ViewParams.starFaintMag, 64);
    EXPECT_EQ(ViewParams.variableFaintMag, 60);
}

struct ClassCase {
    float field;
    int32_t fieldClass;   // from the default deep-sky limits
};

TEST_F(PlotLayoutTest, FieldSizeClassFromDeepSkyLimits)
{
    // Default limits: -1, 18000, 28800, 43200, 72000, 144000, 216000, 288000
    // (the ninth is never read).
    GlobalParams.dsoFieldLimit[8] = 0.0f;
    const ClassCase cases[] = {
        {60.0f, 1}, {18000.0f, 1}, {18001.0f, 2}, {43201.0f, 4}, {216000.0f, 6}, {288001.0f, 8}, {648000.0f, 8},
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.field);
        ApplyAutoMagnitudeLimits(c.field);
        EXPECT_EQ(g_fieldSizeClass, c.fieldClass);
    }
}

struct BaseMagCase {
    const char* what;
    int32_t showUsno;
    float field;
    int32_t starMagAuto;
    int32_t starFaint;    // manual limit when Auto is off
    int32_t baseMag;
};

TEST_F(PlotLayoutTest, StarSizeBaseMagnitude)
{
    // usnoMaxFieldDeg 1.1 -> 3960 arc seconds (1.1f x 3600 = 3960.0002).
    const BaseMagCase cases[] = {
        {"USNO shown, field within its limit", 1, 3960.0f, 1, 0, 200},
        {"USNO shown, field beyond its limit", 1, 4000.0f, 0, 130, 130},
        {"USNO off, manual faint limit", 0, 3000.0f, 0, 130, 130},
        {"auto limit 160 (GSC) capped at 154", 0, 3000.0f, 1, 0, 154},
    };
    for (const BaseMagCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ViewParams.showUsnoStars = c.showUsno;
        ViewParams.starMagAuto = c.starMagAuto;
        ViewParams.starFaintMag = c.starFaint;
        ViewParams.starCatalogMode = 2;
        ApplyAutoMagnitudeLimits(c.field);
        EXPECT_EQ(g_starSizeBaseMag, c.baseMag);
    }
}

TEST_F(PlotLayoutTest, LayoutChoosesSourceAndLimitsForTheClampedField)
{
    // A 700000 arc second field on an 800 x 400 plot is clamped to 324000 x
    // 648000 first; the star source and limits then see the clamped field.
    ViewParams.fieldSize = 700000.0f;
    ViewParams.starCatalogChoice = 0;
    ViewParams.useHipparcos = 1;
    ASSERT_EQ(LayoutPlot(800, 400), kPlotReady);
    EXPECT_EQ(ViewParams.fieldSize, 324000.0f);
    EXPECT_EQ(ViewParams.starCatalogMode, 1);   // 324000 is not below 216000
    EXPECT_EQ(ViewParams.variableFaintMag, 54); // larger axis 648000 > 288000
    EXPECT_EQ(g_sentCommands.size(), 1u);
}

}  // namespace
