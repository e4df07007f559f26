// Command ids the solar-system dialogs share with the frame: the Solar System
// menu's Show switches and Compute All commands (the frame's handlers tick
// and toggle them; the dialogs tick a Show switch they turn on), and the two
// frame commands the dialogs send up through the chart hooks' main-frame
// command: the solar-system toolbar's refresh and Set Date/Time.
#pragma once

#include <cstdint>

inline constexpr int kCmdShowComets = 32802;
inline constexpr int kCmdShowAsteroids = 32803;
inline constexpr int kCmdShowTracks = 32804;
inline constexpr int kCmdComputeAllComets = 32806;
inline constexpr int kCmdComputeAllAsteroids = 32808;

// The frame's commands the dialogs send (SendSolarFrameCommand, solar_dialogs.h).
inline constexpr int32_t kCmdFrameSetDateTime = 32866;
inline constexpr int32_t kCmdFrameRefreshSolarSystemToolbar = 33159;
