/*
 * Runs the dialog that sets the chart's moment, either from the system clock or from typed fields,
 * together with the daylight-saving rule and the display formats. OnSetDateTime fills the dialog
 * from ViewParams, and OnOK checks every field before it writes anything back. The rule is edited
 * in a second dialog on the copy pendingRule, which reaches ViewParams only with the outer OK.
 * After that the view is saved, the solar system recomputed and the chart redrawn, in that order.
 */
#include "shell/settings/date_time_dialog.h"

#include "platform/dialog_controls.h"
#include "solarsys/animation_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "chart/render_pass.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/instrument_files.h"
#include "settings/view_file.h"
#include "shell/document_commands.h"
#include "shell/main_caption.h"
#include "shell/shell_state.h"
#include "ui/ui_helpers.h"

namespace {

// The list index itself is stored in the rule as the week ordinal, so 4 means the last such
// weekday of the month. Changing the order would change the meaning of rules already saved.
const char* const kOrdinals[5] = {"First", "Second", "Third", "Fourth", "Last"};
// The index is stored as the weekday, with 0 for Sunday, so this order is fixed as well.
const char* const kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// The daylight-saving rule names fixed days with 28 days in February.
const int32_t kRuleMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Both limits are themselves accepted as years.
constexpr int32_t kFirstYear = 1900;
constexpr int32_t kLastYear = 2100;

// The array must hold at least count entries. Callers pass kMonthAbbrevs + 1 because month names
// start at index 1 there, which makes list index 0 January.
QComboBox* ListOf(QWidget* parent, int id, const char* const* items, int count)
{
    auto* combo = Named(new QComboBox(parent), id);
    for (int i = 0; i < count; ++i)
        combo->addItem(QString::fromLatin1(items[i]));
    return combo;
}

// A stored list value outside its list shows the default instead.
int32_t InList(int32_t value, int32_t count, int32_t fallback)
{
    return value >= 0 && value < count ? value : fallback;
}

// Reads one unsigned field; on failure shows message, focuses it and
// returns false.
bool ReadField(QDialog* dialog, QLineEdit* edit, int id, const char* message, int32_t* value)
{
    if (ParseUnsignedField(edit->text(), value))
        return true;
    ShowMessageOk(message);
    FocusDlgItemSelectAll(dialog, id);
    return false;
}

// For a value that could be read but is out of range. The callers then return 0 without reaching
// done(), so the dialog stays open on the field in question.
bool Refuse(QDialog* dialog, int id, const char* message)
{
    ShowMessageOk(message);
    FocusDlgItemSelectAll(dialog, id);
    return false;
}

} // namespace

// Gives the value in days from a formula in seconds, hence the division by 86400. The year 2002
// gives 2002 - 1993 + 60 = 69 seconds. The year 1900 takes the parabola: t = 90, and 0.00325 *
// 8100 - 15 = 11.325 seconds.
double DeltaTDaysForYear(int32_t year)
{
    if (year > 1992)
        return (year - 1993 + 60) / 86400.0;
    const double t = year - 1810;
    return (0.00325 * t * t - 15.0) / 86400.0;
}

// Accepts leading blanks and then needs a digit, so an empty field or "-5" fails and leaves *value
// untouched. Reading stops at the first character that is not a digit, so "12abc" gives 12.
bool ParseUnsignedField(const QString& text, int32_t* value)
{
    const std::string bytes = UnicodeToCp1252(text);
    size_t at = 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t'))
        ++at;
    if (at >= bytes.size() || bytes[at] < '0' || bytes[at] > '9')
        return false;
    int64_t v = 0;
    // The limit on v stops the loop after nine significant digits, so the result is at most
    // 999999999 and fits in 32 bits. "1234567890" gives 123456789, which the range checks of the
    // dialogs then refuse.
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && v < 100000000)
        v = v * 10 + (bytes[at++] - '0');
    *value = static_cast<int32_t>(v);
    return true;
}

