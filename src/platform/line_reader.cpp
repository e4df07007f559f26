#include "platform/line_reader.h"

#include "platform/file_open.h"

bool LineReader::ReadLine(std::string* line)
{
    line->clear();
    if (file_ == nullptr)
        return false;
    int c;
    bool any = false;
    lastLineCut_ = false;
    // The stream belongs to this thread alone: no lock per character.
    while ((c = getc_unlocked(file_)) != EOF) {
        any = true;
        ++bytesRead_;
        if (c == '\n')
            break;
        if (line->size() < maxLineBytes_)
            line->push_back(static_cast<char>(c));
        else if (c != '\r')  // a CR before the LF is the line end, not more text
            lastLineCut_ = true;
    }
    if (!any)
        return false;
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    ++lineNumber_;
    return true;
}

bool ReadTextFileLines(const std::string& path, std::vector<std::string>* lines, size_t maxLines)
{
    lines->clear();
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr)
        return false;
    LineReader reader(f);
    std::string line;
    while (lines->size() < maxLines && reader.ReadLine(&line))
        lines->push_back(line);
    const bool ok = !reader.error();
    std::fclose(f);
    return ok;
}
