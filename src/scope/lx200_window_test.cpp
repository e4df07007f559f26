/*
 * Drives the control window and its dialogs against a simulated mount, then checks the commands
 * the mount received, the messages shown and the stored values. The window tests first call
 * Connect, which prepares the fake serial transport and opens the link together with the window.
 * Modal dialogs block their menu handler, so what happens inside them is queued with
 * QueueDialogStep before that handler is called. The Move dialog is modeless and is driven
 * directly through g_scopeMoveDlg. Refused input is checked through MessagesShown, which is
 * cleared between cases so that each count stands alone.
 */
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <cstdio>

#include "platform/modal_dialogs.h"
#include "scope/lx200_clock.h"
#include "scope/lx200_move.h"
#include "scope/lx200_site.h"
#include "scope/lx200_window.h"
#include "scope/scope_commands.h"
#include "scope_test_support.h"
#include "settings/view_params.h"
#include "testsupport/user_input.h"

namespace {

TEST(TrackingRate, StepsStayInsideTheAcceptedRange)
{
    // Both limits appear twice: once reached by a step and once as the start, where the step must
    // change nothing. 57.9 covers a step well inside the range.
    struct Case {
        float from;
        int32_t step;
        float expected;   // source: the accepted range 56.4 .. 60.1 Hz, steps of 0.1
    } cases[] = {
        {60.0f, +1, 60.1f}, {60.1f, +1, 60.1f},   // stored as a float, 60.1 must not pass "below 60.1"
        {56.5f, -1, 56.4f}, {56.4f, -1, 56.4f}, {57.9f, -1, 57.8f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(StepDriveFrequency(c.from, c.step), c.expected) << c.from << " " << c.step;
}

// Adds an empty dialog script, a connect helper and a menu reader to the scope fixture.
class ControlWindowTest : public ScopeFixture {
protected:
    void SetUp() override
    {
        ScopeFixture::SetUp();
        ClearDialogScript();
        ViewParams.usePcClock = 1;
    }
    void TearDown() override
    {
        // The script is cleared before the base fixture is torn down, the reverse of the order in
        // SetUp, so no queued step reaches the next test.
        ClearDialogScript();
        ScopeFixture::TearDown();
    }
    void Connect(int32_t type, SimDevice device)
    {
        // The responder has to be in place before OnConnect, which opens the link and talks to the
        // mount at once.
        FakeSerialTransport::PrepareNext(SimResponder(device));
        OnScopeInterface(type);
        // Set by hand, since the tests go through no communication setup before they connect.
        g_commSetupDone = 1;
        OnConnect();
    }
    static QStringList MenuTexts()
    {
        QStringList texts;
        // Needs an open window, so tests assert g_scopeControlWnd first. Submenu items are listed
        // one level deep with their menu in front, as in "Setup/Frequency".
        for (QAction* a : g_scopeControlWnd->findChild<QMenuBar*>()->actions()) {
            texts << a->text();
            if (a->menu() != nullptr)
                for (QAction* sub : a->menu()->actions())
                    texts << a->text() + QLatin1Char('/') + sub->text();
        }
        return texts;
    }
};

TEST_F(ControlWindowTest, OpensWithTheLinkAndClosesWithIt)
{
    Connect(kScopeMeadeLx200, SimDevice::kLx200);
    ASSERT_NE(g_scopeControlWnd, nullptr);
    EXPECT_EQ(g_scopeControlWnd->windowTitle(), QStringLiteral("LX200 Link"));
    EXPECT_TRUE(MenuTexts().contains(QStringLiteral("Setup/Frequency")));
    // Closing the link must destroy the window and clear its pointer, with no separate close by
    // the user.
    CloseScopeLink();
    EXPECT_EQ(g_scopeControlWnd, nullptr);
}

TEST_F(ControlWindowTest, AstroPhysicsHasNoFrequencyItem)
{
    Connect(kScopeAstroPhysics, SimDevice::kAstroPhysics);
    ASSERT_NE(g_scopeControlWnd, nullptr);
    EXPECT_EQ(g_scopeControlWnd->windowTitle(), QStringLiteral("A-P GTO Link"));
    // The Setup menu itself exists for this type, so the full path is checked and not the menu's
    // name.
    EXPECT_FALSE(MenuTexts().contains(QStringLiteral("Setup/Frequency")));
}

TEST_F(ControlWindowTest, FrequencyIsReadAndSent)
{
    Connect(kScopeMeadeLx200, SimDevice::kLx200);
    ASSERT_NE(g_scopeControlWnd, nullptr);
    // Queued before OnFrequency is called, because that call returns only after the dialog has
    // closed.
    QueueDialogStep([](QDialog& d) {
        // The cast holds because OnFrequency opens exactly this dialog type; a step queued for
        // another handler needs another cast.
        auto& dialog = static_cast<CTrackingRateDlg&>(d);
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("3500"))->text(), QStringLiteral("60.1"));
        // Takes 601 tenths to 600 and rewrites the edit as "60.0", which OnOK then reads back,
        // sends and stores.
        dialog.OnStep(-1);
        return dialog.OnOK();
    });
    g_scopeControlWnd->OnFrequency();
    // The first message, if there is one, is printed with the failure; the empty() test keeps
    // index 0 from being read on an empty list.
    EXPECT_TRUE(MessagesShown().empty()) << (MessagesShown().empty() ? "" : MessagesShown()[0]);
    EXPECT_FLOAT_EQ(GlobalParams.handControl.driveFrequency, 60.0f);
    // The simulator records commands without the leading "#:" and the closing "#".
    EXPECT_EQ(sim_->commands.back(), "ST 60.0");
}

} // namespace


