/*
 * Keeps named chart views as .ovi files in the current directory and lets the user display, delete
 * or save them from one dialog. OnInitDialog scans the directory and has to run before the dialog
 * is shown. It fills the visible list and files_, which maps each listed name to the file name
 * found on disk, and the display and delete actions go through that map. OnSaveRestoreView runs
 * the dialog and refreshes the toolbars if a view was displayed.
 */
#include "shell/navigation/saved_views.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "chart/chart_layers.h"
#include "chart/render_pass.h"
#include "chart/text_helpers.h"
#include "platform/dialog_controls.h"
#include "platform/file_lookup.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "platform/text_format.h"
#include "settings/chart_state.h"
#include "settings/custom_colours.h"
#include "settings/global_params_file.h"
#include "settings/initialization.h"
#include "settings/stored_settings.h"
#include "settings/view_file.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int32_t kCmdSaveRestoreView = 32776;
constexpr int32_t kViewList = 3600;
constexpr int32_t kNameField = 3500;
constexpr size_t kNameLimit = 499;

std::string Upper(std::string s)
{
    // toupper is undefined for negative values, which a plain char can hold for accented letters,
    // hence the unsigned cast.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWithOvi(const std::string& file)
{
    // The size must exceed 4, so a file called just .ovi, which would give an empty view name, is
    // not listed.
    return file.size() > 4 && Upper(file.substr(file.size() - 4)) == ".OVI";
}

} // namespace

bool IsProtectedViewName(const std::string& name)
{
    std::string u = Upper(name);
    if (u.size() == 7 && u == "DEFAULT")
        return true;
    if (u.size() == 12) {
        // Blanks the two places where the numbers stand, so one comparison covers Chart 1 of 4 and
        // Chart 2 of 4 alike. Chart 10 of 12 has 14 characters and is not protected.
        u[6] = ' ';
        u[11] = ' ';
        return u == "CHART   OF  ";
    }
    return false;
}

// Returns the message to show, or an empty string if the name will do. The name becomes a file
// name in the current directory, so a separator would point elsewhere. An empty name passes here;
// SaveTyped refuses it earlier.
std::string ViewNameProblem(const std::string& name)
{
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        // As a signed char, letters from 0x80 up would be negative and count as control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || control
        || (!name.empty() && name[0] == '.'))
        return "A view name cannot contain / or \\ or control characters, and cannot start with a dot.";
    return "";
}

CSaveOrDisplayAViewDlg::CSaveOrDisplayAViewDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("508"));
    setWindowTitle(QStringLiteral("Save or Display a View"));
    auto* outer = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QString::number(kViewList));
    list_->setMinimumSize(260, 240);
    outer->addWidget(list_);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { OnDisplay(); });
    auto* buttons = new QHBoxLayout();
    outer->addLayout(buttons);
    connect(AddNonDefaultButton(this, buttons, "Display", 1297), &QPushButton::clicked, this, [this] { OnDisplay(); });
    connect(AddNonDefaultButton(this, buttons, "Delete", 1029), &QPushButton::clicked, this, [this] { OnDelete(); });
    auto* add = new QHBoxLayout();
    outer->addLayout(add);
    name_ = new QLineEdit(this);
    name_->setObjectName(QString::number(kNameField));
    name_->setMaxLength(static_cast<int>(kNameLimit));
    name_->setPlaceholderText(QStringLiteral("Add a new view"));
    add->addWidget(name_);
    connect(AddNonDefaultButton(this, add, "Save", 1296), &QPushButton::clicked, this, [this] { OnSave(); });
    auto* bottom = new QHBoxLayout();
    outer->addLayout(bottom);
    bottom->addStretch();
    connect(AddNonDefaultButton(this, bottom, "Close", 3700), &QPushButton::clicked, this, [this] { OnClose(); });
}

void CSaveOrDisplayAViewDlg::AddName(const std::string& name, const std::string& file)
{
    // The key is the Windows-1252 form of the name, the same form that OnDisplay and OnDelete make
    // from the item's text.
    files_[name] = file;
    // The list keeps the names in alphabetical order without regard to case.
    const QString text = Cp1252ToUnicode(name);
    // Finds the first entry that does not sort before the new one. With Andromeda and orion
    // listed, M31 goes in at position 1.
    int at = 0;
    while (at < list_->count() && list_->item(at)->text().compare(text, Qt::CaseInsensitive) < 0)
        ++at;
    list_->insertItem(at, text);
}

void CSaveOrDisplayAViewDlg::OnInitDialog()
{
    viewDisplayed = 0;
    list_->clear();
    files_.clear();
    const QStringList entries = QDir::current().entryList(QDir::Files);
    for (const QString& entry : entries) {
        const std::string name = UnicodeToCp1252(entry);
        // Orion.OVI is listed as Orion, while the map keeps the file name with its own letter
        // case, which a case-sensitive file system needs to open it.
        if (EndsWithOvi(name))
            AddName(name.substr(0, name.size() - 4), entry.toLocal8Bit().toStdString());
    }
}

void CSaveOrDisplayAViewDlg::OnDisplay()
{
    QListWidgetItem* item = list_->currentItem();
    // A list can have a current item that is not selected, so both are required before anything is
    // loaded.
    if (item == nullptr || !item->isSelected())
        return;
    const std::string name = UnicodeToCp1252(item->text());
    const auto it = files_.find(name);
    const std::string file = it != files_.end() ? it->second : name + ".ovi";
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LoadInitialization(file, kLoadDisplayView);
    g_chartMovedForScope = 1;
    // The readout position is copied after the load, so it takes the chart centre in force then.
    // These values and flags are set before RedrawChart so that the redraw works with them.
    g_readoutRa = g_chartCentreRa;
    g_readoutDec = g_chartCentreDec;
    ViewParams.fieldChangedFlag = 0;
    CloseInfoWindows();
    ChartState.zenithUpRecompute = 1;
    RedrawChart();
    // Qt stacks override cursors, so each set needs its own restore.
    QApplication::restoreOverrideCursor();
    viewDisplayed = 1;
    done(kDialogOk);
}

