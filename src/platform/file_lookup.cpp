#include "platform/file_lookup.h"

#include <QDir>
#include <QFileInfo>

namespace {
bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}
}  // namespace

std::string FindFileNoCase(const std::string& folder, const std::string& name)
{
    if (name.empty() || name == "." || name == ".." ||
        name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return {};
    const QString dirPath = QString::fromLocal8Bit(folder.empty() ? "." : folder.c_str());
    const QDir dir(dirPath);
    const QString exact = dir.filePath(QString::fromLocal8Bit(name.c_str()));
    if (QFileInfo(exact).isFile())
        return exact.toLocal8Bit().toStdString();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (EqualNoCase(entry.toLocal8Bit().toStdString(), name))
            return dir.filePath(entry).toLocal8Bit().toStdString();
    }
    return {};
}

std::string NormalizeStoredPath(const std::string& stored)
{
    std::string out = stored;
    for (char& c : out) {
        if (c == '\\')
            c = '/';
    }
    if (out.size() >= 2 && out[1] == ':' &&
        ((out[0] >= 'A' && out[0] <= 'Z') || (out[0] >= 'a' && out[0] <= 'z')))
        out.erase(0, 2);
    return out;
}

bool StoredFileReadable(const std::string& stored)
{
    const std::string path = NormalizeStoredPath(stored);
    if (path.empty())
        return false;
    const QFileInfo info(QString::fromLocal8Bit(path.c_str()));
    if (!info.isFile())
        return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    std::fclose(f);
    return true;
}
