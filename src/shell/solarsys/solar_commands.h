// The Solar System menu's display and computation commands that work on the
// chart layer: Show Comets, Show Asteroids, Show Tracks, Compute All Comet
// Positions and Compute All Asteroid Positions.
#pragma once

#include "solarsys/solar_command_ids.h"   // the command ids, shared with the solar-system dialogs

class CMainFrame;
class CommandRegistry;

// Connects the commands above to their handlers.
void ConnectSolarSystemCommands(CommandRegistry& registry, CMainFrame* frame);
