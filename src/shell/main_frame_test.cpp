#include "shell/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSessionManager>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_layers.h"
#include "chart/constellation_layer.h"
#include "chart/horizon_ecliptic.h"
#include "chart/projection.h"
#include "chart/render_pass.h"
#include "deepsky/dso_globals.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_tables.h"
#include "deepsky/nebula_layer.h"
#include "deepsky/observing_list.h"
#include "deepsky/dso_plot_test_support.h"
#include "deepsky/dso_records.h"
#include "deepsky/user_data_import.h"
#include "deepsky/user_data_test_support.h"
#include "images/fits_image.h"
#include "platform/device_context.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/profile_settings.h"
#include "platform/tick_count.h"
#include "settings/chart_hooks.h"
#include "settings/custom_colours.h"
#include "settings/global_params.h"
#include "settings/init_hooks.h"
#include "settings/stored_settings.h"
#include "settings/view_file.h"
#include "settings/view_params.h"
#include "shell/artwork.h"
#include "shell/ov5_app.h"
#include "ui/command_registry.h"
#include "shell/settings/directory_dialog.h"
#include "shell/shell_dialogs.h"
#include "shell/toolbar_layout.h"
#include "shell/window_files.h"
#include "solarsys/comet_file.h"
#include "solarsys/solar_bodies.h"
#include "stars/star_lists.h"
#include "testsupport/globals_reset.h"
#include "testsupport/test_files.h"
#include "testsupport/user_input.h"
#include "ui/shell_hooks.h"

namespace {

uint32_t g_ticks = 0;
uint32_t FastTicks() { return g_ticks += 97; }   // the splash minimum passes in a few readings

bool FileExists(const char* name) { return QFile::exists(QString::fromLatin1(name)); }

// A fresh start for a test of the running frame: no settings files of an
// earlier test, a profile of its own, the fast clock.
void StartFrameTest(const char* profile)
{
    ResetGlobalsForTest();
    ClearMessageScript();
    ClearDialogScript();
    for (const char* f : {"global.ovp", "default.ovi", kWindowParamsFile, kMovedLabelsFile})
        std::remove(f);
    QFile::remove(QString::fromLatin1(profile));
    SetProfileFileForTest(profile);
    SetTickSourceForTest(&FastTicks);
}

// Undoes StartFrameTest and the hooks the frame connected.
void EndFrameTest()
{
    SetTickSourceForTest(nullptr);
    SetProfileFileForTest("");
    g_chartHooks = ChartHooksRecord{};
    g_initHooks = InitHooksRecord{};
    g_dsoHooks = DsoHooksRecord{};
    ClearDialogScript();
}

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartFrameTest("profile-frame.ini");
        ConnectShellHooks();
        frame = std::make_unique<CMainFrame>();
        ASSERT_EQ(frame->OnCreate(), 0);
        frame->show();
        ClearDialogScript();   // the start-up directory prompt (no dirs.txt here)
    }
    void TearDown() override
    {
        frame.reset();
        EndFrameTest();
    }
    QToolBar* Bar(int visibility) { return frame->bar(ToolbarCreationIndex(visibility)); }
    std::unique_ptr<CMainFrame> frame;
};

// Without dirs.txt the start-up asks for the directories; choosing to end
// the program there ends the creation before the main window is shown.
TEST_F(MainFrameTest, ExitAtTheStartUpDirectoryPromptEndsTheCreation)
{
    std::remove("dirs.txt");
    QueueMessageAnswer(kAnswerNo);   // the data check's first "Use anyway?" declined
    QueueDialogStep([](QDialog& d) { return static_cast<CDirectoryPathsDlg&>(d).OnOK(); });
    QueueDialogStep([](QDialog& d) {
        static_cast<CSelectActionToTakeDlg&>(d).OnExit();
        return static_cast<int32_t>(kDialogOk);
    });
    CMainFrame second;
    EXPECT_EQ(second.OnCreate(), -1);
    ASSERT_GE(DialogsRun().size(), 2u);
    EXPECT_EQ(DialogsRun()[0], "Orvantis Directory Paths");
    EXPECT_EQ(DialogsRun()[1], "Select Action To Take");
    EXPECT_FALSE(second.isVisible());
    EXPECT_FALSE(FileExists("dirs.txt"));
}

