// Paths as the settings files store them, made usable on this system.
//
// Stored paths may carry backslashes and a drive letter. Backslashes become
// '/'; a path on a drive ("D:\STARDATA") becomes the same path inside the
// program folder ("STARDATA", relative, since the program folder is the
// current folder), and a bare drive root ("D:\") becomes "." . Paths are
// converted when they are read; writers store them with '/'.
#pragma once

#include <cstddef>
#include <string>

std::string LocalPathFromStored(const std::string& stored);

// Converts the NUL-terminated path in buf (capacity bytes) in place.
void ConvertStoredPathInPlace(char* buf, size_t capacity);
