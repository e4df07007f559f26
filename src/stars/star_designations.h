// Star designations: the constellation abbreviation table of the variable-star
// files, the Bayer letter characters and the GSC object class names.
#pragma once

#include <cstdint>

inline constexpr uint8_t kBayerLetterCount = 24;   // alpha (1) to omega (24)

enum ConstellationAbbrevMode : int32_t {
    kAbbrevNumberToText = 0,   // any other value converts text to number
};

// Converts between a constellation number and its abbreviation (the table
// kConstellationAbbrevs of chart/constell_file.h, "And" first, "Vul" last).
// Mode 0: *number is 1 to 88 ("And" is 1); the entry's three letters are
//   written to text[0..2] without a terminator; returns 1. A number outside
//   1-88 (a damaged file byte) writes nothing and returns 0.
// Other modes: text[0..2], which must be upper case ("UMA"), is compared with
//   the upper-case form of each entry in table order; at the first match the
//   entry's own spelling ("UMa") is written over text[0..2], *number receives
//   the entry's 0-based position ("And" is 0) and the result is 1. No match:
//   0, nothing written.
[[nodiscard]] int32_t ConvertConstellationAbbrev(int32_t* number, char* text, int32_t mode);

// Writes the Symbol-font character of Bayer letter code 1-24 (alpha "a" ...
// omega "w") to *out; any other code leaves *out unchanged.
void GreekLetterChar(uint8_t code, char* out);

// Name of a GSC object class (bits 0-2 of the class byte): "STAR", "GALAXY",
// "BLEND", "NONSTAR", "ARTIFACT", "NONEXISTENT"; classes 6 and 7, which the
// catalogue does not use, are "UNKNOWN" rather than a read past the table.
const char* GscClassName(uint8_t classByte);
