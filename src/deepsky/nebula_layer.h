// Nebula outlines (nebulae.bin) and the list of their label places.
//
// Every pass that draws the layer reads nebulae.bin afresh, draws the
// outlines of the nebulae whose deep-sky objects pass the display filters
// (at most 80 per pass) and rebuilds g_nebulaLabels, which the deep-sky label
// drawer and the object picker read. Reads the deep-sky table (g_dsoTable),
// the deep-sky settings of ViewParams, GlobalParams.realSkyHideDsoSymbols,
// printColour and clipboardColourChart, the per-pass image flags and the
// chart's window and projection. Outline pens come from the style entry of
// the type letter ('R' 23, 'S' 8, 'P' 7, 'G' 0, any other 22); filling from
// the fill switch of style entry 86.
#pragma once

#include <cstdint>
#include <cstdio>

#include "deepsky/designation_codec.h"
#include "deepsky/nebula_file.h"

class DeviceContext;

inline constexpr int32_t kNebulaLabelCapacity = 80;
// Label place of a nebula without a label.
inline constexpr int32_t kNoNebulaLabel = -10;

// One entry of the label list (27 bytes in the original layout).
struct NebulaLabelEntry {
    int32_t x = kNoNebulaLabel;   // label place, plot coordinates
    int32_t y = kNoNebulaLabel;
    PackedDesignation designation;
    int16_t centreX = 0;          // centre of the outline's box, saturated to int16
    int16_t centreY = 0;
    int16_t halfWidth = 0;        // half sizes of the box, saturated to int16
    int16_t halfHeight = 0;
    uint32_t identity = 0;        // DsoIdentity
};

extern NebulaLabelEntry g_nebulaLabels[kNebulaLabelCapacity];
extern int32_t g_nebulaLabelCount;

// Draws the outlines of nebulae.bin; a missing file draws nothing. A count or
// header that cannot be read shows "Error reading nebula file header." and
// stops the layer.
void DrawNebulaContours(DeviceContext* dc, int device);

// Draws one outline whose header the caller read. Returns 1 when it counts
// as drawn (a label entry g_nebulaLabels[g_nebulaLabelCount] was written), 0
// when it was culled, its point count is 0, negative or above the vertex
// buffer, or its points cannot be read.
[[nodiscard]] int DrawNebulaContour(DeviceContext* dc, std::FILE* file, const NebulaContourHeader& header,
                                    int device);

// 1 when the deep-sky object of the identity passes the display filters.
int NebulaObjectShown(uint32_t identity);

// Style element of an outline type letter.
int32_t NebulaTypeElement(char outlineType);

// Saturating conversion to the int16 fields of the label list.
int16_t SaturateInt16(int64_t value);

void ResetNebulaLayerDefaults();
