// The double-star list: filter dialog and generator.
#include "deepsky/double_list.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "chart/coord_format.h"
#include "deepsky/dialog_numbers.h"
#include "deepsky/dso_list_filter.h"
#include "deepsky/list_lines.h"
#include "deepsky/zone_index.h"
#include "platform/byte_io.h"
#include "platform/dialog_controls.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/text_codec.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "stars/double_star_files.h"
#include "stars/star_lists.h"
#include "ui/progress_dialogs.h"
#include "ui/ui_helpers.h"

// Builds the double-star object list and runs the dialog that sets its filter. The dialog's texts
// travel as a DoubleListFilterForm, are checked into a DoubleListFilter and are then stored in the
// view settings, from which BuildDoubleStarList reads the filter back. The generator either takes
// the doubles plotted on the chart, when this flag is not 0, or scans the zones and RA slices of
// wds.bin that the filter touches. Both ways collect only file offsets with their RA, sort them,
// and read each record again to write its lines.
int32_t g_doubleStarListCurrentField = 0;
// Called through this pointer without a null test, so a replacement must be a real function. The
// scan compares its answer with kCancelButton.
CancelRequest (*g_doubleListCancelProbe)() = ProbeForCancel;

namespace {

// Edits are numbered row by row, Min before Max, so edit kFirstEdit + i belongs to text[i] of the
// form. The fixed numbers 3504 to 3508 in ValidateDoubleListFilter rest on this numbering.
constexpr int32_t kFirstEdit = 3500;
constexpr int32_t kFirstIgnoreBox = 3600;
constexpr int32_t kFirstUnknownBox = 3610;
constexpr int32_t kListCurrentFieldButton = 3620;
constexpr int32_t kZoneEndSlice = 96;      // value 96 of a zone is its end
// 90000 hundredths of a second are 900 s, or 15 minutes of RA; 24 hours make 96 such slices,
// numbered 0 to 95.
constexpr int32_t kSliceHundredths = 90000;
// 18 zones of 10 degrees cover the 180 degrees from pole to pole. Zone 0 is the northernmost,
// because the scan counts down from +90 degrees.
constexpr int32_t kZones = 18;
constexpr int32_t kZoneTenths = 360000;      // 10 degrees in 0.1"
constexpr int32_t kProbeEvery = 256;         // records between two looks for Cancel
constexpr char kReadError[] = "Error reading file wds.bin";

// Reads one RA field and one Dec field (hours, minutes, seconds; sign,
// degrees, arc minutes, arc seconds) into 0.01 s and 0.1 arc second, with
// the parsing and messages of the deep-sky list filter.
bool ReadRaDecPair(const DoubleListFilterForm& form, int32_t raIndex, int32_t decIndex, int32_t* ra, int32_t* dec,
                   DoubleListFieldError* error)
{
    RaDecFields v;
    const RaDecParseResult parsed = ParseRaDecTexts(form.text[raIndex], form.text[decIndex], &v);
    // badField 0 means that the RA text was refused, any other value the Dec text, so the error
    // names the edit the user has to correct.
    if (!parsed.ok) {
        *error = {kFirstEdit + (parsed.badField == 0 ? raIndex : decIndex), parsed.message};
        return false;
    }
    *ra = RaHundredthsOfSecond(v.raH, v.raM, v.raS);
    *dec = DecTenthsOfArcsec(v.decSign, v.decD, v.decM, v.decS);
    return true;
}

struct MagnitudeRow {
    int32_t minIndex;
    float* minValue;
    float* maxValue;
};

// Reads two neighbouring fields, the faint limit at minIndex + 1. The outputs are written before
// their range is tested, so after a false return they may hold refused values; the caller passes
// members of a local filter that it then drops.
bool ReadMagnitudePair(const DoubleListFilterForm& form, int32_t minIndex, float* low, float* high,
                       DoubleListFieldError* error)
{
    // Only the first five characters count: "10.125" is read as 10.12.
    if (!ScanDialogNumber(form.text[minIndex], low, 5)) {
        *error = {kFirstEdit + minIndex, "Invalid value for Magnitude Bright Limit."};
        return false;
    }
    if (!InDialogRange(*low, 0.0, 25.0)) {
        *error = {kFirstEdit + minIndex, "Bright magnitude limit is out of range.\nValid range is 0.0 to 25.0."};
        return false;
    }
    if (!ScanDialogNumber(form.text[minIndex + 1], high, 5)) {
        *error = {kFirstEdit + minIndex + 1, "Invalid value for Magnitude Faint Limit."};
        return false;
    }
    // The lower bound is written as a float because *high is one: a typed 0.1 becomes exactly 0.1f
    // and passes. The bright limit may be 0.0, the faint one may not.
    if (!InDialogRange(*high, 0.1f, 25.0)) {
        *error = {kFirstEdit + minIndex + 1, "Faint magnitude limit is out of range.\nValid range is 0.1 to 25.0."};
        return false;
    }
    // Equal limits pass. Both values are finite here, since the range tests have already refused
    // NaN and the infinities.
    if (*high < *low) {
        *error = {kFirstEdit + minIndex, "Mag Bright Limit is less than Faint Limit."};
        return false;
    }
    return true;
}

// wds.bin's unknown magnitude: not a number, or -9.0 and below.
bool MagnitudeUnknown(float m) { return !std::isfinite(m) || m <= -9.0f; }

bool MagnitudePasses(float m, bool ignore, bool includeUnknown, float low, float high)
{
    if (MagnitudeUnknown(m))
        return ignore || includeUnknown;
    return ignore || (m >= low && m <= high);
}

// What the scan keeps of each star: enough to sort by RA and to find the record again, while the
// formatting waits until the order is known.
struct DoubleListEntry {
    int32_t offset;   // byte offset of the record in wds.bin
    int32_t ra;       // 0.01 s of time
};

// Creates one edit of the filter grid. The id must reach the widget here, because Form and SetForm
// find the edits by it later.
QLineEdit* AddEdit(QGridLayout* grid, int32_t row, int32_t column, int32_t id)
{
    auto* edit = Named(new QLineEdit(), id);
    grid->addWidget(edit, row, column);
    return edit;
}

}  // namespace

