// CMainFrame: the main window. It carries the menu bar, the ten toolbars
// docked at the top, the four-pane status bar and the chart view; runs the
// start-up sequence (OnCreate) and the shutdown sequence (closeEvent); keeps
// the one 60.5-second timer; and hands every command to the registry.
//
// Everything runs on the user-interface thread. One frame exists per run;
// g_mainFrame points at it.
#pragma once

#include <QMainWindow>
#include <QPalette>
#include <QTimer>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app_palette.h"
#include "shell/toolbar_state.h"

class QAction;
class QLabel;
class QPushButton;
class QToolBar;
class CommandRegistry;
class COv5View;

inline constexpr int32_t kClockTimerMs = 60500;      // the frame's one timer
inline constexpr uint32_t kSplashMinimumMs = 2000;   // the splash stays at least this long
inline constexpr char kBarStateEntry[] = "Orvantis5BarState";

// Command ids the frame handles itself.
enum ShellCommand : int32_t {
    kCmdExitWithPrompt = 32913,
    kCmdExit = 32914,
    kCmdAbout = 33225,
    kCmdFrameworkAbout = 57664,
    kCmdShowToolbars = 33069,
    kCmdSelectToolbars = 33029,
    kCmdReserved32926 = 32926,
    kCmdRefreshOrientation = 33033,
    kCmdRefreshDsos = 33034,
    kCmdRefreshVariableStars = 33035,
    kCmdRefreshDoubleStars = 33036,
    kCmdRefreshStars = 33037,
    kCmdRefreshAnimation = 33038,
    kCmdRefreshOverlays = 33039,
    kCmdRefreshStarCatalogs = 33054,
    kCmdRefreshSolarSystem = 33159,
    kCmdStopAnimation = 32954,
    kCmdColorStars = 33016,
    kCmdShowObservingList = 33190,
};

// The palette colours saved at start-up, put back at exit after night vision.
extern COLORREF g_savedSysColours[kSystemColourCount];

class CMainFrame : public QMainWindow {
public:
    CMainFrame();
    ~CMainFrame() override;

    // The start-up sequence; 0 to go on, -1 to end the program.
    int OnCreate();

    // Sends a command as every source does; false when it has no handler.
    bool SendCommand(int32_t id);
    CommandRegistry* registry() const { return registry_; }
    COv5View* view() const { return view_; }
    QToolBar* bar(int creationIndex) const { return bars_[static_cast<size_t>(creationIndex)]; }
    // The action of a button (position in its bar), null for separators.
    QAction* button(int creationIndex, int position) const;
    QPushButton* stepButton() const { return stepButton_; }
    QTimer& clockTimer() { return clockTimer_; }

    // Toolbar state (refresh operations).
    int RefreshAllToolbars();
    void OnRefreshOrientationToolbar();
    void SetFieldSizeButtons();
    void OnRefreshOverlaysToolbar();
    void SetFovGuidesButtons();
    void OnRefreshDsoToolbar();
    void OnRefreshStarsToolbar();
    void OnRefreshStarCatalogButtons();
    void OnRefreshVariableStarsToolbar();
    void OnRefreshDoubleStarsToolbar();
    void OnRefreshSolarSystemToolbar();
    void OnRefreshAnimationToolbar();
    void ShowToolbars();

    // Commands.
    void OnExitWithPrompt();
    void OnExit();
    void OnShowToolbars();
    void OnSelectToolbars();
    void OnAppAbout();

    // The timer tick (also called by tests).
    void OnTimer();

    // Window placement in the profile.
    bool RestoreWindowPlacement();
    void SaveWindowPlacement();
    // What the save steps do besides writing files: at the program's end
    // the telescope link, the data boxes, the chart tables and the floating
    // windows go too; at the end of a desktop session, which the session
    // manager may still cancel, only the files are written.
    enum class ExitSaveScope { kProgramEnds, kFilesOnly };
    // The save steps of the shutdown after the view file (steps 4 to 20).
    // Returns the names of the settings files that could not be written
    // (global.ovp, windparm.ovp, the three binding files, datawins.ovp).
    [[nodiscard]] std::vector<std::string> RunExitSaveSteps(ExitSaveScope scope);
    // The session is ending (the application's commitDataRequest): the view
    // file by the exit mode (no question), then the files of the save
    // steps. The program keeps running whole; its real exit saves again.
    void OnEndSession();

    bool exitWithPrompt() const { return m_exitWithPrompt; }

    // The first pane of the status bar: a note (Windows-1252 text), or
    // "Ready" for an empty one.
    void SetStatusNote(const std::string& text);
    // The state from outside the settings that the toolbars show.
    ToolbarInputs CurrentToolbarInputs() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The toolbars' and the chart view's events: a button's hint leaves the
    // status bar when the pointer leaves the bar or is over the chart.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool CreateStatusBar();
    bool CreateToolbars();
    void ApplyButtons(int creationIndex, const std::vector<ButtonState>& states);
    void ConnectCommands();
    void LoadCursors();
    void MeasureReadoutMetrics();
    // Returns false when the shutdown was cancelled.
    bool RunShutdown();
    // The default view without the exit question: in full, or only its
    // parameters when the user chose never to save.
    void WriteDefaultViewUnasked();

    bool m_exitWithPrompt = false;
    bool closing_ = false;
    bool userClose_ = false;         // set while an Exit command closes the frame
    bool sessionEndSaved_ = false;   // the end of a desktop session saved the files
    CommandRegistry* registry_ = nullptr;
    COv5View* view_ = nullptr;
    std::array<QToolBar*, 10> bars_ = {};
    std::array<std::vector<QAction*>, 10> buttons_;
    QPushButton* stepButton_ = nullptr;
    std::array<QLabel*, 4> panes_ = {};
    QTimer clockTimer_;
};

extern CMainFrame* g_mainFrame;

// How long the start-up waited for the splash minimum, ms (0 when the
// loading took longer).
extern uint32_t g_splashWaitMs;

// Sets g_designationListsPresent: 1 when decode1.lis to decode4.lis all
// open. Returns 1.
int CheckDecodeLists();

// The chart tables at start-up: the custom colours, the one-byte repair of
// dsodata.bin, the deep-sky table (a missing or damaged file is reported and
// the program goes on without deep-sky objects) and the constellation data.
// Returns 1.
int AllocateChartData();

// The start-up loading after the data folders are checked: the moved
// labels, the chart tables (AllocateChartData) and the user data
// definitions and files.
void LoadChartTablesAndUserData();

// The one-byte repair of dsodata.bin: 59 at offset 1412903 with 18, 0 at
// offsets 1412905-1412906 becomes 57; any other content is left alone.
// Returns 1 when the byte was rewritten.
int RepairDsoDataByte(const char* path);
