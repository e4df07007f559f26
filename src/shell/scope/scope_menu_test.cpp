// The Scope menu as a user drives it: every command goes through the main
// frame's command registry, the device answers through the in-memory serial
// fake (the LX200 and encoder-box simulators of tools/scopesim, a recording
// responder for the drives it does not play).
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chart/chart_layers.h"
#include "chart/render_pass.h"
#include "deepsky/dso_hooks.h"
#include "platform/fake_serial_transport.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/profile_settings.h"
#include "platform/tick_count.h"
#include "scope/lx200.h"
#include "scope/readout_window.h"
#include "scope/scope_commands.h"
#include "scope/scope_dialogs.h"
#include "scope/scope_link.h"
#include "scope/scope_poll.h"
#include "scope_sim.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/init_hooks.h"
#include "settings/initialization.h"
#include "settings/stored_settings.h"
#include "settings/view_file.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/main_frame.h"
#include "shell/navigation/field_commands.h"
#include "shell/overlays/overlay_dialogs.h"
#include "shell/settings/location_dialog.h"
#include "shell/solarsys/animation_commands.h"
#include "solarsys/comet_file.h"
#include "testsupport/globals_reset.h"
#include "ui/shell_hooks.h"

namespace {

// Scope menu command ids (the main menu's).
enum : int32_t {
    kShowScopeField = 32869,
    kSkyCmdrUpload = 32879,
    kDisconnect = 32884,
    kConnect = 33106,
    kCommSetup = 33109,
    kSlewToObject = 33220,
    kSetLocation = 32867,
    kSelectEyepiece = 32891,
};

uint32_t g_ticks = 0;
uint32_t FastTicks() { return g_ticks += 97; }   // the splash minimum passes in a few readings

// The serial fake's clock, moving on a millisecond at every reading, so that
// the program's own waits (the "Link Successful" popup) come to an end.
uint32_t AdvancingVirtualTicks()
{
    AdvanceVirtualClock(1);
    return VirtualNow();
}

class ScopeMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        for (const char* f : {"global.ovp", "default.ovi", kCometFileName})
            std::remove(f);
        QFile::remove(QStringLiteral("profile-scope-menu.ini"));
        SetProfileFileForTest("profile-scope-menu.ini");
    }
    void TearDown() override
    {
        CloseScopeLink();
        g_scopeLinkBusy = 0;
        frame_.reset();
        FakeSerialTransport::PrepareNext(nullptr);
        SetSerialTransportFactoryForTest(nullptr);
        RemoveVirtualClock();
        SetProfileFileForTest("");
        g_chartHooks = ChartHooksRecord{};
        g_initHooks = InitHooksRecord{};
        g_dsoHooks = DsoHooksRecord{};
        ClearDialogScript();
        for (const char* f : {"global.ovp", "default.ovi", kCometFileName})
            std::remove(f);
    }

    // Starts the program as a user does: the frame loads default.ovi (when
    // a test wrote one) and connects every command.
    void StartProgram()
    {
        SetTickSourceForTest(&FastTicks);
        ConnectShellHooks();
        frame_ = std::make_unique<CMainFrame>();
        ASSERT_EQ(frame_->OnCreate(), 0);
        frame_->show();
        ClearDialogScript();   // the start-up directory prompt (no dirs.txt here)
        ClearMessageScript();
        InstallVirtualClock(100000);
        SetTickSourceForTest(&AdvancingVirtualTicks);
        SetSerialTransportFactoryForTest(FakeSerialTransport::Make);
    }

    bool Send(int32_t id) { return frame_->SendCommand(id); }
    bool Enabled(int32_t id) const { return frame_->registry()->IsEnabled(id); }

    // Chooses the device type with its Select Interface item.
    void Choose(int32_t type) { ASSERT_TRUE(Send(kCmdScopeTypeItems[type])); }

    // The next port is answered by a new simulator sim_.
    void PrepareSim(SimDevice device)
    {
        sim_ = std::make_unique<ScopeSim>(device);
        ScopeSim* sim = sim_.get();
        FakeSerialTransport::PrepareNext([sim](FakeSerialTransport& port, const std::string& written) {
            uint32_t after = 0;
            for (const SimChunk& c : sim->Feed(written)) {
                after += c.delayMs;
                port.Deliver(c.bytes, after);
            }
        });
    }

    // The next port only records what is written (a drive that answers nothing).
    void PrepareRecorder()
    {
        written_.clear();
        FakeSerialTransport::PrepareNext(
            [this](FakeSerialTransport&, const std::string& bytes) { written_.push_back(bytes); });
    }

    // Connect, confirming the Comm Setup form as it comes up.
    void Connect()
    {
        QueueDialogStep([](QDialog& d) { return static_cast<CCommSetupDlg&>(d).OnOK(); });
        ASSERT_TRUE(Send(kConnect));
        ASSERT_EQ(g_scopeLinked, 1) << (MessagesShown().empty() ? "" : MessagesShown()[0]);
        ClearDialogScript();
    }

    bool WroteStartingWith(char first) const
    {
        for (const std::string& w : written_)
            if (!w.empty() && w[0] == first)
                return true;
        return false;
    }

    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<ScopeSim> sim_;
    std::vector<std::string> written_;
};

