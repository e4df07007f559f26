/*
 * Searches for the brightest or fastest asteroids at a chosen time and centres the chart on a
 * clicked result. The menu command runs two modal dialogs in turn. The first fills its fields from
 * GlobalParams.asteroidSearch, then either runs a new search or reloads the stored list; both
 * paths leave their result in g_fastAsteroidTable and close with kResultSearched. The second
 * copies that table into rows, so its OnInitDialog has to run after the first dialog has closed.
 * The constructors only build controls; OnInitDialog must follow before a dialog is run.
 */
#include "solarsys/fast_asteroid_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "chart/render_pass.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/astro_time.h"
#include "settings/global_params.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_lookup.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/fast_asteroids.h"
#include "solarsys/solar_command_ids.h"
#include "solarsys/solar_dialogs.h"
#include "solarsys/track_dialogs.h"
#include "ui/command_registry.h"
#include "ui/ui_helpers.h"

namespace {

// Control numbers, attached with Named and looked up with DialogControl. The tests use the bare
// numbers, so a changed value has to be changed there too.
enum : int32_t {
    kBrightest = 3500,
    kFastest = 3501,
    kYear = 3502,
    kMonth = 3503,
    kDay = 3504,
    kHour = 3505,
    kMinute = 3506,
    kLocalTime = 3507,
    kUniversalTime = 3508,
    kInterval = 3509,
    kFaintest = 3510,
    kAltitudeTest = 3511,
    kMinAltitude = 3512,
    kUpdate = 3513,
    kRedisplay = 3514,
    kReferenceTime = 1016,
    kSystemClock = 1015,
    kRows = 3600,
};

// Words of GlobalParams.asteroidSearch.
enum : int32_t {
    // 0 is brightest, 1 is fastest; this word also picks the title of the result list.
    kWordMode = 0,
    kWordAltitudeTest = 1,
    kWordStart = 2,   // five words: year, month, day, hour, minute
    kWordUt = 7,
    kWordInterval = 8,
    kWordFaintest = 9,   // float bits
    kWordMinAltitude = 10,
    kWordUpdate = 11,
};

constexpr StartFieldIds kStart = {
    .year = kYear, .month = kMonth, .day = kDay, .hour = kHour, .minute = kMinute, .universalTime = kUniversalTime};
constexpr int32_t kResultSearched = 3;   // the dialog ended with a list to show

// The block holds 32-bit integers, so a float is kept there as its bit pattern: 16.0f is stored as
// 1098907648, not as 16. Reading such a word as an integer gives nonsense.
float WordFloat(int32_t word)
{
    float f = 0.0f;
    std::memcpy(&f, &word, sizeof f);
    return f;
}

int32_t FloatWord(float f)
{
    int32_t word = 0;
    std::memcpy(&word, &f, sizeof word);
    return word;
}

QLineEdit* Edit(QWidget* d, int32_t id) { return qobject_cast<QLineEdit*>(DialogControl(d, id)); }

void SetNumber(QWidget* d, int32_t id, double value)
{
    // A missing control is passed over silently.
    if (QLineEdit* e = Edit(d, id))
        e->setText(QString::number(value));
}

// 1 read, 0 blank, -1 not a number.
int ReadNumber(QWidget* d, int32_t id, double* value, bool integer)
{
    // A missing control counts as blank. The output value is written only when the result is 1, so
    // callers keep their initial value otherwise.
    const QString text = Edit(d, id) != nullptr ? Edit(d, id)->text().trimmed() : QString();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double v = integer ? text.toInt(&ok) : text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return -1;
    *value = v;
    return 1;
}

// Returns 0, the result of a refused Find, so that a check can report, move the focus to its field
// and leave OnFind in one statement.
int32_t Refuse(QWidget* d, int32_t id, const char* message)
{
    ShowMessageOk(message);
    FocusDlgItemSelectAll(d, id);
    return 0;
}

// The program's defaults the first time: an all-zero block was never stored.
void DefaultSearchWords()
{
    // One nonzero word is enough to count as stored. A search stored by Find has a nonzero year,
    // so it is not mistaken for an empty block even when brightest mode, local time and cleared
    // check boxes leave many words at 0.
    int32_t* w = GlobalParams.asteroidSearch;
    for (int32_t k = 0; k < kAsteroidSearchWords; ++k)
        if (w[k] != 0)
            return;
    // The seconds are read because the call returns them, then dropped: the start time has whole
    // minutes. kWordUt is left at 0, which selects local time.
    int second = 0;
    w[kWordMode] = 1;
    w[kWordAltitudeTest] = 1;
    ReadSystemDateTime(&w[kWordStart], &w[kWordStart + 1], &w[kWordStart + 2], &w[kWordStart + 3],
                       &w[kWordStart + 4], &second, 0);
    w[kWordInterval] = 30;
    w[kWordFaintest] = FloatWord(16.0f);
    w[kWordMinAltitude] = 20;
    w[kWordUpdate] = 1;
}

}  // namespace

