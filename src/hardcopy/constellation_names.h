// Full names of the 88 constellations, in the order of kConstellationAbbrevs
// (chart/constell_file.h), for the printed field data.
#pragma once

#include <string>

// The name of constellation index 0-87; empty outside that range.
std::string ConstellationName(int index);
