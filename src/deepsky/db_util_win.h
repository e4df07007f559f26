// The Database Utility window: a small menu-only frame through which the
// user filters and lists the deep-sky database, modifies primary objects,
// edits the auxiliary file and manages the groups. At most one exists; the
// chart stays usable while it is open.
//
// Globals: g_dbUtilWin (the open window or null); g_dbUtilFiltersChanged
// (dso_list_filter.h). Its placement lives in WindowLayout.dbUtilX/Y/Width/
// Height, stored as the window's position and size; closing writes them to
// windparm.ovp through the shell's hook g_shellHooks.writeWindowParams. The
// window belongs to the main window (g_mainFrameHwnd).
//
// Closing (Exit, the close box, or the main window closing) asks "Save
// Database Utility filter settings?" when a filter dialog ended with OK, and
// writes dbinit.ovp on Yes.
#pragma once

#include <QMainWindow>
#include <cstdint>

class CommandRegistry;

// Menu command numbers of the window (menu 227).
enum DbUtilCommand : int32_t {
    kCmdDbUtilExit = 32893,
    kCmdDbUtilTypes = 32895,
    kCmdDbUtilLimits = 32896,
    kCmdDbUtilCatalogs = 32897,
    kCmdDbUtilListObjects = 32898,
    kCmdDbUtilModifyPrimary = 32899,
    kCmdDbUtilSelectAux = 32900,
    kCmdDbUtilCreateAux = 32901,
    kCmdDbUtilAddAux = 32904,
    kCmdDbUtilModifyAux = 32905,
    kCmdDbUtilDeleteAux = 32909,
    kCmdDbUtilFilteredAux = 32910,
    kCmdDbUtilListAllAux = 32911,
    kCmdDbUtilConstellation = 33195,
    kCmdDbUtilGroups = 33196,
};

// The main frame's Deep Sky menu command that opens the window.
inline constexpr int32_t kCmdDsoUtility = 32853;

class CDBUtilWin : public QMainWindow {
public:
    CDBUtilWin();
    ~CDBUtilWin() override;

    // Runs a menu command of the window; false for an unknown number.
    bool OnCommand(int32_t id);
    // The three list commands (modes 11, 12, 13).
    void OnList(int32_t listMode);
    // "&Select Existing File" (openExisting 1) and "&Create a New File".
    void OnSelectAuxFile(int32_t openExisting);

protected:
    void closeEvent(QCloseEvent* event) override;
};

extern CDBUtilWin* g_dbUtilWin;

// "DSO &Utility": opens the window, or gives the open one the focus.
void OpenDbUtilWindow();

// The save question and the end of the window (also when the main window
// closes); the placement is not stored here.
void DestroyDbUtilWindow();

// 1 and the window's rectangle (right and bottom exclusive) when open.
int32_t DbUtilWindowRect(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);

// Connects 32853, the shell's hooks of the window and the list generators of
// modes 11 to 14.
void ConnectDbUtilCommands(CommandRegistry& registry);
