// The catalogue, list and observing-list commands built in the shell.
#include "shell/catalogue_commands.h"

#include <QApplication>
#include <cstdio>

#include "chart/render_pass.h"
#include "deepsky/dso_globals.h"
#include "deepsky/object_list_fill.h"
#include "deepsky/observing_list.h"
#include "deepsky/user_data_dialogs.h"
#include "deepsky/user_data_import.h"
#include "hardcopy/hardcopy_globals.h"
#include "hardcopy/title_dialogs.h"
#include "objinfo/objinfo_globals.h"
#include "platform/atomic_file.h"
#include "platform/dialog_controls.h"
#include "platform/file_lookup.h"
#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"
#include "settings/chart_hooks.h"
#include "settings/defaults.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/gsc_listing_file.h"
#include "shell/main_frame.h"
#include "shell/shell_state.h"
#include "stars/star_lists.h"
#include "stars/star_plotters.h"
#include "ui/ui_helpers.h"

// Handlers for the star listing, the observing list and user data share state through ViewParams
// and a few globals, so each command sees what earlier ones chose. The listing export builds its
// whole text in memory and then either appends it or swaps it in for the old file. The
// observing-list commands meet in ShowObservingList, which settles on a readable file before the
// list window opens. The user-data commands stop at a cancelled dialog and otherwise close the
// information windows and redraw the chart.
char g_gscFileName[260] = {};

