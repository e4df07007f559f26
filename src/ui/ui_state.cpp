/*
 * Defines the shared user-interface globals and puts them back to their start-up values in one
 * call. The initialisers here and the assignments in ResetUiState() state the same defaults twice,
 * so a new global or a changed default needs both places.
 */
#include "ui/ui_state.h"

#include <cstring>

QWidget* g_mainFrameHwnd = nullptr;
QWidget* g_chartViewHwnd = nullptr;

std::string g_messageText;
std::string g_errorPrefixText = "Error opening file ";
std::string g_errorFileText;
char g_startDirectory[kShellPathLength] = {};
char g_pathText[kShellPathLength] = {};
char g_lineBuffer[500] = {};
char g_lineCopyBuffer[180] = {};
char g_dataBoxAppendFile[kShellPathLength] = {};
int16_t g_abortRequested = 0;

WindowLayoutRecord WindowLayout;

CursorsRecord Cursors;
QCursor g_savedCursor;

void ResetUiState()
{
    // Only the pointers are cleared; the widgets they pointed to are not deleted.
    g_mainFrameHwnd = nullptr;
    g_chartViewHwnd = nullptr;
    g_messageText.clear();
    g_errorPrefixText = "Error opening file ";
    g_errorFileText.clear();
    std::memset(g_startDirectory, 0, sizeof g_startDirectory);
    std::memset(g_pathText, 0, sizeof g_pathText);
    std::memset(g_lineBuffer, 0, sizeof g_lineBuffer);
    std::memset(g_lineCopyBuffer, 0, sizeof g_lineCopyBuffer);
    std::memset(g_dataBoxAppendFile, 0, sizeof g_dataBoxAppendFile);
    g_abortRequested = 0;
    WindowLayout = WindowLayoutRecord{};
    Cursors = CursorsRecord{};
    g_savedCursor = QCursor();
}
