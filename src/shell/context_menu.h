// The chart's context menu: up to 20 commands of the command catalogue in the
// order the user picked them (g_contextMenuSlots), kept in default.context
// and user-named .CONTEXT files, shown on a right click over the chart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QMenu;
class CommandRegistry;

inline constexpr int32_t kContextFileVersion = 500000;
inline constexpr int kContextFileBytes = 84;
inline constexpr const char* kDefaultContextFile = "default.context";

enum BindingFileResult : int32_t {
    kBindingFileOk = 0,
    kBindingFileCannotOpen = 1,
    kBindingFileShort = 2,        // read error or the file ends early: nothing changed
    kBindingFileWriteFailed = 3,
    kBindingFileBadVersion = 4,   // nothing changed
};

// Reads the 20 slots. Slots outside -1..114 are dropped and the rest moved to
// the front, so the menu never indexes past the catalogue; the catalogue's
// slot fields are then derived from the slots.
[[nodiscard]] BindingFileResult ReadContextMenuFile(const std::string& path);
[[nodiscard]] BindingFileResult DecodeContextMenuBytes(const uint8_t* data, size_t size);
// Refuses (kBindingFileWriteFailed) a file that is there but cannot be read.
[[nodiscard]] BindingFileResult WriteContextMenuFile(const std::string& path);
std::vector<uint8_t> EncodeContextMenuFile();
// Sets every catalogue entry's slot field from g_contextMenuSlots.
void DeriveCatalogueSlots();

// Reads a small binding file (at most limit bytes of it); false when it
// cannot be opened or read. A bare name that is not there as it stands is
// looked up without regard to case.
bool ReadSmallFile(const std::string& path, size_t limit, std::vector<uint8_t>* bytes);

// The slot lists of the binding files stop at their first empty slot and
// index a table with each value: copies the count values of raw that lie
// in 0..tableSize-1, in order, to the front of list and fills the rest
// with -1.
void KeepValidSlots(const int32_t* raw, int32_t* list, int count, int32_t tableSize);

// Fills menu with one item per slot until the first empty one, ticking
// "Display RealSky" and "DSS FITS Image" by their state. Returns the count.
int FillChartContextMenu(QMenu& menu);
// True when a right click at the screen position opens the menu: it is on,
// no overlay waits for its placing click, and the point is on the main window.
bool ContextMenuWanted(int32_t screenX, int32_t screenY);
// Right click on the chart at a screen position: the menu, when it is on and
// no overlay waits for its placing click; the chosen command is sent.
void ShowChartContextMenu(int32_t screenX, int32_t screenY);

// "Use Context Menu" (33060) and "Configure Context Menu..." (33087).
void OnUseContextMenu();
void OnConfigureContextMenu();
void ConnectContextMenuCommands(CommandRegistry& registry);
