/*
 * Runs the asteroid commands: locating an asteroid by typed name or number, picking one from a
 * sorted list, and adding or changing a record of the orbital element file. A command builds its
 * dialog, calls OnInitDialog, then RunModalDialog, and acts on the result; a handler that returns
 * 0 has left its dialog open. Locating turns a name or number into ra and dec and centres the
 * chart there. The editor checks its fields in order, builds one record, writes it and then
 * recomputes that asteroid's position if the positions file allows. The typed text, the list slot
 * and the selected rows are globals, so a later dialog starts from them.
 */
#include "solarsys/asteroid_dialogs.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "chart/render_pass.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_lookup.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/comet_dialogs.h"
#include "solarsys/solar_command_ids.h"
#include "solarsys/solar_dialogs.h"
#include "ui/command_registry.h"
#include "ui/ui_helpers.h"
#include "ui/ui_state.h"

// Text last accepted by the name prompt: up to 18 characters and the terminating zero. It fills
// the prompt when it opens again, and the "not found" message of the modify command quotes it.
char g_findText[19] = {};

namespace {

const char kPositionsMissingText[] =
    "Asteroid positions have not been computed.\nExecute 'SolarSys | Compute All Asteroid Positions'.";

// --- List Asteroids ---

constexpr int32_t kAsteroidList = 3520;
// Both the id of the Locate button and the value OnLocate returns when the asteroid was found.
constexpr int32_t kLocateStay = 1026;
// Radio k has id kFirstRange + k. The editor uses some of the same numbers for its fields; they do
// not clash because DialogControl is given the dialog to look in.
constexpr int32_t kFirstRange = 3501;
constexpr int32_t kRangeCount = 18;
// Rows left visible above a remembered selection when the list scrolls to it.
constexpr int32_t kScrollMargin = 9;

// One radio of the list dialog. The caption counts asteroids from 1 while first is a record index
// from 0, so "10,001 -> 20,000" has first 10000 and covers indices 10000 to 19999.
struct RangeRow {
    const char* caption;
    int32_t first;
    int32_t count;   // 0: to the end
};
// The ranges must stay contiguous, each starting at the previous first + count (80000 + 20000 =
// 100000), or records would be skipped or listed twice. The row's place in the table plus 1 is its
// slot number.
constexpr RangeRow kRanges[kRangeCount] = {
    {"00001 -> 10,000", 0, 10000},          {"10,001 -> 20,000", 10000, 10000},
    {"20,001 -> 30,000", 20000, 10000},     {"30,001 -> 40,000", 30000, 10000},
    {"40,001 -> 50,000", 40000, 10000},     {"50,001 -> 60,000", 50000, 10000},
    {"60,001 -> 70,000", 60000, 10000},     {"70,001 -> 80,000", 70000, 10000},
    {"80,001 -> 100,000", 80000, 20000},    {"100,001 -> 130,000", 100000, 30000},
    {"130,001 -> 160,000", 130000, 30000},  {"160,001 -> 190,000", 160000, 30000},
    {"190,001 -> 220,000", 190000, 30000},  {"220,001 -> 250,000", 220000, 30000},
    {"250,001 -> 280,000", 250000, 30000},  {"280,001 -> 310,000", 280000, 30000},
    {"310,001 -> 340,000", 310000, 30000},  {"340,001 -> ->", 340000, 0},
};

// Slots count from 1. Any other value of g_listSlot falls back to slot 1, so the result can be
// used as an index into g_listSelection.
int32_t CurrentSlot() { return g_listSlot >= 1 && g_listSlot < kListSlots ? g_listSlot : 1; }

QListWidget* AsteroidList(QWidget* d) { return qobject_cast<QListWidget*>(DialogControl(d, kAsteroidList)); }

// Orders by bytes after lower-casing them. The cast to unsigned char is needed because tolower is
// undefined for negative values, which accented cp1252 characters would give where char is signed.
bool CaseInsensitiveLess(const std::string& x, const std::string& y)
{
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) < std::tolower(static_cast<unsigned char>(b));
    });
}

// Turns the asteroid display on and ticks its menu item before centring, so the object just
// located is not on a switched-off layer. Callers must already hold a position that was found.
void ShowAsteroidsAndCentre(QWidget* parent, float ra, int32_t dec)
{
    ViewParams.ssShowAsteroids = 1;
    CheckMainMenuItem(kCmdShowAsteroids, 1);
    // Run from the frame's own command (not from the Locate dialog): the
    // solar-system toolbar shows the switch.
    if (parent != nullptr && parent == g_mainFrameHwnd)
        SendSolarFrameCommand(kCmdFrameRefreshSolarSystemToolbar);
    CenterOnSolarSystemObject(ra, dec);
}

// --- the editor ---

