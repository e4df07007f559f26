/*
 * Draws each chart cursor from a row of numbers instead of from stored pictures. The style picks a
 * row of kShapes, the row's kind picks a drawing helper, and the helper marks pixels in the grids
 * of a CursorShape. ChartCursorImage then colours those grids for one of the two sets and adds the
 * contrasting edge. Nothing is kept between calls, so each call draws its shape anew.
 */
#include "shell/settings/cursor_shapes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <cmath>

namespace {

// The grid has an even width and so no middle pixel. With 15, an arm of 15 runs from 0 to 30 and
// leaves column 31 for the edge.
constexpr int kCentre = 15;

enum ShapeKind { kSquare, kCross, kOpenCross, kArrow, kCircle, kSquareCross };

struct ShapeRow {
    ShapeKind kind;
    int size;    // half side, arm or radius
    int inner;   // open cross: where the arms begin; square with cross: the arms
    int width;   // 1 or 2 px
};

// The position in this table is the style number, so rows must not be moved. The kArrow row must
// stay at kArrowCursorStyle, because the hot spot and the colouring test the style number and not
// the kind.
const ShapeRow kShapes[24] = {
    {kSquare, 5, 0, 1},     {kSquare, 7, 0, 1},     {kSquare, 10, 0, 1},
    {kCross, 6, 0, 1},      {kCross, 10, 0, 1},     {kCross, 15, 0, 1},
    {kOpenCross, 9, 3, 1},  {kOpenCross, 13, 4, 1}, {kOpenCross, 15, 4, 1},
    {kArrow, 0, 0, 1},
    {kSquare, 5, 0, 2},     {kSquare, 7, 0, 2},     {kSquare, 10, 0, 2},
    {kCross, 6, 0, 2},      {kCross, 10, 0, 2},     {kCross, 15, 0, 2},
    {kOpenCross, 9, 3, 2},  {kOpenCross, 13, 4, 2}, {kOpenCross, 15, 4, 2},
    {kCircle, 7, 0, 1},     {kCircle, 7, 0, 2},     {kCircle, 12, 0, 1},
    {kCircle, 12, 0, 2},    {kSquareCross, 12, 4, 1},
};

// Pixels outside the grid are dropped, so the line helpers need no bounds checks of their own.
void Set(bool grid[kCursorGrid][kCursorGrid], int x, int y)
{
    if (x >= 0 && x < kCursorGrid && y >= 0 && y < kCursorGrid)
        grid[y][x] = true;
}

void Square(bool grid[kCursorGrid][kCursorGrid], int h)
{
    // Half side 5 gives an outline from 10 to 20, which is 11 pixels wide. The corners are set
    // twice, which does no harm.
    for (int d = -h; d <= h; ++d) {
        Set(grid, kCentre + d, kCentre - h);
        Set(grid, kCentre + d, kCentre + h);
        Set(grid, kCentre - h, kCentre + d);
        Set(grid, kCentre + h, kCentre + d);
    }
}

// Arms from `from` to `to` pixels off the centre (from 0: a full cross);
// width 2 doubles each line to the right or below.
void Arms(bool grid[kCursorGrid][kCursorGrid], int from, int to, int width)
{
    for (int w = 0; w < width; ++w) {
        for (int d = from; d <= to; ++d) {
            for (int sign : {-1, 1}) {
                Set(grid, kCentre + sign * d, kCentre + w);
                Set(grid, kCentre + w, kCentre + sign * d);
            }
        }
    }
}

// Radius 7 with width 2 keeps distances from 5.5 up to but not including 7.5, so the middle row
// gets ink at 6 and 7 pixels from the centre.
void Circle(bool grid[kCursorGrid][kCursorGrid], int r, int width)
{
    // A pixel belongs to the ring when its centre lies within half a pixel
    // of the circle; the 2-px pen widens the ring by one pixel inwards.
    const double inner = width == 2 ? r - 1.5 : r - 0.5;
    for (int y = 0; y < kCursorGrid; ++y)
        for (int x = 0; x < kCursorGrid; ++x) {
            const double d = std::hypot(x - kCentre, y - kCentre);
            if (d >= inner && d < r + 0.5)
                grid[y][x] = true;
        }
}

// The standard pointer, tip at (7, 1): outline and inside.
void Arrow(CursorShape* shape)
{
    const QPolygon outline({QPoint(7, 1), QPoint(7, 18), QPoint(11, 14), QPoint(14, 21), QPoint(16, 20),
                            QPoint(13, 13), QPoint(18, 13)});
    QImage mask(kCursorGrid, kCursorGrid, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    {
        // The painter has its own block so that it has finished with the image before the pixels
        // are read.
        QPainter p(&mask);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The inside is painted first and the outline over it; the other way round, white would
        // cover part of the black line.
        p.drawPolygon(outline);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, 1));
        p.drawPolygon(outline);
    }
    for (int y = 0; y < kCursorGrid; ++y)
        for (int x = 0; x < kCursorGrid; ++x) {
            const QRgb px = mask.pixel(x, y);
            if (qAlpha(px) == 0)
                continue;
            // The painter does not smooth edges by default, so a painted pixel is either white or
            // black and lands in exactly one of the two grids.
            if (qRed(px) > 127)
                shape->fill[y][x] = true;
            else
                shape->ink[y][x] = true;
        }
}

} // namespace