// A damaged dirs.txt (its GSC line binary bytes) is named once at the start;
// the Directory Paths dialog opens on the GSC field, left empty since no
// folder was given, and the user's OK asks nothing about a GSC folder.
TEST_F(MainFrameTest, ADamagedDirsTxtIsNamedOnceAndNoGscFolderIsAskedAbout)
{
    ClearMessageScript();   // the first frame's start-up
    ClearDialogScript();
    WriteFileText("dirs.txt", std::string("\x01\x7f\xff\0\x02\n", 6) + "STARDATA\r\nthumbs.dat\r\n");
    for (const char* f : {"tycho_pos.bin", "dsodata.bin"})
        WriteFileText(f, "");
    QString gscField = QStringLiteral("unset");
    int32_t focus = 0;
    QueueDialogStep([&](QDialog& d) {
        auto& paths = static_cast<CDirectoryPathsDlg&>(d);
        gscField = paths.edit(0)->text();
        focus = paths.focusControl;
        ClickAsUser(d.findChild<QPushButton*>(QStringLiteral("1")));
        return d.result();
    });
    CMainFrame second;
    EXPECT_EQ(second.OnCreate(), 0);
    const std::vector<std::string>& shown = MessagesShown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], "The data folder file dirs.txt is damaged (line 1 is not a path).\nPlease check the data folders.");
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].find("dirs.txt"), std::string::npos) << "named once: " << shown[i];
        EXPECT_EQ(shown[i].find("GSC"), std::string::npos) << shown[i];
    }
    EXPECT_EQ(DialogsRun().size(), 1u) << "the dialog once, no second round";
    EXPECT_EQ(gscField, QString());
    EXPECT_EQ(focus, 3601);
    EXPECT_EQ(ReadFileText("dirs.txt"), "\r\nSTARDATA\r\nthumbs.dat\r\n");
    for (const char* f : {"tycho_pos.bin", "dsodata.bin", "dirs.txt"})
        std::remove(f);
}

TEST_F(MainFrameTest, BuildsMenusTenToolbarsAndTheStatusBar)
{
    const auto& defs = ToolbarDefinitions();
    for (int i = 0; i < kToolbarCount; ++i) {
        QToolBar* bar = frame->bar(i);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->windowTitle(), QString::fromLatin1(defs[static_cast<size_t>(i)].title));
        EXPECT_EQ(bar->actions().size(), static_cast<qsizetype>(defs[static_cast<size_t>(i)].buttons.size()));
        EXPECT_TRUE(bar->isVisible()) << defs[static_cast<size_t>(i)].title;
    }
    ASSERT_NE(frame->stepButton(), nullptr);
    EXPECT_EQ(frame->stepButton()->parentWidget(), Bar(kBarAnimation));
    EXPECT_EQ(frame->statusBar()->findChildren<QLabel*>().size(), 4);
    EXPECT_TRUE(frame->clockTimer().isActive());
    EXPECT_EQ(frame->clockTimer().interval(), 60500);

    CommandRegistry* r = frame->registry();
    EXPECT_TRUE(r->IsEnabled(kCmdExit));
    EXPECT_TRUE(r->IsEnabled(kCmdAbout));
    EXPECT_TRUE(r->IsEnabled(32826)) << "Locate Object";
    EXPECT_TRUE(r->IsEnabled(32790)) << "Locate Double";
    EXPECT_TRUE(frame->button(ToolbarCreationIndex(kBarFieldSize), 0)->isEnabled()) << "Pan Up";
    EXPECT_TRUE(frame->button(ToolbarCreationIndex(kBarOrientation), 0)->isEnabled()) << "Orientation";
    EXPECT_EQ(r->Action(kCmdExit)->text(), QStringLiteral("E&xit"));
    // Every menu and toolbar button of a command without a handler is
    // greyed, and sending it does nothing.
    for (QAction* a : frame->findChildren<QAction*>()) {
        bool isNumber = false;
        const int32_t id = a->objectName().toInt(&isNumber);
        if (!isNumber || r->IsConnected(id))
            continue;
        EXPECT_FALSE(a->isEnabled()) << id;
        EXPECT_FALSE(frame->SendCommand(id)) << id;
    }
    // About runs its dialog (unanswered on the offscreen platform).
    EXPECT_TRUE(frame->SendCommand(kCmdAbout));
    EXPECT_EQ(DialogsRun().back(), "About Orvantis");
}

