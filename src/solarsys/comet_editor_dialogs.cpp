/*
 * Adds, changes and deletes lines of the comet file through an entry form and a list of entries.
 * One table, kColumns, links every fixed-column field to its control and its text, and serves to
 * lay out the form, to fill it from a line and to build the line again. OnOK checks the fields and
 * stores nothing until they have all passed. Both dialogs read the file afresh, change one line,
 * write the whole file back and then call ComputeCometPositions. The entry list shares slot 0 of
 * g_listSelection with the comet list used for locating.
 */
#include "solarsys/comet_editor_dialogs.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "solarsys/asteroid_dialogs.h"
#include "solarsys/comet_dialogs.h"
#include "solarsys/comet_file.h"
#include "ui/command_registry.h"
#include "ui/ui_helpers.h"

namespace {

enum : int32_t {
    kName = 3600,
    kDesignation = 3601,
    kRemarks = 3602,
    kYear = 3501,
    kMonth = 3502,
    kDay = 3503,
    kPerihelion = 3504,
    kEccentricity = 3505,
    kArgument = 3507,
    kNode = 3508,
    kInclination = 3509,
    kEquinox = 3513,
    kMagnitudeG = 3514,
    kMagnitudeK = 3515,
    kList = 3500,
    kDeleteEntry = 1029,
};

// Columns 0 to 139. The last field, the equinox, ends at 138, so at least one blank comes before
// the remarks.
constexpr size_t kLineLength = 140;   // the fixed columns; the remarks follow
constexpr double kCurrentTime = -1.0;
constexpr int kFirstYear = 1800;      // the reader's range
constexpr int kLastYear = 2300;

const char kOpenError[] = "Error opening file COMET.TXT";
const char kNoneSelected[] = "No comet is currently selected.\nClick on an entry to select.";

// Ties an edit control to its place in the line and to its member of CometEditorTexts. Reading and
// writing use the same entry, so a changed column moves both together.
struct Column {
    int32_t id;
    const char* label;
    size_t first;   // left-aligned fields: first column; numbers: last column
    size_t width;   // the longest text written
    bool left;
    std::string CometEditorTexts::*text;
};

// A right-aligned field covers first + 1 - width to first: k takes columns 126 to 130 and the
// equinox 132 to 138. A changed width must not run into the neighbouring field, and the widths in
// OnOK's tables repeat these and have to follow. The order here is also the order of the rows in
// the form.
const Column kColumns[] = {
    {kName, "Comet Name", 0, 30, true, &CometEditorTexts::name},
    {kDesignation, "Prov. Name", 30, 12, true, &CometEditorTexts::designation},
    {kYear, "Perihelion Date (T) (y/m/d.dddd)", 42, 4, true, &CometEditorTexts::year},
    {kMonth, "Month", 48, 2, false, &CometEditorTexts::month},
    {kDay, "Day", 57, 8, false, &CometEditorTexts::day},
    {kPerihelion, "Perihelion Dist (q)  (AU)", 69, 11, false, &CometEditorTexts::q},
    {kEccentricity, "Eccentricity (e)", 80, 10, false, &CometEditorTexts::e},
    {kArgument, "Arg. of Perihelion (deg)", 92, 11, false, &CometEditorTexts::omega},
    {kNode, "Long. Asc. Node (deg)", 104, 11, false, &CometEditorTexts::node},
    {kInclination, "Inclination (i)  (deg)", 116, 11, false, &CometEditorTexts::i},
    {kMagnitudeG, "Abs. Mag", 123, 6, false, &CometEditorTexts::g},
    {kMagnitudeK, "B. factor (k)", 130, 5, false, &CometEditorTexts::k},
    {kEquinox, "Equinox", 138, 7, false, &CometEditorTexts::equinox},
};

// Also drops line ends at the tail. Blank text returns early because substr at npos would throw.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The cut comes before the trim, so leading blanks count towards maxChars. OnOK passes a larger
// limit than a name may have, so an overlong one is noticed rather than shortened: of a
// 40-character name all 40 arrive, and the limit of 30 refuses it.
std::string Text(QWidget* d, int32_t id, size_t maxChars)
{
    auto* e = qobject_cast<QLineEdit*>(DialogControl(d, id));
    const std::string text = e != nullptr ? UnicodeToCp1252(e->text()) : std::string();
    return Trim(text.substr(0, std::min(text.size(), maxChars)));
}

// Leaves the dialog open with the field selected for retyping; the 0 is passed on as OnOK's own
// result.
int32_t Refuse(QWidget* d, int32_t id, const std::string& message)
{
    ShowMessageOk(message);
    FocusDlgItemSelectAll(d, id);
    return 0;
}

// The text counts as a number only if strtod stops at its very end: "7.5" passes, "7.5x" does not.
// Empty text must be turned away first, because there the end is reached without any digit.
bool WholeReal(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    (void)std::strtod(text.c_str(), &end);
    return *end == '\0';
}

// Follows the same whole-text rule. The bounds make the cast to int fit and also catch overflow,
// where strtol returns its largest or smallest value. On failure *value is left alone.
bool WholeInt(const std::string& text, int* value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < -100000 || v > 100000)
        return false;
    *value = static_cast<int>(v);
    return true;
}

}  // namespace

