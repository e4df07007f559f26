/*
 * Builds the cursors, the splash picture and the icon in code, so no image files are loaded here.
 * Each picture is painted on a pixmap that is filled first, and cursors also get a hot spot, the
 * pixel that counts as the pointer's position. The functions keep no state between calls, and the
 * splash stars come from a fixed seed.
 */
#include "shell/artwork.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <cmath>

#include "shell/settings/cursor_shapes.h"

namespace {

QPixmap DrawCursorPixmap(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(32, 32);
    // A new pixmap's pixels are undefined, so it must be cleared before a shape is drawn that
    // leaves parts open.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw(painter);
    return pixmap;
}

} // namespace

QCursor ChartCursor(int32_t set, int32_t style)
{
    // Styles outside 0 to 23 become style 0, so 24 and -1 both give the first cursor. The hot spot
    // is looked up with the corrected style so that it matches the image.
    const int32_t s = style >= 0 && style < kChartCursorStyles ? style : 0;
    const QPoint hot = ChartCursorHotSpot(s);
    return QCursor(QPixmap::fromImage(ChartCursorImage(set == 1 ? 1 : 0, s)), hot.x(), hot.y());
}

QCursor ProgramCursor(CursorKind kind, int32_t set)
{
    // Only the telescope and animation cursors use these colours; the standard Qt shapes below
    // ignore the set.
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
                           // The wide edge circle goes first and the thin ink circle over its
                           // middle. The rim left on both sides keeps the ring visible on light
                           // and dark charts.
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
                           // Both arrows are 16 pixels long, from 9 to 25 forward and from 21 to 5
                           // backward, so the shared hot spot at 15, 15 lies inside either one.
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
    // Reached for a kind outside the enumeration.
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
        // Unsigned overflow wraps by definition, so the sequence is the same on every platform.
        // The result uses higher bits because the low bits of such a generator repeat quickly. The
        // first call gives 21468, which puts the first star at x = 21468 % 360 = 228.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFFu;
    };
    for (int i = 0; i < 120; ++i) {
        const int x = static_cast<int>(next() % 360u);
        const int y = static_cast<int>(next() % 200u);
        // Radii run from 0.4 to about 1.8 pixels. Each star takes three numbers in the order x, y,
        // radius; another order would change the whole picture.
        const double r = 0.4 + static_cast<double>(next() % 100u) / 70.0;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 230));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    QFont title(QStringLiteral("Liberation Serif"));
    // Sizes in pixels keep the text inside its fixed rectangles whatever the screen's resolution.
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
    // Four strokes cross at 16, 16 and form an eight-rayed star; the diagonal rays are about 11.3
    // pixels long, the upright and level ones 12.
    p.drawLine(16, 4, 16, 28);
    p.drawLine(4, 16, 28, 16);
    p.drawLine(8, 8, 24, 24);
    p.drawLine(8, 24, 24, 8);
    return QIcon(pixmap);
}