// A view saved away from the built-in 19h +34 start: after start-up, Slew
// To Object sends the mount the centre the readout bar shows.
TEST_F(ScopeMenuTest, SlewAfterStartingFromASavedViewAimsAtTheViewsCentre)
{
    ViewParams.siteLatitude = 89.9;   // at the pole every northern target is up
    ViewParams.usePcClock = 1;
    g_chartCentreRa = 3 * 3600.0f + 30 * 60.0f;
    g_chartCentreDec = 45 * 3600 + 15 * 60;
    ASSERT_EQ(WriteViewFile("default.ovi", 0), kViewOk);
    ResetGlobalsForTest();   // memory back at the built-in start
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_FLOAT_EQ(g_readoutRa, 3 * 3600.0f + 30 * 60.0f);
    EXPECT_FLOAT_EQ(g_chartCentreRaPrev, g_chartCentreRa);
    EXPECT_EQ(g_lastCentreDec, g_chartCentreDec);

    for (SimDevice device : {SimDevice::kLx200, SimDevice::kAstroPhysics}) {
        SCOPED_TRACE(device == SimDevice::kLx200 ? "LX200" : "GTO");
        Choose(device == SimDevice::kLx200 ? kScopeMeadeLx200 : kScopeAstroPhysics);
        PrepareSim(device);
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_TRUE(Send(kSlewToObject));
        EXPECT_TRUE(MessagesShown().empty()) << (MessagesShown().empty() ? "" : MessagesShown()[0]);
        EXPECT_TRUE(sim_->slewing);
        EXPECT_NEAR(sim_->targetRaHours, 3.5, 1e-6);
        EXPECT_NEAR(sim_->targetDecDegrees, 45.25, 1e-6);
        ASSERT_TRUE(Send(kDisconnect));
    }
}

// Every way of moving the centre moves the copy the gotos aim at, the
// animation step in the sky mode included.
TEST_F(ScopeMenuTest, EveryCentreMoveMovesTheGotoTarget)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ViewParams.animationMode = 0;   // the sky turns under a fixed horizon frame
    frame_->resize(1000, 700);
    QCoreApplication::processEvents();
    RedrawChart();
    ASSERT_GT(g_chartWidthPx, 0) << "the chart is laid out";
    const std::pair<const char*, int32_t> commands[] = {
        {"Pan Left", kCmdPanLeft},
        {"Centre on Meridian", kCmdCenterOnMeridian},
        {"Face East", kCmdFaceEast},
        {"Step Animation Forward", kCmdStepAnimationForward},
        {"Pan Up", kCmdPanUp},
    };
    for (const auto& [what, id] : commands) {
        SCOPED_TRACE(what);
        const float beforeRa = g_chartCentreRa;
        const int32_t beforeDec = g_chartCentreDec;
        g_chartCentreRaPrev = -1.0f;
        g_lastCentreDec = -1;
        ASSERT_TRUE(Send(id));
        EXPECT_TRUE(g_chartCentreRa != beforeRa || g_chartCentreDec != beforeDec) << "the command moved the centre";
        EXPECT_FLOAT_EQ(g_chartCentreRaPrev, g_chartCentreRa);
        EXPECT_EQ(g_lastCentreDec, g_chartCentreDec);
    }
}

