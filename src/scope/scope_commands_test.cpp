/*
 * Drives the Scope menu handlers and dialogs with a fake serial port and a simulated mount in
 * place of hardware. A connection test prepares the responder for the next port, picks an
 * interface, connects, and then checks global settings, shown messages and the simulator's state.
 * A dialog test builds the dialog, calls OnInitDialog, fills controls by number and calls OnOK
 * directly. Results land in globals, so a loop has to clear messages or close the link before its
 * next case.
 */
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdio>
#include <map>

#include "platform/modal_dialogs.h"
#include "platform/program_folder.h"
#include "scope/encoders.h"
#include "scope/lx200.h"
#include "scope/scope_commands.h"
#include "scope/scope_dialogs.h"
#include "scope_test_support.h"
#include "settings/chart_state.h"
#include "settings/init_hooks.h"
#include "settings/view_params.h"

namespace {

// Starts each test with the PC clock in use, a confirmed Comm Setup and an empty dialog script, so
// that OnConnect goes straight to the port unless a test changes that.
class ScopeCommandsTest : public ScopeFixture {
protected:
    void SetUp() override
    {
        ScopeFixture::SetUp();
        ClearDialogScript();
        ViewParams.usePcClock = 1;
        g_commSetupDone = 1;   // as if Comm Setup had been confirmed
    }
    void TearDown() override
    {
        ClearDialogScript();
        ScopeFixture::TearDown();
    }
    // Connects the chosen type to a simulator that starts in the given format.
    void ConnectSim(int32_t type, SimDevice device, bool longFormat, bool stuckShort)
    {
        // The responder has to be in place before OnConnect opens the port, and the format flags
        // before the handshake reads them.
        FakeSerialTransport::PrepareNext(SimResponder(device));
        sim_->longFormat = longFormat;
        sim_->stuckShort = stuckShort;
        OnScopeInterface(type);
        // Set after the interface is chosen, because the flag belongs to the type chosen last; at
        // 0 OnConnect would run Comm Setup first.
        g_commSetupDone = 1;
        OnConnect();
    }
};

template <class T>
T* Child(QDialog& d, int32_t id)
{
    // Controls carry their number as object name, so 3501 is found as "3501". The result is null
    // when the number or the widget class T does not match, and the tests use it unchecked.
    return d.findChild<T*>(QString::number(id));
}

TEST_F(ScopeCommandsTest, HandshakeLearnsTheFormat)
{
    // Reply lengths count the closing '#': 07:15:00# is 9 and -33*30:00# is 10 in the long format,
    // 07:15.0# is 8 and -33*30# is 7 in the short one.
    struct Case {
        const char* what;
        bool longFormat, stuckShort;
        int32_t highPrecision, raLength, decLength;   // source: the LX200 reply lengths, '#' included
    } cases[] = {
        {"long", true, false, 1, 9, 10},
        {"short, switched by #:U#", false, false, 1, 9, 10},
        {"short and staying short", false, true, 0, 8, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConnectSim(kScopeMeadeLx200, SimDevice::kLx200, c.longFormat, c.stuckShort);
        ASSERT_EQ(g_scopeLinked, 1);
        EXPECT_EQ(GlobalParams.handControl.highPrecision, c.highPrecision);
        EXPECT_EQ(GlobalParams.handControl.raReplyLength, c.raLength);
        EXPECT_EQ(GlobalParams.handControl.decReplyLength, c.decLength);
        EXPECT_TRUE(MessagesShown().empty());
        // The position reads in the learnt format.
        sim_->raHours = 7.25;
        sim_->decDegrees = -33.5;
        ASSERT_EQ(GetScopeRaDec(1), kScopeOk);
        // 7.25 hours is 26100 seconds of time and -33.5 degrees is -120600 arc seconds; the 60
        // allowed in declination is one arc minute, the step of the short format.
        EXPECT_NEAR(g_scopeRa, 7.25 * 3600, 3.0);
        EXPECT_NEAR(g_scopeDec, -33.5 * 3600, 60);
        // The link must be closed before the next case, since connecting over an open one only
        // reports a port in use.
        OnDisconnect();
    }
}

TEST_F(ScopeCommandsTest, SilentMountFailsTheHandshakeAndClosesTheLink)
{
    // With a null responder nothing answers the handshake, so OnConnect has to give up by itself,
    // show one message and leave the link closed.
    FakeSerialTransport::PrepareNext(nullptr);
    OnScopeInterface(kScopeMeadeLx200);
    g_commSetupDone = 1;
    OnConnect();
    EXPECT_EQ(g_scopeLinked, 0);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Communication error, code 21.");
}

TEST_F(ScopeCommandsTest, ConnectWhileConnectedChangesNothing)
{
    ConnectSim(kScopeMeadeLx200, SimDevice::kLx200, true, false);
    ASSERT_EQ(g_scopeLinked, 1);
    // The transport opened last is remembered; if OnConnect made a second port, Latest would
    // return another pointer.
    FakeSerialTransport* port = FakeSerialTransport::Latest();
    OnConnect();
    EXPECT_EQ(FakeSerialTransport::Latest(), port);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0].rfind("The serial port is already in use.", 0), 0u);
}

