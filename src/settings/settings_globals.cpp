// Definitions of the settings subsystem's global records.
#include "settings/global_params.h"
#include "settings/view_params.h"

ViewParamsRecord ViewParams{};
GlobalParamsRecord GlobalParams{};
