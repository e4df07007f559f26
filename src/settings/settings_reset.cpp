#include "settings/settings_reset.h"

#include "platform/message_box.h"
#include "settings/command_catalogue.h"
#include "settings/damaged_file.h"
#include "settings/init_hooks.h"
#include "settings/stored_settings.h"

void ResetSettingsState()
{
    ResetStoredSettings();
    for (CommandCatalogueEntry& e : g_commandCatalogue)
        e = CommandCatalogueEntry{};
    for (int32_t& v : g_commandCatalogueOrder)
        v = 0;
    for (int32_t& v : g_contextMenuSlots)
        v = 0;
    for (int32_t& v : g_commandWindowSlots)
        v = 0;
    CommandWindowState = CommandWindowStateRecord{};
    g_initHooks = InitHooksRecord{};
    ForgetUnreadableFilesTold();
    ClearMessageScript();
}