// --- Set Date and Time ------------------------------------------------------

CSetDateAndTimeDlg::CSetDateAndTimeDlg(QWidget* parent) : QDialog(parent)
{
    // The constructor only builds and connects the controls. OnInitDialog must run before the
    // dialog is shown, since it supplies the values and the enabled state.
    setWindowTitle(QStringLiteral("Set Date and Time"));
    auto* layout = new QVBoxLayout(this);
    auto* modeRow = new QHBoxLayout();
    clock_ = Named(new QRadioButton(QStringLiteral("Use PC System Clock"), this), 1015);
    static_ = Named(new QRadioButton(QStringLiteral("Use Static Date/Time"), this), 1016);
    modeRow->addWidget(clock_);
    modeRow->addWidget(static_);
    auto* modeBox = new QGroupBox(this);
    // Setting the layout moves both buttons from the dialog into the box. Radio buttons exclude
    // each other among siblings, so without the boxes the clock/static pair and the Local/UT pair
    // would act as one group of four.
    modeBox->setLayout(modeRow);
    layout->addWidget(modeBox);

    auto* grid = new QGridLayout();
    const char* heads[5] = {"m", "d", "y", "h", "m"};
    for (int i = 0; i < 5; ++i)
        grid->addWidget(new QLabel(QString::fromLatin1(heads[i]), this), 0, i);
    month_ = ListOf(this, 3502, kMonthAbbrevs + 1, 12);
    day_ = Named(new QLineEdit(this), 3503);
    year_ = Named(new QLineEdit(this), 3504);
    hour_ = Named(new QLineEdit(this), 3505);
    minute_ = Named(new QLineEdit(this), 3506);
    // Same order as the headings above, since the index is the grid column for both.
    QWidget* fields[5] = {month_, day_, year_, hour_, minute_};
    for (int i = 0; i < 5; ++i)
        grid->addWidget(fields[i], 1, i);
    layout->addLayout(grid);
    auto* zoneRow = new QHBoxLayout();
    local_ = Named(new QRadioButton(QStringLiteral("Local Time"), this), 3513);
    ut_ = Named(new QRadioButton(QStringLiteral("UT"), this), 3514);
    zoneRow->addWidget(local_);
    zoneRow->addWidget(ut_);
    auto* zoneBox = new QGroupBox(this);
    zoneBox->setLayout(zoneRow);
    layout->addWidget(zoneBox);

    layout->addWidget(new QLabel(QStringLiteral("Load a Previously Selected Date"), this));
    recent_ = Named(new QComboBox(this), 1225);
    layout->addWidget(recent_);

    auto* dstBox = new QGroupBox(QStringLiteral("Daylight Saving Time"), this);
    auto* dstRow = new QHBoxLayout(dstBox);
    dst_ = Named(new QCheckBox(QStringLiteral("Automatically Adjust for DST"), dstBox), 3507);
    dstRow->addWidget(dst_);
    auto* dstButton = Named(new QPushButton(QStringLiteral("Set DST Start/End Dates"), dstBox), 3520);
    dstRow->addWidget(dstButton);
    layout->addWidget(dstBox);

    auto* timeBox = new QGroupBox(QStringLiteral("Format for Displaying Times"), this);
    auto* timeRow = new QHBoxLayout(timeBox);
    h12_ = Named(new QRadioButton(QStringLiteral("12-hour (am/pm)"), timeBox), 3512);
    h24_ = Named(new QRadioButton(QStringLiteral("24-hour"), timeBox), 3511);
    timeRow->addWidget(h12_);
    timeRow->addWidget(h24_);
    layout->addWidget(timeBox);

    auto* dateBox = new QGroupBox(QStringLiteral("Format for Displaying Dates"), this);
    auto* dateCol = new QVBoxLayout(dateBox);
    // The position is the value stored in ViewParams.dateFormat, and the control ids run from 3508
    // to 3510 in the same order.
    const char* formats[3] = {"Month/Day/Year   (e.g.  5/17/02)", "Day/Month/Year   (e.g.  17/5/02)",
                              "Year/Month/Day   (e.g.  02/5/17)"};
    for (int i = 0; i < 3; ++i) {
        formats_[i] = Named(new QRadioButton(QString::fromLatin1(formats[i]), dateBox), 3508 + i);
        dateCol->addWidget(formats_[i]);
    }
    layout->addWidget(dateBox);

    asteroids_ = Named(new QCheckBox(QStringLiteral("Recompute asteroid positions"), this), 1001);
    layout->addWidget(asteroids_);
    layout->addWidget(new QLabel(QStringLiteral("after this dialog box is closed.\nPlanets and comets will always\n"
                                                "be recomputed automatically."),
                                 this));
    QPushButton* ok = AddOkCancel(layout, this);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    // The clicked signal comes from the user and not from setChecked, so the handlers can set
    // their own button without being called again.
    connect(clock_, &QRadioButton::clicked, this, [this] { OnUsePcClock(); });
    connect(static_, &QRadioButton::clicked, this, [this] { OnUseStaticTime(); });
    // The activated signal is sent only for a choice by the user, and also when the entry already
    // shown is picked again. Filling the list therefore loads no date, and the preselected first
    // entry can still be chosen.
    connect(recent_, QOverload<int>::of(&QComboBox::activated), this, [this](int) { OnSelchangeRecentDate(); });
    connect(dstButton, &QPushButton::clicked, this, [this] { OnSetDstDates(); });
}

