// The program-wide user-interface state every room may use: the main window
// and the chart view, the shared message and path buffers, the window
// rectangles of windparm.ovp and the cursors.
//
// Plain globals used on the user-interface thread only, defined in
// ui_state.cpp and put back to their start-up values by ResetUiState().
#pragma once

#include <QCursor>
#include <cstdint>
#include <string>

class QWidget;

inline constexpr int kShellPathLength = 260;

// --- windows ---
extern QWidget* g_mainFrameHwnd;     // the main frame, null before it is created
extern QWidget* g_chartViewHwnd;     // the chart view, null before it is created

// --- shared texts and buffers ---
extern std::string g_messageText;    // the last message put up (Windows-1252)
extern std::string g_errorPrefixText;// "Error opening file "
extern std::string g_errorFileText;  // the file name of the last open error
extern char g_startDirectory[kShellPathLength];  // where file dialogs open, trailing '/'
extern char g_pathText[kShellPathLength];        // the shared path buffer of file dialogs
extern char g_lineBuffer[500];                   // shared scratch line
extern char g_lineCopyBuffer[180];
extern char g_dataBoxAppendFile[kShellPathLength];
extern int16_t g_abortRequested;     // the user asked a long run to stop

// --- window rectangles (windparm.ovp), screen pixels ---
struct WindowLayoutRecord {
    int32_t mainX = 0;
    int32_t mainY = 0;
    int32_t mainWidth = 0;
    int32_t mainHeight = 0;
    int32_t dbUtilX = 0;
    int32_t dbUtilY = 0;
    int32_t dbUtilWidth = 0;
    int32_t dbUtilHeight = 0;
};
extern WindowLayoutRecord WindowLayout;

// --- cursors of the chart view ---
struct CursorsRecord {
    QCursor busy;
    QCursor drag;
    QCursor image;
    QCursor pressed;
    QCursor overlayDrag;
    QCursor chart;
    QCursor telescope;
    QCursor animForward;
    QCursor animBackward;
};
extern CursorsRecord Cursors;
extern QCursor g_savedCursor;        // the cursor a drag replaced

// Start-up values of everything above.
void ResetUiState();
