// printf-style formatting into a std::string, for the many places that build
// a line, a field or a message from numbers. The result is never cut short:
// a fixed buffer would silently drop the end of a long name or path.
#pragma once

#include <cstdarg>
#include <string>

// The text printf would print for format and its arguments.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// Appends the formatted text to *text.
void AppendFormat(std::string* text, const char* format, ...) __attribute__((format(printf, 2, 3)));
