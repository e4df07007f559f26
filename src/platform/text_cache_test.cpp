// The text cache behind the device context: cached widths follow the font
// selected at each call, and text drawn from cached glyphs is pixel for
// pixel the text QPainter::drawText draws.
#include "platform/text_cache.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "platform/colour_font.h"
#include "platform/device_context.h"

namespace {

LogFont Font(const char* face, int height, int weight = 400, uint8_t italic = 0, uint8_t charSet = 0,
             uint8_t quality = 0)
{
    LogFont f = MakeLogFont(face, height, weight);
    f.lfItalic = italic;
    f.lfCharSet = charSet;
    f.lfQuality = quality;
    return f;
}

LogFont Underlined(LogFont f)
{
    f.lfUnderline = 1;
    return f;
}

LogFont Rotated(LogFont f, int tenths)
{
    f.lfEscapement = tenths;
    return f;
}

// Width and height of text in a font, measured afresh by Qt on the screen
// image as the context always measured it (symbol fonts show Greek).
QSize FreshExtent(const LogFont& font, const QString& text)
{
    QImage image(8, 8, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(FontFromLogFont(font));
    const QFontMetrics fm = painter.fontMetrics();
    const QString shown = font.lfCharSet == kSymbolCharSet ? SymbolFaceText(text) : text;
    return QSize(fm.horizontalAdvance(shown), fm.ascent() + fm.descent());
}

// One label of the drawing test. The cases alternate fonts and alignments
// the way the label layers do (a Greek letter, then its number, ...).
struct LabelCase {
    LogFont font;
    const char* text;   // UTF-8
    int align;
    bool opaque;
    QPoint at;
};

const LabelCase kLabelCases[] = {
    {Font("Arial", -12), "Betelgeuse", kTaLeft | kTaTop, false, {10, 10}},
    {Font("Symbol", -14, 400, 0, kSymbolCharSet), "a", kTaCenter | kTaBaseline, false, {200, 30}},
    {Font("Arial", -10), "58", kTaLeft | kTaTop, false, {207, 20}},
    {Font("Symbol", -14, 400, 0, kSymbolCharSet), "z", kTaRight | kTaBottom, true, {300, 40}},
    {Font("Arial", -12), "Betelgeuse", kTaRight | kTaBaseline, true, {480, 40}},   // same text, other place
    {Font("Arial", -24, 700), "Betelgeuse", kTaCenter | kTaTop, false, {250, 60}},   // same text, other font
    {Font("Times New Roman", -13, 400, 1), "NGC 1976 \xC2\xB0 \xC3\xA9t\xC3\xA9", kTaLeft | kTaBottom, false,
     {20, 120}},
    {Font("Courier New", 15), "M 42  Orion", kTaRight | kTaTop, true, {470, 100}},   // cell height
    {Font("Arial", -12, 400, 0, 0, 3), "Rigel", kTaCenter | kTaTop, false, {100, 140}},   // no antialiasing
    {Font("Arial", -12), "", kTaLeft | kTaTop, true, {5, 5}},
    {Font("Arial", -12), "Betelgeuse", kTaCenter | kTaBottom, false, {380, 150}},
    {Underlined(Font("Arial", -12)), "NGC 2024", kTaLeft | kTaTop, true, {250, 125}},
    {Rotated(Font("Arial", -12), 900), "Jupiter", kTaLeft | kTaTop, false, {480, 165}},
    {Font("Arial", -12), "Jupiter", kTaLeft | kTaTop, false, {400, 5}},
};

// What the context drew for one label before its texts were cached: the
// painter's own measures and drawText, in a saved state.
void DrawLabelAsBefore(QPainter& painter, const LabelCase& c)
{
    const QString text = QString::fromUtf8(c.text);
    const QString shown = c.font.lfCharSet == kSymbolCharSet ? SymbolFaceText(text) : text;
    if (shown.isEmpty())
        return;
    painter.setFont(FontFromLogFont(c.font));
    const QFontMetrics fm = painter.fontMetrics();
    const int width = fm.horizontalAdvance(shown);
    int dx = 0;
    if ((c.align & kTaCenter) == kTaCenter)
        dx = -width / 2;
    else if ((c.align & kTaRight) != 0)
        dx = -width;
    int baseline = fm.ascent();
    if ((c.align & kTaBaseline) == kTaBaseline)
        baseline = 0;
    else if ((c.align & kTaBottom) != 0)
        baseline = -fm.descent();
    painter.save();
    painter.translate(c.at);
    if (c.font.lfEscapement != 0)
        painter.rotate(-c.font.lfEscapement / 10.0);
    if (c.opaque)
        painter.fillRect(QRect(dx, baseline - fm.ascent(), width, fm.ascent() + fm.descent()), QColor(0, 0, 160));
    painter.setPen(QColor(255, 255, 0));
    painter.drawText(QPoint(dx, baseline), shown);
    painter.restore();
}

QImage Canvas()
{
    QImage image(500, 170, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    return image;
}

void DrawLabels(DeviceContext& dc)
{
    dc.SetTextColor(PaletteRgb(255, 255, 0));
    dc.SetBkColor(PaletteRgb(0, 0, 160));
    for (const LabelCase& c : kLabelCases) {
        dc.SelectFont(c.font);
        dc.SetTextAlign(c.align);
        dc.SetBkMode(c.opaque ? kOpaque : kTransparent);
        dc.TextOutUnicode(c.at.x(), c.at.y(), QString::fromUtf8(c.text));
    }
}

TEST(TextCacheTest, CachedLabelsDrawTheSamePixelsAsDrawText)
{
    QImage expected = Canvas();
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        for (const LabelCase& c : kLabelCases)
            DrawLabelAsBefore(painter, c);
    }
    ClearTextCache();
    // First drawing through drawText, the second shapes the text, the third
    // draws the cached glyphs.
    for (const char* pass : {"first", "second", "third"}) {
        SCOPED_TRACE(pass);
        QImage image = Canvas();
        {
            DeviceContext dc(&image);
            DrawLabels(dc);
        }
        ASSERT_EQ(image.size(), expected.size());
        int differing = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                differing += image.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
}

// Extents as the fonts change between calls: one text in several fonts must
// never share a width, on the screen and without a painter (the recording
// context), and whichever font was measured first.
TEST(TextCacheTest, ExtentsFollowTheSelectedFont)
{
    const LogFont fonts[] = {
        Font("Arial", -12),
        Font("Arial", -24),
        Font("Arial", -12, 700),
        Font("Arial", -12, 400, 1),
        Font("Symbol", -12, 400, 0, kSymbolCharSet),
        Font("Courier New", -12),
    };
    const QString texts[] = {QStringLiteral("Orion"), QStringLiteral("Orion Nebula"), QStringLiteral("a")};
    ClearTextCache();
    QImage image = Canvas();
    DeviceContext screen(&image);
    DrawRecording recording;
    DeviceContext recorder(&recording, 1);
    for (int round = 0; round < 2; ++round) {
        for (const QString& text : texts) {
            for (const LogFont& font : fonts) {
                SCOPED_TRACE(text.toStdString() + " in " + font.lfFaceName + " " + std::to_string(font.lfHeight) +
                             " weight " + std::to_string(font.lfWeight));
                const QSize fresh = FreshExtent(font, text);
                screen.SelectFont(font);
                recorder.SelectFont(font);
                EXPECT_EQ(screen.GetTextExtentUnicode(text), fresh);
                EXPECT_EQ(recorder.GetTextExtentUnicode(text), fresh);
                const TextMetrics m = screen.GetTextMetrics();
                EXPECT_EQ(m.height, fresh.height());
            }
        }
    }
    // The widths differ between the fonts, so a shared entry would have failed above.
    EXPECT_NE(FreshExtent(fonts[0], texts[0]).width(), FreshExtent(fonts[1], texts[0]).width());
    EXPECT_NE(FreshExtent(fonts[0], texts[0]).width(), FreshExtent(fonts[2], texts[0]).width());
}

// Past its bounds the cache empties and refills: the text table never grows
// beyond its limit, and a context whose face was dropped from the face table
// still measures in its own font, never in a face made after it.
TEST(TextCacheTest, BoundedTablesKeepMeasuringRight)
{
    ClearTextCache();
    QImage image = Canvas();
    DeviceContext dc(&image);
    const LogFont large = Font("Arial", -30);
    dc.SelectFont(large);
    const QSize first = dc.GetTextExtent("Orion");
    EXPECT_EQ(first, FreshExtent(large, QStringLiteral("Orion")));

    QImage otherImage = Canvas();
    DeviceContext other(&otherImage);
    other.SelectFont(Font("Arial", -9));
    for (int i = 0; i < kTextCacheLimit + 100; ++i) {
        (void)other.GetTextExtentUnicode(QString::number(i));
        ASSERT_LE(TextCacheSize(), kTextCacheLimit);
    }
    for (int h = 1; h <= kTextFaceLimit + 10; ++h) {
        other.SelectFont(Font("Arial", -h));
        (void)other.GetTextExtent("Orion");
    }
    EXPECT_EQ(dc.GetTextExtent("Orion"), first);
    EXPECT_EQ(dc.GetTextExtent("Orion Nebula"), FreshExtent(large, QStringLiteral("Orion Nebula")));
}

}  // namespace