namespace {

constexpr int32_t kGscStarSource = 2;        // ViewParams.starCatalogMode of the GSC
constexpr int32_t kGscListKind = 3;          // "GSC List (*.GSC)"
constexpr int32_t kObservingListMode = 10;   // the Object List on the observing list

void Message(const std::string& text) { (void)ShowMessage(text, kButtonsOk); }

// With no hook installed the request is dropped silently, so callers can't rely on the command
// having run.
void SendFrameCommand(int32_t id)
{
    if (g_chartHooks.sendMainFrameCommand != nullptr)
        g_chartHooks.sendMainFrameCommand(id, 0);
}

// Qt stacks override cursors, so every set needs its own restore; the destructor gives it back
// even if formatting throws.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Cursors.busy); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void OnGscsToFile(QWidget* owner)
{
    if (ViewParams.starCatalogMode != kGscStarSource || g_gscRegionLayout != 0) {
        Message("The current catalog must be 'Large GSC' to perform this function.");
        return;
    }
    const bool append = ViewParams.gscFileAlwaysAppend != 0;
    // The dialog is skipped only if all three hold. With both settings on and an empty name it
    // still asks the first time; with appending off it asks on every run.
    if (!(append && ViewParams.gscFileOnce != 0 && g_gscFileName[0] != '\0')) {
        if (ShowFileDialog(owner, g_gscFileName, " ", kGscListKind, g_saveFileFlags) == 0)
            return;
    }
    const std::string path = NormalizeStoredPath(g_gscFileName);
    GscListingOptions options;
    // Must be worked out before the open below: "ab" creates a missing file, which would then look
    // like an existing one and lose its header.
    options.fileIsNew = !append || !StoredFileReadable(g_gscFileName);
    options.blankLine = ViewParams.gscFileBlankLine != 0;
    options.includeTitle = ViewParams.gscFileIncludeTitle != 0;
    options.newTitleEachTime = ViewParams.gscFileNewTitle != 0;
    options.headers = ViewParams.gscListHeaders != 0;
    // A new listing replaces the file only once it is whole; an appended one
    // goes on the end of what is there.
    AtomicFileWriter replacement(path);
    // Binary mode keeps the listing's "\r\n" from becoming "\r\r\n" on Windows.
    std::FILE* f = append ? std::fopen(path.c_str(), "ab") : replacement.Open();
    if (f == nullptr) {
        Message("Error opening output file.");
        return;
    }
    // The listing's title is the full-page chart's: the same four lines and
    // the same prompt; its answer does not matter.
    if (GscListingWantsTitle(options)) {
        CPrintTitlesDlg titles;
        (void)RunModalDialog(titles);
    }
    // Copied after the dialog, which edits g_fullPageTitles. Empty lines are passed on too, and
    // FormatGscListing leaves them out.
    std::vector<std::string> titleLines;
    for (const char* line : g_fullPageTitles)
        titleLines.emplace_back(line);
    // A negative index means no picked star. With star 1 picked, one line is requested and the
    // callback's i = 0 is replaced by 1.
    const bool single = g_pickedStarIndex >= 0;
    std::string text;
    {
        const WaitCursor wait;
        text = FormatGscListing(options, titleLines, single ? 1 : g_starListCount, [single](int32_t i) {
            // The line lands in a shared buffer that the next call overwrites, hence the copy into
            // a string.
            FormatGscStarLine(single ? g_pickedStarIndex : i);
            return std::string(g_lineCopyBuffer);
        });
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered bytes may fail to reach the disk until fclose, so its result counts too. A short
    // write skips Commit, which keeps a partial listing from replacing the old file.
    const bool closed = append ? std::fclose(f) == 0 : written && replacement.Commit() == kWriteOk;
    if (!written || !closed) {
        Message("Error writing file " + PathToCp1252Text(path));
        return;
    }
    if (ViewParams.gscReportCount != 0 && !single) {
        char done[64];
        std::snprintf(done, sizeof done, "Done.  %d entries written.", g_starListCount);
        Message(done);
    }
}

bool ShowObservingList()
{
    if (ViewParams.observingListFile[0] == '\0' && SelectObservingListFile(kObsListOpen) == 0)
        return false;
    // A stored name may point to a file that has since gone, so the user may choose another before
    // an error is shown.
    if (!StoredFileReadable(ViewParams.observingListFile)) {
        if (SelectObservingListFile(kObsListOpen) == 0)
            return false;
        if (!StoredFileReadable(ViewParams.observingListFile)) {
            Message("Error opening file " + PathToCp1252Text(ViewParams.observingListFile) + ".");
            return false;
        }
    }
    OpenObjectList(kObservingListMode);
    return true;
}

void OnViewCurrentList()
{
    const bool opened = ShowObservingList();
    // Tested before the retry, so cancelling with no name gives the hint and not a second dialog.
    if (ViewParams.observingListFile[0] == '\0') {
        Message("Observing List file has not been selected.\nGo to 'Database | Observing List | Select Existing "
                "List'.");
        return;
    }
    // A list that could not be opened gets one more chance; an opened list
    // window is the new one, in mode 10, and has the focus.
    if (!opened)
        (void)ShowObservingList();
}

void OnSelectExistingList()
{
    if (SelectObservingListFile(kObsListOpen) == 0)
        return;
    // Cleared before the refresh is sent and the chart redrawn, so both work with the new value.
    g_plotListedDsosOnly = false;
    SendFrameCommand(kCmdRefreshDsos);
    CloseInfoWindows();
    RedrawChart();
    (void)ShowObservingList();
}

void OnCreateNewList() { (void)SelectObservingListFile(kObsListSave); }

void OnImportUserData(QWidget* owner)
{
    // Before the dialog, not after: a definition the dialog saves over a
    // loaded one must not be overwritten by the older copy in memory.
    (void)SaveUserDataDefinitions();
    CUserDataDefinitionDlg dialog(owner);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    // The scan rebuilds the definitions that the import then loads records for, so the two can't
    // be swapped.
    ScanUserDataDefinitions();
    (void)ImportUserDataFiles();
    CloseInfoWindows();
    RedrawChart();
}

void OnSelectUserData(QWidget* owner)
{
    CUserDataFilesDlg dialog(owner);
    dialog.OnInitDialog();
    if (RunModalDialog(dialog) != kDialogOk)
        return;
    CloseInfoWindows();
    RedrawChart();
}

void ConnectCatalogueCommands(CommandRegistry& registry, QWidget* owner)
{
    // The lambda keeps the raw owner pointer, so the owner must live as long as the registry can
    // dispatch.
    registry.Connect(kCmdGscsToFile, [owner] { OnGscsToFile(owner); });
    registry.Connect(kCmdViewCurrentList, OnViewCurrentList);
    registry.Connect(kCmdSelectExistingList, OnSelectExistingList);
    registry.Connect(kCmdCreateNewList, OnCreateNewList);
    registry.Connect(kCmdImportUserData, [owner] { OnImportUserData(owner); });
    registry.Connect(kCmdSelectUserData, [owner] { OnSelectUserData(owner); });
}
