// The saved view file (.ovi): the style tables, ViewParams, the chart state
// and the placed overlays, 35667 bytes, little-endian, no gaps.
//
//   range          content
//   0-3            int32 version 500000 (no other version is accepted)
//   4-4803         the six colour sets, set n at 4 + 800 n (200 uint32 each)
//   4804-30723     the six symbol sets, set n at 4804 + 4320 n (120 x 9 x 32 bits)
//   30724-32964    date, time, site and display settings (ViewParams "@offset"
//                  fields and the g_ settings of stored_settings.h)
//   32965-33364    reserved: 50 int32 0, 50 int32 1
//   33365-35270    the view part: orientation, field, centre, limits, overlays
//   35271-35666    reserved: 49 int32 0, 50 int32 1
// A partial write rewrites bytes 0-33364 and leaves the rest of the file.
// The chart centre is stored as int32 hours, int32 minutes (g_sexMin), float32
// seconds, int32 Dec arc seconds and an int32 sign word; the image flags at
// 35215, 35261 and 35263 are stored but never switched on by loading.
//
// The style snapshot ("tmp$symbols") holds the colour block and the symbol
// block alone: 30720 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kViewFileVersion = 500000;
inline constexpr int kViewFileBytes = 35667;
inline constexpr int kViewPartialBytes = 33365;
inline constexpr int kColourBlockOffset = 4;
inline constexpr int kColourBlockBytes = 4800;
inline constexpr int kSymbolBlockOffset = 4804;
inline constexpr int kSymbolBlockBytes = 25920;
inline constexpr int kStyleSnapshotBytes = kColourBlockBytes + kSymbolBlockBytes;
inline constexpr int kAllColourSets = 99;
inline constexpr const char* kDefaultViewFile = "default.ovi";
inline constexpr const char* kPrintSnapshotFile = "tmp$prt.tmp";
inline constexpr const char* kStyleSnapshotFile = "tmp$symbols";

enum ViewFileResult : int32_t {
    kViewOk = 0,
    kViewCannotOpen = 1,    // missing, or cannot be created / opened for update
    kViewReadFailed = 2,    // ended early or a read failed: fields before it are loaded
    kViewWriteFailed = 3,
    kViewBadVersion = 4,    // version unreadable or not 500000, or longer than a view: nothing changed
};

// Writes the view: partial 0 the whole file (through a temporary file renamed
// over it), partial 1 bytes 0-33364 of an existing file in place. A file that
// is there but cannot be read is never written over (kViewCannotOpen). Before the
// centre fields, ViewParams.pickRaHours, g_sexMin, ViewParams.pickRaSeconds
// and g_chartCentreDecSign are derived from g_chartCentreRa/g_chartCentreDec.
[[nodiscard]] ViewFileResult WriteViewFile(const std::string& path, int partial);

// Reads a view into the settings, then brings stored counts and indexes into
// range, gives every value out of its range its factory value
// (view_checks.h; repairedValues, when given, receives how many there were,
// 0 for a sound file) and recomputes Delta T (from the clock when
// ViewParams.usePcClock is set, also setting ViewParams.chartJd),
// g_catalogueFilterActive and g_minorFilterOn, also after a failed read.
[[nodiscard]] ViewFileResult ReadViewFile(const std::string& path, int32_t* repairedValues = nullptr);

// True when the file at path is there and can be read but cannot be loaded
// as a whole view: shorter or longer than kViewFileBytes, or of another
// version than 500000 (ReadViewFile's kViewReadFailed and kViewBadVersion).
// Never more than kViewFileBytes and one byte are read.
[[nodiscard]] bool ViewFileDamaged(const std::string& path);

// The bytes WriteViewFile(path, 0) writes.
std::vector<uint8_t> EncodeViewFile();

// Colour sets of a view file: 99/99 all six, else file set fileSet into memory
// set memorySet. On any failure the defaults of memorySet (all sets for 99)
// are restored; a set is never left half-loaded.
[[nodiscard]] ViewFileResult ReadViewColourSets(const std::string& path, int memorySet, int fileSet);
// Overwrite the colour block or the symbol block of an existing view file.
[[nodiscard]] ViewFileResult WriteViewColourSets(const std::string& path);
[[nodiscard]] ViewFileResult WriteViewSymbolSets(const std::string& path);

enum StyleSnapshotResult : int32_t {
    kSnapshotOk = 0,
    kSnapshotFailed = 1,   // open, read or write failure, or a short file
};
[[nodiscard]] StyleSnapshotResult WriteStyleSnapshot(const std::string& path);
[[nodiscard]] StyleSnapshotResult ReadStyleSnapshot(const std::string& path);

// Delta T in days for a year: (0.00325 (year - 1810)^2 - 15) / 86400 before
// 1993, (year - 1993 + 60) / 86400 from then on.
double DeltaTForYear(int year);
