// The one place where file text (Windows-1252 bytes) and paths meet Unicode.
//
// Names, labels and messages are kept as Windows-1252 bytes in records and
// files; they become QString only at the Qt boundary, through these
// functions.
//
// Paths are the one exception: a path in memory holds the file system's own
// bytes (UTF-8 names on this system), exactly what the file calls take, from
// the dialog that chose it to the call that opens the file. It becomes text
// only where it is shown (PathToUnicode, PathToCp1252Text) and is converted
// only where a stored file's format holds text (PathFromStoredText,
// PathToStoredCp1252).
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

// A path's bytes as text for a dialog field or tree (a byte that is not
// UTF-8 shows as the replacement character), and a field's text as a path.
QString PathToUnicode(std::string_view path);
std::string UnicodeToPath(const QString& text);

// A path as Windows-1252 text, for a message: a character the code page
// lacks shows as '?'. For display only, never for opening the file.
std::string PathToCp1252Text(std::string_view path);

// True when the bytes are well-formed UTF-8 (plain ASCII is).
bool IsValidUtf8(std::string_view bytes);

// A path read from a stored file: bytes that are well-formed UTF-8 are the
// path as they stand; any other bytes are Windows-1252 text (as files written
// on Windows, and by earlier versions of this program, hold it) and are
// converted to the file system's form.
std::string PathFromStoredText(std::string_view stored);

// The Windows-1252 form of a path, for a file whose format holds its paths
// as text. False (out untouched) when the path is not UTF-8 or holds a
// character the code page has no place for: such a name cannot be stored.
[[nodiscard]] bool PathToStoredCp1252(std::string_view path, std::string* out);
