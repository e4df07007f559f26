#include "solarsys/track_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QListWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "chart/render_pass.h"
#include "platform/dialog_controls.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/astro_time.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/comet_dialogs.h"
#include "solarsys/comet_file.h"
#include "solarsys/ephemeris_listings.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/solar_dialogs.h"
#include "solarsys/solar_plot_tables.h"
#include "solarsys/track_redate_dialogs.h"
#include "ui/command_registry.h"
#include "ui/ui_helpers.h"
#include "ui/ui_state.h"

namespace {

enum : int32_t {
    kComet = 3500,
    kYear = 3501,
    kMonth = 3502,
    kDay = 3503,
    kHour = 3504,
    kMinute = 3505,
    kStepDays = 3506,
    kStepHours = 3507,
    kStepMinutes = 3508,
    kPoints = 3509,
    kLocalTime = 3510,
    kUniversalTime = 3511,
    kReferenceTime = 1016,
    kSystemClock = 1015,
};

constexpr StartFieldIds kTrackStart = {.year = kYear,
                                       .month = kMonth,
                                       .day = kDay,
                                       .hour = kHour,
                                       .minute = kMinute,
                                       .universalTime = kUniversalTime};

const char kTrackLimit[] = "Maximum number of tracks already loaded.\nSelect 'SolarSys | Track Options / Locate Track' to delete tracks.";

QLineEdit* Edit(QWidget* parent, int32_t id)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::number(id));
    e->setMaximumWidth(60);
    return e;
}

void SetNumber(QDialog* d, int32_t id, int value)
{
    if (auto* e = qobject_cast<QLineEdit*>(DialogControl(d, id)))
        e->setText(QString::number(value));
}

enum class Field { kMissing, kBad, kOk };

// An integer field: blank is kMissing, anything but an optional sign and
// digits is kBad.
Field ReadInt(QDialog* d, int32_t id, int* value)
{
    auto* e = qobject_cast<QLineEdit*>(DialogControl(d, id));
    const QString text = e != nullptr ? e->text().trimmed() : QString();
    if (text.isEmpty())
        return Field::kMissing;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok)
        return Field::kBad;
    *value = v;
    return Field::kOk;
}

bool Refuse(QDialog* d, int32_t id, const char* message)
{
    ShowMessageOk(message);
    FocusDlgItemSelectAll(d, id);
    return false;
}

// A required integer within [low, high].
bool Required(QDialog* d, int32_t id, int low, int high, const char* invalid, const char* range, int* value)
{
    if (ReadInt(d, id, value) != Field::kOk)
        return Refuse(d, id, invalid);
    if (*value < low || *value > high)
        return Refuse(d, id, range);
    return true;
}

// An optional integer (blank = 0) within [low, high].
bool Optional(QDialog* d, int32_t id, int low, int high, const char* invalid, const char* range, int* value)
{
    *value = 0;
    const Field f = ReadInt(d, id, value);
    if (f == Field::kBad || (f == Field::kOk && *value < 0 && range == nullptr))
        return Refuse(d, id, invalid);
    if (range != nullptr && (*value < low || *value > high))
        return Refuse(d, id, range);
    return true;
}

// A day typed as a real number of at most 8 characters that must be whole.
Field ReadWholeRealDay(QDialog* d, int32_t id, int* value)
{
    auto* e = qobject_cast<QLineEdit*>(DialogControl(d, id));
    const QString text = e != nullptr ? e->text().trimmed() : QString();
    if (text.isEmpty())
        return Field::kMissing;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || text.size() > 8 || v != std::trunc(v))
        return Field::kBad;
    *value = static_cast<int>(v);
    return Field::kOk;
}

}  // namespace