// An encoder box that has not been star-aligned has no sky position to
// show, whether or not the marker keeps the poll running.
TEST_F(ScopeMenuTest, ShowScopeFieldOnAnUnalignedEncoderBoxIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    for (int32_t marker : {0, 1}) {
        SCOPED_TRACE(marker);
        GlobalParams.scopeShowFieldMarker = marker;
        Choose(kScopeTangent);
        PrepareSim(SimDevice::kTangent);
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_EQ(g_scopeAligned, 0);
        DestroyScopeReadoutWindow();
        const float ra = g_chartCentreRa;
        const int32_t dec = g_chartCentreDec;
        ClearMessageScript();
        ASSERT_TRUE(Send(kShowScopeField));
        ASSERT_EQ(MessagesShown().size(), 1u);
        EXPECT_EQ(MessagesShown()[0], "Star alignment has not been performed.\nCannot execute command.");
        EXPECT_EQ(g_chartCentreRa, ra);
        EXPECT_EQ(g_chartCentreDec, dec);
        ASSERT_TRUE(Send(kDisconnect));
    }
}

// The fire-and-forget gotos wait while the readout window is minimised.
TEST_F(ScopeMenuTest, SkyCommanderAndServoCatGotosAreRefusedWhileTheReadoutIsMinimised)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    struct Case {
        const char* what;
        int32_t type;
        char gotoByte;   // first byte of the goto command
    } cases[] = {
        {"Sky Commander", kScopeSkyCommander, 'G'},
        {"ServoCAT w/ Sky Comm", kScopeServoCatSkyComm, 'G'},
        {"ServoCAT w/ Argo Navis", kScopeServoCatArgo, 'g'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Choose(c.type);
        g_scopeDeviceSettings[c.type].openReadoutOnConnect = 1;
        PrepareRecorder();
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_NE(g_encoderWin, nullptr);
        g_encoderWin->showMinimized();
        ASSERT_EQ(g_scopeReadoutMinimised, 1);
        written_.clear();
        ASSERT_TRUE(Send(kSlewToObject));
        EXPECT_FALSE(WroteStartingWith(c.gotoByte));
        EXPECT_TRUE(MessagesShown().empty());
        g_encoderWin->showNormal();
        ASSERT_EQ(g_scopeReadoutMinimised, 0);
        ASSERT_TRUE(Send(kSlewToObject));
        EXPECT_TRUE(WroteStartingWith(c.gotoByte)) << "the goto itself works";
        ASSERT_TRUE(Send(kDisconnect));
    }
}

// An upload whose port does not open ends with the port's message, which
// names the device the COM number stands for, and nothing claims success.
TEST_F(ScopeMenuTest, SkyCommanderUploadWithoutATelescopeEndsWithThePortMessage)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Choose(kScopeSkyCommander);
    g_scopeDeviceSettings[kScopeSkyCommander].portNumber = 1;
    FakeSerialTransport::PrepareNext(nullptr, true);
    ASSERT_TRUE(Send(kSkyCmdrUpload));
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0],
              "Error opening COM Port 1 (" + SerialDevicePath(1) + ").\n Serial link could not be established.");
    EXPECT_EQ(g_scopeLinked, 0);
    EXPECT_EQ(g_scopeLinkBusy, 0);
}

