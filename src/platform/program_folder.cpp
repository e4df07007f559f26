#include "platform/program_folder.h"

#include <QDir>
#include <QString>
#include <cstdlib>

namespace {
std::string g_programFolder;
}

std::string ResolveProgramFolderPath()
{
    const char* home = std::getenv("ORVANTIS_HOME");
    if (home != nullptr && home[0] != '\0')
        return QDir(QString::fromLocal8Bit(home)).absolutePath().toStdString();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    QString base;
    if (xdg != nullptr && xdg[0] != '\0')
        base = QString::fromLocal8Bit(xdg);
    else
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir(base + QStringLiteral("/orvantis")).absolutePath().toStdString();
}

ProgramFolderStatus InitProgramFolder()
{
    const QString path = QString::fromStdString(ResolveProgramFolderPath());
    if (!QDir().mkpath(path))
        return kFolderCannotCreate;
    if (!QDir::setCurrent(path))
        return kFolderCannotEnter;
    g_programFolder = path.toStdString();
    return kFolderOk;
}

const std::string& ProgramFolder()
{
    return g_programFolder;
}
