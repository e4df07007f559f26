#include "platform/file_open.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
FileReadState StateOfOpenError(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return FileReadState::kMissing;
    // A folder refuses to be opened for writing: it is there, but no file.
    return error == EISDIR ? FileReadState::kNotRegular : FileReadState::kUnreadable;
}

// The one checked open: access O_RDONLY or O_RDWR, mode the stream's.
std::FILE* OpenRegularFile(const std::string& path, int access, const char* mode, FileReadState& result)
{
    if (path.empty()) {
        result = FileReadState::kMissing;
        return nullptr;
    }
    // Non-blocking, so that opening a pipe returns at once instead of
    // waiting for a writer; the type is checked on the open descriptor, so
    // nothing can be swapped in between the check and the read or write.
    const int fd = ::open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result = StateOfOpenError(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        result = FileReadState::kUnreadable;
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        result = FileReadState::kNotRegular;
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        result = FileReadState::kUnreadable;
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, mode);
    if (f == nullptr) {
        ::close(fd);
        result = FileReadState::kUnreadable;
        return nullptr;
    }
    result = FileReadState::kReadable;
    return f;
}
}  // namespace

FileReadState ProbeFileForReading(const std::string& path)
{
    FileReadState state = FileReadState::kMissing;
    std::FILE* f = OpenFileForReading(path, &state);
    if (f != nullptr)
        std::fclose(f);
    return state;
}

std::FILE* OpenFileForReading(const std::string& path, FileReadState* state)
{
    FileReadState local = FileReadState::kMissing;
    return OpenRegularFile(path, O_RDONLY, "rb", state != nullptr ? *state : local);
}

std::FILE* OpenFileForUpdate(const std::string& path, FileReadState* state)
{
    FileReadState local = FileReadState::kMissing;
    return OpenRegularFile(path, O_RDWR, "r+b", state != nullptr ? *state : local);
}

bool PathExists(const std::string& path)
{
    struct stat info {};
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}
