// Puts the settings subsystem's own globals back to their start-up values:
// the stored settings, the command catalogue and slots,
// g_initHooks (all hooks empty) and the message-box script.
#pragma once

void ResetSettingsState();
