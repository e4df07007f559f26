// The drawing vocabulary of the toolbar pictures (artwork_toolbar.cpp):
// the colours of the normal and night-vision halves and a handful of shapes
// (stars, magnifier, arrows, rings, frames, labels, ...) in the 18 x 16 cell.
// Used only by the toolbar artwork.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <cmath>

namespace toolbar_art {

constexpr double kPi = 3.14159265358979323846;

// The colours of one half of the strip. The night half uses reds only
// (green and blue 0), so nothing on a night-vision screen is white.
struct Inks {
    QColor face;      // cell background
    QColor onFace;    // background of an image whose setting is on
    QColor ink;       // outlines, letters
    QColor paper;     // sheets, lenses, label tags
    QColor star;      // stars and the sun
    QColor arrow;     // pan and turn arrows
    QColor ground;    // the horizon's ground
    QColor alarm;     // erase marks, Telrad rings
    QColor metal;     // eyepieces, asteroids, the chip
    QColor sky;       // the dark field inside an eyepiece
    QColor planet;
    QColor hot;       // a blue star
    QColor cool;      // a red star
    QColor run;       // animation controls while running
};

inline Inks InksFor(bool night)
{
    if (night)
        return Inks{QColor(0, 0, 0),     QColor(70, 0, 0),   QColor(255, 0, 0),  QColor(45, 0, 0),
                    QColor(170, 0, 0),   QColor(230, 0, 0),  QColor(100, 0, 0),  QColor(255, 0, 0),
                    QColor(110, 0, 0),   QColor(20, 0, 0),   QColor(150, 0, 0),  QColor(255, 0, 0),
                    QColor(110, 0, 0),   QColor(255, 0, 0)};
    return Inks{QColor(192, 192, 192), QColor(255, 255, 224), QColor(0, 0, 0),     QColor(255, 255, 255),
                QColor(255, 204, 0),   QColor(0, 70, 200),    QColor(40, 140, 40), QColor(220, 0, 0),
                QColor(110, 110, 120), QColor(10, 20, 70),    QColor(230, 150, 60), QColor(120, 170, 255),
                QColor(230, 70, 30),   QColor(0, 150, 0)};
}

// The drawing vocabulary: shapes in cell pixels (x 0-18, y 0-16).
class Art {
public:
    Art(QPainter& painter, const Inks& inks) : p(painter), c(inks) {}

    QPainter& p;
    const Inks& c;

