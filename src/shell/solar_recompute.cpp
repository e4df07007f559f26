/*
 * Recomputes the planets first, then the comets, each through its own hook, so either can be
 * missing alone.
 */
#include "shell/solar_recompute.h"

#include "settings/view_params.h"
#include "shell/shell_hooks.h"

void RecomputeSolarSystem()
{
    if (g_shellHooks.computePlanetPositions != nullptr)
        g_shellHooks.computePlanetPositions(ViewParams.chartJd, 0);
    if (g_shellHooks.computeCometPositions != nullptr)
        g_shellHooks.computeCometPositions(ViewParams.chartJd, 0, 0);
}
