#include "shell/settings/directory_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>
#include <string>

#include "chart/render_pass.h"
#include "platform/dialog_controls.h"
#include "platform/file_lookup.h"
#include "platform/file_open.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/damaged_file.h"
#include "settings/defaults.h"
#include "settings/instrument_files.h"
#include "settings/startup_files.h"
#include "settings/stored_paths.h"
#include "settings/stored_settings.h"
#include "shell/shell_state.h"
#include "ui/progress_dialogs.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int32_t kDatFileKind = 15;   // the file picker's DAT filter
constexpr int32_t kEditIds[3] = {3601, 3602, 3603};

char* const kPaths[3] = {g_dirGscData, g_starCatalogDir, g_thumbnailsPath};

void CopyPath(char* to, const std::string& from)
{
    std::snprintf(to, kStoredPathLength + 1, "%s", from.substr(0, kStoredPathLength).c_str());
}

} // namespace

CSelectActionToTakeDlg::CSelectActionToTakeDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Action To Take"));
    auto* layout = new QVBoxLayout(this);
    QPushButton* exit = AddButton(layout, this, "Exit Orvantis Now", 1076);
    QPushButton* without = AddButton(layout, this, "Run Without Missing Data", 1074);
    QPushButton* reselect = AddButton(layout, this, "Re-Select File Path(s)", 1075);
    reselect->setDefault(true);
    connect(exit, &QPushButton::clicked, this, [this] { OnExit(); });
    connect(without, &QPushButton::clicked, this, [this] { OnRunWithout(); });
    connect(reselect, &QPushButton::clicked, this, [this] { OnReselect(); });
}

void CSelectActionToTakeDlg::OnExit()
{
    action = kActionExit;
    done(kDialogOk);
}

void CSelectActionToTakeDlg::OnRunWithout()
{
    action = kActionRunWithout;
    done(kDialogOk);
}

void CSelectActionToTakeDlg::OnReselect()
{
    action = kActionReselect;
    done(kDialogOk);
}

CDirectoryPathsDlg::CDirectoryPathsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Orvantis Directory Paths"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Specify the directory paths (including drive letters)."), this));
    const char* heads[3] = {"Guide Star Catalog  (GSC)", "Non-GSC Stellar Data  (Tycho, GCVS, NSV, WDS, etc.)",
                            "Thumbnail Images  (Include the file name thumbnails.dat)"};
    QPushButton* browse[3] = {};
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(new QLabel(QString::fromLatin1(heads[i]), this));
        auto* row = new QHBoxLayout();
        edits_[i] = new QLineEdit(this);
        edits_[i]->setObjectName(QString::number(kEditIds[i]));
        edits_[i]->setMaxLength(kStoredPathLength);
        edits_[i]->setMinimumWidth(420);
        row->addWidget(edits_[i]);
        browse[i] = AddButton(row, this, "Browse...", 1073 + i);
        layout->addLayout(row);
    }
    layout->addWidget(new QLabel(
        QStringLiteral("If you are accessing data from the CD-ROM, \nbe sure it is inserted before proceeding."), this));
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    QPushButton* ok = AddButton(buttons, this, "OK", kDialogOk);
    QPushButton* cancel = AddButton(buttons, this, "Cancel", kDialogCancel);
    ok->setDefault(true);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { (void)OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(browse[0], &QPushButton::clicked, this, [this] { OnBrowseGsc(); });
    connect(browse[1], &QPushButton::clicked, this, [this] { OnBrowseStarData(); });
    connect(browse[2], &QPushButton::clicked, this, [this] { OnBrowseThumbnails(); });
}

// The edits show the paths' own names; dirs.txt keeps their bytes
// (settings/startup_files.h), so any folder name is stored as it is.
void CDirectoryPathsDlg::ShowPaths()
{
    for (int i = 0; i < 3; ++i)
        edits_[i]->setText(PathToUnicode(kPaths[i]));
}

void CDirectoryPathsDlg::OnInitDialog()
{
    ShowPaths();
    FocusDlgItemSelectAll(this, focusControl);
}

void CDirectoryPathsDlg::OnBrowseGsc()
{
    // The picker starts from the edit's path and fills the edit; the path in
    // use changes only through OK.
    char buffer[kStoredPathLength + 1];
    CopyPath(buffer, UnicodeToPath(edits_[0]->text()));
    BrowseForFolder(buffer);
    edits_[0]->setText(PathToUnicode(buffer));
}

void CDirectoryPathsDlg::OnBrowseStarData()
{
    char buffer[kStoredPathLength + 1];
    CopyPath(buffer, UnicodeToPath(edits_[1]->text()));
    BrowseForFolder(buffer);
    edits_[1]->setText(PathToUnicode(buffer));
}

void CDirectoryPathsDlg::OnBrowseThumbnails()
{
    char buffer[kStoredPathLength + 1];
    CopyPath(buffer, UnicodeToPath(edits_[2]->text()));
    if (ShowFileDialog(this, buffer, "Select Thumbnail Image file", kDatFileKind, g_openFileFlags) == 1)
        edits_[2]->setText(PathToUnicode(buffer));
}

