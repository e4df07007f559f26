/*
 * Runs the two animation dialogs: a small one for the step interval and a large one for mode,
 * limits, step and starting date. In both, `OnInitDialog` copies the settings into the controls,
 * and `OnOK` reads the controls back into locals, checks them and stores them only when all have
 * passed. A bad field shows a message, takes the focus and keeps the dialog open with the settings
 * unchanged. The shared step helpers work in the order `ReadStep`, then `StoreStep`, because the
 * second narrows to 32 bits without checking. Dates typed in the large dialog also go to the head
 * of a bounded list from which they can be picked again.
 */
#include "solarsys/animation_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <limits>

#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "settings/astro_time.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/view_file.h"
#include "settings/view_params.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerMinute = 60;
// The largest whole number of days whose step still fits the int32 seconds.
constexpr int64_t kMaxStepDays = std::numeric_limits<int32_t>::max() / kSecondsPerDay;
constexpr int64_t kMinFrames = 1;
constexpr int64_t kMaxFrames = 1000;
constexpr int64_t kMaxDelayMs = 10000;
// The year message in `OnOK` spells these two limits out as text, and `DaysInMonth` treats both
// years as exceptions, so a change here has to reach those places too.
constexpr int32_t kMinYear = 1900;
constexpr int32_t kMaxYear = 2100;
constexpr int32_t kMaxHour = 23;
constexpr int32_t kMaxMinute = 59;


const char kInvalidDay[] = "Invalid value for day.";
const char kInvalidHour[] = "Invalid value for Hour.";
const char kInvalidMinute[] = "Invalid value for Minute.";
const char kInvalidValue[] = "Value entered is invalid.";
// Takes two plain ints, which is why `RejectRange` casts its 64-bit limits before formatting.
const char kRangeFormat[] = "Value is out of range.\nValid range is %d to %d.";

// Control numbers of "Animation Parameters".
enum : int32_t {
    kUsePcClock = 1015,
    kUseStaticDate = 1016,
    kRecentDates = 1225,
    kDelayMs = 1347,
    // The three step numbers must stay consecutive: the constructor creates the boxes as
    // `kStepDays + i`.
    kStepDays = 3510,
    kStepHours = 3511,
    kStepMinutes = 3512,
    kLocalTime = 3513,
    kUniversalTime = 3514,
    // The "Animation" dialog uses 3502 and 3503 for its own boxes. The numbers do not clash,
    // because controls are looked up within one dialog.
    kMonth = 3502,
    kDay = 3503,
    kYear = 3504,
    kHour = 3505,
    kMinute = 3506,
    kSkyMode = 3600,
    kSolarMode = 3601,
    kStopAfter = 3610,
    kStopFrames = 3611,
    kStopLabel = 3612,
    kLoopAfter = 3620,
    kLoopFrames = 3621,
    kLoopLabel = 3622,
    kAutoUpdate = 3700,
    kShowTrails = 3701,
};

QLineEdit* AddEdit(QDialog* dialog, int32_t id)
{
    auto* edit = new QLineEdit(dialog);
    // The number is kept on the widget only as its object name, so lookups by number depend on
    // this line.
    edit->setObjectName(QString::number(id));
    edit->setMaximumWidth(60);
    return edit;
}

// A number without a control is skipped, so one missing control does not stop the others from
// being switched.
void Enable(QDialog* dialog, std::initializer_list<int32_t> ids, bool enabled)
{
    for (int32_t id : ids) {
        if (QWidget* control = DialogControl(dialog, id))
            control->setEnabled(enabled);
    }
}

// A field read as an unsigned integer: digits only (blanks around them
// allowed), at most what an int64 holds. False for anything else, a sign
// included.
bool ReadUnsigned(QDialog* dialog, int32_t id, int64_t* value)
{
    auto* edit = qobject_cast<QLineEdit*>(DialogControl(dialog, id));
    // The cast gives null both for a missing control and for one that is not a line edit; either
    // counts as an invalid entry.
    if (edit == nullptr)
        return false;
    const QString text = edit->text().trimmed();
    // Twelve characters at most keep the value to 999999999999, so the loop below cannot overflow.
    // Leading zeros count towards the twelve.
    if (text.isEmpty() || text.size() > 12)
        return false;
    int64_t v = 0;
    for (QChar c : text) {
        // Compared with the ASCII digits themselves, so signs, decimal points, inner blanks and
        // digits of other scripts are all refused.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // "45" is built as 0 * 10 + 4 = 4, then 4 * 10 + 5 = 45.
        v = v * 10 + (c.unicode() - '0');
    }
    *value = v;
    return true;
}

