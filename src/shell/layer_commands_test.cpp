// Tests of the layer switches: the bounded steps, the Auto switch from group
// mode, the unshrink question, and the observing-list and single-target
// modes over a small deep-sky fixture.
#include "shell/layer_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chart/render_pass.h"
#include "deepsky/dso_flags.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_tables.h"
#include "deepsky/dso_test_fixture.h"
#include "deepsky/nebula_layer.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/profile_settings.h"
#include "platform/tick_count.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/init_hooks.h"
#include "settings/view_file.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/main_frame.h"
#include "shell/shown_frame_for_test.h"
#include "stars/star_lists.h"
#include "stars/star_pos_files.h"
#include "testsupport/globals_reset.h"
#include "testsupport/user_input.h"
#include "ui/shell_hooks.h"

namespace {

std::vector<int32_t> g_refreshes;

class LayerCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        g_refreshes.clear();
        g_chartHooks.sendMainFrameCommand = [](int32_t id, intptr_t) { g_refreshes.push_back(id); };
    }
};

TEST_F(LayerCommandsTest, SteppedLimitsStayInTheirBounds)
{
    const struct {
        void (*command)();
        int32_t* value;
        int32_t start;
        int32_t* step;
        int32_t stepValue;
        int32_t once;
        int32_t twice;
        const char* source;
    } cases[] = {
        {OnStarMagnitudeFilterDown, &ViewParams.starFaintMag, -19, &ViewParams.starMagStep, 5, -21, -21,
         "star floor -21"},
        {OnStarMagnitudeFilterUp, &ViewParams.starFaintMag, 200, &ViewParams.starMagStep, 5, 205, 210,
         "no upper bound for stars"},
        {OnDsoMagFilterUp, &ViewParams.dsoFilterHigh, 248, &ViewParams.dsoMagStep, 5, 250, 250, "deep-sky 250"},
        {OnDsoMagFilterDown, &ViewParams.dsoFilterHigh, 3, &ViewParams.dsoMagStep, 5, 0, 0, "deep-sky 0"},
        {OnIncreaseImageBrightness, &g_skyImageBrightness, 97, &ViewParams.imageBrightnessStep, 5, 100, 100,
         "brightness +100"},
        {OnDecreaseImageBrightness, &g_skyImageBrightness, -97, &ViewParams.imageBrightnessStep, 5, -100, -100,
         "brightness -100"},
        {OnIncreaseImageContrast, &g_skyImageContrast, 118, &ViewParams.imageContrastStep, 5, 120, 120,
         "contrast +120"},
        {OnDecreaseImageContrast, &g_skyImageContrast, -118, &ViewParams.imageContrastStep, 5, -120, -120,
         "contrast -120"},
    };
    for (const auto& c : cases) {
        *c.value = c.start;
        *c.step = c.stepValue;
        c.command();
        EXPECT_EQ(*c.value, c.once) << c.source;
        c.command();
        EXPECT_EQ(*c.value, c.twice) << c.source;
    }
    EXPECT_EQ(ViewParams.starMagAuto, 0) << "a star step leaves Auto";
    EXPECT_EQ(ViewParams.dsoFilterMode, 1) << "a deep-sky step selects the full database";
}

TEST_F(LayerCommandsTest, AutoDsoLimitFromGroupModeGoesToFullDatabase)
{
    const struct {
        int32_t from;
        int32_t to;
    } cases[] = {{2, 1}, {1, 0}, {0, 1}};
    for (const auto& c : cases) {
        ViewParams.dsoFilterMode = c.from;
        OnSetDsoMagFilterAuto();
        EXPECT_EQ(ViewParams.dsoFilterMode, c.to) << c.from;
    }
}

