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
#include <vector>

std::string LocalPathFromStored(const std::string& stored);

// Converts the NUL-terminated name in buf (capacity bytes) in place as
// PathFromStoredText reads a stored path (UTF-8 kept, other bytes taken as
// Windows-1252); backslashes and drive letters stay. A name too long for buf
// once converted keeps its stored bytes, so a rewrite of the file loses
// nothing.
void ConvertStoredNameInPlace(char* buf, size_t capacity);

// ConvertStoredNameInPlace, then LocalPathFromStored when the result fits.
void ConvertStoredPathInPlace(char* buf, size_t capacity);

// The n bytes a fixed text field of a settings file (global.ovp, a saved
// view) stores for path (NUL terminated within n): its Windows-1252 form,
// NUL-padded, when it has letters outside ASCII; the bytes as they are when
// it is plain ASCII (so a file read and written again is unchanged) or has
// no Windows-1252 form. The global.ovp dialogs refuse such a name before it
// gets here; a saved view keeps its UTF-8 bytes, which PathFromStoredText
// reads back as they were.
std::vector<char> StoredPathBytes(const char* path, size_t n);

// Why a path chosen in a dialog cannot be stored, as the message that says
// so, or "" when it can: longer than maxBytes (a letter outside ASCII takes
// two bytes or more), or, when textFile names a file that keeps its paths
// as Windows-1252 text (global.ovp), holding a letter that code page lacks.
// textFile null: the file keeps the path's bytes (dirs.txt).
std::string PathStoreRefusal(const std::string& path, size_t maxBytes, const char* textFile);
