// The sky-survey image's position on the sky.
#include "chart/sky_image_coords.h"

SkyImageCoordsRecord SkyImageCoords{};
