// The whole link on a real pseudo-terminal: the simulator runs under socat,
// the program side uses the Qt transport and the real clock. Skipped when
// socat is not installed.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/modal_dialogs.h"
#include "platform/tick_count.h"
#include "scope/alignment.h"
#include "scope/encoders.h"
#include "scope/file_interface.h"
#include "scope/lx200.h"
#include "scope/readout_window.h"
#include "scope/scope_commands.h"
#include "scope/scope_dialogs.h"
#include "scope_test_support.h"
#include "settings/chart_state.h"
#include "settings/view_params.h"

namespace {

// Fixture that runs the link in real time, so these tests take real seconds. A test calls
// StartSim, sets its options, connects through OnScopeInterface and OnConnect or starts an upload,
// and then drives the polling itself with Poll, which stands in for the idle handler.
class ScopePtyTest : public ScopeFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first so that the lines below have the last word: Poll needs a
        // tick count that runs by itself, and the null factory leaves the link to the real
        // transport.
        ScopeFixture::SetUp();
        RemoveVirtualClock();
        SetSerialTransportFactoryForTest(nullptr);
        ViewParams.usePcClock = 1;
        ClearDialogScript();
    }
    void TearDown() override
    {
        // The link closes while the simulator still holds the other end of the pty; then socat is
        // asked to end, with at most two seconds of waiting.
        CloseScopeLink();
        if (socat_.state() != QProcess::NotRunning) {
            socat_.terminate();
            socat_.waitForFinished(2000);
        }
        ClearDialogScript();
        ScopeFixture::TearDown();
        InstallVirtualClock(0);   // the fixture's teardown removes it again
        RemoveVirtualClock();
    }

    // Starts the simulator on a pty and points serial port 1 at it.
    bool StartSim(const QStringList& simArgs)
    {
        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        // A false result makes the calling test skip itself instead of failing.
        if (socat.isEmpty() || !dir_.isValid())
            return false;
        const QString link = dir_.filePath(QStringLiteral("scope0"));
        // socat splits the EXEC text at spaces, so neither the simulator path nor an argument may
        // contain one. The pty is raw and without echo, so that command bytes pass unchanged and
        // do not come back as replies.
        QString exec = QStringLiteral("EXEC:") + QStringLiteral(SCOPESIM_PATH);
        for (const QString& a : simArgs)
            exec += QLatin1Char(' ') + a;
        socat_.start(socat, {QStringLiteral("pty,raw,echo=0,link=") + link, exec});
        // socat makes the link some time after it starts, so its name is looked for up to 300
        // times, 10 ms apart, about 3 s in all.
        for (int i = 0; i < 300 && !QFileInfo::exists(link); ++i)
            QThread::msleep(10);
        if (!QFileInfo::exists(link))
            return false;
        EXPECT_TRUE(WriteSerialDevicePath(1, link.toStdString()));
        // Every device type gets port 1, so a test can choose its mount afterwards without setting
        // a port.
        for (int32_t type = 0; type < kScopeDeviceTypes; ++type)
            g_scopeDeviceSettings[type].portNumber = 1;
        return true;
    }

    struct Figures {
        int cycles = 0;
        double longestStepMs = 0.0;
    };

    // The idle handler's poll for ms of real time, idle calls 1 ms apart.
    Figures Poll(uint32_t ms)
    {
        Figures f;
        const uint32_t start = GetTickCount();
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps. A closed
        // link also ends the loop, so ms is an upper limit.
        while (GetTickCount() - start < ms && g_scopeLinked != 0) {
            QThread::msleep(1);
            // While g_scopePollLastTick stays put after the interval has passed, further steps
            // follow about 1 ms apart, until one of them moves it and the wait starts again.
            if (ScopePollWanted() == 0 || GetTickCount() - g_scopePollLastTick < g_scopePollIntervalMs)
                continue;
            const uint32_t before = g_scopePollLastTick;
            const auto t0 = std::chrono::steady_clock::now();
            const int32_t failed = StepScopePoll();
            const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            f.longestStepMs = std::max(f.longestStepMs, took);
            // A step that leaves g_scopePollLastTick alone is only part of a cycle. One that moves
            // it counts when it succeeded and no failures are standing.
            if (failed == 0 && g_scopePollLastTick != before && g_scopePollFailures == 0)
                ++f.cycles;
            // At the eleventh failure the dialog runs first and the link closes after it, which
            // clears g_scopeLinked and ends the loop.
            if (failed == 1 && g_scopePollFailures > 10) {
                ShowTerminatingLinkDialog();
                CloseScopeLink();
            }
        }
        return f;
    }

    QTemporaryDir dir_;
    // Members are destroyed in reverse order, so the process goes before the directory that holds
    // its link.
    QProcess socat_;
};

