/*
 * Turns the raw bytes and text of USNO star data into numbers, and works out which file, disc and
 * column layout they come from. The binary side is decoding a record, splitting its magnitude word
 * and choosing one magnitude. For a text list, the second line gives a layout or a family, a
 * family is settled by a later line's length, and the resulting columns drive the parsing of each
 * star line. The functions keep no state between calls, so the caller carries family and layout
 * along.
 */
#include "stars/usno_files.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Indexed by zone, so the order matters: zone 0 is on disc 1, zone 11 on disc 10.
constexpr int32_t kCdOfZone[kUsnoZoneCount] = {1, 1, 9, 7, 5, 4, 3, 2, 1, 6, 7, 10, 9, 8, 8, 11, 10, 11, 6, 4, 2, 3, 3, 2};

uint32_t GetBe32(const uint8_t* p)
{
    // The bytes are widened before shifting, since a top byte of 0x80 or more would overflow a
    // signed int.
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

void PutBe32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

bool StartsAt(const std::string& line, size_t column, const char* mark)
{
    // The length test must come first: compare throws when the column lies past the line's end.
    return line.size() >= column + std::strlen(mark) && line.compare(column, std::strlen(mark), mark) == 0;
}

// The text of a field, cut to what the line holds.
std::string Field(const std::string& line, int32_t column, int32_t width)
{
    // substr throws for a start beyond the end, so a short line yields an empty field, which then
    // fails to convert.
    if (static_cast<size_t>(column) >= line.size())
        return "";
    return line.substr(static_cast<size_t>(column), static_cast<size_t>(width));
}

}  // namespace

UsnoA2Record DecodeUsnoA2Record(const uint8_t* in)
{
    return UsnoA2Record{.ra = GetBe32(in), .polarDistance = GetBe32(in + 4),
                        .magnitudeWord = static_cast<int32_t>(GetBe32(in + 8))};
}

void EncodeUsnoA2Record(const UsnoA2Record& r, uint8_t* out)
{
    PutBe32(out, r.ra);
    PutBe32(out + 4, r.polarDistance);
    PutBe32(out + 8, static_cast<uint32_t>(r.magnitudeWord));
}

void UsnoMagnitudes(int32_t word, int32_t* blue, int32_t* red)
{
    // Example: -1183165 gives a = 1183165, so blue is 1183 mod 1000 = 183 and red is 165.
    const int64_t a = std::llabs(static_cast<int64_t>(word));
    *blue = static_cast<int32_t>((a / 1000) % 1000);
    *red = static_cast<int32_t>(a % 1000);
}

// On false *magnitude is left unset. With ceiling 300, blue 350 and red 140 give 140 whatever the
// choice.
bool ChooseUsnoMagnitude(int32_t blue, int32_t red, int32_t ceiling, bool zeroInvalid, int32_t choice,
                         int32_t* magnitude)
{
    const bool blueOk = blue <= ceiling && !(zeroInvalid && blue == 0);
    const bool redOk = red <= ceiling && !(zeroInvalid && red == 0);
    if (!blueOk && !redOk)
        return false;
    if (!blueOk)
        *magnitude = red;
    else if (!redOk)
        *magnitude = blue;
    else if (choice == 0)
        *magnitude = red;
    else if (choice == 1)
        *magnitude = blue;
    else
        *magnitude = blue < red ? blue : red;
    return true;
}

int32_t UsnoZoneOfDec(int32_t decArcsec)
{
    // Dec 0 gives zone 12; the north pole gives 648000 / 27000 = 24, which the clamp brings back
    // to 23.
    const int32_t z = (decArcsec + 324000) / 27000;
    return z < 0 ? 0 : (z >= kUsnoZoneCount ? kUsnoZoneCount - 1 : z);
}

int32_t UsnoCdOfZone(int32_t zone)
{
    return zone >= 0 && zone < kUsnoZoneCount ? kCdOfZone[zone] : 0;
}

std::string UsnoZoneFileName(int32_t zone, const char* extension)
{
    char name[32];
    // Zone 3 gives zone0225, zone 23 gives zone1725.
    std::snprintf(name, sizeof name, "zone%04d.%s", 75 * zone, extension);
    return name;
}