TEST_F(ScopeCommandsTest, SlewToObjectSendsTheChartCentre)
{
    for (SimDevice device : {SimDevice::kLx200, SimDevice::kAstroPhysics}) {
        const int32_t type = device == SimDevice::kLx200 ? kScopeMeadeLx200 : kScopeAstroPhysics;
        ConnectSim(type, device, device == SimDevice::kLx200, false);   // the GTO starts short
        ASSERT_EQ(g_scopeLinked, 1);
        ViewParams.siteLatitude = 89.9;   // at the pole every northern target is up
        // 3h30m is 12600 seconds of time, or 3.5 hours at the mount; 45 degrees 15 minutes is
        // 162900 arc seconds, or 45.25 degrees.
        g_chartCentreRaPrev = 3 * 3600.0f + 30 * 60.0f;
        g_lastCentreDec = 45 * 3600 + 15 * 60;
        OnSlewToObject();
        EXPECT_TRUE(MessagesShown().empty()) << (MessagesShown().empty() ? "" : MessagesShown()[0]);
        EXPECT_TRUE(sim_->slewing);
        EXPECT_NEAR(sim_->targetRaHours, 3.5, 1e-6);
        EXPECT_NEAR(sim_->targetDecDegrees, 45.25, 1e-6);
        OnDisconnect();
    }
}

TEST_F(ScopeCommandsTest, CommSetupStoresFieldsInOrderAndChecksThem)
{
    struct Case {
        const char* baud;
        const char* dataBits;
        bool closes;
        int32_t storedBaud, storedBits;
        const char* message;   // source: the Comm Setup dialog's checks
    } cases[] = {
        {"19200", "7", true, 19200, 7, nullptr},
        {"-9600", "8", false, 0, 8, "Invalid value for baud rate."},
        {"4800", "x", false, 4800, 0, "Invalid value for data bits."},
    };
    for (const Case& c : cases) {
        ClearMessageScript();
        // Restored for each case: the bad baud rate stops OnOK before it reaches the data bits, so
        // the 8 expected there is this value left untouched.
        g_scopeDeviceSettings[1].dataBits = 8;
        CCommSetupDlg dialog(false);
        dialog.OnInitDialog();
        Child<QComboBox>(dialog, 3600)->setCurrentIndex(1);
        // Index 2 is port 3. The port is chosen before the path is typed, because a port change
        // refills the path field with the stored path.
        Child<QComboBox>(dialog, 3500)->setCurrentIndex(2);
        Child<QLineEdit>(dialog, 3502)->setText(QStringLiteral("/tmp/scope-pty"));
        Child<QLineEdit>(dialog, 3501)->setText(QString::fromLatin1(c.baud));
        Child<QLineEdit>(dialog, 3506)->setText(QString::fromLatin1(c.dataBits));
        Child<QRadioButton>(dialog, 3532)->setChecked(true);
        const int32_t result = dialog.OnOK();
        EXPECT_EQ(result == kDialogOk, c.closes) << c.baud;
        EXPECT_EQ(GlobalParams.scopeType, 1) << "stored before the checks";
        EXPECT_EQ(g_scopeDeviceSettings[1].portNumber, 3);
        EXPECT_EQ(g_scopeDeviceSettings[1].baudRate, c.storedBaud);
        EXPECT_EQ(g_scopeDeviceSettings[1].dataBits, c.storedBits);
        EXPECT_EQ(SerialDevicePath(3), "/tmp/scope-pty");
        if (c.closes) {
            EXPECT_EQ(g_scopeDeviceSettings[1].parity, 2);
            EXPECT_TRUE(MessagesShown().empty());
        } else {
            ASSERT_EQ(MessagesShown().size(), 1u);
            EXPECT_EQ(MessagesShown()[0], c.message);
        }
    }
}

