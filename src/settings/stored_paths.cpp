// Conversion of stored paths.
#include "settings/stored_paths.h"

#include <cstring>

#include "platform/file_lookup.h"

std::string LocalPathFromStored(const std::string& stored)
{
    const bool onDrive = stored.size() >= 2 && stored[1] == ':' &&
                         ((stored[0] >= 'A' && stored[0] <= 'Z') || (stored[0] >= 'a' && stored[0] <= 'z'));
    std::string out = NormalizeStoredPath(stored);
    if (onDrive) {
        size_t skip = 0;
        while (skip < out.size() && out[skip] == '/')
            ++skip;
        out.erase(0, skip);
        if (out.empty())
            out.assign(1, '.');
    }
    return out;
}

void ConvertStoredPathInPlace(char* buf, size_t capacity)
{
    if (capacity == 0)
        return;
    const std::string converted = LocalPathFromStored(std::string(buf, strnlen(buf, capacity)));
    if (converted.size() >= capacity)
        return;   // cannot happen (conversion never lengthens beyond "."), kept safe
    std::memcpy(buf, converted.c_str(), converted.size() + 1);
}
