/*
 * Reads and writes two lists of instrument names: telescopes in a binary file of a version number
 * and fixed-size records, finders in a text file with one name a line. Both readers empty the
 * caller's record first, so slots they do not reach stay blank, and both writers build all the
 * bytes before replacing the file atomically.
 */
#include "settings/instrument_files.h"

#include <cstdio>
#include <cstring>

#include "platform/byte_io.h"
#include "platform/file_open.h"
#include "platform/line_reader.h"

namespace {

constexpr int32_t kScopeNamesVersion = 500000;

// Copies at most 20 characters of text up to its first NUL, always ended.
void CopyName(char* out, const char* text, size_t available)
{
    // The search stops at the available bytes, so a record without a NUL is not overrun. The
    // output needs room for kInstrumentNameChars + 1 bytes.
    const size_t n = std::min<size_t>(strnlen(text, available), kInstrumentNameChars);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

} // namespace

ScopeNamesResult ReadScopeNames(const std::string& path, ScopeNamesRecord* names)
{
    *names = ScopeNamesRecord{};
    std::vector<uint8_t> bytes;
    // Never more than the list holds; a longer list is not damaged: its
    // records are used and the rest is not (the settings README names this
    // exception).
    if (!ReadFileAtMost(path, kScopeNamesFileBytes, &bytes, nullptr))
        return kScopeNamesCannotOpen;
    ByteReader r(bytes);
    int32_t version = 0;
    if (!r.I32(&version))
        return kScopeNamesShort;
    if (version != kScopeNamesVersion)
        return kScopeNamesBadVersion;
    // Names read before a short end stay in the record: a file ending inside the fourth record
    // fills slots 0 to 2 and returns kScopeNamesShort.
    for (int i = 0; i < kTelescopeSlots; ++i) {
        char record[kScopeNameRecordBytes] = {};
        if (!r.Bytes(record, sizeof record))
            return kScopeNamesShort;
        CopyName(names->name[i], record, sizeof record);
    }
    return kScopeNamesOk;
}

std::vector<uint8_t> EncodeScopeNames(const ScopeNamesRecord& names)
{
    ByteWriter w;
    w.I32(kScopeNamesVersion);
    for (const auto& name : names.name) {
        // Zeroed so that the bytes after a name are the same in every save.
        char record[kScopeNameRecordBytes] = {};
        CopyName(record, name, sizeof name);
        w.Bytes(record, sizeof record);
    }
    return w.bytes();
}

AtomicWriteStatus WriteScopeNames(const std::string& path, const ScopeNamesRecord& names)
{
    return WriteFileAtomically(path, EncodeScopeNames(names));
}

bool ReadFinderNames(const std::string& path, FinderNamesRecord* names)
{
    *names = FinderNamesRecord{};
    std::FILE* f = OpenFileForReading(path);
    if (f == nullptr)
        return false;
    LineReader reader(f);
    std::string line;
    // A file with fewer lines is not an error.
    for (int i = 0; i < kFinderSlots && reader.ReadLine(&line); ++i)
        CopyName(names->name[i], line.c_str(), line.size());
    std::fclose(f);
    return true;
}

AtomicWriteStatus WriteFinderNames(const std::string& path, const FinderNamesRecord& names)
{
    std::vector<uint8_t> bytes;
    // An empty name still writes its line end; without it, later finders would move up a slot when
    // read back.
    for (const auto& name : names.name) {
        char cut[kInstrumentNameChars + 1] = {};
        CopyName(cut, name, sizeof name);
        bytes.insert(bytes.end(), cut, cut + std::strlen(cut));
        bytes.insert(bytes.end(), kTextLineEnd, kTextLineEnd + std::strlen(kTextLineEnd));
    }
    return WriteFileAtomically(path, bytes);
}

std::string SaveErrorMessage(const std::string& file)
{
    return "Error saving " + file + ".\nDisk full or possible drive error.";
}