// The note of a narrow automatic chart without a GSC goes to the status
// bar's first pane, however long its folder: neither the status bar nor the
// main window asks for more width than with "Ready" (the note is cut at the
// pane's edge), and the key indicators keep their places.
TEST_F(MainFrameTest, ALongStatusNoteAsksForNoMoreWidth)
{
    frame->resize(640, 720);
    QApplication::processEvents();
    QStatusBar* bar = frame->statusBar();
    const QLabel* pane = bar->findChild<QLabel*>(QStringLiteral("0"));
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->text(), QStringLiteral("Ready"));
    const int frameNarrowest = frame->minimumSizeHint().width();
    const int barNarrowest = bar->minimumSizeHint().width();
    const QLabel* scroll = bar->findChild<QLabel*>(QStringLiteral("59139"));
    ASSERT_NE(scroll, nullptr);
    const QRect scrollPlace = scroll->geometry();
    const struct {
        const char* what;
        std::string folder;
    } rows[] = {
        {"no folder set", ""},
        {"a folder deep down",
         "/home/observer/star atlases/the guide star catalogue, version 1.2, as unpacked from its archive/"
         "every region of the northern and the southern sky"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ViewParams.starCatalogChoice = 2;   // Auto
        ViewParams.fieldSize = 3600.0f;
        g_gscZoneFilesPresent = 0;
        std::snprintf(g_dirGscData, sizeof g_dirGscData, "%s", row.folder.c_str());
        ShowGscStandInNote();
        QApplication::processEvents();
        ASSERT_FALSE(GscStandInNote().empty());
        EXPECT_EQ(pane->text().toStdString(), GscStandInNote());
        EXPECT_LE(frame->minimumSizeHint().width(), frameNarrowest);
        EXPECT_LE(bar->minimumSizeHint().width(), barNarrowest);
        EXPECT_EQ(scroll->geometry(), scrollPlace);
    }
}

// A toolbar button's hint in the status bar is its command's text without
// the menu's marks while the pointer is over it, and goes when the pointer
// leaves the toolbar for the chart.
TEST_F(MainFrameTest, ToolbarHintsReadPlainAndGoWhenThePointerLeavesTheBar)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QWindow* window = frame->windowHandle();
    ASSERT_NE(window, nullptr);
    const auto buttonOf = [this](int32_t command) -> QWidget* {
        for (int b = 0; b < kToolbarCount; ++b)
            for (QAction* action : frame->bar(b)->actions())
                if (action->data().toInt() == command)
                    return frame->bar(b)->widgetForAction(action);
        return nullptr;
    };
    QWidget* view = frame->centralWidget();
    ASSERT_NE(view, nullptr);
    const QPoint onChart = view->mapTo(frame.get(), view->rect().center());
    struct Row {
        int32_t command;
        const char* hint;
    };
    const Row rows[] = {
        {32963, "Show Rotation Tool"},
        {32977, "Face North"},
        {32829, "Auto Mooz"},
        {32790, "Locate Double..."},
    };
    for (const Row& row : rows) {
        QWidget* button = buttonOf(row.command);
        ASSERT_NE(button, nullptr) << row.command;
        QTest::mouseMove(window, button->mapTo(frame.get(), button->rect().center()));
        EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), row.hint) << row.command;
        QTest::mouseMove(window, onChart);
        EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), "") << "after leaving " << row.hint;
    }
}

