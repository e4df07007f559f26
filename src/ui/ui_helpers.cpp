/*
 * Carries out small interface jobs shared by dialogs and menus, with a few globals as common
 * state. Messages go through g_messageText to ShowMessage; a file dialog turns a kind number into
 * filters by a table, runs the request and copies the answer into the caller's buffer and
 * g_startDirectory. Typed coordinates go from control text through ScanThree to the range checks,
 * and a failure ends in RejectField, which shows the message, records the field and moves the
 * focus.
 */
#include "ui/ui_helpers.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/file_dialogs.h"
#include "platform/text_codec.h"
#include "platform/ui_metrics.h"
#include "platform/wait.h"
#include "settings/defaults.h"
#include "ui/command_registry.h"
#include "ui/shell_hooks.h"
#include "ui/ui_state.h"

QWidget* g_popupWindow = nullptr;
int32_t g_centreEntryField = 0;

namespace {

// TimedPopupPosition writes half of these sizes as plain 100 and 50, so a new size has to change
// there as well.
constexpr int32_t kPopupWidth = 200;
constexpr int32_t kPopupHeight = 100;

// The two lists run in parallel: forced[i] belongs to filters[i], so both need the same length.
struct FileKind {
    std::vector<FileFilter> filters;
    std::vector<const char*> forced;   // per filter entry, "" none
};

const FileKind* KindTable(int32_t kind)
{
    // The position in this table is the kind number callers pass, counted from 0, so new kinds go
    // at the end; a row put in between would renumber those after it. Kind 5, for example, has
    // three filters and forces .obs, .txt or nothing.
    static const FileKind kinds[] = {
        {{{"Text Files (*.TXT)", "*.txt"}, {"All Files (*.*)", "*.*"}}, {".txt", ""}},
        {{{"Initialization (*.OVI)", "*.ovi"}}, {".ovi"}},
        {{{"Sky Commander (*.SC)", "*.sc"}}, {".sc"}},
        {{{"GSC List (*.GSC)", "*.gsc"}}, {".gsc"}},
        {{{"Observing List (*.OBS)", "*.obs"}}, {".obs"}},
        {{{"Observing List (*.OBS)", "*.obs"}, {"Text File (*.TXT)", "*.txt"}, {"All Files (*.*)", "*.*"}},
         {".obs", ".txt", ""}},
        {{{"Auxiliary DSO (*.AUX)", "*.aux"}}, {".aux"}},
        {{{"Bitmap (*.BMP)", "*.bmp"}}, {".bmp"}},
        {{{"HHH Files (*.HHH)", "*.hhh"}, {"All Files (*.*)", "*.*"}}, {".hhh", ""}},
        {{{"LOC Files (*.LOC)", "*.loc"}}, {".loc"}},
        {{{"FITS Image (*.FIT, *.FITS, *FTS)", "*.fit;*.fits;*fts"}}, {".fit"}},
        {{{"Asteroid Files (*.LWL, *.MPC)", "*.LWL;*.MPC;"}}, {".lwl"}},
        {{{"Hot Key Files (*.HOTKEYS)", "*.HOTKEYS"}}, {".hotkeys"}},
        {{{"Context Files (*.CONTEXT)", "*.CONTEXT"}}, {".context"}},
        {{{"Cmd Win Files (*.CMDWIN)", "*.CMDWIN"}}, {".cmdwin"}},
        {{{"Dat Files (*.DAT)", "*.DAT"}}, {""}},
        {{{"User Data Def (*.UDD)", "*.UDD"}}, {""}},
    };
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(kinds)))
        return nullptr;
    return &kinds[kind];
}

