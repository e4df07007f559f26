// The Solar System display and computation commands through the frame.
#include "shell/solarsys/solar_commands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/dialog_controls.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/profile_settings.h"
#include "platform/tick_count.h"
#include "settings/chart_hooks.h"
#include "settings/init_hooks.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/document_commands.h"
#include "shell/main_frame.h"
#include "shell/settings/date_time_dialog.h"
#include "shell/settings/location_dialog.h"
#include "shell/solarsys/animation_commands.h"
#include "shell/toolbar_layout.h"
#include "solarsys/asteroid_dialogs.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/comet_dialogs.h"
#include "solarsys/comet_file.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_dialogs.h"
#include "solarsys/solar_messages.h"
#include "solarsys/solarsys_fixtures.h"
#include "testsupport/globals_reset.h"
#include "ui/shell_hooks.h"

namespace {

uint32_t g_fakeTick = 0;
uint32_t FastTicks() { return g_fakeTick += 1000; }

class SolarCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        for (const char* f : {"global.ovp", "default.ovi", "comet.txt"})
            std::remove(f);
        QFile::remove(QStringLiteral("profile-solar.ini"));
        SetProfileFileForTest("profile-solar.ini");
        SetTickSourceForTest(&FastTicks);
        ConnectShellHooks();
        frame = std::make_unique<CMainFrame>();
        ASSERT_EQ(frame->OnCreate(), 0);
    }
    void TearDown() override
    {
        frame.reset();
        SetTickSourceForTest(nullptr);
        SetProfileFileForTest("");
        g_chartHooks = ChartHooksRecord{};
        g_initHooks = InitHooksRecord{};
        ClearDialogScript();
    }
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(SolarCommandsTest, ShowCommandsToggleTheirSwitchAndMenuTick)
{
    struct Row {
        int command;
        int16_t* flag;
    };
    const Row rows[] = {{kCmdShowComets, &ViewParams.ssShowComets},
                        {kCmdShowAsteroids, &ViewParams.ssShowAsteroids},
                        {kCmdShowTracks, &ViewParams.showTracks}};
    for (const Row& row : rows) {
        const int16_t before = *row.flag;
        ASSERT_TRUE(frame->SendCommand(row.command)) << row.command;
        EXPECT_EQ(*row.flag, before != 0 ? 0 : 1);
        EXPECT_EQ(frame->registry()->Action(row.command)->isChecked(), *row.flag != 0);
        ASSERT_TRUE(frame->SendCommand(row.command));
        EXPECT_EQ(*row.flag, before);
    }
    EXPECT_TRUE(frame->registry()->IsEnabled(kCmdComputeAllComets));
    EXPECT_TRUE(frame->registry()->IsEnabled(kCmdComputeAllAsteroids));
}

TEST_F(SolarCommandsTest, ComputeAllAsteroidsWithoutAFileSaysSo)
{
    ASSERT_TRUE(frame->SendCommand(kCmdComputeAllAsteroids));
    EXPECT_FALSE(MessagesShown().empty());
    EXPECT_EQ(MessagesShown().back(), "Asteroid file is not valid.");
}

}  // namespace

namespace {

// comet.txt of one good line and one that does not read, written by the
// program's comet writer; badColumn picks the field spoilt.
void WriteCometsWithABadLine(size_t badColumn, const char* badText)
{
    CometElements e;
    std::snprintf(e.name, sizeof e.name, "%s", "Halley");
    std::snprintf(e.designation, sizeof e.designation, "%s", "1P");
    e.perihelionYear = 1986;
    e.perihelionMonth = 2;
    e.perihelionDay = 9.4589f;
    e.q = 0.587104;
    e.e = 0.967277;
    e.omega = 111.8466;
    e.node = 58.1440;
    e.i = 162.2384;
    e.g = 5.5f;
    e.k = 8.0f;
    std::string good;
    ASSERT_EQ(FormatCometLine(e, nullptr, &good), kCometWriteOk);
    std::string bad = good;
    bad.replace(badColumn, std::strlen(badText), badText);
    ASSERT_TRUE(WriteCometFileLines({good, bad}));
}

size_t Shown(const std::string& message)
{
    const std::vector<std::string> shown = MessagesShown();
    return static_cast<size_t>(std::count(shown.begin(), shown.end(), message));
}

}  // namespace