// Gathers the filter from two places: most values are single globals, but the secondary magnitude
// limits and two of the Ignore flags live in ViewParams. StoreDoubleListFilter must use the same
// pairs, or a filter would come back changed.
DoubleListFilter CurrentDoubleListFilter()
{
    DoubleListFilter f;
    f.primMagMin = g_doubleListPrimMagMin;
    f.primMagMax = g_doubleListPrimMagMax;
    f.secMagMin = ViewParams.dblListMagMin;
    f.secMagMax = ViewParams.dblListMagMax;
    f.sepMin = g_doubleListSepMin;
    f.sepMax = g_doubleListSepMax;
    f.raMin = g_doubleListRaMin;
    f.raMax = g_doubleListRaMax;
    f.decMin = g_doubleListDecMin;
    f.decMax = g_doubleListDecMax;
    // dblListFilterB holds the Ignore flag of the primary magnitude and dblListFilterA that of
    // Dec; the names do not show it, so keep the pairing in step with the store.
    f.primMagIgnore = ViewParams.dblListFilterB != 0;
    f.secMagIgnore = g_doubleListSecMagIgnore != 0;
    f.sepIgnore = g_doubleListSepIgnore != 0;
    f.raIgnore = g_doubleListRaIgnore != 0;
    f.decIgnore = ViewParams.dblListFilterA != 0;
    f.primMagUnknown = g_doubleListPrimMagIncludeUnknown != 0;
    f.secMagUnknown = g_doubleListSecMagIncludeUnknown != 0;
    f.sepUnknown = g_doubleListSepIncludeUnknown != 0;
    return f;
}

