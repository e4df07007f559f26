// Nearest-object picking: for one data-box kind, the plotted entry nearest a
// point of the chart view among the lists the last render pass filled; the
// picker records the entry in the selection globals (objinfo_globals.h), has
// the kind's writer rewrite its box text file and stores the line count in
// g_dataBoxSettings[kind].lineCount.
//
// Every picker takes a point in client pixels of the chart view and returns
// 1 when it found an object and wrote its box, 0 otherwise (the box file and
// the line count then stay as they were).
//
// Radii are whole pixels: R4 = trunc(g_screenScale x 3.9) for stars and
// user data, R8 = trunc(g_screenScale x 7.9) for the solar system and wide
// deep-sky fields.
#pragma once

#include <cstdint>

int32_t StarPickRadius();   // R4
int32_t WidePickRadius();   // R8
// The deep-sky radius: R8 for fields of 6000" or more, else 90" in screen
// pixels, at least R8, then at most trunc(50 / g_screenScale).
int32_t DsoPickRadius();

// The common window search over n points (plot pixels) with radius r around
// (px, py). clamped: the window is cut to the plot and an entry must lie
// strictly inside it; otherwise px - r < x < px + r (likewise y). The nearest
// entry (float distance, strictly smaller than the best so far, which starts
// at 1000) wins, so among equal distances the first. skip(i) true leaves an
// entry out. Returns its index, or -1.
template <typename PointAt, typename Skip>
int32_t NearestInWindow(int32_t count, PointAt pointAt, Skip skip, int32_t px, int32_t py, int32_t r,
                        bool clamped, float* bestDistance);

int32_t PickNearestDso(int32_t x, int32_t y);
int32_t PickNearestStar(int32_t x, int32_t y);
// x, y plot pixels; bestDistance the distance to beat. 1 when an outline of
// g_nebulaLabels contains the point; its object goes to g_plottedDsos[5000].
int32_t PickNebulaOutline(int32_t px, int32_t py, float bestDistance);

// The record number of the catalogue star nearest a point (client pixels),
// with its source (0 Tycho, 1 Hipparcos, 3 Tycho-2), or -1.
// With a faint limit of 7.4 or less, or in GSC mode, the position file
// (tycho_pos.bin or hipp_pos.bin by ViewParams.useHipparcos) is searched:
// the declination zones (clamped to the file's 18) and right-ascension slices
// the search box touches, across 0h when the box crosses it, with distances in
// arc seconds (RA difference x 15 cos Dec). Otherwise the plotted star list.
int32_t FindStarNearPoint(int32_t x, int32_t y, int32_t* source);

// The double, GCVS and NSV pickers (R4, clamped window) read the nearest
// entry's record from wds.bin, gcvs.bin or nsv.bin in the star catalogue
// folder into g_wdsRecord, g_gcvsRecord or g_nsvRecord (star_kind_boxes.h);
// a record that cannot be read is "nothing found". Each needs its layer shown
// and its file present at start-up.
int32_t PickNearestWdsStar(int32_t x, int32_t y);
int32_t PickNearestGcvsStar(int32_t x, int32_t y);
int32_t PickNearestNsvStar(int32_t x, int32_t y);
int32_t PickNearestA2Star(int32_t x, int32_t y);
// R8, unclamped window, one running best over the track points, asteroids,
// comets, the comet trail, the Sun, Moon and planets, the planet trail and
// the planet track points (g_ssPickKind, g_ssPickIndex).
int32_t PickNearestSolarSystemObject(int32_t x, int32_t y);
// The plotted user-data object nearest (x, y) within the star pick radius,
// its line read again from the user's file for the box; 0 when none.
int32_t PickNearestUserDataObject(int32_t x, int32_t y);

// --- implementation of the template ---
#include <cmath>

#include "settings/chart_state.h"

template <typename PointAt, typename Skip>
int32_t NearestInWindow(int32_t count, PointAt pointAt, Skip skip, int32_t px, int32_t py, int32_t r,
                        bool clamped, float* bestDistance)
{
    int32_t xmin = px - r, xmax = px + r, ymin = py - r, ymax = py + r;
    if (clamped) {
        xmin = xmin < 0 ? 0 : xmin;
        ymin = ymin < 0 ? 0 : ymin;
        xmax = xmax > g_chartWidthPx ? g_chartWidthPx : xmax;
        ymax = ymax > g_chartHeightPx ? g_chartHeightPx : ymax;
    }
    int32_t best = -1;
    for (int32_t i = 0; i < count; ++i) {
        int32_t x = 0, y = 0;
        pointAt(i, &x, &y);
        if (x <= xmin || x >= xmax || y <= ymin || y >= ymax)
            continue;
        if (skip(i))
            continue;
        const float dx = static_cast<float>(x - px);
        const float dy = static_cast<float>(y - py);
        const float d = std::sqrt(dx * dx + dy * dy);
        if (d < *bestDistance) {
            *bestDistance = d;
            best = i;
        }
    }
    return best;
}
