// Constellation figures from public sources: conlines.bin, conbound.bin and
// conname.bin.
//
// conlines.bin (735 segments) from d3-celestial's constellations.lines.json,
// which holds 743 segments. The file has room for 735, so the eight pairs of
// consecutive segments whose shared star lies closest to the great circle
// through their outer ends (all within 2 arc minutes) are merged into one
// segment each: every figure keeps its shape, and no segment is dropped.
//
// conbound.bin (4735 points in 128 polylines of fixed lengths) from
// stellarium-data's constellation_boundaries.dat: 782 boundary lines between
// pairs of constellations, J2000, already densified to steps of at most one
// degree along the B1875 parallels and meridians. The lines are chained into
// as few trails as the junctions allow (one per pair of junctions of odd
// degree), trails are split where they cross 0h (with the crossing point
// interpolated, so the culling boxes stay narrow), and the pieces are packed
// into the 128 polylines: a piece longer than a polyline continues in the
// next one from the same point, a shorter one is padded by repeating its last
// point (which draws nothing). The points of each line are thinned (every
// k-th kept, both ends always kept) with the smallest k that fits.
//
// conname.bin from d3-celestial's constellations.json: 89 labels (Serpens
// is labelled on both of its parts); names longer than 16 characters are
// shortened ("Triangulum Australe" becomes "Triangulum Aust.").
#pragma once

#include "source_text.h"
#include "builder.h"
#include "chart/constellation_files.h"

#include <string>
#include <vector>

// One boundary line of the source: J2000 points, right ascension in hours
// and declination in degrees.
struct BoundarySourceLine {
    std::vector<std::pair<double, double>> points;
};

[[nodiscard]] bool ParseStellariumBoundaries(const std::string& text,
                                             std::vector<BoundarySourceLine>* lines,
                                             std::string* message);

// Chains, splits, thins and packs the lines into the fixed polylines. False
// when they cannot be made to fit.
[[nodiscard]] bool PackBoundaryPolylines(const std::vector<BoundarySourceLine>& lines,
                                         BoundaryPoints* points, int* thinning,
                                         std::string* message);

// The stick-figure segments of the lines file, merged down to count.
[[nodiscard]] bool BuildConstellationSegments(const std::string& json, size_t count,
                                              std::vector<ConstellationSegment>* segments,
                                              std::string* message);

// The names and label places of the constellations file, converted through
// text; a name that text refuses leaves its constellation out.
[[nodiscard]] bool BuildConstellationNameRecords(const std::string& json,
                                                 std::vector<ConstellationNameRecord>* names,
                                                 SourceText* text, std::string* message);

BuildStatus BuildConlinesBin(const BuildContext& ctx, std::string* message);
BuildStatus BuildConboundBin(const BuildContext& ctx, std::string* message);
BuildStatus BuildConnameBin(const BuildContext& ctx, std::string* message);
