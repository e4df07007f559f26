// The one way a file is opened for reading, or for update in place:
// regular files only.
//
// A named pipe, a device, a socket or a folder where a data or settings file
// belongs is never opened as that file: opening a pipe would wait for a
// writer for ever, and reading a device never ends. Such a path reads as
// "not a regular file", which callers treat like a damaged file, never like
// a missing one: a file that is there is not written over on a guess.
#pragma once

#include <cstdio>
#include <string>

enum class FileReadState {
    kReadable,    // a regular file this user can read
    kMissing,     // nothing by that name (or an empty path)
    kNotRegular,  // a folder, pipe, device or socket
    kUnreadable,  // a regular file, or a path, that cannot be opened for reading
};

// What opening path for reading would give, without reading it.
[[nodiscard]] FileReadState ProbeFileForReading(const std::string& path);

// Opens path for reading ("rb") when it is a regular file this user can
// read; a pipe is never waited on. Returns nullptr otherwise, with the
// reason in *state when state is given. The caller closes the stream.
[[nodiscard]] std::FILE* OpenFileForReading(const std::string& path, FileReadState* state = nullptr);

// Opens path for reading and writing in place ("r+b") with the same checks
// on the open descriptor: a regular file this user can read and write; a
// pipe is never waited on, and nothing is created. Returns nullptr
// otherwise, with the reason in *state (kUnreadable: it cannot be opened for
// writing either). The caller closes the stream.
[[nodiscard]] std::FILE* OpenFileForUpdate(const std::string& path, FileReadState* state = nullptr);

// True when anything goes by the name path: a file of any type, a folder,
// or a link, even one that leads nowhere. A writer uses it to tell a file
// that is missing from one that is there but could not be read.
[[nodiscard]] bool PathExists(const std::string& path);
