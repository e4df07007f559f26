#include "shell/document_commands.h"

#include <QWidget>

#include "settings/startup_files.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/main_frame.h"
#include "shell/shell_hooks.h"
#include "shell/ui_helpers.h"

#include "platform/modal_dialogs.h"
#include "shell/command_registry.h"
#include "shell/navigation_dialogs.h"
#include "shell/overlay_dialogs.h"
#include "shell/shell_state.h"

namespace {

// One row of the Options commands: the command and its handler. A handler
// saves what Cancel must put back, runs its dialog, then does the row's
// follow-up.
struct DocumentCommandRow {
    int32_t id;
    void (*handler)();
};

const DocumentCommandRow kDocumentCommands[] = {
    {kCmdSetPanOverlap, OnSetPanOverlap},
    {kCmdZoomPresetOptions, OnZoomPresetOptions},
    {kCmdSelectFinder, OnSelectFinder},             // redraws after OK; Cancel has changed nothing
    {kCmdCcdProperties, OnCcdProperties},           // the dialog stores on OK only
    {kCmdEditTelescopeData, OnEditTelescopeData},   // restores units, selection and focal lengths on Cancel
};

// Ids kept by the document that do nothing (see IsEmptyDocumentCommand).
constexpr int32_t kEmptyCommands[] = {32924, 32925, 32927, 32928, 32929, 32931, 32932, 32933, 32934,
                                      32935, 32936, 32937, 32938, 32939, 32940, 32941, 32942};

} // namespace

void OnSetPanOverlap()
{
    CPanOverlapDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);   // everything is applied inside the dialog
}

void OnZoomPresetOptions()
{
    CZoomPresetFieldOptionsDlg dialog(g_mainFrameHwnd);
    dialog.OnInitDialog();
    (void)RunModalDialog(dialog);   // everything is applied inside the dialog
}

void ConnectDocumentCommands(CommandRegistry& registry)
{
    (void)TheDocument().OnNewDocument();
    for (const DocumentCommandRow& row : kDocumentCommands)
        registry.Connect(row.id, row.handler);
    for (int32_t id : kEmptyCommands)
        registry.Connect(id, [] {});
}

bool IsEmptyDocumentCommand(int32_t id)
{
    for (int32_t e : kEmptyCommands)
        if (e == id)
            return true;
    return false;
}

bool COv5Doc::OnNewDocument()
{
    title_ = "";
    return true;
}

COv5Doc& TheDocument()
{
    static COv5Doc document;
    return document;
}

QWidget* g_dummyOwnerWin = nullptr;

QWidget* CreateDummyOwnerWin()
{
    DestroyDummyOwnerWin();
    auto* win = new QWidget(nullptr, Qt::Window);
    win->setObjectName(QStringLiteral("CDummyWin"));
    win->setWindowTitle(QStringLiteral(" "));
    win->setGeometry(0, 0, 1, 1);
    g_dummyOwnerWin = win;   // never shown
    return win;
}

void DestroyDummyOwnerWin()
{
    QWidget* win = g_dummyOwnerWin;
    g_dummyOwnerWin = nullptr;
    delete win;
}

void RecomputeSolarSystem()
{
    if (g_shellHooks.computeCometPositions != nullptr)
        g_shellHooks.computeCometPositions(-1.0, 0, 0);
    if (g_shellHooks.computePlanetPositions != nullptr)
        g_shellHooks.computePlanetPositions(-1.0, 0);
    if (ViewParams.recomputeAsteroidsOnDateChange != 0 && g_shellHooks.recomputeLoadedAsteroids != nullptr)
        g_shellHooks.recomputeLoadedAsteroids();
}

void OnSelectDirectories()
{
    const int32_t result =
        g_shellHooks.runDirectoryPathsDialog != nullptr ? g_shellHooks.runDirectoryPathsDialog(0) : 0;
    if (result == -1) {
        g_messageText = "Exit Orvantis?";
        if (ShowMessageText(kButtonsYesNo) == kAnswerYes && g_mainFrame != nullptr) {
            (void)g_mainFrame->SendCommand(kCmdExit);   // the shutdown saves run as for File Exit
            return;
        }
    }
    CheckThumbnails();
    if (g_thumbnailsValid != 0) {
        EnableMainMenuItem(kCmdAutoThumbnails, kMenuEnabled);
    } else {
        EnableMainMenuItem(kCmdAutoThumbnails, kMenuGrayed);
        ShowMessageOk("A valid Thumnail Image file has not been specified.\nImages will not be available.");
    }
}
