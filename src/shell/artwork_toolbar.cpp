// The toolbar image strips. Each image is a small picture drawn with
// QPainter on the 18 x 16 cell from the shapes of artwork_shapes.h (star,
// magnifier, arrows, rings, frames, labels, ...); one table per bar says, image by
// image, which command's button shows it, whether it is the image of a
// setting that is on, and how it is drawn. The night-vision half draws the
// same pictures in reds on black.
#include "shell/artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <vector>

#include "shell/artwork_shapes.h"
#include "shell/toolbar_layout.h"

namespace {

using toolbar_art::Art;
using toolbar_art::Inks;
using toolbar_art::InksFor;
using toolbar_art::kPi;

using Draw = void (*)(Art&);

// A strip is a vector of these, and the position in the vector is the image number, so an entry
// that moves changes the number of its picture. Nothing in the entry stores that number.
struct StripEntry {
    // Several entries may carry the same command: on Orientation, 32975 stands at 6, 14 and 21. A
    // command can also appear on two bars with different pictures, as 32826 does, so it identifies
    // an image only together with the bar.
    int32_t command;   // the button's command; 0 an unused slot
    // ToolbarImage reads this flag to choose the lighter face and the rim; the picture functions
    // don't receive it. A two-state button need not use it: both images of 33140 have it false and
    // differ by picture alone.
    bool on;           // the image of a setting that is on
    // A plain function pointer, so the lambdas in the tables can't capture anything. A picture
    // that needs a parameter, like TrailsPicture, is wrapped in a small lambda that fixes the
    // value.
    Draw draw;         // null for an unused slot
};

// Holds a place so that the images after it keep their numbers. Some of these slots stay empty for
// good, others are overwritten by StripWithOnImages.
constexpr StripEntry kUnused{0, false, nullptr};

// Shared pictures.
void StarsPicture(Art& a) { a.Star(QPointF(9, 8.5), 7.5, a.c.star); }
void GalaxyPicture(Art& a) { a.Galaxy(QPointF(9, 8)); }
void DoublePicture(Art& a) { a.DoubleStar(QPointF(6.5, 10), 4.0, QPointF(13, 4.5), 2.6); }
void VariablePicture(Art& a) { a.Variable(QPointF(9, 8), 6.0); }
void CometPicture(Art& a) { a.Comet(QPointF(4, 12)); }
void AsteroidPicture(Art& a) { a.Asteroid(QPointF(9, 8), 5.5); }
void PlanetPicture(Art& a) { a.Planet(QPointF(9, 8), 4.5); }
// The Small pictures sit toward the upper left so that the lower right corner stays free for what
// the caller draws next: a Tag, an Auto mark, or a plus or minus centred on (13.5, 11.5).
void SmallStar(Art& a) { a.Star(QPointF(6, 6), 5.5, a.c.star); }
void SmallGalaxy(Art& a) { a.Galaxy(QPointF(6.5, 5.5), 0.75); }
void SmallDouble(Art& a) { a.DoubleStar(QPointF(4.5, 8), 3.2, QPointF(9.5, 3.5), 2.0); }
void SmallVariable(Art& a) { a.Variable(QPointF(6, 6), 5.0); }
void SmallPlanet(Art& a) { a.Planet(QPointF(6, 6), 3.5); }
void ZenithPicture(Art& a) { a.ChartUp(QStringLiteral("Z")); }
void NorthUpPicture(Art& a) { a.ChartUp(QStringLiteral("N")); }
void SouthUpPicture(Art& a) { a.ChartUp(QStringLiteral("S")); }
void RunBackward(Art& a)
{
    // The backward pictures mirror the forward ones about the middle of the 18-wide cell, x
    // becoming 18 - x and the direction changing sign: 17 and 9 here answer 1 and 9 in RunForward.
    a.Play(9, -1, 5, a.c.ink);
    a.Play(17, -1, 5, a.c.ink);
}
void StepBackward(Art& a)
{
    // Mirror of the bar in StepForward: it covers x 2.5 to 4.5, and 18 - 4.5 gives the 13.5 at
    // which the other one starts. Change both together.
    a.Box(QRectF(2.5, 3, 2, 10), a.c.ink, QColor());
    a.Play(15, -1, 5, a.c.ink);
}
void StopPicture(Art& a) { a.Box(QRectF(4, 3, 10, 10), a.c.ink, QColor()); }
void StepForward(Art& a)
{
    a.Play(3, 1, 5, a.c.ink);
    a.Box(QRectF(13.5, 3, 2, 10), a.c.ink, QColor());
}
void RunForward(Art& a)
{
    a.Play(1, 1, 5, a.c.ink);
    a.Play(9, 1, 5, a.c.ink);
}
// The same controls while the animation runs: drawn in the running colour.
void RunningBackward(Art& a)
{
    // Same geometry as RunBackward with the run colour in place of ink, so a shift in one has to
    // be made in the other or the button's picture jumps when it switches. The step and stop
    // buttons have no such pair; their on images reuse the off drawing.
    a.Play(9, -1, 5, a.c.run);
    a.Play(17, -1, 5, a.c.run);
}
void RunningForward(Art& a)
{
    a.Play(1, 1, 5, a.c.run);
    a.Play(9, 1, 5, a.c.run);
}
// Draws both states of command 3771. The dots have the same places and sizes in both, so the
// picture doesn't shift when the button switches; filled dots become thin rings and a stroke
// crosses them.
void TrailsPicture(Art& a, bool shown)
{
    const QPointF dots[4] = {QPointF(3, 13), QPointF(5.5, 9), QPointF(8.5, 6.2), QPointF(12, 4.5)};
    // The size grows with i, 0.8, 1.1, 1.4 and 1.7, so the trail swells toward the planet drawn at
    // its upper right end.
    for (int i = 0; i < 4; ++i) {
        if (shown)
            a.Dot(dots[i], 0.8 + i * 0.3, a.c.arrow);
        else
            a.Ring(dots[i], 0.8 + i * 0.3, a.c.metal, 0.7);
    }
    if (!shown)   // the trail struck out: hidden
        a.Line(QPointF(2, 6), QPointF(11, 14), a.c.alarm, 1.6);
    // Drawn last and in both states, so the planet stays whole even where the trail is struck out.
    a.Disc(QPointF(14.5, 4), 2.6, a.c.planet);
}
// One of the two pictures of command 33140 on the Animation bar; SolarMode is the other. It also
// differs from SolarMode in using an arrow round a star instead of a closed orbit.
void SkyMode(Art& a)
{
    a.TurnArrow(QPointF(9, 9), 6.5, 160, -140, a.c.arrow, 1.2);
    a.Star(QPointF(9, 10), 4.5, a.c.star);
}
// Serves two bars: as the second image of 33140 on Animation and as the picture of 32805 on Solar
// System. A change here shows on both.
void SolarMode(Art& a)
{
    a.Ring(QPointF(9, 8), 6.5, a.c.ink, 0.8);
    a.Sun(QPointF(9, 8), 2.2);
    // The planet sits on the orbit: it is 4.6 right of and 4.6 below the centre (9, 8), a distance
    // of about 6.5, which is the ring's radius. If the ring is resized, this point has to move
    // with it.
    a.Disc(QPointF(13.6, 12.6), 2.2, a.c.planet);
}

// The strips, image by image in each bar's normal half, by creation index.
const std::vector<StripEntry>& Strip(int bar)
{
    // Built once, on the first call, and constant afterwards. The order of the vectors is the bar
    // index, Orientation 0 to Animation 9, and the repeats table in StripWithOnImages relies on
    // both that order and the positions inside the strips. An entry inserted in the middle shifts
    // the later ones and makes those numbers point at other pictures; use an unused slot or update
    // the numbers.
    static const std::array<std::vector<StripEntry>, kToolbarCount> strips = {{
        // Orientation (23)
        {
            {32830, false, [](Art& a) {   // the orientation dialog: a compass
                 a.Disc(QPointF(9, 8), 7, a.c.paper);
                 // The two halves of the needle share the base from (6.5, 8) to (11.5, 8) and
                 // reach 6.5 up and 6.5 down, so together they form a diamond centred on the dial.
                 a.Shape(QPolygonF{QPointF(9, 1.5), QPointF(6.5, 8), QPointF(11.5, 8)}, a.c.alarm, a.c.ink, 0.6);
                 a.Shape(QPolygonF{QPointF(9, 14.5), QPointF(6.5, 8), QPointF(11.5, 8)}, a.c.metal, a.c.ink, 0.6);
             }},
            {32972, false, [](Art& a) { a.TurnArrow(QPointF(9, 8.5), 5.5, 330, 260, a.c.arrow, 1.8); }},
            {32962, false, [](Art& a) { a.TurnArrow(QPointF(9, 8.5), 5.5, 210, -260, a.c.arrow, 1.8); }},
            {32963, false, [](Art& a) {   // the rotation tool: a dial with a pointer
                 a.Disc(QPointF(9, 8), 7, a.c.paper);
                 for (int i = 0; i < 12; ++i) {
                     const double t = i * kPi / 6;
                     // Unit vector of the i-th tick, in steps of 30 degrees. For i = 0 it is (1,
                     // 0), giving a tick from x 14.3 to 15.8 at y 8; since y grows downward, i = 3
                     // is the tick at the bottom.
                     const QPointF u(std::cos(t), std::sin(t));
                     a.Line(QPointF(9, 8) + u * 5.3, QPointF(9, 8) + u * 6.8, a.c.ink, 0.8);
                 }
                 a.Line(QPointF(9, 8), QPointF(12.5, 3), a.c.arrow, 1.6);
                 a.Dot(QPointF(9, 8), 1.5, a.c.ink);
             }},
            {32973, false, NorthUpPicture},
            {32974, false, SouthUpPicture},
            {32975, false, ZenithPicture},
            {32977, false, [](Art& a) { a.Face(QStringLiteral("N")); }},
            {32978, false, [](Art& a) { a.Face(QStringLiteral("S")); }},
            {32979, false, [](Art& a) { a.Face(QStringLiteral("E")); }},
            {32980, false, [](Art& a) { a.Face(QStringLiteral("W")); }},
            {33070, false, [](Art& a) {   // looking up: the sky's dome over the horizon, an arrow to the top
                 a.p.setPen(QPen(a.c.ink, 1.0, Qt::DotLine));
                 a.p.setBrush(Qt::NoBrush);
                 // Qt counts arc angles in sixteenths of a degree, from three o'clock
                 // counter-clockwise, so 0 and 180 * 16 give the upper half. The rectangle's
                 // centre is at y 5 + 7.5 = 12.5, the height passed to Ground, so the dome's ends
                 // meet the horizon.
                 a.p.drawArc(QRectF(1.5, 5, 15, 15), 0, 180 * 16);
                 a.Ground(12.5);
                 a.Arrow(QPointF(9, 12), QPointF(9, 1.5), a.c.arrow, 1.8, 5);
             }},
            {32973, true, NorthUpPicture},
            {32974, true, SouthUpPicture},
            {32975, true, ZenithPicture},
            {32981, false, [](Art& a) { a.Flip(true, false); }},
            {32981, true, [](Art& a) { a.Flip(true, true); }},
            {32982, false, [](Art& a) { a.Flip(false, false); }},
            {32982, true, [](Art& a) { a.Flip(false, true); }},
            kUnused,
            kUnused,
            {32975, true, [](Art& a) { a.ChartUp(QStringLiteral("Z"), true); }},   // zenith up, inverted
            kUnused,
        },
        // Field Size/Location (14)
        {
            {32831, false, [](Art& a) { a.Arrow(QPointF(9, 15), QPointF(9, 1), a.c.arrow, 3.0, 8); }},
            {32832, false, [](Art& a) { a.Arrow(QPointF(9, 1), QPointF(9, 15), a.c.arrow, 3.0, 8); }},
            {32834, false, [](Art& a) { a.Arrow(QPointF(17, 8), QPointF(1, 8), a.c.arrow, 3.0, 8); }},
            {32833, false, [](Art& a) { a.Arrow(QPointF(1, 8), QPointF(17, 8), a.c.arrow, 3.0, 8); }},
            {32828, false, [](Art& a) { a.Plus(a.Magnifier(), 3.0, a.c.ink); }},
            {32829, false, [](Art& a) { a.Minus(a.Magnifier(), 3.0, a.c.ink); }},
            {33201, false, [](Art& a) {   // back and forth between two field sizes
                 a.Box(QRectF(0.5, 0.5, 12, 11), a.c.paper, a.c.ink);
                 // Drawn after the larger frame because the two overlap between x 9.5 and 12.5 and
                 // y 8.5 and 11.5; this one has to cover the other's corner. The arrow comes last
                 // and crosses both.
                 a.Box(QRectF(9.5, 8.5, 8, 7), a.c.sky, a.c.ink);
                 a.TwoWayArrow(QPointF(3, 3), QPointF(15.5, 13.5), a.c.arrow, 3.5);
             }},
            {33202, false, [](Art& a) {
                 a.Box(QRectF(0.5, 0.5, 17, 15), a.c.paper, a.c.ink);
                 a.Letter(QPointF(9, 8), QStringLiteral("1"), 11, a.c.arrow);
             }},
            {33203, false, [](Art& a) {
                 a.Box(QRectF(0.5, 0.5, 17, 15), a.c.paper, a.c.ink);
                 a.Letter(QPointF(9, 8), QStringLiteral("2"), 11, a.c.arrow);
             }},
            {32827, false, [](Art& a) {   // undo the zoom: a magnifier with a turn back
                 // Magnifier draws the glass and returns a point at which the caller puts its
                 // mark. The zoom buttons pass the call straight in as an argument, which works
                 // because arguments are evaluated before Plus or Minus runs, so the mark lands on
                 // top.
                 const QPointF at = a.Magnifier(5.5);
                 a.TurnArrow(at, 3.0, 20, 250, a.c.arrow, 1.3);
             }},
            {32824, false, [](Art& a) {   // the field's size: a frame measured across
                 a.Box(QRectF(0.5, 1.5, 17, 13), a.c.paper, a.c.ink);
                 a.TwoWayArrow(QPointF(2, 8), QPointF(16, 8), a.c.arrow, 4.0);
             }},
            {32825, false, [](Art& a) {   // move to a place: cross hairs
                 a.Ring(QPointF(9, 8), 5, a.c.alarm, 1.4);
                 // The four arms run from 2.5 to 8 units from the centre, across the ring at 5,
                 // and leave the middle open. The right arm, for example, goes from (11.5, 8) to
                 // (17, 8), and the upper one ends at the cell's edge, y 0.
                 for (const QPointF& u : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
                     a.Line(QPointF(9, 8) + u * 2.5, QPointF(9, 8) + u * 8, a.c.ink, 1.2);
             }},
            {32826, false, [](Art& a) { a.Search(StarsPicture); }},
            kUnused,
        },
        // Overlays (12): off images, then the on images of the first five
        {
            {32845, false, [](Art& a) {   // the horizon
                 a.Sun(QPointF(12, 7.5), 2.5);
                 // Drawn after the sun so that the ground lies over whatever part of it reaches
                 // below y 10.5.
                 a.Ground(10.5);
             }},
            {32887, false, [](Art& a) {   // the ecliptic: a curve with the sun on it
                 QPainterPath path;
                 path.moveTo(0, 12);
                 path.cubicTo(6, 1, 12, 1, 18, 12);
                 a.p.setPen(QPen(a.c.alarm, 1.4));
                 // An open path is still filled if a brush is set, as though its ends were joined,
                 // so the brush is cleared to leave just the curve.
                 a.p.setBrush(Qt::NoBrush);
                 a.p.drawPath(path);
                 // The curve is symmetric, so half its length is its top: x 9 and y (12 + 3 + 3 +
                 // 12) / 8 = 3.75. Taking the point from the path keeps the sun on the line if the
                 // control points change.
                 a.Disc(path.pointAtPercent(0.5), 2.6, a.c.star);
             }},
            {33004, false, [](Art& a) {   // constellation lines: a stick figure
                 const QPointF s[5] = {QPointF(2, 13), QPointF(5, 5), QPointF(10, 8), QPointF(15, 2), QPointF(15, 13)};
                 // Four lines join five points; the last pass reads s[4], so the limit must stay
                 // one below the number of points.
                 for (int i = 0; i < 4; ++i)
                     a.Line(s[i], s[i + 1], a.c.arrow, 1.0);
                 // The stars come after the lines to cover the line ends and the joints.
                 for (const QPointF& q : s)
                     a.Disc(q, 1.6, a.c.star);
             }},
            {33005, false, [](Art& a) {   // constellation boundaries: a dashed outline
                 a.p.setPen(QPen(a.c.alarm, 1.2, Qt::DashLine));
                 a.p.setBrush(Qt::NoBrush);
                 // drawPolygon joins the last point back to the first, so the outline closes
                 // without repeating (1.5, 2.5).
                 a.p.drawPolygon(QPolygonF{QPointF(1.5, 2.5), QPointF(10.5, 2.5), QPointF(10.5, 6.5),
                                           QPointF(16.5, 6.5), QPointF(16.5, 14.5), QPointF(1.5, 14.5)});
                 a.Dot(QPointF(7, 9), 1.5, a.c.ink);
             }},
            {33006, false, [](Art& a) {   // grid lines
                 // The lines are spaced evenly round the middle one, 5.5 apart across and 5 apart
                 // down, so the middle pair crosses at the cell's centre, (9, 8).
                 for (double x : {3.5, 9.0, 14.5})
                     a.Line(QPointF(x, 0.5), QPointF(x, 15.5), a.c.arrow, 1.0);
                 for (double y : {3.0, 8.0, 13.0})
                     a.Line(QPointF(0.5, y), QPointF(17.5, y), a.c.arrow, 1.0);
             }},
            {33059, false, [](Art& a) {   // grid labels: grid lines with a degree mark at the edge
                 a.Line(QPointF(12, 0.5), QPointF(12, 15.5), a.c.arrow, 1.0);
                 a.Line(QPointF(0.5, 11), QPointF(17.5, 11), a.c.arrow, 1.0);
                 a.Letter(QPointF(5.5, 5.5), QStringLiteral("\u00b0"), 16, a.c.ink);
             }},
            kUnused, kUnused, kUnused, kUnused, kUnused, kUnused,   // filled below
        },
        // FOV Guides (12)
        {
            {33011, false, [](Art& a) { a.Telrad(QPointF(9, 8)); }},
            {33013, false, [](Art& a) {
                 a.Telrad(QPointF(7, 7), 0.9);
                 // Erase comes last in the four pictures that use it, so that its mark lies over
                 // the guide. The guide itself is drawn smaller and centred on (7, 7) instead of
                 // (9, 8) to make room.
                 a.Erase();
             }},
            {33012, false, [](Art& a) { a.Finder(QPointF(9, 8), 7); }},
            {33063, false, [](Art& a) {
                 a.Finder(QPointF(7, 7), 6);
                 a.Erase();
             }},
            {33172, false, [](Art& a) { a.Chip(QPointF(9, 8)); }},
            {33064, false, [](Art& a) {
                 a.Chip(QPointF(7, 7), 0.8);
                 a.Erase();
             }},
            {33124, false, [](Art& a) { a.EyepieceField(QPointF(9, 8), 7); }},
            {33065, false, [](Art& a) {
                 a.EyepieceField(QPointF(7, 7), 6);
                 a.Erase();
             }},
            {33010, false, [](Art& a) { a.Eyepiece(); }},
            kUnused, kUnused, kUnused,
        },
        // DSOs (19)
        {
            {33214, false, GalaxyPicture},
            {33001, false, [](Art& a) {   // deep-sky objects of the auxiliary file: a galaxy and a sheet
                 a.Box(QRectF(9.5, 6.5, 7, 9), a.c.paper, a.c.ink);
                 for (double y : {9.5, 12.5})
                     a.Line(QPointF(11, y), QPointF(15, y), a.c.ink, 0.8);
                 // The same call as in SmallGalaxy, made after the sheet so that the galaxy lies
                 // on top of it.
                 a.Galaxy(QPointF(6.5, 5.5), 0.75);
             }},
            {32798, false, [](Art& a) { a.List([](Art& b, QPointF at) { b.Galaxy(at, 0.35); }); }},
            {32999, false, [](Art& a) {   // the observing list only: a check list
                 a.Box(QRectF(2.5, 1.5, 13, 14), a.c.paper, a.c.ink);
                 a.Box(QRectF(6.5, 0.5, 5, 2), a.c.metal, a.c.ink);
                 for (int i = 0; i < 3; ++i) {
                     // The rows fall at y 5.5, 9 and 12.5. The two strokes of a check mark meet at
                     // (5.2, y + 1.2), so the lowest reaches 13.7 and stays inside the sheet,
                     // which ends at 15.5.
                     const double y = 5.5 + i * 3.5;
                     a.Line(QPointF(4, y), QPointF(5.2, y + 1.2), a.c.run, 1.2);
                     a.Line(QPointF(5.2, y + 1.2), QPointF(7.3, y - 1.2), a.c.run, 1.2);
                     a.Line(QPointF(9, y), QPointF(14, y), a.c.ink, 0.9);
                 }
             }},
            {33000, false, [](Art& a) {   // one target only: a bull's eye
                 a.Disc(QPointF(9, 8), 7.3, a.c.paper);
                 a.Ring(QPointF(9, 8), 5.0, a.c.alarm, 1.6);
                 a.Dot(QPointF(9, 8), 2.2, a.c.alarm);
             }},
            {32791, false, [](Art& a) {   // the database's options: a database and a gear
                 // Fills the body first, from the middle of the lid at y 2.5 to the middle of the
                 // bottom arc at 13.5. drawArc never fills, so without this box the cylinder would
                 // show the face colour.
                 a.Box(QRectF(1.5, 2.5, 10, 11), a.c.paper, QColor());
                 a.p.setPen(QPen(a.c.ink, 0.9));
                 a.p.setBrush(a.c.paper);
                 a.p.drawEllipse(QRectF(1.5, 0.5, 10, 4));
                 // Start and span of 180 * 16 give the lower half of the ellipse. Its ends lie at
                 // y 13.5, half way down the rectangle, exactly where the two side lines stop; the
                 // next arc repeats the shape at y 8 as a band.
                 a.p.drawArc(QRectF(1.5, 11.5, 10, 4), 180 * 16, 180 * 16);
                 a.p.drawArc(QRectF(1.5, 6, 10, 4), 180 * 16, 180 * 16);
                 a.Line(QPointF(1.5, 2.5), QPointF(1.5, 13.5), a.c.ink, 0.9);
                 a.Line(QPointF(11.5, 2.5), QPointF(11.5, 13.5), a.c.ink, 0.9);
                 // Last, so that the gear covers the cylinder's lower right edge.
                 a.Gear(QPointF(13.5, 11.5), 2.8);
             }},
            {32994, false, [](Art& a) {
                 SmallGalaxy(a);
                 a.Tag(QStringLiteral("M"));
             }},
            {32993, false, [](Art& a) {
                 SmallGalaxy(a);
                 a.Tag(QStringLiteral("9"));
             }},
            {32996, false, [](Art& a) {
                 SmallGalaxy(a);
                 a.Plus(QPointF(13.5, 11.5), 3.5, a.c.run);
             }},
            {32997, false, [](Art& a) {
                 SmallGalaxy(a);
                 a.Minus(QPointF(13.5, 11.5), 3.5, a.c.alarm);
             }},
            {33041, false, [](Art& a) {
                 // This picture is also used for the on image: index 10 is listed in the repeats
                 // table, whereas the plus and minus at 8 and 9 are not, so those two have no on
                 // image.
                 SmallGalaxy(a);
                 a.Auto();
             }},
            kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused,   // the on images, filled below
            kUnused,
        },
        // Stars (24)
        {
            {32781, false, StarsPicture},
            {32780, false, [](Art& a) {   // smaller stars: arrows pressing in on a star
                 // The star is drawn at 4.0 instead of the 7.5 of StarsPicture, which leaves the
                 // corners free for the four arrows.
                 a.Star(QPointF(9, 8.5), 4.0, a.c.star);
                 a.Arrow(QPointF(1, 1), QPointF(5, 4.5), a.c.arrow, 1.2, 3);
                 a.Arrow(QPointF(17, 1), QPointF(13, 4.5), a.c.arrow, 1.2, 3);
                 a.Arrow(QPointF(1, 15), QPointF(5, 12), a.c.arrow, 1.2, 3);
                 a.Arrow(QPointF(17, 15), QPointF(13, 12), a.c.arrow, 1.2, 3);
             }},
            {33016, false, [](Art& a) {   // star colours
                 a.Disc(QPointF(5, 5), 3.6, a.c.hot);
                 a.Disc(QPointF(13, 5.5), 3.6, a.c.star);
                 a.Disc(QPointF(9, 11.5), 3.6, a.c.cool);
             }},
            {33017, false, [](Art& a) {
                 SmallStar(a);
                 a.Tag(QStringLiteral("\u03b1"));
             }},
            {33018, false, [](Art& a) {
                 SmallStar(a);
                 a.Tag(QStringLiteral("7"));
             }},
            {33014, false, [](Art& a) {
                 SmallStar(a);
                 a.Plus(QPointF(13.5, 11.5), 3.5, a.c.run);
             }},
            {33015, false, [](Art& a) {
                 SmallStar(a);
                 a.Minus(QPointF(13.5, 11.5), 3.5, a.c.alarm);
             }},
            {33042, false, [](Art& a) {
                 SmallStar(a);
                 a.Auto();
             }},
            // The catalogues, from the brightest stars only to the deepest: ever denser fields.
            {33043, false, [](Art& a) { a.Field(9, 1.2); }},
            {33044, false, [](Art& a) { a.Field(4, 1.8); }},
            {33045, false, [](Art& a) { a.Field(16, 0.9); }},
            {33047, false, [](Art& a) {
                 // This entry is at index 11 and is copied to 24 - 2 = 22 minus one, that is 21,
                 // as the ninth switch of the Stars row in the repeats table.
                 a.Field(6, 1.3);
                 a.Auto();
             }},
            {33058, false, [](Art& a) { a.Field(24, 0.7); }},
            kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused,   // below
            kUnused,
        },
        // Double Stars (9)
        {
            {33024, false, DoublePicture},
            {33026, false, [](Art& a) {
                 SmallDouble(a);
                 a.Tag(QStringLiteral("\u03a3"));
             }},
            {33027, false, [](Art& a) {   // separation: two stars and the distance between them
                 a.DoubleStar(QPointF(3.5, 5), 2.8, QPointF(14.5, 5), 2.2);
                 a.TwoWayArrow(QPointF(1, 12), QPointF(17, 12), a.c.arrow, 3.5);
             }},
            {32790, false, [](Art& a) { a.Search(DoublePicture); }},
            {32912, false, [](Art& a) {
                 a.List([](Art& b, QPointF at) {
                     // List passes in its own Art and a position, and the mark must be placed
                     // relative to that position. The outer a can't be used here, because the
                     // lambda has no capture.
                     b.Dot(at + QPointF(-1.2, 0.6), 1.4, b.c.ink);
                     b.Dot(at + QPointF(1.4, -0.8), 1.0, b.c.ink);
                 });
             }},
            kUnused, kUnused, kUnused, kUnused,
        },
        // Variable Stars (9)
        {
            {33022, false, [](Art& a) {   // the variable-star catalogue: the mark and a light curve
                 a.Variable(QPointF(9, 5.5), 4.8);
                 QPainterPath wave;
                 wave.moveTo(0.5, 13);
                 // The control points on either side of a joint lie in line with it, as (5, 9),
                 // (7, 13), (9, 17) do, so the wave has no kinks. Its middle rises to y 10 in the
                 // first piece and falls to 16, the cell's lower edge, in the second.
                 wave.cubicTo(3, 9, 5, 9, 7, 13);
                 wave.cubicTo(9, 17, 11, 17, 13, 13);
                 wave.cubicTo(15, 9, 16.5, 9, 17.5, 12);
                 a.p.setPen(QPen(a.c.arrow, 1.3));
                 a.p.setBrush(Qt::NoBrush);
                 a.p.drawPath(wave);
             }},
            {33023, false, [](Art& a) {   // suspected variables: the mark and a question
                 a.Variable(QPointF(6, 8.5), 5.3);
                 a.Letter(QPointF(14.5, 8), QStringLiteral("?"), 12, a.c.alarm);
             }},
            {33019, false, [](Art& a) {
                 SmallVariable(a);
                 a.Tag(QStringLiteral("R"));
             }},
            {32826, false, [](Art& a) { a.Search(VariablePicture); }},
            {32787, false, [](Art& a) { a.List([](Art& b, QPointF at) { b.Variable(at, 2.0); }); }},
            kUnused, kUnused, kUnused, kUnused,
        },
        // Solar System (16)
        {
            {32802, false, CometPicture},
            {32811, false, [](Art& a) {
                 // The track goes down first and the body is drawn over it; the asteroid's track
                 // and the track options follow the same order.
                 a.Track();
                 a.Comet(QPointF(5, 12), 0.6);
             }},
            {32807, false, [](Art& a) { a.Search(CometPicture); }},
            {32803, false, AsteroidPicture},
            {32809, false, [](Art& a) { a.Search(AsteroidPicture); }},
            {32810, false, [](Art& a) { a.List([](Art& b, QPointF at) { b.Asteroid(at, 1.8); }); }},
            {32812, false, [](Art& a) {
                 a.Track();
                 a.Asteroid(QPointF(4.5, 12), 2.8);
             }},
            {33129, false, [](Art& a) {   // the asteroid file: a folder
                 // The folder is a single outline: the tab runs along y 3 to x 6, slopes down to
                 // (7.5, 5), and the body fills the rest. It must precede the asteroid, which
                 // would otherwise be covered.
                 a.Shape(QPolygonF{QPointF(0.5, 3), QPointF(6, 3), QPointF(7.5, 5), QPointF(17.5, 5),
                                   QPointF(17.5, 15), QPointF(0.5, 15)},
                         a.c.star, a.c.ink);
                 a.Asteroid(QPointF(9, 10.5), 3.0);
             }},
            {32815, false, [](Art& a) {
                 SmallPlanet(a);
                 a.Tag(QStringLiteral("a"));
             }},
            {32814, false, [](Art& a) {   // a filter: a funnel
                 // The spout's two lower corners differ in height, 15 on the right and 13 on the
                 // left, which gives the funnel its slanted end.
                 a.Shape(QPolygonF{QPointF(1, 1.5), QPointF(17, 1.5), QPointF(10.5, 8.5), QPointF(10.5, 15),
                                   QPointF(7.5, 13), QPointF(7.5, 8.5)},
                         a.c.paper, a.c.ink, 1.0);
             }},
            {32805, false, SolarMode},   // choosing the solar system's objects: the sun, an orbit and a planet
            {33142, false, [](Art& a) { a.Search(PlanetPicture); }},
            {32813, false, [](Art& a) {   // the tracks' options: a track and a gear
                 a.Track();
                 a.Gear(QPointF(12.5, 11), 3.2);
             }},
            {32802, true, CometPicture},
            {32803, true, AsteroidPicture},
            kUnused,
        },
        // Animation (25)
        {
            {32956, false, RunBackward},
            {32953, false, StepBackward},
            {32954, false, StopPicture},
            {33131, false, StepForward},
            {32955, false, RunForward},
            {33136, false, [](Art& a) {   // back to the start time: a clock and a turn back
                 a.Clock(QPointF(9, 8.5), 5.0);
                 // Shares the clock's centre with a larger radius, 7.3 against 5.0, so the arrow
                 // runs round the clock. Downward it reaches 8.5 + 7.3 = 15.8, just inside the
                 // 16-high cell.
                 a.TurnArrow(QPointF(9, 8.5), 7.3, 60, 250, a.c.arrow, 1.3);
             }},
            {33133, false, [](Art& a) {
                 a.Clock(QPointF(6.5, 6.5), 5.5);
                 a.Plus(QPointF(13.5, 11.5), 3.5, a.c.run);
             }},
            {33134, false, [](Art& a) {
                 a.Clock(QPointF(6.5, 6.5), 5.5);
                 a.Minus(QPointF(13.5, 11.5), 3.5, a.c.alarm);
             }},
            {32821, false, [](Art& a) {
                 a.Clock(QPointF(6.5, 6.5), 5.5);
                 a.Gear(QPointF(13.5, 11.5), 2.8);
             }},
            {3771, true, [](Art& a) { TrailsPicture(a, true); }},
            {33140, false, SkyMode},
            {33137, false, [](Art& a) { a.Padlock(false); }},
            {32956, true, RunningBackward},
            {32953, true, StepBackward},
            {32954, true, StopPicture},
            {33131, true, StepForward},
            {32955, true, RunningForward},
            kUnused, kUnused, kUnused, kUnused,
            {3771, false, [](Art& a) { TrailsPicture(a, false); }},
            {33140, false, SolarMode},
            {33137, true, [](Art& a) { a.Padlock(true); }},
            kUnused,
        },
    }};
    // The index isn't checked here. The one caller, the loop in StripWithOnImages, stays within 0
    // to kToolbarCount - 1.
    return strips[static_cast<size_t>(bar)];
}

// The on images of bars whose second half repeats the first: image
// onFirst + i is the on image of the i-th switch, drawn like its off image.
struct OnImages {
    // Position of the bar in the array built by Strip, so it has to follow any change in the order
    // of the bars there.
    int bar;
    // The target slots run on from here without gaps, one for each element of offImages, and
    // should be unused ones, since whatever stands there is overwritten.
    int32_t onFirst;
    // Positions of the off images in the same strip. They may skip entries, as buttons that aren't
    // switches have no on image; the order here decides the order of the on images.
    std::vector<int32_t> offImages;
};

// Returns the finished strip that the four public functions read. The bar must already be in
// range, which is why they test it before they call.
const std::vector<StripEntry>& StripWithOnImages(int bar)
{
    // The lambda runs once, on the first call, and its result is kept, so references to the strips
    // stay valid for the rest of the run.
    static const std::array<std::vector<StripEntry>, kToolbarCount> full = [] {
        std::array<std::vector<StripEntry>, kToolbarCount> s;
        // Works on copies; the tables held by Strip keep their unused slots.
        for (int b = 0; b < kToolbarCount; ++b)
            s[static_cast<size_t>(b)] = Strip(b);
        // The slots written must exist, as nothing checks them. For Stars, ten switches from 13
        // fill 13 to 22 of 24 slots, and 23 stays unused. There i = 1 copies image 2, the star
        // colours, to slot 14. Orientation, Solar System and Animation are absent because their
        // tables spell out the on images themselves.
        const OnImages repeats[] = {
            {2, 6, {0, 1, 2, 3, 4}},                          // Overlays
            {4, 11, {0, 1, 3, 4, 6, 7, 10}},                  // DSOs
            {5, 13, {0, 2, 3, 4, 7, 8, 9, 10, 11, 12}},       // Stars
            {6, 5, {0, 1, 2}},                                // Double Stars
            {7, 5, {0, 1, 2}},                                // Variable Stars
        };
        for (const OnImages& r : repeats) {
            auto& strip = s[static_cast<size_t>(r.bar)];
            for (size_t i = 0; i < r.offImages.size(); ++i) {
                // A copy, not a reference: setting the flag through a reference would turn the off
                // image into an on image as well.
                StripEntry entry = strip[static_cast<size_t>(r.offImages[i])];
                entry.on = true;
                strip[static_cast<size_t>(r.onFirst) + i] = entry;
            }
        }
        return s;
    }();
    return full[static_cast<size_t>(bar)];
}

} // namespace

// Counts the normal half, unused slots included. The same number is the distance from an image to
// its night version, so callers can add it to a normal index. An unknown bar gives 0.
int32_t ToolbarGlyphCount(int barIndex)
{
    if (barIndex < 0 || barIndex >= kToolbarCount)
        return 0;
    return static_cast<int32_t>(StripWithOnImages(barIndex).size());
}

// Takes a normal-half index only; a night index is out of range here and gives the same default
// result as a bad bar. An unused slot gives command 0 and a false last field.
ToolbarPictureInfo ToolbarPictureOf(int barIndex, int32_t k)
{
    if (barIndex < 0 || barIndex >= kToolbarCount)
        return {};
    const std::vector<StripEntry>& strip = StripWithOnImages(barIndex);
    if (k < 0 || k >= static_cast<int32_t>(strip.size()))
        return {};
    const StripEntry& e = strip[static_cast<size_t>(k)];
    return ToolbarPictureInfo{e.command, e.on, e.draw != nullptr};
}

// Finds the lowest normal-half image of a command, or -1. That is usually the off image, but not
// by rule: for 3771 on the Animation bar it is image 9, the on image, while the off one is at 21.
// Check the flag through ToolbarPictureOf if the state matters.
int32_t ToolbarFirstImage(int barIndex, int32_t command)
{
    // Zero marks unused slots and is therefore never a command to search for.
    if (barIndex < 0 || barIndex >= kToolbarCount || command == 0)
        return -1;
    const std::vector<StripEntry>& strip = StripWithOnImages(barIndex);
    for (size_t k = 0; k < strip.size(); ++k)
        if (strip[k].command == command && strip[k].draw != nullptr)
            return static_cast<int32_t>(k);
    return -1;
}

// Renders one image afresh on each call; nothing is cached. Indices from 0 to count - 1 are the
// normal half and count to 2 * count - 1 the night half. Bad or unused indices still give a pixmap
// of full size, just without a picture.
QPixmap ToolbarImage(int barIndex, int32_t image)
{
    // A new QPixmap has undefined contents, so each path below fills it before returning.
    QPixmap pixmap(kToolbarImageWidth, kToolbarImageHeight);
    if (barIndex < 0 || barIndex >= kToolbarCount) {
        pixmap.fill(Qt::lightGray);
        return pixmap;
    }
    const std::vector<StripEntry>& strip = StripWithOnImages(barIndex);
    const int32_t count = static_cast<int32_t>(strip.size());
    // For Orientation, with 23 images, 23 is the night version of image 0 and 45 that of image 22.
    // From 46 on, k is 23 or more and the result is a blank night face; a negative image gives a
    // blank normal one.
    const bool night = image >= count;
    const int32_t k = night ? image - count : image;
    // A local, changeable set, because an on image replaces its face colour below.
    Inks inks = InksFor(night);
    pixmap.fill(inks.face);
    if (k < 0 || k >= count)
        return pixmap;
    const StripEntry& entry = strip[static_cast<size_t>(k)];
    if (entry.draw == nullptr)
        return pixmap;
    // An on image: a light face under the picture and a rim over it.
    if (entry.on) {
        // Changed before Art is constructed, so the picture functions work with the same face
        // colour that the pixmap is filled with.
        inks.face = inks.onFace;
        pixmap.fill(inks.face);
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    Art art(painter, inks);
    entry.draw(art);
    // After the picture, so that nothing drawn near the edge covers the rim.
    if (entry.on) {
        // Without antialiasing the one-pixel lines fall on whole pixels instead of being blurred
        // over two.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(inks.ink);
        // The picture may have left a brush set, and drawRect would then fill the whole cell over
        // it.
        painter.setBrush(Qt::NoBrush);
        // With a one-pixel pen, drawRect covers one pixel more than the width and height given, so
        // 17 by 15 outlines the 18 by 16 cell; the full size would push the right and bottom edges
        // outside.
        painter.drawRect(0, 0, kToolbarImageWidth - 1, kToolbarImageHeight - 1);
    }
    return pixmap;
}
