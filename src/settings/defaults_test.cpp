/*
 * Runs SetDefaults() and reads back the global tables and records it fills. What the defaults
 * depend on (screen metrics, the clock hook, the star file flags and the binding-file hooks) is
 * put in place before the call, because the results are worked out during it. All of this state is
 * global, so a test that goes through several inputs must reset it or set every input again before
 * each call. Expected values are written out as numbers, so a changed default shows up here.
 */
#include "settings/defaults.h"

#include <cstring>

#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/command_catalogue.h"
#include "settings/global_params.h"
#include "settings/init_hooks.h"
#include "settings/painter_metrics.h"
#include "settings/settings_test_support.h"
#include "settings/stored_settings.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"

namespace {

using namespace settings_test;

// Adds nothing of its own; it only gives these tests their suite name on top of the shared
// fixture.
class DefaultsTest : public SettingsFixture {};

// Sizes that depend on the screen scale, on a 640 x 480 and a 1280 x 1024 screen.
TEST_F(DefaultsTest, ScreenScaledDefaults)
{
    // Window sizes are percentages of the screen cut to whole pixels: 26.5 % of 640 is 169.6,
    // which gives 169, and 15.2 % of 1024 is 155.6, which gives 155.
    struct Case {
        int32_t width, height;
        float labelOffset;      // g_labelOffsetByDevice[0]
        int32_t painterOpt;     // g_symbolPainterOpt[0] = trunc(scale x 50)
        int32_t readoutW, readoutH;   // readout window of device type 4
        int32_t controlW;       // control window of device type 0
        float markerField;      // GlobalParams.scopeMarkerDiameter = scale x 20
    } cases[] = {
        // scale 1.0: 26.5 % x 16.7 % readout windows, 60 % control windows
        {640, 480, 3.0f, 50, 169, 80, 384, 20.0f},
        // scale 2.0: 21.8 % x 15.2 %, 40 %
        {1280, 1024, 5.0f, 100, 279, 155, 512, 40.0f},
    };
    for (const Case& c : cases) {
        // The clock hook goes in after the reset, so that nothing the reset does can replace it,
        // and the screen metrics must be known before SetDefaults() sizes anything from them.
        ResetForTest();
        g_chartHooks.readLocalClock = &FixedClock;
        SetScreenMetrics(c.width, c.height);
        SetDefaults();
        EXPECT_FLOAT_EQ(g_labelOffsetByDevice[0], c.labelOffset) << c.width;
        EXPECT_EQ(g_symbolPainterOpt[0], c.painterOpt) << c.width;
        const ScopeDeviceSettings& readout = g_scopeDeviceSettings[4];
        EXPECT_EQ(readout.windowWidth, c.readoutW) << c.width;
        EXPECT_EQ(readout.windowHeight, c.readoutH) << c.width;
        // The readout window sits in the lower right corner with 2 pixels to spare: on 640 x 480
        // its left edge is 640 - 169 - 2 = 469 and its top 480 - 80 - 2 = 398.
        EXPECT_EQ(readout.windowLeft, c.width - c.readoutW - 2) << c.width;
        EXPECT_EQ(readout.windowTop, c.height - c.readoutH - 2) << c.width;
        EXPECT_EQ(g_scopeDeviceSettings[0].windowWidth, c.controlW) << c.width;
        EXPECT_EQ(g_scopeDeviceSettings[0].windowLeft, 0) << c.width;
        EXPECT_FLOAT_EQ(GlobalParams.scopeMarkerDiameter, c.markerField) << c.width;
        EXPECT_EQ(g_scopeDeviceSettings[8].baudRate, 0) << "device type 8 has no defaults";
    }
}

TEST_F(DefaultsTest, ChartStartsAtTheDefaultCentreAndClock)
{
    SetDefaults();
    // Right ascension is held in seconds of time (19 x 3600 = 68400) and declination in seconds of
    // arc (34 x 3600 = 122400).
    EXPECT_FLOAT_EQ(g_chartCentreRa, 68400.0f);     // 19 h
    EXPECT_EQ(g_chartCentreDec, 122400);             // +34 degrees
    EXPECT_FLOAT_EQ(ViewParams.fieldSize, 180000.0f);
    EXPECT_EQ(ChartState.orientationMode, kNorthUp);
    EXPECT_FLOAT_EQ(ViewParams.utcOffsetHours, -6.0f);
    // Delta T (2024 - 1993 + 60) s; the chart time is the clock's local time
    // at the default site (offset -6 h; 15 March 2024 is after the second
    // Sunday of March, so daylight saving is in force: UT = local + 5 h).
    EXPECT_NEAR(g_deltaT * 86400.0, 91.0, 1e-9);
    // 21:30:10 local time on the 15th plus 5 h is 02:30:10 UT on the 16th, so the date rolls over.
    // Doubles of this size lie about 4.7e-10 apart, so the tolerance of 1e-9 day allows two such
    // steps.
    const double expected = JulianDateFromCalendar(2024, 3, 16, 2, 30, 10, 1, 0);
    EXPECT_NEAR(ViewParams.chartJd, expected, 1e-9);
    EXPECT_EQ(GlobalParams.asteroidSearch[2], 2024);
    // The track starts at the local hour, 21, and not at the UT hour, 2.
    EXPECT_EQ(g_trackDefaults.start[3], 21);
    EXPECT_FLOAT_EQ(AsteroidSearchMagLimit(), 16.0f);
    EXPECT_EQ(g_animStep, 86400);
}

TEST_F(DefaultsTest, CatalogueChoiceFollowsThePositionFiles)
{
    // With the Tycho file present the choice is 0, even if Hipparcos is there and was chosen
    // before. With only the Hipparcos file it is 1. With neither file the earlier choice stands,
    // which takes two rows to show.
    struct Case {
        int32_t tycho, hipp, before, expected;
    } cases[] = {{1, 1, 1, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        // There is no reset between cases, so each one sets all four inputs itself.
        g_tychoPosPresent = c.tycho;
        g_hipparcosFilePresent = c.hipp;
        ViewParams.useHipparcos = c.before;
        ViewParams.starCatalogMode = c.before;
        SetDefaults();
        EXPECT_EQ(ViewParams.useHipparcos, c.expected);
        EXPECT_EQ(ViewParams.starCatalogMode, c.expected);
    }
}

TEST_F(DefaultsTest, CommandCatalogueAndContextMenu)
{
    SetDefaults();
    EXPECT_EQ(g_commandCatalogue[0].command, 32917);
    EXPECT_STREQ(g_commandCatalogue[54].name, "Compute Asteroid Poistions");
    EXPECT_STREQ(g_commandCatalogue[84].name, "Mooz");
    EXPECT_STREQ(g_commandCatalogue[114].name, "Show Scope Field");
    EXPECT_EQ(g_commandCatalogueOrder[114], 114);
    const char* menu[] = {"Center Here", "Zoom In", "Mooz", "Locate Object", "Set Field Size",
                          "Set Center Coordinates", "Rotate Field CW", "Rotate Field CCW"};
    ASSERT_EQ(ContextMenuEntryCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(g_commandCatalogue[g_contextMenuSlots[i]].name, menu[i]);
        // The link runs both ways: the menu slot holds a catalogue index, and that catalogue entry
        // holds the slot number.
        EXPECT_EQ(g_commandCatalogue[g_contextMenuSlots[i]].slot, i);
    }
    // Slots 3 to 7 stay filled behind the gap, yet only slots 0 and 1 count.
    g_contextMenuSlots[2] = -1;
    EXPECT_EQ(ContextMenuEntryCount(), 2) << "the menu stops at the first empty slot";
}

TEST_F(DefaultsTest, BindingFilesAreWrittenWhenUnreadable)
{
    // Static, so that the hooks can use it without a capture; it outlives the test body and is
    // therefore cleared first.
    static std::vector<std::string> calls;
    calls.clear();
    g_initHooks.readContextMenuFile = [](const char* p) { calls.push_back(std::string("read ") + p); return 1; };
    g_initHooks.writeContextMenuFile = [](const char* p) { calls.push_back(std::string("write ") + p); return 0; };
    g_initHooks.readCommandWindowFile = [](const char* p) { calls.push_back(std::string("read ") + p); return 0; };
    g_initHooks.writeCommandWindowFile = [](const char* p) { calls.push_back(std::string("write ") + p); return 0; };
    // Keys on entries 3 and 7 only.
    g_initHooks.hotKeyOfEntry = [](int32_t i) { return (i == 3 || i == 7) ? 65 : -1; };
    SetDefaults();
    const std::vector<std::string> expected = {"read default.context", "write default.context",
                                               "read default.cmdwin"};
    // A nonzero result from the context menu reader leads to a write; the command window reader
    // returns 0, so its file is not written.
    EXPECT_EQ(calls, expected);
    SetDefaultCommandWindow();
    // Entries that have a key are taken in catalogue order, and -1 follows the last one.
    EXPECT_EQ(g_commandWindowSlots[0], 3);
    EXPECT_EQ(g_commandWindowSlots[1], 7);
    EXPECT_EQ(g_commandWindowSlots[2], -1);
}

TEST_F(DefaultsTest, FieldDefaultsOfBothRecords)
{
    SetDefaults();
    EXPECT_STREQ(GlobalParams.eyepieces[0].name, "32mm Wide Field");
    EXPECT_FLOAT_EQ(GlobalParams.eyepieces[2].focalLengthMm, 26.0f);
    EXPECT_EQ(GlobalParams.eyepieceCount, 3);
    EXPECT_FLOAT_EQ(GlobalParams.hardcopyStarSizesMm[1][13], 1.15f);
    EXPECT_FLOAT_EQ(GlobalParams.hardcopyStarSizesMm[2][22], 0.5f);
    EXPECT_EQ(GlobalParams.readoutOrder[6], 8);
    EXPECT_EQ(GlobalParams.readoutOrder[7], -1);
    // Bits 0 to 4 and 14 to 16 are set.
    EXPECT_EQ(GlobalParams.printFlags, 0x0001C01F);
    EXPECT_EQ(ViewParams.catalogueOn[156], 1);
    EXPECT_EQ(ViewParams.dsoLabelCatalog[21], 0);
    EXPECT_EQ(std::strlen(ViewParams.siteName), 30u);
    // Indexes 10 and 11 lie on either side of a step in the radius table.
    EXPECT_EQ(g_starRadiusPx[0][10], 3);
    EXPECT_EQ(g_starRadiusPx[0][11], 2);
    EXPECT_FLOAT_EQ(g_minSymbolSize[5][3], 7.0f);
    EXPECT_FLOAT_EQ(g_minSymbolSize[1][3], 3.0f);
    EXPECT_FLOAT_EQ(g_symbolSizeTable2[2], 2.0f);
}

} // namespace