// A hint whose button never had the pointer leave it (a leave the windowing
// system did not deliver) goes as soon as the pointer moves over the chart.
TEST_F(MainFrameTest, AToolbarHintLeftBehindGoesWhenThePointerMovesOverTheChart)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QWindow* window = frame->windowHandle();
    QWidget* view = frame->centralWidget();
    ASSERT_NE(view, nullptr);
    const QPoint onChart = view->mapTo(frame.get(), view->rect().center());
    QTest::mouseMove(window, onChart);
    QWidget* button = frame->bar(ToolbarCreationIndex(kBarOrientation))->widgetForAction(
        frame->button(ToolbarCreationIndex(kBarOrientation), 3));
    ASSERT_NE(button, nullptr);
    QStatusTipEvent tip(button->statusTip());   // as the button shows its hint on entering
    QCoreApplication::sendEvent(button, &tip);
    ASSERT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Show Rotation Tool"));
    QTest::mouseMove(window, onChart + QPoint(5, 5));
    EXPECT_EQ(frame->statusBar()->currentMessage().toStdString(), "");
}

TEST_F(MainFrameTest, ShowToolbarsHidesAllAndRestoresTheChosenOnes)
{
    GlobalParams.toolbarShown[kBarStars] = 0;
    ASSERT_TRUE(frame->SendCommand(kCmdShowToolbars));
    EXPECT_EQ(GlobalParams.showToolbars, 0);
    EXPECT_FALSE(frame->registry()->IsChecked(kCmdShowToolbars));
    for (int i = 0; i < kToolbarCount; ++i)
        EXPECT_FALSE(frame->bar(i)->isVisible());
    EXPECT_TRUE(FileExists("global.ovp")) << "Show Toolbars writes the global parameter file";
    ASSERT_TRUE(frame->SendCommand(kCmdShowToolbars));
    for (int v = 0; v < kToolbarCount; ++v)
        EXPECT_EQ(Bar(v)->isVisible(), v != kBarStars) << v;
}

TEST_F(MainFrameTest, SelectToolbarsWithEveryBoxClearedShowsNone)
{
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CToolbarsDlg&>(d);
        for (int i = 0; i < 10; ++i)
            dialog.SetChecked(i, false);
        return dialog.OnOK();
    });
    ASSERT_TRUE(frame->SendCommand(kCmdSelectToolbars));
    EXPECT_EQ(GlobalParams.showToolbars, 1);
    EXPECT_TRUE(frame->registry()->IsChecked(kCmdShowToolbars));
    for (int i = 0; i < kToolbarCount; ++i)
        EXPECT_FALSE(frame->bar(i)->isVisible());
}

TEST_F(MainFrameTest, RefreshCommandsAndNightVisionSetTheButtons)
{
    const int overlays = ToolbarCreationIndex(kBarOverlays);
    ViewParams.showHorizonLine = 1;
    ASSERT_TRUE(frame->SendCommand(kCmdRefreshOverlays));
    QAction* horizon = frame->button(overlays, 0);
    EXPECT_TRUE(horizon->isChecked());
    EXPECT_EQ(horizon->property("image").toInt(), 6);
    ViewParams.nightVision = 1;
    ASSERT_EQ(SetNightToolbarOffsets(), 1);
    EXPECT_EQ(frame->RefreshAllToolbars(), 1);
    EXPECT_TRUE(horizon->isChecked());
    EXPECT_EQ(horizon->property("image").toInt(), 6 + 12);
    EXPECT_EQ(frame->button(ToolbarCreationIndex(kBarStars), 0)->property("image").toInt(), 13 + 24);
}

