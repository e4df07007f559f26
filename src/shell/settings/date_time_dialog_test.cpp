/*
 * Checks what the two dialogs store and what they refuse, by filling their controls and running
 * their handlers. Most tests call OnInitDialog, set the controls by number, call OnOK, and then
 * compare ViewParams, the recent-date list and the messages shown with what is expected. Message
 * boxes and nested dialogs are scripted, so a step that plays the user has to be queued before the
 * call that opens its dialog. The settings, the recent dates and the scripts are globals shared by
 * all tests, so the fixture resets them before each one.
 */
#include "shell/settings/date_time_dialog.h"
#include "solarsys/animation_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <erfa.h>
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "testsupport/globals_reset.h"

namespace {

// Starts each test from a static chart instant with empty message and dialog scripts. The two
// static helpers reach the controls by number, since the dialogs keep them private.
class DateTimeDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalsForTest();
        ClearMessageScript();
        ClearDialogScript();
        // These assignments must follow the reset, which would otherwise undo them. 2451545.0 is
        // 2000 January 1, 12:00, a known value that a refused entry has to leave in place.
        ViewParams.usePcClock = 0;
        ViewParams.chartJd = 2451545.0;
    }
    template <typename W>
    static W* Control(QDialog& d, const char* id)
    {
        // The object name is the control number in decimal. The result is null if the dialog has
        // no child of type W with that name. Numbers repeat between the dialogs: 3502 is the month
        // list in dialog 122 but an hour field in dialog 496, so the type asked for must fit the
        // dialog passed.
        return d.findChild<W*>(QString::fromLatin1(id));
    }
    // Takes the month as 1-12 and the other fields as raw text, so that a test can enter what is
    // no number at all, such as "x" or an empty hour.
    static void Type(CSetDateAndTimeDlg& d, int month, const char* day, const char* year, const char* hour,
                     const char* minute)
    {
        // The list counts from 0: month 7 (July) is index 6.
        Control<QComboBox>(d, "3502")->setCurrentIndex(month - 1);
        Control<QLineEdit>(d, "3503")->setText(QString::fromLatin1(day));
        Control<QLineEdit>(d, "3504")->setText(QString::fromLatin1(year));
        Control<QLineEdit>(d, "3505")->setText(QString::fromLatin1(hour));
        Control<QLineEdit>(d, "3506")->setText(QString::fromLatin1(minute));
    }
};

TEST_F(DateTimeDialogTest, DatesAreCheckedBeforeAnythingIsStored)
{
    // The leap-year rule of the dialog (divisible by 4, except 1900 and
    // 2100) and its year range 1900-2100.
    struct Row {
        int month;
        const char* day;
        const char* year;
        const char* hour;
        const char* minute;
        const char* message;   // "" accepted
    } rows[] = {
        {2, "29", "2000", "0", "0", ""},
        {2, "29", "2096", "0", "0", ""},
        {2, "29", "1900", "0", "0", "Day is out of range."},
        {2, "29", "2100", "0", "0", "Day is out of range."},
        {2, "29", "2001", "0", "0", "Day is out of range."},
        {1, "1", "1900", "0", "0", ""},
        {12, "31", "2100", "23", "59", ""},
        {1, "1", "1899", "0", "0", "Year is out of range (1900 to 2100)."},
        {1, "1", "2101", "0", "0", "Year is out of range (1900 to 2100)."},
        {4, "31", "2024", "0", "0", "Day is out of range."},
        {4, "0", "2024", "0", "0", "Day is out of range."},
        {4, "1", "x", "0", "0", "Invalid value for Year."},
        {4, "-1", "2024", "0", "0", "Invalid value for day."},   // a sign is no unsigned number
        {4, "1", "2024", "24", "0", "Hour is out of range."},
        {4, "1", "2024", "", "0", "Invalid value for Hour."},
        {4, "1", "2024", "5", "60", "Minute is out of range."},
        {4, "1", "2024", "5", "m", "Invalid value for Minute."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.day) + "/" + std::to_string(r.month) + "/" + r.year);
        ClearMessageScript();
        // SetUp runs once for the whole test, not once per row. Without this reset an accepted row
        // would leave its date in the recent list and its format in ViewParams, and the next
        // refused row would fail its checks.
        ResetGlobalsForTest();
        ViewParams.usePcClock = 0;
        ViewParams.chartJd = 2451545.0;
        // Set to the opposite of the 24-hour button checked below, so the value after OnOK tells
        // whether anything was stored: 0 if it was, still 1 if it was not.
        ViewParams.time12Hour = 1;
        CSetDateAndTimeDlg dialog;
        dialog.OnInitDialog();
        Type(dialog, r.month, r.day, r.year, r.hour, r.minute);
        Control<QRadioButton>(dialog, "3511")->setChecked(true);   // 24-hour, stored only on success
        Control<QRadioButton>(dialog, "1015")->setChecked(false);
        const bool accepted = *r.message == '\0';
        EXPECT_EQ(dialog.OnOK() == kDialogOk, accepted);
        if (accepted) {
            EXPECT_TRUE(MessagesShown().empty());
            EXPECT_EQ(ViewParams.time12Hour, 0);
        } else {
            // Each refused row has one bad field and must give one message. The assertion ends the
            // test here if there is none, since the next line reads the first element.
            ASSERT_EQ(MessagesShown().size(), 1u);
            EXPECT_EQ(MessagesShown()[0], r.message);
            EXPECT_EQ(ViewParams.time12Hour, 1);
            EXPECT_EQ(ViewParams.chartJd, 2451545.0);
            EXPECT_EQ(g_animRecentDateCount, 0);
        }
    }
}

