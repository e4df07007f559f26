// The one drawing surface of the program: a device context with the drawing
// rules every chart drawer was written for, on QPainter.
//
// Targets:
//   - screen (device 0): a QImage (Format_RGB32 or ARGB32), never antialiased,
//     so pixel patterns are exact. One-pixel lines and single pixels are set
//     directly in the image; areas, wide pens and text go through QPainter.
//   - printer (1) or clipboard (2): any QPaintDevice (QPdfWriter, QPrinter,
//     QSvgGenerator), antialiased.
//   - a recording (any device): every call is appended to a DrawRecording, so
//     later layers can assert what they drew. A recording can also be attached
//     to a painting context.
//
// Rules (all coordinates logical; device = logical - window origin +
// viewport origin):
//   - LineTo draws from the current position up to, but not including, the
//     end point, which becomes the current position. Polyline draws each
//     segment that way, so a closed contour paints every vertex once.
//   - Ellipse(l, t, r, b) and Rectangle(l, t, r, b) fit in the box from (l, t)
//     to (r - 1, b - 1): the right and bottom edges are outside. The pen draws
//     the edge, the brush fills the inside.
//   - Polygon is closed automatically and filled with the polygon fill mode
//     (winding or alternate) by the brush, edged by the pen.
//   - Arc draws counter-clockwise on the ellipse of the box from the radial
//     through the start point to the radial through the end point; equal
//     points give the whole ellipse.
//   - Pens: width 0 or 1 draws one pixel; styles dash (18 on, 6 off), dot
//     (3, 3), dash-dot (9, 6, 3, 6), dash-dot-dot (9, 3, 3, 3, 3, 3) apply to
//     one-pixel pens only (a wider styled pen draws solid). With the opaque
//     background mode the gaps of a styled pen get the background colour.
//   - Text: the reference point is placed by the text alignment (left, centre
//     or right; top, baseline or bottom); with the opaque background mode the
//     text cell is filled with the background colour first. In a font of the
//     symbol character set, Latin letters draw their Greek counterparts.
//   - The NOT raster operation inverts the screen pixels the pen or brush
//     would paint (rubber bands drawn twice leave no trace).
//   - Defaults: black one-pixel solid pen, white solid brush, black text on a
//     white opaque background, left-top alignment, alternate fill, copy-pen.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/colour_ref.h"
#include "platform/gdi_types.h"

class QPainter;
class QPaintDevice;
struct TextFace;
struct ShapedText;

struct DcPoint {
    int32_t x;
    int32_t y;
};

enum BrushStyle : int32_t {
    kBrushSolid = 0,
    kBrushNull = 1,
    kBrushHatched = 2,
};

enum HatchStyle : int32_t {
    kHatchHorizontal = 0,
    kHatchVertical = 1,
    kHatchForwardDiagonal = 2,   // top-left to bottom-right
    kHatchBackwardDiagonal = 3,
    kHatchCross = 4,
    kHatchDiagonalCross = 5,
};

struct Pen {
    int32_t style = kPenSolid;   // PenStyle
    int32_t width = 0;           // device pixels; 0 and 1 draw one pixel
    COLORREF colour = kPaletteBlack;
};

struct Brush {
    int32_t style = kBrushSolid;   // BrushStyle
    int32_t hatch = kHatchHorizontal;
    COLORREF colour = kPaletteWhite;
};

inline constexpr Pen kNullPen{kPenNull, 0, kPaletteBlack};
inline constexpr Pen kBlackPen{kPenSolid, 0, kPaletteBlack};
inline constexpr Pen kWhitePen{kPenSolid, 0, kPaletteWhite};
inline constexpr Brush kNullBrush{kBrushNull, 0, kPaletteBlack};
inline constexpr Brush kBlackBrush{kBrushSolid, 0, kPaletteBlack};
inline constexpr Brush kWhiteBrush{kBrushSolid, 0, kPaletteWhite};

inline Pen SolidPen(int32_t width, COLORREF colour) { return Pen{kPenSolid, width, colour}; }
inline Brush SolidBrush(COLORREF colour) { return Brush{kBrushSolid, 0, colour}; }

enum BackgroundMode : int32_t {
    kTransparent = 1,
    kOpaque = 2,
};

// Text alignment flags: one horizontal and one vertical value, or-ed.
enum TextAlignFlags : int32_t {
    kTaLeft = 0,
    kTaRight = 2,
    kTaCenter = 6,
    kTaTop = 0,
    kTaBottom = 8,
    kTaBaseline = 24,
};

