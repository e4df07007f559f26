// The sky-survey image subsystem's global state: the image section, the
// kind of the last read. Its position on the sky, `SkyImageCoords`, is
// chart/sky_image_coords.h (included here), which the chart engine reads.
// Used on the user-interface thread only.
#pragma once

#include <cstdint>

#include "chart/sky_image_coords.h"

// The image section on the sky and the view the screen bitmap was built for
// (52 bytes; the print jobs save and restore it as one record).
struct SkyImageGeometryRecord {
    int32_t bitmapWidth = 0;        // chart width in device pixels at the last build (before the printer cap)
    int32_t bitmapHeight = 0;
    double sectionCentreRa = 0.0;   // seconds of time
    double sectionCentreDec = 0.0;  // arc seconds
    float sectionWidth = 0.0f;      // arc seconds
    float sectionHeight = 0.0f;
    float builtFieldSize = 0.0f;    // 0 forces a rebuild
    int32_t builtChartWidth = 0;
    int32_t builtChartHeight = 0;
    float builtCentreRa = 0.0f;
    int32_t builtCentreDec = 0;
};

extern SkyImageGeometryRecord SkyImageGeometry;

// Result of the last FITS read (FitsKind); a DSS image is drawn only when 2.
extern int32_t g_skyImageKind;

// Puts the sky-survey image globals back to their start-up values.
void ResetSkyImageStateDefaults();