namespace {

// Reads "h m s" and "sd m s" as the shell's reader would for plain input.
int ReadPlain(QWidget* dialog, int32_t raControl, int32_t decControl, float* h, float* m, float* s, float* dd,
              float* dm, float* ds, int* sign)
{
    // Installed as the hook that reads the coordinate edits. It returns 1 on success and 0 unless
    // both texts hold three numbers. The sign is taken from the text and dd is made positive: "-05
    // 00 00" gives sign -1 and degrees 5.
    const QString ra = dialog->findChild<QLineEdit*>(QString::number(raControl))->text();
    const QString dec = dialog->findChild<QLineEdit*>(QString::number(decControl))->text();
    if (std::sscanf(ra.toLatin1().constData(), "%f %f %f", h, m, s) != 3)
        return 0;
    if (std::sscanf(dec.toLatin1().constData(), "%f %f %f", dd, dm, ds) != 3)
        return 0;
    *sign = dec.trimmed().startsWith(QLatin1Char('-')) ? -1 : 1;
    *dd = std::fabs(*dd);
    return 1;
}

TEST_F(ControlWindowTest, MoveDialogStopsBeforeStartingAnotherDirection)
{
    Connect(kScopeMeadeLx200, SimDevice::kLx200);
    ASSERT_NE(g_scopeControlWnd, nullptr);
    // The dialog is modeless, so OnMove returns with it open and no dialog step is needed.
    g_scopeControlWnd->OnMove();
    ASSERT_NE(g_scopeMoveDlg, nullptr);
    // Set before the press, so that the start position recorded by the move can be told from a
    // leftover value.
    g_scopeRa = 1000.0f;
    g_scopeMoveDlg->OnDirection(1);   // north
    EXPECT_EQ(sim_->moving, 'n');
    EXPECT_EQ(g_scopeMoving, 1);
    EXPECT_FLOAT_EQ(g_scopeMoveStartRa, 1000.0f) << "the move starts where the telescope is";
    // A second direction while one is running stops the mount and starts nothing, so going west
    // would take another press. The three checks below cover the mount, the global flag and the
    // dialog's own state.
    g_scopeMoveDlg->OnDirection(4);   // west while moving north: only stops
    EXPECT_EQ(sim_->moving, 0);
    EXPECT_EQ(g_scopeMoving, 0);
    EXPECT_EQ(g_scopeMoveDlg->direction(), 0);
}

TEST_F(ControlWindowTest, MoveDialogSlewsAndSyncsToTypedCoordinates)
{
    // The hook supplies the parsed coordinates, so it has to be set before the slew and the sync
    // are called.
    g_scopeHooks.readRaDecControls = ReadPlain;
    Connect(kScopeMeadeLx200, SimDevice::kLx200);
    ASSERT_NE(g_scopeControlWnd, nullptr);
    g_scopeControlWnd->OnMove();
    ASSERT_NE(g_scopeMoveDlg, nullptr);
    // This close to the pole, a target at declination 45.5 stays about 45 degrees high at any
    // hour, so the outcome does not depend on when the test runs.
    ViewParams.siteLatitude = 89.9;
    WriteScopeMovePosition("10 20 30", "+45 30 00");
    g_scopeMoveDlg->OnSlewToCoordinates();
    EXPECT_TRUE(MessagesShown().empty()) << (MessagesShown().empty() ? "" : MessagesShown()[0]);
    EXPECT_TRUE(sim_->slewing);
    // 10h 20m 30s is 10.341667 hours, and +45 30 00 is 45.5 degrees.
    EXPECT_NEAR(sim_->targetRaHours, 10 + 20 / 60.0 + 30 / 3600.0, 1e-6);
    EXPECT_NEAR(sim_->targetDecDegrees, 45.5, 1e-6);

    // The right ascension is good here, so the one message must be about Dec: -95 lies beyond the
    // pole.
    WriteScopeMovePosition("01 00 00", "-95 00 00");
    g_scopeMoveDlg->OnSynchronize();
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Invalid value for Dec.");
    // Without this the refusal above would still be in the list, and the next count would be 2.
    ClearMessageScript();
    WriteScopeMovePosition("01 00 00", "-05 00 00");
    g_scopeMoveDlg->OnSynchronize();
    ASSERT_EQ(MessagesShown().size(), 1u);
    // rfind with position 0 tests for a prefix; the mount's own reply follows it and is not
    // compared.
    EXPECT_EQ(MessagesShown()[0].rfind("Telescope response: <", 0), 0u);
    EXPECT_NEAR(sim_->decDegrees, -5.0, 1e-6) << "the mount took the typed position";
}

} // namespace

