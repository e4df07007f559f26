// Whole files for tests, byte for byte.
#pragma once

#include <string>

// The file's bytes; empty when it is missing or cannot be read.
std::string ReadFileText(const std::string& path);

// Writes exactly text to path, replacing the file; a file that cannot be
// written fails the running test.
void WriteFileText(const std::string& path, const std::string& text);
