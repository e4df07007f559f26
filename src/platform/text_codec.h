// The one place where file text (Windows-1252 bytes) meets Unicode.
//
// Names, labels and messages are kept as Windows-1252 bytes in records and
// files; they become QString only at the Qt boundary, through these two.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// Windows-1252 bytes to Unicode. The five bytes that the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of
// the same value, so that no byte is lost.
QString Cp1252ToUnicode(std::string_view bytes);

// Unicode to Windows-1252 bytes; a character the code page cannot hold
// becomes '?'.
std::string UnicodeToCp1252(const QString& text);
