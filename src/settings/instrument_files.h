// The small files that name the observer's instruments: the telescope
// descriptions (scopenames.lis) and the finder descriptions (finder.lis).
// Focal lengths and finder fields live elsewhere (global.ovp, the view).
//
// scopenames.lis, 193 bytes, little-endian, no gaps:
//   offset  size  type     field
//   0       4     int32    version, 500000
//   4+21i   21    char[21] description of telescope i (i = 0..8): text of at
//                          most 20 characters ended by a NUL; the bytes after
//                          the NUL carry no meaning (written as 0)
//
// finder.lis, text, Windows-1252: four lines, line i the description of
// finder i, at most 20 characters. Read with LF or CRLF, written with CRLF.
//
// Both are rewritten whole through the atomic writer, so a failed write
// leaves the old file as it was.
#pragma once

#include <string>

#include "platform/atomic_file.h"
#include "settings/stored_settings.h"
#include "settings/global_params.h"

inline constexpr int kInstrumentNameChars = 20;   // characters of a description
inline constexpr int kScopeNameRecordBytes = 21;  // one scopenames.lis record
inline constexpr int kScopeNamesFileBytes = 4 + kTelescopeSlots * kScopeNameRecordBytes;   // 193

// One description per telescope, NUL-terminated in memory.
struct ScopeNamesRecord {
    char name[kTelescopeSlots][kInstrumentNameChars + 1] = {};
};

enum ScopeNamesResult : int32_t {
    kScopeNamesOk = 0,
    kScopeNamesCannotOpen = 1,   // all descriptions empty
    kScopeNamesBadVersion = 4,   // all descriptions empty
    kScopeNamesShort = 2,        // the records read are kept, the rest empty
};

// Reads scopenames.lis. A record without its NUL is cut to 20 characters.
// At most its 193 bytes are read: a longer file is not damaged, the rest
// is not used.
[[nodiscard]] ScopeNamesResult ReadScopeNames(const std::string& path, ScopeNamesRecord* names);
// The 193 bytes of the file.
std::vector<uint8_t> EncodeScopeNames(const ScopeNamesRecord& names);
[[nodiscard]] AtomicWriteStatus WriteScopeNames(const std::string& path, const ScopeNamesRecord& names);

// One description per finder.
struct FinderNamesRecord {
    char name[kFinderSlots][kInstrumentNameChars + 1] = {};
};

// Reads up to four lines of finder.lis (longer lines are cut to 20
// characters); false when the file cannot be opened (all empty).
[[nodiscard]] bool ReadFinderNames(const std::string& path, FinderNamesRecord* names);
[[nodiscard]] AtomicWriteStatus WriteFinderNames(const std::string& path, const FinderNamesRecord& names);

// The message of a failed instrument file write: "Error saving <file>.\n...".
std::string SaveErrorMessage(const std::string& file);
