/*
 * Defines the record of function pointers through which the shell calls its subsystems, and
 * reports which of them are still null. The pointers all start as null and are filled in at
 * start-up; the report reads the record as it stands at the moment of the call, so asking before
 * the hooks are connected lists them all. Nothing is called through the pointers here, they are
 * just compared with null.
 */
#include "ui/shell_hooks.h"

ShellHooksRecord g_shellHooks;

std::vector<std::string> UnconnectedShellHooks()
{
    // Stays empty when each hook below is set, so a caller can test for a complete connection with
    // empty().
    std::vector<std::string> names;
    const ShellHooksRecord& h = g_shellHooks;
    // Takes the result of the comparison, not the hook, because the hooks have many different
    // function types and no single parameter type would fit them without a cast or a template.
    auto note = [&names](bool empty, const char* name) {
        if (empty)
            names.emplace_back(name);
    };
    // The names are written by hand beside the fields, so a hook added to ShellHooksRecord needs a
    // line here too; without one it would go unreported while null. The result follows the order
    // of these lines, which puts the settings dialogs before the solar system, unlike the record.
    note(h.runDirectoryPathsDialog == nullptr, "runDirectoryPathsDialog");
    note(h.loadDsoDataTable == nullptr, "loadDsoDataTable");
    note(h.loadConstellationData == nullptr, "loadConstellationData");
    note(h.scanUserDataDefinitions == nullptr, "scanUserDataDefinitions");
    note(h.importUserDataFiles == nullptr, "importUserDataFiles");
    note(h.loadHotKeys == nullptr, "loadHotKeys");
    note(h.formatAnimationStepText == nullptr, "formatAnimationStepText");
    note(h.writeHotKeyFile == nullptr, "writeHotKeyFile");
    note(h.writeContextMenuFile == nullptr, "writeContextMenuFile");
    note(h.writeCommandWindowFile == nullptr, "writeCommandWindowFile");
    note(h.saveTracksFile == nullptr, "saveTracksFile");
    note(h.freeChartTables == nullptr, "freeChartTables");
    note(h.dbUtilWindowRect == nullptr, "dbUtilWindowRect");
    note(h.destroyDbUtilWindow == nullptr, "destroyDbUtilWindow");
    note(h.writeWindowParams == nullptr, "writeWindowParams");
    note(h.destroyFloatingWindows == nullptr, "destroyFloatingWindows");
    note(h.closeDataBoxes == nullptr, "closeDataBoxes");
    note(h.showDataBox == nullptr, "showDataBox");
    note(h.overlayPlacing == nullptr, "overlayPlacing");
    note(h.overlayLeftDown == nullptr, "overlayLeftDown");
    note(h.overlayLeftUp == nullptr, "overlayLeftUp");
    note(h.overlayMouseMove == nullptr, "overlayMouseMove");
    note(h.overlayRightDown == nullptr, "overlayRightDown");
    note(h.overlayRightUp == nullptr, "overlayRightUp");
    note(h.overlayKey == nullptr, "overlayKey");
    note(h.overlayPaintBand == nullptr, "overlayPaintBand");
    note(h.confirmZoomField == nullptr, "confirmZoomField");
    note(h.runConstellationsDialog == nullptr, "runConstellationsDialog");
    note(h.runGridCoordinatesDialog == nullptr, "runGridCoordinatesDialog");
    note(h.runSymbolsDialog == nullptr, "runSymbolsDialog");
    note(h.runTextFontsDialog == nullptr, "runTextFontsDialog");
    note(h.runSelectEpochDialog == nullptr, "runSelectEpochDialog");
    note(h.destroyStarLegendWindow == nullptr, "destroyStarLegendWindow");
    note(h.destroyDsoLegendWindow == nullptr, "destroyDsoLegendWindow");
    note(h.setObjectListObservingMode == nullptr, "setObjectListObservingMode");
    note(h.computePlanetPositions == nullptr, "computePlanetPositions");
    note(h.computeCometPositions == nullptr, "computeCometPositions");
    note(h.recomputeLoadedAsteroids == nullptr, "recomputeLoadedAsteroids");
    note(h.lockedObjectPosition == nullptr, "lockedObjectPosition");
    note(h.scopeLinked == nullptr, "scopeLinked");
    note(h.scopePollWanted == nullptr, "scopePollWanted");
    note(h.scopePollLastTick == nullptr, "scopePollLastTick");
    note(h.scopePollIntervalMs == nullptr, "scopePollIntervalMs");
    note(h.stepScopePoll == nullptr, "stepScopePoll");
    note(h.scopePollFailures == nullptr, "scopePollFailures");
    note(h.showTerminatingLinkDialog == nullptr, "showTerminatingLinkDialog");
    note(h.closeScopeLink == nullptr, "closeScopeLink");
    note(h.setGotoTarget == nullptr, "setGotoTarget");
    note(h.showContextMenu == nullptr, "showContextMenu");
    return names;
}

