/*
 * Asks for a new starting date and time and applies it to existing minor body tracks.
 * RunRedateTracks seeds the dialog from g_trackDefaults, runs it modally and, on OK, copies the
 * result back to the defaults before redating. Inside the dialog the edit fields are the working
 * state: the two time buttons overwrite them, and OnOK parses them into start and useUt.
 * OnInitDialog has to run before the dialog is shown, since the constructor leaves the fields
 * blank and neither time scale chosen.
 */
#include "shell/track_redate_dialogs.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "chart/astro_time.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/ui_helpers.h"
#include "solarsys/minor_body_redate.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/solar_plot_tables.h"

namespace {

enum : int32_t {
    kYear = 3501,
    kMonth = 3502,
    kDay = 3503,
    kHour = 3504,
    kMinute = 3505,
    kLocalTime = 3510,
    kUniversalTime = 3511,
    kReferenceTime = 1016,
    kSystemClock = 1015,
};

// The order year, month, day, hour, minute is shared with the labels, with start[5] and with the
// arrays built by the handlers, which all pair up by index.
constexpr int32_t kStartFields[5] = {kYear, kMonth, kDay, kHour, kMinute};

void SetNumber(QWidget* d, int32_t id, int value)
{
    if (auto* e = qobject_cast<QLineEdit*>(DialogControl(d, id)))
        e->setText(QString::number(value));
}

// 1 read, 0 blank, -1 not an integer.
int ReadInt(QWidget* d, int32_t id, int* value)
{
    auto* e = qobject_cast<QLineEdit*>(DialogControl(d, id));
    // A control that is not found or is not a line edit reads as blank, the same as one holding
    // only spaces.
    const QString text = e != nullptr ? e->text().trimmed() : QString();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    // The caller's variable is written only after a successful conversion, so a blank or bad field
    // leaves its initial value.
    const int v = text.toInt(&ok);
    if (!ok)
        return -1;
    *value = v;
    return 1;
}

// Shows the message, then puts the focus on the offending field with its text selected. The 0 is
// passed on by OnOK, which has not called done(), so the dialog stays open.
int32_t Refuse(QWidget* d, int32_t id, const char* message)
{
    ShowMessageOk(message);
    FocusDlgItemSelectAll(d, id);
    return 0;
}

}  // namespace

CSetNewStartingDateTimeDlg::CSetNewStartingDateTimeDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Set New Starting Date/Time"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    const char* labels[5] = {"Year", "Month", "Day", "Hour", "Minute"};
    for (int k = 0; k < 5; ++k) {
        grid->addWidget(new QLabel(QString::fromLatin1(labels[k]), this), 0, k);
        auto* edit = Named(new QLineEdit(this), kStartFields[k]);
        edit->setMaximumWidth(60);
        grid->addWidget(edit, 1, k);
    }
    layout->addLayout(grid);
    auto* row = new QHBoxLayout();
    auto* local = Named(new QRadioButton(QStringLiteral("Local Time"), this), kLocalTime);
    auto* ut = Named(new QRadioButton(QStringLiteral("UT"), this), kUniversalTime);
    // The group makes the two choices exclusive, so checking one clears the other and testing
    // kUniversalTime alone is enough elsewhere.
    auto* group = new QButtonGroup(this);
    group->addButton(local);
    group->addButton(ut);
    row->addWidget(local);
    row->addWidget(ut);
    QPushButton* reference = AddNonDefaultButton(this, row, "Reference Time", kReferenceTime);
    QPushButton* clock = AddNonDefaultButton(this, row, "System Clock", kSystemClock);
    layout->addLayout(row);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
    QObject::connect(reference, &QPushButton::clicked, this, [this] { OnReferenceTime(); });
    QObject::connect(clock, &QPushButton::clicked, this, [this] { OnSystemClock(); });
}

void CSetNewStartingDateTimeDlg::OnInitDialog(const int32_t given[5], int32_t givenUt)
{
    for (int k = 0; k < 5; ++k)
        SetNumber(this, kStartFields[k], given[k]);
    SetControlChecked(this, givenUt != 0 ? kUniversalTime : kLocalTime, true);
}