// The result is false every time, so a check can report and fail in one statement. The `OnOK` of
// the large dialog discards it with a comma and returns `kOkKeptOpen` instead.
bool Reject(QDialog* dialog, int32_t id, const std::string& message)
{
    ShowMessageOk(message);
    FocusDlgItemSelectAll(dialog, id);
    return false;
}

bool RejectRange(QDialog* dialog, int32_t id, int64_t low, int64_t high)
{
    char text[96];
    std::snprintf(text, sizeof text, kRangeFormat, static_cast<int>(low), static_cast<int>(high));
    return Reject(dialog, id, text);
}

// The step from three boxes, checked in the order days, hours, minutes; a
// total beyond the int32 seconds is refused on the day box.
bool ReadStep(QDialog* dialog, int32_t daysId, int32_t hoursId, int32_t minutesId, int64_t parts[3])
{
    if (!ReadUnsigned(dialog, daysId, &parts[0]))
        return Reject(dialog, daysId, kInvalidDay);
    if (!ReadUnsigned(dialog, hoursId, &parts[1]))
        return Reject(dialog, hoursId, kInvalidHour);
    if (!ReadUnsigned(dialog, minutesId, &parts[2]))
        return Reject(dialog, minutesId, kInvalidMinute);
    // Hours and minutes have no upper limit of their own, so 48 hours is a valid entry. Even three
    // twelve-digit numbers add up to about 9.0e16, well within 64 bits.
    const int64_t total = parts[0] * kSecondsPerDay + parts[1] * kSecondsPerHour + parts[2] * kSecondsPerMinute;
    // 24855 days are 2147472000 seconds and leave 11647. With 3 h 14 min (11640 s) the step still
    // passes; with 3 h 15 min (11700 s) it is refused, although the day count alone is in range.
    if (total > std::numeric_limits<int32_t>::max())
        return RejectRange(dialog, daysId, 0, kMaxStepDays);
    return true;
}

// Needs parts that `ReadStep` has accepted. None is negative and their total fits int32, so each
// part fits as well and the casts lose nothing.
void StoreStep(const int64_t parts[3])
{
    ViewParams.animationStepDays = static_cast<int32_t>(parts[0]);
    ViewParams.animStepHours = static_cast<int32_t>(parts[1]);
    ViewParams.animStepMinutes = static_cast<int32_t>(parts[2]);
    ViewParams.animStepSeconds = 0;
    // The same step as a single number of seconds: 1 d 2 h 30 min gives 86400 + 7200 + 1800 =
    // 95400. It is set together with the separate parts so that the two forms agree.
    g_animStep = static_cast<int32_t>(parts[0] * kSecondsPerDay + parts[1] * kSecondsPerHour +
                                      parts[2] * kSecondsPerMinute);
}

}  // namespace

bool AddRecentDate(const AnimationRecentDate& date)
{
    // The stored count is held to the array's bounds before it is used as an index limit.
    const int32_t count = std::min<int32_t>(std::max<int32_t>(g_animRecentDateCount, 0), kRecentDateLimit);
    // Only a list that holds nothing but this date is left as it is; a date
    // found further down comes to the head again (as a copy: the list is the
    // order of the choices, not a set).
    bool allEqual = count > 0;
    // With A as the new date, a list of A or A, A is left alone, while A, B becomes A, A, B. An
    // empty list starts as not equal, so its first date is added.
    for (int32_t i = 0; i < count && allEqual; ++i) {
        const AnimationRecentDate& e = g_animRecentDates[i];
        allEqual = e.year == date.year && e.month == date.month && e.day == date.day && e.hour == date.hour &&
                   e.minute == date.minute;
    }
    if (allEqual)
        return false;
    // A full list gives up its last entry to make room; a shorter one keeps everything.
    const int32_t kept = std::min(count, kRecentDateLimit - 1);
    // Moves from the back to the front, so each entry is copied before its slot is overwritten.
    for (int32_t i = kept; i > 0; --i)
        g_animRecentDates[i] = g_animRecentDates[i - 1];
    g_animRecentDates[0] = date;
    g_animRecentDateCount = kept + 1;
    return true;
}