namespace {

// The presence flags CheckDataFiles sets for the paths it checks.
struct DataFileFlags {
    int16_t starDataB, nsv, gcvs;
    int32_t wds, gscZones, tychoPos, hipparcos, thumbnailsValid, thumbnails1000;
    static DataFileFlags Read()
    {
        return {g_haveStarDataB, g_nsvFilePresent, g_haveGcvsData, g_wdsFilePresent, g_gscZoneFilesPresent,
                g_tychoPosPresent, g_hipparcosFilePresent, g_thumbnailsValid, g_thumbnails1000};
    }
    void Write() const
    {
        g_haveStarDataB = starDataB;
        g_nsvFilePresent = nsv;
        g_haveGcvsData = gcvs;
        g_wdsFilePresent = wds;
        g_gscZoneFilesPresent = gscZones;
        g_tychoPosPresent = tychoPos;
        g_hipparcosFilePresent = hipparcos;
        g_thumbnailsValid = thumbnailsValid;
        g_thumbnails1000 = thumbnails1000;
        // The check greys Auto Thumbnails for a bad file; the file in use again decides.
        EnableMainMenuItem(kCmdAutoThumbnails, thumbnailsValid != 0 ? kMenuEnabled : kMenuGrayed);
    }
};

}  // namespace

int32_t CDirectoryPathsDlg::OnOK()
{
    // A path too long for its setting is refused before anything changes,
    // rather than cut short.
    std::string typed[3];
    for (int i = 0; i < 3; ++i) {
        typed[i] = UnicodeToPath(edits_[i]->text());
        const std::string refusal = PathStoreRefusal(typed[i], kStoredPathLength, nullptr);
        if (!refusal.empty()) {
            ShowMessageOk(refusal);
            FocusDlgItemSelectAll(this, kEditIds[i]);
            return 0;
        }
    }
    // The paths in use before OK, put back when the user keeps the dialog
    // open to correct them (the check reads the globals).
    // The check also sets the presence flags of the data it found in the new
    // places; they go back with the paths, or the run would look for double
    // stars or GSC zones where the rejected paths pointed.
    char before[3][kStoredPathLength + 1];
    for (int i = 0; i < 3; ++i) {
        std::memcpy(before[i], kPaths[i], sizeof before[i]);
        CopyPath(kPaths[i], typed[i]);
    }
    const DataFileFlags flagsBefore = DataFileFlags::Read();
    auto restore = [&] {
        for (int i = 0; i < 3; ++i)
            std::memcpy(kPaths[i], before[i], sizeof before[i]);
        flagsBefore.Write();
    };
    int focus = 0;
    if (CheckDataFiles(&focus) == 0) {
        CSelectActionToTakeDlg ask(this);
        (void)RunModalDialog(ask);
        if (ask.action == kActionExit) {
            result = kDirectoriesEndProgram;
            done(kDialogOk);
            return kDialogOk;
        }
        if (ask.action == kActionReselect) {
            restore();
            if (focus >= 3601 && focus <= 3603)
                FocusDlgItemSelectAll(this, focus);
            return 0;
        }
    }
    // Looked up without regard to case, as every other data file is. An
    // empty GSC field gives no GSC folder: nothing to ask about.
    const bool gscGiven = g_dirGscData[0] != '\0';
    const std::string index = gscGiven ? FindFileNoCase(g_dirGscData, "gscreg.bin") : std::string();
    const bool indexReadable = !index.empty() && ProbeFileForReading(index) == FileReadState::kReadable;
    if (!indexReadable && gscGiven) {
        char question[160];
        std::snprintf(question, sizeof question, "%s has been selected.\nDirectory specified may not be correct.\nUse anyway?",
                      "'Large' GSC");
        if (ShowMessage(question, kButtonsYesNo) != kAnswerYes) {
            restore();
            FocusDlgItemSelectAll(this, 3601);
            return 0;
        }
    }
    // The paths stay in force for this run either way; a file not written
    // would lose them at the next start, so the user is told.
    // A dirs.txt that is there but cannot be read is never written over
    // (WriteDataDirs refuses).
    if (WriteDataDirs() == 0 && !ShowSettingsFileNotWrittenOver("dirs.txt", "data folder file",
                                                                "the folders given are used for this run only"))
        ShowMessageOk(SaveErrorMessage("dirs.txt"));
    if (g_chartViewHwnd != nullptr) {
        CloseInfoWindows();
        RedrawChart();
    }
    result = kDirectoriesDone;
    done(kDialogOk);
    return kDialogOk;
}

void CDirectoryPathsDlg::OnCancel()
{
    result = kDirectoriesDone;
    done(kDialogCancel);
}

void CDirectoryPathsDlg::reject()
{
    OnCancel();
}

int32_t RunDirectoryPathsDialog(int32_t focusControl)
{
    CDirectoryPathsDlg dialog(g_mainFrameHwnd);
    dialog.focusControl = focusControl;
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);
    return dialog.result;
}
