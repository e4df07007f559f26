// Position of the current sky-survey image on the sky.
//
// One instance, `SkyImageCoords`, written by the image readers (FITS and
// RealSky) and read by the chart engine to decide whether the image lies on
// the chart. Sky positions: RA float seconds of time (0-86400), Dec int32 arc
// seconds (+-324000), equinox J2000. Used on the user-interface thread only;
// the images room's ResetSkyImageStateDefaults puts it back.
#pragma once

#include <cstdint>

struct SkyImageCoordsRecord {
    float centreRa = 0.0f;      // image centre RA, seconds of time
    int32_t centreDec = 0;      // image centre Dec, arc seconds
    float minCornerRa = 0.0f;   // RA of one corner, seconds of time
    int32_t minCornerDec = 0;   // Dec of that corner's row, arc seconds
    float maxCornerRa = 0.0f;   // RA of the opposite corner, seconds of time
    int32_t maxCornerDec = 0;   // Dec of the opposite corner's row, arc seconds
};

extern SkyImageCoordsRecord SkyImageCoords;
