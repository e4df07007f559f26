// What the device context keeps of its fonts and texts between calls, so
// that the labels of a chart are measured and shaped once, not on every
// redraw: each font as resolved for a kind of paint device, with its
// measures, and each text of such a font with its width and its glyphs.
//
// Shaping depends on the font record and on the device the painter draws
// on (its type and resolution), never on the context, so contexts share one
// cache per thread (the chart is drawn on the user-interface thread; a
// thread of its own would get a cache of its own). Both tables are bounded:
// past their size they are emptied and refill from the fonts and texts
// drawn next.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

#include "platform/gdi_types.h"

class QPainter;

// One font record resolved for one kind of paint device.
struct TextFace {
    uint64_t serial = 0;   // unique for the run; names the face in the text table
    LogFont record{};
    int deviceType = 0;    // QPaintDevice::devType(), 0 without a painter
    int dpiX = 0;
    int dpiY = 0;
    QFont requested;       // as built from the record
    QFont font;            // as the painter holds it after setFont
    QFontMetrics metrics;  // the painter's metrics of that font
    int ascent = 0;
    int descent = 0;
    int leading = 0;
    int emPixels = 0;      // the pixel size asked for (the em height)
    // False for faces whose text is always drawn through QPainter::drawText
    // (rotated, underlined or struck out): the cached glyphs are drawn only
    // where they give exactly the pixels drawText gives.
    bool glyphRunsAllowed = false;

    TextFace(const QFont& asked, const QFont& resolved) : requested(asked), font(resolved), metrics(resolved) {}
};

// One text in one face. Its glyphs are kept from its second drawing on:
// a text drawn once (a label of a view passed over, or one of more texts
// than the table holds) costs no more than drawing it without the cache.
struct ShapedText {
    int width = 0;                // advance width in the face
    int drawings = 0;             // times drawn before it was shaped
    bool shaped = false;          // glyphRuns and lineAscent are filled
    QList<QGlyphRun> glyphRuns;   // positions relative to the top of the line
    qreal lineAscent = 0.0;       // from the top of the line to its baseline
};

// True when two records make the same face (the fields the font is built
// from and the escapement).
bool SameFaceRecord(const LogFont& a, const LogFont& b);

// The face of a font record on the painter's device (painter may be null:
// measuring without drawing). Making a new face reads the painter's
// resolved font and metrics: when painterHoldsFont is false the painter's
// font is set to the record's first (callers set their painter's font again
// before they draw text), when true the painter already holds it and is
// left untouched.
std::shared_ptr<const TextFace> FindTextFace(const LogFont& record, QPainter* painter, bool painterHoldsFont);

// The entry of `text` in `face`, measured (without glyphs) the first time.
// The reference holds until the next call.
ShapedText& FindShapedText(const TextFace& face, const QString& text);

// Empties both tables (tests start from a cold cache with it).
void ClearTextCache();

// Entries of the text table now (tests check the bound with it).
int TextCacheSize();

// Enough for every label of a chart of the whole deep-sky table; entries
// without glyphs are a width and a key.
inline constexpr int kTextCacheLimit = 16384;
inline constexpr int kTextFaceLimit = 128;