bool ReadStartFields(QDialog* d, const StartFieldIds& ids, const StartFieldRules& rules, int start[5])
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    if (rules.checkRanges) {
        if (!Required(d, ids.year, 1900, 2100, "Invalid value for year.", "Year is out of range (1900 to 2100).",
                      &year))
            return false;
    } else if (ReadInt(d, ids.year, &year) != Field::kOk) {
        return Refuse(d, ids.year, "Invalid value for year.");
    }
    if (!Required(d, ids.month, 1, 12, "Invalid value for month.", "Month is out of range.", &month))
        return false;
    if (rules.realDay) {
        if (ReadWholeRealDay(d, ids.day, &day) != Field::kOk)
            return Refuse(d, ids.day, "Invalid value for Starting Day.");
        if (day < 0 || day > 31)
            return Refuse(d, ids.day, "Starting Day is out of range.");
    } else if (!Required(d, ids.day, 0, 31, "Invalid value for Starting Day.", "Starting Day is out of range.", &day)) {
        return false;
    }
    if (rules.checkRanges) {
        if (!Optional(d, ids.hour, 0, 23, "Invalid value for Starting Hour.",
                      "Time hours is out of range.\nValid range is 0 to 23.", &hour) ||
            !Optional(d, ids.minute, 0, 59, "Invalid value for Starting Minute.",
                      "Time minutes is out of range.\nValid range is 0 to 59.", &minute))
            return false;
    } else {
        if (ReadInt(d, ids.hour, &hour) == Field::kBad)
            return Refuse(d, ids.hour, "Invalid value for Starting Hour.");
        if (ReadInt(d, ids.minute, &minute) == Field::kBad)
            return Refuse(d, ids.minute, "Invalid value for Starting Minute.");
    }
    const int values[5] = {year, month, day, hour, minute};
    std::copy(values, values + 5, start);
    return true;
}

void FillStartFields(QDialog* d, const StartFieldIds& ids, const int start[5])
{
    const int32_t fields[5] = {ids.year, ids.month, ids.day, ids.hour, ids.minute};
    for (int k = 0; k < 5; ++k)
        SetNumber(d, fields[k], start[k]);
}

void FillStartFromChart(QDialog* d, const StartFieldIds& ids)
{
    if (ViewParams.usePcClock != 0) {
        FillStartFromClock(d, ids);
        return;
    }
    int year = 0, month = 0, hour = 0, minute = 0;
    double day = 0.0;
    (void)CalendarFromJulianDate(ViewParams.chartJd, &year, &month, &day, &hour, &minute,
                                 IsControlChecked(d, ids.universalTime) ? 1 : 0);
    const int start[5] = {year, month, static_cast<int>(day), hour, minute};
    FillStartFields(d, ids, start);
}

void FillStartFromStaticTime(QDialog* d, const StartFieldIds& ids)
{
    if (ViewParams.usePcClock != 0) {
        ShowMessageOk("Static Time mode is not currently set.\nGo to 'Options | Set Date / Time'.");
        return;
    }
    FillStartFromChart(d, ids);
}

void FillStartFromClock(QDialog* d, const StartFieldIds& ids)
{
    int start[5] = {};
    int second = 0;
    ReadSystemDateTime(&start[0], &start[1], &start[2], &start[3], &start[4], &second,
                       IsControlChecked(d, ids.universalTime) ? 1 : 0);
    FillStartFields(d, ids, start);
}

