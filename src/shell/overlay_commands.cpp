#include "shell/overlay_commands.h"

#include <cstdint>

#include "shell/command_registry.h"
#include "shell/overlay_dialogs.h"

namespace {

struct OptionsCommandRow {
    int32_t id;
    void (*run)();   // the dialog, the work after OK and the restore after Cancel
};
constexpr OptionsCommandRow kOverlayOptionsCommands[] = {
    {32840, OnSelectFinder},        // redraws after OK; Cancel has changed nothing
    {32842, OnCcdProperties},       // the dialog stores on OK only; Cancel has changed nothing
    {32861, OnEditTelescopeData},   // restores units, selection and focal lengths on Cancel
};

} // namespace

void RegisterOverlayOptionsCommands(CommandRegistry& registry)
{
    for (const OptionsCommandRow& row : kOverlayOptionsCommands)
        registry.Connect(row.id, row.run);
}
