#include "platform/file_lookup.h"

#include "platform/file_open.h"

#include <QDir>
#include <QFileInfo>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <utility>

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

// The folder's identity and last change: any file added, removed or renamed
// in it changes its status-change time, which, unlike the modification
// time, nothing can set back.
struct FolderStamp {
    dev_t device = 0;
    ino_t inode = 0;
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    bool operator==(const FolderStamp&) const = default;
};

bool StampFolder(const std::string& folder, FolderStamp* stamp)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return false;
    *stamp = FolderStamp{st.st_dev, st.st_ino, static_cast<int64_t>(st.st_ctim.tv_sec),
                         static_cast<int64_t>(st.st_ctim.tv_nsec)};
    return true;
}

// Answers of the folder scan, by folder and name, kept while the folder is
// unchanged: the chart asks for the same missing or differently cased files
// on every redraw, and listing a large folder each time is slow.
struct ScanAnswer {
    FolderStamp stamp;
    std::string path;
};
// File times advance in clock ticks, so a folder changed within the tick of
// its last stamp can keep that stamp: answers are kept only for a folder
// whose last change is this long past.
constexpr int64_t kSettledNanoseconds = 2'000'000'000;

bool Settled(const FolderStamp& stamp)
{
    timespec now {};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0)
        return false;
    const int64_t age = (static_cast<int64_t>(now.tv_sec) - stamp.seconds) * 1'000'000'000 +
                        (static_cast<int64_t>(now.tv_nsec) - stamp.nanoseconds);
    return age >= kSettledNanoseconds;
}

std::mutex g_scanMutex;
std::map<std::pair<std::string, std::string>, ScanAnswer> g_scanAnswers;
constexpr size_t kMaxScanAnswers = 512;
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
    FolderStamp stamp;
    const bool stamped = StampFolder(dirPath.toLocal8Bit().toStdString(), &stamp);
    const auto key = std::make_pair(dirPath.toLocal8Bit().toStdString(), name);
    if (stamped) {
        const std::lock_guard<std::mutex> lock(g_scanMutex);
        const auto it = g_scanAnswers.find(key);
        if (it != g_scanAnswers.end() && it->second.stamp == stamp)
            return it->second.path;
    }
    std::string found;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (EqualNoCase(entry.toLocal8Bit().toStdString(), name)) {
            found = dir.filePath(entry).toLocal8Bit().toStdString();
            break;
        }
    }
    if (stamped && Settled(stamp)) {
        const std::lock_guard<std::mutex> lock(g_scanMutex);
        if (g_scanAnswers.size() >= kMaxScanAnswers)
            g_scanAnswers.clear();
        g_scanAnswers[key] = ScanAnswer{stamp, found};
    }
    return found;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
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
    return ProbeFileForReading(path) == FileReadState::kReadable;
}
