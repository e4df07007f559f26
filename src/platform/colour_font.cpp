// Colour and font conversions at the Qt boundary.
#include "platform/colour_font.h"

#include <QFontMetrics>
#include <cstring>
#include <vector>

QColor ColourToQColor(COLORREF colour)
{
    return QColor(static_cast<int>(ColourRed(colour)), static_cast<int>(ColourGreen(colour)),
                  static_cast<int>(ColourBlue(colour)));
}

uint32_t ColourToPixel(COLORREF colour)
{
    return 0xFF000000u | ColourRed(colour) << 16 | ColourGreen(colour) << 8 | ColourBlue(colour);
}

COLORREF PixelToColour(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | (pixel & 0xFFu) << 16;
}

namespace {

struct FaceMapping {
    const char* face;     // as stored in the settings files, compared without case
    const char* family;   // installed family
};

constexpr FaceMapping kFaceMappings[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"MS Sans Serif", "DejaVu Sans"},
    {"Symbol", "DejaVu Serif"},
};

// Greek letters of the symbol character set for 'A'..'Z' and 'a'..'z'.
constexpr char16_t kSymbolUpper[26] = {
    u'\u0391', u'\u0392', u'\u03A7', u'\u0394', u'\u0395', u'\u03A6', u'\u0393', u'\u0397', u'\u0399',
    u'\u03D1', u'\u039A', u'\u039B', u'\u039C', u'\u039D', u'\u039F', u'\u03A0', u'\u0398', u'\u03A1',
    u'\u03A3', u'\u03A4', u'\u03A5', u'\u03C2', u'\u03A9', u'\u039E', u'\u03A8', u'\u0396'};
constexpr char16_t kSymbolLower[26] = {
    u'\u03B1', u'\u03B2', u'\u03C7', u'\u03B4', u'\u03B5', u'\u03C6', u'\u03B3', u'\u03B7', u'\u03B9',
    u'\u03D5', u'\u03BA', u'\u03BB', u'\u03BC', u'\u03BD', u'\u03BF', u'\u03C0', u'\u03B8', u'\u03C1',
    u'\u03C3', u'\u03C4', u'\u03C5', u'\u03D6', u'\u03C9', u'\u03BE', u'\u03C8', u'\u03B6'};

bool SameRecord(const LogFont& a, const LogFont& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfQuality == b.lfQuality && std::strncmp(a.lfFaceName, b.lfFaceName, kFontFaceBytes) == 0;
}

QFont BuildFont(const LogFont& record)
{
    LogFont font = record;
    TerminateFaceName(font);
    QFont q(FamilyForFace(font.lfFaceName));
    q.setStyleStrategy(font.lfQuality == 3 ? QFont::NoAntialias : QFont::PreferDefault);
    int weight = font.lfWeight <= 0 ? 400 : font.lfWeight;
    if (weight > 1000)
        weight = 1000;
    q.setWeight(static_cast<QFont::Weight>(weight));
    q.setItalic(font.lfItalic != 0);
    q.setUnderline(font.lfUnderline != 0);
    q.setStrikeOut(font.lfStrikeOut != 0);

    // Negative heights are the em height; positive ones the whole cell
    // (ascent + descent), scaled down to the em height the cell implies.
    int pixels = 12;
    if (font.lfHeight < 0) {
        pixels = font.lfHeight < -kMaxFontPixels ? kMaxFontPixels : -font.lfHeight;
    } else if (font.lfHeight > 0) {
        const int cell = font.lfHeight > kMaxFontPixels ? kMaxFontPixels : font.lfHeight;
        q.setPixelSize(cell);
        const int natural = QFontMetrics(q).height();
        pixels = natural > 0 ? (cell * cell + natural / 2) / natural : cell;
    }
    if (pixels < 1)
        pixels = 1;
    q.setPixelSize(pixels);

    if (font.lfWidth > 0) {
        // Held to the height's cap before the percentage is formed, so a
        // damaged width (above 21,474,836 the product overflowed) cannot
        // wrap the stretch round.
        const int width = font.lfWidth > kMaxFontPixels ? kMaxFontPixels : font.lfWidth;
        const int average = QFontMetrics(q).averageCharWidth();
        if (average > 0) {
            int stretch = (100 * width + average / 2) / average;
            stretch = stretch < 1 ? 1 : (stretch > 4000 ? 4000 : stretch);
            q.setStretch(stretch);
        }
    }
    return q;
}

struct CachedFont {
    LogFont record;
    QFont font;
};

}  // namespace

QString FamilyForFace(const char* faceName)
{
    for (const FaceMapping& m : kFaceMappings) {
        if (qstricmp(faceName, m.face) == 0)
            return QString::fromLatin1(m.family);
    }
    if (faceName[0] == '\0' || faceName[0] == ' ')
        return QStringLiteral("Liberation Sans");
    return QString::fromLatin1(faceName);
}

QFont FontFromLogFont(const LogFont& font)
{
    // A chart uses a few dozen distinct fonts; resolving one costs far more
    // than this linear look-up.
    static std::vector<CachedFont> cache;
    for (const CachedFont& c : cache) {
        if (SameRecord(c.record, font))
            return c.font;
    }
    if (cache.size() >= 128)
        cache.clear();
    cache.push_back({font, BuildFont(font)});
    return cache.back().font;
}

QString SymbolFaceText(const QString& text)
{
    QString shown = text;
    for (QChar& ch : shown) {
        const char16_t u = ch.unicode();
        if (u >= u'A' && u <= u'Z')
            ch = QChar(kSymbolUpper[u - u'A']);
        else if (u >= u'a' && u <= u'z')
            ch = QChar(kSymbolLower[u - u'a']);
    }
    return shown;
}

LogFont MakeLogFont(const char* faceName, int32_t height, int32_t weight)
{
    LogFont font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    std::strncpy(font.lfFaceName, faceName, kFontFaceBytes - 1);
    return font;
}
