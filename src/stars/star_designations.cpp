// Constellation abbreviations, Bayer letter characters, GSC class names.
#include "stars/star_designations.h"

#include <cctype>

#include "chart/constell_file.h"

namespace {

// Symbol-font letters of the Greek alphabet in order, alpha first.
constexpr char kSymbolGreek[kBayerLetterCount + 1] = "abgdezhqiklmnxoprstufcyw";

constexpr const char* kGscClassNames[8] = {
    "STAR", "GALAXY", "BLEND", "NONSTAR", "ARTIFACT", "NONEXISTENT", "UNKNOWN", "UNKNOWN",
};

}  // namespace

int32_t ConvertConstellationAbbrev(int32_t* number, char* text, int32_t mode)
{
    if (mode == kAbbrevNumberToText) {
        // The number comes from a byte of a catalogue file: a damaged file
        // must not index past the table.
        if (*number < 1 || *number > kConstellationCount)
            return 0;
        const char* entry = kConstellationAbbrevs[*number - 1];
        for (int i = 0; i < 3; ++i)
            text[i] = entry[i];
        return 1;
    }
    for (int32_t k = 0; k < kConstellationCount; ++k) {
        const char* entry = kConstellationAbbrevs[k];
        bool same = true;
        for (int i = 0; i < 3 && same; ++i)
            same = text[i] == static_cast<char>(std::toupper(static_cast<unsigned char>(entry[i])));
        if (same) {
            for (int i = 0; i < 3; ++i)
                text[i] = entry[i];
            *number = k;
            return 1;
        }
    }
    return 0;
}

void GreekLetterChar(uint8_t code, char* out)
{
    if (code >= 1 && code <= kBayerLetterCount)
        *out = kSymbolGreek[code - 1];
}

const char* GscClassName(uint8_t classByte)
{
    return kGscClassNames[classByte & 0x07];
}