// The inverse of CurrentDoubleListFilter. It checks nothing and overwrites every setting, so the
// caller passes only a filter that ValidateDoubleListFilter has accepted.
void StoreDoubleListFilter(const DoubleListFilter& f)
{
    g_doubleListPrimMagMin = f.primMagMin;
    g_doubleListPrimMagMax = f.primMagMax;
    ViewParams.dblListMagMin = f.secMagMin;
    ViewParams.dblListMagMax = f.secMagMax;
    g_doubleListSepMin = f.sepMin;
    g_doubleListSepMax = f.sepMax;
    g_doubleListRaMin = f.raMin;
    g_doubleListRaMax = f.raMax;
    g_doubleListDecMin = f.decMin;
    g_doubleListDecMax = f.decMax;
    ViewParams.dblListFilterB = f.primMagIgnore ? 1 : 0;
    g_doubleListSecMagIgnore = f.secMagIgnore ? 1 : 0;
    g_doubleListSepIgnore = f.sepIgnore ? 1 : 0;
    g_doubleListRaIgnore = f.raIgnore ? 1 : 0;
    ViewParams.dblListFilterA = f.decIgnore ? 1 : 0;
    g_doubleListPrimMagIncludeUnknown = f.primMagUnknown ? 1 : 0;
    g_doubleListSecMagIncludeUnknown = f.secMagUnknown ? 1 : 0;
    g_doubleListSepIncludeUnknown = f.sepUnknown ? 1 : 0;
}

// Fills the form by position: texts 0 to 5 are the limits of the magnitudes and the separation, 6
// and 7 the RA pair, 8 and 9 the Dec pair. ValidateDoubleListFilter reads the same positions.
DoubleListFilterForm DoubleListFilterFormOf(const DoubleListFilter& f)
{
    DoubleListFilterForm form;
    char text[64];
    const float values[6] = {f.primMagMin, f.primMagMax, f.secMagMin, f.secMagMax, f.sepMin, f.sepMax};
    for (int32_t i = 0; i < 6; ++i) {
        // The text is rounded to one decimal, and OK stores what the text says: a setting of 9.26
        // opens as "9.3" and is stored as 9.3.
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(values[i]));
        form.text[i] = text;
    }
    const int32_t ras[2] = {f.raMin, f.raMax};
    const int32_t decs[2] = {f.decMin, f.decMax};
    for (int32_t i = 0; i < 2; ++i) {
        int h = 0, m = 0, dd = 0, dm = 0, ds = 0;
        float s = 0.0f;
        // The settings may hold anything, so RA is held within 0 to 24 hours (8640000 hundredths
        // of a second) before it is split.
        SplitRa(std::clamp(ras[i], 0, 8640000), &h, &m, &s);
        std::snprintf(text, sizeof text, "%0d  %0d  %.3f", h, m, static_cast<double>(s));
        form.text[6 + i] = text;
        // The amount is split without its sign, which is printed from the stored value. That keeps
        // the minus when the degrees are 0: -18000 is half a degree south and gives "-0  30  0".
        SplitDec(std::abs(std::clamp(decs[i], -3240000, 3240000)), &dd, &dm, &ds);
        std::snprintf(text, sizeof text, "%c%0d  %0d  %0d", decs[i] < 0 ? '-' : '+', dd, dm, ds);
        form.text[8 + i] = text;
    }
    form.ignore[0] = f.primMagIgnore;
    form.ignore[1] = f.secMagIgnore;
    form.ignore[2] = f.sepIgnore;
    form.ignore[3] = f.raIgnore;
    form.ignore[4] = f.decIgnore;
    form.unknown[0] = f.primMagUnknown;
    form.unknown[1] = f.secMagUnknown;
    form.unknown[2] = f.sepUnknown;
    return form;
}

