// The Database Utility window.
#include "deepsky/db_util_win.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

#include "chart/render_pass.h"
#include "deepsky/db_util_lists.h"
#include "deepsky/dso_groups.h"
#include "deepsky/dso_hooks.h"
#include "deepsky/dso_list_filter.h"
#include "deepsky/dso_modify_commands.h"
#include "deepsky/dso_tables.h"
#include "deepsky/object_list_fill.h"
#include "platform/file_lookup.h"
#include "platform/message_box.h"
#include "settings/startup_files.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "ui/shell_hooks.h"
#include "ui/ui_state.h"

// Runs the Database Utility window from opening to deletion and passes its menu commands on. Menu
// actions all end in OnCommand, which calls a filter dialog, an edit command or the group dialog,
// or opens the Object List in a given mode once an auxiliary file is at hand. g_dbUtilWin is the
// one shared handle: opening sets it, and closing, destroying and the destructor clear it.
// Placement passes through WindowLayout, and g_dbUtilFiltersChanged decides whether the end of the
// window brings up the save question.
CDBUtilWin* g_dbUtilWin = nullptr;

namespace {

// These numbers must match the modes under which RegisterDbUtilListGenerators installs its
// generators.
constexpr int32_t kDatabaseListMode = 11;
constexpr int32_t kAuxFilteredMode = 12;
constexpr int32_t kAuxAllMode = 13;

struct MenuItem {
    const char* text;   // nullptr: a separator
    int32_t id;
};

void AddItems(CDBUtilWin* win, QMenu* menu, std::initializer_list<MenuItem> items)
{
    for (const MenuItem& item : items) {
        if (item.text == nullptr) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(item.text));
        // The command number becomes the object name, so an action can be found by number with
        // findChild.
        action->setObjectName(QString::number(item.id));
        // The number is copied because the item list is gone when the action fires. Passing win as
        // the context object makes Qt drop the connection when the window is destroyed.
        const int32_t id = item.id;
        QObject::connect(action, &QAction::triggered, win, [win, id] { (void)win->OnCommand(id); });
    }
}

// Asks whether to keep changed filters, writes dbinit.ovp on Yes.
void AskToSaveFilters()
{
    if (g_dbUtilFiltersChanged == 0)
        return;
    // Cleared before the question, so the user is asked once per set of changes whatever the
    // answer, and a nested call while the message is up returns at once.
    g_dbUtilFiltersChanged = 0;
    if (ShowMessage("Save Database Utility filter settings?", kButtonsYesNo) != kAnswerYes)
        return;
    if (WriteDbInitDefaults() != kDbInitOk)
        (void)ShowMessage("Error writing file dbinit.ovp.\nThe filter settings were not saved.", kButtonsOk,
                          kIconWarning);
}

} // namespace

CDBUtilWin::CDBUtilWin() : QMainWindow(g_mainFrameHwnd)
{
    // closeEvent schedules the deletion itself, so Qt must not delete the window on close as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowFlag(Qt::Window, true);
    setWindowTitle(QStringLiteral("Database Utility"));
    QMenuBar* bar = menuBar();
    // Exit and Groups sit directly on the menu bar without a submenu, so they are wired here and
    // not through AddItems.
    QAction* exit = bar->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QString::number(kCmdDbUtilExit));
    connect(exit, &QAction::triggered, this, [this] { (void)OnCommand(kCmdDbUtilExit); });
    AddItems(this, bar->addMenu(QStringLiteral("Filters")),
             {{"&Limits", kCmdDbUtilLimits}, {"&Types", kCmdDbUtilTypes}, {"&Catalogs", kCmdDbUtilCatalogs},
              {"Constellation", kCmdDbUtilConstellation}});
    AddItems(this, bar->addMenu(QStringLiteral("&Primary DB")),
             {{"&List Objects", kCmdDbUtilListObjects}, {"&Modify Object", kCmdDbUtilModifyPrimary}});
    AddItems(this, bar->addMenu(QStringLiteral("&Auxiliary DB")),
             {{"&Select Existing File", kCmdDbUtilSelectAux},
              {"&Create a New File", kCmdDbUtilCreateAux},
              {nullptr, 0},
              {"&List All Objects", kCmdDbUtilListAllAux},
              {"&Filtered List", kCmdDbUtilFilteredAux},
              {nullptr, 0},
              {"&Add Object", kCmdDbUtilAddAux},
              {nullptr, 0},
              {"&Modify Object", kCmdDbUtilModifyAux},
              {nullptr, 0},
              {"&Delete Object", kCmdDbUtilDeleteAux}});
    QAction* groups = bar->addAction(QStringLiteral("Groups"));
    groups->setObjectName(QString::number(kCmdDbUtilGroups));
    connect(groups, &QAction::triggered, this, [this] { (void)OnCommand(kCmdDbUtilGroups); });
}

CDBUtilWin::~CDBUtilWin()
{
    // A closed window is deleted later, and a new one may have been opened by then. The comparison
    // keeps the old window's destructor from clearing the pointer to the new one.
    if (g_dbUtilWin == this)
        g_dbUtilWin = nullptr;
}

