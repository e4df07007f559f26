// Globals of the star layer, in one block; defined in star_globals.cpp and
// put back to their start-up values by ResetStarGlobals(). User-interface
// thread only; the buffers are used by one plotter at a time.
#pragma once

#include <cstdint>

#include "deepsky/zone_index.h"

inline constexpr int32_t kReadBufferBytes = 32400;   // largest chunk of any catalogue reader
inline constexpr int32_t kFieldBrightestUnset = 200; // 20.0 mag: no star accepted yet
inline constexpr int32_t kEscPollInterval = 500;     // stars drawn between two Esc polls

// The shared chunk buffer of the catalogue readers.
extern uint8_t g_readBuffer[kReadBufferBytes];
// The header of the zone-indexed file being read.
extern CatalogueZoneIndex g_zoneIndexBuffer;
// Brightest magnitude (0.1 mag) any field-star plotter accepted since the
// last reset to 200 (the printed star key starts at it).
extern int32_t g_fieldBrightestStarMag;
// Stars drawn in the current field-star plotter call (for the Esc poll).
extern int32_t g_starPlotCount;
// Records the zone walks have read since it was last set to 0 (a measure for
// the benchmarks; nothing in the program reads it).
extern int64_t g_starRecordsRead;

// The catalogue files found damaged and reported in this run, one bit each
// (kDamagedWdsFile, kDamagedGcvsFile, kDamagedNsvFile): a damaged file is
// named once, not at every redraw.
inline constexpr uint32_t kDamagedWdsFile = 1u << 0;
inline constexpr uint32_t kDamagedGcvsFile = 1u << 1;
inline constexpr uint32_t kDamagedNsvFile = 1u << 2;
extern uint32_t g_damagedStarFilesReported;

// A stand-in for the Esc poll, for tests: returns 1 when Esc was pressed.
// Empty (the normal case): the platform's cancel probe answers.
struct StarHooksRecord {
    int32_t (*pollEscapeKey)() = nullptr;
};
extern StarHooksRecord g_starHooks;

// The plotters' Esc poll: 1 when the cancel probe (platform/cancel_probe.h)
// reports Esc. The probe lets waiting events through its guard; other keys
// are not taken for a cancel and reach their window after the pass.
int32_t PollEscapeKey();

void ResetStarGlobals();
