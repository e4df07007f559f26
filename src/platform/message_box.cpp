// Scriptable message boxes.
#include "platform/message_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <deque>

#include "platform/text_codec.h"

namespace {

std::deque<MessageAnswer> g_answerQueue;
std::vector<std::string> g_messagesShown;

MessageAnswer DefaultAnswer(MessageButtons buttons)
{
    return buttons == kButtonsOk || buttons == kButtonsOkCancel ? kAnswerOk : kAnswerYes;
}

bool CanShowModal()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

MessageAnswer ShowWithQt(const std::string& text, MessageButtons buttons, MessageIcon icon)
{
    QMessageBox box;
    box.setWindowTitle(QStringLiteral("Orvantis"));
    box.setText(Cp1252ToUnicode(text));
    box.setIcon(icon == kIconWarning  ? QMessageBox::Warning
                : icon == kIconError  ? QMessageBox::Critical
                                      : QMessageBox::Information);
    switch (buttons) {
    case kButtonsOk:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case kButtonsYesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case kButtonsYesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case kButtonsOkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return kAnswerYes;
    case QMessageBox::No:
        return kAnswerNo;
    case QMessageBox::Cancel:
        return kAnswerCancel;
    default:
        return kAnswerOk;
    }
}

} // namespace

MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons, MessageIcon icon)
{
    g_messagesShown.push_back(text);
    if (!g_answerQueue.empty()) {
        const MessageAnswer answer = g_answerQueue.front();
        g_answerQueue.pop_front();
        return answer;
    }
    if (CanShowModal())
        return ShowWithQt(text, buttons, icon);
    return DefaultAnswer(buttons);
}

void QueueMessageAnswer(MessageAnswer answer) { g_answerQueue.push_back(answer); }

const std::vector<std::string>& MessagesShown() { return g_messagesShown; }

void ClearMessageScript()
{
    g_answerQueue.clear();
    g_messagesShown.clear();
}
