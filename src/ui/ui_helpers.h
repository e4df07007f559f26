// Shared user-interface helpers: the message text and its boxes, the timed
// popup, the main-menu helpers, the Open/Save file dialog with its file
// kinds, the focus helpers of rejected dialog fields, the parser of a typed
// right ascension and declination, and CloseInfoWindows.
//
// Dialog controls are found by their object name, which is the control's
// number ("3500"); the helpers ignore a number the dialog does not hold.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dialog_controls.h"
#include "platform/message_box.h"

class QWidget;

// --- messages ---
// Shows g_messageText with the buttons; returns the answer.
MessageAnswer ShowMessageText(MessageButtons buttons);
// Puts text into g_messageText and shows it with OK.
void ShowMessageOk(const std::string& text);
// Puts text into g_messageText and asks with Yes and No; true for Yes.
bool AskYesNo(const std::string& text);

// --- timed popup ---
extern QWidget* g_popupWindow;   // the timed popup or the start-up splash while shown

struct PopupPoint {
    int32_t x = 0;
    int32_t y = 0;
};
// Top-left corner of the 200 x 100 popup: near the cursor when either flag
// is negative (kept inside the screen, and moved to the edge when within 200
// of the left or 100 of the top), else centred on the screen.
PopupPoint TimedPopupPosition(int32_t cursorX, int32_t cursorY, int32_t screenWidth, int32_t screenHeight,
                              int32_t xFlag, int32_t yFlag);
// Shows text for ms milliseconds, then removes it. The windows keep painting
// meanwhile; nothing else runs (platform/wait.h).
void ShowTimedPopup(QWidget* owner, const std::string& text, uint32_t ms, int32_t xFlag, int32_t yFlag);

// --- main menu ---
inline constexpr int32_t kMenuEnabled = 0;   // MF_ENABLED
inline constexpr int32_t kMenuGrayed = 1;    // MF_GRAYED
void CheckMainMenuItem(int32_t commandId, int32_t flag);
void EnableMainMenuItem(int32_t commandId, int32_t flags);
// Rewrites the item's text (also left in g_messageText).
void SetMainMenuItemText(int32_t commandId, const std::string& text);

// --- file dialogs ---
// Common-dialog flag bits the callers' flag sets are made of.
inline constexpr int32_t kOfnOverwritePrompt = 0x0002;
// Not a common-dialog bit: the chosen file is appended to, not replaced, so
// the Save dialog asks no replace question.
inline constexpr int32_t kFileDialogAppends = 0x40000000;
// Runs the Open dialog when flags equal g_openFileFlags, else the Save
// dialog (which always asks before replacing a file). path (260 bytes) holds
// the initial name on entry and the chosen path on return. A Save forces the
// extension of the kind and the filter entry left selected, and only then
// asks about replacing (unless flags hold kFileDialogAppends): the question
// names the file that would be written, and No brings the dialog back. After a chosen
// file g_startDirectory is its folder. Returns 1 chosen, 0 cancelled (or a
// path longer than 259 bytes, which the buffer cannot hold).
int ShowFileDialog(QWidget* owner, char* path, const char* title, int32_t kind, int32_t flags);
// Replaces the path's extension (after the last dot of the name) by ext
// (leading dot, lower case) unless it already has it in any letter case; a
// name without extension gets it appended. path holds 260 bytes.
void ForceFileExtension(char* path, const char* ext);

// --- focus helpers ---
void FocusDlgItemSelectAll(QWidget* dialog, int32_t controlId);
void SelectAllAndFocus(QWidget* control);
void FocusEditCaretAt(QWidget* dialog, int32_t controlId, int32_t position);
void FocusComboCaretAt(QWidget* dialog, int32_t controlId, int32_t position);
// DialogControl, IsControlChecked and SetControlChecked come from
// platform/dialog_controls.h, which every folder can use.

// --- right ascension and declination typed as text ---
extern int32_t g_centreEntryField;   // the field a rejected entry pointed at: 4 RA, 5 Dec
// Reads hours, minutes, seconds and degrees, minutes, seconds with the Dec
// sign; 1 when both parse and lie in range, else 0 after the message, with
// the offending field focused and selected. Only the Dec sign in front may
// make a value negative: a negative part gets the field's range message. The
// sums are checked in double, so parts too large to hold, infinite or NaN
// get the range message too.
int ReadRaDecControls(QWidget* dialog, int32_t raControl, int32_t decControl, float* raHours, float* raMinutes,
                      float* raSeconds, float* decDegrees, float* decMinutes, float* decSeconds, int* decSign);

// --- floating data boxes ---
// Closes every data box and forgets the picked objects.
void CloseInfoWindows();

// The hidden owner of the modeless list windows, so that they are not owned
// by the main window. Creating one destroys the previous one; it is never
// shown. Null when none.
extern QWidget* g_dummyOwnerWin;
QWidget* CreateDummyOwnerWin();
void DestroyDummyOwnerWin();