// Every toolbar button carries a picture of its own command, in both
// colour modes: its icon is one of the strip images drawn for that command.
TEST_F(MainFrameTest, EveryToolbarButtonShowsAPictureOfItsCommand)
{
    for (int nightVision : {0, 1}) {
        ViewParams.nightVision = nightVision;
        ASSERT_EQ(SetNightToolbarOffsets(), 1);
        EXPECT_EQ(frame->RefreshAllToolbars(), 1);
        for (int b = 0; b < kToolbarCount; ++b) {
            const int32_t count = ToolbarGlyphCount(b);
            const auto& buttons = ToolbarDefinitions()[static_cast<size_t>(b)].buttons;
            for (int pos = 0; pos < static_cast<int>(buttons.size()); ++pos) {
                QAction* action = frame->button(b, pos);
                if (action == nullptr)
                    continue;
                const int32_t command = action->data().toInt();
                const QImage icon = action->icon()
                                        .pixmap(QSize(kToolbarImageWidth, kToolbarImageHeight))
                                        .toImage()
                                        .convertToFormat(QImage::Format_RGB32);
                bool found = false;
                for (int32_t k = 0; k < count && !found; ++k) {
                    const ToolbarPictureInfo info = ToolbarPictureOf(b, k);
                    if (!info.drawn || info.command != command)
                        continue;
                    const int32_t image = k + (nightVision != 0 ? count : 0);
                    found = ToolbarImage(b, image).toImage().convertToFormat(QImage::Format_RGB32) == icon;
                }
                EXPECT_TRUE(found) << "bar " << b << " position " << pos << " command " << command
                                   << (nightVision != 0 ? " (night vision)" : "");
            }
        }
    }
}

TEST_F(MainFrameTest, AlwaysSaveExitsWithoutAskingAndWritesEverything)
{
    GlobalParams.exitSaveMode = 1;
    ASSERT_TRUE(frame->SendCommand(kCmdExit));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(DialogsRun().empty());
    EXPECT_EQ(QFile(QStringLiteral("default.ovi")).size(), kViewFileBytes);
    for (const char* f : {"global.ovp", kWindowParamsFile, kMovedLabelsFile})
        EXPECT_TRUE(FileExists(f)) << f;
    EXPECT_NE(GetProfileInt(kPlacementSection, "x2", -1), -1);
    EXPECT_FALSE(GetProfileBinary("Settings", kBarStateEntry).isEmpty());
}

// Every hook of g_shellHooks is connected once the program has started:
// an empty one would silently skip the step it stands for (the print
// options' symbol and font buttons, the deep-sky form's Precess, the
// Database Utility window's placement, ...).
TEST_F(MainFrameTest, StartUpLeavesNoShellHookUnconnected)
{
    EXPECT_EQ(UnconnectedShellHooks(), std::vector<std::string>{});
}

// The shutdown's FreeChartData step is connected: the exit releases every
// chart table through its owner, so a sanitizer run of a start and an exit
// finds nothing still held by the program's tables.
TEST_F(MainFrameTest, ExitFreesTheChartTables)
{
    ASSERT_NE(g_shellHooks.freeChartTables, nullptr) << "connected by ConnectShellHooks";
    AllocateUsnoList();
    ASSERT_NE(g_usnoList, nullptr);
    g_planetTrail = static_cast<PlanetTrailPoint*>(std::calloc(16, sizeof(PlanetTrailPoint)));
    g_planetTrailCapacity = 16;
    g_skyImagePixels.assign(64, 1);
    g_dsoTable = std::make_unique<DsoRecord[]>(4);
    g_dsoCount = 4;
    g_cometTable.resize(3);
    g_cometTrail.resize(5);
    g_boundaryRa.assign(10, 1.0f);
    g_constellationLines.resize(2);
    GlobalParams.exitSaveMode = 2;
    ASSERT_TRUE(frame->SendCommand(kCmdExit));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(g_usnoList, nullptr);
    EXPECT_EQ(g_planetTrail, nullptr);
    EXPECT_TRUE(g_skyImagePixels.empty());
    EXPECT_EQ(g_dsoTable, nullptr);
    EXPECT_EQ(g_dsoCount, 0);
    EXPECT_TRUE(g_cometTable.empty());
    EXPECT_TRUE(g_cometTrail.empty());
    EXPECT_TRUE(g_boundaryRa.empty());
    EXPECT_TRUE(g_constellationLines.empty());
    EXPECT_EQ(g_eclipticTableBuilt, 0);
}

