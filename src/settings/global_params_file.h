// The global parameter file, global.ovp: GlobalParams and the few g_
// settings stored with it, 3964 bytes, little-endian, no gaps.
//
//   offset  size  type          field
//      0      7   char[7]       "ovinit" + NUL (only the first six bytes are compared)
//      7      4   int32         version, written as 500800 (kGlobalFileVersion)
//     11   3905   ...           the fields of GlobalParamsRecord in its "@offset"
//                               order, with g_scopeDeviceSettings (15 x 80 bytes)
//                               at 841, g_plateSourceMode at 2275,
//                               g_realSkyDiskPath at 2550, g_locateHistory
//                               (10 x 22) at 2899, a spare byte at 3131 (written
//                               0), ChartState.readoutBarPosition at 3396,
//                               g_printPromptTitle at 3480, six reserved words
//                               0x02808080 at 3492 and 43 reserved words (23 x 0,
//                               20 x 1) at 3724
//   3916     48   int32[12]     GlobalParams.asteroidSearch
//
// Text fields are Windows-1252 text, paths too (usnoA2Path, usnoListFile,
// g_realSkyDiskPath): in memory a path holds the file system's bytes, so
// the writer converts them and the reader converts back (stored_paths.h); a
// stored path that is UTF-8 already (as earlier versions wrote some) is
// read as it stands. A folder whose name the code page cannot hold is
// refused by the dialog that would store it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kGlobalFileVersion = 500800;
inline constexpr int32_t kGlobalFileVersionOld = 500000;
inline constexpr int kGlobalFileBytes = 3964;
inline constexpr const char* kGlobalFileName = "global.ovp";

// A damaged file (kGlobalReadShort, kGlobalReadBadHeader) is kept beside as
// global.ovp.bad (global.ovp.bad2, ... when that name is taken) and named in
// one message; nothing of it is read, and the defaults are written in its
// place (unless it could not be renamed: then it is left as it is).
enum GlobalReadResult : int32_t {
    kGlobalReadOk = 0,         // read to its end
    kGlobalReadShort = 1,      // shorter than 3964 bytes: damaged, the defaults are used
    kGlobalReadBadHeader = 4,  // not "ovinit": damaged, the defaults are used
    kGlobalReadMissing = 5,    // no file: defaults stay, nothing written
    kGlobalReadLong = 6,       // longer than 3964 bytes: damaged, the defaults are used
    kGlobalReadUnreadable = 7, // there but cannot be read: named once, defaults stay, never written over
};

enum GlobalWriteResult : int32_t {
    kGlobalWriteFailed = 0,
    kGlobalWriteOk = 1,
};

// Puts the defaults of every field the reader resets in place (the fields
// marked "kept" keep their values: findHistoryCount, symbolEditorSelection,
// ssOptionA, dsoFieldLimit[8], obsListOption, obsListShowAlternates,
// asteroidSearch, the unnamed bytes of handControl, device records 11-14),
// with g_chartMovedForScope, g_scopeMarkerRadius (screen scale x 10) and the
// telescope marker position. Reads UiMetrics and g_screenScale.
void SetGlobalFileDefaults();

// Reads global.ovp (program folder) into GlobalParams and its g_ settings.
// After the read, indexes are brought into range, the star-disc diameters of
// the printer and clipboard rows (classes 0-16) into 0.2-15 mm and the star
// border into 0-0.51 mm, the telescope windows are
// fitted to UiMetrics' screen, a file older than 500800 gets device type 10
// from type 9, the file is rewritten whole (a damaged one kept beside first,
// see GlobalReadResult), and the macdata flag is copied to
// ViewParams.catalogueOn[93] (loading the macdata table through the
// loadMacDataTable init hook when it is set). Sets g_scopeFocalLength.
[[nodiscard]] GlobalReadResult ReadGlobalParams();

// Writes global.ovp whole (through a temporary file renamed over it). A
// global.ovp that is there but cannot be read is never replaced: failed.
[[nodiscard]] GlobalWriteResult WriteGlobalParams();

// The message naming the settings files that could not be written (names
// as given, joined by ", "): "Error writing global.ovp, windparm.ovp.\n
// Settings not saved." (start-up's first write of global.ovp, the exit).
std::string SettingsNotSavedMessage(const std::vector<std::string>& files);

// The 3964 bytes WriteGlobalParams writes, from the settings in memory.
std::vector<uint8_t> EncodeGlobalParams();

// Fits each telescope device window into a screen of the given size (a
// window beyond the right or bottom edge gets 35 % x 16.7 % of the screen in
// its bottom-right corner).
void FitScopeWindowsToScreen(int32_t screenWidth, int32_t screenHeight);
