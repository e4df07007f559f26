// The command catalogue and the binding defaults.
#include "settings/command_catalogue.h"

#include <cstring>

#include "settings/init_hooks.h"

CommandCatalogueEntry g_commandCatalogue[kCommandCatalogueSize];
int32_t g_commandCatalogueOrder[kCommandCatalogueSize] = {};
int32_t g_contextMenuSlots[kContextMenuSlots] = {};
CommandWindowStateRecord CommandWindowState{};
int32_t g_commandWindowSlots[kCommandWindowSlots] = {};

namespace {

struct CatalogueText {
    int32_t command;
    const char* name;
};

// The names are shown exactly as they stand, spelling included.
constexpr CatalogueText kCatalogue[kCommandCatalogueSize] = {
    {32917, "Center Here"},  // 0
    {32776, "Save/Restore View"},  // 1
    {32772, "Print Full-Page Chart"},  // 2
    {33168, "Add To Double Chart Setup"},  // 3
    {33166, "Print Double Chart"},  // 4
    {33169, "Add To Quad Chart Setup"},  // 5
    {33167, "Print Quad Chart"},  // 6
    {33205, "Copy to Clipboard"},  // 7
    {33069, "Toolbars on/off"},  // 8
    {33162, "Command Window on/off"},  // 9
    {32779, "Star Catalog Dialog"},  // 10
    {33043, "Use Tycho Catalog"},  // 11
    {33044, "Use Hipparcos Catalog"},  // 12
    {33045, "Use GSC Catalog"},  // 13
    {33047, "Set Star Catalog Auto"},  // 14
    {33058, "USNO A2.0 Stars on/off"},  // 15
    {32780, "Shrink/UnShrink Stars"},  // 16
    {32781, "Stars on/off"},  // 17
    {33080, "Star Mag Filter Dialog"},  // 18
    {32783, "Star Labels Dialog"},  // 19
    {33017, "Star ID Labels on/off"},  // 20
    {33018, "Star Mag Labels on/off"},  // 21
    {32784, "GSC Options Dialog"},  // 22
    {33078, "Color GSC Nonstars"},  // 23
    {33079, "GSC Data to File"},  // 24
    {32786, "Variable Stars Dialog"},  // 25
    {33022, "GCVS Catalog on/off"},  // 26
    {33023, "NSV Catalog on/off"},  // 27
    {33019, "Variable Star Labels on/off"},  // 28
    {32787, "List Variable Stars"},  // 29
    {32789, "Double Stars Dialog"},  // 30
    {33024, "Double Stars on/off"},  // 31
    {33026, "WDS ID Labels on/off"},  // 32
    {33027, "WDS Separation Labels on/off"},  // 33
    {32912, "List WDS"},  // 34
    {32790, "Locate WDS"},  // 35
    {32791, "DSO Database Dialog"},  // 36
    {32992, "All DSOs on/off"},  // 37
    {32999, "Observing List Only"},  // 38
    {33188, "Create New Observing List"},  // 39
    {32945, "Select An Observing List"},  // 40
    {33190, "Show An Observing List"},  // 41
    {33217, "Show Current Observing List"},  // 42
    {33000, "Target Object Only"},  // 43
    {33076, "DSO Types Dialog"},  // 44
    {33077, "DSO Mag Filter Dialog"},  // 45
    {32794, "DSO Catalog Filter Dialog"},  // 46
    {32994, "DSO ID Labels on/off"},  // 47
    {32993, "DSO Mag Labels on/off"},  // 48
    {32798, "List DSOs in Field"},  // 49
    {32853, "DSO Database Utility"},  // 50
    {32805, "SolarSys Select/Compute Dialog"},  // 51
    {32866, "Date/Time Dialog"},  // 52
    {32806, "Compute Comet Positions"},  // 53
    {32808, "Compute Asteroid Poistions"},  // 54
    {32802, "Comets on/off"},  // 55
    {32803, "Asteroids on/off"},  // 56
    {32804, "SolarSys Tracks on/off"},  // 57
    {33142, "SolarSys Locate Object Dialog"},  // 58
    {32807, "Locate Comet"},  // 59
    {32809, "Locate Asteroid"},  // 60
    {32810, "List/Locate Asteroid"},  // 61
    {32813, "Find Comet/Asteroid Track"},  // 62
    {32811, "Create Comet Track"},  // 63
    {32812, "Create Asteroid Track"},  // 64
    {32814, "SolarSys Filters Dialog"},  // 65
    {32815, "SolarSys Labels Dialog"},  // 66
    {33222, "SolarSys Labels on/off"},  // 67
    {32826, "Locate Object"},  // 68
    {32825, "Set Center Coordinates"},  // 69
    {32824, "Set Field Size"},  // 70
    {32981, "Invert Field"},  // 71
    {32982, "Mirror Field"},  // 72
    {32973, "Set North Up"},  // 73
    {32974, "Set South up"},  // 74
    {32975, "Set Zenith up"},  // 75
    {32963, "Show/Hide Rotation Tool"},  // 76
    {32962, "Rotate Field CW"},  // 77
    {32972, "Rotate Field CCW"},  // 78
    {32831, "Pan Up"},  // 79
    {32832, "Pan Down"},  // 80
    {32834, "Pan Left"},  // 81
    {32833, "Pan Right"},  // 82
    {32828, "Zoom In"},  // 83
    {32829, "Mooz"},  // 84
    {32827, "Undo Last Zoom"},  // 85
    {33202, "Go To Field Size 1"},  // 86
    {33203, "Go To Field Size 2"},  // 87
    {33201, "Previous Field Size"},  // 88
    {32977, "Face North"},  // 89
    {32978, "Face South"},  // 90
    {32979, "Face East"},  // 91
    {32980, "Face West"},  // 92
    {33070, "Look Up"},  // 93
    {33006, "Grid on/off"},  // 94
    {33082, "Center Marker on/off"},  // 95
    {33010, "Eyepiece Circle"},  // 96
    {33065, "Clear Eyepiece Circles"},  // 97
    {33012, "Finder Circle"},  // 98
    {33063, "Clear Finder Circle"},  // 99
    {33011, "Telrad Circles"},  // 100
    {33013, "Clear Telrad Circles"},  // 101
    {33172, "CCD Frame"},  // 102
    {33064, "Clear CCD Frame"},  // 103
    {32889, "Display RealSky"},  // 104
    {32888, "RealSky Options Dialog"},  // 105
    {33221, "Show Alternate Plates on/off"},  // 106
    {33062, "Display DSS FITS Image"},  // 107
    {33084, "Clear Image"},  // 108
    {33089, "Image Adjustment Dialog"},  // 109
    {33224, "Scope Options Dialog"},  // 110
    {33220, "Slew Scope"},  // 111
    {33228, "Stop Slew"},  // 112
    {32870, "Sync Scope"},  // 113
    {32869, "Show Scope Field"},  // 114
};

// Catalogue index of each default context-menu slot, in menu order.
constexpr int32_t kDefaultContextMenu[] = {0, 83, 84, 68, 70, 69, 77, 78};

} // namespace

