#include "testsupport/globals_reset.h"

#include "chart/chart_state.h"
#include "images/sky_image_state.h"
#include "settings/global_params.h"
#include "settings/view_params.h"

void ResetGlobalsForTest()
{
    ViewParams = ViewParamsRecord{};
    GlobalParams = GlobalParamsRecord{};
    ResetChartStateDefaults();
    ResetSkyImageStateDefaults();
}
