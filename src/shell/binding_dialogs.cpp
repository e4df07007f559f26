/*
 * Lets the user pick, in order, the commands of the context menu and of the command window. A
 * BindingPicker holds the rows with their chosen places, CBindingListDlg drives it from the
 * buttons and shows it in a list widget, and the two derived classes supply names, row order,
 * limits, slot arrays and files. Rebuild reads the global slots into the picker, Fill redraws the
 * widget from the picker, and StoreSlots writes the picker back. The constructor only builds the
 * controls, so OnInitDialog has to run before the dialog is used. A widget row and a picker line
 * share one number.
 */
#include "shell/binding_dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "platform/dialog_controls.h"
#include "platform/modal_dialogs.h"
#include "settings/command_catalogue.h"
#include "settings/defaults.h"
#include "settings/global_params.h"
#include "shell/command_window.h"
#include "shell/context_menu.h"
#include "shell/hot_key_dialogs.h"
#include "shell/hot_keys.h"
#include "shell/navigation/saved_views.h"
#include "shell/shell_state.h"
#include "ui/ui_helpers.h"

// --- the working list ---

void BindingPicker::Reset(const std::vector<int32_t>& order, int32_t shown, int32_t limit)
{
    lines_.clear();
    for (int32_t index : order)
        lines_.push_back(Line{index, -1});
    // Clamped so that loops up to shown_ stay inside lines_: with 30 rows, 40 becomes 30 and -1
    // becomes 0.
    shown_ = std::clamp<int32_t>(shown, 0, static_cast<int32_t>(lines_.size()));
    limit_ = limit;
    chosen_ = 0;
}

// Hands out places in slot order, so gaps close up: slots {5, -1, 9} give index 5 place 0 and
// index 9 place 1. An index that is not among the shown lines is dropped and uses up no place.
void BindingPicker::BuildFromSlots(const int32_t* slotList, int32_t count)
{
    for (Line& l : lines_)
        l.position = -1;
    chosen_ = 0;
    for (int32_t s = 0; s < count; ++s) {
        if (slotList[s] < 0)
            continue;
        for (int32_t i = 0; i < shown_; ++i) {
            Line& l = lines_[static_cast<size_t>(i)];
            // The position test keeps a repeated index from moving a line that already has its
            // place.
            if (l.index == slotList[s] && l.position < 0) {
                if (chosen_ < limit_)
                    l.position = chosen_++;
                break;
            }
        }
    }
}

// A line out of range, such as -1 for no row, is answered like a chosen one, so the dialog does
// nothing.
BindingPicker::PickResult BindingPicker::Pick(int32_t line)
{
    if (line < 0 || line >= shown_)
        return kAlreadyChosen;
    Line& l = lines_[static_cast<size_t>(line)];
    if (l.position >= 0)
        return kAlreadyChosen;
    // Tested after the chosen test, so a click on a chosen row of a full list stays silent instead
    // of bringing up the full message.
    if (chosen_ >= limit_)
        return kFull;
    l.position = chosen_++;
    return kPicked;
}

bool BindingPicker::Remove(int32_t line)
{
    if (line < 0 || line >= shown_)
        return false;
    const int32_t p = lines_[static_cast<size_t>(line)].position;
    if (p < 0)
        return false;
    lines_[static_cast<size_t>(line)].position = -1;
    // Keeps the places running from 0 to chosen_ - 1: with places 0, 1, 2 and p = 1, the 2 becomes
    // 1. The removed line is already at -1, so the loop passes over it.
    for (Line& l : lines_)
        if (l.position > p)
            --l.position;
    --chosen_;
    return true;
}

void BindingPicker::ClearAll()
{
    for (Line& l : lines_)
        l.position = -1;
    chosen_ = 0;
}

// Places follow the order of the argument and not the order of the list, so a sorted list gets the
// same result. For {0, 83, 84}, index 83 gets place 1 on whatever row it stands. The caller keeps
// the number of indexes within limit_.
void BindingPicker::ChooseIndexes(const std::vector<int32_t>& indexes)
{
    ClearAll();
    for (int32_t index : indexes)
        for (int32_t i = 0; i < shown_; ++i)
            if (lines_[static_cast<size_t>(i)].index == index && lines_[static_cast<size_t>(i)].position < 0) {
                lines_[static_cast<size_t>(i)].position = chosen_++;
                break;
            }
}

// With indexes 100 and 109 at places 0 and 1, Slots(4) gives {100, 109, -1, -1}.
std::vector<int32_t> BindingPicker::Slots(int32_t count) const
{
    std::vector<int32_t> slotList(static_cast<size_t>(count), -1);
    for (const Line& l : lines_)
        if (l.position >= 0 && l.position < count)
            slotList[static_cast<size_t>(l.position)] = l.index;
    return slotList;
}

