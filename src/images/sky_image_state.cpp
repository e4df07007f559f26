// Definitions of the sky-survey image subsystem's global state.
#include "images/sky_image_state.h"

#include "images/fits_image.h"

SkyImageGeometryRecord SkyImageGeometry{};
int32_t g_skyImageKind = 0;

void ResetSkyImageStateDefaults()
{
    SkyImageCoords = SkyImageCoordsRecord{};
    SkyImageGeometry = SkyImageGeometryRecord{};
    g_skyImageKind = 0;
    PlateSolution = PlateSolutionRecord{};
    SkyImageFrame = SkyImageFrameRecord{};
    g_skyImagePixels.clear();
    // clear() alone keeps the vector's capacity; this asks for the pixel memory itself to be given
    // back, though the standard makes the request non-binding.
    g_skyImagePixels.shrink_to_fit();
}
