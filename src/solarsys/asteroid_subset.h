// Writing a filtered subset of an asteroid element file: the records whose
// a, e and i lie in the chosen ranges, or, with the code filters in use,
// those whose orbit and status codes match a chosen bit. The subset keeps
// the input's layout, record length and line end.
//
// The output goes through the atomic writer: a failure or Cancel leaves any
// earlier file of that name whole, and an output that is the input itself is
// refused, so the file being read is never truncated.
#pragma once

#include <cstdint>
#include <string>

#include "solarsys/asteroid_elements.h"

struct AsteroidSubsetFilter {
    bool useA = true, useE = false, useI = false;   // a range applies
    double aMin = 30.0, aMax = 9999.9;              // au
    double eMin = 0.0, eMax = 1.0;
    double iMin = 0.0, iMax = 90.0;                 // degrees
    bool useCodes = false;                          // the code test replaces the ranges
    uint8_t planetCrosserBits = 0;   // code 1: bit 0 ECAs, 1 Perih < 1.0167 AU, 2 Amors, 3 Mars, 4 Outer Planet
    uint8_t surveyBits = 0;          // code 3: bit 0 PLS, 1 T-2, 2 T-3, 3 UCAS, 4 T-1
    uint8_t criticalBits = 0;        // code 4: bit v - 1 for the values 1 to 7
    uint8_t programBits = 0;         // code 6: bit v - 5 for the values 5 to 10
};

// True when a parsed record belongs to the subset.
bool AsteroidSubsetRecordPasses(const AsteroidElements& elements, const AsteroidSubsetFilter& filter);

// The number of records written, or -1 after the message of a failure
// (input not an element file or unreadable, output the input, output not
// written) or after Cancel (no message; nothing written). Progress and Cancel
// go through g_asteroidRunHooks (asteroid_positions_file.h).
int32_t WriteAsteroidElementSubset(const std::string& input, const std::string& output,
                                   const AsteroidSubsetFilter& filter);
