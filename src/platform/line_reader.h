// Reads text lines that end in LF or CRLF alike (and a last line without an
// end), returning them without the line end. Bytes are passed through as they
// are (Windows-1252 text stays bytes). Text files are written with CRLF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class LineReader {
public:
    // Reads from an open stream; the caller keeps ownership.
    explicit LineReader(std::FILE* file) : file_(file) {}

    // Reads the next line into line. False at the end of the file (or on a
    // read error, which error() then reports) with line left empty.
    bool ReadLine(std::string* line);

    bool error() const { return file_ != nullptr && std::ferror(file_) != 0; }
    // Number of lines read so far: the line number of the last line returned.
    int lineNumber() const { return lineNumber_; }
    // Bytes taken from the stream so far, line ends included: where the next
    // line starts, counted from the stream's position when reading began
    // (no seek per line).
    int64_t bytesRead() const { return bytesRead_; }

private:
    std::FILE* file_;
    int lineNumber_ = 0;
    int64_t bytesRead_ = 0;
};

// Reads the whole file at path into lines (without their line ends), or only
// its first maxLines lines when it is longer, so that a wrong or damaged file
// cannot fill memory. False when the file cannot be opened or a read fails;
// lines then holds what was read before the failure.
[[nodiscard]] bool ReadTextFileLines(const std::string& path, std::vector<std::string>* lines,
                                     size_t maxLines = SIZE_MAX);

// The line end written in every text file.
inline constexpr const char* kTextLineEnd = "\r\n";
