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
    // Reads from an open stream; the caller keeps ownership. A line longer
    // than maxLineBytes keeps its first maxLineBytes bytes and the rest is
    // passed over to its line end (lastLineCut() tells), so a damaged file
    // cannot fill memory with one line.
    explicit LineReader(std::FILE* file, size_t maxLineBytes = kMaxTextLineBytes)
        : file_(file), maxLineBytes_(maxLineBytes)
    {
    }

    // The longest line any text file of the program holds is far below this.
    static constexpr size_t kMaxTextLineBytes = 64 * 1024;

    // Reads the next line into line. False at the end of the file (or on a
    // read error, which error() then reports) with line left empty.
    bool ReadLine(std::string* line);

    bool error() const { return file_ != nullptr && std::ferror(file_) != 0; }
    // Number of lines read so far: the line number of the last line returned.
    int lineNumber() const { return lineNumber_; }
    // True when the last line returned was longer than the reader keeps.
    bool lastLineCut() const { return lastLineCut_; }
    // Bytes taken from the stream so far, line ends included: where the next
    // line starts, counted from the stream's position when reading began
    // (no seek per line).
    int64_t bytesRead() const { return bytesRead_; }

private:
    std::FILE* file_;
    size_t maxLineBytes_;
    bool lastLineCut_ = false;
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
