// The device context: the old drawing rules on QPainter and, for one-pixel
// lines and single pixels on the screen image, directly on the pixels.
#include "platform/device_context.h"

#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/colour_font.h"
#include "platform/text_cache.h"
#include "platform/text_codec.h"

namespace {

// Dash patterns of one-pixel styled pens, in pixels: on, off, on, off ...
struct DashPattern {
    int count;
    int lengths[6];
    int period;
};
constexpr DashPattern kDashPatterns[4] = {
    {2, {18, 6}, 24},                 // dash
    {2, {3, 3}, 6},                   // dot
    {4, {9, 6, 3, 6}, 24},            // dash-dot
    {6, {9, 3, 3, 3, 3, 3}, 24},      // dash-dot-dot
};
static_assert(24 % kDashPatterns[0].period == 0 && 24 % kDashPatterns[1].period == 0 &&
                  24 % kDashPatterns[2].period == 0 && 24 % kDashPatterns[3].period == 0,
              "line positions are kept modulo 24");

// True when position `step` of the pattern of `style` is painted.
bool DashOn(int style, int step)
{
    const DashPattern& p = kDashPatterns[style - kPenDash];
    int at = step % p.period;
    for (int i = 0; i < p.count; ++i) {
        if (at < p.lengths[i])
            return (i % 2) == 0;
        at -= p.lengths[i];
    }
    return true;
}

bool IsStyled(const Pen& pen)
{
    return pen.style >= kPenDash && pen.style <= kPenDashDotDot && pen.width <= 1;
}

Qt::BrushStyle HatchToQt(int32_t hatch)
{
    switch (hatch) {
    case kHatchVertical: return Qt::VerPattern;
    case kHatchForwardDiagonal: return Qt::FDiagPattern;
    case kHatchBackwardDiagonal: return Qt::BDiagPattern;
    case kHatchCross: return Qt::CrossPattern;
    case kHatchDiagonalCross: return Qt::DiagCrossPattern;
    default: return Qt::HorPattern;
    }
}

// Counter-clockwise angle (degrees, y up) of the radial through (px, py) on
// the ellipse centred at (cx, cy) with semi-axes a, b, in the ellipse's own
// parameter (which is how QPainter measures arc angles).
double ArcAngle(double cx, double cy, double a, double b, double px, double py)
{
    const double ux = a > 0 ? (px - cx) / a : 0.0;
    const double uy = b > 0 ? (cy - py) / b : 0.0;
    if (ux == 0.0 && uy == 0.0)
        return 0.0;
    return std::atan2(uy, ux) * 180.0 / 3.14159265358979323846;
}

// Row spans of an ellipse filling the box of width w and height h pixels
// (pixel i covers [i, i + 1)): the pixels whose centres lie inside the
// ellipse inscribed in the box. spans[j] is {first, last} column of row j,
// first > last when the row is empty.
struct Span {
    int first;
    int last;
};
std::vector<Span> EllipseSpans(int w, int h)
{
    std::vector<Span> spans(static_cast<size_t>(h > 0 ? h : 0), Span{1, 0});
    if (w <= 0 || h <= 0)
        return spans;
    const double a = w / 2.0;
    const double b = h / 2.0;
    for (int j = 0; j < h; ++j) {
        const double dy = (j + 0.5 - b) / b;
        const double t = 1.0 - dy * dy;
        if (t < 0.0)
            continue;
        const double half = a * std::sqrt(t) + 1e-9;
        const int first = static_cast<int>(std::ceil(a - half - 0.5));
        const int last = static_cast<int>(std::floor(a + half - 0.5));
        spans[static_cast<size_t>(j)] = Span{first < 0 ? 0 : first, last >= w ? w - 1 : last};
    }
    return spans;
}

bool InSpan(const std::vector<Span>& spans, int row, int col)
{
    if (row < 0 || row >= static_cast<int>(spans.size()))
        return false;
    const Span& s = spans[static_cast<size_t>(row)];
    return col >= s.first && col <= s.last;
}

// True when hatch pattern `hatch` paints device pixel (x, y).
bool HatchOn(int32_t hatch, int x, int y)
{
    const bool hor = (y & 7) == 0;
    const bool ver = (x & 7) == 0;
    const bool fdiag = ((x - y) & 7) == 0;
    const bool bdiag = ((x + y) & 7) == 0;
    switch (hatch) {
    case kHatchVertical: return ver;
    case kHatchForwardDiagonal: return fdiag;
    case kHatchBackwardDiagonal: return bdiag;
    case kHatchCross: return hor || ver;
    case kHatchDiagonalCross: return fdiag || bdiag;
    default: return hor;
    }
}

}  // namespace

int DrawRecording::Count(DrawOpKind kind) const
{
    int n = 0;
    for (const DrawOp& op : ops)
        n += op.kind == kind ? 1 : 0;
    return n;
}

DeviceContext::DeviceContext(QImage* image) : device_(0), image_(image)
{
    font_ = MakeLogFont("Arial", -12, 400);
    if (image_ == nullptr || image_->isNull())
        return;
    const QImage::Format f = image_->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        *image_ = image_->convertToFormat(QImage::Format_RGB32);
    bits_ = image_->bits();
    stride_ = image_->bytesPerLine();
    imageWidth_ = image_->width();
    imageHeight_ = image_->height();
    BeginPainter(image_, false);
}