// A bad line of comet.txt is said once per change of the file: not again at
// the next Compute All Comet Positions, nor at the animation's steps, nor at
// the minute timer; a rewritten file is said again.
TEST_F(SolarCommandsTest, ABadCometLineIsSaidOncePerChangeOfTheFile)
{
    const std::string month =
        "Line 2 of comet.txt, comet Halley (1P):\nPerihelion date MONTH is out of range (1 to 12).";
    WriteFixtureSeriesFiles();
    ViewParams.ssShowComets = 1;
    WriteCometsWithABadLine(47, "13");
    const struct {
        int command;        // 0: the frame's minute timer
        size_t said;        // times the month message has been shown so far
    } rows[] = {
        {kCmdComputeAllComets, 1},
        {kCmdComputeAllComets, 1},
        {kCmdStepAnimationForward, 1},
        {kCmdStepAnimationBackward, 1},
        {0, 1},
    };
    for (const auto& row : rows) {
        if (row.command == 0)
            frame->OnTimer();
        else
            ASSERT_TRUE(frame->SendCommand(row.command)) << row.command;
        EXPECT_EQ(Shown(month), row.said) << row.command << " " << ::testing::PrintToString(MessagesShown());
    }
    ASSERT_EQ(g_cometTable.size(), 2u);
    EXPECT_EQ(g_cometTable[1].ra, -1.0f);

    // The file changes (another bad field): said once more, then quiet again.
    WriteCometsWithABadLine(47, "14");
    ASSERT_TRUE(frame->SendCommand(kCmdComputeAllComets));
    ASSERT_TRUE(frame->SendCommand(kCmdComputeAllComets));
    EXPECT_EQ(Shown(month), 2u);
    for (const char* f : {"comet.txt", "PLANETS.NDX", "PLANETS.BIN"})
        std::remove(f);
}

namespace {

// Ceres (elements of the 2022 August 9 epoch) and a second orbit in a
// layout-3 element file written by the program's record writer, selected and
// identified. Written plainly: the atomic writer's temporary name would be
// too long for the long-name case.
void InstallOneAsteroid(const char* path)
{
    AsteroidElements e;
    std::snprintf(e.name, sizeof e.name, "%-18s", "Ceres");
    e.number = 1;
    e.epochYear = 2022;
    e.epochMonth = 8;
    e.epochDay = 9.0f;
    e.M = 334.32717;
    e.a = 2.7666;
    e.e = 0.0786358;
    e.omega = 73.53163;
    e.node = 80.26644;
    e.i = 10.58680;
    e.H = 3.33f;
    e.G = 0.12f;
    std::string text;
    for (const char* name : {"Ceres", "Second"}) {
        std::snprintf(e.name, sizeof e.name, "%-18s", name);
        std::string line;
        ASSERT_TRUE(FormatAsteroidElementLine(e, 3, &line));
        text += line + "\r\n";
        e.number = 2;
        e.a = 2.7730;
    }
    std::ofstream(path, std::ios::binary) << text;
    std::snprintf(g_asteroidElementPath, sizeof g_asteroidElementPath, "%s", path);
    ASSERT_EQ(IdentifySelectedAsteroidFile(g_asteroidElementPath), kAsteroidFileOk);
    ViewParams.asteroidFileSubsetMode = 1;
}

// The reference time and the first record of the positions file.
bool ReadPositions(double* referenceJd, AsteroidPositionRecord* first)
{
    AsteroidPositionsReader reader;
    if (OpenAsteroidPositions(std::string(g_asteroidElementPath) + "pos", &reader) != kPositionsOpen)
        return false;
    std::vector<AsteroidPositionRecord> records;
    const int32_t got = ReadAsteroidPositionBlock(&reader, 0, 1, &records);
    *referenceJd = reader.referenceJd;
    CloseAsteroidPositions(&reader);
    if (got != 1 || records.empty())
        return false;
    *first = records[0];
    return true;
}

}  // namespace

