// Connects the solar system's drawers to the render pass and its start-up
// steps to the initialization.
#pragma once

// Sets the solar-system hooks of g_chartLayerHooks (the drawers and the
// plotted-table resets) and of g_initHooks.
void ConnectSolarSystemLayerHooks();