namespace {

TEST(Lx200Site, LatitudeCommandsKeepTheSign)
{
    // The first row is the critical one: its degrees are 0, so the minus can come from the south
    // flag alone. The last row adds the seconds of the AstroPhysics form.
    struct Case {
        bool south;
        int32_t d, m, s;
        bool ap;
        const char* expected;   // source: the LX200 ":St sDD*MM#" and the GTO ":St sDD*MM:SS#"
    } cases[] = {
        {true, 0, 30, 0, false, "#:St -00*30#"},   // south of the equator by half a degree
        {false, 51, 28, 0, false, "#:St +51*28#"},
        {true, 33, 52, 7, true, "#:St -33*52:07#"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSetLatitudeCommand(c.south, c.d, c.m, c.s, c.ap, '*'), c.expected);
    // Three digits for the degrees, two for the minutes and no sign, unlike the latitude.
    EXPECT_EQ(FormatSetLongitudeCommand(5, 7, 0, false, '*'), "#:Sg 005*07#");
    bool negative = false;
    int32_t d = 0, m = 0, s = 0;
    // The way back: the minus on a zero must survive parsing, although d itself comes out as plain
    // 0.
    ASSERT_TRUE(ParseLocationText("-0  30", 90, &negative, &d, &m, &s));
    EXPECT_TRUE(negative);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(m, 30);
}

TEST_F(ControlWindowTest, SiteJustSouthOfTheEquatorRoundTrips)
{
    Connect(kScopeMeadeLx200, SimDevice::kLx200);
    ASSERT_NE(g_scopeControlWnd, nullptr);
    // Half a degree south, where whole degrees cannot show the hemisphere. The value has to pass
    // through reading, display, parsing and sending without losing its minus.
    sim_->latitude = "-00*30";
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CSetTelescopeLocationDlg&>(d);
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("3501"))->text(), QStringLiteral("-0  30"));
        // The fields are confirmed untouched, so what is sent is what the dialog itself displayed.
        return dialog.OnOK();
    });
    g_scopeControlWnd->OnLatLong();
    EXPECT_TRUE(MessagesShown().empty()) << (MessagesShown().empty() ? "" : MessagesShown()[0]);
    // The literal is split because a hex escape runs on over following hex digits and would
    // swallow the 30.
    EXPECT_EQ(sim_->latitude, "-00\xDF" "30") << "sent with the separator learnt from the mount";
    EXPECT_EQ(g_scopeLatitudeSouth, 1);
}