// Set Date/Time and Set Location (the menu commands, their dialogs answered
// by the script): the planets, the comets and the asteroids' positions file
// all follow to the chart time through the shell's connected hooks.
TEST_F(SolarCommandsTest, SetDateTimeAndSetLocationRecomputeEveryBody)
{
    WriteFixtureSeriesFiles();
    CometElements encke = FixtureEncke();
    encke.perihelionYear = 1990;   // the perihelion the fixture's Julian date stands for
    encke.perihelionMonth = 10;
    encke.perihelionDay = 28.54502f;
    std::string comet;
    ASSERT_EQ(FormatCometLine(encke, nullptr, &comet), kCometWriteOk);
    ASSERT_TRUE(WriteCometFileLines({comet}));
    InstallOneAsteroid("ceres.lwl");
    ViewParams.usePcClock = 0;
    ViewParams.chartJd = 2459800.5;
    ViewParams.recomputeAsteroidsOnDateChange = 1;
    ViewParams.ssShowComets = 1;
    ASSERT_TRUE(frame->SendCommand(kCmdComputeAllComets));
    ASSERT_TRUE(frame->SendCommand(kCmdComputeAllAsteroids));
    double referenceBefore = 0.0;
    AsteroidPositionRecord ceresBefore;
    ASSERT_TRUE(ReadPositions(&referenceBefore, &ceresBefore));
    ASSERT_EQ(referenceBefore, 2459800.5);
    const float marsBefore = g_solarBodies[kBodyMars].ra;
    ASSERT_GE(marsBefore, 0.0f);
    ASSERT_EQ(g_cometTable.size(), 1u);
    const float enckeBefore = g_cometTable[0].ra;
    ASSERT_GE(enckeBefore, 0.0f);

    // Set Date/Time: 2023 January 15, 0:00 local.
    QueueDialogStep([](QDialog& d) {
        d.findChild<QComboBox*>(QStringLiteral("3502"))->setCurrentIndex(0);
        d.findChild<QLineEdit*>(QStringLiteral("3503"))->setText(QStringLiteral("15"));
        d.findChild<QLineEdit*>(QStringLiteral("3504"))->setText(QStringLiteral("2023"));
        d.findChild<QLineEdit*>(QStringLiteral("3505"))->setText(QStringLiteral("0"));
        d.findChild<QLineEdit*>(QStringLiteral("3506"))->setText(QStringLiteral("0"));
        return static_cast<CSetDateAndTimeDlg&>(d).OnOK();
    });
    ASSERT_TRUE(frame->SendCommand(kCmdSetDateTime));
    const double chartJd = ViewParams.chartJd;
    ASSERT_GT(chartJd, 2459950.0);
    ASSERT_LT(chartJd, 2459961.0);
    EXPECT_EQ(g_solarBodies[kBodyMars].jd, chartJd);
    EXPECT_NE(g_solarBodies[kBodyMars].ra, marsBefore);
    EXPECT_EQ(g_cometTable[0].jd, chartJd);
    EXPECT_NE(g_cometTable[0].ra, enckeBefore);
    double reference = 0.0;
    AsteroidPositionRecord ceres;
    ASSERT_TRUE(ReadPositions(&reference, &ceres));
    EXPECT_EQ(reference, chartJd);
    EXPECT_NE(ceres.ra, ceresBefore.ra);

    // Set Location: the positions file is written again for the chart time.
    std::remove("ceres.lwlpos");
    QueueDialogStep([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("1134"))->setText(QStringLiteral("40"));
        d.findChild<QLineEdit*>(QStringLiteral("1135"))->setText(QStringLiteral("75"));
        d.findChild<QLineEdit*>(QStringLiteral("1101"))->setText(QStringLiteral("-5"));
        return static_cast<CSetLocationDlg&>(d).OnOK();
    });
    ASSERT_TRUE(frame->SendCommand(kCmdSetLocation));
    // A static local clock keeps its local reading: the chart time follows the new zone.
    ASSERT_TRUE(ReadPositions(&reference, &ceres));
    EXPECT_EQ(reference, ViewParams.chartJd);
    EXPECT_EQ(g_solarBodies[kBodyMars].jd, ViewParams.chartJd);
    EXPECT_EQ(g_cometTable[0].jd, ViewParams.chartJd);

    // With the setting off, a date change leaves the positions file alone.
    ViewParams.recomputeAsteroidsOnDateChange = 0;
    std::remove("ceres.lwlpos");
    QueueDialogStep([](QDialog& d) { return static_cast<CSetDateAndTimeDlg&>(d).OnOK(); });
    ASSERT_TRUE(frame->SendCommand(kCmdSetDateTime));
    EXPECT_FALSE(ReadPositions(&reference, &ceres));

    for (const char* f : {"comet.txt", "ceres.lwl", "ceres.lwlpos", "PLANETS.NDX", "PLANETS.BIN"})
        std::remove(f);
}

// Compute All Asteroid Positions when the positions file cannot be created
// (its name, with the writer's temporary suffix, is longer than a file name
// may be) says so, names the file, and leaves nothing behind.
TEST_F(SolarCommandsTest, APositionsFileThatCannotBeCreatedIsNamed)
{
    WriteFixtureSeriesFiles();
    const std::string path = std::string(244, 'a') + ".lwl";   // 248 bytes: the element file itself fits
    InstallOneAsteroid(path.c_str());
    ClearMessageScript();
    ASSERT_TRUE(frame->SendCommand(kCmdComputeAllAsteroids));
    // The path as found in the program folder.
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Error creating file ./" + path + "pos"});
    double reference = 0.0;
    AsteroidPositionRecord first;
    EXPECT_FALSE(ReadPositions(&reference, &first));
    for (const std::string& f : {path, std::string("PLANETS.NDX"), std::string("PLANETS.BIN")})
        std::remove(f.c_str());
}

