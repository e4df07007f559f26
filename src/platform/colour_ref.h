// The colour value every settings file and drawer of the program uses.
//
// A colour is a 32-bit value 0xFFBBGGRR: red in the low byte, then green and
// blue; the top byte is the palette flag (0x02 "palette-relative", 0x00 plain),
// which carries no colour and is kept only so that stored values round-trip.
#pragma once

#include <cstdint>

using COLORREF = uint32_t;

inline constexpr COLORREF kPaletteFlag = 0x02000000u;

// Palette-relative colour from red, green and blue (0-255 each).
constexpr COLORREF PaletteRgb(uint32_t red, uint32_t green, uint32_t blue)
{
    return kPaletteFlag | (blue & 0xFFu) << 16 | (green & 0xFFu) << 8 | (red & 0xFFu);
}

constexpr uint32_t ColourRed(COLORREF c) { return c & 0xFFu; }
constexpr uint32_t ColourGreen(COLORREF c) { return (c >> 8) & 0xFFu; }
constexpr uint32_t ColourBlue(COLORREF c) { return (c >> 16) & 0xFFu; }

inline constexpr COLORREF kPaletteBlack = PaletteRgb(0, 0, 0);
inline constexpr COLORREF kPaletteWhite = PaletteRgb(255, 255, 255);