TEST_F(LayerCommandsTest, UnshrinkAsksOnlyForWideDeepFields)
{
    const struct {
        float field;
        int32_t faint;
        bool asks;
        const char* source;
    } cases[] = {
        {72000, 115, true, "20 degrees at 11.5: the 18-degree row (110)"},
        {72000, 110, false, "20 degrees at 11.0"},
        {108000, 106, true, "30 degrees"},
        {18000, 141, true, "5 degrees, the last row"},
        {17999, 200, false, "below 5 degrees it never asks"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnshrinkNeedsQuestion(c.field, c.faint), c.asks) << c.source;

    ViewParams.shrinkStars = 1;
    ViewParams.fieldSize = 72000;
    ViewParams.starFaintMag = 115;
    QueueMessageAnswer(kAnswerNo);
    OnShrinkStars();
    EXPECT_EQ(ViewParams.shrinkStars, 1) << "No keeps the stars shrunk";
    QueueMessageAnswer(kAnswerYes);
    OnShrinkStars();
    EXPECT_EQ(ViewParams.shrinkStars, 0);
    EXPECT_EQ(MessagesShown().size(), 2u);
}

TEST_F(LayerCommandsTest, ColorStarsRefusedInNightVision)
{
    ViewParams.nightVision = 1;
    OnColorStars();
    EXPECT_EQ(ViewParams.colourStars, 0);
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Cannot set colors in Night Vision mode."});
}

TEST_F(LayerCommandsTest, PrimaryAndMacWithAnUnloadedMacTableTurnsThePrimaryOn)
{
    ViewParams.showPrimaryDsos = 0;
    GlobalParams.showAnonymousCatalogue = 1;
    g_macTableLoaded = 0;
    OnPrimaryAndMacDsosOnOff();
    EXPECT_EQ(ViewParams.showPrimaryDsos, 1);
}

TEST_F(LayerCommandsTest, AuxiliaryLayerWithNoFileAndNoAnswerChangesNothing)
{
    QueueMessageAnswer(kAnswerNo);
    OnAuxiliaryDsosOnOff();
    EXPECT_EQ(ViewParams.showAuxiliaryDsos, 0);
    EXPECT_TRUE(g_refreshes.empty());
}

class ListModesTest : public LayerCommandsTest {
protected:
    void SetUp() override
    {
        LayerCommandsTest::SetUp();
        const std::vector<int32_t> n = dso_fixture::WritePrimaryFiles({
            {0.71, 41.27, kDsoGalaxy, 34, {"NGC 224", "M 31"}},
            {5.6, -2.4, kDsoBrightNebula, 0, {"NGC 700"}},
        });
        ASSERT_EQ(n.size(), 2u);
        ASSERT_EQ(LoadDsoDataTable(0), 1);
        std::snprintf(ViewParams.observingListFile, sizeof ViewParams.observingListFile, "modes.obs");
    }
    static void WriteList(const char* text)
    {
        std::FILE* f = std::fopen("modes.obs", "wb");
        std::fputs(text, f);
        std::fclose(f);
    }
};

TEST_F(ListModesTest, ObservingListModeLoadsTheListAndEndsSingleTarget)
{
    WriteList(" M 31\r\n");
    ViewParams.singleTargetMode = 1;
    OnObservingListModeOnOff();
    EXPECT_TRUE(g_plotListedDsosOnly);
    EXPECT_TRUE(g_plotListedDsosOnly) << "the chart draws the mode";
    EXPECT_EQ(ViewParams.singleTargetMode, 0);
    EXPECT_EQ(g_observingListCount, 1);
    OnObservingListModeOnOff();
    EXPECT_FALSE(g_plotListedDsosOnly);
}

TEST_F(ListModesTest, ObservingListWithoutValidObjectsStaysOff)
{
    WriteList(" NOTHING HERE\r\n");
    OnObservingListModeOnOff();
    EXPECT_FALSE(g_plotListedDsosOnly);
    ASSERT_FALSE(MessagesShown().empty());
    EXPECT_EQ(MessagesShown().back(), "Observing List does not contain any valid DSOs.");
}

TEST_F(ListModesTest, ObservingListFileMissingStopsQuietly)
{
    std::remove("modes.obs");
    OnObservingListModeOnOff();
    EXPECT_FALSE(g_plotListedDsosOnly);
    EXPECT_TRUE(g_refreshes.empty());
}

TEST_F(ListModesTest, SingleTargetNeedsAChosenObject)
{
    GlobalParams.singleTargetDso = 1;
    OnTargetObjectModeOnOff();
    EXPECT_EQ(ViewParams.singleTargetMode, 0);
    EXPECT_EQ(MessagesShown().size(), 1u);

    GlobalParams.singleTargetDso = WithRecordNumber(0, 0);
    g_plotListedDsosOnly = true;
    OnTargetObjectModeOnOff();
    EXPECT_EQ(ViewParams.singleTargetMode, 1);
    EXPECT_FALSE(g_plotListedDsosOnly) << "single target ends observing-list mode";
    OnTargetObjectModeOnOff();
    EXPECT_EQ(ViewParams.singleTargetMode, 0);
}

TEST_F(LayerCommandsTest, RowsWithoutTheirPartStayDisabled)
{
    CommandRegistry registry;
    ConnectLayerCommands(registry);
    EXPECT_TRUE(registry.IsEnabled(33006)) << "grid lines";
    EXPECT_FALSE(registry.IsEnabled(32843)) << "Grid / Coordinates dialog not connected";
    EXPECT_FALSE(registry.IsEnabled(33010)) << "Select Eyepiece has no view command yet";
    EXPECT_FALSE(registry.IsEnabled(33072)) << "no star legend window yet";
    EXPECT_TRUE(registry.IsEnabled(33064)) << "Erase All Frames";
    ViewParams.gridLinesShown = 1;
    ASSERT_TRUE(registry.Dispatch(33006));
    EXPECT_EQ(ViewParams.gridLinesShown, 0);
    EXPECT_EQ(g_refreshes, std::vector<int32_t>{33039});
}

TEST_F(LayerCommandsTest, HideAllDsosTogglesWithoutAToolbarRefresh)
{
    CommandRegistry registry;
    ConnectLayerCommands(registry);
    g_plottedDsoCount = 7;
    ASSERT_TRUE(registry.Dispatch(32992));
    EXPECT_EQ(g_hideAllDsos, 1);
    EXPECT_EQ(g_plottedDsoCount, 0) << "the plotted list starts again";
    ASSERT_TRUE(registry.Dispatch(32992));
    EXPECT_EQ(g_hideAllDsos, 0);
    EXPECT_TRUE(g_refreshes.empty()) << "no toolbar shows this switch";
}

TEST_F(LayerCommandsTest, NsvStaysOffWithoutItsFile)
{
    CommandRegistry registry;
    ConnectLayerCommands(registry);
    ClearMessageScript();
    g_nsvFilePresent = 0;
    ViewParams.showNsv = 0;
    ASSERT_TRUE(registry.Dispatch(33023));
    EXPECT_EQ(ViewParams.showNsv, 0) << "not ticked without nsv.bin";
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"NSV file cannot be found. Cannot display NSV stars."});
    ViewParams.showNsv = 1;   // a saved view that had it on: it can still be switched off
    ASSERT_TRUE(registry.Dispatch(33023));
    EXPECT_EQ(ViewParams.showNsv, 0);
    g_nsvFilePresent = 1;
    ASSERT_TRUE(registry.Dispatch(33023));
    EXPECT_EQ(ViewParams.showNsv, 1) << "with the file it toggles as before";
    ClearMessageScript();
}