// Covers the date and time fields only; the Local/UT choice stays open in both modes because the
// clock is read in that zone too.
void CSetDateAndTimeDlg::EnableDateFields(bool enable)
{
    QWidget* fields[5] = {month_, day_, year_, hour_, minute_};
    for (QWidget* w : fields)
        w->setEnabled(enable);
}

// Takes the month as 1 to 12; anything else shows as January. The other numbers are shown as they
// are and are checked in OnOK.
void CSetDateAndTimeDlg::ShowDate(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute)
{
    month_->setCurrentIndex(InList(month - 1, 12, 0));
    day_->setText(QString::number(day));
    year_->setText(QString::number(year));
    hour_->setText(QString::number(hour));
    minute_->setText(QString::number(minute));
}

void CSetDateAndTimeDlg::OnInitDialog()
{
    // Work on a copy, so that Cancel here also drops a rule already confirmed in the second
    // dialog.
    pendingRule = ViewParams.dst;
    // Reduced to 0 or 1 because the same value picks the button and is handed to the time
    // conversions.
    const int ut = ViewParams.dateEntryInUt != 0 ? 1 : 0;
    (ut != 0 ? ut_ : local_)->setChecked(true);
    if (ViewParams.usePcClock != 0) {
        clock_->setChecked(true);
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        // This reading is for display only and does not tick on; OnOK reads the clock again.
        ReadSystemDateTime(&y, &mo, &d, &h, &mi, &s, ut);
        ShowDate(y, mo, d, h, mi);
        EnableDateFields(false);
    } else {
        static_->setChecked(true);
        int y = 0, mo = 0, h = 0, mi = 0;
        // The day comes back as a double and is cut to a whole number for the field; the time of
        // day is taken from h and mi.
        double d = 0.0;
        (void)CalendarFromJulianDate(ViewParams.chartJd, &y, &mo, &d, &h, &mi, ut);
        ShowDate(y, mo, static_cast<int32_t>(d), h, mi);
        EnableDateFields(true);
    }
    (ViewParams.time12Hour != 0 ? h12_ : h24_)->setChecked(true);
    // The stored format is used as an array index, so a value outside 0 to 2 must be caught first.
    formats_[InList(ViewParams.dateFormat, 3, 0)]->setChecked(true);
    dst_->setChecked(ViewParams.useDaylightSaving != 0);
    asteroids_->setChecked(ViewParams.recomputeAsteroidsOnDateChange != 0);
    // Emptied first, so that a second call does not list the dates twice.
    recent_->clear();
    // The stored count is limited to the entries in use before it bounds the loop over
    // g_animRecentDates.
    const int32_t count = std::clamp(g_animRecentDateCount, 0, kRecentDatesUsed);
    for (int32_t i = 0; i < count; ++i) {
        const AnimationRecentDate& e = g_animRecentDates[i];
        char line[64];
        // A stored month of 5 becomes index 4 for the range check and then entry 5 of the names. A
        // month out of range is listed under the first name instead of reading past the table.
        std::snprintf(line, sizeof line, "%s %2d, %4d   %02d:%02d", kMonthAbbrevs[1 + InList(e.month - 1, 12, 0)], e.day,
                      e.year, e.hour, e.minute);
        recent_->addItem(QString::fromLatin1(line));
    }
    if (count > 0)
        recent_->setCurrentIndex(0);
}

