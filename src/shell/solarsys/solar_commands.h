// The Solar System menu's display and computation commands that work on the
// chart layer: Show Comets, Show Asteroids, Show Tracks, Compute All Comet
// Positions and Compute All Asteroid Positions.
#pragma once

class CMainFrame;
class CommandRegistry;

inline constexpr int kCmdShowComets = 32802;
inline constexpr int kCmdShowAsteroids = 32803;
inline constexpr int kCmdShowTracks = 32804;
inline constexpr int kCmdComputeAllComets = 32806;
inline constexpr int kCmdComputeAllAsteroids = 32808;

// Connects the commands above to their handlers.
void ConnectSolarSystemCommands(CommandRegistry& registry, CMainFrame* frame);