DeviceContext::DeviceContext(QPaintDevice* paintDevice, int device) : device_(device)
{
    font_ = MakeLogFont("Arial", -12, 400);
    if (paintDevice != nullptr)
        BeginPainter(paintDevice, true);
}

DeviceContext::DeviceContext(DrawRecording* recording, int device) : device_(device), recording_(recording)
{
    font_ = MakeLogFont("Arial", -12, 400);
}

DeviceContext::~DeviceContext()
{
    (void)End();
}

void DeviceContext::BeginPainter(QPaintDevice* paintDevice, bool antialias)
{
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(paintDevice)) {
        painter_.reset();
        return;
    }
    painter_->setRenderHint(QPainter::Antialiasing, antialias);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    if (image_ == nullptr)
        painter_->setFont(FontFromLogFont(font_));
}

bool DeviceContext::End()
{
    bits_ = nullptr;
    if (!painter_)
        return true;
    const bool ok = painter_->end();
    painter_.reset();
    return ok;
}

// --- state ---

Pen DeviceContext::SelectPen(const Pen& pen)
{
    const Pen old = pen_;
    pen_ = pen;
    styleStep_ = 0;
    return old;
}

Brush DeviceContext::SelectBrush(const Brush& brush)
{
    const Brush old = brush_;
    brush_ = brush;
    return old;
}

LogFont DeviceContext::SelectFont(const LogFont& font)
{
    const LogFont old = font_;
    font_ = font;
    TerminateFaceName(font_);
    // The face is looked up when text is next measured or drawn: labels
    // switch fonts far more often than they draw with each. The screen
    // painter gets the font only when text is drawn through it; the printer
    // and clipboard painters get it at once, as every font change has
    // always reached their output (each state change of an SVG writes the
    // font with it).
    if (face_ && !SameFaceRecord(face_->record, font_))
        face_.reset();
    if (painter_ && image_ == nullptr)
        painter_->setFont(FontFromLogFont(font_));
    return old;
}

COLORREF DeviceContext::SetTextColor(COLORREF colour)
{
    const COLORREF old = textColour_;
    textColour_ = colour;
    return old;
}

COLORREF DeviceContext::SetBkColor(COLORREF colour)
{
    const COLORREF old = bkColour_;
    bkColour_ = colour;
    if (painter_)
        painter_->setBackground(QBrush(ColourToQColor(bkColour_)));
    return old;
}

