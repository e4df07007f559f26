#include "platform/modal_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <deque>

namespace {

std::deque<DialogScriptStep> g_steps;
std::vector<std::string> g_dialogsRun;

} // namespace

bool CanRunModalDialogs()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

int32_t RunModalDialog(QDialog& dialog)
{
    g_dialogsRun.push_back(dialog.windowTitle().toStdString());
    if (!g_steps.empty()) {
        DialogScriptStep step = std::move(g_steps.front());
        g_steps.pop_front();
        return step(dialog);
    }
    if (!CanRunModalDialogs())
        return kDialogCancel;
    const int result = dialog.exec();
    // A dialog closed from its title bar ends rejected (0): that is Cancel.
    return result == QDialog::Rejected ? kDialogCancel : static_cast<int32_t>(result);
}

void QueueDialogStep(DialogScriptStep step) { g_steps.push_back(std::move(step)); }

bool DialogStepQueued() { return !g_steps.empty(); }

const std::vector<std::string>& DialogsRun() { return g_dialogsRun; }

void ClearDialogScript()
{
    g_steps.clear();
    g_dialogsRun.clear();
}
