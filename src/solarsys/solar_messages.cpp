// The one pending message of a solar-system computation.
#include "solarsys/solar_messages.h"

#include <string>

SolarSysHooksRecord g_solarSysHooks{};

namespace {
std::string g_pendingMessage;
}  // namespace

void NoteSolarMessage(const char* text)
{
    if (g_pendingMessage.empty() && text != nullptr)
        g_pendingMessage = text;
}

const char* PendingSolarMessage()
{
    return g_pendingMessage.c_str();
}

void ShowPendingSolarMessage()
{
    if (g_pendingMessage.empty())
        return;
    const std::string text = g_pendingMessage;
    g_pendingMessage.clear();
    if (g_solarSysHooks.showMessage != nullptr)
        g_solarSysHooks.showMessage(text.c_str());
}