StartTimeButtons AddStartFields(QDialog* dialog, QVBoxLayout* layout, const StartFieldIds& ids, int32_t localTime,
                                int32_t editWidth)
{
    constexpr int32_t kReferenceTimeButton = 1016;
    constexpr int32_t kSystemClockButton = 1015;
    const int32_t edits[5] = {ids.year, ids.month, ids.day, ids.hour, ids.minute};
    const char* labels[5] = {"Year", "Month", "Day", "Hour", "Minute"};
    auto* grid = new QGridLayout();
    for (int k = 0; k < 5; ++k) {
        grid->addWidget(new QLabel(QString::fromLatin1(labels[k]), dialog), 0, k);
        auto* edit = Named(new QLineEdit(dialog), edits[k]);
        if (editWidth > 0)
            edit->setMaximumWidth(editWidth);
        grid->addWidget(edit, 1, k);
    }
    layout->addLayout(grid);
    auto* row = new QHBoxLayout();
    auto* local = Named(new QRadioButton(QStringLiteral("Local Time"), dialog), localTime);
    auto* ut = Named(new QRadioButton(QStringLiteral("UT"), dialog), ids.universalTime);
    auto* group = new QButtonGroup(dialog);
    group->addButton(local);
    group->addButton(ut);
    row->addWidget(local);
    row->addWidget(ut);
    StartTimeButtons buttons;
    buttons.reference = AddNonDefaultButton(dialog, row, "Reference Time", kReferenceTimeButton);
    buttons.clock = AddNonDefaultButton(dialog, row, "System Clock", kSystemClockButton);
    layout->addLayout(row);
    return buttons;
}

void FillTrackRequestFields(QDialog* d)
{
    const TrackDefaults& t = g_trackDefaults;
    FillStartFields(d, kTrackStart, t.start);
    SetNumber(d, kStepDays, t.step[0]);
    SetNumber(d, kStepHours, t.step[1]);
    SetNumber(d, kStepMinutes, t.step[2]);
    SetNumber(d, kPoints, t.pointCount);
    qobject_cast<QRadioButton*>(DialogControl(d, t.useUt != 0 ? kUniversalTime : kLocalTime))->setChecked(true);
}

bool ReadTrackRequest(QDialog* d, double* startJd, double* stepDays, int32_t* pointCount)
{
    int start[5] = {};
    int days = 0, hours = 0, minutes = 0, points = 0;
    if (!ReadStartFields(d, kTrackStart, StartFieldRules{}, start) ||
        !Optional(d, kStepDays, 0, 0, "Invalid value for interval day.", nullptr, &days) ||
        !Optional(d, kStepHours, 0, 0, "Invalid value for interval hour.", nullptr, &hours) ||
        !Optional(d, kStepMinutes, 0, 0, "Invalid value for interval minute.", nullptr, &minutes) ||
        !Required(d, kPoints, 1, kMaxTrackPoints, "Invalid value for number of points.",
                  "Number of points is out of range.\nMust be between 1 and 50.", &points))
        return false;
    if (points >= 2 && days == 0 && hours == 0 && minutes == 0)
        return Refuse(d, kStepDays, "Time interval cannot be 0.");
    const int ut = IsControlChecked(d, kUniversalTime) ? 1 : 0;
    TrackDefaults& t = g_trackDefaults;
    std::copy(start, start + 5, t.start);
    t.step[0] = days;
    t.step[1] = hours;
    t.step[2] = minutes;
    t.pointCount = points;
    t.useUt = ut;
    *startJd = JulianDateFromCalendar(start[0], start[1], start[2], start[3], start[4], 0, ut, 0);
    *stepDays = days + hours / 24.0 + minutes / 1440.0;
    *pointCount = points;
    return true;
}

