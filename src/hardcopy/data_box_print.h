// The open data box on a printed page: the first open box of the deep-sky,
// double-star, GCVS, NSV and solar-system kinds, its text file printed in a
// framed block at the page's left margin under the chart's top edge.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DeviceContext;

// The lines of a box file that print: a deep-sky box keeps its first four
// lines, the last line before "RA:" and the lines from "RA:" on; every kind
// stops before the "Alt:" line. skip receives the lines passed over.
std::vector<std::string> PrintedBoxLines(const std::vector<std::string>& lines, bool deepSky, int32_t* skip);

// Kind of the first open data box that prints, or -1.
int32_t FirstPrintedDataBox();

// Measures and draws the kind's box (font 14, colour 144 of device): false
// when its text file is missing.
bool MeasureDataBoxes(DeviceContext* dc, int32_t kind, int device, int32_t* width, int32_t* height);
void DrawDataBoxes(DeviceContext* dc, int32_t kind, int device, int32_t x, int32_t y);
