/*
 * Lets the user give commands keyboard shortcuts by editing g_hotKeyTable in place, so edits are
 * in the table before OK is pressed. OnSetHotKeys runs the list dialog, whose OnSetKey opens the
 * keyboard picture and copies the chosen key and modifiers from its public fields into the
 * selected row. List lines reach their table row through g_hotKeyDisplayOrder, which has to be set
 * before the list is filled. OK writes the table to disk and the accelerators are rebuilt; Cancel
 * reads the start-up file back over the edits. Both dialogs need OnInitDialog before they are run.
 */
#include "shell/hot_key_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/desktop_open.h"
#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "settings/defaults.h"
#include "settings/global_params.h"
#include "ui/command_registry.h"
#include "shell/hot_keys.h"
#include "shell/shell_state.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int32_t kCmdSetHotKeys = 33067;
constexpr const char* kListingFile = "tmp$hotkeys";

// The keyboard picture: rows of (key index, label, width in cells).
struct KeyCap {
    // Becomes the key value in g_hotKeyTable, so renumbering a cap would change what existing
    // assignments mean. The tables below use each index from 0 to 84 once.
    int16_t index;
    const char* label;
    // A plain key is 2 cells wide, which lets a row be shifted by half a key.
    int16_t width;
};
constexpr KeyCap kRow0[] = {{80, "Esc", 2}, {50, "F1", 2}, {51, "F2", 2}, {52, "F3", 2}, {53, "F4", 2},
                            {54, "F5", 2}, {55, "F6", 2}, {56, "F7", 2}, {57, "F8", 2}, {58, "F9", 2},
                            {59, "F10", 2}, {60, "F11", 2}, {61, "F12", 2}};
// The doubled && is needed because Qt takes a single & in a button label as a shortcut mark; the
// button shows one &.
constexpr KeyCap kRow1[] = {{35, "`  ~", 2}, {36, "1  !", 2}, {37, "2  @", 2}, {38, "3  #", 2}, {39, "4  $", 2},
                            {40, "5  %", 2}, {41, "6  ^", 2}, {42, "7  &&", 2}, {43, "8  *", 2}, {44, "9  (", 2},
                            {45, "0  )", 2}, {46, "-  _", 2}, {47, "=  +", 2}, {49, "Back", 3}};
constexpr KeyCap kRow2[] = {{68, "Tab", 3}, {0, "Q", 2}, {1, "W", 2}, {2, "E", 2}, {3, "R", 2}, {4, "T", 2},
                            {5, "Y", 2}, {6, "U", 2}, {7, "I", 2}, {8, "O", 2}, {9, "P", 2}, {10, "[  {", 2},
                            {11, "]  }", 2}, {48, "\\  |", 2}};
constexpr KeyCap kRow3[] = {{12, "A", 2}, {13, "S", 2}, {14, "D", 2}, {15, "F", 2}, {16, "G", 2}, {17, "H", 2},
                            {18, "J", 2}, {19, "K", 2}, {20, "L", 2}, {21, ";  :", 2}, {22, "'  \"", 2},
                            {23, "Enter", 4}};
constexpr KeyCap kRow4[] = {{24, "Z", 2}, {25, "X", 2}, {26, "C", 2}, {27, "V", 2}, {28, "B", 2}, {29, "N", 2},
                            {30, "M", 2}, {31, ",  <", 2}, {32, ".  >", 2}, {33, "/  ?", 2}};
constexpr KeyCap kRow5[] = {{34, "Space Bar", 14}};
constexpr KeyCap kEdit[] = {{62, "Insert", 2}, {63, "Home", 2}, {64, "PgUp", 2},
                            {65, "Delete", 2}, {66, "End", 2}, {67, "PgDn", 2}};
constexpr KeyCap kArrows[] = {{81, "Up", 2}, {83, "<-", 2}, {82, "Dn", 2}, {84, "->", 2}};
constexpr KeyCap kPad[] = {{75, "7", 2}, {76, "8", 2}, {77, "9", 2}, {72, "4", 2}, {73, "5", 2}, {74, "6", 2},
                           {69, "1", 2}, {70, "2", 2}, {71, "3", 2}, {78, "0", 4}, {79, ".", 2}};

} // namespace

