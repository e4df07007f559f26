// Definitions of the chart engine's global state.
#include "settings/chart_hooks.h"
#include "settings/chart_state.h"

ChartStateRecord ChartState{};

// The start centre is 19h (19 x 3600 s) and +34 degrees (34 x 3600 arc seconds).
// ResetChartStateDefaults repeats these start values, so a change here has to be made there too.
float g_chartCentreRa = 68400.0f;
int32_t g_chartCentreDec = 122400;
float g_chartCentreRaPrev = 68400.0f;
int32_t g_lastCentreDec = 122400;
int32_t g_chartCentreDecSign = 1;
int32_t g_chartWidthPx = 0;
int32_t g_chartHeightPx = 0;
float g_devicePxPerArcsec[3] = {0.0f, 0.0f, 0.0f};
// Placeholders until the first layout: sine 0 and cosine 1 belong to declination 0, not to the
// start centre.
double g_projSinCentreDec = 0.0;
double g_projCosCentreDec = 1.0;
double g_projScale = 0.0;
int32_t g_projClipMin = -16383;
int32_t g_projClipMax = 16383;
int32_t g_projClipMinY = -16383;
int32_t g_projClipMaxY = 16383;
int32_t g_visiblePole = 0;
int32_t g_fieldSizeClass = 1;
int32_t g_starSizeBaseMag = 74;
double g_deltaT = 0.0;
float g_readoutRa = 0.0f;
int32_t g_readoutDec = 0;
int16_t g_recomputeAll = 0;

ChartHooksRecord g_chartHooks{};

void SetChartCentre(float ra, int32_t dec)
{
    // Compared before the old centre is overwritten below; afterwards the values would match and
    // the readout would not follow a move.
    if (ra != g_chartCentreRa || dec != g_chartCentreDec) {
        g_readoutRa = ra;
        g_readoutDec = dec;
    }
    g_chartCentreRa = ra;
    g_chartCentreDec = dec;
    // Declination 0 counts as positive, so the sign is never 0.
    g_chartCentreDecSign = dec < 0 ? -1 : 1;
    g_chartCentreRaPrev = ra;
    g_lastCentreDec = dec;
}

void ResetChartStateDefaults()
{
    ChartState = ChartStateRecord{};
    g_chartCentreRa = 68400.0f;
    g_chartCentreDec = 122400;
    g_chartCentreRaPrev = 68400.0f;
    g_lastCentreDec = 122400;
    g_chartCentreDecSign = 1;
    g_chartWidthPx = 0;
    g_chartHeightPx = 0;
    for (float& v : g_devicePxPerArcsec)
        v = 0.0f;
    g_projSinCentreDec = 0.0;
    g_projCosCentreDec = 1.0;
    g_projScale = 0.0;
    g_projClipMin = -16383;
    g_projClipMax = 16383;
    g_projClipMinY = -16383;
    g_projClipMaxY = 16383;
    g_visiblePole = 0;
    g_fieldSizeClass = 1;
    g_starSizeBaseMag = 74;
    g_deltaT = 0.0;
    g_readoutRa = 0.0f;
    g_readoutDec = 0;
    g_recomputeAll = 0;
    // Connected hooks are dropped as well, so connect them after a reset, not before.
    g_chartHooks = ChartHooksRecord{};
}
