// The primary and auxiliary editing commands of the Database Utility.
#include "deepsky/dso_modify_commands.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "chart/coord_utils.h"
#include "chart/render_pass.h"
#include "deepsky/dso_flags.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_lookup.h"
#include "deepsky/dso_mod_log.h"
#include "deepsky/dso_modify_dialog.h"
#include "deepsky/dso_modify_files.h"
#include "deepsky/dso_tables.h"
#include "platform/dialog_controls.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "settings/view_params.h"
#include "ui/designation_dialog.h"

namespace {

constexpr int32_t kKeyBytes = 21;

void Tell(const std::string& text) { (void)ShowMessage(text, kButtonsOk, kIconWarning); }

std::string WithName(const char* format, const std::string& name)
{
    char text[128];
    std::snprintf(text, sizeof text, format, name.c_str());
    return text;
}

// Runs "Enter Object Designation" with an OK button; the typed text, or
// empty after Cancel.
std::string AskDesignation(QWidget* parent)
{
    CEnterObjectDesignationDlg dlg(parent);
    dlg.okButtonMode = 1;
    dlg.OnInitDialog();
    if (RunModalDialog(dlg) != kDialogOk)
        return {};
    AddToLocateHistory();
    return g_enteredDesignation;
}

// Runs "Modify Object Data" on detail; true after OK.
bool RunModifyDialog(QWidget* parent, DsoDetailRecord* detail, int32_t newObject, int32_t positionEditable)
{
    CModifyObjectDataDlg dlg(parent);
    dlg.detail = detail;
    dlg.newObject = newObject;
    dlg.positionEditable = positionEditable;
    dlg.OnInitDialog();
    return RunModalDialog(dlg) == kDialogOk;
}

int32_t ConstellationAt(int32_t ra, int32_t dec)
{
    char abbreviation[8] = {};
    int index = -1;
    FindConstellationAt(ra / 360000.0, dec / 36000.0, abbreviation, &index);
    return index >= 0 ? index : kNoConstellation;
}

// A usable auxiliary file for modify and delete: asks for one when none is
// set or the set one cannot be read and written. False ends the command.
bool UsableAuxFile()
{
    if (ViewParams.auxDsoFile[0] == '\0') {
        if (ShowMessage("An Auxiliary DSO file has not been selected.  Select one now?", kButtonsYesNo) !=
            kAnswerYes)
            return false;
        if (g_dsoHooks.selectAuxiliaryDsoFile == nullptr || g_dsoHooks.selectAuxiliaryDsoFile(1) == 0)
            return false;
    }
    const std::string path = AuxDsoFilePath();
    if (path.empty() || access(path.c_str(), R_OK | W_OK) != 0) {
        if (g_dsoHooks.selectAuxiliaryDsoFile == nullptr || g_dsoHooks.selectAuxiliaryDsoFile(1) == 0)
            return false;
    }
    return true;
}

// The primary files become writable for their owner, as far as the system
// lets us; a file that stays read-only makes the edit fail with a message.
void AllowOwnerWrite(const std::string& path)
{
    struct stat info {};
    if (!path.empty() && stat(path.c_str(), &info) == 0)
        (void)chmod(path.c_str(), (info.st_mode & 07777) | S_IWUSR);
}

} // namespace

CAuxiliaryDsoFileSelectionDlg::CAuxiliaryDsoFileSelectionDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Auxiliary DSO File Selection"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("An Auxiliary DSO file is not currently selected."), this));
    layout->addWidget(new QLabel(QStringLiteral("Choose one of the options below:"), this));
    struct Button {
        int32_t id;
        const char* text;
        int32_t choice;
    } buttons[] = {{3500, "Select an existing Auxiliary file", 1},
                   {3501, "Create a new Auxiliary file", 2},
                   {kDialogCancel, "Cancel the current operation", 0}};
    for (const Button& b : buttons) {
        auto* button = Named(new QPushButton(QString::fromLatin1(b.text), this), b.id);
        layout->addWidget(button);
        const int32_t value = b.choice;
        connect(button, &QPushButton::clicked, this, [this, value] { OnChoice(value); });
    }
}

void CAuxiliaryDsoFileSelectionDlg::OnChoice(int32_t value)
{
    choice = value;
    done(value == 0 ? kDialogCancel : kDialogOk);
}

void MakeDsoLookupKey(const std::string& typed, char key[21])
{
    std::memset(key, static_cast<char>(0xFF), kKeyBytes);
    int32_t n = 0;
    for (size_t i = 0; i < typed.size() && i < static_cast<size_t>(kKeyBytes); ++i) {
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c == ' ')
            continue;
        key[n++] = static_cast<char>(std::toupper(c));
    }
}

void ModifyPrimaryDso(QWidget* parent)
{
    AllowOwnerWrite(DsoDataFilePath());
    AllowOwnerWrite(MacDataFilePath());
    const std::string typed = AskDesignation(parent);
    if (!typed.empty())
        ModifyPrimaryDsoNamed(parent, typed);
}

