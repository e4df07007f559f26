/*
 * Asks for a new start date and time and re-dates one track or all of them with it.
 * RunRedateTracks opens the dialog with the start held in g_trackDefaults, and the dialog keeps
 * the checked answer in its own start and useUt until it closes. Only after OK is that answer
 * copied back to the defaults and passed on to the re-dating, so a cancelled dialog changes
 * neither defaults nor tracks.
 */
#include "solarsys/track_redate_dialogs.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "settings/stored_settings.h"
#include "solarsys/minor_body_redate.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/solar_plot_tables.h"
#include "solarsys/track_dialogs.h"
#include "ui/ui_helpers.h"

namespace {

// Controls are looked up within one dialog, so a number may mean something else elsewhere: 3510 is
// Local Time here but Connect Track Points in the track list.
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

constexpr StartFieldIds kStart = {
    .year = kYear, .month = kMonth, .day = kDay, .hour = kHour, .minute = kMinute, .universalTime = kUniversalTime};

}  // namespace

CSetNewStartingDateTimeDlg::CSetNewStartingDateTimeDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Set New Starting Date/Time"));
    auto* layout = new QVBoxLayout(this);
    constexpr int32_t kStartEditWidth = 60;
    // AddStartFields returns its two buttons unconnected; without the connections below they would
    // do nothing.
    const StartTimeButtons startButtons = AddStartFields(this, layout, kStart, kLocalTime, kStartEditWidth);
    QPushButton* reference = startButtons.reference;
    QPushButton* clock = startButtons.clock;
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
    QObject::connect(reference, &QPushButton::clicked, this, [this] { OnReferenceTime(); });
    QObject::connect(clock, &QPushButton::clicked, this, [this] { OnSystemClock(); });
}

void CSetNewStartingDateTimeDlg::OnInitDialog(const int32_t given[5], int32_t givenUt)
{
    FillStartFields(this, kStart, given);
    SetControlChecked(this, givenUt != 0 ? kUniversalTime : kLocalTime, true);
}

void CSetNewStartingDateTimeDlg::OnReferenceTime() { FillStartFromStaticTime(this, kStart); }

void CSetNewStartingDateTimeDlg::OnSystemClock() { FillStartFromClock(this, kStart); }

int32_t CSetNewStartingDateTimeDlg::OnOK()
{
    // A re-dating passes year, hour and minute on as they were typed.
    if (!ReadStartFields(this, kStart, StartFieldRules{.checkRanges = false}, start))
        return 0;
    // Reached only with valid fields. After a refusal the dialog stays open for correction, so
    // start and useUt are to be used only once kDialogOk is returned.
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
    // With three tracks, slot 3 is refused while 2 and -1 (all) pass. The cast keeps the
    // comparison signed, as -1 would otherwise turn into a huge unsigned number. An empty list
    // needs its own test because -1 >= 0 is false.
    if (slot >= static_cast<int32_t>(g_minorBodyTracks.size()) || g_minorBodyTracks.empty())
        return false;
    CSetNewStartingDateTimeDlg dialog(parent);
    dialog.OnInitDialog(g_trackDefaults.start, g_trackDefaults.useUt);
    if (RunModalDialog(dialog) != kDialogOk)
        return false;
    for (int k = 0; k < 5; ++k)
        g_trackDefaults.start[k] = dialog.start[k];
    g_trackDefaults.useUt = dialog.useUt;
    // Zeroed before the tracks get new points, so that no count from the old ones remains.
    g_trackPointHitCount = 0;
    (void)RedateMinorBodyTracks(slot, dialog.start[0], dialog.start[1], dialog.start[2], dialog.start[3],
                                dialog.start[4], dialog.useUt);
    return true;
}