void FillCommandCatalogue()
{
    for (int i = 0; i < kCommandCatalogueSize; ++i) {
        CommandCatalogueEntry& e = g_commandCatalogue[i];
        e.command = kCatalogue[i].command;
        std::memset(e.name, 0, sizeof e.name);
        std::strncpy(e.name, kCatalogue[i].name, sizeof e.name - 1);
        g_commandCatalogueOrder[i] = i;
    }
}

void SetDefaultContextMenu()
{
    for (int32_t& s : g_contextMenuSlots)
        s = -1;
    for (CommandCatalogueEntry& e : g_commandCatalogue)
        e.slot = -1;
    int slot = 0;
    for (int32_t index : kDefaultContextMenu) {
        g_commandCatalogue[index].slot = slot;
        g_contextMenuSlots[slot] = index;
        ++slot;
    }
}

void SetDefaultCommandWindow()
{
    CommandWindowState = CommandWindowStateRecord{};
    for (int32_t& s : g_commandWindowSlots)
        s = -1;
    if (!g_initHooks.hotKeyOfEntry)
        return;
    int next = 0;
    for (int i = 0; i < kHotKeyTableSize && next < kCommandWindowSlots; ++i)
        if (g_initHooks.hotKeyOfEntry(i) >= 0)
            g_commandWindowSlots[next++] = i;
}

int ContextMenuEntryCount()
{
    int n = 0;
    while (n < kContextMenuSlots && g_contextMenuSlots[n] >= 0)
        ++n;
    return n;
}