// The main window started in the test's program folder and shown, with
// keys typed on it as the window system delivers them.
uint32_t g_frameTicks = 0;
uint32_t FastFrameTicks() { return g_frameTicks += 97; }   // the splash minimum passes at once

class ShownFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        for (const char* f : {"global.ovp", "default.ovi", "dsodata.bin", "tycho_pos.bin", "hipp_pos.bin"})
            std::remove(f);
    }
    void StartFrame()
    {
        frame = StartShownFrameForTest("profile-layers.ini", &FastFrameTicks);
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        EndShownFrameForTest(&frame);
        for (const char* f : {"default.ovi", "dsodata.bin", "tycho_pos.bin", "hipp_pos.bin"})
            std::remove(f);
    }
    void Type(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(frame->windowHandle(), key, modifiers);
    }
    std::unique_ptr<CMainFrame> frame;
};

// The faint-limit steps as the user gives them, the hot keys typed on the
// main window, over a deep-sky file of the Orion region read at start-up,
// on a 60-degree chart in Auto Filter mode (the factory setting).
class LimitStepFrameTest : public ShownFrameTest {
protected:
    void SetUp() override
    {
        ShownFrameTest::SetUp();
        std::vector<dso_fixture::Object> objects = {
            {5.59, -5.39, kDsoBrightNebula, 40, {"NGC 1976"}, 8},   // M 42, magnitude 4.0
            {5.67, -1.94, kDsoSingleStar, 17, {"NGC 1990"}, 1},     // Alnilam, a star
            {5.77, -0.05, kDsoBrightNebula, 0, {"NGC 2068"}, 8},    // M 78, no magnitude
            {5.92, 20.18, kDsoOpenCluster, 52, {"NGC 2168"}, 8},    // M 35, 5.2
            {5.35, 1.0, kDsoGalaxy, 128, {"NGC 1888"}, 3},
        };
        // The nebulae and dark clouds without magnitude of a wide Orion
        // chart that only narrow charts show.
        for (int i = 0; i < 40; ++i)
            objects.push_back({5.0 + i * 0.03, -10.0 + i * 0.5, i % 2 == 0 ? kDsoBrightNebula : kDsoDarkNebula, 0,
                               {"IC " + std::to_string(400 + i)}, 1 + i % 3});
        ASSERT_EQ(dso_fixture::WritePrimaryFiles(objects).size(), objects.size());
        StartFrame();
        ClearMessageScript();
    }
    // A 60-degree chart on Orion, drawn; the deep-sky objects it shows.
    int32_t ShowOrion()
    {
        ViewParams.fieldSize = 60.0f * 3600.0f;
        g_chartCentreRa = 5.5f * 3600.0f;
        g_chartCentreDec = 0;
        RedrawChart();
        return g_plottedDsoCount;
    }
};