void CSetNewStartingDateTimeDlg::OnReferenceTime()
{
    // With usePcClock set there is no static time to copy, so the fields are left as they were.
    if (ViewParams.usePcClock != 0) {
        ShowMessageOk("Static Time mode is not currently set.\nGo to 'Options | Date/Time'.");
        return;
    }
    int year = 0, month = 0, hour = 0, minute = 0;
    double day = 0.0;
    (void)CalendarFromJulianDate(ViewParams.chartJd, &year, &month, &day, &hour, &minute,
                                 IsControlChecked(this, kUniversalTime) ? 1 : 0);
    // The cast drops the fraction of the day, so 14.75 gives 14; the time of day goes into the
    // hour and minute fields.
    const int values[5] = {year, month, static_cast<int>(day), hour, minute};
    for (int k = 0; k < 5; ++k)
        SetNumber(this, kStartFields[k], values[k]);
}

void CSetNewStartingDateTimeDlg::OnSystemClock()
{
    int values[5] = {};
    int second = 0;
    ReadSystemDateTime(&values[0], &values[1], &values[2], &values[3], &values[4], &second,
                       IsControlChecked(this, kUniversalTime) ? 1 : 0);
    for (int k = 0; k < 5; ++k)
        SetNumber(this, kStartFields[k], values[k]);
}

int32_t CSetNewStartingDateTimeDlg::OnOK()
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (ReadInt(this, kYear, &year) != 1)
        return Refuse(this, kYear, "Invalid value for year.");
    if (ReadInt(this, kMonth, &month) != 1)
        return Refuse(this, kMonth, "Invalid value for month.");
    if (month < 1 || month > 12)
        return Refuse(this, kMonth, "Month is out of range.");
    if (ReadInt(this, kDay, &day) != 1)
        return Refuse(this, kDay, "Invalid value for Starting Day.");
    if (day < 0 || day > 31)
        return Refuse(this, kDay, "Starting Day is out of range.");
    // Only text that is not an integer is refused here. A blank hour returns 0 from ReadInt and
    // leaves hour at 0, so year 2000, month 1, day 5 with both time fields empty means 00:00.
    if (ReadInt(this, kHour, &hour) < 0)
        return Refuse(this, kHour, "Invalid value for Starting Hour.");
    if (ReadInt(this, kMinute, &minute) < 0)
        return Refuse(this, kMinute, "Invalid value for Starting Minute.");
    const int values[5] = {year, month, day, hour, minute};
    // start and useUt are filled only once every check has passed, so a refused OK leaves them
    // unchanged.
    for (int k = 0; k < 5; ++k)
        start[k] = values[k];
    useUt = IsControlChecked(this, kUniversalTime) ? 1 : 0;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CSetNewStartingDateTimeDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

bool RunRedateTracks(QWidget* parent, int32_t slot)
{
    // For slot 0 and up the first test already covers an empty list; the second is needed for a
    // negative slot, which passes the first. With tracks present, a negative slot goes on to
    // RedateMinorBodyTracks unchanged.
    if (slot >= static_cast<int32_t>(g_minorBodyTracks.size()) || g_minorBodyTracks.empty())
        return false;
    CSetNewStartingDateTimeDlg dialog(parent);
    dialog.OnInitDialog(g_trackDefaults.start, g_trackDefaults.useUt);
    if (RunModalDialog(dialog) != kDialogOk)
        return false;
    // The defaults change only after OK, so Cancel keeps the earlier request, and the next run of
    // the dialog starts from the values accepted here.
    for (int k = 0; k < 5; ++k)
        g_trackDefaults.start[k] = dialog.start[k];
    g_trackDefaults.useUt = dialog.useUt;
    g_trackPointHitCount = 0;
    (void)RedateMinorBodyTracks(slot, dialog.start[0], dialog.start[1], dialog.start[2], dialog.start[3],
                                dialog.start[4], dialog.useUt);
    return true;
}
