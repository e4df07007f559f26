/*
 * Lets the user set a start time and, for three groups of bodies, a step and a number of points,
 * then has the track file computed from them. RunComputePlanetTracks builds the dialog, calls
 * OnInitDialog to fill the fields from g_planetTrackParams and runs it modally. OnOK checks the
 * fields into local arrays and copies them back to g_planetTrackParams, which
 * ComputePlanetTracksFile then reads. The control tables and the local arrays share one order,
 * Sun, Moon, planets, so an index k means the same group throughout.
 */
#include "solarsys/planet_track_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <string>

#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "solarsys/planet_tracks.h"
#include "solarsys/track_dialogs.h"
#include "ui/ui_helpers.h"

namespace {

enum : int32_t {
    kYear = 3501,
    kMonth = 3502,
    kDay = 3503,
    kHour = 3504,
    kMinute = 3505,
    kLocalTime = 3506,
    kUniversalTime = 3507,
    kReferenceTime = 1016,
    kSystemClock = 1015,
};

// The grid heading and the refusal message spell out this limit as text, so all three must change
// together.
constexpr int32_t kMaxPlanetTrackPoints = 100;
// About 8.6 seconds; a total step below this counts as zero once a group has two points or more.
constexpr double kSmallestStepDays = 0.0001;
// The longest step: a century between points (in days, or in hours when the
// hours field holds it). Far beyond it the dates and the series' sums stop
// being numbers, and planets.trk's reader would set the file aside.
constexpr double kLargestStepDays = 36525.0;
// The same century in hours: 36525 * 24 = 876600.
constexpr int kLargestStepHours = 876600;

// The three groups: their step fields and point count.
struct GroupControls {
    const char* label;
    int32_t days, hours, points;
};
// Entry k belongs with entry k of the arrays in OnInitDialog and OnOK; reordering one without the
// others would store the Moon's step as the Sun's.
constexpr GroupControls kGroups[3] = {{"Sun", 3513, 3514, 3510}, {"Moon", 3515, 3516, 3511}, {"Planets", 3517, 3518, 3512}};
constexpr int32_t kStartFields[5] = {kYear, kMonth, kDay, kHour, kMinute};
constexpr StartFieldIds kStart = {
    .year = kYear, .month = kMonth, .day = kDay, .hour = kHour, .minute = kMinute, .universalTime = kUniversalTime};

// A control that is absent or is not a line edit gives an empty string, which the readers below
// take for a blank field.
std::string Text(QWidget* d, int32_t id)
{
    auto* e = qobject_cast<QLineEdit*>(DialogControl(d, id));
    return e != nullptr ? e->text().trimmed().toStdString() : std::string();
}

// 1 read, 0 blank, -1 not an integer.
int ReadInt(QWidget* d, int32_t id, int* value)
{
    const QString text = QString::fromStdString(Text(d, id));
    if (text.isEmpty())
        return 0;
    // toInt refuses fractions such as "2.5" and numbers too large for an int. On a blank or bad
    // field *value is left alone, so the caller's initial 0 stands for a blank.
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        return -1;
    *value = v;
    return 1;
}

int ReadReal(QWidget* d, int32_t id, double* value)
{
    const QString text = QString::fromStdString(Text(d, id));
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return -1;
    *value = v;
    return 1;
}

// Shows the message first and moves the focus afterwards, so the user comes back to the offending
// field with its text selected. The 0 is what OnOK returns to keep the dialog open.
int32_t Refuse(QWidget* d, int32_t id, const char* message)
{
    ShowMessageOk(message);
    FocusDlgItemSelectAll(d, id);
    return 0;
}

uint8_t DecimalsOf(const std::string& text)
{
    // Counts the characters after the last point: "0.25" has its point at 1 and length 4, giving 4
    // - 1 - 1 = 2. The cap at 255 keeps the result within its one-byte header field.
    const size_t point = text.rfind('.');
    return point == std::string::npos ? 0 : static_cast<uint8_t>(std::min<size_t>(text.size() - point - 1, 255));
}

}  // namespace

CComputeSunMoonPlanetTracksDlg::CComputeSunMoonPlanetTracksDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Compute Sun / Moon / Planet Tracks"));
    auto* layout = new QVBoxLayout(this);
    const StartTimeButtons startButtons = AddStartFields(this, layout, kStart, kLocalTime);
    QPushButton* reference = startButtons.reference;
    QPushButton* clock = startButtons.clock;
    auto* groups = new QGridLayout();
    groups->addWidget(new QLabel(QStringLiteral("days"), this), 0, 1);
    groups->addWidget(new QLabel(QStringLiteral("hours"), this), 0, 2);
    groups->addWidget(new QLabel(QStringLiteral("Number of points  (1...100)"), this), 0, 3);
    int row = 1;
    for (const GroupControls& g : kGroups) {
        groups->addWidget(new QLabel(QString::fromLatin1(g.label), this), row, 0);
        groups->addWidget(Named(new QLineEdit(this), g.days), row, 1);
        groups->addWidget(Named(new QLineEdit(this), g.hours), row, 2);
        groups->addWidget(Named(new QLineEdit(this), g.points), row, 3);
        ++row;
    }
    layout->addLayout(groups);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever, "Compute Tracks");
    QObject::connect(reference, &QPushButton::clicked, this, [this] { OnReferenceTime(); });
    QObject::connect(clock, &QPushButton::clicked, this, [this] { OnSystemClock(); });
}