void CopyPath(char* buffer, const std::string& text)
{
    // Keeps one byte for the terminator and cuts off what does not fit, so buffer must hold
    // kShellPathLength bytes.
    const size_t n = std::min(text.size(), static_cast<size_t>(kShellPathLength - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// A null control or one of another class gives empty text, which ReadRaDecControls then reports as
// an invalid value.
QString ControlText(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    return {};
}

// Up to three numbers separated by white space from at most 19 characters.
int ScanThree(const std::string& text, float* a, float* b, float* c)
{
    std::snprintf(g_lineBuffer, 20, "%s", text.c_str());
    *a = *b = *c = 0.0f;
    // sscanf leaves the targets it does not reach untouched, so a missing part stays 0: "12 30"
    // returns 2 with c at 0. Empty text returns EOF, which is negative and becomes 0 below, so
    // callers test for one failure value.
    const int n = std::sscanf(g_lineBuffer, "%f %f %f", a, b, c);
    if (n < 3)
        *c = 0.0f;
    if (n < 2)
        *b = 0.0f;
    return n < 0 ? 0 : n;
}

void RejectField(QWidget* dialog, int32_t control, int32_t field, const char* message)
{
    ShowMessageOk(message);
    g_centreEntryField = field;
    FocusDlgItemSelectAll(dialog, control);
}

} // namespace

MessageAnswer ShowMessageText(MessageButtons buttons) { return ShowMessage(g_messageText, buttons); }

void ShowMessageOk(const std::string& text)
{
    g_messageText = text;
    (void)ShowMessageText(kButtonsOk);
}

bool AskYesNo(const std::string& text)
{
    g_messageText = text;
    return ShowMessageText(kButtonsYesNo) == kAnswerYes;
}

PopupPoint TimedPopupPosition(int32_t cursorX, int32_t cursorY, int32_t screenWidth, int32_t screenHeight,
                              int32_t xFlag, int32_t yFlag)
{
    PopupPoint p;
    if (xFlag < 0 || yFlag < 0) {
        p.x = cursorX - 100;
        p.y = cursorY - 50;
        // The right and bottom limits come before the left and top tests, so a screen narrower
        // than the popup still ends at 0: width 150 gives -50, then 0.
        if (p.x + kPopupWidth > screenWidth)
            p.x = screenWidth - kPopupWidth;
        if (p.x < 200)
            p.x = 0;
        if (p.y + kPopupHeight > screenHeight)
            p.y = screenHeight - kPopupHeight;
        if (p.y < 100)
            p.y = 0;
    } else {
        p.x = screenWidth / 2 - 100;
        p.y = screenHeight / 2 - 50;
    }
    return p;
}

void ShowTimedPopup(QWidget* owner, const std::string& text, uint32_t ms, int32_t xFlag, int32_t yFlag)
{
    auto* popup = new QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    popup->setObjectName(QStringLiteral("237"));
    auto* layout = new QVBoxLayout(popup);
    auto* label = new QLabel(Cp1252ToUnicode(text), popup);
    label->setObjectName(QStringLiteral("1110"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    // Set for the length of the wait, so that other code can find the popup, and cleared before
    // the delete so that it does not point at a destroyed widget.
    g_popupWindow = popup;
    const QPoint cursor = QCursor::pos();
    const PopupPoint at = TimedPopupPosition(cursor.x(), cursor.y(), UiMetrics.screenWidth,
                                             UiMetrics.screenHeight, xFlag, yFlag);
    popup->move(at.x, at.y);
    popup->show();
    WaitMilliseconds(ms);
    g_popupWindow = nullptr;
    delete popup;
}

void CheckMainMenuItem(int32_t commandId, int32_t flag)
{
    if (g_commandRegistry != nullptr)
        g_commandRegistry->SetChecked(commandId, flag != 0);
}

void EnableMainMenuItem(int32_t commandId, int32_t flags)
{
    if (g_commandRegistry != nullptr)
        g_commandRegistry->SetMenuEnabled(commandId, (flags & kMenuGrayed) == 0);
}

void SetMainMenuItemText(int32_t commandId, const std::string& text)
{
    g_messageText = text;
    if (g_commandRegistry != nullptr)
        g_commandRegistry->SetText(commandId, text);
}

void ForceFileExtension(char* path, const char* ext)
{
    CopyPath(path, PathWithExtension(path, ext));
}

int ShowFileDialog(QWidget* /*owner*/, char* path, const char* title, int32_t kind, int32_t flags)
{
    FileDialogRequest request;
    // Compares the whole value, not a single bit, so a flag set that differs from g_openFileFlags
    // in one bit runs as Save.
    request.mode = flags == g_openFileFlags ? kFileDialogOpen : kFileDialogSave;
    request.title = title != nullptr ? title : "";
    request.initialFolder = g_startDirectory;
    request.initialName = path;
    // A kind outside the table adds no filters and no forced extensions, and the dialog still
    // runs.
    if (const FileKind* k = KindTable(kind)) {
        request.filters = k->filters;
        request.forcedExtensions.assign(k->forced.begin(), k->forced.end());
    }
    // Every Save dialog asks before replacing a file, whichever flag set the
    // caller passed, but for a file that will be appended to; the dialog
    // forces the filter's extension first, so the question names the file
    // that would really be replaced.
    request.overwritePrompt = request.mode == kFileDialogSave && (flags & kFileDialogAppends) == 0;
    const FileDialogAnswer answer = RunFileDialog(request);
    // Returns before either copy, so a cancelled or overlong choice leaves path and
    // g_startDirectory as they were.
    if (!answer.accepted || answer.path.size() >= static_cast<size_t>(kShellPathLength))
        return 0;
    CopyPath(path, answer.path);
    const std::string chosen = path;
    // FileNameStart gives the index where the name begins, so the folder keeps its separator:
    // "/lists/m.obs" leaves "/lists/".
    CopyPath(g_startDirectory, chosen.substr(0, FileNameStart(chosen)));
    return 1;
}

void SelectAllAndFocus(QWidget* control)
{
    if (control == nullptr)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo != nullptr && combo->lineEdit() != nullptr)
        combo->lineEdit()->selectAll();
    control->setFocus(Qt::OtherFocusReason);
}

void FocusDlgItemSelectAll(QWidget* dialog, int32_t controlId) { SelectAllAndFocus(DialogControl(dialog, controlId)); }

void FocusEditCaretAt(QWidget* dialog, int32_t controlId, int32_t position)
{
    auto* edit = qobject_cast<QLineEdit*>(DialogControl(dialog, controlId));
    if (edit == nullptr)
        return;
    // Focus comes first and the selection is dropped after it, so typing inserts at position
    // instead of replacing selected text.
    edit->setFocus(Qt::OtherFocusReason);
    edit->deselect();
    edit->setCursorPosition(position);
}

void FocusComboCaretAt(QWidget* dialog, int32_t controlId, int32_t position)
{
    auto* combo = qobject_cast<QComboBox*>(DialogControl(dialog, controlId));
    if (combo == nullptr)
        return;
    combo->setFocus(Qt::OtherFocusReason);
    if (QLineEdit* edit = combo->lineEdit()) {
        edit->deselect();
        edit->setCursorPosition(position);
    }
}

int ReadRaDecControls(QWidget* dialog, int32_t raControl, int32_t decControl, float* raHours, float* raMinutes,
                      float* raSeconds, float* decDegrees, float* decMinutes, float* decSeconds, int* decSign)
{
    const std::string raText = UnicodeToCp1252(ControlText(DialogControl(dialog, raControl)));
    // The outputs are written while parsing, so after a return of 0 they may hold rejected values,
    // and decSign may not be set. The RA range is tested after the Dec text is parsed: "24" with
    // "abc" reports the Dec, not the RA.
    if (ScanThree(raText, raHours, raMinutes, raSeconds) == 0) {
        RejectField(dialog, raControl, 4, "Invalid value for RA.");
        return 0;
    }
    std::string decText = UnicodeToCp1252(ControlText(DialogControl(dialog, decControl)));
    // Strips leading spaces so that the sign, if there is one, stands at index 0; text of spaces
    // alone becomes empty and fails below.
    decText.erase(0, decText.find_first_not_of(' ') == std::string::npos ? decText.size()
                                                                         : decText.find_first_not_of(' '));
    *decSign = 1;
    if (!decText.empty()) {
        const char first = decText[0];
        if (first == '-' || first == 's' || first == 'S') {
            // The sign gives way to a space and is kept in decSign, because zero degrees could not
            // carry it: "-0 30" yields 0, 30 and a sign of -1.
            decText[0] = ' ';
            *decSign = -1;
        } else if (first == '+' || first == 'n' || first == 'N') {
            decText[0] = ' ';
        }
    }
    if (ScanThree(decText, decDegrees, decMinutes, decSeconds) == 0) {
        RejectField(dialog, decControl, 5, "Invalid value for Dec.");
        return 0;
    }
    // Only the Dec sign in front makes a value negative: a negative part
    // would be subtracted from the others ("12 -30 0" would be 11h 30m).
    // Sums in double, so that parts too large to hold ("1e10", "inf") are
    // refused as out of range; NaN fails too.
    const auto anyNegative = [](float a, float b, float c) { return a < 0.0f || b < 0.0f || c < 0.0f; };
    const double raTotal = static_cast<double>(*raHours) * 3600.0 + static_cast<double>(*raMinutes) * 60.0
                           + static_cast<double>(*raSeconds);
    // The negated form of the test refuses NaN, for which both comparisons are false. "23 59 59"
    // makes 86399 and passes, "24" makes 86400 and fails.
    if (anyNegative(*raHours, *raMinutes, *raSeconds) || !(raTotal >= 0.0 && raTotal <= 86399.999)) {
        RejectField(dialog, raControl, 4, "RA is out of range.\nValid range is 0 to 23.999999h.");
        return 0;
    }
    const double decSum = static_cast<double>(*decDegrees) * 3600.0 + static_cast<double>(*decMinutes) * 60.0
                          + static_cast<double>(*decSeconds);
    int32_t decTotal = 0;
    // 323940 is 89 * 3600 + 59 * 60. The sum is a magnitude without decSign, so one limit serves
    // north and south, and decTotal is not used beyond this test.
    if (anyNegative(*decDegrees, *decMinutes, *decSeconds) ||
        FieldValueToInt(decSum, -323940, 323940, &decTotal) != kFieldIntOk) {
        RejectField(dialog, decControl, 5, "Dec is out of range.\nValid range is +/- 89d 59'.");
        return 0;
    }
    return 1;
}

void CloseInfoWindows()
{
    if (g_shellHooks.closeDataBoxes != nullptr)
        g_shellHooks.closeDataBoxes();
}

QWidget* g_dummyOwnerWin = nullptr;

QWidget* CreateDummyOwnerWin()
{
    // Deletes the previous window first: it has no parent to delete it, so overwriting
    // g_dummyOwnerWin would leak it.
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
    // The global is cleared before the delete, so code run by the destructor finds null. Deleting
    // null does nothing, so a second call is harmless.
    QWidget* win = g_dummyOwnerWin;
    g_dummyOwnerWin = nullptr;
    delete win;
}