// The fields keep their numbers while disabled, but OnOK ignores them in this mode.
void CSetDateAndTimeDlg::OnUsePcClock()
{
    clock_->setChecked(true);
    EnableDateFields(false);
}

void CSetDateAndTimeDlg::OnUseStaticTime()
{
    static_->setChecked(true);
    EnableDateFields(true);
}

void CSetDateAndTimeDlg::OnSelchangeRecentDate()
{
    const int i = recent_->currentIndex();
    // The row number is used directly as an index into g_animRecentDates. It is -1 when the list
    // is empty, so that case is turned away here too.
    if (i < 0 || i >= std::clamp(g_animRecentDateCount, 0, kRecentDatesUsed))
        return;
    // A remembered date makes sense only as a static one, so the mode changes with it. The
    // Local/UT choice is left as it stands.
    OnUseStaticTime();
    const AnimationRecentDate& e = g_animRecentDates[i];
    ShowDate(e.year, e.month, e.day, e.hour, e.minute);
}

void CSetDateAndTimeDlg::OnSetDstDates()
{
    // The dialog reads and writes pendingRule through the pointer, so opening it again shows the
    // changes from last time.
    CDaylightSavingTimeSetupDlg dialog(&pendingRule, this);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);   // its OK has written pendingRule; nothing else to do
}