int32_t DaysInMonth(int32_t year, int32_t month)
{
    static const int32_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // 1900 and 2100 divide by four but are not leap years; 2000 is one and needs no exception.
    // This shortened rule covers the years 1900 to 2100 that `OnOK` admits. A month outside 1 to
    // 12 has already returned 0, which makes every day number too large for it.
    if (month == 2 && year % 4 == 0 && year != 1900 && year != 2100)
        return 29;
    return kLengths[month - 1];
}

// --- "Animation" ---

CAnimationDlg::CAnimationDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Animation"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    const char* labels[4] = {"d", "h", "m", "s"};
    for (int i = 0; i < 4; ++i) {
        // Boxes 3500 to 3503 take the even columns and their unit labels the odd ones.
        // `OnInitDialog` and `OnOK` use the first three by these numbers.
        grid->addWidget(AddEdit(this, 3500 + i), 0, 2 * i);
        grid->addWidget(new QLabel(QString::fromLatin1(labels[i]), this), 0, 2 * i + 1);
    }
    // The seconds box takes no input: `ReadStep` does not read it and `StoreStep` sets the seconds
    // to 0.
    DialogControl(this, 3503)->setEnabled(false);
    layout->addWidget(new QLabel(QStringLiteral("Animation Step Interval"), this));
    layout->addLayout(grid);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

void CAnimationDlg::OnInitDialog()
{
    // Shown as unsigned because `ReadUnsigned` refuses a sign. A stored -1 appears as 4294967295,
    // which `ReadStep` then turns away as out of range.
    SetControlText(this, 3500, QString::number(static_cast<uint32_t>(ViewParams.animationStepDays)));
    SetControlText(this, 3501, QString::number(static_cast<uint32_t>(ViewParams.animStepHours)));
    SetControlText(this, 3502, QString::number(static_cast<uint32_t>(ViewParams.animStepMinutes)));
}

int32_t CAnimationDlg::OnOK()
{
    int64_t parts[3] = {};
    // The step is stored only after all three boxes have passed, so a refused entry leaves the old
    // step whole.
    if (!ReadStep(this, 3500, 3501, 3502, parts))
        return kOkKeptOpen;
    StoreStep(parts);
    done(kDialogOk);
    return kDialogOk;
}

int32_t CAnimationDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- "Animation Parameters" ---

