#include "shell/artwork.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <functional>
#include <cmath>
#include <vector>

#include "shell/cursor_shapes.h"
#include "shell/toolbar_layout.h"

namespace {

struct Glyph {
    const char* label;   // one or two characters; "" a blank image
    bool on;             // the image of a setting that is on
};

// The glyphs of each bar's normal half, by creation index.
const std::vector<Glyph>& BarGlyphs(int bar)
{
    static const std::array<std::vector<Glyph>, kToolbarCount> glyphs = {{
        // Orientation (23)
        {{"Or", false}, {"\u21ba", false}, {"\u21bb", false}, {"Rt", false}, {"N", false}, {"S", false}, {"Z", false},
         {"fN", false}, {"fS", false}, {"fE", false}, {"fW", false}, {"Up", false}, {"N", true}, {"S", true},
         {"Z", true}, {"In", false}, {"In", true}, {"Mi", false}, {"Mi", true}, {"", false}, {"", false},
         {"Zi", true}, {"", false}},
        // Field Size/Location (14)
        {{"\u2191", false}, {"\u2193", false}, {"\u2190", false}, {"\u2192", false}, {"+", false}, {"\u2212", false},
         {"Pv", false}, {"P1", false}, {"P2", false}, {"Un", false}, {"FS", false}, {"Ct", false}, {"Lo", false},
         {"", false}},
        // Overlays (12)
        {{"Hz", false}, {"Ec", false}, {"CL", false}, {"CB", false}, {"Gr", false}, {"GL", false}, {"Hz", true},
         {"Ec", true}, {"CL", true}, {"CB", true}, {"Gr", true}, {"", false}},
        // FOV Guides (12)
        {{"T", false}, {"xT", false}, {"F", false}, {"xF", false}, {"C", false}, {"xC", false}, {"E", false},
         {"xE", false}, {"SE", false}, {"", false}, {"", false}, {"", false}},
        // DSOs (19)
        {{"D", false}, {"Ax", false}, {"Li", false}, {"OL", false}, {"Tg", false}, {"Op", false}, {"Id", false},
         {"Mg", false}, {"+m", false}, {"\u2212m", false}, {"Au", false}, {"D", true}, {"Ax", true}, {"OL", true},
         {"Tg", true}, {"Id", true}, {"Mg", true}, {"Au", true}, {"", false}},
        // Stars (24)
        {{"\u2605", false}, {"Sh", false}, {"Co", false}, {"Id", false}, {"Mg", false}, {"+m", false},
         {"\u2212m", false}, {"Au", false}, {"Ty", false}, {"Hi", false}, {"GS", false}, {"CA", false},
         {"US", false}, {"\u2605", true}, {"Co", true}, {"Id", true}, {"Mg", true}, {"Au", true}, {"Ty", true},
         {"Hi", true}, {"GS", true}, {"CA", true}, {"US", true}, {"", false}},
        // Double Stars (9)
        {{"Db", false}, {"Id", false}, {"Sp", false}, {"Lo", false}, {"Li", false}, {"Db", true}, {"Id", true},
         {"Sp", true}, {"", false}},
        // Variable Stars (9)
        {{"GC", false}, {"NS", false}, {"Lb", false}, {"Lo", false}, {"Li", false}, {"GC", true}, {"NS", true},
         {"Lb", true}, {"", false}},
        // Solar System (16)
        {{"Cm", false}, {"CT", false}, {"LC", false}, {"As", false}, {"LA", false}, {"Li", false}, {"AT", false},
         {"Fi", false}, {"Lb", false}, {"Fl", false}, {"SC", false}, {"LS", false}, {"TO", false}, {"Cm", true},
         {"As", true}, {"", false}},
        // Animation (25)
        {{"\u25c0\u25c0", false}, {"\u25c0|", false}, {"\u25a0", false}, {"|\u25b6", false},
         {"\u25b6\u25b6", false}, {"Rs", false}, {"+", false}, {"\u2212", false}, {"Pa", false}, {"Tr", true},
         {"Sk", false}, {"Lk", false}, {"\u25c0\u25c0", true}, {"\u25c0|", true}, {"\u25a0", true},
         {"|\u25b6", true}, {"\u25b6\u25b6", true}, {"", false}, {"", false}, {"", false}, {"", false},
         {"Tr", false}, {"SS", false}, {"Lk", true}, {"", false}},
    }};
    return glyphs[static_cast<size_t>(bar)];
}

QPixmap DrawCursorPixmap(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw(painter);
    return pixmap;
}

} // namespace

int32_t ToolbarGlyphCount(int barIndex)
{
    if (barIndex < 0 || barIndex >= kToolbarCount)
        return 0;
    return static_cast<int32_t>(BarGlyphs(barIndex).size());
}