int32_t UsnoLayoutOfSecondLine(const std::string& line, int32_t* family)
{
    *family = 0;
    if (StartsAt(line, 11, "USNOA2")) {
        *family = 2;
        return 0;
    }
    if (StartsAt(line, 11, "USNOB")) {
        *family = 4;
        return 0;
    }
    if (StartsAt(line, 12, "USNOA2"))
        return 6;
    if (StartsAt(line, 12, "USNOB"))
        return 7;
    return 1;
}

int32_t UsnoLayoutOfLength(int32_t family, size_t length)
{
    // The longer layout is tested first, because its lines also pass the shorter limit: 142 is
    // layout 2, 141 is layout 3.
    if (family == 2)
        return length >= 142 ? 2 : (length >= 135 ? 3 : 0);
    if (family == 4)
        return length >= 401 ? 4 : (length >= 275 ? 5 : 0);
    return 0;
}

UsnoTextLayout UsnoLayoutColumns(int32_t layout)
{
    switch (layout) {
    case 1: return {1, 1, 30, 9, "ff", true};
    case 2: return {2, 13, 56, 20, "fdf", false};
    case 3: return {3, 13, 49, 20, "fdf", false};
    case 4: return {4, 13, 128, 49, "fdddfff", false};
    case 5: return {5, 13, 92, 31, "fdddf", false};
    case 6: return {6, 14, 52, 20, "fdf", false};
    case 7: return {7, 14, 99, 31, "fdddf", false};
    // Layout 0 marks the columns as unusable, and ParseUsnoTextLine refuses it.
    default: return {};
    }
}

bool ParseUsnoTextLine(const std::string& line, const UsnoTextLayout& layout, UsnoTextStar* star)
{
    if (layout.layout == 0)
        return false;
    const std::string pos = Field(line, layout.posColumn, 27);
    int h = 0, m = 0, dd = 0, dm = 0, degreesAt = 0;
    float s = 0.0f, ds = 0.0f;
    // %n stores where the degrees text begins and is not counted, hence six conversions.
    if (std::sscanf(pos.c_str(), "%d %d %f %n%d %d %f", &h, &m, &s, &degreesAt, &dd, &dm, &ds) != 6)
        return false;
    // A position out of its ranges is a damaged line, not a star somewhere
    // else; it is skipped like one that does not convert.
    if (h < 0 || h > 23 || m < 0 || m > 59 || !(s >= 0.0f && s < 60.0f) || dd < -90 || dd > 90 || dm < 0 ||
        dm > 59 || !(ds >= 0.0f && ds < 60.0f) || std::abs(dd) * 3600 + dm * 60 + ds > 90.0f * 3600.0f)
        return false;
    // The sign is the degrees text's: "-00 12 30.0" lies south of the equator.
    const bool south = pos.find('-', static_cast<size_t>(degreesAt)) == pos.find_first_not_of(' ', static_cast<size_t>(degreesAt));
    star->raSeconds = h * 3600.0 + m * 60.0 + s;
    // Seconds are rounded before the sign is applied, so both hemispheres round alike: "-00 12
    // 30.0" gives -(720 + 30) = -750.
    star->decArcsec = (south ? -1 : 1) * (std::abs(dd) * 3600 + dm * 60 + static_cast<int32_t>(std::trunc(ds + 0.5)));
    // The magnitude field: every value of the format must convert.
    const std::string mag = Field(line, layout.magColumn, layout.magWidth);
    const char* p = mag.c_str();
    double first = 0.0, last = 0.0;
    bool haveFirst = false;
    // Each value starts where the previous one ended. Only the first and last 'f' are kept; 'd'
    // values are just stepped over, so "12.3 4 11.8" under "fdf" gives 12.3 and 11.8.
    for (const char* f = layout.magFormat; *f != '\0'; ++f) {
        char* end = nullptr;
        const double v = *f == 'f' ? std::strtod(p, &end) : static_cast<double>(std::strtol(p, &end, 10));
        if (end == p || !std::isfinite(v))
            return false;
        p = end;
        if (*f == 'f') {
            if (!haveFirst)
                first = v;
            haveFirst = true;
            last = v;
        }
    }
    star->blue = layout.redFirst ? last : first;
    star->red = layout.redFirst ? first : last;
    return true;
}