// The constructor does not call this, so whoever creates the dialog must do so before running it
// or calling OnOK; otherwise the fields are blank.
void CComputeSunMoonPlanetTracksDlg::OnInitDialog()
{
    const PlanetTrackHeader& h = g_planetTrackParams;
    const int start[5] = {h.startYear, h.startMonth, h.startDay, h.startHour, h.startMinute};
    for (int k = 0; k < 5; ++k)
        SetControlText(this, kStartFields[k], QString::number(static_cast<uint32_t>(start[k])));
    const double days[3] = {h.sunStepDays, h.moonStepDays, h.planetStepDays};
    const uint8_t decimals[3] = {h.sunStepDecimals, h.moonStepDecimals, h.planetStepDecimals};
    const int32_t hours[3] = {h.sunStepHours, h.moonStepHours, h.planetStepHours};
    const int32_t points[3] = {h.sunPoints, h.moonPoints, h.planetPoints};
    for (int k = 0; k < 3; ++k) {
        // The stored decimals bring the number back as it was typed, so 1.5 entered as "1.50"
        // shows both digits again. The count may come from a file and reach 255, hence the cap at
        // 12.
        SetControlText(this, kGroups[k].days, QString::number(days[k], 'f', std::min<int>(decimals[k], 12)));
        SetControlText(this, kGroups[k].hours, QString::number(hours[k]));
        SetControlText(this, kGroups[k].points, QString::number(points[k]));
    }
    SetControlChecked(this, h.useUt != 0 ? kUniversalTime : kLocalTime, true);
}

void CComputeSunMoonPlanetTracksDlg::OnReferenceTime() { FillStartFromStaticTime(this, kStart); }

void CComputeSunMoonPlanetTracksDlg::OnSystemClock() { FillStartFromClock(this, kStart); }

// Works in two passes: everything is read and checked into locals, and the header is written after
// the last check. A new check belongs before the first assignment to h.
int32_t CComputeSunMoonPlanetTracksDlg::OnOK()
{
    // The header keeps whole days: a fraction would be dropped silently.
    int start[5] = {};
    if (!ReadStartFields(this, kStart, StartFieldRules{.realDay = true}, start))
        return 0;
    double days[3] = {};
    int hours[3] = {};
    int points[3] = {};
    for (int k = 0; k < 3; ++k) {
        const GroupControls& g = kGroups[k];
        if (ReadReal(this, g.days, &days[k]) < 0)
            return Refuse(this, g.days, "Invalid value for interval day.");
        if (ReadInt(this, g.hours, &hours[k]) < 0)
            return Refuse(this, g.hours, "Invalid value for interval hour.");
        // Unlike the steps, the number of points may not be blank, so anything but 1 from ReadInt
        // is refused.
        if (ReadInt(this, g.points, &points[k]) != 1 || points[k] < 0)
            return Refuse(this, g.points, "Invalid value for number of points.");
        if (points[k] < 1 || points[k] > kMaxPlanetTrackPoints)
            return Refuse(this, g.points, "Number of points is out of range.\nMust be between 1 and 100.");
        // Days and hours are judged together: 0 days and 1 hour is about 0.0417 days and passes. A
        // single point needs no step, so a blank one is accepted there.
        if (points[k] >= 2 && days[k] + hours[k] / 24.0 < kSmallestStepDays)
            return Refuse(this, g.days, "Time interval cannot be 0.");
        // planets.trk's reader refuses a negative step even where one point never uses it.
        if (days[k] + hours[k] / 24.0 < 0.0)
            return Refuse(this, g.days, "Time interval cannot be negative.");
        // Needed besides the test of the sum, because a negative part can hide in a positive
        // total: -0.5 days with 24 hours makes +0.5 and gets this far.
        if (days[k] < 0.0 || days[k] > kLargestStepDays)
            return Refuse(this, g.days, "Interval days is out of range.\nValid range is 0 to 36525.");
        // Each part has its own limit, so both at their largest still give a finite step of 73050
        // days.
        if (hours[k] < 0 || hours[k] > kLargestStepHours)
            return Refuse(this, g.hours, "Interval hours is out of range.\nValid range is 0 to 876600.");
    }
    PlanetTrackHeader& h = g_planetTrackParams;
    h.useUt = IsControlChecked(this, kUniversalTime) ? 1 : 0;
    h.startYear = start[0];
    h.startMonth = start[1];
    h.startDay = start[2];
    h.startHour = start[3];
    h.startMinute = start[4];
    double* stepDays[3] = {&h.sunStepDays, &h.moonStepDays, &h.planetStepDays};
    uint8_t* decimals[3] = {&h.sunStepDecimals, &h.moonStepDecimals, &h.planetStepDecimals};
    int32_t* stepHours[3] = {&h.sunStepHours, &h.moonStepHours, &h.planetStepHours};
    int32_t* counts[3] = {&h.sunPoints, &h.moonPoints, &h.planetPoints};
    // The decimals are taken from the text again, since the parsed number no longer shows trailing
    // zeros: "1.50" stores 1.5 and 2.
    for (int k = 0; k < 3; ++k) {
        *stepDays[k] = days[k];
        *decimals[k] = DecimalsOf(Text(this, kGroups[k].days));
        *stepHours[k] = hours[k];
        *counts[k] = points[k];
    }
    done(kDialogOk);
    return kDialogOk;
}

int32_t CComputeSunMoonPlanetTracksDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

bool RunComputePlanetTracks(QWidget* parent)
{
    CComputeSunMoonPlanetTracksDlg dialog(parent);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return false;
    // Reached after OK alone, so a cancelled dialog leaves an existing track file as it was.
    return ComputePlanetTracksFile() != 0;
}
