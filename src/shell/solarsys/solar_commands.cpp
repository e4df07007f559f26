// Show Comets / Asteroids / Tracks and the two Compute All commands.
#include "shell/solarsys/solar_commands.h"

#include <cstdint>

#include "chart/render_pass.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/document_commands.h"
#include "shell/main_frame.h"
#include "solarsys/asteroid_positions_file.h"
#include "solarsys/comet_file.h"
#include "solarsys/solar_bodies.h"
#include "ui/ui_helpers.h"

// The frame commands the solar-system dialogs send up are the frame's own.
static_assert(kCmdFrameSetDateTime == kCmdSetDateTime);
static_assert(kCmdFrameRefreshSolarSystemToolbar == kCmdRefreshSolarSystem);

namespace {

constexpr uint32_t kDonePopupMs = 500;
constexpr double kChartTime = -1.0;   // the computations' "current Julian date"

void Toggle(int16_t* flag, int command, CMainFrame* frame)
{
    *flag = *flag != 0 ? 0 : 1;
    CheckMainMenuItem(command, *flag);
    if (frame != nullptr)
        frame->OnRefreshSolarSystemToolbar();
}

}  // namespace

void ConnectSolarSystemCommands(CommandRegistry& r, CMainFrame* frame)
{
    r.Connect(kCmdShowComets, [frame] {
        Toggle(&ViewParams.ssShowComets, kCmdShowComets, frame);
        // Comets are computed at start-up only while they are shown.
        if (ViewParams.ssShowComets != 0 && g_cometTable.empty())
            ComputeCometPositions(kChartTime, 0, 0);
        RedrawChart();
    });
    r.Connect(kCmdShowAsteroids, [frame] {
        Toggle(&ViewParams.ssShowAsteroids, kCmdShowAsteroids, frame);
        RedrawChart();
    });
    r.Connect(kCmdShowTracks, [frame] {
        Toggle(&ViewParams.showTracks, kCmdShowTracks, frame);
        RedrawChart();
    });
    r.Connect(kCmdComputeAllComets, [frame] {
        ComputePlanetPositions(kChartTime, 0, 0);
        ComputeCometPositions(kChartTime, ViewParams.ssShowComets != 0 ? 1 : 0, 0);
        ShowTimedPopup(frame, "Done.", kDonePopupMs, 0, 0);
        RedrawChart();
    });
    r.Connect(kCmdComputeAllAsteroids, [] {
        (void)ComputeAsteroidPositionsFile(-1, kChartTime);
        RedrawChart();
    });
}
