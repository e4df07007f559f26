// A user's settings file that is present but cannot be used (a binding file
// of the wrong version or length) is about to be replaced by the defaults:
// it is first kept beside as NAME.bad, so the user's own entries are not
// lost, and the user is told once which file it was.
#pragma once

#include <string>

enum DamagedFileOutcome : int {
    kDamagedFileAbsent = 0,     // no such file: the defaults are simply written
    kDamagedFileSetAside = 1,   // renamed to NAME.bad (an older NAME.bad replaced), user told
    kDamagedFileKept = 2,       // could not be renamed: left as it is, user told
};

// path: a plain file name in the program folder, looked up without regard
// to case. what: how the message names the file's kind ("hot-key file").
// Shows "The <what> <name> is damaged; it was kept as <name>.bad and the
// defaults are used." (or, when the rename fails, that the file could not be
// kept and was not replaced). Returns what was done; on kDamagedFileKept the
// caller must not overwrite the file.
[[nodiscard]] DamagedFileOutcome SetDamagedFileAside(const std::string& path, const char* what);
