// The catalogue of commands offered for the chart's context menu, and the
// built-in defaults of the context menu and of the command window.
//
// The catalogue is filled once by SetDefaults and read-only afterwards. The
// slot tables are replaced by the binding files (default.context,
// default.cmdwin) through the shell, which owns those files.
#pragma once

#include <cstdint>

inline constexpr int kCommandCatalogueSize = 115;
inline constexpr int kContextMenuSlots = 20;
inline constexpr int kCommandWindowSlots = 200;
inline constexpr int kHotKeyTableSize = 200;
inline constexpr int kCommandNameLength = 31;   // bytes of a name, NUL included

// One catalogue entry: 39 bytes when stored (int32, char[31], int32).
struct CommandCatalogueEntry {
    int32_t command = 0;                  // command id sent when chosen
    char name[kCommandNameLength] = "";   // NUL-terminated
    int32_t slot = -1;                    // context-menu slot showing it, -1 none
};

extern CommandCatalogueEntry g_commandCatalogue[kCommandCatalogueSize];
extern int32_t g_commandCatalogueOrder[kCommandCatalogueSize];  // listing order (identity by default)
extern int32_t g_contextMenuSlots[kContextMenuSlots];           // catalogue indices in menu order, -1 empty

// Placement and selection of the command window; -1 placed by the window.
struct CommandWindowStateRecord {
    int32_t x = -1;
    int32_t y = -1;
    int32_t height = -1;
    int32_t width = -1;
    int32_t selected = 0;
    int32_t topIndex = 0;
};
extern CommandWindowStateRecord CommandWindowState;
extern int32_t g_commandWindowSlots[kCommandWindowSlots];  // hot-key table indices, -1 empty

// Writes the 115 entries (ids and names) and the identity order.
void FillCommandCatalogue();

// The context-menu defaults: Center Here, Zoom In, Mooz, Locate Object, Set
// Field Size, Set Center Coordinates, Rotate Field CW, Rotate Field CCW.
void SetDefaultContextMenu();

// The command-window defaults: every hot-key table entry that has a key, in
// table order (the key of entry i comes from the hotKeyOfEntry init hook; no
// hook, no keys, an empty window).
void SetDefaultCommandWindow();

// Number of context-menu entries shown: the slots before the first empty one.
int ContextMenuEntryCount();