bool CDBUtilWin::OnCommand(int32_t id)
{
    switch (id) {
    case kCmdDbUtilExit: close(); return true;
    case kCmdDbUtilLimits: OnDbUtilLimits(this); return true;
    case kCmdDbUtilTypes: OnDbUtilTypes(this); return true;
    case kCmdDbUtilCatalogs: OnDbUtilCatalogs(this); return true;
    case kCmdDbUtilConstellation: OnDbUtilConstellation(this); return true;
    case kCmdDbUtilListObjects: OnList(kDatabaseListMode); return true;
    case kCmdDbUtilModifyPrimary: ModifyPrimaryDso(this); return true;
    case kCmdDbUtilSelectAux: OnSelectAuxFile(1); return true;
    case kCmdDbUtilCreateAux: OnSelectAuxFile(0); return true;
    case kCmdDbUtilListAllAux: OnList(kAuxAllMode); return true;
    case kCmdDbUtilFilteredAux: OnList(kAuxFilteredMode); return true;
    case kCmdDbUtilAddAux: AddAuxDso(this); return true;
    case kCmdDbUtilModifyAux: ModifyAuxDso(this); return true;
    case kCmdDbUtilDeleteAux: DeleteAuxDso(this); return true;
    case kCmdDbUtilGroups: RunDsoGroupUtilities(this); return true;
    default: return false;
    }
}

void CDBUtilWin::OnList(int32_t listMode)
{
    // The primary database list needs no auxiliary file and skips these checks.
    if (listMode != kDatabaseListMode) {
        auto select = [] {
            return g_dsoHooks.selectAuxiliaryDsoFile != nullptr && g_dsoHooks.selectAuxiliaryDsoFile(1) != 0;
        };
        if (ViewParams.auxDsoFile[0] == '\0') {
            if (ShowMessage("An Auxiliary DSO file has not been selected.  Select one now?", kButtonsYesNo) !=
                kAnswerYes)
                return;
            if (!select())
                return;
        }
        // Reached with a name that was already set or has just been chosen. If that file cannot be
        // read, the selection opens without a question first, and giving it up cancels the list.
        if (!StoredFileReadable(ViewParams.auxDsoFile) && !select())
            return;
    }
    OpenObjectList(listMode);
}

void CDBUtilWin::OnSelectAuxFile(int32_t openExisting)
{
    // A result other than 1 leaves the loaded table and the chart as they were.
    if (g_dsoHooks.selectAuxiliaryDsoFile == nullptr || g_dsoHooks.selectAuxiliaryDsoFile(openExisting) != 1)
        return;
    // The table is loaded before the redraw so that the chart is drawn from the new file.
    LoadAuxDsoTable(1);
    RedrawChart();
}

void CDBUtilWin::closeEvent(QCloseEvent* event)
{
    // The position and size as Qt gives them back to move() and resize(), so
    // reopening the window puts it exactly where it was.
    WindowLayout.dbUtilX = x();
    WindowLayout.dbUtilY = y();
    WindowLayout.dbUtilWidth = width();
    WindowLayout.dbUtilHeight = height();
    // The placement is written before the filter question and does not depend on its answer.
    if (g_shellHooks.writeWindowParams != nullptr)
        (void)g_shellHooks.writeWindowParams();
    if (g_mainFrameHwnd != nullptr)
        g_mainFrameHwnd->activateWindow();
    AskToSaveFilters();
    // Closing goes ahead after either answer; the question offers no way to keep the window open.
    event->accept();
    if (g_dbUtilWin == this)
        g_dbUtilWin = nullptr;
    // The close event is still being handled by this object, so deletion has to wait until control
    // is back in the event loop.
    deleteLater();
}

void OpenDbUtilWindow()
{
    if (g_dbUtilWin != nullptr) {
        g_dbUtilWin->raise();
        g_dbUtilWin->activateWindow();
        return;
    }
    g_dbUtilWin = new CDBUtilWin();
    g_dbUtilWin->move(WindowLayout.dbUtilX, WindowLayout.dbUtilY);
    // Without a stored size above zero in both directions the window keeps the size Qt gives it.
    if (WindowLayout.dbUtilWidth > 0 && WindowLayout.dbUtilHeight > 0)
        g_dbUtilWin->resize(WindowLayout.dbUtilWidth, WindowLayout.dbUtilHeight);
    g_dbUtilWin->show();
    g_dbUtilWin->raise();
    // Starts a fresh count of changes, so a filter changed before the window opened does not lead
    // to the save question.
    g_dbUtilFiltersChanged = 0;
}

void DestroyDbUtilWindow()
{
    if (g_dbUtilWin == nullptr)
        return;
    CDBUtilWin* win = g_dbUtilWin;
    // Cleared before the question, so code that runs while the message is up already finds no
    // window. Deleting without close() means closeEvent does not run.
    g_dbUtilWin = nullptr;
    AskToSaveFilters();
    delete win;
}

int32_t DbUtilWindowRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom)
{
    // The four outputs are left untouched when no window is open.
    if (g_dbUtilWin == nullptr)
        return 0;
    *left = g_dbUtilWin->x();
    *top = g_dbUtilWin->y();
    *right = g_dbUtilWin->x() + g_dbUtilWin->width();
    *bottom = g_dbUtilWin->y() + g_dbUtilWin->height();
    return 1;
}

void ConnectDbUtilCommands(CommandRegistry& registry)
{
    registry.Connect(kCmdDsoUtility, [] { OpenDbUtilWindow(); });
    g_shellHooks.dbUtilWindowRect = DbUtilWindowRect;
    g_shellHooks.destroyDbUtilWindow = DestroyDbUtilWindow;
    // The list commands depend on this registration, since OpenObjectList is given no more than a
    // mode number.
    RegisterDbUtilListGenerators();
}
