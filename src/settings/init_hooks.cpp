// The initialization hooks record and its report of unconnected hooks.
#include "settings/init_hooks.h"

#include <cstring>
#include <iterator>

// Value initialization leaves the function pointers null and the reset lists empty, so a hook
// counts as unconnected until its subsystem sets it.
InitHooksRecord g_initHooks{};

// Owners are matched by text, so two different pointers to "chart" are one owner. A replaced reset
// keeps its old place in the run order. The list stores the owner pointer itself and not a copy of
// the text, so the string must outlive the list.
void AddInitReset(InitResetList* list, const char* owner, void (*reset)())
{
    for (InitReset& entry : *list) {
        if (std::strcmp(entry.owner, owner) == 0) {
            entry.reset = reset;
            return;
        }
    }
    list->push_back(InitReset{owner, reset});
}

// An entry with a null reset is skipped. A reset must not add an owner to the list being run,
// because growing the vector would invalidate this loop.
void RunInitResets(const InitResetList& list)
{
    for (const InitReset& entry : list)
        if (entry.reset != nullptr)
            entry.reset();
}

namespace {

// An owner registered with a null reset counts as missing, in line with RunInitResets, which would
// do nothing for it.
bool HasOwner(const InitResetList& list, const char* owner)
{
    for (const InitReset& entry : list)
        if (entry.reset != nullptr && std::strcmp(entry.owner, owner) == 0)
            return true;
    return false;
}

// Appends one name per missing owner, such as "setTransientDefaults (telescope)".
void NameMissingOwners(const InitResetList& list, const char* step, const char* const* owners, size_t count,
                       std::vector<std::string>* names)
{
    for (size_t i = 0; i < count; ++i)
        if (!HasOwner(list, owners[i]))
            names->push_back(std::string(step) + " (" + owners[i] + ")");
}

} // namespace

std::vector<std::string> UnconnectedInitHooks()
{
    // The table is kept by hand: a hook added to the record must get a row here too, or it will
    // never be reported when empty.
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
        {h.loadMoonSeries != nullptr, "loadMoonSeries"},
        {h.resetWindowsAndLists != nullptr, "resetWindowsAndLists"},
        {h.clearMinorBodyTracks != nullptr, "clearMinorBodyTracks"},
        {h.loadMinorBodyTracks != nullptr, "loadMinorBodyTracks"},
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
    // The shared steps are checked against the fixed owner arrays. A reset added under a name
    // outside those arrays still runs but is not looked at here, so a new owner has to be added to
    // its array as well.
    NameMissingOwners(h.setTransientDefaults, "setTransientDefaults", kTransientDefaultOwners,
                      std::size(kTransientDefaultOwners), &names);
    NameMissingOwners(h.resetTransientChartState, "resetTransientChartState", kTransientChartOwners,
                      std::size(kTransientChartOwners), &names);
    NameMissingOwners(h.resetImageAndScopeState, "resetImageAndScopeState", kImageAndScopeOwners,
                      std::size(kImageAndScopeOwners), &names);
    return names;
}