// Works on a local filter and copies it to *out only at the end, so a refusal leaves *out
// untouched. The checks stop at the first failure, and their order decides which message the user
// sees when several fields are wrong.
bool ValidateDoubleListFilter(const DoubleListFilterForm& form, DoubleListFilter* out, DoubleListFieldError* error)
{
    DoubleListFilter f;
    if (!ReadMagnitudePair(form, 0, &f.primMagMin, &f.primMagMax, error) ||
        !ReadMagnitudePair(form, 2, &f.secMagMin, &f.secMagMax, error))
        return false;
    // Six characters are enough for the largest limit, "6500.0"; of a longer "1234.56" only
    // "1234.5" is read.
    if (!ScanDialogNumber(form.text[4], &f.sepMin, 6)) {
        *error = {3504, "Invalid value for separation lower limit."};
        return false;
    }
    if (!InDialogRange(f.sepMin, 0.1f, 6500.0)) {
        *error = {3504, "Separation lower limit is out of range.\nValid range is 0.1 to 6500.0."};
        return false;
    }
    if (!ScanDialogNumber(form.text[5], &f.sepMax, 6)) {
        *error = {3505, "Invalid value for separation upper limit."};
        return false;
    }
    if (!InDialogRange(f.sepMax, 0.1f, 6500.0)) {
        *error = {3505, "Separation upper limit is out of range.\nValid range is 0.1 to 6500.0."};
        return false;
    }
    if (f.sepMax < f.sepMin) {
        *error = {3504, "Upper separation limit is less than lower separation limit."};
        return false;
    }
    // RA and Dec are read crosswise, the Min column first (texts 6 and 8) and then the Max column
    // (7 and 9), so a bad Min Dec is reported before a bad Max RA.
    if (!ReadRaDecPair(form, 6, 8, &f.raMin, &f.decMin, error) ||
        !ReadRaDecPair(form, 7, 9, &f.raMax, &f.decMax, error))
        return false;
    if (f.decMin > f.decMax) {
        *error = {3508, "Low Dec is greater than high Dec."};
        return false;
    }
    // An RA range cannot run through 0 h: 23 h to 1 h is refused here. The scan relies on this, as
    // it keeps what lies between raMin and raMax in plain numeric order.
    if (f.raMin > f.raMax) {
        *error = {3506, "Low RA is greater than high RA."};
        return false;
    }
    // The boxes are taken over after all texts have passed. Ignore does not excuse a field from
    // the checks: an ignored row still needs valid limits.
    f.primMagIgnore = form.ignore[0];
    f.secMagIgnore = form.ignore[1];
    f.sepIgnore = form.ignore[2];
    f.raIgnore = form.ignore[3];
    f.decIgnore = form.ignore[4];
    f.primMagUnknown = form.unknown[0];
    f.secMagUnknown = form.unknown[1];
    f.sepUnknown = form.unknown[2];
    *out = f;
    return true;
}

// With a first measure of 0 and a last one of 23 the result is 23, or 2.3 arc seconds; 0 comes
// back only when both are 0.
uint32_t DoubleListSeparation(const WdsRecord& r)
{
    return r.firstSeparation != 0 ? r.firstSeparation : r.lastSeparation;
}

// Each row can refuse the star by itself, and its Ignore flag switches that row off. RA is not a
// parameter, so a caller that needs the RA window must test it separately.
bool DoubleStarPassesFilter(const DoubleListFilter& f, int32_t dec, float primaryMag, float secondaryMag,
                            uint32_t separationTenths)
{
    if (!f.decIgnore && (dec < f.decMin || dec > f.decMax))
        return false;
    if (!MagnitudePasses(primaryMag, f.primMagIgnore, f.primMagUnknown, f.primMagMin, f.primMagMax))
        return false;
    if (!MagnitudePasses(secondaryMag, f.secMagIgnore, f.secMagUnknown, f.secMagMin, f.secMagMax))
        return false;
    // 0 stands for an unknown separation and must be caught before the range test, which would
    // otherwise refuse it as too small even with the unknown box set.
    if (separationTenths == 0)
        return f.sepIgnore || f.sepUnknown;
    // Tenths become arc seconds in float, the type of the limits: 1 tenth gives exactly 0.1f and
    // passes a lower limit of 0.1.
    const float separation = separationTenths / 10.0f;
    return f.sepIgnore || (separation >= f.sepMin && separation <= f.sepMax);
}

