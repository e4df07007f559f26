// Conversion of stored paths.
#include "settings/stored_paths.h"

#include <cstring>

#include "platform/file_lookup.h"
#include "platform/text_codec.h"
#include "platform/text_format.h"

// Turns paths as settings files store them into usable ones, and back. The reading side works on a
// string or rewrites a fixed buffer in place, first its text encoding, then its drive and slashes.
// The writing side fills a fixed field or explains why a path cannot be stored.
std::string LocalPathFromStored(const std::string& stored)
{
    // Tested on the stored text, since the normalized copy may no longer show the drive.
    const bool onDrive = stored.size() >= 2 && stored[1] == ':' &&
                         ((stored[0] >= 'A' && stored[0] <= 'Z') || (stored[0] >= 'a' && stored[0] <= 'z'));
    std::string out = NormalizeStoredPath(stored);
    if (onDrive) {
        size_t skip = 0;
        while (skip < out.size() && out[skip] == '/')
            ++skip;
        // Without its leading slashes the path is relative; one stored without a drive skips this
        // step.
        out.erase(0, skip);
        if (out.empty())
            out.assign(1, '.');
    }
    return out;
}

void ConvertStoredNameInPlace(char* buf, size_t capacity)
{
    if (capacity == 0)
        return;
    // Windows-1252 letters outside ASCII take two bytes or more in UTF-8: a
    // long name may no longer fit.
    const std::string name = PathFromStoredText(std::string_view(buf, strnlen(buf, capacity)));
    // Strictly less, to leave room for the NUL: with capacity 5, four bytes fit and five do not.
    if (name.size() < capacity)
        std::memcpy(buf, name.c_str(), name.size() + 1);
}

void ConvertStoredPathInPlace(char* buf, size_t capacity)
{
    ConvertStoredNameInPlace(buf, capacity);
    if (capacity == 0)
        return;
    // Works on whatever the first step left, converted or still as stored.
    const std::string converted = LocalPathFromStored(std::string(buf, strnlen(buf, capacity)));
    if (converted.size() >= capacity)
        return;   // cannot happen (this conversion never lengthens beyond "."), kept safe
    std::memcpy(buf, converted.c_str(), converted.size() + 1);
}

std::vector<char> StoredPathBytes(const char* path, size_t n)
{
    const size_t length = strnlen(path, n);
    std::string text;
    // A letter outside ASCII shrinks to one byte, so equal lengths mean nothing changed. The early
    // return reads all n bytes of path.
    if (!PathToStoredCp1252(std::string_view(path, length), &text) || text.size() == length)
        return std::vector<char>(path, path + n);   // plain ASCII, or no text form: the bytes as they are
    std::vector<char> bytes(n, '\0');
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

std::string PathStoreRefusal(const std::string& path, size_t maxBytes, const char* textFile)
{
    const std::string shown = PathToCp1252Text(path);
    // Counts UTF-8 bytes, and exactly maxBytes still passes.
    if (path.size() > maxBytes)
        return FormatText("The path\n%s\nis too long to be stored: it may take %zu bytes, and a letter "
                          "outside ASCII takes two or more.",
                          shown.c_str(), maxBytes);
    std::string text;
    if (textFile != nullptr && !PathToStoredCp1252(path, &text))
        return FormatText("The path\n%s\nholds letters that %s cannot store (Windows-1252 text only).\n"
                          "Please choose a folder whose name has none.",
                          shown.c_str(), textFile);
    return {};
}