// Choosing the device in Comm Setup sets the menu as its Select Interface
// item does.
TEST_F(ScopeMenuTest, CommSetupTypeChangeSetsTheMenuAsTheTypeItemsDo)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Choose(kScopeMeadeLx200);
    struct Case {
        int32_t type;
        bool fieldItems;   // Show Scope Field and Slew To Object
        bool linkItems;    // Connect and Disconnect
    } cases[] = {
        {kScopeFileInterface, true, false},
        {kScopeMicroGuider, false, true},
        {kScopeFileInterface, true, false},
        {kScopeMeadeLx200, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        QueueDialogStep([&c](QDialog& d) {
            d.findChild<QComboBox*>(QStringLiteral("3600"))->setCurrentIndex(c.type);
            return static_cast<CCommSetupDlg&>(d).OnOK();
        });
        ASSERT_TRUE(Send(kCommSetup));
        EXPECT_EQ(GlobalParams.scopeType, c.type);
        EXPECT_EQ(Enabled(kShowScopeField), c.fieldItems);
        EXPECT_EQ(Enabled(kSlewToObject), c.fieldItems);
        EXPECT_EQ(Enabled(kConnect), c.linkItems);
        EXPECT_EQ(Enabled(kDisconnect), c.linkItems);
        for (int32_t t = 0; t < kScopeDeviceTypes; ++t)
            EXPECT_EQ(frame_->registry()->IsChecked(kCmdScopeTypeItems[t]), t == c.type) << t;
    }
}

// The dialog stores the type before it checks the baud rate: a refused
// entry then Cancel still leaves the new type, and the menu follows it.
TEST_F(ScopeMenuTest, CommSetupCancelledAfterARefusedEntryStillSetsTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Choose(kScopeMeadeLx200);
    QueueDialogStep([](QDialog& d) {
        d.findChild<QComboBox*>(QStringLiteral("3600"))->setCurrentIndex(kScopeFileInterface);
        d.findChild<QLineEdit*>(QStringLiteral("3501"))->setText(QStringLiteral("fast"));
        EXPECT_NE(static_cast<CCommSetupDlg&>(d).OnOK(), static_cast<int32_t>(kDialogOk));
        return static_cast<int32_t>(kDialogCancel);
    });
    ASSERT_TRUE(Send(kCommSetup));
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Invalid value for baud rate.");
    EXPECT_EQ(GlobalParams.scopeType, kScopeFileInterface);
    EXPECT_TRUE(Enabled(kShowScopeField));
    EXPECT_FALSE(Enabled(kConnect));
    EXPECT_TRUE(frame_->registry()->IsChecked(kCmdScopeTypeItems[kScopeFileInterface]));
}

// The file interface chosen in Connect's own form has nothing to connect:
// no "not available" message, no port, and the menu of the file interface.
TEST_F(ScopeMenuTest, FileInterfaceChosenInTheConnectFormIsSelectedQuietly)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Choose(kScopeMeadeLx200);
    FakeSerialTransport::PrepareNext(nullptr);
    QueueDialogStep([](QDialog& d) {
        d.findChild<QComboBox*>(QStringLiteral("3600"))->setCurrentIndex(kScopeFileInterface);
        return static_cast<CCommSetupDlg&>(d).OnOK();
    });
    ASSERT_TRUE(Send(kConnect));
    EXPECT_TRUE(MessagesShown().empty()) << (MessagesShown().empty() ? "" : MessagesShown()[0]);
    EXPECT_EQ(g_scopeLinked, 0);
    EXPECT_EQ(g_scopeLinkBusy, 0);
    EXPECT_EQ(FakeSerialTransport::Latest(), nullptr);
    EXPECT_TRUE(Enabled(kShowScopeField));
    EXPECT_TRUE(Enabled(kSlewToObject));
    EXPECT_FALSE(Enabled(kConnect));
    EXPECT_TRUE(frame_->registry()->IsChecked(kCmdScopeTypeItems[kScopeFileInterface]));
}