    void Line(QPointF a, QPointF b, const QColor& colour, double width = 1.0)
    {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(a, b);
    }
    void Dashed(QPointF a, QPointF b, const QColor& colour)
    {
        p.setPen(QPen(colour, 1.0, Qt::DashLine, Qt::FlatCap));
        p.drawLine(a, b);
    }
    void Dot(QPointF at, double r, const QColor& fill)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(at, r, r);
    }
    // A disc with an ink rim.
    void Disc(QPointF at, double r, const QColor& fill)
    {
        p.setPen(QPen(c.ink, 0.8));
        p.setBrush(fill);
        p.drawEllipse(at, r, r);
    }
    void Ring(QPointF at, double r, const QColor& colour, double width = 1.0)
    {
        p.setPen(QPen(colour, width));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, r, r);
    }
    void Box(const QRectF& r, const QColor& fill, const QColor& edge, double width = 1.0)
    {
        p.setPen(edge.isValid() ? QPen(edge, width) : QPen(Qt::NoPen));
        p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        p.drawRect(r);
    }
    void Shape(const QPolygonF& poly, const QColor& fill, const QColor& edge, double width = 0.8)
    {
        p.setPen(edge.isValid() ? QPen(edge, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
        p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        p.drawPolygon(poly);
    }
    // A filled arrow head with its tip at tip, pointing along dir.
    void Head(QPointF tip, QPointF dir, double size, const QColor& colour)
    {
        const double len = std::hypot(dir.x(), dir.y());
        const QPointF u = len > 0 ? dir / len : QPointF(1, 0);
        const QPointF n(-u.y(), u.x());
        const QPointF base = tip - u * size;
        Shape(QPolygonF{tip, base + n * size * 0.6, base - n * size * 0.6}, colour, colour, 0.5);
    }
    void Arrow(QPointF from, QPointF to, const QColor& colour, double width = 1.2, double head = 4.0)
    {
        const QPointF d = to - from;
        const double len = std::hypot(d.x(), d.y());
        Line(from, to - d / len * head * 0.8, colour, width);
        Head(to, d, head, colour);
    }
    void TwoWayArrow(QPointF a, QPointF b, const QColor& colour, double head = 3.0)
    {
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        Line(a + d / len * head * 0.8, b - d / len * head * 0.8, colour, 1.0);
        Head(b, d, head, colour);
        Head(a, -d, head, colour);
    }
    // An arc arrow around at (degrees counter-clockwise from east), ending in a head.
    void TurnArrow(QPointF at, double r, double startDeg, double sweepDeg, const QColor& colour, double width = 1.3)
    {
        QPainterPath path;
        const double a0 = startDeg * kPi / 180.0;
        path.moveTo(at.x() + r * std::cos(a0), at.y() - r * std::sin(a0));
        path.arcTo(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r), startDeg, sweepDeg);
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        const double a1 = (startDeg + sweepDeg) * kPi / 180.0;
        const QPointF end(at.x() + r * std::cos(a1), at.y() - r * std::sin(a1));
        const double s = sweepDeg > 0 ? 1.0 : -1.0;   // counter-clockwise or clockwise
        const QPointF tangent(-std::sin(a1) * s, -std::cos(a1) * s);
        Head(end + tangent * 3.0, tangent, 5.0, colour);
    }
    // A solid triangle pointing left (dir -1) or right (+1): the animation controls.
    void Play(double x, int dir, double half, const QColor& colour)
    {
        const double tip = x + dir * half * 1.6;
        Shape(QPolygonF{QPointF(tip, 8), QPointF(x, 8 - half), QPointF(x, 8 + half)}, colour, colour, 0.5);
    }
    // A five-pointed star.
    void Star(QPointF at, double r, const QColor& fill)
    {
        QPolygonF poly;
        for (int i = 0; i < 10; ++i) {
            const double a = -kPi / 2 + i * kPi / 5;
            const double rr = i % 2 == 0 ? r : r * 0.45;
            poly << QPointF(at.x() + rr * std::cos(a), at.y() + rr * std::sin(a));
        }
        Shape(poly, fill, c.ink, 0.7);
    }
    void Plus(QPointF at, double half, const QColor& colour)
    {
        Line(at - QPointF(half, 0), at + QPointF(half, 0), colour, 1.8);
        Line(at - QPointF(0, half), at + QPointF(0, half), colour, 1.8);
    }
    void Minus(QPointF at, double half, const QColor& colour)
    {
        Line(at - QPointF(half, 0), at + QPointF(half, 0), colour, 1.8);
    }
    // A letter or digit, bold, centred at at.
    void Letter(QPointF at, const QString& text, int pixels, const QColor& colour)
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels);
        font.setBold(true);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(QRectF(at.x() - 8, at.y() - 8, 16, 16), Qt::AlignCenter, text);
    }
    // Draws fn shrunk by scale around the cell point at (the picture's centre 9, 8 lands on at).
    template <typename Fn>
    void Small(QPointF at, double scale, Fn fn)
    {
        p.save();
        p.translate(at);
        p.scale(scale, scale);
        p.translate(-9, -8);
        fn(*this);
        p.restore();
    }

    // --- objects of the sky ---
    void Galaxy(QPointF at, double s = 1.0)
    {
        p.save();
        p.translate(at);
        p.rotate(-30);
        p.setPen(QPen(c.ink, 0.8));
        p.setBrush(c.paper);
        p.drawEllipse(QPointF(0, 0), 7.5 * s, 3.0 * s);
        p.restore();
        Dot(at, 1.6 * s, c.star);
    }
    void Comet(QPointF head, double s = 1.0)
    {
        // The tail fans out to the upper right.
        QPolygonF tail{head + QPointF(-2, -1) * s, head + QPointF(3, -12) * s, head + QPointF(13, -3) * s,
                       head + QPointF(1, 2) * s};
        Shape(tail, c.hot, c.ink, 0.6);
        Line(head, head + QPointF(8.5, -8.5) * s, c.star, 1.0);
        Disc(head, 2.4 * s, c.star);
    }
    void Asteroid(QPointF at, double r)
    {
        // A lumpy rock, not a round body.
        static const double bumps[9] = {1.0, 0.62, 0.95, 0.78, 1.08, 0.6, 0.88, 1.0, 0.7};
        QPolygonF poly;
        for (int i = 0; i < 9; ++i) {
            const double a = i * 2 * kPi / 9 + 0.3;
            poly << QPointF(at.x() + r * bumps[i] * std::cos(a), at.y() + r * 0.85 * bumps[i] * std::sin(a));
        }
        Shape(poly, c.metal, c.ink, 0.8);
    }
    void Planet(QPointF at, double r)
    {
        Disc(at, r, c.planet);
        p.save();
        p.translate(at);
        p.rotate(-20);
        p.setPen(QPen(c.ink, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(-r * 1.8, -r * 0.55, r * 3.6, r * 1.1), 180 * 16, 180 * 16);
        p.restore();
    }
    void Sun(QPointF at, double r)
    {
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            const QPointF u(std::cos(a), std::sin(a));
            Line(at + u * (r + 0.8), at + u * (r + 2.6), c.star, 1.3);
        }
        Disc(at, r, c.star);
    }
    void DoubleStar(QPointF a, double ra, QPointF b, double rb)
    {
        Disc(a, ra, c.star);
        Disc(b, rb, c.star);
    }
    // The variable-star mark: a ring round a star.
    void Variable(QPointF at, double r)
    {
        Ring(at, r, c.ink, 1.0);
        Disc(at, r * 0.5, c.star);
    }
    void Field(int count, double r)
    {
        // Fixed places, so the picture never changes.
        static const double xy[24][2] = {{4, 4},   {13, 3},  {9, 9},   {3, 12},  {14, 12}, {7, 6},
                                         {11, 6},  {6, 13},  {15, 8},  {2, 8},   {10, 14}, {8, 2},
                                         {12, 10}, {5, 9},   {16, 5},  {9, 5},   {3, 2},   {13, 14},
                                         {7, 11},  {11, 12}, {15, 2},  {2, 14},  {16, 11}, {5, 6}};
        Box(QRectF(0.5, 0.5, 17, 15), c.sky, c.ink, 1.0);
        for (int i = 0; i < count; ++i)
            Dot(QPointF(xy[i][0], xy[i][1]), r, c.star);
    }

    // --- things of the observer ---
    // A magnifying glass; returns the lens centre for what it looks at.
    QPointF Magnifier(double r = 5.0)
    {
        const QPointF at(7, 6.5);
        Line(at + QPointF(r * 0.7, r * 0.7), QPointF(16.5, 15), c.ink, 2.6);
        p.setPen(QPen(c.ink, 1.4));
        p.setBrush(c.paper);
        p.drawEllipse(at, r, r);
        return at;
    }
    // A magnifier looking at a shrunk picture: locating something.
    template <typename Fn>
    void Search(Fn fn)
    {
        const QPointF at = Magnifier(5.5);
        Small(at, 0.45, fn);
    }
    void Clock(QPointF at, double r)
    {
        Disc(at, r, c.paper);
        Line(at, at + QPointF(0, -r * 0.7), c.ink, 1.0);
        Line(at, at + QPointF(r * 0.55, 0), c.ink, 1.0);
    }
    void Gear(QPointF at, double r)
    {
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            const QPointF u(std::cos(a), std::sin(a));
            Line(at + u * r * 0.6, at + u * (r + 1.2), c.ink, 1.8);
        }
        Disc(at, r, c.metal);
        Dot(at, r * 0.4, c.paper);
    }
    // A label: a small tag at the lower right with a letter in it.
    void Tag(const QString& letter)
    {
        Box(QRectF(9.5, 7.5, 8, 8), c.paper, c.ink, 1.0);
        Letter(QPointF(13.5, 11.6), letter, 8, c.ink);
    }
    // The erase mark: a red cross at the lower right.
    void Erase()
    {
        Line(QPointF(11, 9), QPointF(17, 15), c.alarm, 2.2);
        Line(QPointF(17, 9), QPointF(11, 15), c.alarm, 2.2);
    }
    // The automatic mark: a small turning arrow at the lower right.
    void Auto()
    {
        Dot(QPointF(13.5, 11.5), 4.3, c.face);
        TurnArrow(QPointF(13.5, 11.5), 3.0, 100, 270, c.arrow, 1.3);
    }
    // A sheet with three rows, each led by a bullet picture.
    template <typename Fn>
    void List(Fn bullet)
    {
        Box(QRectF(1.5, 0.5, 15, 15), c.paper, c.ink, 1.0);
        for (int i = 0; i < 3; ++i) {
            const double y = 3.5 + i * 4.5;
            bullet(*this, QPointF(4.5, y));
            Line(QPointF(8, y), QPointF(14.5, y), c.ink, 1.0);
        }
    }
    // A dotted track with time marks.
    void Track()
    {
        QPainterPath path;
        path.moveTo(1, 14);
        path.quadTo(4, 3, 16, 2);
        p.setPen(QPen(c.arrow, 1.0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        for (double t : {0.15, 0.45, 0.75}) {
            const QPointF q = path.pointAtPercent(t);
            Dot(q, 1.0, c.arrow);
        }
    }
    // The chart's frame with an arrow pointing up (or down) and the letter of what is up.
    void ChartUp(const QString& letter, bool down = false)
    {
        Box(QRectF(0.5, 0.5, 17, 15), QColor(), c.ink, 1.0);
        if (down)
            Arrow(QPointF(5, 2.5), QPointF(5, 14), c.arrow, 1.8, 5);
        else
            Arrow(QPointF(5, 13.5), QPointF(5, 2), c.arrow, 1.8, 5);
        Letter(QPointF(12, 8), letter, 10, c.ink);
    }
    void Ground(double top)
    {
        Box(QRectF(0, top, 18, 16 - top), c.ground, QColor());
        Line(QPointF(0, top), QPointF(18, top), c.ink, 1.0);
    }
    // Facing a compass point: the letter above the horizon.
    void Face(const QString& letter)
    {
        Ground(11.5);
        Letter(QPointF(9, 6), letter, 11, c.ink);
    }
    // A flip about a dashed axis: a filled and a hollow triangle, mirrored.
    void Flip(bool vertical, bool flipped)
    {
        const QColor full = c.arrow;
        const QColor hollow = c.paper;
        if (vertical) {   // axis across: up and down
            Dashed(QPointF(0, 8), QPointF(18, 8), c.ink);
            Shape(QPolygonF{QPointF(9, 0.8), QPointF(3.5, 6.5), QPointF(14.5, 6.5)}, flipped ? hollow : full, c.ink);
            Shape(QPolygonF{QPointF(9, 15.2), QPointF(3.5, 9.5), QPointF(14.5, 9.5)}, flipped ? full : hollow, c.ink);
        } else {   // axis down: left and right
            Dashed(QPointF(9, 0), QPointF(9, 16), c.ink);
            Shape(QPolygonF{QPointF(0.8, 8), QPointF(7.5, 2.5), QPointF(7.5, 13.5)}, flipped ? hollow : full, c.ink);
            Shape(QPolygonF{QPointF(17.2, 8), QPointF(10.5, 2.5), QPointF(10.5, 13.5)}, flipped ? full : hollow, c.ink);
        }
    }
    void Telrad(QPointF at, double s = 1.0)
    {
        for (double r : {1.3, 3.8, 7.0})
            Ring(at, r * s, c.alarm, 1.2);
    }
    void Finder(QPointF at, double r)
    {
        Disc(at, r, c.sky);
        Line(at - QPointF(r, 0), at + QPointF(r, 0), c.alarm, 1.0);
        Line(at - QPointF(0, r), at + QPointF(0, r), c.alarm, 1.0);
    }
    void Chip(QPointF at, double s = 1.0)
    {
        for (double y : {-3.0, 0.0, 3.0}) {
            Line(at + QPointF(-8, y) * s, at + QPointF(8, y) * s, c.ink, 1.0);
        }
        Box(QRectF(at.x() - 6 * s, at.y() - 5 * s, 12 * s, 10 * s), c.metal, c.ink, 1.0);
        Box(QRectF(at.x() - 3.5 * s, at.y() - 2.5 * s, 7 * s, 5 * s), c.sky, QColor());
    }
    void EyepieceField(QPointF at, double r)
    {
        Disc(at, r, c.sky);
        Dot(at + QPointF(-2.5, -2) * (r / 7), 1.2, c.star);
        Dot(at + QPointF(2.5, 1) * (r / 7), 0.9, c.star);
        Dot(at + QPointF(-0.5, 3.5) * (r / 7), 0.7, c.star);
    }
    void Eyepiece()
    {
        Box(QRectF(4.5, 0.5, 9, 5), c.ink, QColor());       // eye cup
        Box(QRectF(5.5, 5.5, 7, 5), c.metal, c.ink, 1.0);  // body
        Box(QRectF(6.5, 10.5, 5, 5), c.paper, c.ink, 1.0);  // barrel
    }
    void Padlock(bool closed)
    {
        p.setPen(QPen(c.ink, 1.6));
        p.setBrush(Qt::NoBrush);
        if (closed)
            p.drawArc(QRectF(5, 1.5, 8, 10), 0, 180 * 16);
        else
            p.drawArc(QRectF(9, 0.5, 8, 10), 0, 180 * 16);
        if (closed) {
            Line(QPointF(5, 6.5), QPointF(5, 8), c.ink, 1.6);
            Line(QPointF(13, 6.5), QPointF(13, 8), c.ink, 1.6);
        } else {
            Line(QPointF(17, 5.5), QPointF(17, 7), c.ink, 1.6);
        }
        Box(QRectF(3.5, 7.5, 11, 8), c.star, c.ink, 1.0);
        Dot(QPointF(9, 11), 1.2, c.ink);
    }
};

} // namespace toolbar_art