CAnimationParametersDlg::CAnimationParametersDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Animation Parameters"));
    auto* layout = new QVBoxLayout(this);

    auto* modeRow = new QHBoxLayout();
    auto* sky = Named<QRadioButton>(this, kSkyMode, "Sky");
    auto* solar = Named<QRadioButton>(this, kSolarMode, "Solar System");
    modeRow->addWidget(new QLabel(QStringLiteral("Animation Mode:"), this));
    modeRow->addWidget(sky);
    modeRow->addWidget(solar);
    modeRow->addStretch();
    layout->addLayout(modeRow);
    auto* autoUpdate = Named<QCheckBox>(this, kAutoUpdate, "Automatically update sky view");
    layout->addWidget(autoUpdate);
    layout->addWidget(Named<QCheckBox>(this, kShowTrails, "Show Trails"));

    auto* limits = new QGridLayout();
    auto* stop = Named<QCheckBox>(this, kStopAfter, "Stop after");
    auto* loop = Named<QCheckBox>(this, kLoopAfter, "Loop after");
    limits->addWidget(stop, 0, 0);
    limits->addWidget(AddEdit(this, kStopFrames), 0, 1);
    auto* stopLabel = new QLabel(QStringLiteral("steps"), this);
    stopLabel->setObjectName(QString::number(kStopLabel));
    limits->addWidget(stopLabel, 0, 2);
    limits->addWidget(loop, 1, 0);
    limits->addWidget(AddEdit(this, kLoopFrames), 1, 1);
    auto* loopLabel = new QLabel(QStringLiteral("steps"), this);
    loopLabel->setObjectName(QString::number(kLoopLabel));
    limits->addWidget(loopLabel, 1, 2);
    limits->addWidget(new QLabel(QStringLiteral("Minimum refresh time (ms)"), this), 2, 0);
    limits->addWidget(AddEdit(this, kDelayMs), 2, 1);
    layout->addLayout(limits);

    auto* stepRow = new QHBoxLayout();
    stepRow->addWidget(new QLabel(QStringLiteral("Animation Step Interval"), this));
    const char* stepLabels[3] = {"d", "h", "m"};
    for (int i = 0; i < 3; ++i) {
        stepRow->addWidget(AddEdit(this, kStepDays + i));
        stepRow->addWidget(new QLabel(QString::fromLatin1(stepLabels[i]), this));
    }
    stepRow->addStretch();
    layout->addLayout(stepRow);

    auto* clockRow = new QHBoxLayout();
    auto* pcClock = Named<QRadioButton>(this, kUsePcClock, "Use PC System Clock");
    auto* staticDate = Named<QRadioButton>(this, kUseStaticDate, "Use Static Date/Time");
    clockRow->addWidget(pcClock);
    clockRow->addWidget(staticDate);
    layout->addLayout(clockRow);

    auto* dateRow = new QHBoxLayout();
    // The month list stays empty here; `OnInitDialog` fills it before choosing an entry.
    auto* month = new QComboBox(this);
    month->setObjectName(QString::number(kMonth));
    dateRow->addWidget(month);
    dateRow->addWidget(AddEdit(this, kDay));
    dateRow->addWidget(AddEdit(this, kYear));
    dateRow->addWidget(AddEdit(this, kHour));
    dateRow->addWidget(new QLabel(QStringLiteral(":"), this));
    dateRow->addWidget(AddEdit(this, kMinute));
    auto* local = Named<QRadioButton>(this, kLocalTime, "Local Time");
    auto* ut = Named<QRadioButton>(this, kUniversalTime, "UT");
    dateRow->addWidget(local);
    dateRow->addWidget(ut);
    layout->addLayout(dateRow);
    // Each radio pair is exclusive on its own.
    for (auto pair : {std::pair<QRadioButton*, QRadioButton*>{sky, solar}, {pcClock, staticDate}, {local, ut}}) {
        // Qt treats ungrouped radio buttons of one parent as a single exclusive set, so without
        // these groups choosing "UT" would clear the animation mode. The dialog is the groups'
        // parent and deletes them with itself.
        auto* group = new QButtonGroup(this);
        group->addButton(pair.first);
        group->addButton(pair.second);
    }

    layout->addWidget(new QLabel(QStringLiteral("Previously Selected Dates"), this));
    auto* recent = new QComboBox(this);
    recent->setObjectName(QString::number(kRecentDates));
    layout->addWidget(recent);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);

    // `clicked` comes from the user and not from `setChecked`, so code that changes a button
    // itself has to call the matching handler, as `OnRecentDate` and `OnAutoUpdate` do.
    QObject::connect(stop, &QCheckBox::clicked, this, [this] { OnStopAfter(); });
    QObject::connect(loop, &QCheckBox::clicked, this, [this] { OnLoopAfter(); });
    QObject::connect(pcClock, &QRadioButton::clicked, this, [this] { OnClockChoice(); });
    QObject::connect(staticDate, &QRadioButton::clicked, this, [this] { OnClockChoice(); });
    QObject::connect(sky, &QRadioButton::clicked, this, [this] { OnModeChoice(); });
    QObject::connect(solar, &QRadioButton::clicked, this, [this] { OnModeChoice(); });
    QObject::connect(autoUpdate, &QCheckBox::clicked, this, [this] { OnAutoUpdate(); });
    // `activated` reports a choice by the user, even of the entry already shown. Setting the index
    // from code does not send it, so filling the list leaves the date fields alone.
    QObject::connect(recent, qOverload<int>(&QComboBox::activated), this, [this](int i) { OnRecentDate(i); });
}