enum EditorControl : int32_t {
    // Control ids of the editor fields, also used as keys into kFieldColumns and as the target of
    // Refuse.
    kName = 3500,
    kNumber = 3501,
    kYear = 3502,
    kMonth = 3503,
    kDay = 3504,
    kMeanAnomaly = 3505,
    kSemimajorAxis = 3506,
    kEccentricity = 3507,
    kPerihelion = 3508,
    kNode = 3509,
    kInclination = 3510,
    kEquinox = 3511,
    kAbsMag = 3512,
    kSlope = 3513,
};

struct EditorRow {
    EditorControl id;
    const char* label;
};
// Table order is the order of the rows on screen. The constructor creates a label and an edit
// field per entry, and OnInitDialog clears the fields from the same table.
constexpr EditorRow kEditorRows[] = {
    {kName, "Name"},
    {kNumber, "Number"},
    {kYear, "Epoch    y/m/d.dddd"},
    {kMonth, "Month"},
    {kDay, "Day"},
    {kMeanAnomaly, "Mean Anomaly (M) (deg)"},
    {kSemimajorAxis, "Semimajor Axis (a)  (AU)"},
    {kEccentricity, "Eccentricity (e)"},
    {kPerihelion, "Arg. of Perihelion  (deg)"},
    {kNode, "Long. Asc. Node  (deg)"},
    {kInclination, "Inclination (i)  (deg)"},
    {kEquinox, "Equinox"},
    {kAbsMag, "H (Abs. Mag)"},
    {kSlope, "G (slope)"},
};

// Column and width of an editor field in a layout (layout 1's epoch is packed).
struct FieldColumns {
    // Columns count from 0, and both arrays are indexed by layout - 1. A width of 0 means the
    // layout has no plain column for the field, and the fill loop skips it. The equinox has no
    // entry, since it is not read from the record.
    EditorControl id;
    size_t column[3];
    size_t width[3];
};
// Layout 3 is layout 2 with a six-digit number instead of five, which moves every later field one
// column on: the name from 6 to 7, the semimajor axis from 168 to 169. Change the two together.
constexpr FieldColumns kFieldColumns[] = {
    {kName, {7, 6, 7}, {18, 18, 18}},
    {kNumber, {0, 0, 0}, {6, 5, 6}},
    {kYear, {0, 105, 106}, {0, 4, 4}},
    {kMonth, {0, 109, 110}, {0, 2, 2}},
    {kDay, {0, 111, 112}, {0, 2, 2}},
    {kMeanAnomaly, {52, 114, 115}, {9, 10, 10}},
    {kSemimajorAxis, {118, 168, 169}, {11, 12, 12}},
    {kEccentricity, {96, 157, 158}, {9, 10, 10}},
    {kPerihelion, {63, 125, 126}, {9, 10, 10}},
    {kNode, {74, 136, 137}, {9, 10, 10}},
    {kInclination, {85, 147, 148}, {9, 9, 9}},
    {kAbsMag, {34, 41, 42}, {5, 5, 5}},
    {kSlope, {40, 47, 48}, {5, 5, 5}},
};

// The layout must be 1 to 3, as it indexes the array unchecked; OnOK tests it before any call.
// Returns 0 for a field that is not in the table.
size_t FieldWidth(EditorControl id, int32_t layout)
{
    for (const FieldColumns& f : kFieldColumns)
        if (f.id == id)
            return f.width[layout - 1];
    return 0;
}

// Strips blanks and tabs at both ends and line ends at the tail, so "  Ceres \r\n" gives "Ceres".
// Text of blanks alone gives an empty string.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Converts to cp1252 before cutting, so maxChars counts single-byte characters as they are stored
// in the file. A missing control, or one that is not an edit field, reads as empty.
std::string ControlText(QWidget* d, int32_t id, size_t maxChars)
{
    auto* e = qobject_cast<QLineEdit*>(DialogControl(d, id));
    const std::string text = e != nullptr ? UnicodeToCp1252(e->text()) : std::string();
    return text.substr(0, std::min(text.size(), maxChars));
}

// Shows a refused field's message and puts the focus on it; 0 for the handler to return.
int32_t Refuse(QWidget* d, int32_t id, const std::string& message)
{
    ShowMessageOk(message);
    FocusDlgItemSelectAll(d, id);
    return 0;
}