// Tests the star again with all three unknown boxes set. If it still fails, a known value is to
// blame and the result is 0: an unknown primary magnitude with a secondary of 12 against a limit
// of 10 is not counted. If it passes, the unset boxes it needs are collected.
int32_t DoubleListRowsLeftUnknown(const DoubleListFilter& f, int32_t dec, float primaryMag, float secondaryMag,
                                  uint32_t separationTenths)
{
    // The star failed the filter (the caller's check): it waits for the
    // boxes only when it passes with them set.
    DoubleListFilter all = f;
    all.primMagUnknown = all.secMagUnknown = all.sepUnknown = true;
    if (!DoubleStarPassesFilter(all, dec, primaryMag, secondaryMag, separationTenths))
        return 0;
    int32_t rows = 0;
    // A row counts only if neither of its boxes already lets the unknown value through. An unknown
    // primary magnitude and an unknown separation together give 1 | 4 = 5.
    if (!f.primMagIgnore && !f.primMagUnknown && MagnitudeUnknown(primaryMag))
        rows |= kDoubleListRowPrimMag;
    if (!f.secMagIgnore && !f.secMagUnknown && MagnitudeUnknown(secondaryMag))
        rows |= kDoubleListRowSecMag;
    if (!f.sepIgnore && !f.sepUnknown && separationTenths == 0)
        rows |= kDoubleListRowSeparation;
    return rows;
}

// Builds the value names and the box names side by side from the same rows, so both parts of the
// sentence keep the same order. rows is the union over all the stars left out; a single star need
// not lack every value named.
std::string UnknownValuesLeftOutMessage(int32_t count, int32_t rows)
{
    if (count <= 0 || rows == 0)
        return std::string();
    struct Row {
        int32_t bit;
        const char* value;
        const char* box;
    };
    static const Row kRows[] = {{kDoubleListRowPrimMag, "primary magnitude", "Prim Mag"},
                                {kDoubleListRowSecMag, "secondary magnitude", "Sec Mag"},
                                {kDoubleListRowSeparation, "separation", "Separation"}};
    std::vector<const Row*> named;
    for (const Row& r : kRows)
        if ((rows & r.bit) != 0)
            named.push_back(&r);
    std::string values;
    std::string boxes;
    for (size_t i = 0; i < named.size(); ++i) {
        const bool last = i + 1 == named.size();
        // Two rows are joined as "primary magnitude or secondary magnitude"; three take commas,
        // with ", or " before the last. The box names follow the same pattern with "and".
        const char* joint = i == 0 ? "" : last ? (named.size() > 2 ? ", or " : " or ") : ", ";
        const char* boxJoint = i == 0 ? "" : last ? (named.size() > 2 ? ", and " : " and ") : ", ";
        values += std::string(joint) + named[i]->value;
        boxes += std::string(boxJoint) + named[i]->box;
    }
    char text[400];
    std::snprintf(text, sizeof text,
                  "%d double star%s not listed because %s %s is unknown.\n"
                  "Check \"Include if Unknown\" for %s to list %s.",
                  count, count == 1 ? " was" : "s were", count == 1 ? "its" : "their", values.c_str(),
                  boxes.c_str(), count == 1 ? "it" : "them");
    return text;
}

// Builds a grid of five rows, connects the buttons and ends by loading the current settings. The
// settings come last because SetForm can only fill controls that already exist.
CDoubleStarListFilterDlg::CDoubleStarListFilterDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Double Star List Filter");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel("Ignore"), 0, 0);
    grid->addWidget(new QLabel("Min\n(Bright)"), 0, 2);
    grid->addWidget(new QLabel("Max\n(Faint)"), 0, 3);
    grid->addWidget(new QLabel("Include if\nUnknown"), 0, 5);
    const char* const rows[5] = {"Prim Mag", "Sec Mag", "Separation", "RA", "Dec"};
    const char* const notes[5] = {"{ Range }\n{0.1 - 25.0}", "", "{0.1 - 6500.0}", "h  m  s", "{-}d  m  s"};
    for (int32_t r = 0; r < 5; ++r) {
        grid->addWidget(Named(new QCheckBox(), kFirstIgnoreBox + r), r + 1, 0);
        grid->addWidget(new QLabel(rows[r]), r + 1, 1);
        // Row r gets the ids 3500 + 2r and 3500 + 2r + 1: RA, row 3, has 3506 and 3507, the
        // numbers its error messages use.
        AddEdit(grid, r + 1, 2, kFirstEdit + 2 * r);
        AddEdit(grid, r + 1, 3, kFirstEdit + 2 * r + 1);
        grid->addWidget(new QLabel(notes[r]), r + 1, 4);
        // RA and Dec have no box for unknown values, so only the first three rows get one,
        // matching unknown[3] in the form.
        if (r < 3)
            grid->addWidget(Named(new QCheckBox(), kFirstUnknownBox + r), r + 1, 5);
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout();
    QPushButton* ok = AddButton(buttons, this, "OK", kDialogOk);
    QPushButton* cancel = AddButton(buttons, this, "Cancel", kDialogCancel);
    QPushButton* current = AddButton(buttons, this, "List Current Field", kListCurrentFieldButton);
    ok->setDefault(true);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(kDialogCancel); });
    connect(current, &QPushButton::clicked, this, [this] { OnListCurrentField(); });
    SetForm(DoubleListFilterFormOf(CurrentDoubleListFilter()));
}

