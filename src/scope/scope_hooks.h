// The telescope subsystem's calls upward into the shell and the chart,
// connected by the shell (shell_connect.cpp). Every hook may be null (tests):
// the subsystem then skips that step.
#pragma once

#include <cstdint>

class QWidget;

struct ScopeHooksRecord {
    // The window the telescope dialogs belong to (the main frame).
    QWidget* (*dialogParent)() = nullptr;
    // Redraws the whole chart (RedrawChart).
    void (*redrawChart)() = nullptr;
    // Shows text for ms milliseconds in a popup centred on the screen.
    void (*showTimedPopup)(const char* text, uint32_t ms) = nullptr;
    // The chart time now follows the PC clock: recompute the solar system and redraw.
    void (*chartTimeFollowsPcClock)() = nullptr;
    // Reads an RA and a Dec typed in two dialog controls (hours, minutes,
    // seconds; degrees, minutes, seconds and the sign); 1 when both parse,
    // else 0 after the message.
    int (*readRaDecControls)(QWidget* dialog, int32_t raControl, int32_t decControl, float* raHours,
                             float* raMinutes, float* raSeconds, float* decDegrees, float* decMinutes,
                             float* decSeconds, int* decSign) = nullptr;
    // 1 while the user places, moves or drags an eyepiece circle or an overlay.
    int32_t (*overlayPlacing)() = nullptr;
    // Shows the telescope cursor for ms milliseconds, then the previous one.
    void (*showTelescopeCursor)(uint32_t ms) = nullptr;
    // Offers the observing-list file dialog starting at path (room for
    // kViewPathLength + 1 bytes); 1 with the chosen path written back.
    int32_t (*chooseObservingListFile)(char* path) = nullptr;
};

extern ScopeHooksRecord g_scopeHooks;

// The main frame through dialogParent; null without the hook (tests).
QWidget* ScopeDialogParent();
// Gives the keyboard focus back to the main frame, when there is one.
void FocusScopeDialogParent();
// Tells the user text in a warning box with an OK button.
void ScopeWarning(const char* text);
