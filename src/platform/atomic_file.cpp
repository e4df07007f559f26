#include "platform/atomic_file.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

AtomicFileFaults g_atomicFileFaults;

namespace {

bool EndsWith(const std::string& text, const std::string& tail)
{
    return !tail.empty() && text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool ReplaceFileByRename(const std::string& from, const std::string& to)
{
    if (EndsWith(to, g_atomicFileFaults.failRenameOnto))
        return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

AtomicFileWriter::AtomicFileWriter(std::string path, AtomicDurability durability)
    : path_(std::move(path)), durability_(durability)
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

std::FILE* AtomicFileWriter::Open()
{
    if (file_ != nullptr)
        return file_;
    if (finished_)
        return nullptr;
    // The temporary file lives beside the target so that the rename stays
    // inside one file system.
    std::string pattern = path_ + ".tmp$XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return nullptr;
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
        close(fd);
        unlink(pattern.c_str());
        return nullptr;
    }
    tempPath_ = pattern;
    return file_;
}

AtomicWriteStatus AtomicFileWriter::Finish()
{
    if (finished_)
        return kWriteOk;
    if (file_ == nullptr)
        return kWriteCannotCreate;
    bool ok = std::ferror(file_) == 0 && std::fflush(file_) == 0 && !EndsWith(path_, g_atomicFileFaults.failCommitOf);
    ok = ok && (durability_ == kScratch || fsync(fileno(file_)) == 0);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!ok || !closed) {
        Discard();
        return kWriteFailed;
    }
    // mkstemp makes the file private. A file that is replaced keeps its
    // permissions (a read-only catalogue stays read-only, a shared list stays
    // shared); a new file gets the usual ones.
    struct stat old {};
    if (stat(path_.c_str(), &old) == 0) {
        chmod(tempPath_.c_str(), old.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        chmod(tempPath_.c_str(), 0666 & ~mask);
    }
    finished_ = true;
    return kWriteOk;
}

AtomicWriteStatus AtomicFileWriter::Commit()
{
    const AtomicWriteStatus finished = Finish();
    if (finished != kWriteOk)
        return finished;
    if (!ReplaceFileByRename(tempPath_, path_)) {
        Discard();
        return kWriteCannotReplace;
    }
    tempPath_.clear();
    finished_ = false;
    return kWriteOk;
}

void AtomicFileWriter::Discard()
{
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!tempPath_.empty()) {
        unlink(tempPath_.c_str());
        tempPath_.clear();
    }
    finished_ = false;
}

AtomicWriteStatus WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                                      AtomicDurability durability)
{
    AtomicFileWriter writer(path, durability);
    std::FILE* f = writer.Open();
    if (f == nullptr)
        return kWriteCannotCreate;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        return kWriteFailed;
    return writer.Commit();
}
