// Message boxes with answers that can be scripted.
//
// ShowMessage records the text it is given and returns an answer. When
// answers have been queued (tests) the first queued answer is used; otherwise
// the box is shown with Qt when a GUI application is running, and with no GUI
// (or on the offscreen platform) it never blocks: it returns the default
// answer of its buttons (OK, or Yes for a question).
#pragma once

#include <string>
#include <vector>

enum MessageButtons : int {
    kButtonsOk = 0,
    kButtonsYesNo = 1,
    kButtonsYesNoCancel = 2,
    kButtonsOkCancel = 3,
};

enum MessageIcon : int {
    kIconInformation = 0,
    kIconWarning = 1,
    kIconError = 2,
};

enum MessageAnswer : int {
    kAnswerOk = 1,
    kAnswerCancel = 2,
    kAnswerYes = 6,
    kAnswerNo = 7,
};

// Shows text (Windows-1252 bytes) with the given buttons; returns the answer.
MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons,
                          MessageIcon icon = kIconInformation);

// --- script (tests) ---
void QueueMessageAnswer(MessageAnswer answer);
// Texts shown since the last ClearMessageScript, in order.
const std::vector<std::string>& MessagesShown();
// Empties the answer queue and the record of texts shown.
void ClearMessageScript();