// After the link ends Disconnect stays usable, and the goto items go grey.
TEST_F(ScopeMenuTest, DisconnectStaysEnabledAfterTheLinkEnds)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    Choose(kScopeMeadeLx200);
    PrepareSim(SimDevice::kLx200);
    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_FALSE(Enabled(kConnect));
    EXPECT_TRUE(Enabled(kSlewToObject));
    ASSERT_TRUE(Send(kDisconnect));
    EXPECT_EQ(g_scopeLinked, 0);
    EXPECT_TRUE(Enabled(kDisconnect));
    EXPECT_TRUE(Enabled(kConnect));
    EXPECT_FALSE(Enabled(kSlewToObject));
    EXPECT_FALSE(Enabled(kShowScopeField));
    ASSERT_TRUE(Send(kDisconnect)) << "Disconnect while not connected";
}

// Set Location moves the sky under the chart: the marker's lock must not
// take the chart back.
TEST_F(ScopeMenuTest, SetLocationMarksTheChartMovedForTheTelescope)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    g_chartMovedForScope = 0;
    QueueDialogStep([](QDialog& d) { return static_cast<CSetLocationDlg&>(d).OnOK(); });
    ASSERT_TRUE(Send(kSetLocation));
    EXPECT_EQ(g_chartMovedForScope, 1);
}

// Switching to the computer clock from Connect's static-time warning
// recomputes the comets for the new time as well as the planets.
TEST_F(ScopeMenuTest, ComputerClockChosenAtConnectRecomputesTheComets)
{
    CometElements e;
    std::snprintf(e.name, sizeof e.name, "%s", "Test comet");
    std::snprintf(e.designation, sizeof e.designation, "%s", "C/2020 T1");
    e.perihelionYear = 2020;
    e.perihelionMonth = 7;
    e.perihelionDay = 3.5f;
    e.q = 0.3;
    e.e = 0.999;
    e.omega = 37.0;
    e.node = 61.0;
    e.i = 128.9;
    e.g = 6.0f;
    e.k = 4.0f;
    std::string line;
    ASSERT_EQ(FormatCometLine(e, nullptr, &line), kCometWriteOk);
    ASSERT_TRUE(WriteCometFileLines({line}));
    ViewParams.usePcClock = 0;
    ViewParams.chartJd = 2451545.0;   // a fixed date: 2000 January 1.5
    ViewParams.siteLatitude = 89.9;
    ASSERT_EQ(WriteViewFile("default.ovi", 0), kViewOk);
    ResetGlobalsForTest();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_EQ(ViewParams.usePcClock, 0);
    ASSERT_FALSE(g_cometTable.empty());
    EXPECT_NEAR(g_cometTable[0].jd, 2451545.0, 1e-6);

    Choose(kScopeMeadeLx200);
    PrepareSim(SimDevice::kLx200);
    QueueDialogStep([](QDialog& d) { return static_cast<CStaticTimeWarningDlg&>(d).OnClose(); });
    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_EQ(ViewParams.usePcClock, 1);
    ASSERT_FALSE(g_cometTable.empty());
    EXPECT_NEAR(g_cometTable[0].jd, ViewParams.chartJd, 1.0 / 1440.0);
}

// Select Eyepiece holds the telescope poll off while its dialog runs.
TEST_F(ScopeMenuTest, SelectEyepieceHoldsThePollWhileItsDialogRuns)
{
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    int32_t busyDuring = -1;
    QueueDialogStep([&busyDuring](QDialog&) {
        busyDuring = g_scopeLinkBusy;
        return static_cast<int32_t>(kDialogCancel);
    });
    ASSERT_TRUE(Send(kSelectEyepiece));
    EXPECT_EQ(busyDuring, 1);
    EXPECT_EQ(g_scopeLinkBusy, 0);
}

} // namespace
