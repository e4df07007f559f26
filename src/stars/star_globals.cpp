// Globals of the star layer.
#include "stars/star_globals.h"

#include "platform/cancel_probe.h"
#include "stars/star_lists.h"

uint8_t g_readBuffer[kReadBufferBytes];
CatalogueZoneIndex g_zoneIndexBuffer;
int32_t g_fieldBrightestStarMag = kFieldBrightestUnset;
int32_t g_starPlotCount = 0;
int64_t g_starRecordsRead = 0;
StarHooksRecord g_starHooks;
uint32_t g_damagedStarFilesReported = 0;

int32_t PollEscapeKey()
{
    if (g_starHooks.pollEscapeKey != nullptr)
        return g_starHooks.pollEscapeKey() != 0 ? 1 : 0;
    return ProbeForCancel() == kCancelEscape ? 1 : 0;
}

void ResetStarGlobals()
{
    g_zoneIndexBuffer = CatalogueZoneIndex{};
    g_fieldBrightestStarMag = kFieldBrightestUnset;
    g_starPlotCount = 0;
    g_starRecordsRead = 0;
    g_starHooks = StarHooksRecord{};
    g_damagedStarFilesReported = 0;
    ResetStarLists();
}
