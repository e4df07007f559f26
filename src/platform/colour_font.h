// Colour values and font records meet Qt here, and only here.
//
// Colours: 0xFFBBGGRR values (palette flag in the top byte, ignored) to QColor
// and to the image's 0xAARRGGBB pixels. Fonts: a font record (LogFont) to a
// QFont: a negative height is the character (em) height in pixels, a positive
// one the cell height; the faces the settings files name map to the fonts the
// program ships with: Arial to Liberation Sans, Times New Roman to Liberation
// Serif, Courier New to Liberation Mono, MS Sans Serif to DejaVu Sans, Symbol
// to DejaVu Serif (whose Greek letters the symbol character set maps to).
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "platform/colour_ref.h"
#include "platform/gdi_types.h"

QColor ColourToQColor(COLORREF colour);
// Opaque 0xFFRRGGBB pixel value of a colour.
uint32_t ColourToPixel(COLORREF colour);
// Colour value (palette flag clear) of a 0xAARRGGBB pixel.
COLORREF PixelToColour(uint32_t pixel);

// The installed family that stands in for a face name of the settings files.
QString FamilyForFace(const char* faceName);

// Largest height and width, pixels, a font record is drawn with; larger
// values (damaged records) are held to it.
inline constexpr int32_t kMaxFontPixels = 2000;

// The QFont a font record describes (cached: equal records share one QFont).
QFont FontFromLogFont(const LogFont& font);

// Text as a font of the symbol character set shows it: Latin letters become
// Greek letters (a alpha, b beta, c chi, d delta, ..., q theta, w omega);
// everything else is unchanged.
QString SymbolFaceText(const QString& text);

// A font record with the given face, height and weight, every other field 0.
LogFont MakeLogFont(const char* faceName, int32_t height, int32_t weight);