// One press from Auto shows the full database at the stored limit (the
// objects without magnitude come in as their type flags say), and Auto
// (Alt+N) gives back the same chart.
TEST_F(LimitStepFrameTest, OneDeepSkyStepFromAutoShowsTheFullDatabaseAndAutoGivesTheChartBack)
{
    const struct {
        Qt::Key key;   // Shift with "=" or "-" on a US keyboard
        int32_t limit;
        const char* source;
    } rows[] = {
        {Qt::Key_Plus, 250, "Increase: the stored 25.0 plus the step of 0.5, held at 25.0"},
        {Qt::Key_Underscore, 245, "Decrease: the stored 25.0 minus the step, not the field's 5.0"},
    };
    for (const auto& row : rows) {
        ViewParams.dsoFilterMode = 0;
        ViewParams.dsoFilterHigh = 250;
        ViewParams.dsoMagStep = 5;
        for (int32_t& shown : ViewParams.dsoTypeShown)
            shown = 1;
        UpdateDsoDrawnFlags(kTableAll, -1);
        const int32_t automatic = ShowOrion();
        ASSERT_EQ(g_fieldSizeClass, 8) << row.source;
        ASSERT_GE(automatic, 3) << row.source;
        Type(row.key, Qt::ShiftModifier);
        EXPECT_EQ(ViewParams.dsoFilterMode, 1) << row.source;
        EXPECT_EQ(ViewParams.dsoFilterHigh, row.limit) << row.source;
        for (int32_t shown : ViewParams.dsoTypeShown)
            EXPECT_EQ(shown, 1) << row.source << ": the unknown-magnitude flags stay";
        // The 40 nebulae without magnitude that Auto left to narrow charts are drawn.
        EXPECT_GE(g_plottedDsoCount, automatic + 40) << row.source;
        Type(Qt::Key_N, Qt::AltModifier);
        EXPECT_EQ(ViewParams.dsoFilterMode, 0) << row.source;
        EXPECT_EQ(ViewParams.dsoFilterHigh, row.limit) << row.source << ": Auto only switches the mode";
        EXPECT_EQ(g_plottedDsoCount, automatic) << row.source;
    }
}