std::string BuildCometEditorLine(const CometEditorTexts& t)
{
    std::string line(kLineLength, ' ');
    for (const Column& c : kColumns) {
        const std::string& text = t.*c.text;
        // Cut to the field's width so that a long text cannot spill into the next field.
        const std::string cut = text.substr(0, std::min(text.size(), c.width));
        // Each replace swaps as many blanks as it writes characters, so the line keeps its length
        // and later columns stay put. A number is placed by its last character: "12.5" as the day
        // starts at 57 + 1 - 4 = 54 and ends at 57. Empty text changes nothing.
        if (c.left)
            line.replace(c.first, cut.size(), cut);
        else
            line.replace(c.first + 1 - cut.size(), cut.size(), cut);
    }
    return line + t.remarks;
}

// --- the editor ---

CCometOrbitalElementsDlg::CCometOrbitalElementsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Comet Orbital Elements"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    int row = 0;
    for (const Column& c : kColumns) {
        grid->addWidget(new QLabel(QString::fromLatin1(c.label), this), row, 0);
        grid->addWidget(Named(new QLineEdit(this), c.id), row, 1);
        ++row;
    }
    // The remarks have no entry in kColumns, as they follow the fixed columns, so they get the row
    // after the loop.
    grid->addWidget(new QLabel(QStringLiteral("MPC"), this), row, 0);
    grid->addWidget(Named(new QLineEdit(this), kRemarks), row, 1);
    layout->addLayout(grid);
    AddOkCancelHandlers(this, layout, CancelButtonDefault::kNever);
}

void CCometOrbitalElementsDlg::OnInitDialog()
{
    // An empty form with equinox 2000 is all that a new comet gets. cometIndex must be set before
    // this call, since it decides whether a line is loaded as well.
    for (const Column& c : kColumns)
        SetControlText(this, c.id, "");
    SetControlText(this, kRemarks, "");
    SetControlText(this, kEquinox, "2000");
    FocusDlgItemSelectAll(this, kName);
    if (cometIndex < 0)
        return;
    std::vector<std::string> lines;
    if (!ReadCometFileLines(&lines) || cometIndex >= static_cast<int32_t>(lines.size())) {
        ShowMessageOk("Error reading file COMET.TXT");
        return;
    }
    const std::string& line = lines[static_cast<size_t>(cometIndex)];
    // A line that ends before the field gives empty text, where substr would throw. Limiting the
    // width to what is left also lets npos stand for the rest of the line.
    const auto columns = [&line](size_t first, size_t width) {
        return first < line.size() ? Trim(line.substr(first, std::min(width, line.size() - first))) : std::string();
    };
    for (const Column& c : kColumns) {
        // Turns the last column of a number into its first: for the day 57 + 1 - 8 = 50, so
        // columns 50 to 57 are read and Trim removes the padding.
        const size_t first = c.left ? c.first : c.first + 1 - c.width;
        SetControlText(this, c.id, columns(first, c.width));
    }
    SetControlText(this, kRemarks, line.size() >= 143 ? columns(140, std::string::npos) : std::string());
}

