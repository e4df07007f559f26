#include "platform/line_reader.h"

bool LineReader::ReadLine(std::string* line)
{
    line->clear();
    if (file_ == nullptr)
        return false;
    int c;
    bool any = false;
    while ((c = std::fgetc(file_)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        line->push_back(static_cast<char>(c));
    }
    if (!any)
        return false;
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    ++lineNumber_;
    return true;
}
