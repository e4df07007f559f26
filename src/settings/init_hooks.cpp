// The initialization hooks record and its report of unconnected hooks.
#include "settings/init_hooks.h"

InitHooksRecord g_initHooks{};

std::vector<std::string> UnconnectedInitHooks()
{
    const InitHooksRecord& h = g_initHooks;
    const struct {
        bool connected;
        const char* name;
    } hooks[] = {
        {h.hotKeyOfEntry != nullptr, "hotKeyOfEntry"},
        {h.readContextMenuFile != nullptr, "readContextMenuFile"},
        {h.writeContextMenuFile != nullptr, "writeContextMenuFile"},
        {h.readCommandWindowFile != nullptr, "readCommandWindowFile"},
        {h.writeCommandWindowFile != nullptr, "writeCommandWindowFile"},
        {h.setTransientDefaults != nullptr, "setTransientDefaults"},
        {h.resetTransientChartState != nullptr, "resetTransientChartState"},
        {h.resetImageAndScopeState != nullptr, "resetImageAndScopeState"},
        {h.resetWindowsAndLists != nullptr, "resetWindowsAndLists"},
        {h.clearPlottedStarLists != nullptr, "clearPlottedStarLists"},
        {h.dropPaintCache != nullptr, "dropPaintCache"},
        {h.clearUndoZoom != nullptr, "clearUndoZoom"},
        {h.setNightToolbarOffsets != nullptr, "setNightToolbarOffsets"},
        {h.loadDesignationTables != nullptr, "loadDesignationTables"},
        {h.loadAuxDsoTable != nullptr, "loadAuxDsoTable"},
        {h.identifyAsteroidElementFile != nullptr, "identifyAsteroidElementFile"},
        {h.computeCometPositions != nullptr, "computeCometPositions"},
        {h.computePlanetPositions != nullptr, "computePlanetPositions"},
        {h.applyCatalogueFilter != nullptr, "applyCatalogueFilter"},
        {h.updateDsoDrawnFlags != nullptr, "updateDsoDrawnFlags"},
        {h.updateDsoLabelFlags != nullptr, "updateDsoLabelFlags"},
        {h.checkMenuItem != nullptr, "checkMenuItem"},
        {h.enableMenuItem != nullptr, "enableMenuItem"},
        {h.setMenuItemText != nullptr, "setMenuItemText"},
        {h.loadMacDataTable != nullptr, "loadMacDataTable"},
    };
    std::vector<std::string> names;
    for (const auto& hook : hooks)
        if (!hook.connected)
            names.push_back(hook.name);
    return names;
}