TEST_F(DateTimeDialogTest, DeltaTByTheDialogFormulae)
{
    // One year for each formula. The function returns days, so 86400 turns the result into
    // seconds.
    EXPECT_NEAR(DeltaTDaysForYear(2002) * 86400.0, 69.0, 1e-9);                   // (2002 - 1993 + 60) s
    // 0.00325 * 8100 is 26.325, and less 15 that leaves 11.325 s.
    EXPECT_NEAR(DeltaTDaysForYear(1900) * 86400.0, 0.00325 * 8100 - 15.0, 1e-9);  // 11.325 s
}

TEST_F(DateTimeDialogTest, StaticLocalTimeMatchesErfa)
{
    // Local 2024-07-04 21:30 at UT-6 with daylight saving in force (first
    // Sunday of April to last Sunday of October): UT is 02:30 the next day.
    ViewParams.utcOffsetHours = -6.0f;
    ViewParams.useDaylightSaving = 1;
    ViewParams.dateEntryInUt = 0;
    CSetDateAndTimeDlg dialog;
    dialog.OnInitDialog();
    Control<QRadioButton>(dialog, "1016")->setChecked(true);
    // setChecked emits no clicked signal, so the handler that switches the fields is run directly.
    dialog.OnUseStaticTime();
    Control<QRadioButton>(dialog, "3513")->setChecked(true);
    Control<QCheckBox>(dialog, "3507")->setChecked(true);
    Type(dialog, 7, "4", "2024", "21", "30");
    ASSERT_EQ(dialog.OnOK(), kDialogOk);
    double djm0 = 0.0, djm = 0.0;
    ASSERT_EQ(eraCal2jd(2024, 7, 4, &djm0, &djm), 0);
    // eraCal2jd gives the Julian date of 0h in two parts, to be added. The hours are 21.5 + 6 - 1
    // = 26.5, which carries the sum past midnight to 02:30 on July 5.
    const double expected = djm0 + djm + (21.5 - (-6.0) - 1.0) / 24.0;
    // The difference is in days, so 86400 makes it seconds. A double near 2.46 million days
    // resolves about 0.00004 s, well inside the tolerance of 0.001 s. Delta T would be far outside
    // it: the stored instant is UT.
    EXPECT_NEAR((ViewParams.chartJd - expected) * 86400.0, 0.0, 0.001);
    EXPECT_EQ(ViewParams.usePcClock, 0);

    // The same fields in UT, winter: no offset, no daylight saving.
    CSetDateAndTimeDlg ut;
    // The offset of -6 hours is still set from the first half, so a result of exactly 06:05 shows
    // that an entry in UT does not use it.
    ut.OnInitDialog();
    Control<QRadioButton>(ut, "3514")->setChecked(true);
    Type(ut, 1, "15", "2030", "6", "5");
    ASSERT_EQ(ut.OnOK(), kDialogOk);
    ASSERT_EQ(eraCal2jd(2030, 1, 15, &djm0, &djm), 0);
    EXPECT_NEAR((ViewParams.chartJd - (djm0 + djm + (6 + 5 / 60.0) / 24.0)) * 86400.0, 0.0, 0.001);
}

