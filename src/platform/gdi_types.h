// Plain value types of the drawing layer that settings files also store:
// pen styles and the font record.
#pragma once

#include <cstdint>

inline constexpr int kFontFaceBytes = 32;   // face name field, NUL included

// GDI pen styles stored in SymbolStyle.penStyle and g_lineStyleTable.
enum PenStyle : int32_t {
    kPenSolid = 0,
    kPenDash = 1,
    kPenDot = 2,
    kPenDashDot = 3,
    kPenDashDotDot = 4,
    kPenNull = 5,     // draws nothing; never stored in a style
    kPenInsideFrame = 6, // solid; on ellipses and rectangles the whole width lies inside the box
};
inline constexpr int32_t kLastStoredPenStyle = kPenDashDotDot;

// One font record of a font file: a LOGFONT in its 8-bit-character form,
// 60 bytes little-endian.
//   offset  width    field
//    0      int32    lfHeight          negative: character height in device pixels
//    4      int32    lfWidth           0: chosen from the height
//    8      int32    lfEscapement      tenths of a degree
//   12      int32    lfOrientation     tenths of a degree
//   16      int32    lfWeight          400 normal, 500 medium, 700 bold
//   20      uint8    lfItalic
//   21      uint8    lfUnderline
//   22      uint8    lfStrikeOut
//   23      uint8    lfCharSet         0 ANSI, 2 symbol
//   24      uint8    lfOutPrecision
//   25      uint8    lfClipPrecision
//   26      uint8    lfQuality
//   27      uint8    lfPitchAndFamily
//   28      char[32] lfFaceName        always NUL-terminated in memory
struct LogFont {
    int32_t lfHeight;
    int32_t lfWidth;
    int32_t lfEscapement;
    int32_t lfOrientation;
    int32_t lfWeight;
    uint8_t lfItalic;
    uint8_t lfUnderline;
    uint8_t lfStrikeOut;
    uint8_t lfCharSet;
    uint8_t lfOutPrecision;
    uint8_t lfClipPrecision;
    uint8_t lfQuality;
    uint8_t lfPitchAndFamily;
    char lfFaceName[kFontFaceBytes];
};

inline constexpr uint8_t kSymbolCharSet = 2;   // lfCharSet of the Greek-letter face

// Makes sure a face name read from a file ends inside its 32 bytes. A name
// that already ends there keeps every byte, so records round-trip.
inline void TerminateFaceName(LogFont& font)
{
    for (char c : font.lfFaceName) {
        if (c == '\0')
            return;
    }
    font.lfFaceName[kFontFaceBytes - 1] = '\0';
}