void CAnimationParametersDlg::OnInitDialog()
{
    auto* month = qobject_cast<QComboBox*>(DialogControl(this, kMonth));
    // Emptied first, so that running this again does not list the months twice. The name table is
    // read from index 1, while the box counts from 0.
    month->clear();
    for (int m = 1; m <= 12; ++m)
        month->addItem(QString::fromLatin1(kMonthAbbrevs[m]));

    const int ut = ViewParams.dateEntryInUt != 0 ? 1 : 0;
    SetControlChecked(this, ut != 0 ? kUniversalTime : kLocalTime, true);
    const bool solar = ViewParams.animationMode != 0;
    SetControlChecked(this, solar ? kSolarMode : kSkyMode, true);
    Enable(this, {kAutoUpdate}, !solar);
    Enable(this, {kShowTrails}, solar);

    int year = 0, mon = 1, day = 1, hour = 0, minute = 0;
    // The starting date comes from the system clock or from the chart's Julian date. Both
    // conversions get the same `ut` flag, so the fields match the radio button set above.
    if (ViewParams.usePcClock != 0) {
        int second = 0;
        ReadSystemDateTime(&year, &mon, &day, &hour, &minute, &second, ut);
        SetControlChecked(this, kUsePcClock, true);
    } else {
        double dayWithFraction = 1.0;
        (void)CalendarFromJulianDate(ViewParams.chartJd, &year, &mon, &dayWithFraction, &hour, &minute, ut);
        // The cast drops the part of the day after the point, 15.75 becoming 15; the time of day
        // arrives separately in `hour` and `minute`.
        day = static_cast<int>(dayWithFraction);
        SetControlChecked(this, kUseStaticDate, true);
    }
    month->setCurrentIndex(mon >= 1 && mon <= 12 ? mon - 1 : 0);
    SetControlText(this, kDay, QString::number(day));
    SetControlText(this, kYear, QString::number(year));
    SetControlText(this, kHour, QString::number(hour));
    SetControlText(this, kMinute, QString::number(minute));
    // Must follow the choice of a clock button, because it reads that button to decide whether the
    // date fields are enabled.
    OnClockChoice();

    auto* recent = qobject_cast<QComboBox*>(DialogControl(this, kRecentDates));
    recent->clear();
    const int32_t count = std::min<int32_t>(std::max<int32_t>(g_animRecentDateCount, 0), kRecentDateLimit);
    for (int32_t i = 0; i < count; ++i) {
        const AnimationRecentDate& d = g_animRecentDates[i];
        char line[64];
        std::snprintf(line, sizeof line, "%s %2d, %4d   %02d:%02d",
                      d.month >= 1 && d.month <= 12 ? kMonthAbbrevs[d.month] : "???", d.day, d.year, d.hour,
                      d.minute);
        recent->addItem(QString::fromLatin1(line));
    }
    if (count > 0)
        recent->setCurrentIndex(0);

    SetControlText(this, kStepDays, QString::number(static_cast<uint32_t>(ViewParams.animationStepDays)));
    SetControlText(this, kStepHours, QString::number(static_cast<uint32_t>(ViewParams.animStepHours)));
    SetControlText(this, kStepMinutes, QString::number(static_cast<uint32_t>(ViewParams.animStepMinutes)));
    SetControlChecked(this, kAutoUpdate, ViewParams.animAutoUpdate != 0);
    SetControlChecked(this, kShowTrails, ViewParams.animShowTrails != 0);
    SetControlText(this, kDelayMs, QString::number(GlobalParams.animDelayMs));
    SetControlText(this, kStopFrames, QString::number(GlobalParams.animStopFrames));
    SetControlText(this, kLoopFrames, QString::number(GlobalParams.animLoopFrames));

    // At most one of the two limits is on; the dialog shows that, and OK
    // stores it.
    if (GlobalParams.animLoopEnabled != 0) {
        // Looping wins if both settings are on, which is also the order `OnOK` applies when
        // storing. The other row is disabled together with its check box.
        SetControlChecked(this, kLoopAfter, true);
        Enable(this, {kStopAfter, kStopFrames, kStopLabel}, false);
    } else if (GlobalParams.animStopEnabled != 0) {
        SetControlChecked(this, kStopAfter, true);
        Enable(this, {kLoopAfter, kLoopFrames, kLoopLabel}, false);
    }
}