// The list of previously selected dates: a new static date is added unless
// the list is not empty and every entry equals it in all five fields; adding
// moves every entry one place down (the 14th falls off a full list) and puts
// the date first. Dates are written here by their day of January 2024.
TEST_F(DateTimeDialogTest, RecentDatesFollowTheListRule)
{
    auto date = [](int day) { return AnimationRecentDate{.year = 2024, .month = 1, .day = day, .hour = 0, .minute = 0}; };
    const std::vector<int> fourteen = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    struct Row {
        const char* what;
        std::vector<int> list;   // the entries before, first = most recent
        int chosen;
        std::vector<int> after;
    } rows[] = {
        {"an empty list takes it", {}, 5, {5}},
        {"every entry equals it (one)", {5}, 5, {5}},
        {"every entry equals it (three)", {5, 5, 5}, 5, {5, 5, 5}},
        {"chosen twice in a row, other dates in the list", {5, 2, 3}, 5, {5, 5, 2, 3}},
        {"equal to a later entry only", {2, 5, 3}, 5, {5, 2, 5, 3}},
        {"equal to the last entry only", {2, 3, 5}, 5, {5, 2, 3, 5}},
        {"equal to none", {2, 3}, 5, {5, 2, 3}},
        {"a full list loses its last", fourteen, 20, {20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"a full list, equal to one entry", fourteen, 7, {7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"a full list of it", std::vector<int>(14, 7), 7, std::vector<int>(14, 7)},
    };
    for (const Row& row : rows) {
        ResetGlobalsForTest();
        g_animRecentDateCount = static_cast<int32_t>(row.list.size());
        for (size_t i = 0; i < row.list.size(); ++i)
            g_animRecentDates[i] = date(row.list[i]);
        // The return value says whether the list changed. With 5 chosen, {5, 2, 3} becomes {5, 5,
        // 2, 3} and gives true, while {5, 5, 5} stays as it is and gives false.
        EXPECT_EQ(AddRecentDate(date(row.chosen)), row.after != row.list) << row.what;
        std::vector<int> after;
        for (int32_t i = 0; i < g_animRecentDateCount; ++i) {
            EXPECT_EQ(g_animRecentDates[i].year, 2024) << row.what;
            after.push_back(g_animRecentDates[i].day);
        }
        EXPECT_EQ(after, row.after) << row.what;
        // On a full list, a shift that ran one place too far would copy the 14th date into this
        // slot and replace the -1.
        EXPECT_EQ(g_animRecentDates[14].year, -1) << row.what << ": the 15th slot is never filled";
    }
    // Equal means all five fields: a date one minute apart is another date.
    ResetGlobalsForTest();
    // A single entry is needed here: with any other date in the list the new one would be added
    // anyway, whether or not the minute was compared.
    g_animRecentDateCount = 1;
    g_animRecentDates[0] = date(5);
    AnimationRecentDate later = date(5);
    later.minute = 1;
    EXPECT_TRUE(AddRecentDate(later));
    EXPECT_EQ(g_animRecentDateCount, 2);
}

// The list's rule, the way the user meets it: the same static date
// chosen twice in a row (OK clicked in the shown dialog each time) with other
// dates in the list is put at the head again.
TEST_F(DateTimeDialogTest, TheSameDateChosenTwiceIsAddedAgain)
{
    auto date = [](int day) { return AnimationRecentDate{.year = 2024, .month = 1, .day = day, .hour = 0, .minute = 0}; };
    g_animRecentDateCount = 2;
    g_animRecentDates[0] = date(2);
    g_animRecentDates[1] = date(3);
    ViewParams.dateEntryInUt = 1;
    // Both rounds add the date. In the second it already stands at the head, but the entries for
    // the 2nd and 3rd still differ from it, so the count goes from 2 to 4.
    for (int round = 0; round < 2; ++round) {
        CSetDateAndTimeDlg dialog;
        dialog.OnInitDialog();
        Control<QRadioButton>(dialog, "3514")->setChecked(true);   // UT
        Type(dialog, 6, "21", "2030", "22", "15");
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* ok = Control<QPushButton>(dialog, "1");
        // The click is sent to the window at the button's centre, so Qt finds the button under the
        // pointer as it does for a real click. The window handle is there only once the dialog has
        // been shown.
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, ok->mapTo(&dialog, ok->rect().center()));
        EXPECT_EQ(dialog.result(), kDialogOk) << round;
    }
    ASSERT_EQ(g_animRecentDateCount, 4);
    const AnimationRecentDate chosen{.year = 2030, .month = 6, .day = 21, .hour = 22, .minute = 15};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(g_animRecentDates[i].year, chosen.year) << i;
        EXPECT_EQ(g_animRecentDates[i].month, chosen.month) << i;
        EXPECT_EQ(g_animRecentDates[i].day, chosen.day) << i;
        EXPECT_EQ(g_animRecentDates[i].hour, chosen.hour) << i;
        EXPECT_EQ(g_animRecentDates[i].minute, chosen.minute) << i;
    }
    EXPECT_EQ(g_animRecentDates[2].day, 2);
    EXPECT_EQ(g_animRecentDates[3].day, 3);
}