// kSaveStopped means nothing was written and the user should stay in the dialog: the name was
// refused or the overwrite declined. The other two results mean that a write was attempted.
// updateList tells whether a new view is also added to the list.
CSaveOrDisplayAViewDlg::SaveOutcome CSaveOrDisplayAViewDlg::SaveTyped(bool updateList)
{
    // The view list keeps a name as Windows-1252 text, as a stored path is
    // kept: a letter the code page lacks would be listed and saved as "?",
    // and two such names would take one file.
    std::string name;
    const bool storable = PathToStoredCp1252(UnicodeToPath(name_->text()), &name);
    if (!storable)
        name = UnicodeToCp1252(name_->text());   // the letters it lacks as '?', for the message
    // The edit field limits characters; this applies the same limit to the converted bytes.
    name.resize(std::min(name.size(), kNameLimit));
    if (IsBlankField(name.c_str(), static_cast<int32_t>(name.size())) != 0) {
        ShowMessageOk("Name cannot be blank.  Enter a name for this view.");
        FocusDlgItemSelectAll(this, kNameField);
        return kSaveStopped;
    }
    if (!storable) {
        ShowMessageOk(FormatText("The view name\n%s\nholds letters that the view list cannot store "
                                 "(Windows-1252 text only).\nPlease choose a name that has none.",
                                 name.c_str()));
        FocusDlgItemSelectAll(this, kNameField);
        return kSaveStopped;
    }
    const std::string fileProblem = ViewNameProblem(name);
    if (!fileProblem.empty()) {
        ShowMessageOk(fileProblem);
        FocusDlgItemSelectAll(this, kNameField);
        return kSaveStopped;
    }
    // An existing view of that name in any letter case is the one replaced.
    const std::string plain = (Cp1252ToUnicode(name) + QStringLiteral(".ovi")).toLocal8Bit().toStdString();
    // Typing orion when Orion.ovi exists finds that file. After a Yes the write goes to Orion.ovi,
    // so no second file differing only in case appears.
    const std::string existing = FindFileNoCase(".", plain);
    if (!existing.empty()) {
        // The buffer has room for the longest name, 499 bytes, together with the question.
        char text[600];
        std::snprintf(text, sizeof text, "%s already exists.  Overwrite?", name.c_str());
        if (!AskYesNo(text))
            return kSaveStopped;
    }
    const std::string file = existing.empty() ? plain : existing;
    (void)WriteGlobalParams();
    // The view is written through a temporary file: a failed write leaves
    // the old view as it was.
    const ViewFileResult result = WriteViewFile(file, 0);
    // The field is emptied whether or not the write worked, so a following Close does not try the
    // same save again.
    name_->clear();
    if (result == kViewCannotOpen) {
        ShowMessageOk("Error writing initialization file.\nParameters not saved.");
        return kSaveFailed;
    }
    if (result != kViewOk) {
        ShowMessageOk("Error writing initialization file.\nPossibly insufficient disk space.");
        return kSaveFailed;
    }
    // A replaced view is in the list already, and adding it again would show it twice.
    if (updateList && existing.empty()) {
        const size_t slash = file.find_last_of('/');
        const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
        AddName(name, base);
    }
    return kSaveWritten;
}

void CSaveOrDisplayAViewDlg::OnSave() { (void)SaveTyped(true); }

void CSaveOrDisplayAViewDlg::OnDelete()
{
    QListWidgetItem* item = list_->currentItem();
    if (item == nullptr || !item->isSelected())
        return;
    const std::string name = UnicodeToCp1252(item->text());
    // Checked before the question is asked, so the user is never offered the deletion of a
    // protected view.
    if (IsProtectedViewName(name)) {
        ShowMessageOk("This view cannot be deleted.");
        return;
    }
    char text[600];
    std::snprintf(text, sizeof text, "Delete %s?", name.c_str());
    if (!AskYesNo(text))
        return;
    const auto it = files_.find(name);
    const std::string file = it != files_.end() ? it->second : name + ".ovi";
    (void)std::remove(file.c_str());
    files_.erase(name);
    // takeItem removes the entry from the list and passes ownership to the caller, so it has to be
    // deleted here.
    delete list_->takeItem(list_->row(item));
}

void CSaveOrDisplayAViewDlg::OnClose()
{
    // A name still in the field is saved on closing. The dialog stays open only if the save was
    // stopped; a failed write has shown its message and does not hold it open. The list is about
    // to go, so it is not updated.
    if (!name_->text().isEmpty() && SaveTyped(false) == kSaveStopped)
        return;
    done(kDialogOk);
}

void OnSaveRestoreView()
{
    CSaveOrDisplayAViewDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
    // viewDisplayed is tested instead of the dialog's result, because Close ends with kDialogOk as
    // well.
    if (dialog.viewDisplayed == 0)
        return;
    if (g_mainFrame != nullptr)
        (void)g_mainFrame->RefreshAllToolbars();
    (void)SetNightToolbarOffsets();
}

void ConnectSavedViewCommands(CommandRegistry& registry) { registry.Connect(kCmdSaveRestoreView, OnSaveRestoreView); }