void CAnimationParametersDlg::OnStopAfter()
{
    // While this box is ticked the loop row, its check box included, cannot be used, so the user
    // has to untick one limit before choosing the other. `OnLoopAfter` is the mirror image.
    Enable(this, {kLoopAfter, kLoopFrames, kLoopLabel}, !IsControlChecked(this, kStopAfter));
}

void CAnimationParametersDlg::OnLoopAfter()
{
    Enable(this, {kStopAfter, kStopFrames, kStopLabel}, !IsControlChecked(this, kLoopAfter));
}

void CAnimationParametersDlg::OnClockChoice()
{
    Enable(this, {kMonth, kDay, kYear, kHour, kMinute}, IsControlChecked(this, kUseStaticDate));
}

void CAnimationParametersDlg::OnRecentDate(int index)
{
    // The upper bound is the smaller of the count and the limit, so an oversized count cannot lead
    // past the array and a negative one refuses every index.
    if (index < 0 || index >= std::min<int32_t>(g_animRecentDateCount, kRecentDateLimit))
        return;
    const AnimationRecentDate& d = g_animRecentDates[index];
    if (auto* month = qobject_cast<QComboBox*>(DialogControl(this, kMonth)))
        month->setCurrentIndex(d.month >= 1 && d.month <= 12 ? d.month - 1 : 0);
    SetControlText(this, kDay, QString::number(d.day));
    SetControlText(this, kYear, QString::number(d.year));
    SetControlText(this, kHour, QString::number(d.hour));
    SetControlText(this, kMinute, QString::number(d.minute));
    // Picking a date switches to the static clock; otherwise `OnOK` would take the system time and
    // ignore the fields just filled.
    SetControlChecked(this, kUseStaticDate, true);
    OnClockChoice();
}

void CAnimationParametersDlg::OnModeChoice()
{
    // Automatic update can be changed only in sky mode and trails only in solar system mode. The
    // ticks themselves stay as they are when the mode changes.
    const bool solar = IsControlChecked(this, kSolarMode);
    Enable(this, {kAutoUpdate}, !solar);
    Enable(this, {kShowTrails}, solar);
}

void CAnimationParametersDlg::OnAutoUpdate()
{
    if (IsControlChecked(this, kAutoUpdate)) {
        // Ticking the box selects sky mode, and the enabled states are then brought into line by
        // hand. Unticking it leaves the mode alone.
        SetControlChecked(this, kSkyMode, true);
        OnModeChoice();
    }
}