// After a press, an exit that saves everything or only the settings part
// of the view ("No", or never save) and a restart: the chart shows the full
// database at the stored limit, and Auto gives back the chart Auto showed
// before the press.
TEST_F(LimitStepFrameTest, AutoGivesTheChartBackAfterAnExitAndARestart)
{
    const struct {
        int32_t exitSaveMode;   // GlobalParams.exitSaveMode: 0 ask, 1 always save, 2 never save
        const char* source;
    } rows[] = {
        {1, "a saving exit"},
        {2, "an exit that writes only the settings part of default.ovi"},
        {0, "No clicked at the exit question"},
    };
    for (const auto& row : rows) {
        if (frame == nullptr) {
            ResetGlobalsForTest();
            StartFrame();
        }
        ViewParams.dsoFilterMode = 0;
        ViewParams.dsoFilterHigh = 250;
        ViewParams.dsoMagStep = 5;
        ASSERT_EQ(WriteViewFile("default.ovi", 0), kViewOk) << row.source;
        const int32_t automatic = ShowOrion();
        Type(Qt::Key_Plus, Qt::ShiftModifier);
        const int32_t full = ShowOrion();
        ASSERT_GE(full, automatic + 40) << row.source;

        GlobalParams.exitSaveMode = row.exitSaveMode;
        if (row.exitSaveMode == 0) {
            QueueDialogStep([](QDialog& d) {
                EXPECT_TRUE(ShowAsExecShows(&d));
                ClickAsUser(d.findChild<QPushButton*>(QStringLiteral("7")));   // No
                return d.result();
            });
        }
        ASSERT_TRUE(frame->SendCommand(kCmdExit)) << row.source;
        EXPECT_EQ(DialogsRun().size(), row.exitSaveMode == 0 ? 1u : 0u) << row.source;
        ClearDialogScript();
        ASSERT_FALSE(frame->isVisible()) << row.source;
        frame.reset();
        ResetGlobalsForTest();
        StartFrame();

        EXPECT_EQ(ViewParams.dsoFilterMode, 1) << row.source;
        EXPECT_EQ(ViewParams.dsoFilterHigh, 250) << row.source;
        EXPECT_EQ(ShowOrion(), full) << row.source;
        Type(Qt::Key_N, Qt::AltModifier);
        EXPECT_EQ(ViewParams.dsoFilterMode, 0) << row.source;
        EXPECT_EQ(ShowOrion(), automatic) << row.source;
        frame.reset();
    }
}

// The stars' pair: the automatic limit is written into the stored one at
// every redraw, so a step from Auto is one step from the field's limit.
TEST_F(LimitStepFrameTest, OneStarStepFromAutoIsOneStepFromTheFieldsLimit)
{
    for (const auto& [key, change] : {std::pair{Qt::Key_Equal, 5}, std::pair{Qt::Key_Minus, -5}}) {
        ViewParams.starMagAuto = 1;
        ViewParams.starMagStep = 5;
        (void)ShowOrion();
        const int32_t automatic = ViewParams.starFaintMag;
        Type(key, Qt::AltModifier);
        EXPECT_EQ(ViewParams.starMagAuto, 0);
        EXPECT_EQ(ViewParams.starFaintMag, automatic + change);
    }
}

// The star catalogue in Auto mode on a 1-degree chart of M 42 with no GSC
// in the GSC folder, and a saved view whose catalogue for wide fields is
// Hipparcos: after a start and after "Use Tycho" and back to Auto (both
// typed on the main window) the chart shows the same stars, and the status
// bar, not a message box over the chart, says that Tycho stands in for the
// GSC whenever such a chart is shown.
class StarCatalogueFrameTest : public ShownFrameTest {
protected:
    void SetUp() override
    {
        ShownFrameTest::SetUp();
        const auto write = [](const char* path, int count, int16_t firstMag) {
            std::vector<ZoneRecordBytes> records;
            for (int i = 0; i < count; ++i) {
                const StarPosRecord star{.ra = static_cast<int32_t>((kM42Ra + (i % 7 - 3) * 8.0) * 100.0),
                                         .dec = (kM42Dec + (i / 7 - 3) * 300) * 10,
                                         .magnitude = static_cast<int16_t>(firstMag + i % 20)};
                ZoneRecordBytes r;
                r.key = ZoneSortKey{star.ra, star.dec};
                EncodeStarPosRecord(star, r.bytes);
                records.push_back(r);
            }
            ASSERT_EQ(WriteZoneIndexedFile(path, kStarPosRecordBytes, records), kStarFileOk);
        };
        write(kTychoPosFile, 42, 70);   // Tycho: 42 stars of 7.0 to 8.9
        write(kHippPosFile, 6, 60);     // Hipparcos: 6 of them
        ViewParams.starCatalogChoice = 2;
        ViewParams.useHipparcos = 1;
        ViewParams.starMagAuto = 1;
        ViewParams.fieldSize = 3600.0f;
        g_chartCentreRa = kM42Ra;
        g_chartCentreDec = kM42Dec;
        ASSERT_EQ(WriteViewFile("default.ovi", 0), kViewOk);
        ResetGlobalsForTest();
        StartFrame();
    }
    int32_t StarsShown()
    {
        RedrawChart();
        return g_starListCount;
    }
    static size_t GscMessages()
    {
        size_t n = 0;
        for (const std::string& m : MessagesShown())
            n += m.find("in place of the GSC") != std::string::npos ? 1 : 0;
        return n;
    }
    QString StatusNote() const
    {
        const QLabel* pane = frame->statusBar()->findChild<QLabel*>(QStringLiteral("0"));
        return pane != nullptr ? pane->text() : QStringLiteral("(no pane)");
    }
    static constexpr float kM42Ra = 5.588f * 3600.0f;   // seconds of time
    static constexpr int32_t kM42Dec = -19404;          // arc seconds, -5.39 degrees
};