TEST_F(ScopePtyTest, ConnectFollowSlewAndLoseTheLink)
{
    if (!StartSim({QStringLiteral("--device"), QStringLiteral("lx200")}))
        GTEST_SKIP() << "socat or the simulator is not available";
    OnScopeInterface(kScopeMeadeLx200);
    g_commSetupDone = 1;
    OnConnect();
    ASSERT_EQ(g_scopeLinked, 1) << (MessagesShown().empty() ? "" : MessagesShown()[0]);
    EXPECT_EQ(GlobalParams.handControl.highPrecision, 1);

    for (int32_t code : {0, 1}) {
        // The steps are set up again after each change of option40, so that the round runs at the
        // interval belonging to that setting.
        g_scopeDeviceSettings[kScopeMeadeLx200].option40 = code;
        SetupScopePollSteps(kScopeMeadeLx200);
        const Figures f = Poll(3000);
        std::printf("poll interval %u ms: %.1f cycles/s, longest step %.2f ms\n", g_scopePollIntervalMs,
                    f.cycles / 3.0, f.longestStepMs);
        EXPECT_GT(f.cycles, 3);
        EXPECT_EQ(g_scopePollFailures, 0);
    }
    // The simulator starts at 5h30m, +20 degrees.
    EXPECT_NEAR(g_scopeRa, 5.5 * 3600, 2.0);
    EXPECT_NEAR(g_scopeDec, 20 * 3600, 2);

    ViewParams.siteLatitude = 89.9;
    // The target has the RA the mount already holds, 5.5 h or 19800 s, and a declination of +24
    // degrees, so only the declination has to move.
    g_chartCentreRaPrev = 5.5f * 3600.0f;
    g_lastCentreDec = 24 * 3600;
    SlewGotoScope();
    EXPECT_TRUE(MessagesShown().empty());
    (void)Poll(2500);   // 4 degrees at 4 degrees a second
    EXPECT_NEAR(g_scopeDec, 24 * 3600, 2);
}

TEST_F(ScopePtyTest, SilentMountEndsTheLink)
{
    if (!StartSim({QStringLiteral("--device"), QStringLiteral("lx200"), QStringLiteral("--fault"),
                   QStringLiteral("silent-later")}))
        GTEST_SKIP() << "socat or the simulator is not available";
    OnScopeInterface(kScopeMeadeLx200);
    g_commSetupDone = 1;
    OnConnect();
    ASSERT_EQ(g_scopeLinked, 1);
    // The answer is queued before polling because the dialog runs inside Poll, where the test
    // cannot reply to it.
    QueueDialogStep([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Terminating Telescope Link"));
        return static_cast<int32_t>(kDialogOk);
    });
    g_scopeDeviceSettings[kScopeMeadeLx200].option40 = 0;   // poll every 100 ms
    SetupScopePollSteps(kScopeMeadeLx200);
    (void)Poll(20000);
    // The 20 s are a ceiling, since the closed link ends Poll early. One recorded dialog shows
    // that the user is told just once.
    EXPECT_EQ(g_scopeLinked, 0);
    EXPECT_EQ(DialogsRun().size(), 1u);
}