// Typed site numbers go through the one checked conversion: a number no
// integer holds is refused with the field's message, never wrapped into
// range ("4294967306" once read as 10). OK clicked by the user on a refused
// field keeps the dialog open with that field focused and its text selected.
TEST_F(ControlWindowTest, LocationFieldsRefuseNumbersOutOfRange)
{
    Connect(kScopeMeadeLx200, SimDevice::kLx200);
    ASSERT_NE(g_scopeControlWnd, nullptr);
    constexpr int32_t kLongitude = 3500, kLatitude = 3501;
    // Each row spoils one field. The large numbers are 2^32 plus a value that would be in range:
    // 4294967296 + 10, + 90, and + 40 with a minus. The others cover the limits, a sign on
    // longitude, minutes of 60, a NaN and plain text.
    const struct {
        int32_t field;
        const char* text;
        const char* message;   // source: the dialog's two messages
    } rows[] = {
        {kLongitude, "4294967306 0", "Invalid value for longitude."},   // once 10 degrees
        {kLongitude, "100 4294967306", "Invalid value for longitude."},
        {kLongitude, "361", "Invalid value for longitude."},
        {kLongitude, "-5 0", "Invalid value for longitude."},
        {kLongitude, "100 60", "Invalid value for longitude."},
        {kLongitude, "1e10", "Invalid value for longitude."},
        {kLongitude, "nan", "Invalid value for longitude."},
        {kLatitude, "4294967386 0", "Invalid value for latitude."},     // once 90 degrees
        {kLatitude, "-4294967336 0", "Invalid value for latitude."},    // once 40 south
        {kLatitude, "45 -1", "Invalid value for latitude."},
        {kLatitude, "91", "Invalid value for latitude."},
        {kLatitude, "x", "Invalid value for latitude."},
    };
    // Filled inside the step and checked after the dialog has closed, so they must be declared
    // outside the lambda.
    std::vector<std::string> shown;
    bool stayedOpen = false, focused = false, selected = false;
    QueueDialogStep([&](QDialog& d) {
        auto& dialog = static_cast<CSetTelescopeLocationDlg&>(d);
        auto edit = [&d](int32_t id) { return d.findChild<QLineEdit*>(QString::number(id)); };
        for (const auto& row : rows) {
            // Both fields get good values again before one is spoiled, so the message can come
            // from the row's field alone.
            edit(kLongitude)->setText(QStringLiteral("100 30"));
            edit(kLatitude)->setText(QStringLiteral("45 15"));
            edit(row.field)->setText(QString::fromLatin1(row.text));
            ClearMessageScript();
            // A refusal returns 0 and leaves the dialog open, which is why one dialog can serve
            // all the rows.
            EXPECT_EQ(dialog.OnOK(), 0) << row.text;
            EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message}) << row.text;
        }
        // The user's OK on a latitude too large for any integer.
        edit(kLongitude)->setText(QStringLiteral("100 30"));
        edit(kLatitude)->setText(QStringLiteral("4294967386 0"));
        ClearMessageScript();
        // The OK button's object name is "1". Clicking it covers the path from the button, where
        // the rows above call OnOK directly.
        ClickAsUser(d.findChild<QPushButton*>(QStringLiteral("1")));
        shown = MessagesShown();
        // A result still at 0 together with a visible dialog shows that the click did not end it.
        stayedOpen = d.isVisible() && d.result() == 0;
        // Focus and selection have to be read now, while the dialog is still open.
        focused = edit(kLatitude)->hasFocus();
        selected = edit(kLatitude)->selectedText() == edit(kLatitude)->text();
        // A good latitude lets the same dialog finish; the longitude still holds "100 30" from
        // above.
        edit(kLatitude)->setText(QStringLiteral("-33 52"));
        ClickAsUser(d.findChild<QPushButton*>(QStringLiteral("1")));
        return d.result();
    });
    g_scopeControlWnd->OnLatLong();
    EXPECT_EQ(shown, std::vector<std::string>{"Invalid value for latitude."});
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(focused);
    EXPECT_TRUE(selected);
    const auto& cmds = sim_->commands;
    ASSERT_GE(cmds.size(), 2u);
    // Latitude goes out before longitude, so these are the last two commands. No seconds are sent
    // to an LX200.
    EXPECT_EQ(cmds[cmds.size() - 2], "St -33\xDF" "52");
    EXPECT_EQ(cmds[cmds.size() - 1], "Sg 100\xDF" "30");
}

} // namespace

namespace {

TEST_F(ControlWindowTest, ClockIsReadCheckedAndSent)
{
    Connect(kScopeMeadeLx200, SimDevice::kLx200);
    ASSERT_NE(g_scopeControlWnd, nullptr);
    QueueDialogStep([](QDialog& d) {
        auto& dialog = static_cast<CSetTelescopeClockDlg&>(d);
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("3500"))->text(), QStringLiteral("12  17  26"));
        d.findChild<QRadioButton*>(QStringLiteral("3504"))->setChecked(true);
        // Hour 25 is refused first, and the same dialog then takes a corrected time, so a refusal
        // must leave it usable.
        d.findChild<QLineEdit*>(QStringLiteral("3501"))->setText(QStringLiteral("25 00 00"));
        EXPECT_EQ(dialog.OnOK(), 0);   // hour 25
        d.findChild<QLineEdit*>(QStringLiteral("3501"))->setText(QStringLiteral("21 45 10"));
        return dialog.OnOK();
    });
    g_scopeControlWnd->OnDateTime();
    // Exactly one message: the refusal counts, and the second OK must add nothing.
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Invalid value for time.");
    const auto& cmds = sim_->commands;
    ASSERT_GE(cmds.size(), 3u);
    // The last three commands are time, GMT offset and date, in this order. The offset carries a
    // sign and two digits.
    EXPECT_EQ(cmds[cmds.size() - 3], "SL 21:45:10");
    EXPECT_EQ(cmds[cmds.size() - 2], "SG +05");
    EXPECT_EQ(cmds[cmds.size() - 1], "SC 12/17/26");
}

