// Definitions of the settings subsystem's global records.
#include <cstring>

#include "settings/global_params.h"
#include "settings/view_params.h"

ViewParamsRecord ViewParams{};
GlobalParamsRecord GlobalParams{};

float AsteroidSearchMagLimit()
{
    float v;
    std::memcpy(&v, &GlobalParams.asteroidSearch[9], sizeof v);
    return v;
}

void SetAsteroidSearchMagLimit(float magnitude)
{
    std::memcpy(&GlobalParams.asteroidSearch[9], &magnitude, sizeof magnitude);
}