// Returns 0 and leaves the dialog open at the first bad field, with ViewParams still untouched.
int32_t CSetDateAndTimeDlg::OnOK()
{
    const int ut = ut_->isChecked() ? 1 : 0;
    const bool clock = clock_->isChecked();
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (clock) {
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        // Read now, so the stored moment is that of pressing OK and not that of opening the
        // dialog.
        ReadSystemDateTime(&y, &mo, &d, &h, &mi, &s, ut);
        year = y, month = mo, day = d, hour = h, minute = mi;
    } else {
        month = month_->currentIndex() + 1;
        if (!ReadField(this, year_, 3504, "Invalid value for Year.", &year))
            return 0;
        // The year is checked before the day, because the length of the month depends on it: 29
        // February passes only in a leap year.
        if (year < kFirstYear || year > kLastYear) {
            (void)Refuse(this, 3504, "Year is out of range (1900 to 2100).");
            return 0;
        }
        if (!ReadField(this, day_, 3503, "Invalid value for day.", &day))
            return 0;
        if (day < 1 || day > DaysInMonth(year, month)) {
            (void)Refuse(this, 3503, "Day is out of range.");
            return 0;
        }
        if (!ReadField(this, hour_, 3505, "Invalid value for Hour.", &hour))
            return 0;
        // The parser never yields a negative number, so the upper limit is enough here and for the
        // minute.
        if (hour > 23) {
            (void)Refuse(this, 3505, "Hour is out of range.");
            return 0;
        }
        if (!ReadField(this, minute_, 3506, "Invalid value for Minute.", &minute))
            return 0;
        if (minute > 59) {
            (void)Refuse(this, 3506, "Minute is out of range.");
            return 0;
        }
    }
    // Every field passed: store all of it.
    ViewParams.recomputeAsteroidsOnDateChange = asteroids_->isChecked() ? 1 : 0;
    ViewParams.dateEntryInUt = ut;
    ViewParams.usePcClock = clock ? 1 : 0;
    // Follows the year just accepted, whether it was typed or came from the clock.
    g_deltaT = DeltaTDaysForYear(year);
    ViewParams.useDaylightSaving = dst_->isChecked() ? 1 : 0;
    ViewParams.time12Hour = h12_->isChecked() ? 1 : 0;
    // Month/Day/Year is also the result when neither of the other two buttons is set.
    ViewParams.dateFormat = formats_[1]->isChecked() ? 1 : formats_[2]->isChecked() ? 2 : 0;
    ViewParams.dst = pendingRule;
    // Only typed dates are remembered; a time taken from the clock does not enter the recent list.
    if (!clock)
        (void)AddRecentDate(AnimationRecentDate{.year = year, .month = month, .day = day, .hour = hour, .minute = minute});
    // Converted after the rule and offsets are stored: local time reads them.
    ViewParams.chartJd = JulianDateFromCalendar(year, month, day, hour, minute, 0, ut, 0);
    // Closing comes last, so the caller finds everything stored when the modal run returns.
    done(kDialogOk);
    return kDialogOk;
}

// --- Daylight Saving Time Setup ---------------------------------------------

CDaylightSavingTimeSetupDlg::CDaylightSavingTimeSetupDlg(DstRule* rule, QWidget* parent)
    : QDialog(parent), rule_(rule)
{
    // The rule is not copied here: rule_ points to the caller's object, which must outlive the
    // dialog. The two mode buttons have the dialog itself as parent and so exclude each other
    // without a box.
    setWindowTitle(QStringLiteral("Daylight Saving Time Setup"));
    auto* layout = new QVBoxLayout(this);
    weekdayMode_ = Named(new QRadioButton(QStringLiteral("Use Day of Week"), this), 3700);
    layout->addWidget(weekdayMode_);
    auto* week = new QGridLayout();
    const char* rows[2] = {"Starts", "Ends"};
    // Row 0 is the start and row 1 the end, with ids 10 apart: the start hour is 3603 and the end
    // hour 3613. OnOK uses the same sums to focus a refused field.
    for (int r = 0; r < 2; ++r) {
        week->addWidget(new QLabel(QString::fromLatin1(rows[r]), this), r, 0);
        ordinal_[r] = ListOf(this, 3600 + 10 * r, kOrdinals, 5);
        weekday_[r] = ListOf(this, 3601 + 10 * r, kWeekdays, 7);
        weekMonth_[r] = ListOf(this, 3602 + 10 * r, kMonthAbbrevs + 1, 12);
        weekHour_[r] = Named(new QLineEdit(this), 3603 + 10 * r);
        week->addWidget(ordinal_[r], r, 1);
        week->addWidget(weekday_[r], r, 2);
        week->addWidget(new QLabel(QStringLiteral("in"), this), r, 3);
        week->addWidget(weekMonth_[r], r, 4);
        week->addWidget(new QLabel(QStringLiteral("hour"), this), r, 5);
        week->addWidget(weekHour_[r], r, 6);
    }
    layout->addLayout(week);
    dateMode_ = Named(new QRadioButton(QStringLiteral("Use Specific Date"), this), 3701);
    layout->addWidget(dateMode_);
    auto* dates = new QGridLayout();
    dates->addWidget(new QLabel(QStringLiteral("month"), this), 0, 1);
    dates->addWidget(new QLabel(QStringLiteral("day"), this), 0, 2);
    dates->addWidget(new QLabel(QStringLiteral("hour"), this), 0, 3);
    // Row 0 of this grid holds the headings, so the controls go one row lower than their index.
    for (int r = 0; r < 2; ++r) {
        dates->addWidget(new QLabel(QString::fromLatin1(rows[r]), this), r + 1, 0);
        dateMonth_[r] = ListOf(this, 3500 + 10 * r, kMonthAbbrevs + 1, 12);
        dateDay_[r] = Named(new QLineEdit(this), 3501 + 10 * r);
        dateHour_[r] = Named(new QLineEdit(this), 3502 + 10 * r);
        dates->addWidget(dateMonth_[r], r + 1, 1);
        dates->addWidget(dateDay_[r], r + 1, 2);
        dates->addWidget(dateHour_[r], r + 1, 3);
    }
    layout->addLayout(dates);
    QPushButton* ok = AddOkCancel(layout, this);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    connect(weekdayMode_, &QRadioButton::clicked, this, [this] { OnUseDayOfWeek(); });
    connect(dateMode_, &QRadioButton::clicked, this, [this] { OnUseSpecificDate(); });
}