TEST_F(DateTimeDialogTest, CancelKeepsClockModeAndRule)
{
    ViewParams.usePcClock = 0;
    const DstRule before = ViewParams.dst;
    CSetDateAndTimeDlg dialog;
    dialog.OnInitDialog();
    dialog.OnUsePcClock();
    // Queued first because OnSetDstDates runs the rule dialog modally; the step then acts as its
    // user. The cast relies on that being the next dialog to open.
    QueueDialogStep([](QDialog& d) {
        auto& dst = static_cast<CDaylightSavingTimeSetupDlg&>(d);
        dst.OnUseSpecificDate();
        Control<QLineEdit>(d, "3501")->setText(QStringLiteral("15"));
        return dst.OnOK();
    });
    dialog.OnSetDstDates();
    // OK in the rule dialog reaches the pending copy only. The checks after the cancel show that
    // ViewParams.dst never received it.
    EXPECT_EQ(dialog.pendingRule.useSpecificDate, 1);
    EXPECT_EQ(dialog.pendingRule.startDay, 15);
    dialog.done(kDialogCancel);
    EXPECT_EQ(ViewParams.usePcClock, 0);
    EXPECT_EQ(ViewParams.dst.useSpecificDate, before.useSpecificDate);
    EXPECT_EQ(ViewParams.dst.startDay, before.startDay);
}

TEST_F(DateTimeDialogTest, RuleDialogRefusesTheTwentyNinthOfFebruary)
{
    DstRule rule{};
    rule.startMonth = 99;   // outside the list: shows the default, March
    CDaylightSavingTimeSetupDlg dialog(&rule);
    dialog.OnInitDialog();
    EXPECT_EQ(Control<QComboBox>(dialog, "3602")->currentIndex(), 2);
    dialog.OnUseSpecificDate();
    // Index 1 is February. The dialog has no year field, so the day must exist in every year: 28
    // is the last one accepted.
    Control<QComboBox>(dialog, "3500")->setCurrentIndex(1);
    Control<QLineEdit>(dialog, "3501")->setText(QStringLiteral("29"));
    EXPECT_EQ(dialog.OnOK(), 0);
    ASSERT_EQ(MessagesShown().size(), 1u);
    EXPECT_EQ(MessagesShown()[0], "Day is out of range.");
    // The dialog is already in specific-date mode, yet the caller's rule still says 0: the mode is
    // written together with the dates, after all checks have passed.
    EXPECT_EQ(rule.useSpecificDate, 0);   // nothing stored
    Control<QLineEdit>(dialog, "3501")->setText(QStringLiteral("28"));
    ASSERT_EQ(dialog.OnOK(), kDialogOk);
    EXPECT_EQ(rule.useSpecificDate, 1);
    EXPECT_EQ(rule.startMonth, 2);
    EXPECT_EQ(rule.startDay, 28);
}

} // namespace