int32_t CAnimationParametersDlg::OnOK()
{
    const bool stopAfter = IsControlChecked(this, kStopAfter);
    const bool loopAfter = IsControlChecked(this, kLoopAfter);
    // Both counts start from the stored settings, and a box is read only when its limit is ticked.
    // Text left in an unticked row therefore cannot block OK.
    int64_t stopFrames = GlobalParams.animStopFrames;
    int64_t loopFrames = GlobalParams.animLoopFrames;
    if (stopAfter) {
        if (!ReadUnsigned(this, kStopFrames, &stopFrames))
            return Reject(this, kStopFrames, kInvalidValue), kOkKeptOpen;
        if (stopFrames < kMinFrames || stopFrames > kMaxFrames)
            return RejectRange(this, kStopFrames, kMinFrames, kMaxFrames), kOkKeptOpen;
    }
    if (loopAfter) {
        if (!ReadUnsigned(this, kLoopFrames, &loopFrames))
            return Reject(this, kLoopFrames, kInvalidValue), kOkKeptOpen;
        if (loopFrames < kMinFrames || loopFrames > kMaxFrames)
            return RejectRange(this, kLoopFrames, kMinFrames, kMaxFrames), kOkKeptOpen;
    }
    int64_t delay = 0;
    // Read whatever the limits are. Zero is allowed and a negative number cannot come out of
    // `ReadUnsigned`, so only the upper bound needs a test.
    if (!ReadUnsigned(this, kDelayMs, &delay))
        return Reject(this, kDelayMs, kInvalidValue), kOkKeptOpen;
    if (delay > kMaxDelayMs)
        return RejectRange(this, kDelayMs, 0, kMaxDelayMs), kOkKeptOpen;
    int64_t step[3] = {};
    if (!ReadStep(this, kStepDays, kStepHours, kStepMinutes, step))
        return kOkKeptOpen;
    // Fetched before the date, because it decides how the system clock is read and how the final
    // date is converted.
    const int ut = IsControlChecked(this, kUniversalTime) ? 1 : 0;
    const bool pcClock = IsControlChecked(this, kUsePcClock);
    int year = 0, month = 1, day = 1, hour = 0, minute = 0;
    if (pcClock) {
        // The second is filled in but not passed on, so a date from the clock is taken to the
        // minute like a typed one.
        int second = 0;
        ReadSystemDateTime(&year, &month, &day, &hour, &minute, &second, ut);
    } else {
        auto* monthBox = qobject_cast<QComboBox*>(DialogControl(this, kMonth));
        // The box counts from 0 and months from 1. With nothing selected the index is -1 and the
        // month 0, for which no day passes the check below.
        month = monthBox != nullptr ? monthBox->currentIndex() + 1 : 1;
        int64_t v = 0;
        // The year is settled before the day because the length of February depends on it: day 29
        // passes for 2024 and is refused for 2023.
        if (!ReadUnsigned(this, kYear, &v))
            return Reject(this, kYear, "Invalid value for Year."), kOkKeptOpen;
        if (v < kMinYear || v > kMaxYear)
            return Reject(this, kYear, "Year is out of range (1900 to 2100)."), kOkKeptOpen;
        year = static_cast<int>(v);
        if (!ReadUnsigned(this, kDay, &v))
            return Reject(this, kDay, kInvalidDay), kOkKeptOpen;
        if (v < 1 || v > DaysInMonth(year, month))
            return Reject(this, kDay, "Day is out of range."), kOkKeptOpen;
        day = static_cast<int>(v);
        if (!ReadUnsigned(this, kHour, &v))
            return Reject(this, kHour, kInvalidHour), kOkKeptOpen;
        if (v > kMaxHour)
            return Reject(this, kHour, "Hour is out of range."), kOkKeptOpen;
        hour = static_cast<int>(v);
        if (!ReadUnsigned(this, kMinute, &v))
            return Reject(this, kMinute, kInvalidMinute), kOkKeptOpen;
        if (v > kMaxMinute)
            return Reject(this, kMinute, "Minute is out of range."), kOkKeptOpen;
        minute = static_cast<int>(v);
    }

    // Every field passed: store them together.
    GlobalParams.animStopEnabled = stopAfter && !loopAfter ? 1 : 0;
    // Together with the line above, this stores at most one limit as on, with looping ahead of
    // stopping.
    GlobalParams.animLoopEnabled = loopAfter ? 1 : 0;
    // An unticked limit keeps its stored count, so the number is still there when the limit is
    // next turned on.
    if (stopAfter)
        GlobalParams.animStopFrames = static_cast<int32_t>(stopFrames);
    if (loopAfter)
        GlobalParams.animLoopFrames = static_cast<int32_t>(loopFrames);
    GlobalParams.animDelayMs = static_cast<uint32_t>(delay);
    StoreStep(step);
    ViewParams.dateEntryInUt = ut;
    ViewParams.usePcClock = pcClock ? 1 : 0;
    ViewParams.animAutoUpdate = IsControlChecked(this, kAutoUpdate) ? 1 : 0;
    ViewParams.animShowTrails = IsControlChecked(this, kShowTrails) ? 1 : 0;
    ViewParams.animationMode = IsControlChecked(this, kSolarMode) ? 1 : 0;
    g_deltaT = DeltaTForYear(year);
    // Only typed dates are remembered, not clock readings. The result is dropped because an
    // unchanged list is no error here.
    if (!pcClock)
        (void)AddRecentDate(AnimationRecentDate{.year = year, .month = month, .day = day, .hour = hour, .minute = minute});
    ViewParams.chartJd = JulianDateFromCalendar(year, month, day, hour, minute, 0, ut, 0);
    done(kDialogOk);
    return kDialogOk;
}

int32_t CAnimationParametersDlg::OnCancel()
{
    // Nothing is stored before OK, so closing the dialog is all that cancelling takes.
    done(kDialogCancel);
    return kDialogCancel;
}