void AddTrackRequestFields(QDialog* dialog, QVBoxLayout* layout)
{
    auto* grid = new QGridLayout();
    const struct {
        int32_t id;
        const char* label;
    } fields[] = {{kYear, "Year"},        {kMonth, "Month"},          {kDay, "Day"},
                  {kHour, "Hour"},        {kMinute, "Minute"},        {kStepDays, "Step days"},
                  {kStepHours, "hours"},  {kStepMinutes, "minutes"},  {kPoints, "Number of points (50 maximum)"}};
    int row = 0;
    for (const auto& f : fields) {
        grid->addWidget(new QLabel(QString::fromLatin1(f.label), dialog), row, 0);
        grid->addWidget(Edit(dialog, f.id), row, 1);
        ++row;
    }
    layout->addLayout(grid);
    auto* zone = new QHBoxLayout();
    auto* local = Named<QRadioButton>(dialog, kLocalTime, "Local Time");
    auto* ut = Named<QRadioButton>(dialog, kUniversalTime, "UT");
    auto* group = new QButtonGroup(dialog);
    group->addButton(local);
    group->addButton(ut);
    zone->addWidget(local);
    zone->addWidget(ut);
    auto* reference = Named<QPushButton>(dialog, kReferenceTime, "Reference Time");
    auto* clock = Named<QPushButton>(dialog, kSystemClock, "System Clock");
    reference->setAutoDefault(false);
    clock->setAutoDefault(false);
    zone->addWidget(reference);
    zone->addWidget(clock);
    layout->addLayout(zone);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* ok = Named<QPushButton>(dialog, kDialogOk, "OK");
    auto* cancel = Named<QPushButton>(dialog, kDialogCancel, "Cancel");
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(reference, &QPushButton::clicked, dialog, [dialog] { FillStartFromChart(dialog, kTrackStart); });
    QObject::connect(clock, &QPushButton::clicked, dialog, [dialog] { FillStartFromClock(dialog, kTrackStart); });
}

CCreateCometTrackDlg::CCreateCometTrackDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Create Comet Track"));
    auto* layout = new QVBoxLayout(this);
    auto* comet = new QComboBox(this);
    comet->setObjectName(QString::number(kComet));
    layout->addWidget(comet);
    AddTrackRequestFields(this, layout);
    QObject::connect(qobject_cast<QPushButton*>(DialogControl(this, kDialogOk)), &QPushButton::clicked, this,
                     [this] { (void)OnOK(); });
    QObject::connect(qobject_cast<QPushButton*>(DialogControl(this, kDialogCancel)), &QPushButton::clicked, this,
                     [this] { (void)OnCancel(); });
}

void CCreateCometTrackDlg::OnInitDialog()
{
    auto* comet = qobject_cast<QComboBox*>(DialogControl(this, kComet));
    comet->clear();
    std::vector<std::string> lines;
    if (!ReadCometFileLines(&lines))
        ShowMessageOk("Error opening file COMET.TXT");
    for (const std::string& line : lines)
        comet->addItem(Cp1252ToUnicode(CometListText(line, false)));
    const int remembered = g_trackDefaults.cometIndex;
    comet->setCurrentIndex(remembered >= 0 && remembered < comet->count() ? remembered : (comet->count() > 0 ? 0 : -1));
    FillTrackRequestFields(this);
}

void CCreateCometTrackDlg::OnReferenceTime() { FillStartFromChart(this, kTrackStart); }

void CCreateCometTrackDlg::OnSystemClock() { FillStartFromClock(this, kTrackStart); }

int32_t CCreateCometTrackDlg::OnOK()
{
    auto* comet = qobject_cast<QComboBox*>(DialogControl(this, kComet));
    const int index = comet != nullptr ? comet->currentIndex() : -1;
    if (index < 0 || comet->currentText().trimmed().isEmpty())
        return Refuse(this, kComet, "List Box selection error."), 0;
    double startJd = 0.0;
    double stepDays = 0.0;
    int32_t points = 0;
    if (!ReadTrackRequest(this, &startJd, &stepDays, &points))
        return 0;
    g_trackDefaults.cometIndex = index;
    const TrackBuildStatus status = BuildMinorBodyTrack(kMinorComet, index, startJd, stepDays, points);
    if (status == kTrackNotFound) {
        const std::string text = "Error accessing data for comet " + UnicodeToCp1252(comet->currentText().trimmed()) + ".";
        ShowMessageOk(text);
        return 0;
    }
    if (status == kTrackNoRoom)
        return Refuse(this, kComet, kTrackLimit), 0;
    if (status != kTrackBuilt)
        return 0;   // the computation has said why
    done(kDialogOk);
    return 1;
}

int32_t CCreateCometTrackDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

