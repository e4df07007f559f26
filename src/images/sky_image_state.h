// Position of the current sky-survey image on the sky.
//
// One instance, `SkyImageCoords`, written by the image readers (FITS and
// RealSky) and read by the chart engine to decide whether the image lies on
// the chart. Sky positions: RA float seconds of time (0-86400), Dec int32 arc
// seconds (+-324000), equinox J2000. Used on the user-interface thread only.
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