// --- the common dialog ---

CBindingListDlg::CBindingListDlg(QWidget* parent, const char* title, const char* removeText,
                                 const std::vector<const char*>& help)
    : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(title));
    auto* outer = new QHBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("1168"));
    list_->setMinimumSize(320, 360);
    outer->addWidget(list_);
    auto* side = new QVBoxLayout();
    outer->addLayout(side);
    for (const char* line : help)
        side->addWidget(new QLabel(QString::fromLatin1(line), this));
    side->addStretch();
    connect(AddNonDefaultButton(this, side, removeText, 1174), &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(AddNonDefaultButton(this, side, "Clear All", 1173), &QPushButton::clicked, this, [this] { OnClearAll(); });
    connect(AddNonDefaultButton(this, side, "Reset", 1278), &QPushButton::clicked, this, [this] { OnReset(); });
    connect(AddNonDefaultButton(this, side, "Defaults", 1184), &QPushButton::clicked, this, [this] { OnDefaults(); });
    connect(AddNonDefaultButton(this, side, "Load", 1030), &QPushButton::clicked, this, [this] { OnLoad(); });
    connect(AddNonDefaultButton(this, side, "Save As", 1062), &QPushButton::clicked, this, [this] { OnSaveAs(); });
    sortBox_ = AddCheckBox(this, side, "Sort List", 1005);
    connect(sortBox_, &QCheckBox::clicked, this, [this] { OnSortList(); });
    QPushButton* ok = AddNonDefaultButton(this, side, "OK", kDialogOk);
    // As the dialog's default button, OK is what the Enter key presses.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    connect(AddNonDefaultButton(this, side, "Cancel", kDialogCancel), &QPushButton::clicked, this,
            [this] { (void)OnCancel(); });
    // itemClicked comes from the mouse, so moving through the list with the arrow keys chooses
    // nothing.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { OnSelChange(list_->row(item)); });
}

// Replaces the working list by what the global slots hold. Reset has to come first, because
// BuildFromSlots matches the slots against the lines it lays out.
void CBindingListDlg::Rebuild()
{
    picker_.Reset(Order(), Shown(), Limit());
    int32_t count = 0;
    const int32_t* slotList = CurrentSlots(&count);
    picker_.BuildFromSlots(slotList, count);
}

void CBindingListDlg::Fill()
{
    // The row at the top of the view is noted before clear() destroys the items, and is scrolled
    // back to after the refill. OnReset and OnSortList empty the list beforehand, so top is 0 and
    // they start at the head.
    const int top = list_->count() > 0 && list_->itemAt(0, 0) != nullptr ? list_->row(list_->itemAt(0, 0)) : 0;
    list_->clear();
    const auto& lines = picker_.lines();
    for (int32_t i = 0; i < picker_.shown(); ++i) {
        const BindingPicker::Line& l = lines[static_cast<size_t>(i)];
        char text[80];
        if (l.position >= 0)
            std::snprintf(text, sizeof text, "%3d \t%s", l.position + 1, NameOf(l.index));
        else
            std::snprintf(text, sizeof text, "    \t%s", NameOf(l.index));
        list_->addItem(QString::fromLatin1(text));
    }
    if (top > 0 && top < list_->count())
        list_->scrollToItem(list_->item(top), QAbstractItemView::PositionAtTop);
}

void CBindingListDlg::OnInitDialog()
{
    // OnLoad and OnSaveAs pass this same buffer to the file dialog, and OnOK writes to the file it
    // names by then.
    std::snprintf(fileName_, sizeof fileName_, "%s", DefaultFile());
    // setChecked does not emit clicked, so this does not run OnSortList.
    sortBox_->setChecked(Sorted());
    Rebuild();
    Fill();
}

void CBindingListDlg::OnSelChange(int32_t line)
{
    switch (picker_.Pick(line)) {
    case BindingPicker::kPicked: {
        const BindingPicker::Line& l = picker_.lines()[static_cast<size_t>(line)];
        char text[80];
        std::snprintf(text, sizeof text, "%3d \t%s", l.position + 1, NameOf(l.index));
        list_->item(line)->setText(QString::fromLatin1(text));
        // OnRemove works on the current row, so the row just picked can be removed at once.
        list_->setCurrentRow(line);
        break;
    }
    case BindingPicker::kFull:
        OnFullMessage();
        break;
    case BindingPicker::kAlreadyChosen:
        break;
    }
}

// A click on a chosen row selects it and leaves its place alone, which readies it for removal.
// Later rows get new numbers, hence the full refill.
void CBindingListDlg::OnRemove()
{
    const int32_t line = list_->currentRow();
    // A Qt view can have a current row that is not selected, so both are tested.
    if (line < 0 || list_->selectedItems().isEmpty())
        return;
    if (picker_.Remove(line))
        Fill();
}