TEST_F(MainFrameTest, NeverSaveWritesOnlyThePartOfAnExistingView)
{
    GlobalParams.exitSaveMode = 2;
    std::remove("default.ovi");
    ASSERT_TRUE(frame->SendCommand(kCmdExit));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(DialogsRun().empty());
    EXPECT_FALSE(FileExists("default.ovi")) << "a partial write creates nothing";
    EXPECT_TRUE(MessagesShown().empty() || MessagesShown().back().find("Error writing") == std::string::npos);
    EXPECT_TRUE(FileExists(kWindowParamsFile));
}

TEST_F(MainFrameTest, ExitWithPromptAsksAndCancelKeepsTheChosenMode)
{
    GlobalParams.exitSaveMode = 2;
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CExitOrvantisDlg&>(d);
        dialog.SelectMode(2);
        return dialog.OnCancel();
    });
    ASSERT_TRUE(frame->SendCommand(kCmdExitWithPrompt));
    EXPECT_EQ(DialogsRun(), std::vector<std::string>{"Exit Orvantis"});
    EXPECT_TRUE(frame->isVisible()) << "Cancel keeps the program running";
    EXPECT_FALSE(FileExists(kWindowParamsFile));
    ASSERT_TRUE(frame->SendCommand(kCmdExit));
    EXPECT_EQ(DialogsRun().size(), 1u) << "the next plain Exit asks nothing";
    EXPECT_FALSE(frame->isVisible());
}

// Settings files that cannot be written (a folder in each one's place) are
// named: global.ovp at start-up as a file that is not a regular one, left as
// it is, and all of them at Exit in one message, worded as the view file's
// failure; the exit goes on and writes what it can.
TEST(SettingsWriteFailureTest, AFolderInPlaceOfASettingsFileIsNamedAtStartAndAtExit)
{
    StartFrameTest("profile-unwritable.ini");
    ConnectShellHooks();
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("global.ovp")));
    auto frame = std::make_unique<CMainFrame>();
    ASSERT_EQ(frame->OnCreate(), 0);
    frame->show();
    ClearDialogScript();   // the start-up directory prompt (no dirs.txt here)
    EXPECT_EQ(std::count(MessagesShown().begin(), MessagesShown().end(),
                         std::string("The settings file global.ovp is not a regular file; it was left as it is and "
                                     "the defaults are used for this run.")),
              1);

    const char* const unwritable[] = {kWindowParamsFile, "default.hotkeys", "datawins.ovp", kMovedLabelsFile};
    for (const char* f : unwritable) {
        std::remove(f);
        ASSERT_TRUE(QDir().mkdir(QString::fromLatin1(f))) << f;
    }
    ClearMessageScript();
    GlobalParams.exitSaveMode = 1;
    ASSERT_TRUE(frame->SendCommand(kCmdExit));
    EXPECT_FALSE(frame->isVisible()) << "the exit goes on";
    EXPECT_EQ(MessagesShown(), std::vector<std::string>{"Error writing global.ovp, windparm.ovp, default.hotkeys, "
                                                        "datawins.ovp, movedlabels.ovp.\nSettings not saved."});
    EXPECT_EQ(QFile(QStringLiteral("default.ovi")).size(), kViewFileBytes) << "what could be written was";
    frame.reset();
    for (const char* f : {"global.ovp", kWindowParamsFile, "default.hotkeys", "datawins.ovp", kMovedLabelsFile})
        EXPECT_TRUE(QDir().rmdir(QString::fromLatin1(f))) << f;
    EndFrameTest();
}