bool TrackRoomLeft()
{
    if (static_cast<int32_t>(g_minorBodyTracks.size()) < kMaxMinorBodyTracks)
        return true;
    ShowMessageOk(kTrackLimit);
    return false;
}

void RunCreateCometTrack(QWidget* parent)
{
    if (!TrackRoomLeft())
        return;
    CCreateCometTrackDlg dialog(parent);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
}

// --- Comet / Asteroid Tracks ---

namespace {

enum : int32_t {
    kViewEphemerides = 1023,
    kTrackList = 1024,
    kRemoveAll = 1025,
    kLocateTrack = 1026,
    kRemoveTrack = 1027,
    kViewEphemeris = 1248,
    kRedateAll = 1249,
    kRedateTrack = 1250,
    kConnectPoints = 3510,
};

constexpr int32_t kCmdShowTracksItem = 32804;

int32_t SelectedTrack(QDialog* d)
{
    auto* list = qobject_cast<QListWidget*>(DialogControl(d, kTrackList));
    const int32_t row = list != nullptr ? list->currentRow() : -1;
    return row >= 0 && row < static_cast<int32_t>(g_minorBodyTracks.size()) ? row : -1;
}

}  // namespace

std::string TrackListText(int32_t slot)
{
    if (slot < 0 || slot >= static_cast<int32_t>(g_minorBodyTracks.size()))
        return {};
    return TrackTitle(g_minorBodyTracks[static_cast<size_t>(slot)].header);
}

CCometAsteroidTracksDlg::CCometAsteroidTracksDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Comet / Asteroid Tracks"));
    auto* layout = new QVBoxLayout(this);
    auto* list = new QListWidget(this);
    list->setObjectName(QString::number(kTrackList));
    layout->addWidget(list);
    auto* single = new QHBoxLayout();
    single->addWidget(new QLabel(QStringLiteral("SINGLE Track:"), this));
    auto* locate = Named<QPushButton>(this, kLocateTrack, "Locate");
    auto* remove = Named<QPushButton>(this, kRemoveTrack, "Remove");
    auto* redate = Named<QPushButton>(this, kRedateTrack, "Set New Start Date");
    auto* ephemeris = Named<QPushButton>(this, kViewEphemeris, "View Ephemeris");
    for (QPushButton* b : {locate, remove, redate, ephemeris})
        single->addWidget(b);
    layout->addLayout(single);
    auto* all = new QHBoxLayout();
    all->addWidget(new QLabel(QStringLiteral("ALL Tracks:"), this));
    auto* removeAll = Named<QPushButton>(this, kRemoveAll, "Remove");
    auto* redateAll = Named<QPushButton>(this, kRedateAll, "Set New Start Date");
    auto* ephemerides = Named<QPushButton>(this, kViewEphemerides, "View Ephemerides");
    for (QPushButton* b : {removeAll, redateAll, ephemerides})
        all->addWidget(b);
    layout->addLayout(all);
    auto* connectPoints = Named<QCheckBox>(this, kConnectPoints, "Connect Track Points");
    layout->addWidget(connectPoints);
    auto* close = Named<QPushButton>(this, kDialogOk, "Close");
    layout->addWidget(close, 0, Qt::AlignRight);
    for (QPushButton* b : {locate, remove, removeAll, redate, ephemeris, redateAll, ephemerides})
        b->setAutoDefault(false);
    QObject::connect(locate, &QPushButton::clicked, this, [this] { OnLocate(); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnLocate(); });
    QObject::connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    QObject::connect(removeAll, &QPushButton::clicked, this, [this] { OnRemoveAll(); });
    QObject::connect(connectPoints, &QCheckBox::clicked, this, [this] { OnConnectPoints(); });
    QObject::connect(redate, &QPushButton::clicked, this, [this] { OnRedate(false); });
    QObject::connect(redateAll, &QPushButton::clicked, this, [this] { OnRedate(true); });
    QObject::connect(ephemeris, &QPushButton::clicked, this, [this] { (void)WriteTrackEphemerides(SelectedTrack(this)); });
    QObject::connect(ephemerides, &QPushButton::clicked, this, [] { (void)WriteTrackEphemerides(-1); });
    QObject::connect(close, &QPushButton::clicked, this, [this] { (void)OnClose(); });
}