// The solar-system dialogs call up to the frame through the chart hooks'
// main-frame command: a Show switch they turn on reaches the solar-system
// toolbar (the hub's OK, List / Locate Comets, List / Locate Asteroids, each
// from its menu command), and the hub's Set Date/Time button runs the frame's
// Set Date/Time.
TEST_F(SolarCommandsTest, SolarDialogsRefreshTheFramesSolarSystemToolbar)
{
    WriteFixtureSeriesFiles();
    InstallOneAsteroid("ceres.lwl");
    ASSERT_TRUE(frame->SendCommand(kCmdComputeAllAsteroids));
    std::string comet;
    ASSERT_EQ(FormatCometLine(FixtureEncke(), nullptr, &comet), kCometWriteOk);
    ASSERT_TRUE(WriteCometFileLines({comet}));
    ViewParams.cometMagLimit = 12.0f;
    struct Row {
        const char* name;
        int command;
        int16_t* flag;
        int position;   // the switch's button on the solar-system toolbar
        DialogScriptStep step;
    };
    const Row rows[] = {
        {"hub", kCmdSelectComputeObjects, &ViewParams.ssShowComets, 0,
         [](QDialog& d) {
             qobject_cast<QCheckBox*>(DialogControl(&d, 3506))->setChecked(true);   // Comets
             return static_cast<CComputeSelectSolarSystemObjectsDlg&>(d).OnOK();
         }},
        {"comet list", kCmdListLocateComets, &ViewParams.ssShowComets, 0,
         [](QDialog& d) {
             // A place the list finds, whatever the computations before left.
             g_cometTable.assign(1, CometRecord{});
             g_cometTable[0].active = 1;
             g_cometTable[0].ra = 3000.0f;
             g_cometTable[0].dec = 4000;
             g_cometTable[0].magnitude = 5.0f;
             qobject_cast<QListWidget*>(DialogControl(&d, 3500))->setCurrentRow(0);
             return static_cast<CCometActivationDlg&>(d).OnLocate();
         }},
        {"asteroid list", kCmdListLocateAsteroids, &ViewParams.ssShowAsteroids, 4,
         [](QDialog& d) {
             qobject_cast<QListWidget*>(DialogControl(&d, 3520))->setCurrentRow(0);
             return static_cast<CListAsteroidsDlg&>(d).OnLocateAndQuit();
         }},
    };
    const int bar = ToolbarCreationIndex(kBarSolarSystem);
    for (const Row& row : rows) {
        *row.flag = 0;
        frame->OnRefreshSolarSystemToolbar();
        ASSERT_FALSE(frame->button(bar, row.position)->property("pressed").toBool()) << row.name;
        QueueDialogStep(row.step);
        ASSERT_TRUE(frame->SendCommand(row.command)) << row.name;
        EXPECT_EQ(*row.flag, 1) << row.name;
        EXPECT_TRUE(frame->button(bar, row.position)->property("pressed").toBool()) << row.name;
    }
    for (const char* f : {"comet.txt", "ceres.lwl", "ceres.lwlpos", "PLANETS.NDX", "PLANETS.BIN"})
        std::remove(f);
}

TEST_F(SolarCommandsTest, TheHubsSetDateTimeButtonRunsTheFramesCommand)
{
    ViewParams.usePcClock = 0;
    ViewParams.chartJd = 2459800.5;
    ClearDialogScript();   // forgets the dialogs of the frame's start
    QueueDialogStep([](QDialog& d) {
        qobject_cast<QPushButton*>(DialogControl(&d, 3511))->click();
        return static_cast<CComputeSelectSolarSystemObjectsDlg&>(d).OnCancel();
    });
    // Set Date and Time: 2023 January 15, 0:00 local.
    QueueDialogStep([](QDialog& d) {
        d.findChild<QComboBox*>(QStringLiteral("3502"))->setCurrentIndex(0);
        d.findChild<QLineEdit*>(QStringLiteral("3503"))->setText(QStringLiteral("15"));
        d.findChild<QLineEdit*>(QStringLiteral("3504"))->setText(QStringLiteral("2023"));
        d.findChild<QLineEdit*>(QStringLiteral("3505"))->setText(QStringLiteral("0"));
        d.findChild<QLineEdit*>(QStringLiteral("3506"))->setText(QStringLiteral("0"));
        return static_cast<CSetDateAndTimeDlg&>(d).OnOK();
    });
    ASSERT_TRUE(frame->SendCommand(kCmdSelectComputeObjects));
    EXPECT_EQ(DialogsRun(), (std::vector<std::string>{"Compute / Select Solar System Objects", "Set Date and Time"}));
    EXPECT_GT(ViewParams.chartJd, 2459950.0);
    EXPECT_LT(ViewParams.chartJd, 2459961.0);
}
