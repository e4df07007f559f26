// Running modal dialogs with answers that tests can script.
//
// RunModalDialog runs a dialog the program has built and initialised. When a
// scripted step is queued (tests), the first step is taken instead of the
// user: it receives the dialog, sets its controls and calls its handlers as a
// user would, and returns the dialog's result. With no script and no screen
// to show it on (the offscreen platform, no GUI application) the dialog is
// not shown and the result is kDialogCancel. Otherwise the dialog runs with
// QDialog::exec and its own result is returned.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QDialog;

// Dialog results, numbered as the program's dialogs always ended.
enum DialogResult : int32_t {
    kDialogOk = 1,
    kDialogCancel = 2,
    kDialogNo = 7,
};

using DialogScriptStep = std::function<int32_t(QDialog& dialog)>;

int32_t RunModalDialog(QDialog& dialog);

// True when modal windows can be shown to a user (a GUI application on a
// real display); false on the offscreen and minimal platforms.
bool CanRunModalDialogs();

// --- script (tests) ---
void QueueDialogStep(DialogScriptStep step);
// True when a scripted step waits: a dialog that is not shown without a
// screen (the folder browser) is then built and handed to the step.
bool DialogStepQueued();
// Window titles of the dialogs run since the last ClearDialogScript.
const std::vector<std::string>& DialogsRun();
void ClearDialogScript();
