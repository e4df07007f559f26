#include "chart/field_navigation.h"

#include <cstdio>

#include "chart/chart_layers.h"
#include "chart/render_pass.h"
#include "settings/chart_state.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "ui/ui_helpers.h"

DmsParseResult ParseDegreesMinutesSeconds(const char* text, float* arcsec)
{
    float parts[3] = {0.0f, 0.0f, 0.0f};
    if (text == nullptr || std::sscanf(text, "%f%f%f", &parts[0], &parts[1], &parts[2]) < 1)
        return kDmsInvalid;
    // Summed in double, as the typed value was always computed in floating
    // point before it was stored as float.
    *arcsec = static_cast<float>(static_cast<double>(parts[0]) * 3600.0 + static_cast<double>(parts[1]) * 60.0
                                 + static_cast<double>(parts[2]));
    return kDmsParsed;
}

bool FieldSizeInRange(float arcsec) { return arcsec >= kMinTypedFieldSize && arcsec <= kMaxTypedFieldSize; }

namespace {

// Brings an angle into [0, 360) the way both conversions finish. Angles
// here never exceed a few turns, so one step either way is not enough only
// for inputs no caller makes; the loop keeps the result in range regardless.
double WrapDegrees(double a)
{
    while (a >= 360.0)
        a -= 360.0;
    while (a < 0.0)
        a += 360.0;
    return a;
}

} // namespace

double DisplayedRotationAngle(int32_t storedDegrees)
{
    double a = storedDegrees;
    if (ChartState.orientationMode == kSouthUp)
        a += 180.0;
    if (ViewParams.orientationOption == 1)
        a += 180.0;
    if (ChartState.mirror != 0)
        a = 360.0 - a;
    if (ChartState.invert != 0)
        a += 180.0;
    return WrapDegrees(a);
}

int32_t StoredRotationAngle(double displayedDegrees)
{
    int32_t a = static_cast<int32_t>(displayedDegrees);
    if (ViewParams.orientationOption == 1)
        a += 180;
    if (ChartState.invert != 0)
        a += 180;
    if (ChartState.mirror != 0)
        a = 360 - a;
    return static_cast<int32_t>(WrapDegrees(a));
}

int32_t ReduceTypedAngle(int32_t degrees)
{
    if (degrees >= 360 || degrees <= -360)
        return degrees % 360;   // C++ keeps the sign of the dividend
    return degrees;
}

void FinishMove(uint32_t steps)
{
    if ((steps & kMoveReadout) != 0) {
        g_readoutRa = g_chartCentreRa;
        g_readoutDec = g_chartCentreDec;
    }
    if ((steps & kMoveScope) != 0) {
        g_chartMovedForScope = 1;
        g_chartCentreRaPrev = g_chartCentreRa;
        g_lastCentreDec = g_chartCentreDec;
    }
    if ((steps & kMoveFieldChanged) != 0)
        ViewParams.fieldChangedFlag = 0;
    if ((steps & kMoveCloseBoxes) != 0)
        CloseInfoWindows();
    if ((steps & kMoveZenithUp) != 0)
        ChartState.zenithUpRecompute = 1;
    if ((steps & kMoveRedraw) != 0)
        RedrawChart();
}