// Checks field by field and stops at the first refusal, so the user corrects one entry at a time.
// The file is written only after the last check, and the dialog closes only after the write has
// succeeded.
int32_t CCometOrbitalElementsDlg::OnOK()
{
    CometEditorTexts t;
    t.name = Text(this, kName, 64);
    if (t.name.size() > 30)
        return Refuse(this, kName, "Maximum length of comet name is 30 characters.");
    t.designation = Text(this, kDesignation, 64);
    if (t.designation.size() > 12)
        return Refuse(this, kDesignation, "Maximum length of provisional\ndesignation is 12 characters.");
    if (t.name.empty() && t.designation.empty())
        return Refuse(this, kName, "Comet name and provisional name cannot both be blank.");
    std::vector<std::string> lines;
    // Read again here rather than kept from OnInitDialog, so the rewrite starts from the lines the
    // file holds now.
    if (!ReadCometFileLines(&lines)) {
        ShowMessageOk(kOpenError);
        return 0;
    }
    int year = 0;
    t.year = Text(this, kYear, 5);
    if (!WholeInt(t.year, &year))
        return Refuse(this, kYear, "Invalid value for YEAR of Perihelion Date.");
    if (year < kFirstYear || year > kLastYear)
        return Refuse(this, kYear, "Perihelion date YEAR is out of range (1800 to 2300).");
    int month = 0;
    t.month = Text(this, kMonth, 2);
    if (!WholeInt(t.month, &month))
        return Refuse(this, kMonth, "Invalid value for MONTH of Perihelion Date.");
    if (month < 1 || month > 12)
        return Refuse(this, kMonth, "Perihelion date MONTH is out of range (1 to 12).");
    // One row for each real-number field: chars is how much text is read, width how much the line
    // can hold. chars is the larger, so that excess digits are seen. The perihelion distance
    // passes -1 as its highest value, below its lowest of 0, and its message names just the lower
    // limit.
    const struct {
        int32_t id;
        int32_t chars;
        double lowest, highest;
        const char* unreadable;
        const char* range;
        std::string* text;
        size_t width;
    } reals[] = {
        {kDay, 12, 0.0, 32.0, "Invalid value for DAY of Perihelion Date.",
         "Perihelion date DAY is out of range (0 to 32).", &t.day, 8},
        {kPerihelion, 15, 0.0, -1.0, "Invalid value for Perihelion Distance.", "Perihelion Distance cannot be < 0.",
         &t.q, 11},
        {kEccentricity, 15, 0.0, 3.0, "Invalid value for Eccentricity.", "Eccentricity is out of range (0 to 3).", &t.e,
         10},
        {kArgument, 15, 0.0, 360.0, "Invalid value for Argument of Perihelion.",
         "Argument of Perihelion is out of range (0 to 360).", &t.omega, 11},
        {kNode, 15, 0.0, 360.0, "Invalid value for Long. of Ascending Node.",
         "Long. of Ascending Node is out of range (0 to 360).", &t.node, 11},
        {kInclination, 15, 0.0, 180.0, "Invalid value for Inclination.", "Inclination is out of range (0 to 180).",
         &t.i, 11},
        {kEquinox, 8, 1800.0, 2100.0, "Invalid value for Equinox.", "Equinox is out of range (1800.0 to 2100.0).",
         &t.equinox, 7},
    };
    for (const auto& r : reals) {
        double value = 0.0;
        if (ReadRealField(this, r.id, &value, r.chars, r.lowest, r.highest, r.unreadable, r.range) == 0)
            return 0;
        *r.text = Text(this, r.id, static_cast<size_t>(r.chars));
        // The text goes into the line as typed, not the parsed value, so the digits stay as
        // entered. Refusing here matters because BuildCometEditorLine would silently drop the last
        // digits: a distance of 12 characters does not fit its 11 columns.
        if (r.text->size() > r.width)
            return Refuse(this, r.id, "Value has too many digits.");
    }
    const struct {
        int32_t id;
        const char* message;
        std::string* text;
        size_t width;
    } magnitudes[] = {{kMagnitudeG, "Invalid value for G.\nLeave blank if unknown.", &t.g, 6},
                      {kMagnitudeK, "Invalid value for K.\nLeave blank if unknown.", &t.k, 5}};
    // Blank is accepted and leaves the columns blank. Seven characters are read, more than the 6
    // and 5 columns available, so that a text too long for its field is noticed.
    for (const auto& m : magnitudes) {
        *m.text = Text(this, m.id, 7);
        if (!m.text->empty() && !WholeReal(*m.text))
            return Refuse(this, m.id, m.message);
        if (m.text->size() > m.width)
            return Refuse(this, m.id, "Value has too many digits.");
    }
    t.remarks = Text(this, kRemarks, 19);
    const std::string line = BuildCometEditorLine(t);
    if (cometIndex >= 0) {
        // The file may have become shorter since the row was chosen, and an index past the end
        // would write outside the vector.
        if (cometIndex >= static_cast<int32_t>(lines.size())) {
            ShowMessageOk("Error reading file COMET.TXT");
            return 0;
        }
        lines[static_cast<size_t>(cometIndex)] = line;
    } else {
        lines.push_back(line);
    }
    if (!WriteCometFileLines(lines)) {
        ShowMessageOk("Error creating temporary file.  Data could not be modified.");
        return 0;
    }
    // Comes after the write, so a failed write returns without a new computation.
    ComputeCometPositions(kCurrentTime, 1, 0);
    done(kDialogOk);
    return kDialogOk;
}

int32_t CCometOrbitalElementsDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- the entry list ---

