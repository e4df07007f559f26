// Definitions of the sky-survey image subsystem's global state.
#include "images/sky_image_state.h"

SkyImageCoordsRecord SkyImageCoords{};

void ResetSkyImageStateDefaults()
{
    SkyImageCoords = SkyImageCoordsRecord{};
}