// Numbers no clock field can hold are refused with the field's message,
// never wrapped into range: "4294967306" once read as 10. OK pressed by the
// user on a refused field keeps the dialog open with that field focused and
// its text selected; the values that pass are sent.
TEST_F(ControlWindowTest, ClockFieldsRefuseNumbersOutOfRange)
{
    Connect(kScopeMeadeLx200, SimDevice::kLx200);
    ASSERT_NE(g_scopeControlWnd, nullptr);
    // As in the location test, the large numbers are 2^32 plus an acceptable value, 10 or 17. A
    // number beyond 14 either way gets the range message, while a text that is no number gets a
    // different one.
    const struct {
        int32_t field;
        const char* text;
        const char* message;
    } rows[] = {
        {3501, "4294967306 0 0", "Invalid value for time."},   // once 10 o'clock
        {3501, "21 45 1e10", "Invalid value for time."},
        {3500, "12 4294967313 26", "Invalid value for date."},   // once the 17th
        {3502, "4294967306", "GMT offset is out of range.\nValid range is -14 to 14."},   // once +10
        {3502, "+15", "GMT offset is out of range.\nValid range is -14 to 14."},
        {3502, "-15", "GMT offset is out of range.\nValid range is -14 to 14."},
        {3502, "x", "Invalid value for GMT offset."},
    };
    std::vector<std::string> shown;
    bool stayedOpen = false, focused = false, selected = false;
    QueueDialogStep([&](QDialog& d) {
        auto& dialog = static_cast<CSetTelescopeClockDlg&>(d);
        auto edit = [&d](int32_t id) { return d.findChild<QLineEdit*>(QString::number(id)); };
        d.findChild<QRadioButton*>(QStringLiteral("3504"))->setChecked(true);
        // setChecked emits no clicked signal, so the choice handler is called by hand.
        dialog.OnClockChoice(false);
        for (const auto& row : rows) {
            // All three fields are made valid again, so that the row's own field is the only one
            // to be refused.
            edit(3500)->setText(QStringLiteral("12 17 26"));
            edit(3501)->setText(QStringLiteral("21 45 10"));
            edit(3502)->setText(QStringLiteral("+5"));
            edit(row.field)->setText(QString::fromLatin1(row.text));
            ClearMessageScript();
            EXPECT_EQ(dialog.OnOK(), 0) << row.text;
            EXPECT_EQ(MessagesShown(), std::vector<std::string>{row.message}) << row.text;
        }
        // The user's OK on an offset too large for any integer.
        edit(3502)->setText(QStringLiteral("4294967306"));
        ClearMessageScript();
        // The click goes through the OK button, so the dialog's handling of a refused OK is tested
        // and not just the return value.
        ClickAsUser(d.findChild<QPushButton*>(QStringLiteral("1")));
        shown = MessagesShown();
        stayedOpen = d.isVisible() && d.result() == 0;
        focused = edit(3502)->hasFocus();
        selected = edit(3502)->selectedText() == edit(3502)->text();
        // -14 is the lower limit and must be accepted, where -15 was refused above.
        edit(3502)->setText(QStringLiteral("-14"));
        ClickAsUser(d.findChild<QPushButton*>(QStringLiteral("1")));
        return d.result();
    });
    // Runs the whole queued step; the captured values are valid once it returns.
    g_scopeControlWnd->OnDateTime();
    EXPECT_EQ(shown, std::vector<std::string>{"GMT offset is out of range.\nValid range is -14 to 14."});
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(focused);
    EXPECT_TRUE(selected);
    const auto& cmds = sim_->commands;
    ASSERT_GE(cmds.size(), 3u);
    // Time and date come from the values set in the last pass of the loop, and the offset from the
    // corrected field.
    EXPECT_EQ(cmds[cmds.size() - 3], "SL 21:45:10");
    EXPECT_EQ(cmds[cmds.size() - 2], "SG -14");
    EXPECT_EQ(cmds[cmds.size() - 1], "SC 12/17/26");
}

} // namespace