CCometModifyDeleteDlg::CCometModifyDeleteDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Comet Entries"));
    auto* layout = new QVBoxLayout(this);
    auto* list = Named(new QListWidget(this), kList);
    list->setFont(QFont(QStringLiteral("Liberation Mono"), 9));
    list->setMinimumSize(420, 320);
    layout->addWidget(list);
    auto* row = new QHBoxLayout();
    QPushButton* modify = AddButton(row, this, "Modify Entry", kDialogOk);
    QPushButton* remove = AddButton(row, this, "Delete Entry", kDeleteEntry);
    QPushButton* doneButton = AddButton(row, this, "Done", kDialogCancel);
    modify->setDefault(true);
    layout->addLayout(row);
    QObject::connect(modify, &QPushButton::clicked, this, [this] { (void)OnModify(); });
    QObject::connect(remove, &QPushButton::clicked, this, [this] { (void)DeleteCometLine(); });
    QObject::connect(doneButton, &QPushButton::clicked, this, [this] { (void)OnDone(); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, this, [this] { (void)OnModify(); });
}

void CCometModifyDeleteDlg::OnInitDialog()
{
    auto* list = qobject_cast<QListWidget*>(DialogControl(this, kList));
    list->clear();
    std::vector<std::string> lines;
    if (!ReadCometFileLines(&lines)) {
        ShowMessageOk(kOpenError);
        return;
    }
    // Added in file order, so a row number is also the line's index; OnModify and DeleteCometLine
    // rely on this.
    for (const std::string& line : lines)
        list->addItem(Cp1252ToUnicode(CometListText(line, true)));
    // The remembered row can lie past the end after a deletion: with 5 entries, deleting row 4
    // leaves 4 remembered and 4 rows. No row is then selected.
    const int32_t remembered = g_listSelection[0];
    if (remembered >= 0 && remembered < list->count())
        list->setCurrentRow(remembered);
}

int32_t CCometModifyDeleteDlg::OnModify()
{
    auto* list = qobject_cast<QListWidget*>(DialogControl(this, kList));
    const int32_t row = list != nullptr ? list->currentRow() : -1;
    if (row < 0) {
        ShowMessageOk(kNoneSelected);
        return 0;
    }
    g_listSelection[0] = row;
    CCometOrbitalElementsDlg editor(this);
    editor.cometIndex = row;
    editor.OnInitDialog();
    (void)RunModalDialog(editor);
    // Closes the list whether the editor saved or was cancelled. The list is not refilled here, so
    // keeping it open could show an outdated line.
    done(kDialogOk);
    return kDialogOk;
}

bool CCometModifyDeleteDlg::DeleteCometLine()
{
    auto* list = qobject_cast<QListWidget*>(DialogControl(this, kList));
    const int32_t row = list != nullptr ? list->currentRow() : -1;
    // Drops the first character of the mark and trims the rest, so "* 1P        Halley" is asked
    // about as "1P        Halley". The mark alone is two characters long, which keeps substr(1)
    // within the text.
    const std::string text = row >= 0 ? Trim(UnicodeToCp1252(list->item(row)->text()).substr(1)) : std::string();
    if (row < 0 || text.empty()) {
        ShowMessageOk(kNoneSelected);
        return false;
    }
    // Remembered before the question, so the row is kept even when the answer is no.
    g_listSelection[0] = row;
    if (!AskYesNo("Delete comet " + text + "?"))
        return false;
    std::vector<std::string> lines;
    // The row comes from the list but the lines from a new read, so the row is checked again
    // before erase, which needs a valid position.
    if (!ReadCometFileLines(&lines) || row >= static_cast<int32_t>(lines.size())) {
        ShowMessageOk("Error reading file COMET.TXT");
        return false;
    }
    lines.erase(lines.begin() + row);
    if (!WriteCometFileLines(lines)) {
        ShowMessageOk("Error creating temporary file.  Comet was not deleted.");
        return false;
    }
    // takeItem gives the item to the caller, so it has to be deleted here. This waits for the
    // write, so after a failure the list still shows the entry that the file still has.
    delete list->takeItem(row);
    // Selects the row above the deleted one: after row 3, row 2; after row 0, the new first row.
    // An emptied list has no current row, and another Delete then gives the none-selected message.
    if (list->count() > 0)
        list->setCurrentRow(row > 0 ? row - 1 : 0);
    ComputeCometPositions(kCurrentTime, 1, 0);
    return true;
}

int32_t CCometModifyDeleteDlg::OnDone()
{
    done(kDialogCancel);
    return kDialogCancel;
}

void ConnectCometEditorDialogs(CommandRegistry& r, QWidget* parent)
{
    r.Connect(kCmdCometElementsAddNew, [parent] {
        CCometOrbitalElementsDlg dialog(parent);
        // A negative index makes OnInitDialog leave the form blank and OnOK append a line instead
        // of replacing one.
        dialog.cometIndex = -1;
        dialog.OnInitDialog();
        (void)RunModalDialog(dialog);
    });
    r.Connect(kCmdCometElementsModifyDelete, [parent] {
        // Matches the slot 0 that the dialog uses directly in g_listSelection.
        g_listSlot = 0;
        CCometModifyDeleteDlg dialog(parent);
        dialog.OnInitDialog();
        (void)RunModalDialog(dialog);
    });
}