CFastestOrBrightestAsteroidsDlg::CFastestOrBrightestAsteroidsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Fastest or Brightest Asteroids"));
    auto* layout = new QVBoxLayout(this);
    auto* brightest = Named(new QRadioButton(QStringLiteral("Find Brightest Asteroids"), this), kBrightest);
    auto* fastest = Named(new QRadioButton(QStringLiteral("Find Fastest Asteroids (apparent motion)"), this), kFastest);
    // Without a group of their own, these two would be exclusive with other ungrouped radio
    // buttons of the same parent, and choosing a mode could clear a choice of time scale.
    auto* modes = new QButtonGroup(this);
    modes->addButton(brightest);
    modes->addButton(fastest);
    layout->addWidget(brightest);
    layout->addWidget(fastest);
    const StartTimeButtons startButtons = AddStartFields(this, layout, kStart, kLocalTime);
    QPushButton* reference = startButtons.reference;
    QPushButton* clock = startButtons.clock;
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(QStringLiteral("Speed interval (minutes)"), this), 0, 0);
    grid->addWidget(Named(new QLineEdit(this), kInterval), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Faintest magnitude"), this), 1, 0);
    grid->addWidget(Named(new QLineEdit(this), kFaintest), 1, 1);
    grid->addWidget(Named(new QCheckBox(QStringLiteral("Minimum altitude (deg)"), this), kAltitudeTest), 2, 0);
    grid->addWidget(Named(new QLineEdit(this), kMinAltitude), 2, 1);
    layout->addLayout(grid);
    layout->addWidget(
        Named(new QCheckBox(QStringLiteral("Update Single Point Positions with this Date/Time"), this), kUpdate));
    auto* row = new QHBoxLayout();
    QPushButton* redisplay = AddNonDefaultButton(this, row, "Redisplay Previous List", kRedisplay);
    layout->addLayout(row);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever, "Find", "Cancel");
    // clicked is emitted for the user's clicks but not for setChecked, so code that selects a mode
    // has to call OnMode itself, as OnInitDialog does.
    QObject::connect(brightest, &QRadioButton::clicked, this, [this] { OnMode(); });
    QObject::connect(fastest, &QRadioButton::clicked, this, [this] { OnMode(); });
    QObject::connect(reference, &QPushButton::clicked, this, [this] { OnReferenceTime(); });
    QObject::connect(clock, &QPushButton::clicked, this, [this] { OnSystemClock(); });
    QObject::connect(redisplay, &QPushButton::clicked, this, [this] { (void)OnRedisplay(); });
}

void CFastestOrBrightestAsteroidsDlg::OnInitDialog()
{
    // This writes the defaults into the global block itself, so they remain there even if the
    // dialog is cancelled.
    DefaultSearchWords();
    const int32_t* w = GlobalParams.asteroidSearch;
    SetControlChecked(this, w[kWordMode] != 0 ? kFastest : kBrightest, true);
    FillStartFields(this, kStart, w + kWordStart);
    SetControlChecked(this, w[kWordUt] != 0 ? kUniversalTime : kLocalTime, true);
    SetNumber(this, kInterval, w[kWordInterval]);
    SetNumber(this, kFaintest, WordFloat(w[kWordFaintest]));
    SetControlChecked(this, kAltitudeTest, w[kWordAltitudeTest] != 0);
    SetNumber(this, kMinAltitude, w[kWordMinAltitude]);
    SetControlChecked(this, kUpdate, w[kWordUpdate] != 0);
    // Has to come after the mode button is set, because it reads that button.
    OnMode();
}