// The end of a desktop session reaches the program as the application's
// commitDataRequest, connected when the application starts; the session
// manager may still cancel the logout afterwards.
class SessionEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartFrameTest("profile-session.ini");
        WriteUserDataFile();
        app = std::make_unique<COv5App>();
        ASSERT_TRUE(app->InitInstance());
        ASSERT_TRUE(app->frame()->isVisible());
        ClearDialogScript();   // the start-up directory prompt (no dirs.txt here)
        ClearMessageScript();
    }
    void TearDown() override
    {
        app.reset();
        EndFrameTest();
        user_data_test::RemoveUserDataFiles();
    }
    // A user data file of one object and its definition, imported at start.
    static void WriteUserDataFile()
    {
        using namespace user_data_test;
        user_data_test::RemoveUserDataFiles();
        WriteFileText("ud_session.txt", Lines({StandardLine("05 35 17", "-05 23 28", "4.0", "", "", "", "Trapezium")}));
        UserDataDefinition d = Definition("ud_session.txt");
        SetStandardFields(&d);
        ASSERT_EQ(WriteUserDataDefinitionFile("ud_session.udd", d), kUddOk);
    }
    // The imported object is there for the chart, Locate and Select User Data.
    static bool UserDataLoaded()
    {
        float ra = 0.0f;
        int32_t dec = 0;
        return g_userDataDefinitionCount == 1 && g_userDataEnabledCount == 1 && g_userDataRecords[0].present &&
               FindUserDataObjectByName("Trapezium", 0, &ra, &dec) == 1;
    }
    // A galaxy at the chart's centre and a full set of constellation
    // figures across it, as the start-up loading would leave them.
    static void LoadChartTables()
    {
        ViewParams.fieldSize = 5.0f * 3600.0f;
        const double raHours = g_chartCentreRa / 3600.0;
        const double decDeg = g_chartCentreDec / 3600.0;
        (void)dso_plot_test::LoadTable({dso_plot_test::Object(raHours, decDeg, kDsoGalaxy, 20)});
        const float dec = static_cast<float>(g_chartCentreDec);
        g_constellationLines.assign(static_cast<size_t>(kConstellationSegmentCount),
                                    ConstellationSegment{g_chartCentreRa - 300.0f, dec, g_chartCentreRa + 300.0f, dec});
    }
    // The session manager asks the program to save, as Qt delivers it.
    static void EndTheSession()
    {
        auto* manager = qApp->findChild<QSessionManager*>();
        ASSERT_NE(manager, nullptr) << "the application's session manager";
        emit qGuiApp->commitDataRequest(*manager);
    }
    // The chart is drawn again; true when deep-sky objects and
    // constellation figures are on it.
    static bool ChartShowsDsosAndFigures()
    {
        RedrawChart();
        DrawRecording recording;
        DeviceContext dc(&recording, 0);
        DrawConstellationFigures(&dc, 0);
        return g_plottedDsoCount > 0 && recording.Count(DrawOpKind::kLine) > 0;
    }
    std::unique_ptr<COv5App> app;
};

TEST_F(SessionEndTest, ACancelledLogoutLeavesTheProgramWholeAndTheRealExitStillSaves)
{
    CMainFrame* frame = app->frame();
    LoadChartTables();
    ASSERT_TRUE(ChartShowsDsosAndFigures()) << "the fixture draws both";
    ASSERT_TRUE(UserDataLoaded()) << "the start-up imports the user data file";
    std::remove("ud_session.udd");
    GlobalParams.exitSaveMode = 0;
    ASSERT_NO_FATAL_FAILURE(EndTheSession());
    EXPECT_TRUE(DialogsRun().empty()) << "nothing is asked while the session ends";
    for (const char* f : {"default.ovi", "global.ovp", kWindowParamsFile, kMovedLabelsFile, "ud_session.udd"})
        EXPECT_TRUE(FileExists(f)) << f << " written at the session end";
    EXPECT_NE(GetProfileInt(kPlacementSection, "y2", -1), -1);

    // The logout was cancelled: the program runs on as before.
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->clockTimer().isActive());
    EXPECT_TRUE(ChartShowsDsosAndFigures()) << "deep-sky objects and constellation figures are still drawn";
    EXPECT_TRUE(UserDataLoaded()) << "the user data definitions and their objects stay loaded";

    // Its real exit later asks as usual and writes its files again.
    for (const char* f : {"default.ovi", "global.ovp", kWindowParamsFile, kMovedLabelsFile, "ud_session.udd"})
        std::remove(f);
    QueueDialogStep([](QDialog& d) { return static_cast<CExitOrvantisDlg&>(d).OnOK(); });
    ASSERT_TRUE(frame->SendCommand(kCmdExit));
    EXPECT_EQ(DialogsRun(), std::vector<std::string>{"Exit Orvantis"});
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(QFile(QStringLiteral("default.ovi")).size(), kViewFileBytes);
    for (const char* f : {"global.ovp", kWindowParamsFile, kMovedLabelsFile, "ud_session.udd"})
        EXPECT_TRUE(FileExists(f)) << f << " written at the real exit";
    EXPECT_EQ(g_dsoTable, nullptr) << "the tables go when the program ends";
    EXPECT_EQ(g_userDataDefinitionCount, 0) << "and so does the user data";
}

