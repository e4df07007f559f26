// align.lis: the stars offered for the two-star alignment of an encoder
// box, one a line: the name in columns 1-29, then RA hours, minutes,
// seconds (tenths) and Dec degrees (signed), minutes, seconds, J2000.
#pragma once

#include <string>
#include <vector>

#include "builder.h"
#include "star_sources.h"

inline constexpr char kAlignListFile[] = "align.lis";
// The stars listed: named stars of this magnitude or brighter.
inline constexpr double kAlignListMagnitudeLimit = 2.5;

// One line (Windows-1252 name, at most 29 characters kept), without its end.
std::string FormatAlignListLine(const std::string& name, double raDeg, double decDeg);

// The lines for the named stars of a catalogue, brightest named stars only,
// in alphabetical order of their names.
std::vector<std::string> AlignListLines(const std::vector<SourceStar>& stars,
                                        const std::vector<std::pair<int32_t, std::string>>& names1252);

// Builds align.lis from stars.14.json and the western star names.
[[nodiscard]] BuildStatus BuildAlignList(const BuildContext& ctx, std::string* message);
