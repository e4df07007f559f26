/*
 * Connects the overlay commands of the chart view to their handlers. A table pairs each command id
 * with an overlay kind and an action, and one loop registers a handler per row, so another command
 * of this sort needs only another row. When a command is sent, its handler passes the row to
 * RunOverlayCommand, which either erases the last overlay of that kind or starts placing a new
 * one. The three dialog commands take no kind and are registered one by one.
 */
#include "shell/overlays/overlay_view_commands.h"

#include <cstdint>

#include "ui/command_registry.h"
#include "shell/overlays/overlay_dialogs.h"
#include "shell/overlays/overlay_placement.h"

namespace {

// One row per command: what it starts or erases.
enum class OverlayAction { kAddNew, kEraseAllAddNew, kEraseLast };
struct OverlayCommandRow {
    int32_t id;
    OverlayKind kind;
    OverlayAction action;
};
constexpr OverlayCommandRow kOverlayCommands[] = {
    {33124, kOverlayEyepiece, OverlayAction::kAddNew},         // "Add New Circle"
    {33125, kOverlayEyepiece, OverlayAction::kEraseAllAddNew}, // "Erase All / Add New"
    {33127, kOverlayEyepiece, OverlayAction::kEraseLast},      // "Erase Last Circle"
    {32838, kOverlayFinder, OverlayAction::kAddNew},
    {32892, kOverlayFinder, OverlayAction::kEraseAllAddNew},
    {32839, kOverlayFinder, OverlayAction::kEraseLast},
    {33096, kOverlayTelrad, OverlayAction::kAddNew},
    {33097, kOverlayTelrad, OverlayAction::kEraseAllAddNew},
    {33098, kOverlayTelrad, OverlayAction::kEraseLast},
    {33181, kOverlayCcd, OverlayAction::kAddNew},
    {33180, kOverlayCcd, OverlayAction::kEraseAllAddNew},
    {33182, kOverlayCcd, OverlayAction::kEraseLast},
};
constexpr int32_t kCmdSelectEyepiece = 32891;
constexpr int32_t kCmdSetCircleDiameters = 33099;
constexpr int32_t kCmdEditEyepieceData = 33216;

void RunOverlayCommand(const OverlayCommandRow& row)
{
    // Both remaining actions share one call and differ only in its flag: 33096 passes
    // kOverlayTelrad with false, 33097 the same kind with true.
    if (row.action == OverlayAction::kEraseLast) {
        EraseLastOverlay(row.kind);
        return;
    }
    // A refusal has shown its message already.
    (void)StartOverlayCommand(row.kind, row.action == OverlayAction::kEraseAllAddNew);
}

} // namespace

void ConnectOverlayViewCommands(CommandRegistry& registry)
{
    // The handler captures its row by value, so it holds no reference to the loop variable once
    // this function has returned.
    for (const OverlayCommandRow& row : kOverlayCommands)
        registry.Connect(row.id, [row] { RunOverlayCommand(row); });
    registry.Connect(kCmdSelectEyepiece, [] { OnSelectEyepiece(); });
    registry.Connect(kCmdSetCircleDiameters, [] { OnSetCircleDiameters(); });
    registry.Connect(kCmdEditEyepieceData, [] { OnEditEyepieceData(); });
}
