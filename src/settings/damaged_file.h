// A user's file that is present but cannot be used (a settings file of the
// wrong version or length, a track file with points no computation writes)
// is about to be replaced: it is first kept beside under a name of its own,
// so the user's own entries are not lost, and the user is told which.
//
// Kept copies never replace each other: the first is NAME.bad, a later one
// NAME.bad2, then NAME.bad3 and so on, each the first name not in use (in
// any case, as the program folder's names are looked up).
#pragma once

#include <string>

enum DamagedFileOutcome : int {
    kDamagedFileAbsent = 0,     // no such file: the defaults are simply written
    kDamagedFileSetAside = 1,   // renamed to a free kept-copy name, user told
    kDamagedFileKept = 2,       // could not be renamed: left as it is, user told
};

// Most kept copies of one file: NAME.bad and NAME.bad2 to NAME.bad<this>.
inline constexpr int kMaxKeptCopies = 999;

// The first free kept-copy name (NAME.bad, NAME.bad2, ...) for the file at
// path, with path's folder; "" when all kMaxKeptCopies are taken.
std::string FreeKeptCopyPath(const std::string& path);

// Renames the file at path to FreeKeptCopyPath(path). Returns the kept
// copy's file name (without its folder), or "" when the file could not be
// renamed (it is then where it was).
[[nodiscard]] std::string KeepDamagedFile(const std::string& path);

// path: a plain file name in the program folder, looked up without regard
// to case. what: how the message names the file's kind ("hot-key file").
// Keeps the file with KeepDamagedFile and shows "The <what> <name> is
// damaged; it was kept as <kept name> and the defaults are used." (or, when
// the rename fails, that the file could not be kept and was not replaced).
// Returns what was done; on kDamagedFileKept the caller must not overwrite
// the file.
[[nodiscard]] DamagedFileOutcome SetDamagedFileAside(const std::string& path, const char* what);

// A settings file that is there but cannot be read (no read permission, a
// link that leads nowhere or to itself, a folder, pipe or device in its
// place) is neither read nor written over: the defaults are used in memory
// and the file stays as the user left it.
//
// True when something goes by the name path but it cannot be opened for
// reading as a regular file. Writers test it before replacing the file.
[[nodiscard]] bool SettingsFileUnreadable(const std::string& path);

// SettingsFileUnreadable, and when true the user is told once in a run,
// naming the file: "The <what> <name> cannot be read; it was left as it is
// and the defaults are used for this run." (or "... is not a regular file;
// ..." for a folder, pipe or device).
[[nodiscard]] bool TellWhenSettingsFileUnreadable(const std::string& path, const char* what);

// Says what TellWhenSettingsFileUnreadable says, every time (a command that
// would have written the file refuses to). False, saying nothing, when the
// file can be read or is missing.
bool ShowSettingsFileUnreadable(const std::string& path, const char* what);

// Says, when the settings file at path is there but cannot be read, that a
// command did not write it over: "The <what> <name> cannot be read, so it
// was not written over; <closing>." (or "... is not a regular file, so ..."
// for a folder, pipe or device). closing says what became of the settings
// given ("the folders given are used for this run only"). False, saying
// nothing, when the file can be read or is missing.
bool ShowSettingsFileNotWrittenOver(const std::string& path, const char* what, const char* closing);

// Forgets which unreadable files were named (a new run, for tests).
void ForgetUnreadableFilesTold();