// Exactly one of the two groups is enabled at a time, matching the group that OnOK reads.
void CDaylightSavingTimeSetupDlg::EnableMode(bool specificDate)
{
    for (int r = 0; r < 2; ++r) {
        ordinal_[r]->setEnabled(!specificDate);
        weekday_[r]->setEnabled(!specificDate);
        weekMonth_[r]->setEnabled(!specificDate);
        weekHour_[r]->setEnabled(!specificDate);
        dateMonth_[r]->setEnabled(specificDate);
        dateDay_[r]->setEnabled(specificDate);
        dateHour_[r]->setEnabled(specificDate);
    }
}

void CDaylightSavingTimeSetupDlg::OnInitDialog()
{
    // A default-constructed rule supplies a replacement for each stored value that is out of
    // range, so one bad value does not discard the others.
    const DstRule fallback{};
    const DstRule& d = *rule_;
    // Months are stored from 1 but listed from 0, so both the value and its replacement are
    // lowered by one.
    const int32_t months[2] = {InList(d.startMonth - 1, 12, fallback.startMonth - 1),
                               InList(d.endMonth - 1, 12, fallback.endMonth - 1)};
    const int32_t weekdays[2] = {InList(d.startWeekday, 7, fallback.startWeekday),
                                 InList(d.endWeekday, 7, fallback.endWeekday)};
    const int32_t ordinals[2] = {InList(d.startWeekOrdinal, 5, fallback.startWeekOrdinal),
                                 InList(d.endWeekOrdinal, 5, fallback.endWeekOrdinal)};
    const int32_t hours[2] = {InList(d.startHour, 24, fallback.startHour), InList(d.endHour, 24, fallback.endHour)};
    // The day is tested against 31 whatever the month; the exact length of the month is checked in
    // OnOK.
    const int32_t days[2] = {d.startDay >= 1 && d.startDay <= 31 ? d.startDay : fallback.startDay,
                             d.endDay >= 1 && d.endDay <= 31 ? d.endDay : fallback.endDay};
    // Month and hour exist once in the rule but twice in the dialog. Filling both groups lets the
    // user switch modes and start from the same values.
    for (int r = 0; r < 2; ++r) {
        weekMonth_[r]->setCurrentIndex(months[r]);
        dateMonth_[r]->setCurrentIndex(months[r]);
        weekday_[r]->setCurrentIndex(weekdays[r]);
        ordinal_[r]->setCurrentIndex(ordinals[r]);
        weekHour_[r]->setText(QString::number(hours[r]));
        dateHour_[r]->setText(QString::number(hours[r]));
        dateDay_[r]->setText(QString::number(days[r]));
    }
    const bool specific = d.useSpecificDate != 0;
    (specific ? dateMode_ : weekdayMode_)->setChecked(true);
    EnableMode(specific);
}

