// Calls the chart engine makes upward, into parts of the program that are
// built on top of it (the main frame, the chart view, the computer clock).
// The application shell connects them at start-up; tests connect fakes.
// A hook left empty does nothing (or, for the clock, reads the real clock).
#pragma once

#include <cstdint>

// The local date and time of the computer clock, to the second.
struct LocalClockReading {
    int32_t year = 2000;   // four-digit year
    int32_t month = 1;     // 1-12
    int32_t day = 1;       // 1-31
    int32_t hour = 0;      // 0-23
    int32_t minute = 0;    // 0-59
    int32_t second = 0;    // 0-59
};

// Client rectangle of the chart view, pixels.
struct ClientRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct ChartHooksRecord {
    // Sends a command id (for example 33054, refresh the star catalogue
    // buttons) to the main frame, with its lParam.
    void (*sendMainFrameCommand)(int32_t commandId, intptr_t lParam) = nullptr;
    // Writes the chart view's client rectangle; empty means a 0 x 0 view.
    void (*getChartClientRect)(ClientRect* rect) = nullptr;
    // Reads the local computer clock; empty means the real clock.
    void (*readLocalClock)(LocalClockReading* now) = nullptr;
};

extern ChartHooksRecord g_chartHooks;

// Command id that refreshes the star catalogue toolbar buttons.
inline constexpr int32_t kCmdRefreshStarCatalogButtons = 33054;