void CBindingListDlg::OnClearAll()
{
    if (!AskYesNo("All selections will be cleared.\nAre you sure?"))
        return;
    picker_.ClearAll();
    Fill();
}

// Returns to the global slots as they stand now, which a Load may have changed since the dialog
// opened.
void CBindingListDlg::OnReset()
{
    if (!AskYesNo("Current settings will be replace by the original selections.\nAre you sure?"))
        return;
    Rebuild();
    list_->clear();
    Fill();
}

void CBindingListDlg::OnDefaults()
{
    if (!AskYesNo("All current settings will be lost.\nAre you sure?"))
        return;
    // Changes the picker only; the global slots follow when StoreSlots runs.
    ChooseDefaults();
    Fill();
}

void CBindingListDlg::OnSortList()
{
    // Has to precede Rebuild, whose call of Order() asks Sorted().
    SetSorted(sortBox_->isChecked());
    Rebuild();
    list_->clear();
    Fill();
}

void CBindingListDlg::OnLoad()
{
    if (ShowFileDialog(this, fileName_, FileTitle(), FileKind(), g_openFileFlags) == 0)
        return;
    if (ReadFile(fileName_) != 0) {
        ShowMessageOk(LoadError());
        return;
    }
    // ReadFile gets only a path and works on the global slots, so the picker has to be built again
    // from them.
    Rebuild();
    Fill();
}

void CBindingListDlg::OnSaveAs()
{
    if (ShowFileDialog(this, fileName_, FileTitle(), FileKind(), g_saveFileFlags) == 0)
        return;
    bool stores = false;
    // WriteFile saves the global slots. The command window answers true and stores its picks
    // first; the context menu answers false and saves the slots as last stored.
    SaveAsStoresList(&stores);
    if (stores)
        StoreSlots();
    if (WriteFile(fileName_) != 0)
        ShowMessageOk(SaveError());
}

int32_t CBindingListDlg::OnOK()
{
    // Comes before both writes, because WriteFile is given no list and takes the global slots.
    StoreSlots();
    // The choice is in force either way; a file not written would lose it
    // at the next start, so the user is told.
    const bool named = WriteFile(fileName_) == 0;
    // A separate statement, so the start-up file is written even when the named one failed. Both
    // may be the same file.
    const bool startUp = WriteFile(DefaultFile()) == 0;
    if (!named || !startUp)
        ShowMessageOk(SaveError());
    done(kDialogOk);
    return kDialogOk;
}

// reject() leads here too, so Esc and the window's close button ask the same question. On No,
// done() is not called and the dialog stays open.
int32_t CBindingListDlg::OnCancel()
{
    if (!AskYesNo("Choosing Cancel will lose any changes you have made.\nCancel anyway?"))
        return 0;
    done(kDialogCancel);
    return kDialogCancel;
}

// --- Configure Context Menu ---

CConfigureContextMenuDlg::CConfigureContextMenuDlg(QWidget* parent)
    : CBindingListDlg(parent, "Configure Context Menu", "Delete",
                      {"Click on the items", "that you want the", "Context Menu to", "contain.",
                       "They will be listed", "in the menu in the ", "same order in which", "they are selected.",
                       "Maximum number", "of selections is 20."})
{
    setObjectName(QStringLiteral("292"));
}

const char* CConfigureContextMenuDlg::DefaultFile() const { return kDefaultContextFile; }
bool CConfigureContextMenuDlg::Sorted() const { return GlobalParams.contextMenuListSorted == 1; }
void CConfigureContextMenuDlg::SetSorted(bool sorted) { GlobalParams.contextMenuListSorted = sorted ? 1 : 0; }

std::vector<int32_t> CConfigureContextMenuDlg::Order() const
{
    const int32_t* sorted = CommandCatalogueSortedOrder();
    std::vector<int32_t> order(kCommandCatalogueSize);
    for (int i = 0; i < kCommandCatalogueSize; ++i)
        order[static_cast<size_t>(i)] = Sorted() ? sorted[i] : i;
    // The order is also published in a global, so every Rebuild of this dialog updates it.
    for (int i = 0; i < kCommandCatalogueSize; ++i)
        g_commandCatalogueOrder[i] = order[static_cast<size_t>(i)];
    return order;
}

int32_t CConfigureContextMenuDlg::Shown() const { return kCommandCatalogueSize; }
int32_t CConfigureContextMenuDlg::Limit() const { return kContextMenuSlots; }

const int32_t* CConfigureContextMenuDlg::CurrentSlots(int32_t* count) const
{
    *count = kContextMenuSlots;
    return g_contextMenuSlots;
}