void CFastestOrBrightestAsteroidsDlg::OnMode()
{
    // The disabled fields keep their text, and OnFind still reads and checks them in both modes.
    // The interval matters for brightest too, since the speed column is computed from it.
    const bool fastest = IsControlChecked(this, kFastest);
    DialogControl(this, kInterval)->setEnabled(fastest);
    DialogControl(this, kFaintest)->setEnabled(fastest);
}

void CFastestOrBrightestAsteroidsDlg::OnReferenceTime() { FillStartFromChart(this, kStart); }

void CFastestOrBrightestAsteroidsDlg::OnSystemClock() { FillStartFromClock(this, kStart); }

int32_t CFastestOrBrightestAsteroidsDlg::OnRedisplay()
{
    // On success the table now holds the stored list. On failure the dialog stays open, because
    // done is not called.
    if (!LoadFastAsteroidTable()) {
        ShowMessageOk("The asteroid list has not been computed yet.");
        return 0;
    }
    done(kResultSearched);
    return kResultSearched;
}

int32_t CFastestOrBrightestAsteroidsDlg::OnFind()
{
    // Every field is read into a local before the first word is stored, so a refusal at any check
    // leaves the stored search as it was.
    int start[5] = {};
    if (!ReadStartFields(this, kStart, StartFieldRules{}, start))
        return 0;
    // The speed divides by the interval: it must be more than 0.
    double interval = 0.0;
    if (ReadNumber(this, kInterval, &interval, false) != 1 || !(interval > 0.0))
        return Refuse(this, kInterval, "Invalid value for interval minute.");
    double faintest = 0.0;
    if (ReadNumber(this, kFaintest, &faintest, false) != 1)
        return Refuse(this, kFaintest, "Invalid value for Magnitude Faint Limit.");
    double altitude = 0.0;
    // Read as a whole number: "20" passes, "20.5" and a blank are refused, even with the altitude
    // test switched off.
    if (ReadNumber(this, kMinAltitude, &altitude, true) != 1)
        return Refuse(this, kMinAltitude, "Invalid value for Minimum Altitude.");
    // No check can refuse from here on.
    int32_t* w = GlobalParams.asteroidSearch;
    w[kWordMode] = IsControlChecked(this, kFastest) ? 1 : 0;
    w[kWordAltitudeTest] = IsControlChecked(this, kAltitudeTest) ? 1 : 0;
    for (int k = 0; k < 5; ++k)
        w[kWordStart + k] = start[k];
    w[kWordUt] = IsControlChecked(this, kUniversalTime) ? 1 : 0;
    // The block keeps whole minutes while the search below uses the typed value: 2.5 is stored as
    // 3, but the speeds are divided by 2.5.
    w[kWordInterval] = static_cast<int32_t>(std::lround(interval));
    w[kWordFaintest] = FloatWord(static_cast<float>(faintest));
    w[kWordMinAltitude] = static_cast<int32_t>(altitude);
    w[kWordUpdate] = IsControlChecked(this, kUpdate) ? 1 : 0;
    // With the UT word at 0 the fields are local time. At an offset of -5 hours, 22:00 on Dec 31
    // becomes 3:00 UT on Jan 1.
    const double jd = JulianDateFromCalendar(w[kWordStart], w[kWordStart + 1], w[kWordStart + 2], w[kWordStart + 3],
                                             w[kWordStart + 4], 0, w[kWordUt], 0);
    FastAsteroidSearch search;
    search.fastest = w[kWordMode];
    search.intervalMinutes = interval;
    search.faintest = static_cast<float>(faintest);
    search.altitudeTest = w[kWordAltitudeTest];
    search.minAltitude = static_cast<float>(altitude);
    (void)FindFastestOrBrightestAsteroids(jd, search);
    // Every record of the selection is written for the new time, so the
    // positions file keeps one record per element record.
    if (w[kWordUpdate] != 0 && ComputeAsteroidPositionsFile(-1, jd) == kRunDone)
        RedrawChart();
    // The status of the search is not looked at: whatever it left in the table is listed, be it a
    // full list, the part found before a cancel, or nothing.
    done(kResultSearched);
    return kResultSearched;
}