// Whole text a real number (strtod to the end).
bool ParseWholeReal(const std::string& text, double* value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The end test refuses trailing characters, blanks included, so callers trim first. isfinite
    // refuses "inf", "nan" and numbers too large for a double, which strtod would otherwise
    // accept.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

// Decimal digits with an optional sign; "12.5" is refused because parsing stops at the point. The
// value is stored on success only.
bool ParseWholeInt(const std::string& text, int32_t* value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The limit of 2,000,000,000 lies inside int32_t, so the cast below cannot overflow. It also
    // catches input too long for long, which strtol returns as its largest or smallest value.
    if (end == text.c_str() || *end != '\0' || v < -2000000000L || v > 2000000000L)
        return false;
    *value = static_cast<int32_t>(v);
    return true;
}

// A text longer than its column is cut; refused when the cut would change
// more than decimals (an integer part or an exponent).
bool FitsColumn(const std::string& text, size_t width)
{
    if (text.size() <= width)
        return true;
    // Cutting "1.2345678E-1" would lose the exponent and change the value by powers of ten.
    if (text.find_first_of("eE") != std::string::npos)
        return false;
    const size_t point = text.find('.');
    // At least one decimal must survive the cut. With width 9, "123.4567890" passes (3 + 1 < 9)
    // and would keep "123.45678"; with the point at index 8 the text is refused.
    return point != std::string::npos && point + 1 < width;
}

std::string TwoDigits(int32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", v);
    return text;
}

}  // namespace

// Cuts the text to maxChars, trims it, parses it and checks the range. Returns 1 with *value set,
// or 0 after showing the message and focusing the field, leaving *value as it was. Both limits are
// inclusive, so a caller that must exclude a limit tests it itself.
int ReadRealField(QWidget* dialog, int32_t controlId, double* value, int32_t maxChars, double lowest, double highest,
                  const char* unreadable, const char* outOfRange)
{
    double v = 0.0;
    if (!ParseWholeReal(Trim(ControlText(dialog, controlId, static_cast<size_t>(maxChars))), &v))
        return Refuse(dialog, controlId, unreadable);
    // A negative highest means there is no upper limit; the mean anomaly and the semimajor axis
    // pass -1.0 for this.
    if (v < lowest || (highest >= 0.0 && v > highest))
        return Refuse(dialog, controlId, outOfRange);
    *value = v;
    return 1;
}

// Gives "Ceres   (1)", or the bare name when the number is 0 or less. LocateSelected cuts the text
// at the parenthesis to get the name back, so a change to this format must be made there too.
std::string AsteroidListText(const char name[19], int32_t number)
{
    // strnlen stops at 18 characters, so a name that fills its field without a terminating zero is
    // still read within bounds.
    std::string text(name, strnlen(name, 18));
    if (number > 0)
        text += "   (" + std::to_string(number) + ")";
    return text;
}

// --- List Asteroids ---

CListAsteroidsDlg::CListAsteroidsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("List Asteroids"));
    auto* layout = new QHBoxLayout(this);
    auto* radios = new QVBoxLayout();
    for (int32_t k = 0; k < kRangeCount; ++k) {
        auto* b = Named(new QRadioButton(QString::fromLatin1(kRanges[k].caption), this), kFirstRange + k);
        radios->addWidget(b);
        // clicked comes from the user's press and not from setChecked, so OnInitDialog can clear
        // and set the radios without starting a read of the positions file.
        QObject::connect(b, &QRadioButton::clicked, this, [this, k] { OnRange(k + 1); });
    }
    layout->addLayout(radios);
    auto* right = new QVBoxLayout();
    auto* list = Named(new QListWidget(this), kAsteroidList);
    list->setMinimumSize(300, 360);
    right->addWidget(list);
    auto* row = new QHBoxLayout();
    QPushButton* quitLocate = AddButton(row, this, "Locate && Quit", kDialogOk);
    QPushButton* locate = AddButton(row, this, "Locate", kLocateStay);
    QPushButton* quit = AddButton(row, this, "Quit", kDialogCancel);
    quitLocate->setDefault(true);
    right->addLayout(row);
    layout->addLayout(right);
    QObject::connect(quitLocate, &QPushButton::clicked, this, [this] { (void)OnLocateAndQuit(); });
    QObject::connect(locate, &QPushButton::clicked, this, [this] { (void)OnLocate(); });
    QObject::connect(quit, &QPushButton::clicked, this, [this] { (void)OnCancel(); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, this, [this] { (void)OnDoubleClick(); });
}

void CListAsteroidsDlg::OnInitDialog()
{
    // Negative until a lookup succeeds. RunListLocateAsteroids takes it as "nothing located" and
    // leaves the chart where it is.
    ra = -1.0f;
    const int32_t n = AsteroidSelectionCount();
    for (int32_t k = 0; k < kRangeCount; ++k) {
        auto* b = qobject_cast<QRadioButton*>(DialogControl(this, kFirstRange + k));
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted while the radio is cleared and then restored.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
        // A range is offered when its first record exists: with n = 10000 the second radio is
        // disabled, with n = 10001 it is enabled. The first stays enabled even for an empty
        // selection.
        b->setEnabled(k == 0 || kRanges[k].first < n);
    }
    // A selection that fits the first range is listed at once. With more records the list stays
    // empty until a radio is clicked.
    if (n <= kRanges[0].count) {
        SetControlChecked(this, kFirstRange, true);
        g_listSlot = 1;
        ListRecords(0, n);
    }
}

