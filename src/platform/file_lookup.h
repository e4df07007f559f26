// File names as the program's data and settings files use them: looked up
// without regard to case (the files come from a system where case does not
// matter), and stored paths with backslashes or drive letters converted.
#pragma once

#include <string>

// Finds name inside folder, comparing names without regard to ASCII case.
// An exact match wins over a case-folded one. Returns the full path of the
// file found, or an empty string when there is none. name must be a plain
// file name: one with a '/' or '\' or that is "." or ".." is never found.
std::string FindFileNoCase(const std::string& folder, const std::string& name);

// name inside folder: the two joined by one '/' ("zone1200.acc" in "." is
// "./zone1200.acc"; a folder that ends in '/' gets no second one); an empty
// folder gives name alone.
std::string JoinPath(const std::string& folder, const std::string& name);

// Converts a path as stored in a file to this system's form: backslashes
// become '/', and a leading drive letter ("C:") is dropped.
std::string NormalizeStoredPath(const std::string& stored);

// True when the file a stored path names (converted as NormalizeStoredPath
// does) is a regular file (not a folder, pipe or device) and can be opened
// for reading. False for an empty path.
bool StoredFileReadable(const std::string& stored);
