// RecomputeSolarSystem: after a change of date, time or place, the comets
// and the Sun, Moon and planets are computed again for the chart time, so
// that the topocentric Moon and the rising and setting follow the new site.
#pragma once

// Reads ViewParams.chartJd; runs the solar-system hooks that are connected
// (none connected: nothing happens). Draws nothing: the caller redraws.
void RecomputeSolarSystem();