enum RasterOp : int32_t {
    kRopNot = 6,        // invert the destination
    kRopCopyPen = 13,   // paint with the pen and brush colours
};

// Raster operations of StretchPicture.
enum PictureRop : int32_t {
    kPictureCopy = 0,   // the picture replaces the destination (its alpha blends on the printer)
    kPictureAnd = 1,    // destination AND picture (a mask: black keeps nothing, white keeps all)
    kPictureOr = 2,     // destination OR picture (the image over the black hole of its mask)
};

enum PolyFillMode : int32_t {
    kAlternate = 1,
    kWinding = 2,
};

// What a recording keeps of each call.
enum class DrawOpKind {
    kLine,        // points[0] to points[1], end point excluded
    kPolyline,
    kPolygon,
    kEllipse,     // box: points[0] (l, t), points[1] (r, b)
    kRectangle,   // box as kEllipse
    kArc,         // box, then start and end points
    kFillRect,
    kFrameRect,
    kPixel,       // points[0], colour
    kText,        // points[0], text, align; box: the text cell (l, t, r, b)
    kImage,       // box as kEllipse: where the image went
};

struct DrawOp {
    DrawOpKind kind = DrawOpKind::kLine;
    std::vector<DcPoint> points{};   // device coordinates
    Pen pen{};
    Brush brush{};
    COLORREF colour = 0;           // pixel colour or text colour
    QString text{};
    int32_t align = 0;
    int32_t fillMode = kAlternate;
    int32_t rop = kRopCopyPen;
    // kText only: the cell the text covers, in device coordinates (left,
    // top, right, bottom; upright text), so a recording can tell where
    // labels lie and whether they overlap.
    std::array<int32_t, 4> box{};
};

// Font measures in device units, as the old text-metrics record gave them.
struct TextMetrics {
    int32_t ascent = 0;            // baseline to the top of the cell
    int32_t descent = 0;           // baseline to the bottom of the cell
    int32_t height = 0;            // ascent + descent
    int32_t internalLeading = 0;   // accent room inside the cell (cell height minus the em size)
    int32_t externalLeading = 0;   // the font's recommended gap between lines
};

struct DrawRecording {
    std::vector<DrawOp> ops;
    int Count(DrawOpKind kind) const;
};

class DeviceContext {
public:
    // Screen target: draws into image (device 0). The image must outlive the context.
    explicit DeviceContext(QImage* image);
    // Printer (1) or clipboard (2) target on any paint device.
    DeviceContext(QPaintDevice* paintDevice, int device);
    // Records only; draws nothing.
    explicit DeviceContext(DrawRecording* recording, int device = 0);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    int device() const { return device_; }
    // False when a paint device was given but painting could not begin on it
    // (a printer or file that cannot be opened).
    bool painting() const { return painter_ != nullptr; }
    // Also record every later call into recording (nullptr stops recording).
    void SetRecording(DrawRecording* recording) { recording_ = recording; }
    // Finishes painting (a PDF or SVG is complete only after this). Later
    // calls are recorded but draw nothing. False when the paint device failed.
    bool End();

    // --- state; each setter returns the previous value ---
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    LogFont SelectFont(const LogFont& font);
    const Pen& pen() const { return pen_; }
    const Brush& brush() const { return brush_; }
    const LogFont& font() const { return font_; }
    COLORREF SetTextColor(COLORREF colour);
    COLORREF SetBkColor(COLORREF colour);
    int SetBkMode(int mode);
    int SetTextAlign(int align);
    int SetROP2(int rop);
    int SetPolyFillMode(int mode);
    COLORREF textColour() const { return textColour_; }
    int bkMode() const { return bkMode_; }
    int textAlign() const { return textAlign_; }

    QPoint SetViewportOrg(int x, int y);
    QPoint SetWindowOrg(int x, int y);
    // Window and viewport extents of the isotropic mapping. Every output
    // keeps one logical unit per device unit (the printer's two resolutions
    // are one), so the extents are kept for the callers that ask but never
    // scale: equal extents are the only mapping drawn.
    QSize SetWindowExt(int width, int height);
    QSize SetViewportExt(int width, int height);
    QSize windowExt() const { return windowExt_; }
    QSize viewportExt() const { return viewportExt_; }
    // Saves pen, brush, font, colours, modes, origins, extents and clip on a
    // stack; RestoreDC(-1) brings back the last saved state and drops it.
    // Returns the depth after the call (0 when nothing was saved).
    int SaveDC();
    int RestoreDC(int which = -1);
    // Clip to a rectangle (right and bottom excluded) or region, in logical
    // coordinates; replaces the previous clip.
    void SetClipRect(int left, int top, int right, int bottom);
    void SetClipRegion(const QRegion& region);
    // The same with a region already in device units (no origin applied).
    void SetDeviceClipRegion(const QRegion& region);
    void ClearClip();

