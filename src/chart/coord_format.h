// Coordinate text formats: right ascension and declination as text in the
// three notations of the "Coordinate Formats" dialog, and the splitters into
// sexagesimal parts for callers that build their own text.
//
// Units: right ascension int32 in 0.01 s of time (0 to 8639999); declination
// int32 in 0.1 arc second (-3240000 to +3240000). Callers holding float seconds
// of time convert with rounding, ra = truncate(seconds * 100 + 0.5); arc seconds
// are multiplied by 10. Texts are Windows-1252 bytes, NUL-terminated.
#pragma once

#include <cstdint>

// Size every text buffer given to FormatRaDecText must have, bytes. The caller
// place counts give at most 15 characters; the formatter never writes more
// than this many bytes, NUL included, whatever the place counts.
inline constexpr int32_t kCoordTextBytes = 32;

// Largest place count honoured; larger counts are treated as this one, and
// negative counts as 0.
inline constexpr int32_t kMaxCoordPlaces = 12;

// Right ascension notations (ViewParams.coordinateFormat).
enum RaNotation : int32_t {
    kRaHoursMinutesSeconds = 0,   // "hh  mm  ss.s"
    kRaHoursMinutes = 1,          // "hh  mm.mm"
    kRaDecimalHours = 2,          // "hh.hhhhhhh"
};

// Declination notations (ViewParams.decFormat).
enum DecNotation : int32_t {
    kDecDegreesMinutesSeconds = 0,   // "dd  mm  ss"
    kDecDegreesMinutes = 1,          // "dd  mm.mm"
    kDecDecimalDegrees = 2,          // "dd.ddddddd"
};

// Degree characters (degreeMark). Any other value writes the letter 'd'.
enum DegreeMark : int32_t {
    kDegreeMarkWindows = 0,   // byte 176 (0xB0), the Windows-1252 degree sign
    kDegreeMarkOem = 1,       // byte 248 (0xF8), the OEM code page degree sign
};

// Writes ra as text into raText and dec into decText, each NUL-terminated and
// at most kCoordTextBytes bytes long; both buffers must hold kCoordTextBytes
// bytes. A null buffer is skipped. Reads no globals: the caller passes the
// notations (usually ViewParams.coordinateFormat and ViewParams.decFormat).
//
// raFormat, decFormat: notations as above; any other value (3 and up, or
//   negative) is taken as notation 0.
// The six place counts are the decimals of the last field of each notation:
//   decimal hours, decimal minutes of time, seconds of time, decimal degrees,
//   decimal arc minutes, arc seconds. The last field is zero-padded to a width
//   of places + 2, plus 1 when places > 0 (2 places: "05.25", 0 places: "05").
// degreeMark: a DegreeMark value.
// withUnits: non-zero writes the unit letters h, m, s, the degree character,
//   ' and " (decimal hours always carry h; degrees and decimal minutes always
//   carry the degree character).
//
// A last field that would print as 60 after rounding is printed as 0 and
// carried into the next unit; hours reaching 24 wrap to 0, decimal hours
// included ("24.00000h" is printed as "00.00000h"). ra is taken modulo one day
// first, so 8640000 (24 h) reads as 0 h. The declination sign is '-' for
// dec < 0 and '+' otherwise, from dec itself, not from the rounded text.
void FormatRaDecText(int ra, int dec, char* raText, char* decText, int raFormat,
                     int decFormat, int raHoursPlaces, int raMinutesPlaces,
                     int raSecondsPlaces, int decDegreesPlaces, int decMinutesPlaces,
                     int decSecondsPlaces, int degreeMark, int withUnits);

// Splits ra (0.01 s of time, ra >= 0) into hours = ra / 360000,
// minutes = (ra mod 360000) / 6000, and seconds = the remainder / 100 as a
// float (exact hundredths, below 60). No carry is needed and no wrap is done:
// ra = 8640000 gives 24 h, as a filter's upper limit wants.
void SplitRa(int ra, int* hours, int* minutes, float* seconds);

// Splits |dec| (0.1 arc second; the sign is the caller's business) into
// degrees = |dec| / 36000, minutes = (|dec| mod 36000) / 600, and whole
// seconds = ((|dec| mod 600) + 5) / 10, rounded half up. Seconds of 60 become
// 0 with minutes + 1; minutes of 60 then become 0 with degrees + 1.
void SplitDec(int dec, int* degrees, int* minutes, int* seconds);
