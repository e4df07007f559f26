#include "platform/desktop_open.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/modal_dialogs.h"

namespace {
std::vector<std::string>& Record()
{
    static std::vector<std::string> record;
    return record;
}
bool g_failForTest = false;
} // namespace

bool OpenFileOnDesktop(const std::string& path)
{
    Record().push_back(path);
    if (g_failForTest)
        return false;
    if (!CanRunModalDialogs())
        return true;
    const QString absolute = QFileInfo(QString::fromLocal8Bit(path.c_str())).absoluteFilePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
}

const std::vector<std::string>& DesktopOpenRecord() { return Record(); }
void ClearDesktopOpenRecord()
{
    Record().clear();
    g_failForTest = false;
}
void FailDesktopOpenForTest() { g_failForTest = true; }