// Takes the controls as they stand, without any check. An edit that is not found leaves its text
// empty. The texts change from Unicode to code page 1252 here, and SetForm changes them back.
DoubleListFilterForm CDoubleStarListFilterDlg::Form() const
{
    DoubleListFilterForm form;
    for (int32_t i = 0; i < 10; ++i)
        if (auto* edit = findChild<QLineEdit*>(QString::number(kFirstEdit + i)))
            form.text[i] = UnicodeToCp1252(edit->text());
    for (int32_t i = 0; i < 5; ++i)
        form.ignore[i] = IsControlChecked(const_cast<CDoubleStarListFilterDlg*>(this), kFirstIgnoreBox + i);
    for (int32_t i = 0; i < 3; ++i)
        form.unknown[i] = IsControlChecked(const_cast<CDoubleStarListFilterDlg*>(this), kFirstUnknownBox + i);
    return form;
}

void CDoubleStarListFilterDlg::SetForm(const DoubleListFilterForm& form)
{
    for (int32_t i = 0; i < 10; ++i)
        if (auto* edit = findChild<QLineEdit*>(QString::number(kFirstEdit + i)))
            edit->setText(Cp1252ToUnicode(form.text[i]));
    for (int32_t i = 0; i < 5; ++i)
        SetControlChecked(this, kFirstIgnoreBox + i, form.ignore[i]);
    for (int32_t i = 0; i < 3; ++i)
        SetControlChecked(this, kFirstUnknownBox + i, form.unknown[i]);
}

// Validates before anything is stored. A refusal shows the message, selects the offending field
// and leaves the dialog open with what the user typed.
void CDoubleStarListFilterDlg::OnOK()
{
    DoubleListFilter filter;
    DoubleListFieldError error;
    if (!ValidateDoubleListFilter(Form(), &filter, &error)) {
        ShowMessageOk(error.message);
        FocusDlgItemSelectAll(this, error.control);
        return;
    }
    // The filter must be in the settings before the dialog closes, because BuildDoubleStarList
    // takes it from there and not from the dialog.
    StoreDoubleListFilter(filter);
    done(kDialogOk);
}

// Closes with the same result as OK but neither checks nor stores the fields; what was typed is
// dropped. Only the flag tells the generator which kind of list is wanted.
void CDoubleStarListFilterDlg::OnListCurrentField()
{
    if (g_plottedDoubleCount == 0) {
        ShowMessageOk("No double stars are currently displayed.");
        return;
    }
    g_doubleStarListCurrentField = 1;
    done(kDialogOk);
}