// When the session does end, its close of the window (not the user's Exit)
// asks nothing, saves again and ends the program.
TEST_F(SessionEndTest, TheSessionsOwnCloseAsksNothingAndSaves)
{
    CMainFrame* frame = app->frame();
    LoadChartTables();
    GlobalParams.exitSaveMode = 0;
    ASSERT_NO_FATAL_FAILURE(EndTheSession());
    for (const char* f : {"default.ovi", "global.ovp", kWindowParamsFile})
        std::remove(f);
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(DialogsRun().empty());
    EXPECT_FALSE(frame->isVisible());
    for (const char* f : {"default.ovi", "global.ovp", kWindowParamsFile})
        EXPECT_TRUE(FileExists(f)) << f;
    EXPECT_EQ(g_dsoTable, nullptr);
    EXPECT_TRUE(g_constellationLines.empty());
}

int g_layersDrawn = 0;

TEST_F(MainFrameTest, YesToANewObservingListActivatesIt)
{
    // Observing-list mode is on, with its DSO toolbar button down.
    g_plotListedDsosOnly = true;
    frame->OnRefreshDsoToolbar();
    QAction* listOnly = frame->button(ToolbarCreationIndex(kBarDsos), 3);
    ASSERT_NE(listOnly, nullptr);
    ASSERT_TRUE(listOnly->isChecked());

    const std::string path = QDir::currentPath().toStdString() + "/tonight.obs";
    QueueFileDialogAnswer(FileDialogAnswer{.accepted = true, .path = path});
    QueueMessageAnswer(kAnswerYes);
    g_layersDrawn = 0;
    g_renderPassProbe = [](RenderLayer) { ++g_layersDrawn; };
    EXPECT_EQ(SelectObservingListFile(kObsListSave), 1);
    g_renderPassProbe = nullptr;

    EXPECT_TRUE(FileExists("tonight.obs"));
    EXPECT_EQ(std::string(ViewParams.observingListFile), path);
    EXPECT_FALSE(g_plotListedDsosOnly) << "an empty list would hide every object";
    EXPECT_FALSE(listOnly->isChecked()) << "the DSO toolbar shows the mode off";
    EXPECT_GT(g_layersDrawn, 0) << "the chart was redrawn";
    ClearFileDialogScript();
}

std::vector<RenderLayer> g_passLayers;

// The running program draws the nebula outlines through the deep-sky
// database's hook, right after the constellation figures and before the
// deep-sky objects.
TEST_F(MainFrameTest, TheScreenPassDrawsTheNebulaOutlinesBeforeTheDeepSkyObjects)
{
    EXPECT_EQ(g_chartLayerHooks.drawNebulaContours, &DrawNebulaContours) << "connected by ConnectShellHooks";
    g_passLayers.clear();
    g_renderPassProbe = [](RenderLayer layer) { g_passLayers.push_back(layer); };
    RedrawChart();
    g_renderPassProbe = nullptr;
    const auto at = [](RenderLayer layer) {
        return std::find(g_passLayers.begin(), g_passLayers.end(), layer) - g_passLayers.begin();
    };
    ASSERT_LT(at(kLayerNebulaContours), static_cast<std::ptrdiff_t>(g_passLayers.size())) << "the layer was drawn";
    EXPECT_EQ(at(kLayerNebulaContours), at(kLayerConstellationFigures) + 1);
    EXPECT_EQ(at(kLayerDeepSkyObjects), at(kLayerNebulaContours) + 1);
}

} // namespace
