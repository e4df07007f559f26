/*
 * Detects changes to one file by comparing its path and fresh stat stamps with those stored by the
 * previous call.
 */
#include "chart/program_file_watch.h"

#include <sys/stat.h>

#include "platform/file_lookup.h"

FileStamp StampOf(const std::string& path)
{
    FileStamp s;
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return s;
    s.exists = true;
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.size = static_cast<int64_t>(st.st_size);
    s.modifiedSeconds = static_cast<int64_t>(st.st_mtim.tv_sec);
    s.modifiedNanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
    return s;
}

bool ProgramFileWatch::Changed()
{
    // Taken before the lookup, so a file added meanwhile can still trigger another lookup next
    // time.
    const FileStamp folder = StampOf(".");
    std::string path = path_;
    if (!valid_ || !(folder == folder_))
        path = FindFileNoCase(".", name_);
    const FileStamp file = StampOf(path);
    // A file that stays missing yields equal default stamps, so its absence is not reported again.
    const bool changed = !valid_ || path != path_ || !(file == file_);
    valid_ = true;
    folder_ = folder;
    path_ = path;
    file_ = file;
    return changed;
}