CursorShape ChartCursorShape(int32_t style)
{
    const ShapeRow& row = kShapes[style >= 0 && style < 24 ? style : 0];
    CursorShape shape;
    switch (row.kind) {
    case kSquare:
        Square(shape.ink, row.size);
        // The second outline lies outside the first: half side 5 adds one of 6, from 9 to 21.
        if (row.width == 2)
            Square(shape.ink, row.size + 1);
        break;
    case kCross:
        Arms(shape.ink, 0, row.size, row.width);
        break;
    case kOpenCross:
        Arms(shape.ink, row.inner, row.size, row.width);
        break;
    case kArrow:
        Arrow(&shape);
        break;
    case kCircle:
        Circle(shape.ink, row.size, row.width);
        break;
    case kSquareCross:
        Square(shape.ink, row.size);
        Arms(shape.ink, 0, row.inner, 1);
        break;
    }
    return shape;
}

QPoint ChartCursorHotSpot(int32_t style)
{
    return style == kArrowCursorStyle ? QPoint(7, 1) : QPoint(kCentre, kCentre);
}

QImage ChartCursorImage(int32_t set, int32_t style)
{
    const CursorShape shape = ChartCursorShape(style);
    // Any set other than 1 is drawn as set 0.
    const QRgb ink = set == 1 ? qRgba(255, 255, 255, 255) : qRgba(0, 0, 0, 255);
    const QRgb edge = set == 1 ? qRgba(0, 0, 0, 255) : qRgba(255, 255, 255, 255);
    QImage image(kCursorGrid, kCursorGrid, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (style == kArrowCursorStyle) {
        // The pointer looks the same in both sets.
        for (int y = 0; y < kCursorGrid; ++y)
            for (int x = 0; x < kCursorGrid; ++x) {
                if (shape.ink[y][x])
                    image.setPixel(x, y, qRgba(0, 0, 0, 255));
                else if (shape.fill[y][x])
                    image.setPixel(x, y, qRgba(255, 255, 255, 255));
            }
        return image;
    }
    for (int y = 0; y < kCursorGrid; ++y)
        for (int x = 0; x < kCursorGrid; ++x) {
            if (shape.ink[y][x]) {
                image.setPixel(x, y, ink);
                continue;
            }
            // The edge: pixels touching the shape, diagonals included.
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy)
                for (int dx = -1; dx <= 1 && !touches; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // Neighbours beyond the border count as empty. Style 5 has ink at x = 0 and so
                    // gets no edge pixel at its left end, but does get one at x = 31 on the right.
                    touches = nx >= 0 && nx < kCursorGrid && ny >= 0 && ny < kCursorGrid && shape.ink[ny][nx];
                }
            if (touches)
                image.setPixel(x, y, edge);
        }
    return image;
}