void CDaylightSavingTimeSetupDlg::OnUseDayOfWeek()
{
    weekdayMode_->setChecked(true);
    EnableMode(false);
}

void CDaylightSavingTimeSetupDlg::OnUseSpecificDate()
{
    dateMode_->setChecked(true);
    EnableMode(true);
}

int32_t CDaylightSavingTimeSetupDlg::OnOK()
{
    // Starting from the current rule keeps what the chosen mode does not ask for: specific dates
    // leave weekdays and ordinals alone, and weekdays leave the day numbers alone. The caller's
    // rule is replaced in one step at the end, so a refused field changes nothing.
    DstRule r = *rule_;
    r.useSpecificDate = dateMode_->isChecked() ? 1 : 0;
    int32_t hours[2] = {};
    // Only the fields of the chosen mode are read, so bad text in the disabled group cannot block
    // OK.
    if (r.useSpecificDate != 0) {
        int32_t days[2] = {};
        int32_t months[2] = {};
        for (int i = 0; i < 2; ++i) {
            months[i] = dateMonth_[i]->currentIndex() + 1;
            if (!ReadField(this, dateDay_[i], 3501 + 10 * i, "Invalid value for day.", &days[i]))
                return 0;
            // The table has no leap day, so 29 February is refused in any year; the rule carries
            // no year to test it against.
            if (days[i] < 1 || days[i] > kRuleMonthDays[months[i] - 1]) {
                (void)Refuse(this, 3501 + 10 * i, "Day is out of range.");
                return 0;
            }
            if (!ReadField(this, dateHour_[i], 3502 + 10 * i, "Invalid value for Hour.", &hours[i]))
                return 0;
            if (hours[i] > 23) {
                (void)Refuse(this, 3502 + 10 * i, "Hour is out of range.");
                return 0;
            }
        }
        r.startMonth = months[0], r.endMonth = months[1];
        r.startDay = days[0], r.endDay = days[1];
    } else {
        // Both hours are checked before the lists are read; the list choices need no range check
        // of their own.
        for (int i = 0; i < 2; ++i) {
            if (!ReadField(this, weekHour_[i], 3603 + 10 * i, "Invalid value for Hour.", &hours[i]))
                return 0;
            if (hours[i] > 23) {
                (void)Refuse(this, 3603 + 10 * i, "Hour is out of range.");
                return 0;
            }
        }
        r.startMonth = weekMonth_[0]->currentIndex() + 1;
        r.endMonth = weekMonth_[1]->currentIndex() + 1;
        // Weekday and ordinal are stored as list indexes from 0, unlike the months, which get 1
        // added.
        r.startWeekday = weekday_[0]->currentIndex();
        r.endWeekday = weekday_[1]->currentIndex();
        r.startWeekOrdinal = ordinal_[0]->currentIndex();
        r.endWeekOrdinal = ordinal_[1]->currentIndex();
    }
    // Both branches fill hours, so the two assignments serve either mode.
    r.startHour = hours[0];
    r.endHour = hours[1];
    *rule_ = r;
    done(kDialogOk);
    return kDialogOk;
}

void OnSetDateTime()
{
    CSetDateAndTimeDlg dialog(g_mainFrameHwnd);
    // Must come before the modal run, or the dialog would open with empty fields and no mode
    // chosen.
    dialog.OnInitDialog();
    // The dialog writes to ViewParams only in OnOK, so after Cancel there is nothing to undo or
    // redraw.
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    SaveViewHeaderOrTell();
    // The bodies must be computed for the new chartJd before the redraw, which would otherwise
    // show them at the old moment.
    RecomputeSolarSystem();
    // Set ahead of RedrawChart so that this very redraw already finds the request.
    ChartState.zenithUpRecompute = 1;
    RedrawChart();
    UpdateMainCaption();
}