void CCometAsteroidTracksDlg::OnInitDialog()
{
    auto* list = qobject_cast<QListWidget*>(DialogControl(this, kTrackList));
    list->clear();
    for (int32_t slot = 0; slot < static_cast<int32_t>(g_minorBodyTracks.size()); ++slot)
        list->addItem(Cp1252ToUnicode(TrackListText(slot)));
    if (list->count() > 0)
        list->setCurrentRow(0);
    qobject_cast<QCheckBox*>(DialogControl(this, kConnectPoints))->setChecked(ViewParams.connectTrackPoints != 0);
}

void CCometAsteroidTracksDlg::OnLocate()
{
    const int32_t slot = SelectedTrack(this);
    if (slot < 0 || g_minorBodyTracks[static_cast<size_t>(slot)].points.empty())
        return;
    const TrackPoint& first = g_minorBodyTracks[static_cast<size_t>(slot)].points.front();
    ViewParams.showTracks = 1;
    CheckMainMenuItem(kCmdShowTracksItem, 1);
    CenterOnSolarSystemObject(first.ra, first.dec);
}

void CCometAsteroidTracksDlg::OnRemove()
{
    const int32_t slot = SelectedTrack(this);
    if (slot < 0)
        return;
    g_trackPointHitCount = 0;
    RemoveMinorBodyTrack(slot);
    tracksChanged = 1;
    auto* list = qobject_cast<QListWidget*>(DialogControl(this, kTrackList));
    delete list->takeItem(slot);
    if (!g_minorBodyTracks.empty()) {
        list->setCurrentRow(std::min(slot, list->count() - 1));
        RedrawChart();
        return;
    }
    ShowMessageOk("There are no longer any active tracks.\nDialog will now be closed.");
    done(kDialogOk);
}

void CCometAsteroidTracksDlg::OnRemoveAll()
{
    if (ShowMessage("Do you really wish to remove\nall loaded solar system objects?", kButtonsYesNo) != kAnswerYes)
        return;
    ResetMinorBodyTracks();
    g_trackPointHitCount = 0;
    tracksChanged = 1;
    done(kDialogOk);
}

void CCometAsteroidTracksDlg::OnRedate(bool all)
{
    const int32_t slot = all ? -1 : SelectedTrack(this);
    if (!all && slot < 0)
        return;
    if (!RunRedateTracks(this, slot))
        return;
    tracksChanged = 1;
    if (all) {
        RedrawChart();
        return;
    }
    OnLocate();
}

void CCometAsteroidTracksDlg::OnConnectPoints()
{
    ViewParams.connectTrackPoints = qobject_cast<QCheckBox*>(DialogControl(this, kConnectPoints))->isChecked() ? 1 : 0;
    RedrawChart();
}

int32_t CCometAsteroidTracksDlg::OnClose()
{
    done(kDialogOk);
    return kDialogOk;
}

void ConnectTrackDialogs(CommandRegistry& r)
{
    r.Connect(kCmdCreateCometTrack, [] { RunCreateCometTrack(g_mainFrameHwnd); });
    r.Connect(kCmdTrackOptionsLocateTrack, [] {
        if (g_minorBodyTracks.empty()) {
            ShowMessageOk("No comet/asteroid tracks have been defined.\nExecute a 'Create Track' function.");
            return;
        }
        CCometAsteroidTracksDlg dialog(g_mainFrameHwnd);
        dialog.OnInitDialog();
        (void)RunModalDialog(dialog);
        if (dialog.tracksChanged != 0)
            RedrawChart();
    });
}