// slot is the table row plus 1. It must be stored before ListRecords runs, because ListRecords
// restores the remembered row of the current slot. The open-ended last range, whose count is 0,
// takes what is left: 345000 selected records give 345000 - 340000 = 5000.
void CListAsteroidsDlg::OnRange(int32_t slot)
{
    if (slot < 1 || slot > kRangeCount)
        return;
    g_listSlot = slot;
    const RangeRow& r = kRanges[slot - 1];
    ListRecords(r.first, r.count > 0 ? r.count : AsteroidSelectionCount() - r.first);
}

// Reads up to count names from record index first, sorts them and restores the slot's selection.
// The order holds within this range, and a row number is a place in the sorted list, not a record
// index.
void CListAsteroidsDlg::ListRecords(int32_t first, int32_t count)
{
    QListWidget* list = AsteroidList(this);
    AsteroidPositionsReader reader;
    // Opened before the list is cleared and the wait cursor is set, so a failure leaves the old
    // list in place and has no cursor to restore.
    if (OpenAsteroidPositions(AsteroidPositionsPath(g_asteroidElementPath), &reader) != kPositionsOpen) {
        CloseAsteroidPositions(&reader);
        ShowMessageOk(kPositionsMissingText);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    list->clear();
    std::vector<std::string> lines;
    std::vector<AsteroidPositionRecord> block;
    // next walks through the file while lines.size() tells how many are still wanted, so the last
    // block asks for the remainder. A read that returns 0 ends the loop, and a file shorter than
    // the selection then gives a shorter list.
    for (int32_t next = first; static_cast<int32_t>(lines.size()) < count;) {
        const int32_t want = std::min(kAsteroidReadBlock, count - static_cast<int32_t>(lines.size()));
        const int32_t got = ReadAsteroidPositionBlock(&reader, next, want, &block);
        if (got == 0)
            break;
        for (const AsteroidPositionRecord& r : block)
            lines.push_back(AsteroidListText(r.name, r.number));
        next += got;
    }
    CloseAsteroidPositions(&reader);
    std::stable_sort(lines.begin(), lines.end(), CaseInsensitiveLess);
    for (const std::string& line : lines)
        list->addItem(Cp1252ToUnicode(line));
    // The remembered row may come from a longer list, so it is used only if this list still has
    // it; otherwise nothing is selected here.
    const int32_t remembered = g_listSelection[CurrentSlot()];
    if (remembered >= 0 && remembered < list->count()) {
        list->setCurrentRow(remembered);
        // Row 20 scrolls row 11 to the top, leaving nine rows above the selection. The test lets
        // through rows from 9 on, so the index passed to item() is at least 0.
        if (remembered > kScrollMargin - 1)
            list->scrollToItem(list->item(remembered - kScrollMargin), QAbstractItemView::PositionAtTop);
    }
    QApplication::restoreOverrideCursor();
    list->setFocus();
}

// Turns the selected row back into a name and looks up its position. Returns false with ra and dec
// unchanged when no row is selected or the name is not found. The three locate handlers share it
// and differ in who centres the chart and whether the dialog closes.
bool CListAsteroidsDlg::LocateSelected()
{
    QListWidget* list = AsteroidList(this);
    const int32_t row = list != nullptr ? list->currentRow() : -1;
    if (row < 0 || list->item(row) == nullptr)
        return false;
    // Stored before the lookup, so the row is remembered even if the lookup fails.
    g_listSelection[CurrentSlot()] = row;
    std::string text = UnicodeToCp1252(list->item(row)->text());
    const size_t paren = text.find('(');
    if (paren != std::string::npos)
        text.resize(paren);
    char name[19];
    int32_t unusedNumber = 0;
    SplitAsteroidNameOrNumber(text.c_str(), name, &unusedNumber);
    float r = 0.0f;
    int32_t d = 0;
    // The 0 in place of a number makes this a lookup by name. Locals receive the position, so an
    // earlier successful one survives a failure.
    if (FindAsteroidPosition(0, name, &r, &d) == 0)
        return false;
    ra = r;
    dec = d;
    // Fills the default asteroid for tracks if there is none yet; a name already set is kept.
    if (g_trackDefaults.asteroidName[0] == '\0')
        std::snprintf(g_trackDefaults.asteroidName, sizeof g_trackDefaults.asteroidName, "%s", name);
    return true;
}

// Leaves centring to RunListLocateAsteroids, which reads ra and dec after the dialog has closed.
// Without a selection it still closes with OK, and ra then holds -1 or the result of an earlier
// Locate. A failed lookup keeps the dialog open.
int32_t CListAsteroidsDlg::OnLocateAndQuit()
{
    QListWidget* list = AsteroidList(this);
    if (list == nullptr || list->currentRow() < 0) {
        done(kDialogOk);
        return kDialogOk;
    }
    if (!LocateSelected())
        return 0;
    done(kDialogOk);
    return kDialogOk;
}

// Centres the chart itself, because the dialog stays open and its opener is still waiting. centred
// stays false, so a later Locate & Quit is still carried out by the opener.
int32_t CListAsteroidsDlg::OnLocate()
{
    if (!LocateSelected())
        return 0;
    ShowAsteroidsAndCentre(parentWidget(), ra, dec);
    return kLocateStay;
}

int32_t CListAsteroidsDlg::OnDoubleClick()
{
    if (!LocateSelected())
        return 0;
    ShowAsteroidsAndCentre(parentWidget(), ra, dec);
    centred = true;   // the opener has nothing left to do but close
    done(kDialogOk);
    return kDialogOk;
}

int32_t CListAsteroidsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- Enter Asteroid Name or Number ---

CEnterAsteroidNameOrNumberDlg::CEnterAsteroidNameOrNumberDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Enter Asteroid Name or Number"));
    auto* layout = new QVBoxLayout(this);
    auto* edit = Named(new QLineEdit(this), kName);
    // Matches g_findText, which has room for 18 characters and a zero.
    edit->setMaxLength(18);
    layout->addWidget(edit);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

void CEnterAsteroidNameOrNumberDlg::OnInitDialog() { SetControlText(this, kName, g_findText); }

int32_t CEnterAsteroidNameOrNumberDlg::OnOK()
{
    // All 18 characters of a name are kept: the name fields of every layout are that wide.
    const std::string text = ControlText(this, kName, 18);
    // Clearing all 19 bytes first removes the tail of a longer earlier text and leaves the
    // terminating zero, as at most 18 bytes are copied. Cancel does not come here, so the previous
    // text survives it.
    std::memset(g_findText, 0, sizeof g_findText);
    std::memcpy(g_findText, text.data(), text.size());
    done(kDialogOk);
    return kDialogOk;
}

int32_t CEnterAsteroidNameOrNumberDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- the elements editor ---

CAsteroidOrbitalElementsDlg::CAsteroidOrbitalElementsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Asteroid Orbital Elements"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    int row = 0;
    for (const EditorRow& r : kEditorRows) {
        grid->addWidget(new QLabel(QString::fromLatin1(r.label), this), row, 0);
        grid->addWidget(Named(new QLineEdit(this), r.id), row, 1);
        ++row;
    }
    layout->addLayout(grid);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

// recordIndex must be set before this call: a negative one opens an empty form for a new asteroid,
// any other loads that record of the element file. If the record cannot be read, the fields stay
// blank apart from the equinox.
void CAsteroidOrbitalElementsDlg::OnInitDialog()
{
    for (const EditorRow& r : kEditorRows)
        SetControlText(this, r.id, "");
    SetControlText(this, kEquinox, "2000");
    if (recordIndex < 0) {
        FocusDlgItemSelectAll(this, kName);
        return;
    }
    std::string line;
    if (!ReadAsteroidElementLine(recordIndex, &line))
        return;
    const int32_t layout = g_asteroidFileLayout;
    if (layout < 1 || layout > 3) {
        ShowMessageOk(" Error reading asteroid elements.");
        return;
    }
    // Returns what the line holds of a column range, or an empty string when the line ends before
    // it. substr would throw for a start beyond the end.
    auto columns = [&line](size_t first, size_t width) {
        return first < line.size() ? line.substr(first, std::min(width, line.size() - first)) : std::string();
    };
    for (const FieldColumns& f : kFieldColumns) {
        const size_t width = f.width[layout - 1];
        if (width == 0)
            continue;
        SetControlText(this, f.id, Trim(columns(f.column[layout - 1], width)));
    }
    if (layout == 1) {
        // The epoch as the program reads it for the orbit.
        const std::string packed = columns(46, 5) + "     ";
        // UnpackEpoch gets at least five characters, because the blanks added above make up for a
        // short line. The year, month and day fields have width 0 in layout 1, so the loop has
        // left them empty until now.
        int16_t year = 0;
        int16_t month = 0;
        float day = 0.0f;
        UnpackEpoch(packed.c_str(), &year, &month, &day);
        SetControlText(this, kYear, std::to_string(year));
        SetControlText(this, kMonth, TwoDigits(month));
        SetControlText(this, kDay, TwoDigits(static_cast<int32_t>(day)));
    }
    FocusDlgItemSelectAll(this, kYear);
}

// Checks the fields step by step and returns 0 at the first bad one, so nothing reaches the file
// until the whole form has passed. f collects the accepted values. matched, the record found under
// the typed name or number, decides between adding and overwriting.
int32_t CAsteroidOrbitalElementsDlg::OnOK()
{
    const int32_t layout = g_asteroidFileLayout;
    // Must come first: the layout is used below as an array index, and the line-end length is
    // subtracted from the record length.
    if (layout < 1 || layout > 3 || g_asteroidRecordLength == 0) {
        ShowMessageOk("Asteroid file is not valid.");
        return 0;
    }
    AsteroidEditorFields f;

    // 1. Name.
    const std::string typedName = Trim(ControlText(this, kName, 21));
    // Up to 21 characters are read so that a name over the limit is seen and refused rather than
    // silently cut to 18.
    if (typedName.size() > 18)
        return Refuse(this, kName, "Maximum length of asteroid name is 18 characters.");
    if (typedName.empty())
        return Refuse(this, kName, "Asteroid must have a nonblank name or a number.");
    // A working copy for the lookup; typedName keeps what the user entered and is copied back
    // below unless the match was by number.
    char name[19] = {};
    std::memcpy(name, typedName.data(), typedName.size());

    // 2. Number.
    // Read whole: cutting "1000000" to six characters would store another asteroid's number.
    const std::string numberText = Trim(ControlText(this, kNumber, 21));
    int32_t number = 0;
    if (!numberText.empty() && !ParseWholeInt(numberText, &number))
        return Refuse(this, kNumber, "Invalid value for Asteroid Number.\nEnter 0 if unknown.");
    // The number column of layout 2 is five characters wide, the others six, hence 99999 against
    // 999999. A blank field counts as 0, meaning the number is unknown.
    if (layout == 2 && (number < 0 || number > 99999))
        return Refuse(this, kNumber, "Asteroid Number out of range.\nValid range is 1 to 99999.");
    if (number < 0 || number > 999999)
        return Refuse(this, kNumber, "Asteroid Number out of range.\nValid range is 1 to 999999.");

    // 3. The record this asteroid already has, if any.
    const bool byNumber = number > 0;
    int32_t lookupNumber = number;
    // A negative result means no such record. A new asteroid needs that; an edit may match its own
    // record and no other. An edit whose name or number matches nothing goes on with matched
    // negative and is added as a new record.
    const int32_t matched = FindAsteroidElementRecord(name, &lookupNumber);
    if (recordIndex < 0 && matched >= 0)
        return Refuse(this, kName,
                      byNumber ? "Asteroid with that number already exists." : "Asteroid with that name already exists.");
    // An edit that names another asteroid would be written over that one's record.
    if (recordIndex >= 0 && matched >= 0 && matched != recordIndex)
        return Refuse(this, byNumber ? kNumber : kName,
                      byNumber ? "Asteroid with that number already exists." : "Asteroid with that name already exists.");
    if (!byNumber || matched < 0) {
        // Not matched by number: the typed name is written.
        std::memset(name, 0, sizeof name);
        std::memcpy(name, typedName.data(), typedName.size());
    }
    // Padded with blanks to 18 characters, the width of the name column in all three layouts.
    std::snprintf(f.name, sizeof f.name, "%-18s", name);
    f.number = number;

    // 4. Epoch year: layout 1's packed epoch holds 1800-2099.
    const int32_t lastYear = layout == 1 ? 2099 : 2100;
    const std::string yearText = Trim(ControlText(this, kYear, 6)).substr(0, 4);
    if (!ParseWholeInt(yearText, &f.epochYear))
        return Refuse(this, kYear, "Invalid value for YEAR of Epoch.");
    if (f.epochYear < 1800 || f.epochYear > lastYear)
        return Refuse(this, kYear, "Epoch YEAR is out of range (1800 to " + std::to_string(lastYear) + ").");

    // 5. Epoch month.
    if (!ParseWholeInt(Trim(ControlText(this, kMonth, 6)), &f.epochMonth))
        return Refuse(this, kMonth, "Invalid value for Epoch MONTH.");
    if (f.epochMonth < 1 || f.epochMonth > 12)
        return Refuse(this, kMonth, "Epoch MONTH is out of range (1 to 12).");

    // 6. The real fields. A fractional day would be cut, moving the asteroid by
    // that fraction of its daily motion: only whole days are taken. Layout 1
    // has no character for day 0.
    double day = 0.0;
    const double firstDay = layout == 1 ? 1.0 : 0.0;
    const double lastDay = layout == 1 ? 31.0 : 32.0;
    const std::string dayRange = layout == 1 ? "Epoch DAY is out of range (1 to 31)." : "Epoch DAY is out of range (0 to 32).";
    if (ReadRealField(this, kDay, &day, 12, firstDay, lastDay, "Invalid value for Epoch DAY.", dayRange.c_str()) == 0)
        return 0;
    // The range check has already bounded day to 0 to 32, so the cast is exact for whole values:
    // 14.0 passes, 14.5 is compared with 14 and refused.
    if (day != static_cast<double>(static_cast<int32_t>(day)))
        return Refuse(this, kDay, "Invalid value for Epoch DAY.\nEnter a whole day.");
    f.epochDay = static_cast<int32_t>(day);
    f.dayText = TwoDigits(f.epochDay);

    // One checked real field: characters to read, inclusive limits, the two messages and the
    // member of f that receives the text.
    struct RealRow {
        EditorControl id;
        int32_t chars;
        double lowest, highest;
        const char* unreadable;
        const char* range;
        std::string* text;
    };
    double value = 0.0;
    const RealRow reals[] = {
        {kMeanAnomaly, 15, 0.0, -1.0, "Invalid value for Mean Anomaly.", "Mean Anomaly cannot be < 0.", &f.M},
        {kSemimajorAxis, 15, 0.0, -1.0, "Invalid value for Semimajor Axis.", "Semimajor Axis cannot be < 0.", &f.a},
        {kEccentricity, 15, 0.0, 1.0, "Invalid value for Eccentricity.",
         "Eccentricity is out of range.\nValid range is 0 to .99999.", &f.e},
        {kPerihelion, 15, 0.0, 360.0, "Invalid value for Argument of Perihelion.",
         "Argument of Perihelion is out of range (0 to 360).", &f.omega},
        {kNode, 15, 0.0, 360.0, "Invalid value for Long. of Ascending Node.",
         "Long. of Ascending Node is out of range (0 to 360).", &f.node},
        {kInclination, 15, 0.0, 180.0, "Invalid value for Inclination.", "Inclination is out of range (0 to 180).",
         &f.i},
    };
    // The limits in the table are inclusive, so an eccentricity of exactly 1 and an axis of
    // exactly 0 get through ReadRealField and are refused by the extra test here.
    for (const RealRow& r : reals) {
        if (ReadRealField(this, r.id, &value, r.chars, r.lowest, r.highest, r.unreadable, r.range) == 0)
            return 0;
        // The orbit needs e < 1 and a > 0 (the mean motion divides by a).
        if ((r.id == kEccentricity && value >= 1.0) || (r.id == kSemimajorAxis && value <= 0.0))
            return Refuse(this, r.id, r.range);
        // The typed text is kept, not a reformatted number, so the digits stay as entered. It is
        // read with the same length as the check above, so the text checked is the text stored.
        const std::string text = Trim(ControlText(this, r.id, static_cast<size_t>(r.chars)));
        if (!FitsColumn(text, FieldWidth(r.id, layout)))
            return Refuse(this, r.id, "Value has too many digits.");
        *r.text = text;
        if (r.id == kSemimajorAxis)
            f.aValue = value;
    }
    if (ReadRealField(this, kEquinox, &value, 8, 1800.0, 2100.0, "Invalid value for Equinox.",
                      "Equinox is out of range (1800.0 to 2100.0).") == 0)
        return 0;

    // 7-8. H and G: blank or one number.
    const struct {
        EditorControl id;
        const char* message;
        std::string* text;
    } magnitudes[] = {{kAbsMag, "Invalid value for H.\nLeave blank if unknown.", &f.H},
                      {kSlope, "Invalid value for G.\nLeave blank if unknown.", &f.G}};
    for (const auto& m : magnitudes) {
        const std::string text = Trim(ControlText(this, m.id, 6));
        // Blank is accepted without parsing. Six characters are read but the column holds five:
        // "12.345" passes, as its point leaves room for decimals, and is stored as "12.34".
        if (!text.empty() && (!ParseWholeReal(text, &value) || !FitsColumn(text, 5)))
            return Refuse(this, m.id, m.message);
        *m.text = text.substr(0, std::min<size_t>(text.size(), 5));
    }

    // 9-11. The record: an edited record keeps every column the editor does not own.
    const size_t endLength = strnlen(g_asteroidLineEnd, sizeof g_asteroidLineEnd);
    const size_t contentLength = g_asteroidRecordLength - endLength;
    std::string base;
    // base starts as the stored line, brought to exactly contentLength. For a new asteroid it
    // stays empty.
    if (matched >= 0) {
        if (!ReadAsteroidElementLine(matched, &base))
            return 0;
        base.resize(contentLength);
    }
    std::string record;
    if (!BuildAsteroidEditorRecord(base, layout, contentLength, f, &record)) {
        ShowMessageOk(" Error reading asteroid elements.");
        return 0;
    }
    record.append(g_asteroidLineEnd, endLength);

    // 12. Write; an edit that matched no record is added.
    const int32_t positionsBefore = AsteroidPositionsCount();
    if (WriteAsteroidElementRecord(matched, record) != kEditWritten)
        return 0;

    // 13. Positions.
    if (matched < 0) {
        // Read after the write, when the added record is the last one in the file.
        const int32_t newIndex = g_asteroidRecordCount - 1;
        const bool selected = ViewParams.asteroidFileSubsetMode != 0 || ViewParams.asteroidFileSubsetCount > newIndex;
        // Positions follow the order of the element records, so a new one fits directly only if
        // the file ends just before it: newIndex 500 needs 500 positions. With fewer, the user is
        // told to compute them all.
        if (selected && positionsBefore == newIndex) {
            if (RecomputeAsteroidRecord(newIndex, 1) == kRecomputeDone && ViewParams.ssShowAsteroids != 0)
                RedrawChart();
        } else if (!selected) {
            // The element-file selection takes only the first asteroids of the file.
            ShowMessageOk("To display the added asteroid, go to 'SolarSys | Select or Filter Asteroid File'\n and "
                          "select the 'Entire Element File' option.");
        } else {
            // Selected, but the positions file does not reach the new record.
            ShowMessageOk("To display the added asteroid, execute 'SolarSys | Compute All Asteroid Positions'.");
        }
    } else if (matched < positionsBefore) {
        // An edited record is recomputed in place if the positions file reaches it. The chart is
        // redrawn only when that succeeded and asteroids are shown.
        if (RecomputeAsteroidRecord(matched, 0) == kRecomputeDone && ViewParams.ssShowAsteroids != 0)
            RedrawChart();
    }
    done(kDialogOk);
    return kDialogOk;
}

int32_t CAsteroidOrbitalElementsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- commands ---

namespace {

// Runs the prompt and splits the text; false on Cancel.
bool AskNameOrNumber(QWidget* parent, char name[19], int32_t* number)
{
    CEnterAsteroidNameOrNumberDlg prompt(parent);
    prompt.OnInitDialog();
    if (RunModalDialog(prompt) != kDialogOk)
        return false;
    SplitAsteroidNameOrNumber(g_findText, name, number);
    return true;
}

}  // namespace

// True only if the asteroid was found and the chart centred; Cancel and a failed lookup both give
// false and leave the chart alone.
bool RunLocateAsteroidByName(QWidget* parent)
{
    char name[19];
    int32_t number = 0;
    if (!AskNameOrNumber(parent, name, &number))
        return false;
    float ra = 0.0f;
    int32_t dec = 0;
    if (FindAsteroidPosition(number, name, &ra, &dec) == 0)
        return false;
    ShowAsteroidsAndCentre(parent, ra, dec);
    return true;
}

bool RunListLocateAsteroids(QWidget* parent)
{
    // A negative count is reported before the dialog is built, so the user does not get a list
    // that cannot be filled.
    if (AsteroidPositionsCount() < 0) {
        ShowMessageOk(kPositionsMissingText);
        return false;
    }
    CListAsteroidsDlg dialog(parent);
    dialog.OnInitDialog();
    const int32_t result = RunModalDialog(dialog);
    // A double click has already centred the chart, so doing it again is skipped. Otherwise an OK
    // with a located position is carried out here, now that the dialog is closed.
    if (result == kDialogOk && dialog.centred)
        return true;
    if (result != kDialogOk || dialog.ra <= 0.0f)
        return false;
    ShowAsteroidsAndCentre(parent, dialog.ra, dialog.dec);
    return true;
}

// The handlers keep the frame pointer, so the frame must live as long as they can be called. It
// becomes the parent of the dialogs, and ShowAsteroidsAndCentre compares it with the main frame to
// decide on the toolbar refresh.
void ConnectAsteroidDialogs(CommandRegistry& r, QWidget* frame)
{
    r.Connect(kCmdLocateAsteroidByName, [frame] { (void)RunLocateAsteroidByName(frame); });
    r.Connect(kCmdListLocateAsteroids, [frame] { (void)RunListLocateAsteroids(frame); });
    r.Connect(kCmdAsteroidElementsAddNew, [frame] {
        CAsteroidOrbitalElementsDlg dialog(frame);
        dialog.recordIndex = -1;
        dialog.OnInitDialog();
        (void)RunModalDialog(dialog);
    });
    r.Connect(kCmdAsteroidElementsModify, [frame] {
        char name[19];
        int32_t number = 0;
        if (!AskNameOrNumber(frame, name, &number))
            return;
        char lookup[19] = {};
        // The name is passed on only when no number was typed. With a number, lookup stays empty
        // and the number alone picks the record.
        if (number <= 0)
            std::memcpy(lookup, name, sizeof lookup);
        const int32_t index = FindAsteroidElementRecord(lookup, &number);
        if (index < 0) {
            char message[64];
            // The text needs at most 9 + 18 + 11 characters and a zero, 39 bytes in all, so 64 is
            // enough.
            std::snprintf(message, sizeof message, "Asteroid %s not found.", g_findText);
            ShowMessageOk(message);
            return;
        }
        CAsteroidOrbitalElementsDlg dialog(frame);
        dialog.recordIndex = index;
        dialog.OnInitDialog();
        (void)RunModalDialog(dialog);
    });
}
