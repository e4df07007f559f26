/*
 * Shows the lines of the comet file in a list, switches their activation marks and hands a chosen
 * comet's place to the chart. List row, file line and g_cometTable index are the same number, so
 * the rows must stay in file order. Changes go through SetCometActivation, which writes the file
 * before it touches table and list. Locate remembers the row, fetches the place into ra and dec
 * and activates the comet if needed. RunCometListForLocate passes the outcome to the command
 * handler, which centres the chart or, when no place came back but marks were changed, redraws it.
 */
#include "solarsys/comet_dialogs.h"

#include <QFont>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <string>
#include <vector>

#include "chart/render_pass.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/view_params.h"
#include "solarsys/comet_file.h"
#include "solarsys/solar_command_ids.h"
#include "solarsys/solar_dialogs.h"
#include "ui/command_registry.h"
#include "ui/ui_helpers.h"

int32_t g_listSlot = 0;
int32_t g_listSelection[kListSlots] = {};

namespace {

constexpr int32_t kList = 3500;
constexpr int32_t kActivate = 1032;
constexpr int32_t kDeactivate = 1033;
constexpr int32_t kAllOn = 3400;
constexpr int32_t kAllOff = 3401;
constexpr int32_t kScrollMargin = 9;

const char kOpenError[] = "Error opening file COMET.TXT";
const char kActivationError[] = "Error.  Could not modify activation.";

std::string Trimmed(const std::string& text)
{
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Guards substr, which throws when from lies past the end; a line too short for the field gives an
// empty string.
std::string Columns(const std::string& line, size_t from, size_t count)
{
    return from < line.size() ? line.substr(from, count) : std::string();
}

std::string ListLine(const std::string& fileLine) { return CometListText(fileLine, true); }

// A slot out of range falls back to 0, so the result can index g_listSelection without another
// check.
int32_t CurrentSlot() { return g_listSlot >= 0 && g_listSlot < kListSlots ? g_listSlot : 0; }

// The decimal id becomes the object name, by which DialogControl finds the control. Auto-default
// is off so that focus on another button does not take Enter away from the default one, Locate.
QPushButton* Button(QDialog* d, const char* text, int32_t id)
{
    auto* b = new QPushButton(QString::fromLatin1(text), d);
    b->setObjectName(QString::number(id));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

std::string CometListText(const std::string& fileLine, bool withMark)
{
    const std::string designation = Trimmed(Columns(fileLine, 30, 12));
    const std::string name = Trimmed(Columns(fileLine, 0, 30));
    char text[64];
    // Pads to 9 characters and adds a blank so that the names line up: "1P" is followed by eight
    // blanks. A designation of 10 to 12 characters is not cut and pushes its name to the right.
    std::snprintf(text, sizeof text, "%-9s ", designation.c_str());
    const char* mark = !withMark ? "" : CometLineActive(fileLine) ? "* " : "  ";
    return mark + std::string(text) + name;
}

CCometActivationDlg::CCometActivationDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("List Comets"));
    auto* layout = new QVBoxLayout(this);
    auto* list = new QListWidget(this);
    list->setObjectName(QString::number(kList));
    list->setFont(QFont(QStringLiteral("Liberation Mono"), 9));
    list->setMinimumSize(420, 320);
    layout->addWidget(list);
    auto* row = new QHBoxLayout();
    auto* activate = Button(this, "Activate", kActivate);
    auto* deactivate = Button(this, "De-Activate", kDeactivate);
    auto* allOn = Button(this, "All ON", kAllOn);
    auto* allOff = Button(this, "All OFF", kAllOff);
    auto* locate = Button(this, "Locate", kDialogOk);
    auto* done = Button(this, "Done", kDialogCancel);
    locate->setDefault(true);
    for (QPushButton* b : {activate, deactivate, allOn, allOff, locate, done})
        row->addWidget(b);
    layout->addLayout(row);
    QObject::connect(activate, &QPushButton::clicked, this, [this] { OnActivate(1); });
    QObject::connect(deactivate, &QPushButton::clicked, this, [this] { OnActivate(0); });
    QObject::connect(allOn, &QPushButton::clicked, this, [this] { OnAll(1); });
    QObject::connect(allOff, &QPushButton::clicked, this, [this] { OnAll(0); });
    QObject::connect(locate, &QPushButton::clicked, this, [this] { (void)OnLocate(); });
    QObject::connect(done, &QPushButton::clicked, this, [this] { (void)OnCancel(); });
    QObject::connect(list, &QListWidget::itemDoubleClicked, this, [this] { (void)OnDoubleClick(); });
}

void CCometActivationDlg::OnInitDialog()
{
    ra = -1.0f;
    (void)FillCometList();
}

int32_t CCometActivationDlg::FillCometList()
{
    auto* list = qobject_cast<QListWidget*>(DialogControl(this, kList));
    // Cleared before the file is read, so a failed read leaves an empty list rather than old
    // entries.
    list->clear();
    std::vector<std::string> lines;
    if (!ReadCometFileLines(&lines)) {
        ShowMessageOk(kOpenError);
        return 0;
    }
    for (const std::string& line : lines)
        list->addItem(Cp1252ToUnicode(ListLine(line)));
    const int32_t remembered = g_listSelection[CurrentSlot()];
    if (remembered >= 0 && remembered < list->count()) {
        list->setCurrentRow(remembered);
        // Keeps nine rows in view above the remembered one: for row 20, row 11 goes to the top.
        // Rows 0 to 8 are left out because the subtraction would give a negative row.
        if (remembered > kScrollMargin - 1)
            list->scrollToItem(list->item(remembered - kScrollMargin), QAbstractItemView::PositionAtTop);
    }
    return 1;
}

bool CCometActivationDlg::SetCometActivation(int32_t value, int32_t index)
{
    std::vector<std::string> lines;
    if (!ReadCometFileLines(&lines)) {
        ShowMessageOk(kOpenError);
        return false;
    }
    auto* list = qobject_cast<QListWidget*>(DialogControl(this, kList));
    const int32_t count = static_cast<int32_t>(lines.size());
    // An index past the end is refused without a message, before anything is written.
    if (index >= count)
        return false;
    // A negative index covers the whole file: with 5 lines, rows 0 to 4. With no lines last is -1
    // and both loops do nothing.
    const int32_t first = index < 0 ? 0 : index;
    const int32_t last = index < 0 ? count - 1 : index;
    for (int32_t i = first; i <= last; ++i)
        SetCometLineActive(&lines[static_cast<size_t>(i)], value != 0);
    // The file first: the table and the list change only when it is written.
    if (!WriteCometFileLines(lines)) {
        ShowMessageOk(kActivationError);
        return false;
    }
    // Table and list may be shorter than the file, so each is checked per row. The list text is
    // rebuilt from the changed line, which keeps the '*' that Locate reads in step with the file.
    for (int32_t i = first; i <= last; ++i) {
        if (static_cast<size_t>(i) < g_cometTable.size())
            g_cometTable[static_cast<size_t>(i)].active = static_cast<uint8_t>(value != 0 ? 1 : 0);
        if (list != nullptr && i < list->count())
            list->item(i)->setText(Cp1252ToUnicode(ListLine(lines[static_cast<size_t>(i)])));
    }
    return true;
}

void CCometActivationDlg::OnActivate(int32_t value)
{
    auto* list = qobject_cast<QListWidget*>(DialogControl(this, kList));
    const int32_t row = list != nullptr ? list->currentRow() : -1;
    if (row < 0)
        return;
    activationChanged = 1;
    (void)SetCometActivation(value, row);
}

void CCometActivationDlg::OnAll(int32_t value)
{
    activationChanged = 1;
    (void)SetCometActivation(value, -1);
}

// positionFirst sets the order: a double click reads the place before the comet is activated, the
// Locate button afterwards. Without a current row it returns -1 and changes nothing.
int32_t CCometActivationDlg::Locate(bool positionFirst)
{
    auto* list = qobject_cast<QListWidget*>(DialogControl(this, kList));
    const int32_t row = list != nullptr ? list->currentRow() : -1;
    if (row < 0)
        return -1;
    g_listSelection[CurrentSlot()] = row;
    // Has to be read before SetCometActivation, which rewrites this text. For a comet already
    // active the file is not rewritten.
    const bool active = list->item(row)->text().startsWith(QLatin1Char('*'));
    auto position = [this, row] {
        float r = -1.0f;
        int32_t d = 0;
        // A result of 0 leaves ra at -1, which RunCometListForLocate takes as no place found.
        if (GetCometPosition(row, &r, &d) != 0) {
            ra = r;
            dec = d;
        }
    };
    if (positionFirst)
        position();
    if (!active && SetCometActivation(1, row))
        activationChanged = 1;
    if (!positionFirst)
        position();
    return row;
}

// Closes with kDialogOk even when no row is chosen; ra is then still -1, so the run reports no
// place. A double click without a row leaves the dialog open instead.
int32_t CCometActivationDlg::OnLocate()
{
    (void)Locate(false);
    done(kDialogOk);
    return kDialogOk;
}

int32_t CCometActivationDlg::OnDoubleClick()
{
    if (Locate(true) < 0)
        return 0;
    done(kDialogOk);
    return kDialogOk;
}

int32_t CCometActivationDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

bool RunCometListForLocate(QWidget* parent, float* ra, int32_t* dec, int32_t* changed)
{
    // Set before OnInitDialog, which selects the row remembered for this slot.
    g_listSlot = 0;
    CCometActivationDlg dialog(parent);
    dialog.activationChanged = 0;
    dialog.OnInitDialog();
    const int32_t result = RunModalDialog(dialog);
    *changed = dialog.activationChanged;
    // The caller's changed flag is already written at this point, so marks switched before Done
    // still lead to a redraw.
    if (result != kDialogOk || dialog.ra <= 0.0f)
        return false;
    *ra = dialog.ra;
    *dec = dialog.dec;
    return true;
}

void ConnectCometDialogs(CommandRegistry& r, QWidget* frame)
{
    r.Connect(kCmdListLocateComets, [frame] {
        float ra = 0.0f;
        int32_t dec = 0;
        int32_t changed = 0;
        if (RunCometListForLocate(frame, &ra, &dec, &changed)) {
            // The setting and the menu check are set together so that they agree.
            ViewParams.ssShowComets = 1;
            CheckMainMenuItem(kCmdShowComets, 1);
            if (frame != nullptr)
                SendSolarFrameCommand(kCmdFrameRefreshSolarSystemToolbar);
            CenterOnSolarSystemObject(ra, dec);
        } else if (changed != 0) {
            RedrawChart();
        }
    });
}
