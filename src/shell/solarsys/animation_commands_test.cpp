/*
 * Tests the animation commands without a main frame: the fixture connects them to a registry of
 * its own, and the tests dispatch ids and read the shared globals afterwards. The plain tests
 * cover the step table, the captions and the list of recent dates, and reset the globals
 * themselves where they use them. Dialog tests either queue a step that fills in the dialog when a
 * command opens it, or build the dialog and call OnOK directly. Most cases are rows of a table, so
 * state that a row can change has to be set again inside the loop.
 */
#include "shell/solarsys/animation_commands.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/tick_count.h"
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"
#include "solarsys/animation_dialogs.h"
#include "testsupport/globals_reset.h"
#include "ui/ui_helpers.h"

namespace {

// Gives each test the same start: no messages or scripted answers, chart time 2451545.0 (noon on 1
// January 2000), the computer clock off and a step of one hour.
class AnimationCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        // Connected after the reset, so the hooks it sets are in force during the test.
        ConnectAnimationCommands(registry_);
        // Nothing hidden needs recomputing at Stop, so no data files are read.
        ViewParams.sunSelected = 1;
        ViewParams.ssShowComets = 1;
        ViewParams.usePcClock = 0;
        ViewParams.chartJd = 2451545.0;
        g_animStep = 3600;
    }
    // Fails when no handler is connected for the id. The assertion leaves only this helper, so the
    // test goes on after a failure.
    void Send(int32_t id) { ASSERT_TRUE(registry_.Dispatch(id)); }
    CommandRegistry registry_;
};

