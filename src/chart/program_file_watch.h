// A small file of the program folder that is consulted very often (on every
// pointer move over the chart) is read once and kept in memory by its user;
// ProgramFileWatch tells that user when the copy must be read again.
//
// A check reads nothing: it compares two stamps (device, inode, size and
// modification time) taken with stat. The program folder's stamp changes when
// a file in it appears, goes or is renamed over, and only then is the name
// looked up again (without regard to case, as FindFileNoCase does); the file's
// own stamp changes when its contents are rewritten. A new current folder
// (tests give each run a fresh program folder) has a new stamp too.
#pragma once

#include <cstdint>
#include <string>

struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of path; exists is false when it cannot be taken.
FileStamp StampOf(const std::string& path);

class ProgramFileWatch {
public:
    // name: the bare file name in the program folder (the current folder).
    explicit ProgramFileWatch(const char* name) : name_(name) {}

    // True on the first call and whenever the file under the name has
    // appeared, gone or changed since the call that last returned true; the
    // caller then reads path() again (empty: there is no such file).
    [[nodiscard]] bool Changed();
    const std::string& path() const { return path_; }

    // The next Changed() is true. The program's own writers call it, so a
    // file they rewrite within one tick of the file-system clock, at the same
    // size and possibly on a reused inode, is still read again.
    void Forget() { valid_ = false; }

private:
    const char* name_;
    bool valid_ = false;
    FileStamp folder_;
    FileStamp file_;
    std::string path_;
};