void ModifyPrimaryDsoNamed(QWidget* parent, const std::string& typed)
{
    char key[kKeyBytes];
    MakeDsoLookupKey(typed, key);
    int32_t record = -1;
    int32_t source = kSourcePrimary;
    if (FindDsoByDesignation(key, &record, &source) == 0) {
        Tell(WithName("%s not found in database.", typed));
        return;
    }
    // The record as stored: its identity carries no run-time bits.
    DsoDetailRecord detail;
    if (ReadDsoRecord(record, source, &detail) == 0) {
        Tell(WithName("%s cannot be modified: its record cannot be read.", typed));
        return;
    }
    g_dsoDetail = detail;
    // The values before the edit go to the log ahead of the dialog, so every
    // attempt is kept, a failed one too; a log that cannot be opened is
    // reported now, before the user edits, and the edit goes on.
    (void)AppendDsoModLog(DsoModLogObjectEntry(detail));
    if (!RunModifyDialog(parent, &detail, 0, 0)) {
        (void)AppendDsoModLog(DsoModLogCancelEntry());
        return;
    }
    const DsoEditStatus status = WritePrimaryDsoEdit(record, source, detail);
    if (status != kDsoEditOk) {
        Tell(DsoEditFailureText(status, source == kSourceMac ? "macdata.bin" : "dsodata.bin"));
        return;
    }
    g_dsoDetail = detail;
    // The change stands; after a log failure the chart is not redrawn.
    if (AppendDsoModLog(DsoModLogObjectEntry(detail)))
        RedrawChart();
}

void AddAuxDso(QWidget* parent)
{
    if (ViewParams.auxDsoFile[0] == '\0') {
        CAuxiliaryDsoFileSelectionDlg choose(parent);
        (void)RunModalDialog(choose);
        if (choose.choice == 0 || g_dsoHooks.selectAuxiliaryDsoFile == nullptr ||
            g_dsoHooks.selectAuxiliaryDsoFile(choose.choice == 1 ? 1 : 0) == 0)
            return;
    }
    DsoDetailRecord detail;
    if (!RunModifyDialog(parent, &detail, 1, 1))
        return;
    detail.constellation = ConstellationAt(detail.base.ra, detail.base.dec);
    const std::string path = AuxDsoFilePath();
    int32_t index = 0;
    const DsoEditStatus status = AppendAuxDsoRecord(path, detail, detail.constellation, &index);
    if (status != kDsoEditOk) {
        Tell(DsoEditFailureText(status, path));
        return;
    }
    g_dsoDetail = detail;
    ViewParams.showAuxiliaryDsos = 1;
    LoadAuxDsoTable(0);
    DsoRecord shown = detail.base;
    if (!DsoPassesDrawnRules(kTableAuxiliary, shown))
        Tell("Added object will not be currently displayable due to the current filter settings.");
    RedrawChart();
}

void ModifyAuxDso(QWidget* parent)
{
    if (!UsableAuxFile())
        return;
    const std::string typed = AskDesignation(parent);
    if (!typed.empty())
        ModifyAuxDsoNamed(parent, typed);
}

void ModifyAuxDsoNamed(QWidget* parent, const std::string& typed)
{
    LoadAuxDsoTable(1);
    int32_t index = -1;
    if (FindAuxDsoByDesignation(typed.substr(0, kKeyBytes).c_str(), &index) == 0) {
        Tell(WithName("%s not found in database.", typed));
        return;
    }
    DsoDetailRecord detail;
    if (ReadDsoRecord(index, kSourceAuxiliary, &detail) == 0) {
        Tell(WithName("%s cannot be modified: its record cannot be read.", typed));
        return;
    }
    g_dsoDetail = detail;
    // The log entries as for a primary object: before the dialog, then after.
    (void)AppendDsoModLog(DsoModLogObjectEntry(detail));
    if (!RunModifyDialog(parent, &detail, 0, 1)) {
        (void)AppendDsoModLog(DsoModLogCancelEntry());
        return;
    }
    detail.constellation = ConstellationAt(detail.base.ra, detail.base.dec);
    const DsoEditStatus status = WriteAuxDsoEdit(index, detail, detail.constellation);
    if (status != kDsoEditOk) {
        Tell(DsoEditFailureText(status, AuxDsoFilePath()));
        return;
    }
    g_dsoDetail = detail;
    if (AppendDsoModLog(DsoModLogObjectEntry(detail)))
        RedrawChart();
}

void DeleteAuxDso(QWidget* parent)
{
    if (!UsableAuxFile())
        return;
    const std::string typed = AskDesignation(parent);
    if (!typed.empty())
        DeleteAuxDsoNamed(typed);
}

void DeleteAuxDsoNamed(const std::string& typed)
{
    LoadAuxDsoTable(1);
    int32_t index = -1;
    if (FindAuxDsoByDesignation(typed.substr(0, kKeyBytes).c_str(), &index) == 0) {
        Tell(WithName("%s not found in database.", typed));
        return;
    }
    if (ShowMessage(WithName("Delete %s?", typed), kButtonsYesNo) != kAnswerYes)
        return;
    const DsoEditStatus status = HideAuxDsoRecord(index);
    if (status != kDsoEditOk) {
        Tell(DsoEditFailureText(status, AuxDsoFilePath()));
        return;
    }
    (void)ShowMessage("Deletion complete.", kButtonsOk);
    RedrawChart();
}