int32_t CFastestOrBrightestAsteroidsDlg::OnOK() { return OnFind(); }

int32_t CFastestOrBrightestAsteroidsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

CListOfFastestAsteroidsDlg::CListOfFastestAsteroidsDlg(QWidget* parent) : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* rows = Named(new QListWidget(this), kRows);
    rows->setMinimumSize(420, 320);
    layout->addWidget(rows);
    QPushButton* close = AddNonDefaultButton(this, layout, "Close", kDialogOk);
    QObject::connect(close, &QPushButton::clicked, this, [this] { (void)OnClose(); });
    // The row index is what identifies the asteroid; OnLocate turns it back into a table entry.
    QObject::connect(rows, &QListWidget::itemClicked, this,
                     [this, rows](QListWidgetItem* item) { (void)OnLocate(rows->row(item)); });
}

void CListOfFastestAsteroidsDlg::OnInitDialog()
{
    // The title follows the stored mode, not the radio buttons, because Redisplay closes the
    // search dialog without storing what was selected there.
    setWindowTitle(GlobalParams.asteroidSearch[kWordMode] != 0 ? QStringLiteral("List of Fastest Asteroids")
                                                              : QStringLiteral("List of Brightest Asteroids"));
    auto* rows = qobject_cast<QListWidget*>(DialogControl(this, kRows));
    rows->clear();
    for (const FastAsteroidEntry& e : g_fastAsteroidTable) {
        // A found asteroid has a speed of 0 or more, so a negative speed marks an unfilled entry.
        // OnLocate must skip by the same test, or rows and entries would no longer match.
        if (e.speed < 0.0f)
            continue;
        std::string name(e.name, strnlen(e.name, sizeof e.name));
        // For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
        // whole name is erased.
        name.erase(name.find_last_not_of(' ') + 1);
        if (e.number > 0)
            name += " (" + std::to_string(e.number) + ")";
        char text[96];
        // The name with its number is padded to 28 characters, then magnitude and speed follow. A
        // longer name pushes the numbers right, and snprintf cuts the line at the buffer's end.
        std::snprintf(text, sizeof text, "%-28s %6.1f %8.1f", name.c_str(), static_cast<double>(e.magnitude),
                      static_cast<double>(e.speed));
        rows->addItem(Cp1252ToUnicode(text));
    }
}

bool CListOfFastestAsteroidsDlg::OnLocate(int32_t row)
{
    int32_t listed = -1;
    for (const FastAsteroidEntry& e : g_fastAsteroidTable) {
        // The counter advances only on listed entries, since || stops at a negative speed. With
        // entries 0 and 2 filled and 1 empty, row 1 skips entry 1 and matches entry 2.
        if (e.speed < 0.0f || ++listed != row)
            continue;
        char name[19];
        int32_t unused = 0;
        SplitAsteroidNameOrNumber(e.name, name, &unused);
        float ra = 0.0f;
        int32_t dec = 0;
        // The search records no right ascension or declination in its entries, so the place is
        // looked up by name. When that fails, the view and the menu are left untouched.
        if (FindAsteroidPosition(0, name, &ra, &dec) == 0)
            return false;
        // The display flag and its menu check mark are set together to stay in step.
        ViewParams.ssShowAsteroids = 1;
        CheckMainMenuItem(kCmdShowAsteroids, 1);
        CenterOnSolarSystemObject(ra, dec);
        return true;
    }
    // Reached for a row beyond the listed entries and for a negative one, as counting starts at 0.
    return false;
}

int32_t CListOfFastestAsteroidsDlg::OnClose()
{
    done(kDialogOk);
    return kDialogOk;
}

void RunFindFastestOrBrightest(QWidget* parent)
{
    CFastestOrBrightestAsteroidsDlg search(parent);
    search.OnInitDialog();
    if (RunModalDialog(search) != kResultSearched)
        return;
    CListOfFastestAsteroidsDlg list(parent);
    list.OnInitDialog();
    (void)RunModalDialog(list);
}

void ConnectFastAsteroidDialogs(CommandRegistry& r, QWidget* parent)
{
    // The pointer is captured as it is, so a parent that is not null has to outlive the
    // connection.
    r.Connect(kCmdFindFastestOrBrightest, [parent] { RunFindFastestOrBrightest(parent); });
}
