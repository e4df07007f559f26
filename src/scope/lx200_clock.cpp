/*
 * Reads the mount's date, GMT offset and local time, and sets them from a dialog. Read and Send
 * wrap a single exchange each and show the given message when it fails, so the callers just stop
 * at the first bad status. The dialog is filled from GlobalParams.handControl by OnInitDialog.
 * OnOK checks the fields before it sends anything, so a refused entry leaves the mount's clock
 * untouched.
 */
#include "scope/lx200_clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdio>
#include <utility>

#include "platform/dialog_controls.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "scope/scope_hooks.h"
#include "scope/scope_reply.h"
#include "settings/astro_time.h"
#include "settings/global_params.h"

namespace {

// The numbers double as Qt object names, written as decimal text; the lookups by id depend on
// that.
enum ClockControl : int32_t {
    kDateEdit = 3500,
    kTimeEdit = 3501,
    kGmtEdit = 3502,
    kSystemClock = 3503,
    kEnteredValue = 3504,
};

ScopeStatus Read(const char* command, int32_t code, int32_t length, const char* failure)
{
    const int32_t n = SetScopeCommand(command);
    const ScopeStatus r = SendAndReceiveScope(code, n, length, 800, 50, 2);
    if (r != kScopeOk)
        ScopeWarning(failure);
    return r;
}

// Expects a one-byte answer. The wait differs per command, so the caller gives it.
ScopeStatus Send(const char* command, int32_t code, uint32_t waitMs, const char* failure)
{
    const int32_t n = SetScopeCommand(command);
    const ScopeStatus r = SendAndReceiveScope(code, n, 1, waitMs, 50, 1);
    if (r != kScopeOk)
        ScopeWarning(failure);
    return r;
}

QLineEdit* Edit(QDialog* dialog, int32_t id) { return FindControl<QLineEdit>(dialog, id); }

// A missing edit gives an empty text, which the number readers then refuse like any other bad
// entry.
std::string Text(QDialog* dialog, int32_t id)
{
    QLineEdit* e = Edit(dialog, id);
    return e != nullptr ? UnicodeToCp1252(e->text()) : std::string();
}

// The accepted values of the three numbers of the time and date fields.
struct FieldRange {
    int32_t lowest;
    int32_t highest;
};
constexpr FieldRange kTimeRanges[3] = {{0, 24}, {0, 59}, {0, 59}};     // hours, minutes, seconds
constexpr FieldRange kDateRanges[3] = {{1, 12}, {1, 31}, {0, 99}};     // month, day, two-digit year
// The mount's offset of local time from Greenwich, hours: no place on Earth
// is more than 14 hours from it, whichever sign the mount gives it.
constexpr FieldRange kGmtRange = {-14, 14};

// The three numbers of a time or date field, each through the one checked
// conversion within its range; false when one is missing or out of range.
bool ReadThreeNumbers(const std::string& text, const FieldRange (&ranges)[3], int32_t (&out)[3])
{
    // Read as doubles so that a huge entry reaches the range check instead of overflowing an
    // integer. Blanks must separate the numbers: "10 30 00" is read, while "10:30:00" stops after
    // the first number and is refused.
    double values[3] = {};
    if (std::sscanf(text.c_str(), "%lf %lf %lf", &values[0], &values[1], &values[2]) != 3)
        return false;
    // On failure out may be partly filled, so callers must not use it.
    for (int i = 0; i < 3; ++i) {
        if (FieldValueToInt(values[i], ranges[i].lowest, ranges[i].highest, &out[i]) != kFieldIntOk)
            return false;
    }
    return true;
}

// A refused field: its message, then the focus on it with its text selected.
int32_t Reject(QDialog* dialog, int32_t id, const char* message)
{
    ScopeWarning(message);
    if (QLineEdit* e = Edit(dialog, id)) {
        e->setFocus();
        e->selectAll();
    }
    // OnOK passes this 0 on without calling done(), which keeps the dialog open for a correction.
    return 0;
}

} // namespace

ScopeStatus ReadScopeClock()
{
    // Lives until the return and so covers all three exchanges.
    ScopeBusyScope busy;
    ScopeStatus r = Read("#:GC#", kReplyDate, 9, "Error reading Date from telescope.");
    if (r == kScopeOk)
        r = Read("#:GG#", kReplyGmtOffset, 4, "Error reading GMT Offset from telescope.");
    if (r == kScopeOk)
        r = Read("#:GL#", kReplyLocalTime, 9, "Error reading Local Time from telescope.");
    return r;
}