TEST_F(ScopeCommandsTest, ConnectRunsCommSetupFirstAndCancelStops)
{
    g_commSetupDone = 0;
    GlobalParams.scopeType = kScopeMeadeLx200;
    // The step stands in for the user: it checks that the connecting form of Comm Setup came up,
    // then cancels it.
    QueueDialogStep([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Connect To Scope"));
        return static_cast<int32_t>(kDialogCancel);
    });
    OnConnect();
    EXPECT_EQ(g_scopeLinked, 0);
    EXPECT_EQ(g_scopeLinkBusy, 0);
    EXPECT_EQ(FakeSerialTransport::Latest(), nullptr) << "no port was opened";
}

TEST_F(ScopeCommandsTest, LinkLostDialogThenClose)
{
    ConnectSim(kScopeMeadeLx200, SimDevice::kLx200, true, false);
    ASSERT_EQ(g_scopeLinked, 1);
    QueueDialogStep([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Terminating Telescope Link"));
        return static_cast<int32_t>(kDialogOk);
    });
    // The dialog only informs; the link stays up until CloseScopeLink, which must not bring up a
    // second dialog.
    ShowTerminatingLinkDialog();
    CloseScopeLink();
    EXPECT_EQ(g_scopeLinked, 0);
    EXPECT_EQ(DialogsRun().size(), 1u);
}

} // namespace

