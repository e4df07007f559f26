// USNO-A2.0 zone files and USNO text lists.
//
// USNO-A2.0: 24 declination zones of 7.5 degrees numbered from the south
// pole; zone z has the index "zoneNNNN.acc" and the catalogue "zoneNNNN.cat"
// with NNNN = 75 z, in the folder GlobalParams.usnoA2Path.
//   .acc: 96 text lines, line k (from 0) for the RA slice of 15 minutes k:
//         "%f %ld", the slice's RA (unused) and the 1-based record number of
//         its first star in the .cat file.
//   .cat: UsnoA2Record, 12 bytes, BIG-endian, increasing right ascension:
//         offset size type   field
//         0      4    uint32 right ascension, 0.01"  (seconds of time = value / 1500)
//         4      4    uint32 south polar distance, 0.01"
//         8      4    int32  magnitude word: of its absolute value, (a / 1000) mod 1000
//                            is the blue and a mod 1000 the red magnitude, 0.1 mag;
//                            above 300 means none
//
// Text lists saved from the USNO web pages: the second line settles one of
// seven layouts (UsnoTextLayout); a line's length is its text plus one line
// end, LF or CRLF alike.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int32_t kUsnoZoneCount = 24;
inline constexpr int32_t kUsnoRecordBytes = 12;
inline constexpr int32_t kUsnoChunkBytes = 32400;     // 2700 records
inline constexpr int32_t kUsnoSliceCount = 96;
inline constexpr int32_t kUsnoCdMagnitudeCeiling = 300;
inline constexpr int32_t kUsnoListMagnitudeCeiling = 250;

struct UsnoA2Record {
    uint32_t ra = 0;              // 0.01 arc second
    uint32_t polarDistance = 0;   // 0.01 arc second
    int32_t magnitudeWord = 0;
};

UsnoA2Record DecodeUsnoA2Record(const uint8_t* in);
void EncodeUsnoA2Record(const UsnoA2Record& r, uint8_t* out);

// Blue and red magnitudes (0.1 mag) of a magnitude word, from its absolute
// value taken in 64 bits (the word 0x80000000 has no 32-bit absolute value).
void UsnoMagnitudes(int32_t word, int32_t* blue, int32_t* red);

// The magnitude to plot from blue and red (0.1 mag): a value above ceiling
// (or, for text lists, exactly 0) is invalid; both invalid: returns false;
// one invalid: the other; both valid: choice 0 red, 1 blue, else the smaller.
[[nodiscard]] bool ChooseUsnoMagnitude(int32_t blue, int32_t red, int32_t ceiling, bool zeroInvalid,
                                       int32_t choice, int32_t* magnitude);

// Zone of a declination in arc seconds: trunc((dec + 324000) / 27000), 0-23.
int32_t UsnoZoneOfDec(int32_t decArcsec);
// CD-ROM number (1-11) that holds a zone.
int32_t UsnoCdOfZone(int32_t zone);
// "zoneNNNN.acc" / "zoneNNNN.cat" of a zone.
std::string UsnoZoneFileName(int32_t zone, const char* extension);

// Text-list layouts 1-7; 0 while not settled.
struct UsnoTextLayout {
    int32_t layout = 0;
    int32_t posColumn = 0;       // the 27-character RA/Dec field
    int32_t magColumn = 0;
    int32_t magWidth = 0;
    const char* magFormat = "";  // 'f' and 'd' in order, e.g. "fdf"
    bool redFirst = false;       // layout 1: red then blue
};
// The layout the second line marks: 1 (no mark), 6, 7, or 0 when the first
// long enough line must settle it (marks of 2-3 and 4-5); *family 2 or 4
// then says which pair.
int32_t UsnoLayoutOfSecondLine(const std::string& line, int32_t* family);
// Settles layouts 2-5 from a line's length (text + one line end): 0 not yet.
int32_t UsnoLayoutOfLength(int32_t family, size_t length);
UsnoTextLayout UsnoLayoutColumns(int32_t layout);

// One star of a text-list line: RA seconds of time, Dec arc seconds (sign
// from the degrees text, "-00" south), blue and red magnitudes as read.
struct UsnoTextStar {
    double raSeconds = 0.0;
    int32_t decArcsec = 0;
    double blue = 0.0;
    double red = 0.0;
};
[[nodiscard]] bool ParseUsnoTextLine(const std::string& line, const UsnoTextLayout& layout, UsnoTextStar* star);