TEST_F(StarCatalogueFrameTest, AutoDrawsTheSameStarsAfterAStartAndAfterUseTycho)
{
    ASSERT_FLOAT_EQ(ViewParams.fieldSize, 3600.0f);
    ASSERT_EQ(ViewParams.useHipparcos, 1) << "the saved view's catalogue for wide fields";
    const int32_t afterStart = StarsShown();
    EXPECT_EQ(afterStart, 42) << "a narrow field without GSC takes the faintest catalogue";
    Type(Qt::Key_8, Qt::ControlModifier);   // Use Tycho
    EXPECT_EQ(ViewParams.starCatalogChoice, 1);
    Type(Qt::Key_8, Qt::NoModifier);        // Star Catalog Auto mode
    EXPECT_EQ(ViewParams.starCatalogChoice, 2);
    EXPECT_EQ(StarsShown(), afterStart);
    EXPECT_EQ(GscMessages(), 0u) << "no window over the chart";
}

// A narrow automatic chart without a GSC, drawn on the shown main window:
// the status bar says so, naming the GSC folder as the user wrote it or
// saying none is set; a wide chart takes the note away.
TEST_F(StarCatalogueFrameTest, StatusBarSaysWhenTychoStandsInForTheGsc)
{
    const std::string folder = std::filesystem::absolute("gsc-k\xC3\xB6ln").string();
    std::filesystem::create_directories(folder);
    struct Row {
        const char* what;
        std::string gscFolder;
        float field;
        QString note;
    } rows[] = {
        {"no folder set", "", 3600.0f,
         QStringLiteral("This narrow chart shows the Tycho stars in place of the GSC: no GSC data folder is set.")},
        {"a folder without zone files", folder, 3600.0f,
         QStringLiteral("This narrow chart shows the Tycho stars in place of the GSC: the GSC data folder ") +
             QString::fromStdString(folder) + QStringLiteral(" holds no GSC zone files (00.gsc to 71.gsc).")},
        {"a wide chart", folder, 36000.0f, QStringLiteral("Ready")},
    };
    for (const Row& row : rows) {
        std::snprintf(g_dirGscData, sizeof g_dirGscData, "%s", row.gscFolder.c_str());
        ViewParams.fieldSize = row.field;
        ClearMessageScript();
        (void)StarsShown();
        EXPECT_EQ(StatusNote(), row.note) << row.what;
        EXPECT_EQ(GscMessages(), 0u) << row.what << ": no message box";
    }
    std::filesystem::remove_all(folder);
}

// Once their parts exist, the hook rows and the forwarding buttons connect.
TEST_F(LayerCommandsTest, RowsConnectOnceTheirPartExists)
{
    static int g_gridRuns = 0;
    static int g_eyepieceRuns = 0;
    g_shellHooks.runGridCoordinatesDialog = [] {
        ++g_gridRuns;
        ViewParams.gridSpacing = 2;
        return int32_t{1};
    };
    CommandRegistry registry;
    registry.Connect(32891, [] { ++g_eyepieceRuns; });   // the view's "Select Eyepiece..."
    g_commandRegistry = &registry;
    ConnectLayerCommands(registry);
    ASSERT_TRUE(registry.Dispatch(33010));
    EXPECT_EQ(g_eyepieceRuns, 1) << "the button hands its command to the view";
    ASSERT_TRUE(registry.Dispatch(32843));
    EXPECT_EQ(g_gridRuns, 1);
    EXPECT_EQ(g_refreshes, std::vector<int32_t>{33039}) << "the Overlays toolbar follows the dialog";
    g_commandRegistry = nullptr;
    g_shellHooks = ShellHooksRecord{};
}

} // namespace