QPixmap ToolbarImage(int barIndex, int32_t image)
{
    QPixmap pixmap(kToolbarImageWidth, kToolbarImageHeight);
    if (barIndex < 0 || barIndex >= kToolbarCount) {
        pixmap.fill(Qt::lightGray);
        return pixmap;
    }
    const std::vector<Glyph>& glyphs = BarGlyphs(barIndex);
    const int32_t count = static_cast<int32_t>(glyphs.size());
    const bool night = image >= count;
    const int32_t k = night ? image - count : image;
    const QColor face = night ? QColor(0, 0, 0) : QColor(192, 192, 192);
    pixmap.fill(face);
    if (k < 0 || k >= count)
        return pixmap;
    const Glyph& glyph = glyphs[static_cast<size_t>(k)];
    QPainter painter(&pixmap);
    const QColor ink = night ? QColor(200, 0, 0) : QColor(0, 0, 0);
    if (glyph.on) {
        painter.fillRect(1, 1, kToolbarImageWidth - 2, kToolbarImageHeight - 2,
                         night ? QColor(90, 0, 0) : QColor(255, 255, 224));
        painter.setPen(ink);
        painter.drawRect(0, 0, kToolbarImageWidth - 1, kToolbarImageHeight - 1);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    font.setBold(glyph.on);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRect(0, 0, kToolbarImageWidth, kToolbarImageHeight), Qt::AlignCenter,
                     QString::fromUtf8(glyph.label));
    return pixmap;
}

QCursor ChartCursor(int32_t set, int32_t style)
{
    const int32_t s = style >= 0 && style < kChartCursorStyles ? style : 0;
    const QPoint hot = ChartCursorHotSpot(s);
    return QCursor(QPixmap::fromImage(ChartCursorImage(set == 1 ? 1 : 0, s)), hot.x(), hot.y());
}

QCursor ProgramCursor(CursorKind kind, int32_t set)
{
    const QColor ink = set == 1 ? Qt::white : Qt::black;
    const QColor edge = set == 1 ? Qt::black : Qt::white;
    switch (kind) {
    case kCursorBusy:
        return QCursor(Qt::WaitCursor);
    case kCursorDrag:
        return QCursor(Qt::CrossCursor);
    case kCursorImage:
        return QCursor(Qt::BusyCursor);
    case kCursorPressed:
        return QCursor(Qt::ClosedHandCursor);
    case kCursorOverlayDrag:
        return QCursor(Qt::SizeAllCursor);
    case kCursorTelescope:
        return QCursor(DrawCursorPixmap([&](QPainter& p) {
                           p.setPen(QPen(edge, 3));
                           p.drawEllipse(QPoint(15, 15), 9, 9);
                           p.setPen(QPen(ink, 1));
                           p.drawEllipse(QPoint(15, 15), 9, 9);
                           p.drawLine(15, 3, 15, 27);
                       }),
                       15, 15);
    case kCursorAnimForward:
    case kCursorAnimBackward: {
        const bool forward = kind == kCursorAnimForward;
        return QCursor(DrawCursorPixmap([&](QPainter& p) {
                           QPainterPath arrow;
                           const int tip = forward ? 25 : 5;
                           const int base = forward ? 9 : 21;
                           arrow.moveTo(tip, 15);
                           arrow.lineTo(base, 7);
                           arrow.lineTo(base, 23);
                           arrow.closeSubpath();
                           p.setPen(QPen(edge, 1));
                           p.setBrush(ink);
                           p.drawPath(arrow);
                       }),
                       15, 15);
    }
    }
    return QCursor(Qt::ArrowCursor);
}

QPixmap SplashPicture()
{
    QPixmap pixmap(360, 200);
    pixmap.fill(QColor(0, 0, 32));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A small field of stars, placed by a fixed rule so the picture never changes.
    uint32_t seed = 12345u;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFFu;
    };
    for (int i = 0; i < 120; ++i) {
        const int x = static_cast<int>(next() % 360u);
        const int y = static_cast<int>(next() % 200u);
        const double r = 0.4 + static_cast<double>(next() % 100u) / 70.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 230));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    QFont title(QStringLiteral("Liberation Serif"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(230, 230, 255));
    p.drawText(QRect(0, 40, 360, 60), Qt::AlignCenter, QStringLiteral("Orvantis"));
    QFont sub(QStringLiteral("Liberation Sans"));
    sub.setPixelSize(14);
    p.setFont(sub);
    p.drawText(QRect(0, 100, 360, 24), Qt::AlignCenter, QStringLiteral("Star Atlas, version 5"));
    return pixmap;
}

QIcon ProgramIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor(0, 0, 48));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(255, 255, 200), 2));
    p.drawLine(16, 4, 16, 28);
    p.drawLine(4, 16, 28, 16);
    p.drawLine(8, 8, 24, 24);
    p.drawLine(8, 24, 24, 8);
    return QIcon(pixmap);
}