// Replaces the whole text of the box, so a value the dialog filled in earlier does not remain. A
// wrong id fails here instead of using a null pointer.
void Type(QDialog& d, int32_t id, const char* text)
{
    auto* edit = qobject_cast<QLineEdit*>(DialogControl(&d, id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(QString::fromLatin1(text));
}

// The cast to the common button base lets one helper serve radio buttons, check boxes and push
// buttons. click() does nothing on a disabled button.
void Click(QDialog& d, int32_t id)
{
    auto* button = qobject_cast<QAbstractButton*>(DialogControl(&d, id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

}  // namespace

// Steps between entries show the rule best: from 100 the first entry not smaller is 120, so up
// gives 300 and down gives 60. 20000000 goes up to the last entry, and 40000000, beyond the table,
// stays put both ways.
TEST(AnimationStepTable, MovesOnePlaceAlongTheTable)
{
    struct Row {
        int32_t step, direction, expected;
    } rows[] = {
        // The command's own edge cases: a step between entries, both ends.
        {60, 1, 120},               {100, 1, 300},         {20000000, 1, 31536000}, {31536000, 1, 31536000},
        {15552000, 1, 31536000},    {120, -1, 60},         {100, -1, 60},           {60, -1, 60},
        {30, -1, 30},               {40000000, -1, 40000000}, {31536000, -1, 15552000}, {86400, 1, 172800},
        {86400, -1, 43200},         {40000000, 1, 40000000},
    };
    for (const Row& r : rows)
        EXPECT_EQ(NextAnimationStep(r.step, r.direction), r.expected) << r.step << " dir " << r.direction;
}

TEST(AnimationStepTable, ChangeSplitsTheStepIntoItsParts)
{
    ResetGlobalsForTest();
    g_animStep = 43200;
    // Matches the 12 hours of the old step, so the test sees that they are cleared when the step
    // becomes one day.
    ViewParams.animStepHours = 12;
    ChangeAnimationStep(1);   // 86400 = 1 day
    EXPECT_EQ(g_animStep, 86400);
    EXPECT_EQ(ViewParams.animationStepDays, 1);
    EXPECT_EQ(ViewParams.animStepHours, 0);
    g_animStep = 7200;
    ChangeAnimationStep(1);   // 21600 = 6 h
    EXPECT_EQ(ViewParams.animationStepDays, 0);
    EXPECT_EQ(ViewParams.animStepHours, 6);
    EXPECT_EQ(ViewParams.animStepMinutes, 0);
    g_animStep = 600;
    ChangeAnimationStep(1);   // 1800 = 30 min
    EXPECT_EQ(ViewParams.animStepHours, 0);
    EXPECT_EQ(ViewParams.animStepMinutes, 30);
}

// The rows sit on both sides of the unit limits: 59 and 60 for minutes, 86399 and 86400 for days.
// 5400 / 3600 shows the one decimal, 1.5.
TEST(AnimationStepTable, CaptionText)
{
    struct Row {
        int32_t step;
        const char* text;
    } rows[] = {{59, "59 sec"}, {60, "1.0 min"}, {3600, "1.0 hr"}, {86399, "24.0 hr"}, {86400, "1.0 days"},
                {5400, "1.5 hr"}, {31536000, "365.0 days"}};
    for (const Row& r : rows)
        EXPECT_EQ(AnimationStepText(r.step), r.text) << r.step;
}

// Each row is a sequence of commands and the direction left at its end. It shows that a repeated
// direction stops, the other direction takes over, and both Stop and the reset end a run.
TEST_F(AnimationCommandsTest, RunStopAndReverseStates)
{
    struct Row {
        std::vector<int32_t> commands;
        int32_t running;
    } rows[] = {
        {{kCmdRunAnimationForward}, 1},
        {{kCmdRunAnimationForward, kCmdRunAnimationForward}, 0},
        {{kCmdRunAnimationBackward}, -1},
        {{kCmdRunAnimationBackward, kCmdRunAnimationForward}, 1},   // reverses at once
        {{kCmdRunAnimationForward, kCmdRunAnimationBackward}, -1},
        {{kCmdRunAnimationForward, kCmdStopAnimation}, 0},
        {{kCmdRunAnimationBackward, kCmdResetAnimationStart}, 0},
    };
    for (const Row& r : rows) {
        // Only the direction is put back between rows; chart time and start time carry over, and
        // the expected values do not depend on them.
        g_animationRunning = 0;
        for (int32_t id : r.commands)
            Send(id);
        EXPECT_EQ(g_animationRunning, r.running) << r.commands.size() << " commands, first " << r.commands[0];
    }
}

TEST_F(AnimationCommandsTest, RunLeavesThePcClockAndRemembersTheStart)
{
    ViewParams.usePcClock = 1;
    ViewParams.animAutoUpdate = 1;
    // A count other than 0, so the check below proves that the run cleared it.
    g_animationFrameCount = 7;
    Send(kCmdRunAnimationForward);
    EXPECT_EQ(ViewParams.usePcClock, 0);
    EXPECT_EQ(ViewParams.animAutoUpdate, 0);
    EXPECT_EQ(g_animationFrameCount, 0);
    // Holds only if the start is taken after the chart time has moved to the computer clock; taken
    // earlier it would still be 2451545.0.
    EXPECT_DOUBLE_EQ(g_animationStartJd, ViewParams.chartJd);
    EXPECT_GT(ViewParams.chartJd, 2451545.0) << "taken from the computer clock";
}

TEST_F(AnimationCommandsTest, StepMovesTheClockOnlyWhenStopped)
{
    ViewParams.animationMode = 1;
    Send(kCmdStepAnimationForward);
    // One hour is 3600 / 86400 = 0.041667 day. Near 2451545 a double resolves about 5e-10 day, so
    // the tolerance of 1e-9 allows little more than rounding.
    EXPECT_NEAR(ViewParams.chartJd, 2451545.0 + 3600.0 / 86400.0, 1e-9);
    Send(kCmdStepAnimationBackward);
    Send(kCmdStepAnimationBackward);
    // One step forward and two back leave the clock one hour before the start.
    EXPECT_NEAR(ViewParams.chartJd, 2451545.0 - 3600.0 / 86400.0, 1e-9);

    // Set directly, so the chart time compared below is not changed by starting a run.
    g_animationRunning = 1;
    const double before = ViewParams.chartJd;
    Send(kCmdStepAnimationForward);
    EXPECT_EQ(ViewParams.chartJd, before) << "a running animation owns the clock";
}

TEST_F(AnimationCommandsTest, ResetReturnsToTheStartTimeOnce)
{
    ViewParams.animationMode = 1;
    Send(kCmdRunAnimationForward);
    // Stands for ten days of running; the reset must undo it from the start time stored by the run
    // command.
    ViewParams.chartJd += 10.0;
    Send(kCmdResetAnimationStart);
    EXPECT_EQ(g_animationRunning, 0);
    EXPECT_DOUBLE_EQ(ViewParams.chartJd, 2451545.0);
    // Negative means that no start is remembered, so another reset would leave the chart time
    // alone.
    EXPECT_LT(g_animationStartJd, 0.0);
}

TEST_F(AnimationCommandsTest, LockAndTrailsExcludeEachOther)
{
    // In sky mode the lock is refused with a message and stays off.
    ViewParams.animationMode = 0;
    Send(kCmdAnimationObjectLock);
    EXPECT_EQ(g_keepLockedObjectCentred, 0);
    EXPECT_EQ(MessagesShown(),
              std::vector<std::string>{"Cannot execute request.\nAnimation mode is not set to Solar System."});

    ViewParams.animationMode = 1;
    // Trails are on beforehand, so the lock has something to switch off.
    ViewParams.animShowTrails = 1;
    Send(kCmdAnimationObjectLock);
    EXPECT_EQ(g_keepLockedObjectCentred, 1);
    EXPECT_EQ(ViewParams.animShowTrails, 0) << "locking switches trails off";
    // The lock has just cleared the trail switch, so this toggle turns trails on and the next one
    // turns them off.
    Send(kCmdAnimationTrails);
    EXPECT_EQ(ViewParams.animShowTrails, 1);
    EXPECT_EQ(g_keepLockedObjectCentred, 0) << "trails switch the lock off";
    Send(kCmdAnimationTrails);
    EXPECT_EQ(ViewParams.animShowTrails, 0);
    Send(kCmdAnimationMode);
    EXPECT_EQ(ViewParams.animationMode, 0);
}

// Solar-system mode changes Zenith Up alone and leaves North Up as it is, while sky mode turns
// both other orientations into Zenith Up. The return value must be true exactly in the rows where
// before and after differ.
TEST_F(AnimationCommandsTest, OrientationFollowsTheMode)
{
    struct Row {
        int16_t mode;
        int32_t before, after;
    } rows[] = {{1, kZenithUp, kFreeRotation}, {1, kNorthUp, kNorthUp}, {0, kNorthUp, kZenithUp},
                {0, kFreeRotation, kZenithUp}, {0, kZenithUp, kZenithUp}};
    for (const Row& r : rows) {
        ViewParams.animationMode = r.mode;
        ChartState.orientationMode = r.before;
        EXPECT_EQ(SetOrientationForAnimationMode(), r.before != r.after);
        EXPECT_EQ(ChartState.orientationMode, r.after) << "mode " << r.mode << " from " << r.before;
    }
}

// Checks the sum of days, hours and minutes in seconds, such as 90 minutes = 5400, and the upper
// limit: 24855 days are 2147472000 s, which fits the int32 maximum of 2147483647, while 24856 days
// are 2147558400 s and do not.
TEST_F(AnimationCommandsTest, StepButtonDialogStoresWholeMinutes)
{
    struct Row {
        const char *d, *h, *m;
        int32_t step;       // -1: refused
        const char* message;
    } rows[] = {
        {"1", "0", "0", 86400, nullptr},
        {"0", "0", "90", 5400, nullptr},
        {"", "0", "0", -1, "Invalid value for day."},
        {"0", "-1", "0", -1, "Invalid value for Hour."},
        {"0", "0", "x", -1, "Invalid value for Minute."},
        {"24855", "0", "0", 24855 * 86400, nullptr},
        // 24856 days pass the int32 seconds.
        {"24856", "0", "0", -1, "Value is out of range.\nValid range is 0 to 24855."},
    };
    for (const Row& r : rows) {
        ClearMessageScript();
        // Put back for each row, so a refused entry must leave exactly 3600.
        g_animStep = 3600;
        // Queued before the command is sent and run while the dialog is open. Holding the row by
        // reference works because Send finishes within the same pass of the loop.
        QueueDialogStep([&r](QDialog& d) {
            Type(d, 3500, r.d);
            Type(d, 3501, r.h);
            Type(d, 3502, r.m);
            const int32_t result = static_cast<CAnimationDlg&>(d).OnOK();
            // A refused OK does not end the dialog, so the step cancels it, as a user would have
            // to.
            return result == kDialogOk ? result : static_cast<CAnimationDlg&>(d).OnCancel();
        });
        Send(kCmdAnimationStepButton);
        EXPECT_EQ(g_animStep, r.step < 0 ? 3600 : r.step) << r.d << " " << r.h << " " << r.m;
        if (r.message != nullptr) {
            EXPECT_EQ(MessagesShown(), std::vector<std::string>{r.message});
        }
    }
    EXPECT_EQ(DialogsRun().front(), "Animation");
}

// Starts each row from a form that would pass, 29 February 2000 with a stop after 10, and then
// changes one box, so a refusal comes from that box alone. The years test the leap rule: 2000 and
// 2004 have a 29 February, while 1900 and 2100, divisible by 100 but not by 400, do not.
TEST_F(AnimationCommandsTest, ParametersValidation)
{
    struct Row {
        const char* field;   // which box gets the value
        int32_t id;
        const char* value;
        const char* message;   // nullptr: accepted
    } rows[] = {
        {"29 Feb 2000", 3504, "2000", nullptr},
        {"29 Feb 2004", 3504, "2004", nullptr},
        {"29 Feb 1900", 3504, "1900", "Day is out of range."},
        {"29 Feb 2100", 3504, "2100", "Day is out of range."},
        {"29 Feb 2001", 3504, "2001", "Day is out of range."},
        {"year 1899", 3504, "1899", "Year is out of range (1900 to 2100)."},
        {"stop after 0", 3611, "0", "Value is out of range.\nValid range is 1 to 1000."},
        {"stop after 1001", 3611, "1001", "Value is out of range.\nValid range is 1 to 1000."},
        {"stop after 1000", 3611, "1000", nullptr},
        {"refresh 10000", 1347, "10000", nullptr},
        {"refresh 10001", 1347, "10001", "Value is out of range.\nValid range is 0 to 10000."},
        {"refresh blank", 1347, "", "Value entered is invalid."},
        {"hour 24", 3505, "24", "Hour is out of range."},
        {"minute 60", 3506, "60", "Minute is out of range."},
        {"step overflow", 3510, "30000", "Value is out of range.\nValid range is 0 to 24855."},
    };
    for (const Row& r : rows) {
        // Accepted rows store their values, so everything is set afresh for each row.
        ResetGlobalsForTest();
        ClearMessageScript();
        ViewParams.usePcClock = 0;
        ViewParams.chartJd = 2451545.0;
        ViewParams.animationMode = 1;
        g_animRecentDateCount = 0;
        // Off before OnInitDialog, so the click on "Stop after" below switches it on. An accepted
        // form then gives 1, and 0 proves that nothing was stored.
        GlobalParams.animStopEnabled = 0;
        GlobalParams.animDelayMs = 5;
        CAnimationParametersDlg d;
        d.OnInitDialog();
        Click(d, 3610);   // "Stop after"
        Click(d, 1016);   // static date
        auto* month = qobject_cast<QComboBox*>(DialogControl(&d, 3502));
        // The list counts months from 0, so index 1 is February.
        month->setCurrentIndex(1);
        Type(d, 3503, "29");
        Type(d, 3504, "2000");
        Type(d, 3611, "10");
        // Comes after the passing values so that it replaces the one in the same box.
        Type(d, r.id, r.value);
        const int32_t result = d.OnOK();
        if (r.message == nullptr) {
            EXPECT_EQ(result, kDialogOk) << r.field;
            EXPECT_TRUE(MessagesShown().empty()) << r.field << ": " << MessagesShown().front();
            EXPECT_EQ(GlobalParams.animStopEnabled, 1) << r.field;
        } else {
            EXPECT_EQ(result, kOkKeptOpen) << r.field;
            // Exactly one message: checking ends at the first field that fails.
            EXPECT_EQ(MessagesShown(), std::vector<std::string>{r.message}) << r.field;
            // Nothing is stored before every field has passed.
            EXPECT_EQ(GlobalParams.animStopEnabled, 0) << r.field;
            EXPECT_EQ(GlobalParams.animDelayMs, 5u) << r.field;
            EXPECT_DOUBLE_EQ(ViewParams.chartJd, 2451545.0) << r.field;
        }
    }
}

// Changes the clock source and the mode in the open dialog, then cancels. The mode expected
// afterwards is 1, the value left by the reset in SetUp, and "Sky" would have made it 0.
TEST_F(AnimationCommandsTest, ParametersCancelChangesNothing)
{
    ViewParams.usePcClock = 0;
    QueueDialogStep([](QDialog& d) {
        Click(d, 1015);   // "Use PC System Clock"
        Click(d, 3600);   // "Sky"
        return static_cast<CAnimationParametersDlg&>(d).OnCancel();
    });
    Send(kCmdAnimationParameters);
    EXPECT_EQ(ViewParams.usePcClock, 0);
    EXPECT_EQ(ViewParams.animationMode, 1);
    EXPECT_EQ(DialogsRun(), std::vector<std::string>{"Animation Parameters"});
}

TEST_F(AnimationCommandsTest, ParametersOkStoresTheStaticDateAndStopsTheRun)
{
    // Set without a run command; the parameters command itself has to end the run.
    g_animationRunning = 1;
    // The typed time is taken as UT, so the expected date needs no time zone correction.
    ViewParams.dateEntryInUt = 1;
    QueueDialogStep([](QDialog& d) {
        Click(d, 1016);
        qobject_cast<QComboBox*>(DialogControl(&d, 3502))->setCurrentIndex(2);   // Mar
        Type(d, 3503, "20");
        Type(d, 3504, "2024");
        Type(d, 3505, "3");
        Type(d, 3506, "6");
        Type(d, 3510, "0");
        // A step of 2 h 30 min is 2 * 3600 + 30 * 60 = 9000 s.
        Type(d, 3511, "2");
        Type(d, 3512, "30");
        return static_cast<CAnimationParametersDlg&>(d).OnOK();
    });
    Send(kCmdAnimationParameters);
    EXPECT_EQ(g_animationRunning, 0);
    EXPECT_EQ(g_animStep, 9000);
    // 2024-03-20 03:06 UT: JD 2460389.5 + 3.1 h.
    EXPECT_NEAR(ViewParams.chartJd, 2460389.5 + 3.1 / 24.0, 1e-6);
    // Delta T for 2024: 2024 - 1993 + 60 = 91 s.
    EXPECT_NEAR(g_deltaT * 86400.0, 91.0, 1e-6);
    // The accepted date also enters the recent list. The check is fatal, so entry 0 is not read
    // when the list is empty.
    ASSERT_EQ(g_animRecentDateCount, 1);
    EXPECT_EQ(g_animRecentDates[0].year, 2024);
    EXPECT_EQ(g_animRecentDates[0].minute, 6);
}

// A date is refused only when all entries equal it, so the list may hold the same date twice.
// Adding a, b, a gives a, b, a: the repeat goes to the head and the older copy stays where it was.
TEST(AnimationRecentDates, ARepeatComesToTheHeadUnlessEveryEntryEqualsIt)
{
    ResetGlobalsForTest();
    g_animRecentDateCount = 0;
    const AnimationRecentDate a{.year = 2020, .month = 1, .day = 2, .hour = 3, .minute = 4};
    const AnimationRecentDate b{.year = 2021, .month = 1, .day = 2, .hour = 3, .minute = 4};
    EXPECT_TRUE(AddRecentDate(a));
    EXPECT_FALSE(AddRecentDate(a)) << "the only entry equals it";
    EXPECT_TRUE(AddRecentDate(b));
    EXPECT_TRUE(AddRecentDate(a)) << "equal to the second entry: put at the head again";
    EXPECT_EQ(g_animRecentDateCount, 3);
    EXPECT_EQ(g_animRecentDates[0].year, 2020);
    EXPECT_EQ(g_animRecentDates[1].year, 2021);
    EXPECT_EQ(g_animRecentDates[2].year, 2020);
    // Twenty different dates, 1950 to 1969, are more than the list keeps. The count must stop at
    // kRecentDateLimit while each new date still enters at the head.
    for (int i = 0; i < 20; ++i)
        (void)AddRecentDate(AnimationRecentDate{.year = 1950 + i, .month = 5, .day = 1, .hour = 0, .minute = 0});
    EXPECT_EQ(g_animRecentDateCount, kRecentDateLimit);
    EXPECT_EQ(g_animRecentDates[0].year, 1969) << "the newest first, the oldest fell off";
}
