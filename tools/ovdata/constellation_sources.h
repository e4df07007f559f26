// Constellation data from public sources.
//
// constell.bin: the B1875 boundary table, from stellarium-data's
// data/constellations_spans.dat (357 rows "hh:mm:ss hh:mm:ss dd:mm Abb",
// already sorted by decreasing lower declination, the order the lookup
// needs). Abbreviations are written in the spelling of the lookup's list of
// 88, whatever case the source uses.
#pragma once

#include "builder.h"
#include "chart/constell_file.h"

#include <string>
#include <vector>

// Rows the public table has; the builder refuses any other count.
inline constexpr int kConstellationSpanRows = 357;

// Parses the span table's text. False with a message naming the line on the
// first bad row.
[[nodiscard]] bool ParseConstellationSpans(const std::string& text,
                                           std::vector<ConstellationBoundaryRecord>* records,
                                           std::string* message);

BuildStatus BuildConstellBin(const BuildContext& ctx, std::string* message);