const char* CConfigureContextMenuDlg::NameOf(int32_t index) const
{
    return index >= 0 && index < kCommandCatalogueSize ? g_commandCatalogue[index].name : "";
}

void CConfigureContextMenuDlg::ChooseDefaults()
{
    // The start-up menu: Center Here, Zoom In, Mooz, Locate Object, Set Field
    // Size, Set Center Coordinates, Rotate Field CW, Rotate Field CCW.
    picker_.ChooseIndexes({0, 83, 84, 68, 70, 69, 77, 78});
}

void CConfigureContextMenuDlg::StoreSlots()
{
    const std::vector<int32_t> slotList = picker_.Slots(kContextMenuSlots);
    for (int i = 0; i < kContextMenuSlots; ++i)
        g_contextMenuSlots[i] = slotList[static_cast<size_t>(i)];
    // Each catalogue entry carries its own slot number, which would still describe the old menu
    // without this step.
    DeriveCatalogueSlots();
}

int32_t CConfigureContextMenuDlg::ReadFile(const char* path) { return ReadContextMenuFile(path); }
int32_t CConfigureContextMenuDlg::WriteFile(const char* path) { return WriteContextMenuFile(path); }

void CConfigureContextMenuDlg::OnFullMessage()
{
    ShowMessageOk(" Maximum number of Context Menu items have been selected.\nCannot add any more menu items.");
}

// --- Configure Command Window ---

CConfigureCommandWindowDlg::CConfigureCommandWindowDlg(QWidget* parent)
    : CBindingListDlg(parent, "Configure Command Window", "Remove",
                      {"Click on the items", "that you want the", "Command Window", "to contain.",
                       "They will be listed", "in the Command", "Window in the same", "order in which they",
                       "are selected."})
{
    setObjectName(QStringLiteral("504"));
}

const char* CConfigureCommandWindowDlg::DefaultFile() const { return kDefaultCommandWindowFile; }
bool CConfigureCommandWindowDlg::Sorted() const { return GlobalParams.commandListSorted == 1; }
void CConfigureCommandWindowDlg::SetSorted(bool sorted) { GlobalParams.commandListSorted = sorted ? 1 : 0; }

// Unsorted rows follow the hot-key display order, not the table order. All table rows are
// returned, and Shown() cuts the list to the commands in use.
std::vector<int32_t> CConfigureCommandWindowDlg::Order() const
{
    const int16_t* sorted = HotKeySortedOrder();
    std::vector<int32_t> order(kHotKeyRows);
    for (int i = 0; i < kHotKeyRows; ++i)
        order[static_cast<size_t>(i)] = Sorted() ? sorted[i] : g_hotKeyDisplayOrder[i];
    return order;
}

int32_t CConfigureCommandWindowDlg::Shown() const { return std::clamp(g_hotKeyCount, 0, kHotKeyRows); }
int32_t CConfigureCommandWindowDlg::Limit() const { return kCommandWindowSlots; }

// No more commands can be chosen than are in use, and Slots() packs them from the front, so the
// first g_hotKeyCount slots hold the whole choice.
const int32_t* CConfigureCommandWindowDlg::CurrentSlots(int32_t* count) const
{
    *count = std::clamp(g_hotKeyCount, 0, kCommandWindowSlots);
    return g_commandWindowSlots;
}

const char* CConfigureCommandWindowDlg::NameOf(int32_t index) const
{
    return index >= 0 && index < kHotKeyRows ? g_hotKeyTable[index].name : "";
}

void CConfigureCommandWindowDlg::ChooseDefaults()
{
    // A key of -1 means that no key is assigned, so the default window lists the commands that
    // have one, in the order now on screen.
    picker_.ChooseInListOrder([](int32_t row) { return row >= 0 && row < kHotKeyRows && g_hotKeyTable[row].key >= 0; });
}

void CConfigureCommandWindowDlg::StoreSlots()
{
    const std::vector<int32_t> slotList = picker_.Slots(kCommandWindowSlots);
    for (int i = 0; i < kCommandWindowSlots; ++i)
        g_commandWindowSlots[i] = slotList[static_cast<size_t>(i)];
}

int32_t CConfigureCommandWindowDlg::ReadFile(const char* path) { return ReadCommandWindowFile(path); }
int32_t CConfigureCommandWindowDlg::WriteFile(const char* path) { return WriteCommandWindowFile(path); }

void ConnectBindingCommands(CommandRegistry& registry)
{
    ConnectContextMenuCommands(registry);
    ConnectCommandWindowCommands(registry);
    ConnectHotKeyCommands(registry);
    ConnectSavedViewCommands(registry);
}
