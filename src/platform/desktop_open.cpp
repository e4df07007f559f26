#include "platform/desktop_open.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <filesystem>
#include <system_error>

#include "platform/message_box.h"
#include "platform/modal_dialogs.h"
#include "platform/text_codec.h"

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

bool OpenFileOnDesktopOrSayWhere(const std::string& path, const char* what, const char* viewer)
{
    if (OpenFileOnDesktop(path))
        return true;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    const std::string folder = error ? std::string(".") : PathToCp1252Text(absolute.parent_path().string());
    const std::string name = PathToCp1252Text(std::filesystem::path(path).filename().string());
    (void)ShowMessage(std::string("The ") + what + " was written to the folder\n" + folder + "\nas " + name +
                          ", but no " + viewer + " or other viewer was found to open it.\nOpen that file in a " +
                          viewer + " to read it.",
                      kButtonsOk);
    return false;
}

const std::vector<std::string>& DesktopOpenRecord() { return Record(); }
void ClearDesktopOpenRecord()
{
    Record().clear();
    g_failForTest = false;
}
void FailDesktopOpenForTest() { g_failForTest = true; }