CSetTelescopeClockDlg::CSetTelescopeClockDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Set Telescope Clock"));
    auto* layout = new QVBoxLayout(this);
    // The edits and radio buttons made here are used without a null check in OnInitDialog and
    // OnOK, so their ids must stay in step.
    for (auto [id, caption] : {std::pair{kDateEdit, "Date (MM DD YY)"}, std::pair{kTimeEdit, "Time (HH MM SS)"},
                               std::pair{kGmtEdit, "GMT Offset"}}) {
        auto* row = new QHBoxLayout();
        row->addWidget(new QLabel(QString::fromLatin1(caption), this));
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::number(id));
        row->addWidget(e);
        layout->addLayout(row);
    }
    for (auto [id, caption] : {std::pair{kSystemClock, "Use System Clock"}, std::pair{kEnteredValue, "Use Entered Value"}}) {
        auto* r = AddRadioButton(this, layout, caption, id);
        // Captured by value, because the loop variables are gone by the time a click arrives.
        const bool system = id == kSystemClock;
        connect(r, &QRadioButton::clicked, this, [this, system] { OnClockChoice(system); });
    }
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kAuto);
}

void CSetTelescopeClockDlg::OnInitDialog()
{
    const HandControlRecord& hc = GlobalParams.handControl;
    char text[40];
    // The same blank-separated layout that ReadThreeNumbers accepts, so OK works on unedited text.
    std::snprintf(text, sizeof text, "%02d  %02d  %02d", hc.dateMonth, hc.dateDay, hc.dateYear);
    Edit(this, kDateEdit)->setText(QString::fromLatin1(text));
    std::snprintf(text, sizeof text, "%02d  %02d  %02d", hc.timeHour, hc.timeMinute, hc.timeSecond);
    Edit(this, kTimeEdit)->setText(QString::fromLatin1(text));
    // The plus flag shows the sign of positive offsets too: 5 appears as "+5".
    std::snprintf(text, sizeof text, "%+2hd", hc.gmtOffset);
    Edit(this, kGmtEdit)->setText(QString::fromLatin1(text));
    findChild<QRadioButton*>(QString::number(kSystemClock))->setChecked(true);
    // setChecked does not emit clicked, so the time edit has to be disabled by a direct call.
    OnClockChoice(true);
}

// The date and GMT offset stay editable, since OnOK reads them from their edits in both modes.
void CSetTelescopeClockDlg::OnClockChoice(bool systemClock) { Edit(this, kTimeEdit)->setEnabled(!systemClock); }

int32_t CSetTelescopeClockDlg::OnOK()
{
    const bool systemClock = findChild<QRadioButton*>(QString::number(kSystemClock))->isChecked();
    int32_t time[3] = {};
    // With the system clock chosen, the text of the disabled edit is not checked; the zeros in
    // time are replaced further down.
    if (!systemClock && !ReadThreeNumbers(Text(this, kTimeEdit), kTimeRanges, time))
        return Reject(this, kTimeEdit, "Invalid value for time.");
    int32_t date[3] = {};
    if (!ReadThreeNumbers(Text(this, kDateEdit), kDateRanges, date))
        return Reject(this, kDateEdit, "Invalid value for date.");
    int32_t gmt = 0;
    switch (ReadFieldInt(Text(this, kGmtEdit), kGmtRange.lowest, kGmtRange.highest, &gmt)) {
    case kFieldIntOk:
        break;
    case kFieldIntOutOfRange: {
        char text[96];
        std::snprintf(text, sizeof text, "GMT offset is out of range.\nValid range is %d to %d.", kGmtRange.lowest,
                      kGmtRange.highest);
        return Reject(this, kGmtEdit, text);
    }
    case kFieldIntUnreadable:
        return Reject(this, kGmtEdit, "Invalid value for GMT offset.");
    }
    int h = time[0], m = time[1], s = time[2];
    const int month = date[0], day = date[1], year = date[2];
    // Read after the checks, just before sending, so the time is fresh. Only the time of day is
    // taken from the PC; the date sent is the one in the edit.
    if (systemClock) {
        int y = 0, mo = 0, d = 0, sec = 0;
        ReadSystemDateTime(&y, &mo, &d, &h, &m, &sec, 0);
        s = sec;
    }
    // Saved and restored, so an outer busy mark survives this exchange.
    const int32_t busy = g_scopeLinkBusy;
    g_scopeLinkBusy = 1;
    char command[40];
    std::snprintf(command, sizeof command, "#:SL %02d:%02d:%02d#", h, m, s);
    ScopeStatus r = Send(command, kReplySetLocalTime, 2000, "Error sending Local Time to telescope.");
    if (r == kScopeOk) {
        // The width of 3 includes the sign: 5 is sent as +05 and -11 as -11.
        std::snprintf(command, sizeof command, "#:SG %+03d#", static_cast<int>(gmt));
        r = Send(command, kReplySetGmtOffset, 1000, "Error sending GMT offset to telescope.");
    }
    if (r == kScopeOk) {
        std::snprintf(command, sizeof command, "#:SC %02d/%02d/%02d#", month, day, year);
        r = Send(command, kReplySetDate, 2000, "Error sending Date to telescope.");
    }
    // In the LX200 protocol a mount that accepts a date sends further text about updating its
    // planetary data. It is drained here, or the next command would read it as its answer.
    if (r == kScopeOk)
        (void)DrainScopePort(1000);
    g_scopeLinkBusy = busy;
    // The dialog stays open after a failure. Commands accepted before it remain in force on the
    // mount, and a second OK sends all three again.
    if (r != kScopeOk)
        return 0;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CSetTelescopeClockDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}
