// The chart state: centre, field, orientation, and the plot geometry and
// projection constants derived from them before every render.
//
// Plain globals, one instance for the whole run, used only on the user-interface
// thread. The settings members are loaded and saved with the view file; the
// derived members are valid only after a successful ComputePlotLayout.
// Sky positions: right ascension float seconds of time (0-86400), declination
// int32 arc seconds (+-324000), equinox J2000.
#pragma once

#include <cstdint>

// Angle factors of every chart computation. kDegToRad is the value as the
// program has always typed it, not the full-precision pi/180: the last digits
// of projected positions and stored values depend on it.
inline constexpr double kDegToRad = 0.017453292519943;
inline constexpr double kArcsecToRad = kDegToRad / 3600.0;   // arc seconds to radians
inline constexpr double kSecTimeToRad = kDegToRad / 240.0;   // seconds of time to radians

// Orientation modes (ChartState.orientationMode).
enum OrientationMode : int32_t {
    kZenithUp = 0,
    kNorthUp = 1,
    kSouthUp = 2,
    kFreeRotation = 3,
};

// Output device index used by every drawer and per-device table.
enum OutputDevice : int32_t {
    kDeviceScreen = 0,
    kDevicePrinter = 1,
    kDeviceClipboard = 2,
};

struct ChartStateRecord {
    float fieldWidth = 180000.0f;    // horizontal extent of the plot, arc seconds
    int32_t orientationMode = kNorthUp;
    int32_t invert = 0;              // 1: chart turned by 180 degrees ("Invert Field")
    int32_t mirror = 0;              // 1: mirrored left to right ("Mirror Field")
    int32_t rotationOn = 0;          // 1 in Zenith Up and Free Rotation
    int32_t zenithUpRecompute = 1;   // 1: compute the Zenith Up angle again at the next layout
    double rotationSin = 0.0;        // sine of the rotation angle
    double rotationCos = 1.0;        // cosine of the rotation angle
    int32_t plotLeft = 0;            // plot rectangle, client pixels of the chart view
    int32_t plotTop = 0;
    int32_t plotRight = 0;
    int32_t plotBottom = 0;
    int32_t readoutBarPosition = 1;  // readout strip: 0 hidden, 1 top, 2 bottom
    int32_t readoutBarHeight = 0;    // pixels, set by the main frame at start-up
    float visibleRaMin = 0.0f;       // RA window, seconds of time; min > max runs through 0h
    float visibleRaMax = 86400.0f;
    int32_t visibleDecMin = -323997; // Dec window, arc seconds, within +-323997
    int32_t visibleDecMax = 323997;
};

extern ChartStateRecord ChartState;

extern float g_chartCentreRa;          // chart centre RA, seconds of time, 0-86400
extern int32_t g_chartCentreDec;       // chart centre Dec, arc seconds
extern float g_chartCentreRaPrev;      // the centre after the last navigation command, seconds of time
extern int32_t g_lastCentreDec;        // its declination, arc seconds (where a new user object starts)
extern int32_t g_chartCentreDecSign;   // -1 when the centre Dec is negative, else +1
extern int32_t g_chartWidthPx;         // plot width W, device units (multiple of 4 on the screen)
extern int32_t g_chartHeightPx;        // plot height H, device units (even on the screen)
extern float g_devicePxPerArcsec[3];   // device units per arc second at the centre, by device
extern double g_projSinCentreDec;      // sine of the centre declination
extern double g_projCosCentreDec;      // cosine of the centre declination
extern double g_projScale;             // stereographic scale R, device units
extern int32_t g_projClipMin;          // accepted x range of the range-tested projection
extern int32_t g_projClipMax;
extern int32_t g_projClipMinY;         // accepted y range (its own, from H/2)
extern int32_t g_projClipMaxY;
extern int32_t g_visiblePole;          // +1 north pole in the window, -1 south, 0 neither
extern int32_t g_fieldSizeClass;       // field-size class 1-8 of the deep-sky drawers
extern int32_t g_starSizeBaseMag;      // 0.1 mag falling into the smallest star-disc class
extern double g_deltaT;                // Terrestrial Time minus UT, days
extern float g_readoutRa;              // position the readout strip shows, seconds of time
extern int32_t g_readoutDec;           // arc seconds
extern int16_t g_recomputeAll;         // rebuild the survey-image bitmap in the next pass

// Moves the chart centre: writes g_chartCentreRa, g_chartCentreDec, the
// sign g_chartCentreDecSign and the copy the readout bar and the telescope
// gotos use (g_chartCentreRaPrev, g_lastCentreDec), so the two can never
// tell different places. A centre that moves (by any command: Locate, a
// survey image, a track, the pan and zoom commands) is also the readout
// position g_readoutRa, g_readoutDec, so the strip shows it at the next
// redraw; the same centre again keeps the place the pointer last gave.
// ra in seconds of time (0..86400), dec in arc seconds. Redraws nothing; the
// caller finishes its own move.
void SetChartCentre(float ra, int32_t dec);

// Puts every chart-engine global back to its start-up value.
void ResetChartStateDefaults();