    // --- drawing ---
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint currentPosition() const { return current_; }
    void Polyline(const DcPoint* points, int count);
    void Polygon(const DcPoint* points, int count);
    void Ellipse(int left, int top, int right, int bottom);
    void Rectangle(int left, int top, int right, int bottom);
    void Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY);
    void FillRect(int left, int top, int right, int bottom, const Brush& brush);
    void FrameRect(int left, int top, int right, int bottom, const Brush& brush);
    void SetPixel(int x, int y, COLORREF colour);
    // Draws an image with its top-left corner at (x, y), stretched to
    // width x height when both are positive, else at its own size; clipped,
    // never blended. One call for a whole bitmap (survey images).
    void DrawImage(int x, int y, const QImage& image, int width = 0, int height = 0);
    // Screen image only: the colour at (x, y) (palette flag clear), or
    // 0xFFFFFFFF outside the image or on another target.
    COLORREF GetPixel(int x, int y) const;
    // Text as Windows-1252 bytes, or as Unicode.
    void TextOut(int x, int y, std::string_view text);
    void TextOutUnicode(int x, int y, const QString& text);
    // Stretches a picture to the box (left, top, width, height), logical
    // coordinates, clipped. The screen image applies rop pixel by pixel
    // (nearest source pixel, no smoothing); the printer and clipboard cannot
    // combine with what lies below, so they draw the picture with its alpha
    // whatever rop says: callers compose mask and image into one ARGB
    // picture for them. Returns the number of destination rows drawn
    // (0 for an empty picture or box).
    int StretchPicture(int left, int top, int width, int height, const QImage& picture, int rop);
    // Measures of the current font.
    TextMetrics GetTextMetrics() const;
    // Width and height (ascent + descent) of the text in the current font.
    QSize GetTextExtent(std::string_view text) const;
    QSize GetTextExtentUnicode(const QString& text) const;

private:
    void BeginPainter(QPaintDevice* paintDevice, bool antialias);
    QPoint ToDevice(int x, int y) const;
    void Record(DrawOp op);
    void ApplyPainterState();
    bool PenDrawsPixels() const;
    void DrawSegment(QPoint from, QPoint to);
    void PixelLine(QPoint from, QPoint to);
    void RasterEllipse(int left, int top, int right, int bottom, double arcStart, double arcSpan);
    void PutPixel(int x, int y, uint32_t rgb);
    bool InClip(int x, int y) const;
    QRectF StrokeBox(QPoint a, QPoint b) const;
    QString ShownText(const QString& text) const;
    const TextFace& Face() const;
    void SetPainterFont(const TextFace& face);
    void DrawTextWithPainter(QPoint at, int dx, int baseline, int width, const QString& shown);
    void DrawShapedText(QPoint at, int dx, int baseline, ShapedText& text, const QString& shown);

    int device_ = 0;
    QImage* image_ = nullptr;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
    std::unique_ptr<QPainter> painter_;
    DrawRecording* recording_ = nullptr;

    Pen pen_{};
    Brush brush_{};
    LogFont font_{};
    // The selected font's face in the shared text cache, found on first use
    // after SelectFont; the face whose font the painter holds.
    mutable std::shared_ptr<const TextFace> face_;
    mutable uint64_t painterFace_ = 0;
    COLORREF textColour_ = kPaletteBlack;
    COLORREF bkColour_ = kPaletteWhite;
    int bkMode_ = kOpaque;
    int textAlign_ = kTaLeft | kTaTop;
    int rop_ = kRopCopyPen;
    int fillMode_ = kAlternate;
    QPoint viewportOrg_{0, 0};
    QPoint windowOrg_{0, 0};
    QPoint current_{0, 0};
    int styleStep_ = 0;          // position in the pen's dash pattern
    bool clipOn_ = false;
    QRegion clip_;               // device coordinates
    QRect clipBounds_;
    bool clipIsRect_ = true;
    QSize windowExt_{1, 1};
    QSize viewportExt_{1, 1};

    struct SavedState {
        Pen pen;
        Brush brush;
        LogFont font;
        COLORREF textColour;
        COLORREF bkColour;
        int bkMode;
        int textAlign;
        int rop;
        int fillMode;
        QPoint viewportOrg;
        QPoint windowOrg;
        QSize windowExt;
        QSize viewportExt;
        bool clipOn;
        QRegion clip;
    };
    std::vector<SavedState> saved_;
};