// --- Select Hot Key ---

CSelectHotKeyDlg::CSelectHotKeyDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("277"));
    setWindowTitle(QStringLiteral("Select Hot Key"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    grid->setSpacing(2);
    outer->addLayout(grid);
    // Lays caps side by side from startCol, advancing by each width: in kRow2 Tab covers columns 0
    // to 2 and Q starts at 3. The control id is kFirstKeyButton plus the index, so A with index 12
    // becomes 3512.
    auto place = [&](const KeyCap* caps, size_t n, int row, int startCol) {
        int col = startCol;
        for (size_t i = 0; i < n; ++i) {
            auto* b = new QPushButton(QString::fromLatin1(caps[i].label), this);
            const int32_t id = kFirstKeyButton + caps[i].index;
            b->setObjectName(QString::number(id));
            // Push buttons in a QDialog are auto-default otherwise, and Enter could then press a
            // key of the picture.
            b->setAutoDefault(false);
            // The id is captured by value because the button is clicked long after this loop has
            // ended.
            connect(b, &QPushButton::clicked, this, [this, id] { OnKeyButton(id); });
            grid->addWidget(b, row, col, 1, caps[i].width);
            col += caps[i].width;
        }
    };
    place(kRow0, std::size(kRow0), 0, 0);
    place(kRow1, std::size(kRow1), 1, 0);
    place(kRow2, std::size(kRow2), 2, 0);
    place(kRow3, std::size(kRow3), 3, 1);
    place(kRow4, std::size(kRow4), 4, 2);
    place(kRow5, std::size(kRow5), 5, 6);
    // The editing block is one array shown as two rows of three, both starting at column 33, to
    // the right of the main keys, which end at column 28.
    place(kEdit, 3, 1, 33);
    place(kEdit + 3, 3, 2, 33);
    // Up starts at column 35 to sit above Dn: the row below begins at 33 and "<-" takes two cells.
    place(kArrows, 1, 4, 35);
    place(kArrows + 1, 3, 5, 33);
    place(kPad, 3, 2, 41);
    place(kPad + 3, 3, 3, 41);
    place(kPad + 6, 3, 4, 41);
    // The wide 0 covers columns 41 to 44, which puts the point at 45, under the 3.
    place(kPad + 9, 2, 5, 41);
    auto* row = new QHBoxLayout();
    outer->addLayout(row);
    const std::pair<const char*, int32_t> boxes[] = {{"Control", 1005}, {"Shift", 1171}, {"Alt", 1341}};
    for (const auto& [text, id] : boxes)
        AddCheckBox(this, row, text, id);
    row->addStretch();
    QPushButton* ok = AddNonDefaultButton(this, row, "OK", kDialogOk);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    connect(AddNonDefaultButton(this, row, "Cancel", kDialogCancel), &QPushButton::clicked, this,
            [this] { (void)OnCancel(); });
}

// Clears the previous choice and the three modifier boxes; chosenKey at -1 is what makes OnOK
// refuse until a key is pressed.
void CSelectHotKeyDlg::OnInitDialog()
{
    chosenKey = -1;
    for (int32_t id : {1005, 1171, 1341})
        if (auto* box = qobject_cast<QCheckBox*>(DialogControl(this, id)))
            box->setChecked(false);
}

// Only remembers the key; modifiers and conflicts are looked at in OnOK. Ids outside the key range
// are ignored and leave the earlier choice standing.
void CSelectHotKeyDlg::OnKeyButton(int32_t id)
{
    if (id >= kFirstKeyButton && id < kFirstKeyButton + kHotKeyKeyCount)
        chosenKey = id;
}

// Returns 0 with the dialog still open when no key is chosen, when Ctrl and Alt are combined, or
// when the user declines to replace an assignment. Otherwise it closes the dialog, leaving the
// result in chosenKey and chosenFlags for the caller to store.
int32_t CSelectHotKeyDlg::OnOK()
{
    if (chosenKey < 0) {
        ShowMessageOk("No key is currently selected.\n Use Cancel to quit without a selection.");
        return 0;
    }
    auto checked = [this](int32_t id) {
        auto* box = qobject_cast<QCheckBox*>(DialogControl(this, id));
        return box != nullptr && box->isChecked();
    };
    // The virtual-key flag is part of every choice, so a table row has to carry it too for the
    // comparison below to match.
    uint8_t flags = kHotKeyVirtual;
    if (checked(1005))
        flags |= kHotKeyCtrl;
    if (checked(1171))
        flags |= kHotKeyShift;
    if (checked(1341))
        flags |= kHotKeyAlt;
    if ((flags & kHotKeyCtrl) != 0 && (flags & kHotKeyAlt) != 0) {
        ShowMessageOk("The Ctrl-Alt key combination is not allowed.\nPlease modify your key selection.");
        return 0;
    }
    chosenFlags = flags;
    const int32_t count = std::clamp(g_hotKeyCount, 0, kHotKeyRows);
    for (int32_t row = 0; row < count; ++row) {
        HotKeyEntry& e = g_hotKeyTable[row];
        // Key and modifiers must both agree: with A chosen as 3512, a row matches if its key is 12
        // and its flags are equal. A cleared row holds -1, which gives 3499 and so never matches a
        // button.
        if (e.key + kFirstKeyButton != chosenKey || e.flags != chosenFlags)
            continue;
        char text[200];
        std::snprintf(text, sizeof text,
                      "This hot key has already been assigned to '%s'.\nDo you want to replace that assignment?",
                      e.name);
        if (!AskYesNo(text))
            return 0;
        // The old owner is released here, because the caller only writes the row being edited. The
        // loop goes on, so further rows with the same key are asked about as well.
        e.key = -1;
        e.flags = 0;
    }
    done(kDialogOk);
    return kDialogOk;
}

// chosenKey may still hold a pressed key after this; OnSetKey ignores it because the dialog result
// is not kDialogOk.
int32_t CSelectHotKeyDlg::OnCancel()
{
    done(kDialogCancel);
    return kDialogCancel;
}

// --- Set Hot Keys ---

CSetHotKeysDlg::CSetHotKeysDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("291"));
    setWindowTitle(QStringLiteral("Set Hot Keys"));
    auto* outer = new QHBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("1168"));
    list_->setMinimumSize(420, 400);
    QFont mono(QStringLiteral("Liberation Mono"));
    list_->setFont(mono);
    outer->addWidget(list_);
    // A double click on a line does the same as "Set Key".
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnSetKey(); });
    auto* side = new QVBoxLayout();
    outer->addLayout(side);
    connect(AddNonDefaultButton(this, side, "Set Key", 1169), &QPushButton::clicked, this, [this] { OnSetKey(); });
    connect(AddNonDefaultButton(this, side, "Clear Key", 1172), &QPushButton::clicked, this, [this] { OnClearKey(); });
    connect(AddNonDefaultButton(this, side, "Clear All", 1173), &QPushButton::clicked, this, [this] { OnClearAll(); });
    connect(AddNonDefaultButton(this, side, "Defaults", 1061), &QPushButton::clicked, this, [this] { OnDefaults(); });
    connect(AddNonDefaultButton(this, side, "Load", 1030), &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(AddNonDefaultButton(this, side, "Save As", 1062), &QPushButton::clicked, this, [this] { OnSaveAs(); });
    connect(AddNonDefaultButton(this, side, "Notepad", 1058), &QPushButton::clicked, this, [this] { OnNotepad(); });
    sortBox_ = AddCheckBox(this, side, "Sort List", 1005);
    // Connected to clicked, which setChecked does not emit, so ticking the box from OnInitDialog
    // does not run OnSortList.
    connect(sortBox_, &QCheckBox::clicked, this, [this] { OnSortList(); });
    side->addStretch();
    QPushButton* ok = AddNonDefaultButton(this, side, "OK", kDialogOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    connect(AddNonDefaultButton(this, side, "Cancel", kDialogCancel), &QPushButton::clicked, this,
            [this] { (void)OnCancel(); });
}

// Rebuilds the whole list from the table in display order. Clearing it drops the selection and the
// scroll position, so callers that want to keep them save both first and call RestoreSelection
// afterwards. The count is clamped so a bad g_hotKeyCount cannot index past kHotKeyRows.
void CSetHotKeysDlg::Fill()
{
    list_->clear();
    const int32_t count = std::clamp(g_hotKeyCount, 0, kHotKeyRows);
    for (int32_t i = 0; i < count; ++i)
        list_->addItem(QString::fromLatin1(HotKeyListLine(g_hotKeyDisplayOrder[i]).c_str()));
}

// Scrolls so that line top is first in view, then selects row. Values outside the list are
// skipped, which is how OnClearAll passes -1 for no selection.
void CSetHotKeysDlg::RestoreSelection(int row, int top)
{
    if (top >= 0 && top < list_->count())
        list_->scrollToItem(list_->item(top), QAbstractItemView::PositionAtTop);
    if (row >= 0 && row < list_->count())
        list_->setCurrentRow(row);
}

void CSetHotKeysDlg::OnInitDialog()
{
    sortBox_->setChecked(GlobalParams.hotKeyListSorted == 1);
    // Has to come before Fill, which reads the display order.
    SetHotKeyDisplayOrder(GlobalParams.hotKeyListSorted == 1);
    Fill();
    list_->setCurrentRow(0);
    // OK writes to fileName_, so until the buffer is changed through Load or Save As that is the
    // start-up file itself.
    std::snprintf(fileName_, sizeof fileName_, "%s", kDefaultHotKeyFile);
}

void CSetHotKeysDlg::OnSortList()
{
    // Stored in GlobalParams at once, not at OK. The order changes, so the old line number would
    // point at another command and the selection goes back to the top.
    GlobalParams.hotKeyListSorted = sortBox_->isChecked() ? 1 : 0;
    SetHotKeyDisplayOrder(GlobalParams.hotKeyListSorted == 1);
    Fill();
    list_->setCurrentRow(0);
}

void CSetHotKeysDlg::OnSetKey()
{
    const int line = list_->currentRow();
    // A current row can exist without being selected, so both are checked.
    if (line < 0 || list_->selectedItems().isEmpty())
        return;
    // The item at the top left corner of the view is the first visible line; an empty list has
    // none and 0 is used.
    const QListWidgetItem* topItem = list_->itemAt(0, 0);
    const int top = topItem != nullptr ? list_->row(topItem) : 0;
    CSelectHotKeyDlg select(this);
    select.OnInitDialog();
    if (RunModalDialog(select) != kDialogOk)
        return;
    // The list line is a display position, not a table row, so it goes through the order array.
    // Taking off kFirstKeyButton turns the button id back into a key index, for example 3512 into
    // 12.
    HotKeyEntry& e = g_hotKeyTable[g_hotKeyDisplayOrder[line]];
    e.key = select.chosenKey - kFirstKeyButton;
    e.flags = select.chosenFlags;
    Fill();
    RestoreSelection(line, top);
}

void CSetHotKeysDlg::OnClearKey()
{
    const int line = list_->currentRow();
    if (line < 0 || list_->selectedItems().isEmpty())
        return;
    const QListWidgetItem* topItem = list_->itemAt(0, 0);
    const int top = topItem != nullptr ? list_->row(topItem) : 0;
    HotKeyEntry& e = g_hotKeyTable[g_hotKeyDisplayOrder[line]];
    // A key of -1 marks the command as having no hot key; the command keeps its line in the list.
    e.key = -1;
    e.flags = 0;
    Fill();
    RestoreSelection(line, top);
}

void CSetHotKeysDlg::OnClearAll()
{
    // Selection and scroll position are taken before the question and the refill, since Fill
    // discards them.
    const int line = list_->selectedItems().isEmpty() ? -1 : list_->currentRow();
    const QListWidgetItem* topItem = list_->itemAt(0, 0);
    const int top = topItem != nullptr ? list_->row(topItem) : 0;
    if (!AskYesNo("This will delete all Hot Key settings!\nAre you sure?"))
        return;
    const int32_t count = std::clamp(g_hotKeyCount, 0, kHotKeyRows);
    for (int32_t row = 0; row < count; ++row) {
        g_hotKeyTable[row].key = -1;
        g_hotKeyTable[row].flags = 0;
    }
    Fill();
    RestoreSelection(line, top);
}

// Replaces the assignments in memory only; the files change at OK or Save As, and Cancel can still
// bring back the start-up file.
void CSetHotKeysDlg::OnDefaults()
{
    if (!AskYesNo("All current settings will be lost.\nAre you sure?"))
        return;
    FillDefaultHotKeys();
    Fill();
}

// The loaded file takes effect in the table right away, and the list is refilled only after a
// successful read.
void CSetHotKeysDlg::OnLoad()
{
    if (ShowFileDialog(this, fileName_, "Hot Key Files", 12, g_openFileFlags) == 0)
        return;
    if (ReadHotKeyFile(fileName_) != kHotKeyFileOk) {
        ShowMessageOk("Error loading hot key settings.");
        return;
    }
    Fill();
}

// Writes the table as it stands, unconfirmed edits included, and leaves the dialog open.
void CSetHotKeysDlg::OnSaveAs()
{
    if (ShowFileDialog(this, fileName_, "Hot Key Files", 12, g_saveFileFlags) == 0)
        return;
    if (WriteHotKeyFile(fileName_) != kHotKeyFileOk)
        ShowMessageOk("Error saving hot key settings.");
}

void CSetHotKeysDlg::OnNotepad()
{
    std::vector<uint8_t> bytes;
    for (char c : HotKeyListing()) {
        // Turns each line feed into CR LF, so "a\nb" becomes a, CR, LF, b. The listing must
        // therefore come with bare line feeds, or the CR would be doubled.
        if (c == '\n')
            bytes.push_back('\r');
        bytes.push_back(static_cast<uint8_t>(c));
    }
    // A listing for the editor, made again at every click: no wait for the disk.
    if (WriteFileAtomically(kListingFile, bytes, kScratch) != kWriteOk) {
        ShowMessageOk(std::string("Error opening file ") + kListingFile);
        return;
    }
    // Without a viewer the list is on disk all the same: the message says
    // where, so the user can open it in an editor of their own choosing.
    (void)OpenFileOnDesktopOrSayWhere(kListingFile, "hot key list", "text editor");
}

int32_t CSetHotKeysDlg::OnOK()
{
    // The keys are in force either way; a file not written would lose them
    // at the next start, so the user is told.
    const bool named = WriteHotKeyFile(fileName_) == kHotKeyFileOk;
    // Both writes are made before either result is tested, so a failure on the named file does not
    // keep the start-up file from being written.
    const bool startUp = WriteHotKeyFile(kDefaultHotKeyFile) == kHotKeyFileOk;
    if (!named || !startUp)
        ShowMessageOk("Error saving hot key settings.");
    done(kDialogOk);
    return kDialogOk;
}

// Escape and the window's close button also arrive here through reject(), so they ask the same
// question. It ends with done() because calling reject() would come straight back. Edits went
// directly into the table, so undoing them means reading the start-up file again, whatever
// fileName_ holds.
int32_t CSetHotKeysDlg::OnCancel()
{
    if (!AskYesNo("Choosing Cancel will lose any changes you have made.\nCancel anyway?"))
        return 0;
    (void)ReadHotKeyFile(kDefaultHotKeyFile);
    done(kDialogCancel);
    return kDialogCancel;
}

void OnSetHotKeys()
{
    CSetHotKeysDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    // Reached only after OK: the accelerators in use stay as they were while the table is being
    // edited and after a Cancel. A negative result means the rebuild failed.
    if (BuildAcceleratorTable() < 0)
        ShowMessageOk("Error loading hot keys.");
}

void ConnectHotKeyCommands(CommandRegistry& registry) { registry.Connect(kCmdSetHotKeys, OnSetHotKeys); }
