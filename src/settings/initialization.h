// LoadInitialization: the one way a saved view comes into force.
//
// Every call reads the view file and global.ovp and recomputes what depends
// on them (style selection, menus, the chart centre, the deep-sky flags, the
// solar-system positions per mode). The first call also does the one-time
// start-up work: program defaults, the bright-star and Moon tables, the short
// element names, the small start-up files and the three font sets. Steps that
// belong to subsystems built on top of this one go through g_initHooks.
//
// brtstar.bin: 25113 records of 6 bytes (uint16 RA in units of 86400/65535 s,
// int16 Dec in 10 arc seconds, uint8 magnitude in 0.1 mag, uint8 colour
// class), sorted by RA. The Moon table is loaded by solarsys/moon_data_file.h.
#pragma once

#include <cstdint>
#include <string>

#include "settings/style_tables.h"

enum ViewFileLoadMode : int32_t {
    kLoadDisplayView = 0,        // start-up with default.ovi, or a named view
    kLoadBeforePrintPage = 1,    // the print snapshot before a page or a clipboard copy
    kLoadMultiChartSlot = 2,     // one chart of a double or quad page
    kLoadAfterPrint = 3,         // the snapshot after a print or clipboard job
    kLoadAfterMultiChart = 4,    // the snapshot after a double or quad page
};

struct BrightStarEntry {
    uint16_t ra = 0;         // units of 86400/65535 seconds of time
    int16_t dec = 0;         // units of 10 arc seconds
    uint8_t magnitude = 0;   // 0.1 magnitude
    uint8_t colourClass = 0; // 0 none, 1-14: colour element 100 + class
};
inline constexpr int kBrightStarCount = 25113;
inline constexpr int kBrightStarRecordBytes = 6;

extern BrightStarEntry g_brightStars[kBrightStarCount];

// Names of the 87 symbol elements, index = element number of the symbol
// sets. The long names (at most kLongNameLength - 1 characters) label the
// elements in the symbol editor; the short names (at most kShortNameLength - 1)
// label the printed symbol key, and 75-85 have none.
inline constexpr int kLongNameLength = 41;
inline constexpr int kShortNameLength = 10;
extern const char* const g_symbolElementNames[kSymbolElementCount];
extern const char* const g_symbolElementShortNames[kSymbolElementCount];

// Brings the view file at path into force (see the file comment). Mode 0 also
// makes path the current view (g_currentViewFile).
void LoadInitialization(const std::string& path, ViewFileLoadMode mode);

// Command ids of the menu items that LoadInitialization checks, greys or renames.
inline constexpr int32_t kCmdScopeTypeItems[11] = {32868, 33121, 33227, 33226, 32876, 32871,
                                                   33110, 33123, 33104, 33231, 33233};