int DeviceContext::SetBkMode(int mode)
{
    const int old = bkMode_;
    if (mode == kTransparent || mode == kOpaque)
        bkMode_ = mode;
    // The painter keeps the mode of the last figure drawn; bring it along at
    // once so nothing drawn later inherits a stale opaque background.
    if (painter_)
        painter_->setBackgroundMode(bkMode_ == kOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
    return old;
}

int DeviceContext::SetTextAlign(int align)
{
    const int old = textAlign_;
    textAlign_ = align;
    return old;
}

int DeviceContext::SetROP2(int rop)
{
    const int old = rop_;
    if (rop == kRopNot || rop == kRopCopyPen)
        rop_ = rop;
    return old;
}

int DeviceContext::SetPolyFillMode(int mode)
{
    const int old = fillMode_;
    if (mode == kAlternate || mode == kWinding)
        fillMode_ = mode;
    return old;
}

QPoint DeviceContext::SetViewportOrg(int x, int y)
{
    const QPoint old = viewportOrg_;
    viewportOrg_ = QPoint(x, y);
    return old;
}

QPoint DeviceContext::SetWindowOrg(int x, int y)
{
    const QPoint old = windowOrg_;
    windowOrg_ = QPoint(x, y);
    return old;
}

void DeviceContext::SetClipRect(int left, int top, int right, int bottom)
{
    SetClipRegion(right > left && bottom > top ? QRegion(QRect(left, top, right - left, bottom - top)) : QRegion());
}

void DeviceContext::SetClipRegion(const QRegion& region)
{
    SetDeviceClipRegion(region.translated(viewportOrg_ - windowOrg_));
}

void DeviceContext::SetDeviceClipRegion(const QRegion& region)
{
    clip_ = region;
    clipBounds_ = clip_.boundingRect();
    clipIsRect_ = clip_.rectCount() <= 1;
    clipOn_ = true;
    if (painter_)
        painter_->setClipRegion(clip_);
}

QSize DeviceContext::SetWindowExt(int width, int height)
{
    const QSize old = windowExt_;
    windowExt_ = QSize(width, height);
    return old;
}

QSize DeviceContext::SetViewportExt(int width, int height)
{
    const QSize old = viewportExt_;
    viewportExt_ = QSize(width, height);
    return old;
}

int DeviceContext::SaveDC()
{
    saved_.push_back(SavedState{pen_, brush_, font_, textColour_, bkColour_, bkMode_, textAlign_, rop_, fillMode_,
                                viewportOrg_, windowOrg_, windowExt_, viewportExt_, clipOn_, clip_});
    return static_cast<int>(saved_.size());
}

int DeviceContext::RestoreDC(int which)
{
    if (saved_.empty())
        return 0;
    // -1 is the last saved state; a positive depth drops everything above it.
    size_t keep = saved_.size() - 1;
    if (which > 0 && static_cast<size_t>(which) <= saved_.size())
        keep = static_cast<size_t>(which) - 1;
    const SavedState s = saved_[keep];
    saved_.resize(keep);
    SelectPen(s.pen);
    SelectBrush(s.brush);
    SelectFont(s.font);
    SetTextColor(s.textColour);
    SetBkColor(s.bkColour);
    SetBkMode(s.bkMode);
    textAlign_ = s.textAlign;
    rop_ = s.rop;
    fillMode_ = s.fillMode;
    viewportOrg_ = s.viewportOrg;
    windowOrg_ = s.windowOrg;
    windowExt_ = s.windowExt;
    viewportExt_ = s.viewportExt;
    if (s.clipOn)
        SetDeviceClipRegion(s.clip);
    else
        ClearClip();
    return static_cast<int>(saved_.size());
}

void DeviceContext::ClearClip()
{
    clipOn_ = false;
    clip_ = QRegion();
    if (painter_)
        painter_->setClipping(false);
}

QPoint DeviceContext::ToDevice(int x, int y) const
{
    return QPoint(x - windowOrg_.x() + viewportOrg_.x(), y - windowOrg_.y() + viewportOrg_.y());
}

// Callers on hot paths test recording_ first, so that no record is built
// for a context that keeps none.
void DeviceContext::Record(DrawOp op)
{
    if (recording_ == nullptr)
        return;
    op.pen = pen_;
    op.brush = brush_;
    op.fillMode = fillMode_;
    op.rop = rop_;
    recording_->ops.push_back(std::move(op));
}

bool DeviceContext::PenDrawsPixels() const
{
    return bits_ != nullptr && pen_.width <= 1 && pen_.style != kPenNull;
}

// Sets the painter's pen, brush and raster operation from the context's.
void DeviceContext::ApplyPainterState()
{
    if (!painter_)
        return;
    if (pen_.style == kPenNull) {
        painter_->setPen(Qt::NoPen);
    } else {
        QPen p(ColourToQColor(pen_.colour));
        p.setWidth(pen_.width <= 1 ? 1 : pen_.width);
        if (pen_.width > 1) {
            p.setCapStyle(Qt::RoundCap);
            p.setJoinStyle(Qt::RoundJoin);
        } else {
            p.setCapStyle(Qt::FlatCap);
            p.setJoinStyle(Qt::MiterJoin);
        }
        if (IsStyled(pen_)) {
            const DashPattern& d = kDashPatterns[pen_.style - kPenDash];
            QList<qreal> pattern;
            for (int i = 0; i < d.count; ++i)
                pattern.append(d.lengths[i]);
            p.setDashPattern(pattern);
        }
        painter_->setPen(p);
    }
    if (brush_.style == kBrushNull)
        painter_->setBrush(Qt::NoBrush);
    else if (brush_.style == kBrushHatched)
        painter_->setBrush(QBrush(ColourToQColor(brush_.colour), HatchToQt(brush_.hatch)));
    else
        painter_->setBrush(QBrush(ColourToQColor(brush_.colour)));
    painter_->setBackgroundMode(bkMode_ == kOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_->setBackground(QBrush(ColourToQColor(bkColour_)));
    if (rop_ == kRopNot && image_ != nullptr)
        painter_->setCompositionMode(QPainter::RasterOp_NotDestination);
    else
        painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The box QPainter strokes for an ellipse or rectangle over a..b (b
// excluded): the pen is centred on it, so an inside-frame pen is moved in by
// half its width to keep the whole rim inside the box.
QRectF DeviceContext::StrokeBox(QPoint a, QPoint b) const
{
    QRectF box(a.x(), a.y(), b.x() - a.x() - 1, b.y() - a.y() - 1);
    if (pen_.style == kPenInsideFrame && pen_.width > 1) {
        const double half = (pen_.width - 1) / 2.0;
        if (box.width() > 2 * half && box.height() > 2 * half)
            box.adjust(half, half, -half, -half);
    }
    return box;
}

bool DeviceContext::InClip(int x, int y) const
{
    if (x < 0 || y < 0 || x >= imageWidth_ || y >= imageHeight_)
        return false;
    if (!clipOn_)
        return true;
    if (x < clipBounds_.left() || x > clipBounds_.right() || y < clipBounds_.top() || y > clipBounds_.bottom())
        return false;
    return clipIsRect_ || clip_.contains(QPoint(x, y));
}

void DeviceContext::PutPixel(int x, int y, uint32_t rgb)
{
    if (!InClip(x, y))
        return;
    auto* p = reinterpret_cast<uint32_t*>(bits_ + y * stride_) + x;
    if (rop_ == kRopNot)
        *p ^= 0x00FFFFFFu;
    else
        *p = rgb;
}

// One-pixel line on the screen image, end point excluded, with the pen's
// dash pattern continuing from the previous segment. Pixel i of the line
// steps i along the major axis and round(i * minor / major) along the
// other. Only the steps whose major coordinate falls inside the image and
// the clip's bounds are visited (lines of the chart often run far beyond
// it); the dash pattern still advances by every step.
void DeviceContext::PixelLine(QPoint from, QPoint to)
{
    const int64_t dx = static_cast<int64_t>(to.x()) - from.x();
    const int64_t dy = static_cast<int64_t>(to.y()) - from.y();
    const int64_t adx = dx < 0 ? -dx : dx;
    const int64_t ady = dy < 0 ? -dy : dy;
    const int64_t steps = adx > ady ? adx : ady;
    if (steps == 0)
        return;
    const bool xMajor = adx >= ady;
    const int64_t major = xMajor ? adx : ady;
    const int64_t minor = xMajor ? ady : adx;
    const int64_t majorStart = xMajor ? from.x() : from.y();
    const int64_t minorStart = xMajor ? from.y() : from.x();
    const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;

    // Bounds of the drawable pixels: the image, within the clip's box.
    int64_t left = 0;
    int64_t top = 0;
    int64_t right = imageWidth_ - 1;
    int64_t bottom = imageHeight_ - 1;
    if (clipOn_) {
        left = std::max<int64_t>(left, clipBounds_.left());
        top = std::max<int64_t>(top, clipBounds_.top());
        right = std::min<int64_t>(right, clipBounds_.right());
        bottom = std::min<int64_t>(bottom, clipBounds_.bottom());
    }
    const bool boxIsClip = !clipOn_ || clipIsRect_;
    const int64_t majorLow = xMajor ? left : top;
    const int64_t majorHigh = xMajor ? right : bottom;
    const int64_t minorLow = xMajor ? top : left;
    const int64_t minorHigh = xMajor ? bottom : right;

    // Every dash period divides 24, so the position is kept modulo 24.
    const bool styled = IsStyled(pen_);
    const int64_t firstStep = styleStep_;
    if (styled)
        styleStep_ = static_cast<int>((firstStep + steps) % 24);
    int64_t first = 0;
    int64_t last = steps - 1;
    if (majorStep > 0) {
        first = std::max<int64_t>(first, majorLow - majorStart);
        last = std::min<int64_t>(last, majorHigh - majorStart);
    } else {
        first = std::max<int64_t>(first, majorStart - majorHigh);
        last = std::min<int64_t>(last, majorStart - majorLow);
    }
    if (first > last)
        return;

    const uint32_t onColour = ColourToPixel(pen_.colour);
    const uint32_t offColour = ColourToPixel(bkColour_);
    const bool invert = rop_ == kRopNot;
    const bool opaqueGaps = bkMode_ == kOpaque;
    // The minor offset of step i is floor((2 i minor + major) / (2 major)),
    // kept as a quotient and remainder that grow by 2 minor per step.
    const int64_t denominator = 2 * major;
    const int64_t start = 2 * first * minor + major;
    int64_t quotient = start / denominator;
    int64_t remainder = start % denominator;
    for (int64_t i = first; i <= last; ++i) {
        const int64_t a = majorStart + i * majorStep;
        const int64_t b = minorStart + quotient * minorStep;
        remainder += 2 * minor;
        if (remainder >= denominator) {
            remainder -= denominator;
            ++quotient;
        }
        uint32_t colour = onColour;
        if (styled && !DashOn(pen_.style, static_cast<int>((firstStep + i) % 24))) {
            if (!opaqueGaps)
                continue;
            colour = offColour;
        }
        if (b < minorLow || b > minorHigh)
            continue;
        const int x = static_cast<int>(xMajor ? a : b);
        const int y = static_cast<int>(xMajor ? b : a);
        if (!boxIsClip && !clip_.contains(QPoint(x, y)))
            continue;
        auto* p = reinterpret_cast<uint32_t*>(bits_ + y * stride_) + x;
        if (invert)
            *p ^= 0x00FFFFFFu;
        else
            *p = colour;
    }
}

// A segment in device coordinates, end point excluded.
void DeviceContext::DrawSegment(QPoint from, QPoint to)
{
    if (pen_.style == kPenNull || from == to)
        return;
    if (PenDrawsPixels()) {
        PixelLine(from, to);
        return;
    }
    if (!painter_)
        return;
    ApplyPainterState();
    painter_->drawLine(from, to);
}

// --- drawing ---

void DeviceContext::MoveTo(int x, int y)
{
    current_ = QPoint(x, y);
    styleStep_ = 0;
}

void DeviceContext::LineTo(int x, int y)
{
    const QPoint from = ToDevice(current_.x(), current_.y());
    const QPoint to = ToDevice(x, y);
    if (recording_ != nullptr)
        Record(DrawOp{.kind = DrawOpKind::kLine, .points = {{from.x(), from.y()}, {to.x(), to.y()}}});
    DrawSegment(from, to);
    current_ = QPoint(x, y);
}

void DeviceContext::Polyline(const DcPoint* points, int count)
{
    if (count < 2)
        return;
    DrawOp op{.kind = DrawOpKind::kPolyline};
    for (int i = 0; i < count; ++i) {
        const QPoint d = ToDevice(points[i].x, points[i].y);
        op.points.push_back({d.x(), d.y()});
    }
    if (pen_.style != kPenNull && (PenDrawsPixels() || painter_)) {
        const int saved = styleStep_;
        styleStep_ = 0;
        if (PenDrawsPixels()) {
            for (int i = 1; i < count; ++i)
                PixelLine(QPoint(op.points[i - 1].x, op.points[i - 1].y), QPoint(op.points[i].x, op.points[i].y));
        } else {
            ApplyPainterState();
            QPolygon poly;
            for (const DcPoint& p : op.points)
                poly << QPoint(p.x, p.y);
            painter_->drawPolyline(poly);
        }
        styleStep_ = saved;
    }
    Record(std::move(op));
}

void DeviceContext::Polygon(const DcPoint* points, int count)
{
    if (count < 2)
        return;
    DrawOp op{.kind = DrawOpKind::kPolygon};
    QPolygon poly;
    for (int i = 0; i < count; ++i) {
        const QPoint d = ToDevice(points[i].x, points[i].y);
        op.points.push_back({d.x(), d.y()});
        poly << d;
    }
    Record(std::move(op));
    if (!painter_)
        return;
    const Qt::FillRule rule = fillMode_ == kWinding ? Qt::WindingFill : Qt::OddEvenFill;
    if (PenDrawsPixels()) {
        // Fill first, then the edges pixel by pixel, so the outline follows
        // the line rules exactly.
        if (brush_.style != kBrushNull) {
            const Pen saved = pen_;
            pen_ = kNullPen;
            ApplyPainterState();
            painter_->drawPolygon(poly, rule);
            pen_ = saved;
        }
        styleStep_ = 0;
        for (int i = 0; i < poly.size(); ++i)
            PixelLine(poly[i], poly[(i + 1) % poly.size()]);
        return;
    }
    ApplyPainterState();
    painter_->drawPolygon(poly, rule);
}

void DeviceContext::Ellipse(int left, int top, int right, int bottom)
{
    const QPoint a = ToDevice(left, top);
    const QPoint b = ToDevice(right, bottom);
    if (recording_ != nullptr)
        Record(DrawOp{.kind = DrawOpKind::kEllipse, .points = {{a.x(), a.y()}, {b.x(), b.y()}}});
    if (b.x() - a.x() < 1 || b.y() - a.y() < 1)
        return;
    if (bits_ != nullptr) {
        RasterEllipse(a.x(), a.y(), b.x(), b.y(), 0.0, -1.0);
        return;
    }
    if (!painter_)
        return;
    ApplyPainterState();
    painter_->drawEllipse(StrokeBox(a, b));
}

// Ellipse or arc on the screen image, pixel by pixel, so that every figure is
// symmetric and fits its box exactly. arcSpan < 0: the whole ellipse with
// pen and brush; otherwise only the outline from arcStart (degrees,
// counter-clockwise from east, in the ellipse's parameter) over arcSpan.
void DeviceContext::RasterEllipse(int left, int top, int right, int bottom, double arcStart, double arcSpan)
{
    const bool withPen = pen_.style != kPenNull;
    const bool withBrush = arcSpan < 0.0 && brush_.style != kBrushNull;
    if (!withPen && !withBrush)
        return;
    const int penWidth = pen_.width > 1 ? pen_.width : 1;
    int l = left;
    int t = top;
    int r = right;
    int b = bottom;
    if (!withPen) {
        // Without a pen the filled figure is one pixel smaller.
        r -= 1;
        b -= 1;
    } else if (penWidth > 1 && pen_.style != kPenInsideFrame) {
        l -= penWidth / 2;
        t -= penWidth / 2;
        r += (penWidth - 1) / 2;
        b += (penWidth - 1) / 2;
    }
    const int w = r - l;
    const int h = b - t;
    if (w <= 0 || h <= 0)
        return;
    const std::vector<Span> outer = EllipseSpans(w, h);
    const std::vector<Span> inner =
        penWidth > 1 ? EllipseSpans(w - 2 * penWidth, h - 2 * penWidth) : std::vector<Span>();
    auto interior = [&](int col, int row) {
        if (!withPen)
            return true;
        if (penWidth > 1)
            return InSpan(inner, row - penWidth, col - penWidth);
        return InSpan(outer, row - 1, col) && InSpan(outer, row + 1, col) && InSpan(outer, row, col - 1) &&
               InSpan(outer, row, col + 1);
    };
    const uint32_t penPixel = ColourToPixel(pen_.colour);
    const uint32_t brushPixel = ColourToPixel(brush_.colour);
    const uint32_t bkPixel = ColourToPixel(bkColour_);
    const bool ordered = withPen && (IsStyled(pen_) || arcSpan >= 0.0);
    std::vector<std::pair<double, QPoint>> edge;
    for (int row = 0; row < h; ++row) {
        const Span& s = outer[static_cast<size_t>(row)];
        for (int col = s.first; col <= s.last; ++col) {
            const int x = l + col;
            const int y = t + row;
            if (interior(col, row)) {
                if (!withBrush)
                    continue;
                if (brush_.style != kBrushHatched || HatchOn(brush_.hatch, x, y))
                    PutPixel(x, y, brushPixel);
                else if (bkMode_ == kOpaque)
                    PutPixel(x, y, bkPixel);
                continue;
            }
            if (!ordered) {
                PutPixel(x, y, penPixel);
                continue;
            }
            double angle = std::atan2(-(row + 0.5 - h / 2.0) / (h / 2.0), (col + 0.5 - w / 2.0) / (w / 2.0)) *
                           180.0 / 3.14159265358979323846;
            double rel = angle - (arcSpan >= 0.0 ? arcStart : 0.0);
            while (rel < 0.0)
                rel += 360.0;
            while (rel >= 360.0)
                rel -= 360.0;
            if (arcSpan >= 0.0 && rel > arcSpan)
                continue;
            edge.emplace_back(rel, QPoint(x, y));
        }
    }
    if (!ordered)
        return;
    std::sort(edge.begin(), edge.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
    int step = 0;
    for (const auto& [angle, p] : edge) {
        if (!IsStyled(pen_) || DashOn(pen_.style, step))
            PutPixel(p.x(), p.y(), penPixel);
        else if (bkMode_ == kOpaque)
            PutPixel(p.x(), p.y(), bkPixel);
        ++step;
    }
}

void DeviceContext::Rectangle(int left, int top, int right, int bottom)
{
    const QPoint a = ToDevice(left, top);
    const QPoint b = ToDevice(right, bottom);
    if (recording_ != nullptr)
        Record(DrawOp{.kind = DrawOpKind::kRectangle, .points = {{a.x(), a.y()}, {b.x(), b.y()}}});
    if (!painter_ || b.x() - a.x() < 1 || b.y() - a.y() < 1)
        return;
    if (PenDrawsPixels()) {
        if (brush_.style != kBrushNull && b.x() - a.x() > 2 && b.y() - a.y() > 2) {
            const Pen saved = pen_;
            pen_ = kNullPen;
            ApplyPainterState();
            painter_->drawRect(QRect(a.x() + 1, a.y() + 1, b.x() - a.x() - 2, b.y() - a.y() - 2));
            pen_ = saved;
        }
        styleStep_ = 0;
        const QPoint c[4] = {a, QPoint(b.x() - 1, a.y()), QPoint(b.x() - 1, b.y() - 1), QPoint(a.x(), b.y() - 1)};
        if (c[0] == c[2]) {
            PutPixel(a.x(), a.y(), ColourToPixel(pen_.colour));
            return;
        }
        for (int i = 0; i < 4; ++i)
            PixelLine(c[i], c[(i + 1) % 4]);
        return;
    }
    ApplyPainterState();
    painter_->drawRect(StrokeBox(a, b));
}

void DeviceContext::Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY)
{
    const QPoint a = ToDevice(left, top);
    const QPoint b = ToDevice(right, bottom);
    const QPoint s = ToDevice(startX, startY);
    const QPoint e = ToDevice(endX, endY);
    Record(DrawOp{.kind = DrawOpKind::kArc,
                  .points = {{a.x(), a.y()}, {b.x(), b.y()}, {s.x(), s.y()}, {e.x(), e.y()}}});
    if (pen_.style == kPenNull || b.x() - a.x() < 1 || b.y() - a.y() < 1)
        return;
    if (bits_ != nullptr) {
        const double bw = b.x() - a.x();
        const double bh = b.y() - a.y();
        const double cx = a.x() + bw / 2.0;
        const double cy = a.y() + bh / 2.0;
        const double from = ArcAngle(cx, cy, bw / 2.0, bh / 2.0, s.x() + 0.5, s.y() + 0.5);
        const double to = ArcAngle(cx, cy, bw / 2.0, bh / 2.0, e.x() + 0.5, e.y() + 0.5);
        double sweep = to - from;
        while (sweep <= 0.0)
            sweep += 360.0;
        RasterEllipse(a.x(), a.y(), b.x(), b.y(), from, sweep);
        return;
    }
    if (!painter_)
        return;
    const double w = b.x() - a.x() - 1;
    const double h = b.y() - a.y() - 1;
    const double cx = a.x() + w / 2.0;
    const double cy = a.y() + h / 2.0;
    const double start = ArcAngle(cx, cy, w / 2.0, h / 2.0, s.x(), s.y());
    const double end = ArcAngle(cx, cy, w / 2.0, h / 2.0, e.x(), e.y());
    double span = end - start;
    while (span <= 0.0)
        span += 360.0;
    const Brush savedBrush = brush_;
    brush_ = kNullBrush;
    ApplyPainterState();
    brush_ = savedBrush;
    const QRectF box(a.x(), a.y(), w, h);
    if (span >= 360.0)
        painter_->drawEllipse(box);
    else
        painter_->drawArc(box, static_cast<int>(std::lround(start * 16.0)), static_cast<int>(std::lround(span * 16.0)));
}

void DeviceContext::FillRect(int left, int top, int right, int bottom, const Brush& brush)
{
    const QPoint a = ToDevice(left, top);
    const QPoint b = ToDevice(right, bottom);
    DrawOp op{.kind = DrawOpKind::kFillRect, .points = {{a.x(), a.y()}, {b.x(), b.y()}}};
    op.brush = brush;
    if (recording_ != nullptr) {
        op.pen = pen_;
        recording_->ops.push_back(op);
    }
    if (!painter_ || brush.style == kBrushNull || b.x() <= a.x() || b.y() <= a.y())
        return;
    const QBrush q = brush.style == kBrushHatched
                         ? QBrush(ColourToQColor(brush.colour), HatchToQt(brush.hatch))
                         : QBrush(ColourToQColor(brush.colour));
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->fillRect(QRect(a.x(), a.y(), b.x() - a.x(), b.y() - a.y()), q);
}

void DeviceContext::FrameRect(int left, int top, int right, int bottom, const Brush& brush)
{
    const QPoint a = ToDevice(left, top);
    const QPoint b = ToDevice(right, bottom);
    if (recording_ != nullptr) {
        DrawOp op{.kind = DrawOpKind::kFrameRect, .points = {{a.x(), a.y()}, {b.x(), b.y()}}};
        op.pen = pen_;
        op.brush = brush;
        recording_->ops.push_back(op);
    }
    if (!painter_ || brush.style == kBrushNull || b.x() <= a.x() || b.y() <= a.y())
        return;
    const QBrush q(ColourToQColor(brush.colour));
    const int w = b.x() - a.x();
    const int h = b.y() - a.y();
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->fillRect(QRect(a.x(), a.y(), w, 1), q);
    painter_->fillRect(QRect(a.x(), b.y() - 1, w, 1), q);
    painter_->fillRect(QRect(a.x(), a.y(), 1, h), q);
    painter_->fillRect(QRect(b.x() - 1, a.y(), 1, h), q);
}

void DeviceContext::SetPixel(int x, int y, COLORREF colour)
{
    const QPoint d = ToDevice(x, y);
    if (recording_ != nullptr) {
        DrawOp op{.kind = DrawOpKind::kPixel, .points = {{d.x(), d.y()}}};
        op.colour = colour;
        Record(std::move(op));
    }
    if (bits_ != nullptr) {
        // Single pixels ignore the raster operation.
        if (InClip(d.x(), d.y()))
            reinterpret_cast<uint32_t*>(bits_ + d.y() * stride_)[d.x()] = ColourToPixel(colour);
        return;
    }
    if (!painter_)
        return;
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->fillRect(QRect(d.x(), d.y(), 1, 1), ColourToQColor(colour));
}

void DeviceContext::DrawImage(int x, int y, const QImage& image, int width, int height)
{
    const QPoint d = ToDevice(x, y);
    const int w = width > 0 && height > 0 ? width : image.width();
    const int h = width > 0 && height > 0 ? height : image.height();
    if (recording_ != nullptr)
        Record(DrawOp{.kind = DrawOpKind::kImage, .points = {{d.x(), d.y()}, {d.x() + w, d.y() + h}}});
    if (!painter_ || image.isNull() || w <= 0 || h <= 0)
        return;
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    painter_->drawImage(QRect(d.x(), d.y(), w, h), image);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

COLORREF DeviceContext::GetPixel(int x, int y) const
{
    const QPoint d = ToDevice(x, y);
    if (bits_ == nullptr || d.x() < 0 || d.y() < 0 || d.x() >= imageWidth_ || d.y() >= imageHeight_)
        return 0xFFFFFFFFu;
    return PixelToColour(reinterpret_cast<const uint32_t*>(bits_ + d.y() * stride_)[d.x()]);
}

QString DeviceContext::ShownText(const QString& text) const
{
    return font_.lfCharSet == kSymbolCharSet ? SymbolFaceText(text) : text;
}

void DeviceContext::TextOut(int x, int y, std::string_view text)
{
    TextOutUnicode(x, y, Cp1252ToUnicode(text));
}

const TextFace& DeviceContext::Face() const
{
    if (!face_) {
        const bool painterHoldsFont = painter_ && image_ == nullptr;
        face_ = FindTextFace(font_, painter_.get(), painterHoldsFont);
        // A face made just now may have set the screen painter's font.
        painterFace_ = 0;
    }
    return *face_;
}

void DeviceContext::SetPainterFont(const TextFace& face)
{
    // The printer and clipboard painters hold the selected font already.
    if (image_ == nullptr || painterFace_ == face.serial)
        return;
    painter_->setFont(face.requested);
    painterFace_ = face.serial;
}

namespace {

// Text that QPainter::drawText lays out on one line exactly as QTextLayout
// does: no line breaks, tabs or other control characters.
bool OneLineText(const QString& text)
{
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || u == 0x7F || u == 0x2028 || u == 0x2029)
            return false;
    }
    return true;
}

}  // namespace

void DeviceContext::TextOutUnicode(int x, int y, const QString& text)
{
    const QPoint d = ToDevice(x, y);
    const QString shown = ShownText(text);
    // The text cell (offsets from the reference point) serves both the
    // recorded box and the painting.
    ShapedText* shaped = nullptr;
    int dx = 0;
    int baseline = 0;
    if (!shown.isEmpty() && (recording_ != nullptr || painter_)) {
        const TextFace& face = Face();
        shaped = &FindShapedText(face, shown);
        if ((textAlign_ & kTaCenter) == kTaCenter)
            dx = -shaped->width / 2;
        else if ((textAlign_ & kTaRight) != 0)
            dx = -shaped->width;
        baseline = face.ascent;
        if ((textAlign_ & kTaBaseline) == kTaBaseline)
            baseline = 0;
        else if ((textAlign_ & kTaBottom) != 0)
            baseline = -face.descent;
    }
    if (recording_ != nullptr) {
        DrawOp op{.kind = DrawOpKind::kText, .points = {{d.x(), d.y()}}};
        op.colour = textColour_;
        op.text = shown;
        op.align = textAlign_;
        if (shaped != nullptr) {
            const TextFace& face = Face();
            const int top = d.y() + baseline - face.ascent;
            op.box = {d.x() + dx, top, d.x() + dx + shaped->width, top + face.ascent + face.descent};
        }
        Record(std::move(op));
    }
    if (!painter_ || shaped == nullptr)
        return;
    const int width = shaped->width;
    // Only the screen image takes glyph runs: the printer and clipboard
    // engines keep the characters of text drawn with drawText (selectable
    // PDF text, SVG text elements), which glyph runs do not carry.
    if (image_ != nullptr && Face().glyphRunsAllowed && OneLineText(shown) &&
        (shaped->shaped || shaped->drawings > 0)) {
        DrawShapedText(d, dx, baseline, *shaped, shown);
        return;
    }
    ++shaped->drawings;
    DrawTextWithPainter(d, dx, baseline, width, shown);
}

// Text of any face (rotated ones too) through QPainter::drawText.
void DeviceContext::DrawTextWithPainter(QPoint at, int dx, int baseline, int width, const QString& shown)
{
    const TextFace& face = Face();
    SetPainterFont(face);
    painter_->save();
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The opaque cell is filled here, in the text cell's own size, so the
    // painter must never fill a background of its own under the glyphs:
    // whatever mode the last line or fill left in it, text in the
    // transparent mode stands on what is already drawn.
    painter_->setBackgroundMode(Qt::TransparentMode);
    painter_->translate(at);
    if (font_.lfEscapement != 0)
        painter_->rotate(-font_.lfEscapement / 10.0);
    if (bkMode_ == kOpaque)
        painter_->fillRect(QRect(dx, baseline - face.ascent, width, face.ascent + face.descent),
                           ColourToQColor(bkColour_));
    painter_->setPen(ColourToQColor(textColour_));
    painter_->drawText(QPoint(dx, baseline), shown);
    painter_->restore();
}

// Upright text from its cached glyphs: shaped once per face and text, then
// drawn as glyph runs, which the raster engine places exactly where
// drawText places the same glyphs. The painter's pen is left at the text
// colour (every figure sets its own pen); its background and composition
// modes are given back.
void DeviceContext::DrawShapedText(QPoint at, int dx, int baseline, ShapedText& text, const QString& shown)
{
    const TextFace& face = Face();
    if (!text.shaped) {
        QTextLayout layout(shown, face.font, painter_->device());
        QTextOption option;
        option.setTextDirection(painter_->layoutDirection());
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        text.lineAscent = line.isValid() ? line.ascent() : 0.0;
        text.glyphRuns = layout.glyphRuns();
        text.shaped = true;
    }
    const QPainter::CompositionMode mode = painter_->compositionMode();
    const Qt::BGMode background = painter_->backgroundMode();
    if (mode != QPainter::CompositionMode_SourceOver)
        painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (background != Qt::TransparentMode)
        painter_->setBackgroundMode(Qt::TransparentMode);
    const int left = at.x() + dx;
    if (bkMode_ == kOpaque)
        painter_->fillRect(QRect(left, at.y() + baseline - face.ascent, text.width, face.ascent + face.descent),
                           ColourToQColor(bkColour_));
    painter_->setPen(ColourToQColor(textColour_));
    const QPointF origin(left, at.y() + baseline - text.lineAscent);
    for (const QGlyphRun& run : text.glyphRuns)
        painter_->drawGlyphRun(origin, run);
    if (background != Qt::TransparentMode)
        painter_->setBackgroundMode(background);
    if (mode != QPainter::CompositionMode_SourceOver)
        painter_->setCompositionMode(mode);
}

QSize DeviceContext::GetTextExtent(std::string_view text) const
{
    return GetTextExtentUnicode(Cp1252ToUnicode(text));
}

QSize DeviceContext::GetTextExtentUnicode(const QString& text) const
{
    const QString shown = ShownText(text);
    const TextFace& face = Face();
    return QSize(FindShapedText(face, shown).width, face.ascent + face.descent);
}

TextMetrics DeviceContext::GetTextMetrics() const
{
    const TextFace& face = Face();
    TextMetrics m;
    m.ascent = face.ascent;
    m.descent = face.descent;
    m.height = m.ascent + m.descent;
    // The em size is the pixel size the font was asked for; what the cell
    // holds above it is the room for accents.
    m.internalLeading = m.height > face.emPixels ? m.height - face.emPixels : 0;
    m.externalLeading = face.leading > 0 ? face.leading : 0;
    return m;
}

int DeviceContext::StretchPicture(int left, int top, int width, int height, const QImage& picture, int rop)
{
    if (picture.isNull() || width <= 0 || height <= 0)
        return 0;
    const QPoint d = ToDevice(left, top);
    if (bits_ == nullptr) {
        if (!painter_)
            return 0;
        painter_->save();
        painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter_->drawImage(QRect(d.x(), d.y(), width, height), picture);
        painter_->restore();
        return height;
    }
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    const int sw = source.width();
    const int sh = source.height();
    for (int row = 0; row < height; ++row) {
        const int y = d.y() + row;
        if (y < 0 || y >= imageHeight_)
            continue;
        const auto* src = reinterpret_cast<const uint32_t*>(
            source.constScanLine(static_cast<int>(static_cast<int64_t>(row) * sh / height)));
        auto* dst = reinterpret_cast<uint32_t*>(bits_ + y * stride_);
        for (int col = 0; col < width; ++col) {
            const int x = d.x() + col;
            if (!InClip(x, y))
                continue;
            const uint32_t s = src[static_cast<int64_t>(col) * sw / width] | 0xFF000000u;
            if (rop == kPictureAnd)
                dst[x] &= s;
            else if (rop == kPictureOr)
                dst[x] |= s;
            else
                dst[x] = s;
        }
    }
    return height;
}
