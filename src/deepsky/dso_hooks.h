// Calls the deep-sky database makes upward into the user interface: the
// progress windows of the list generators and of the table loads, message boxes, the wait cursor, the
// observing-list file dialog and the moved-label list. The application shell
// connects them at start-up; tests connect fakes. An empty hook does nothing
// (a question is answered No, a file dialog is cancelled, lists are empty).
#pragma once

#include <cstdint>

#include "deepsky/designation_codec.h"

// File-dialog modes of SelectObservingListFile.
enum ObservingListDialogMode : int32_t {
    kObsListOpen = 0,   // choose an existing list
    kObsListSave = 1,   // name a new list (overwrite prompt)
};

struct DsoHooksRecord {
    // The modeless progress window of the list generators, with a text line
    // and a Cancel the cancel probe watches: opened with its title, its bar
    // set to a fraction 0-1 and repainted at once, and closed.
    void (*progressOpen)(const char* title) = nullptr;
    void (*progressSet)(float fraction) = nullptr;
    void (*progressClose)() = nullptr;
    // The window's text line and its bar at once.
    void (*progressStep)(const char* text, float fraction) = nullptr;
    // The bar-only progress window (no text, no Cancel) of the work that
    // runs to its end: table loads, group changes, the label-priority
    // rebuild. Opened (closing one still open), its bar set to a fraction 0-1
    // and repainted at once, and closed.
    void (*barProgressOpen)() = nullptr;
    void (*barProgressSet)(float fraction) = nullptr;
    void (*barProgressClose)() = nullptr;
    // A message box with OK.
    void (*showMessage)(const char* text) = nullptr;
    // A Yes/No question; returns 1 for Yes.
    int32_t (*askYesNo)(const char* text) = nullptr;
    // The wait cursor on (1) or back to the previous cursor (0).
    void (*setWaitCursor)(int32_t on) = nullptr;
    // The file dialog "Select Observing List File" with the observing-list
    // filter, starting at path (260 bytes, in and out); returns 1 when a file
    // was chosen.
    int32_t (*chooseObservingListFile)(int32_t mode, char* path) = nullptr;
    // A new list was made the active one: the shell switches observing-list
    // mode off, closes the data boxes and the Object List, redraws and shows
    // the new list.
    void (*observingListActivated)() = nullptr;
    // The moved-label list: its length and the designation of entry i.
    int32_t (*movedLabelCount)() = nullptr;
    PackedDesignation (*movedLabelDesignation)(int32_t i) = nullptr;
    // The sky position (J2000, RA seconds of time, Dec arc seconds) of the
    // left end of moved label i; returns 0 when there is no such entry.
    int32_t (*movedLabelPosition)(int32_t i, float* ra, int32_t* dec) = nullptr;
    // Rewrites the designation key of moved label i (a relabelled object
    // keeps its hand-placed label).
    void (*setMovedLabelDesignation)(int32_t i, const PackedDesignation& designation) = nullptr;
    // Empties the moved-label list ("Undo Manual Positions").
    void (*clearMovedLabels)() = nullptr;
    // Chooses the auxiliary file (open an existing one when openExisting is
    // 1, else create a new one), stores it in ViewParams.auxDsoFile and
    // reloads the auxiliary table; returns 1 when a file was chosen.
    int32_t (*selectAuxiliaryDsoFile)(int32_t openExisting) = nullptr;
    // A small window with text, shown for ms milliseconds and closed again
    // (the "Done" after a group change).
    void (*showTimedPopup)(const char* text, uint32_t ms) = nullptr;
    // Tests only: answers the plotter's Esc poll instead of the cancel probe
    // (1 = Esc pressed).
    int32_t (*pollEscapeKey)() = nullptr;
};

extern DsoHooksRecord g_dsoHooks;
