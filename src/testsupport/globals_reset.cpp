#include "testsupport/globals_reset.h"

#include "chart/render_pass.h"
#include "chart/star_painters.h"
#include "chart/symbol_painters.h"
#include "deepsky/dso_globals.h"
#include "hardcopy/hardcopy_globals.h"
#include "images/sky_image_state.h"
#include "objinfo/objinfo_globals.h"
#include "platform/atomic_file.h"
#include "platform/ui_metrics.h"
#include "settings/chart_state.h"
#include "settings/custom_colours.h"
#include "settings/global_params.h"
#include "settings/painter_metrics.h"
#include "settings/settings_reset.h"
#include "settings/style_tables.h"
#include "settings/view_params.h"
#include "shell/overlays/overlay_placement.h"
#include "shell/shell_state.h"
#include "solarsys/asteroid_element_file.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/comet_file.h"
#include "solarsys/minor_body_tracks.h"
#include "solarsys/solar_bodies.h"
#include "solarsys/solar_plot_tables.h"
#include "stars/star_globals.h"
#include "ui/shell_hooks.h"

void ResetGlobalsForTest()
{
    ViewParams = ViewParamsRecord{};
    GlobalParams = GlobalParamsRecord{};
    ResetSettingsState();
    ResetUiMetrics();
    ResetStyleTables();
    ResetCustomColours();
    ResetPainterMetrics();
    ResetSymbolPainterDefaults();
    ResetStarPainterDefaults();
    ResetChartStateDefaults();
    ResetChartRenderState();
    ResetSkyImageStateDefaults();
    ResetDeepSkyGlobals();
    g_atomicFileFaults = AtomicFileFaults{};
    ResetSolarSystemState();
    ResetSolarPlotTables();
    ResetCometState();
    ResetMinorBodyTracks();
    ResetAsteroidFileState();
    g_asteroidRunHooks = AsteroidRunHooksRecord{};
    ResetStarGlobals();
    ResetShellState();
    ResetOverlayPlacement();
    g_ccdFrameAngle = 0;
    g_shellHooks = ShellHooksRecord{};
    ResetObjInfoGlobals();
    ResetHardcopyGlobals();
}