TEST_F(ScopePtyTest, EncoderBoxPollsRawCountsIntoItsReadout)
{
    // The simulated box starts vertical at 6h, +90 degrees: counts 1000 -
    // 2000 (90 degrees of 360) and 0 - 2000 (the pole) of 4000; the RA axis
    // turns by less than a count meanwhile.
    if (!StartSim({QStringLiteral("--device"), QStringLiteral("tangent")}))
        GTEST_SKIP() << "socat or the simulator is not available";
    OnScopeInterface(kScopeTangent);
    g_commSetupDone = 1;
    g_scopeDeviceSettings[kScopeTangent].openReadoutOnConnect = 1;
    OnConnect();
    ASSERT_EQ(g_scopeLinked, 1) << (MessagesShown().empty() ? "" : MessagesShown()[0]);
    // No star alignment has been made yet, which is why the readout text below is in counts and
    // not in degrees.
    EXPECT_EQ(g_scopeAligned, 0);
    ASSERT_NE(g_encoderWin, nullptr);
    const Figures f = Poll(1500);
    EXPECT_GT(f.cycles, 3);
    EXPECT_NEAR(g_encoderRawA, -1000, 1);
    EXPECT_EQ(g_encoderRawB, -2000);
    const ReadoutLines lines = FormatReadout(CurrentReadoutValues());
    EXPECT_EQ(lines.second, "alt -2000 counts");
    OnDisconnect();
    EXPECT_EQ(g_encoderWin, nullptr);
}

