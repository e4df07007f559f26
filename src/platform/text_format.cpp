#include "platform/text_format.h"

#include <cstdio>

std::string FormatTextV(const char* format, va_list args)
{
    // Most texts fit the stack buffer; a longer one is formatted again at its length.
    char buffer[256];
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (length < 0) {
        va_end(again);
        return {};
    }
    if (static_cast<size_t>(length) < sizeof buffer) {
        va_end(again);
        return std::string(buffer, static_cast<size_t>(length));
    }
    std::string text(static_cast<size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string FormatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    return text;
}

void AppendFormat(std::string* text, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    *text += FormatTextV(format, args);
    va_end(args);
}
