// Whole-file rewrites that never leave a half-written file behind.
//
// The new contents go to a temporary file in the same folder, are flushed to
// the disk and checked, and only then renamed over the old file. When any
// step fails the old file is untouched and the temporary file is removed.
// A file that is replaced keeps its permission bits; a new one gets 0666
// less the umask.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum AtomicWriteStatus : int {
    kWriteOk = 0,
    kWriteCannotCreate = 1,   // the temporary file could not be created
    kWriteFailed = 3,         // writing, flushing or closing failed (disk full, I/O error)
    kWriteCannotReplace = 4,  // the finished file could not be renamed over the target
};

// Renames from onto to, replacing to in one step (the old contents or the
// new, never neither). False when the rename failed; from is then kept.
[[nodiscard]] bool ReplaceFileByRename(const std::string& from, const std::string& to);

// Faults injected by tests into the writers and renames above: a commit whose
// target path ends in failCommitOf fails with kWriteFailed, and a rename onto
// a path ending in failRenameOnto fails. Empty strings inject nothing.
struct AtomicFileFaults {
    std::string failCommitOf;
    std::string failRenameOnto;
};
extern AtomicFileFaults g_atomicFileFaults;

// How far a commit goes: kDurable waits until the data is on the disk
// (files the user keeps); kScratch checks the flush and renames without that
// wait, for files the program rewrites at will (a data box's text, written
// at every click), where a crash losing the newest copy loses nothing.
enum AtomicDurability : int {
    kDurable = 0,
    kScratch = 1,
};

// Writes bytes to path atomically.
[[nodiscard]] AtomicWriteStatus WriteFileAtomically(const std::string& path,
                                                    const std::vector<uint8_t>& bytes,
                                                    AtomicDurability durability = kDurable);

// For writers that stream their fields: Open() gives a stdio stream on the
// temporary file; Commit() checks, flushes and renames it. Destroying the
// writer without a successful Commit() removes the temporary file.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path, AtomicDurability durability = kDurable);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // The stream to write to, or nullptr when the temporary file cannot be made.
    std::FILE* Open();
    // Checks, flushes (and for kDurable syncs) and closes the temporary file
    // and gives it the permissions it will have, without putting it in place:
    // a writer of files that must change together finishes them all before
    // committing any. kWriteOk, kWriteCannotCreate or kWriteFailed (the
    // temporary file is then removed).
    [[nodiscard]] AtomicWriteStatus Finish();
    // Finish() when it has not been called, then the rename over the target.
    [[nodiscard]] AtomicWriteStatus Commit();

private:
    void Discard();
    std::string path_;
    std::string tempPath_;
    std::FILE* file_ = nullptr;
    bool finished_ = false;
    AtomicDurability durability_ = kDurable;
};