// Runs in three steps: collect offsets, sort by RA, write the lines. A file that cannot be opened
// ends it silently with fill as it came, a bad zone index with a message. A full or cancelled scan
// does not end it: the stars kept so far are still sorted and listed.
void BuildDoubleStarList(ObjectListFill& fill)
{
    const std::string path = FindFileNoCase(g_starCatalogDir, kWdsFile);
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr)
        return;
    CatalogueZoneIndex index;
    if (ReadCatalogueZoneIndex(f, &index) != kZoneIndexOk) {
        std::fclose(f);
        ShowMessageOk(kReadError);
        return;
    }
    const long fileSize = OpenFileSize(f);
    std::vector<DoubleListEntry> kept;
    kept.reserve(kDoubleListCapacity);
    uint8_t bytes[kWdsRecordBytes];
    // Reads the record at offset into the shared buffer bytes, so each call replaces the one
    // before; decode it before the next call. False when the record would start inside the zone
    // index, would run past the end of the file, or cannot be read in full.
    auto readAt = [&](long offset) {
        return offset >= kZoneIndexBytes && offset + kWdsRecordBytes <= fileSize &&
               std::fseek(f, offset, SEEK_SET) == 0 && std::fread(bytes, 1, sizeof bytes, f) == sizeof bytes;
    };
    bool full = false;
    std::string unknownNotice;   // said once the list stands
    if (g_doubleStarListCurrentField != 0) {
        // The plotted doubles are taken as they are, without the filter; a record that cannot be
        // read is skipped and the others still go in.
        const int32_t count = std::min(g_plottedDoubleCount, kDoubleStarListCapacity);
        for (int32_t i = 0; i < count; ++i) {
            const long offset = kZoneIndexBytes + static_cast<long>(g_doubleStarList[i].record) * kWdsRecordBytes;
            if (g_doubleStarList[i].record < 0 || !readAt(offset))
                continue;
            kept.push_back({static_cast<int32_t>(offset), DecodeWdsRecord(bytes).ra});
        }
    } else {
        const DoubleListFilter filter = CurrentDoubleListFilter();
        int32_t firstSlice = 0, lastSlice = kZoneEndSlice, raLow = 0, raHigh = 8640000;
        if (!filter.raIgnore) {
            // The scan can start at the slice that holds raMin: 5 h 40 m is 2040000, and 2040000 /
            // 90000 = 22, the slice from 5 h 30 m. lastSlice only serves the progress estimate;
            // the scan itself stops by RA.
            firstSlice = std::max(filter.raMin / kSliceHundredths, 0);
            lastSlice = std::min(filter.raMax / kSliceHundredths, kZoneEndSlice);
            raLow = filter.raMin;
            raHigh = filter.raMax;
        }
        int32_t firstZone = 0, lastZone = kZones - 1;
        if (!filter.decIgnore) {
            // Zones count from the north, so the highest Dec gives the first zone: +45 degrees is
            // 1620000, and (3240000 - 1620000) / 360000 = 4. A decMin of -90 degrees gives 18,
            // which is held to the last zone, 17.
            firstZone = std::max((3240000 - filter.decMax) / kZoneTenths, 0);
            lastZone = std::min((3240000 - filter.decMin) / kZoneTenths, kZones - 1);
        }
        // Offsets come from the file: hold them inside it before any use.
        auto offsetOf = [&](int32_t zone, int32_t slice) {
            return std::clamp<long>(index.values[zone][slice], kZoneIndexBytes, fileSize);
        };
        int64_t total = 0;
        for (int32_t z = firstZone; z <= lastZone; ++z)
            total += std::max<long>(offsetOf(z, lastSlice) - offsetOf(z, firstSlice), 0) / kWdsRecordBytes;
        // One hundredth of the expected records. Below 100 records it is 0, and the bar is not
        // moved during the scan.
        const int64_t step = total / 100;
        OpenSearchProgress("Generating List");
        int32_t leftOutUnknown = 0;
        int32_t unknownRows = 0;
        int64_t readCount = 0;
        int32_t percent = 0;
        bool cancelled = false;
        // Cancel and a full list end the zones as well. The other ways out of the inner loop, a
        // failed read or an RA past the window, end only the current zone, and the next one is
        // still scanned.
        for (int32_t z = firstZone; z <= lastZone && !cancelled && !full; ++z) {
            const long end = offsetOf(z, kZoneEndSlice);
            // A record that would reach past the zone's end is not read, so a damaged index value
            // cannot carry the scan into the next zone.
            for (long offset = offsetOf(z, firstSlice); offset + kWdsRecordBytes <= end; offset += kWdsRecordBytes) {
                if (!readAt(offset))
                    break;
                // readCount counts every record read, also those the filter refuses, so Cancel is
                // noticed even when nothing matches.
                if (++readCount % kProbeEvery == 0 && g_doubleListCancelProbe() == kCancelButton) {
                    cancelled = true;
                    break;
                }
                // Moves the bar in steps of 5 percent: with 20000 expected records, step is 200
                // and the first update comes at record 1000. The text shows the stars kept, not
                // the records read.
                if (step > 0 && readCount >= (percent + 5) * step) {
                    percent += 5;
                    char text[64];
                    std::snprintf(text, sizeof text, " %d objects found", static_cast<int>(kept.size()));
                    SetSearchProgress(text, total > 0 ? static_cast<float>(readCount) / total : 1.0f);
                }
                const WdsRecord r = DecodeWdsRecord(bytes);
                // The first slice may begin before raMin, so its early records are passed over.
                if (r.ra < raLow)
                    continue;
                // Ends the zone at the first record past the window. This relies on the records of
                // a zone being in rising RA order; in unsorted data, later matches would be
                // missed.
                if (r.ra > raHigh)
                    break;
                const uint32_t separation = DoubleListSeparation(r);
                // A refused star is looked at once more, to count it if only an unknown value kept
                // it out. The count and the rows feed the notice after the list.
                if (!DoubleStarPassesFilter(filter, r.dec, r.primaryMag, r.secondaryMag, separation)) {
                    const int32_t rows =
                        DoubleListRowsLeftUnknown(filter, r.dec, r.primaryMag, r.secondaryMag, separation);
                    if (rows != 0) {
                        ++leftOutUnknown;
                        unknownRows |= rows;
                    }
                    continue;
                }
                kept.push_back({static_cast<int32_t>(offset), r.ra});
                // The scan stops as soon as the 4000th star is kept, without looking whether
                // another would follow.
                if (static_cast<int32_t>(kept.size()) >= kDoubleListCapacity) {
                    full = true;
                    break;
                }
            }
        }
        fill.cancelled = cancelled;
        // The notice about unknown values is made only after a complete scan; after a full or
        // cancelled one the count would cover just part of the catalogue.
        if (full)
            ShowMessageOk(ListRefusedMessage(kDoubleListCapacity));
        else if (!cancelled)
            unknownNotice = UnknownValuesLeftOutMessage(leftOutUnknown, unknownRows);
        char text[64];
        std::snprintf(text, sizeof text, "%d entries retrieved.  Sorting...", static_cast<int>(kept.size()));
        SetSearchProgress(text, 1.0f);
    }
    // The stars were collected zone by zone, so their RA starts anew with each zone. Stars of
    // equal RA keep the order in which they were collected.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const DoubleListEntry& a, const DoubleListEntry& b) { return a.ra < b.ra; });
    if (AppendListLine(fill, kDoubleStarListHeading)) {
        char box[kListLineBytes];
        char designation[kDoubleDesignationLineBytes];
        char data[kListLineBytes];
        for (const DoubleListEntry& entry : kept) {
            // Reads the record again by its offset; a failed read ends the list with the lines
            // written so far.
            if (!readAt(entry.offset))
                break;
            const WdsRecord r = DecodeWdsRecord(bytes);
            FormatDoubleStarListBoxLine(box, r);
            if (!AppendListLine(fill, box)) {
                ShowMessageOk(ListRefusedMessage(fill.objectCount));
                break;
            }
            // Counted only after its line was accepted, so the refusal message above gives the
            // stars really listed.
            ++fill.objectCount;
            FormatDoubleStarListLine(r, designation, data);
            // Each star adds exactly three observing lines: designation, data and an empty one.
            fill.observingLines.push_back(designation);
            fill.observingLines.push_back(data);
            fill.observingLines.push_back("");
        }
    } else {
        ShowMessageOk(ListRefusedMessage(0));
    }
    std::fclose(f);
    CloseSearchProgress();
    if (!unknownNotice.empty())
        ShowMessageOk(unknownNotice);
}