namespace {

TEST_F(ScopeCommandsTest, OptionsDialogChecksDiameterAndRadius)
{
    // Half of the smaller side, 300 pixels, becomes the largest diameter allowed, which is why 301
    // fails.
    g_chartWidthPx = 800;
    g_chartHeightPx = 600;
    struct Case {
        const char* diameter;
        bool arcmin;
        const char* radius;
        const char* message;   // source: the Options dialog's checks; nullptr closes
    } cases[] = {
        {"0.5", false, "5", "Value is out of range."},   // half a pixel
        {"0.5", true, "5", nullptr},                     // half an arc minute
        {"301", false, "5", "Value is out of range."},   // above half the chart height
        {"abc", false, "5", "Invalid value."},
        {"20", false, "41", "Value is out of range."},
        {"20", false, "12.5", nullptr},
    };
    for (const Case& c : cases) {
        ClearMessageScript();
        CScopeOptionsDlg dialog(kScopeMeadeLx200, false);
        dialog.OnInitDialog();
        Child<QLineEdit>(dialog, 3520)->setText(QString::fromLatin1(c.diameter));
        Child<QRadioButton>(dialog, c.arcmin ? 3522 : 3521)->setChecked(true);
        Child<QLineEdit>(dialog, 3530)->setText(QString::fromLatin1(c.radius));
        // The tick is stored whether or not the box is greyed, so the test need not tick Show
        // Field Marker first.
        Child<QAbstractButton>(dialog, 3508)->setChecked(true);
        Child<QRadioButton>(dialog, 3600)->setChecked(true);
        const int32_t result = dialog.OnOK();
        if (c.message == nullptr) {
            EXPECT_EQ(result, kDialogOk) << c.diameter << " " << c.radius;
            EXPECT_EQ(GlobalParams.scopeLockField, 1);
            EXPECT_EQ(g_scopeDeviceSettings[kScopeMeadeLx200].option40, 0);
        } else {
            EXPECT_EQ(result, kScopeDialogStaysOpen) << c.diameter << " " << c.radius;
            ASSERT_EQ(MessagesShown().size(), 1u);
            EXPECT_EQ(MessagesShown()[0], c.message);
        }
    }
    // Comes from the last case; the refused 41 was not stored.
    EXPECT_FLOAT_EQ(GlobalParams.localSyncRadius, 12.5f);
}

TEST_F(ScopeCommandsTest, RawEncoderReadoutIsOffForTheCarriageReturnTypes)
{
    for (int32_t type : {kScopeTangent, kScopeSkyCommander}) {
        CScopeOptionsDlg dialog(type, true);
        dialog.OnInitDialog();
        EXPECT_EQ(Child<QRadioButton>(dialog, 3504)->isEnabled(), type == kScopeTangent) << type;
    }
}

TEST_F(ScopeCommandsTest, FileInterfaceNeedsNoLink)
{
    // Static so that the captureless lambda can reach it, and cleared because it outlives the test
    // body.
    static std::map<int32_t, int32_t> enabled;
    enabled.clear();
    g_initHooks.enableMenuItem = [](int32_t id, int32_t on) { enabled[id] = on; };
    OnScopeInterface(kScopeFileInterface);
    // Show Scope Field and Slew To Object on, Connect and Disconnect off.
    EXPECT_EQ(enabled[32869], 1);
    EXPECT_EQ(enabled[33220], 1);
    EXPECT_EQ(enabled[33106], 0);
    EXPECT_EQ(enabled[32884], 0);
    OnConnect();
    EXPECT_EQ(g_scopeLinked, 0);
    EXPECT_TRUE(MessagesShown().empty());
    g_chartCentreRaPrev = 0.0f;
    // 324000 arc seconds is 90 * 3600, which the file must show as 90 degrees.
    g_lastCentreDec = 324000;
    OnSlewToObject();
    std::FILE* f = std::fopen((ProgramFolder() + "/slew.dat").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char text[64] = {};
    EXPECT_GT(std::fread(text, 1, sizeof text - 1, f), 0u);
    std::fclose(f);
    EXPECT_STREQ(text, "R 0.000000\nD 90.000000\n");
    std::remove((ProgramFolder() + "/slew.dat").c_str());
    // Another interface takes the buttons back.
    OnScopeInterface(kScopeMicroGuider);
    EXPECT_EQ(enabled[33106], 1);
    EXPECT_EQ(enabled[33220], 0);
    g_initHooks.enableMenuItem = nullptr;
}

TEST_F(ScopeCommandsTest, MicroGuiderConnectSendsItsResolution)
{
    std::vector<std::string> written;
    FakeSerialTransport::PrepareNext([&](FakeSerialTransport& port, const std::string& w) {
        written.push_back(w);
        if (w[0] == 'R')
            port.Deliver("R", 5);
    });
    GlobalParams.encoderResRa = 8192;
    GlobalParams.encoderResDec = 4000;
    OnScopeInterface(kScopeMicroGuider);
    g_commSetupDone = 1;
    OnConnect();
    ASSERT_EQ(g_scopeLinked, 1);
    ASSERT_FALSE(written.empty());
    // Both resolutions go out padded to five digits, RA first, with a tab between and a carriage
    // return at the end.
    EXPECT_EQ(written[0], "R08192\t04000\r");
    EXPECT_EQ(g_scopeAligned, 0);   // an encoder box waits for its alignment
    // 8192 counts per turn make 360 / 8192, about 0.0439 degrees per count.
    EXPECT_DOUBLE_EQ(g_encoderDegPerCountA, 360.0 / 8192);
}

} // namespace