TEST_F(ScopePtyTest, EncoderBoxFollowsItsPlaceFileWhilePolled)
{
    // A person aligning by hand rewrites the place file while the program
    // polls; the box answers with the new place's counts from then on.
    const std::string place = dir_.filePath(QStringLiteral("place.txt")).toStdString();
    // Closing the file puts the whole text out before the next poll. A failed ASSERT in here
    // leaves only the lambda, not the test.
    auto pointAt = [&](const char* text) {
        std::FILE* f = std::fopen(place.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    };
    pointAt("6/90\n");
    if (!StartSim({QStringLiteral("--device"), QStringLiteral("tangent"), QStringLiteral("--point-file"),
                   QString::fromStdString(place)}))
        GTEST_SKIP() << "socat or the simulator is not available";
    OnScopeInterface(kScopeTangent);
    g_commSetupDone = 1;
    g_scopeDeviceSettings[kScopeTangent].openReadoutOnConnect = 1;
    OnConnect();
    ASSERT_EQ(g_scopeLinked, 1);
    (void)Poll(600);
    EXPECT_NEAR(g_encoderRawA, -1000, 1);
    EXPECT_EQ(g_encoderRawB, -2000);
    // Vega, 18.6156 h +38.78: 279.23 and 51.22 degrees of 360 from the
    // counts' zero, less half the 4000 steps.
    pointAt("18.615639/38.783611\n");
    (void)Poll(600);
    // In RA, 279.23 / 360 x 4000 = 3102.6, less 2000 gives 1102.6. In declination, 51.22 / 360 x
    // 4000 = 569.1, less 2000 gives -1430.9.
    EXPECT_NEAR(g_encoderRawA, 1103, 1);
    EXPECT_EQ(g_encoderRawB, -1431);
    // A file without a place leaves the box where it is.
    pointAt("Vega\n");
    (void)Poll(600);
    EXPECT_NEAR(g_encoderRawA, 1103, 1);
    EXPECT_EQ(g_encoderRawB, -1431);
}

TEST_F(ScopePtyTest, SkyCommanderUploadStopsAtFiftyNine)
{
    if (!StartSim({QStringLiteral("--device"), QStringLiteral("skycmdr")}))
        GTEST_SKIP() << "socat or the simulator is not available";
    const std::string list = dir_.filePath(QStringLiteral("list.obl")).toStdString();
    std::FILE* f = std::fopen(list.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Seventy records are eleven more than the upload takes. Each name is padded to 61 characters
    // so that the coordinates start in a fixed column.
    for (int i = 0; i < 70; ++i) {
        std::string line = "Object " + std::to_string(i);
        line.resize(61, ' ');
        char fields[32];
        std::snprintf(fields, sizeof fields, "%02d 10 00.0 +%02d 00 00  5.0 notes", i % 24, i % 80);
        line += fields;
        std::fprintf(f, "%s\r\n", line.c_str());
    }
    std::fclose(f);
    // Static storage lets the lambda below use the path without a capture.
    static std::string chosen;
    chosen = list;
    g_scopeHooks.chooseObservingListFile = [](char* path) {
        std::snprintf(path, 200, "%s", chosen.c_str());
        return int32_t{1};
    };
    // This probe never reports a cancel, so the upload runs on to its limit; the usual probe is
    // put back before the message is checked.
    g_uploadCancelProbe = [] { return kCancelNone; };
    OnScopeInterface(kScopeSkyCommander);
    EXPECT_EQ(UploadSkyCommanderObjects(), 59);
    g_uploadCancelProbe = ProbeForCancel;
    EXPECT_EQ(MessagesShown().back(), "Done.  59 objects loaded.");
    EXPECT_EQ(g_scopeLinked, 0);
}

TEST_F(ScopePtyTest, EncoderBoxAlignsOnTwoStars)
{
    // The box points at the pole (the initial position), Vega, Arcturus and
    // then Altair, one place per query.
    if (!StartSim({QStringLiteral("--device"), QStringLiteral("tangent"), QStringLiteral("--quiet-ms"),
                   QStringLiteral("0"), QStringLiteral("--point"), QStringLiteral("6/90"), QStringLiteral("--point"),
                   QStringLiteral("18.615639/38.783611"), QStringLiteral("--point"),
                   QStringLiteral("14.261028/19.1825"), QStringLiteral("--point"),
                   QStringLiteral("19.846389/8.868333")}))
        GTEST_SKIP() << "socat or the simulator is not available";
    std::FILE* f = std::fopen("align.lis", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("Vega                         18 36 56.3  +38 47  1\r\n"
               "Arcturus                     14 15 39.7  +19 10 57\r\n",
               f);
    std::fclose(f);
    OnScopeInterface(kScopeTangent);
    g_commSetupDone = 1;
    g_scopeDeviceSettings[kScopeTangent].openReadoutOnConnect = 0;
    GlobalParams.encoderMount = kMountEquatorialUndriven;
    OnConnect();
    ASSERT_EQ(g_scopeLinked, 1);
    // Each query uses up one of the simulator's places, so an extra one would pair a star with the
    // wrong counts.
    g_scopeLinkBusy = 1;   // no poll between the steps
    ASSERT_EQ(QueryEncoders(), kScopeOk);
    // The altitude reference is set while the counts of the pole are current, before the alignment
    // moves on to Vega and Arcturus.
    SetAltitudeZero(kInitialVertical, 90.0);
    GlobalParams.alignStars[0] = 0;
    GlobalParams.alignStars[1] = 1;
    ASSERT_EQ(RunStarAlignment(), 1) << MessagesShown().back();
    ASSERT_EQ(QueryEncoders(), kScopeOk);
    UpdateEncoderPosition();
    // Altair within one encoder step (324 arc seconds).
    EXPECT_NEAR(g_scopeDec, 8.868333 * 3600, 324);
    // One step is 1296000 / 4000 = 324 arc seconds, or 21.6 s of RA on the equator; dividing by
    // the cosine of the declination widens that to about 21.9 s.
    EXPECT_NEAR(g_scopeRa, 19.846389 * 3600, 324 / 15.0 / std::cos(8.87 * 3.14159265 / 180));
    g_scopeLinkBusy = 0;
    std::remove("align.lis");
}

} // namespace
