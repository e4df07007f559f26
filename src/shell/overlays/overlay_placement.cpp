/*
 * Lets the user place an eyepiece circle, Telrad rings, a finder circle or a CCD frame on the
 * chart with the mouse. A start function checks limits and sizes, then BeginPlacement creates one
 * shape, sets its kind flag and grabs the mouse. From then on the hooks route mouse and key events
 * here: moves shift the outline held in the globals below, and a click or key ends in FixPlacement
 * or CancelPlacement. Fixing converts the pixel position to sky coordinates in the next free slot
 * of that kind's list. Both endings go through EndPlacement, which clears the shared state.
 */
#include "shell/overlays/overlay_placement.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "chart/chart_layers.h"
#include "chart/projection.h"
#include "chart/readout_strip.h"
#include "chart/render_pass.h"
#include "settings/chart_state.h"
#include "settings/init_hooks.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "ui/command_registry.h"
#include "shell/shell_state.h"
#include "ui/shell_hooks.h"
#include "ui/ui_helpers.h"

// Kind flags of the placement in progress. BeginPlacement sets one of the four, and only after
// OverlayPlacing has reported none set, so the if/else chains below can take the first match.
int32_t g_eyepiecePlacing = 0;
int32_t g_telradPlacing = 0;
int32_t g_finderPlacing = 0;
int16_t g_ccdPlacing = 0;
// Outline positions and radii are widget pixels, valid only for the chart scale at which the size
// check computed them.
int32_t g_eyepieceRubberBandX = 0;
int32_t g_eyepieceRubberBandY = 0;
int32_t g_eyepieceRubberBandRadius = 0;
int32_t g_telradRubberBandX = 0;
int32_t g_telradRubberBandY = 0;
int32_t g_telradRubberBandRadius1 = 0;
// A ring radius of -1 marks a ring that is not drawn; BandCircle skips it.
int32_t g_telradRubberBandRadius2 = -1;
int32_t g_telradRubberBandRadius3 = -1;
int32_t g_finderRubberBandX = 0;
int32_t g_finderRubberBandY = 0;
int32_t g_finderRubberBandRadius = 0;
int32_t g_ccdRubberBandX = 0;
int32_t g_ccdRubberBandY = 0;
// Pixel corners of the frame and its guider chip. Rotate computes them and OverlayMouseMove shifts
// them, so they have to stay in step with the centre coordinates.
CcdCornersRecord g_ccdCorners{};
int32_t g_ccdGuiderCentreX = 0;
int32_t g_ccdGuiderCentreY = 0;
float g_ccdHalfWidthPx = 0.0f;
float g_ccdHalfHeightPx = 0.0f;
float g_ccdGuiderHalfWidthPx = 0.0f;
float g_ccdGuiderHalfHeightPx = 0.0f;
float g_ccdGuiderOffsetPx = 0.0f;
// Degrees, kept within 0 to 360 by Rotate. Ending a placement leaves it alone, so the next frame
// starts at the angle of the last one.
int32_t g_ccdFrameAngle = 0;
// Owned here: BeginPlacement allocates the shape of the active kind and DeleteShapes frees it and
// sets the pointer back to null.
CEyepieceCircleShape* g_eyepieceShape = nullptr;
CTelradRingsShape* g_telradShape = nullptr;
CFinderCircleShape* g_finderShape = nullptr;
CCcdFrameShape* g_ccdShape = nullptr;

namespace {

constexpr int32_t kSelectEyepieceCommand = 32891;
constexpr int32_t kEscapeKey = 27;
constexpr int32_t kTurnStepDegrees = 5;
constexpr int kTurnFirstPauseMs = 150;   // a held button turns after this pause...
constexpr int kTurnRepeatMs = 40;        // ...and then one step every 40 ms
constexpr float kFieldMargin = 1.3f;     // the chart must be 1.3 times the outline
constexpr int32_t kSmallestCircleRadius = 3;   // a circle of 3 pixels or less is refused
constexpr float kSmallestFrameHalfPx = 3.1f;
constexpr int32_t kCcdFreezeCancel = 1;  // g_ccdRightButtonAction: the buttons fix and cancel
constexpr float kDegToRadF = static_cast<float>(kDegToRad);

const char* const kTooSmall = "Field is too small to display ";
const char* const kTooLarge = "Field is too large to display ";

// What each kind says and counts. The messages are the kind's own texts.
struct OverlayKindRow {
    const char* sizeName;       // appended to kTooSmall / kTooLarge
    const char* limitMessage;   // the eleventh is refused with this
    int32_t* count;
};
// Indexed directly by OverlayKind, so the rows must stay in the order of the enum's values. The
// count pointers let the start and erase functions work on a list without knowing its kind.
const OverlayKindRow kKinds[4] = {
    {" Eyepiece Circle.", "Maximum number of Eyepiece FOV circles already plotted.\nUse Clear All/Add New.",
     &g_eyepieceCircleCount},
    {"Telrad Circles.", "Maximum number of Telrad FOV circles already plotted.\nUse Clear All/Add New.",
     &g_telradCount},
    {"Finder Circle.", "Maximum number of Finder FOV circles already plotted.\nUse Clear All/Add New.",
     &g_finderCircleCount},
    {"CCD Frame.", "Maximum number of CCD frames already plotted.\nUse Clear All/Add New.", &g_ccdFrameCount},
};

// Which mouse button turns the frame now, and the timer that repeats it.
struct TurnState {
    int32_t step = 0;            // +5 left button, -5 right button, 0 not turning
    QTimer* timer = nullptr;     // made on first use, kept for the program's life
};
TurnState g_turn;

QWidget* View() { return g_chartViewHwnd; }

void RepaintView()
{
    if (View() != nullptr)
        View()->update();
}

// One scale serves both directions: element 0 is used for widths and heights alike.
float ScreenPxPerArcsec() { return g_devicePxPerArcsec[0]; }

void RefreshReadout()
{
    if (ChartState.readoutBarPosition != 0)
        DrawReadoutBar(g_readoutRa, g_readoutDec);
}

// Rounds toward zero, so 3.9 gives 3 and -3.9 gives -3. Applied to offsets from a centre, it pulls
// points inward on both sides.
int32_t Trunc(float v) { return static_cast<int32_t>(v); }

// A circle of centre (x, y) and radius r, the box (x - r, y - r) to
// (x + r + 1, y + r + 1) with its right and bottom edges outside.
void BandCircle(QPainter* painter, int32_t x, int32_t y, int32_t r)
{
    // Zero and negative radii are normal input here: absent Telrad rings arrive as -1, and the
    // inner guider circle can shrink below zero.
    if (r <= 0)
        return;
    // For centre (50, 50) and radius 10 this is the rectangle at (40, 40), 20 wide and 20 high.
    painter->drawEllipse(QRect(x - r, y - r, 2 * r, 2 * r));
}

void BandOutline(QPainter* painter, const int32_t xs[4], const int32_t ys[4])
{
    // drawPolyline does not close the figure, so the first corner is repeated as the fifth point.
    const QPoint points[5] = {{xs[0], ys[0]}, {xs[1], ys[1]}, {xs[2], ys[2]}, {xs[3], ys[3]}, {xs[0], ys[0]}};
    painter->drawPolyline(points, 5);
}

void StopTurning()
{
    g_turn.step = 0;
    if (g_turn.timer != nullptr)
        g_turn.timer->stop();
}

void TurnTick()
{
    // Guards against a tick that finds no frame left to turn; the timer stops itself instead of
    // using a null shape.
    if (g_turn.step == 0 || g_ccdShape == nullptr) {
        StopTurning();
        return;
    }
    // The first tick comes after the long pause; restarting the timer below switches it to the
    // short interval, and later ticks find that interval already set.
    g_ccdShape->Rotate(g_turn.step);
    if (g_turn.timer->interval() != kTurnRepeatMs)
        g_turn.timer->start(kTurnRepeatMs);
}

// Turns at once, then after the first pause every 40 ms until the button
// that started it is released.
void StartTurning(int32_t step)
{
    if (g_ccdShape == nullptr)
        return;
    // Turning before the timer starts gives even a brief click one full step. A button held for
    // 400 ms turns at 0, 150, 190 and so on up to 390 ms: eight steps, or 40 degrees.
    g_ccdShape->Rotate(step);
    if (g_turn.timer == nullptr) {
        // Created and connected together, once. Connecting on every press would add another slot
        // each time and turn the frame several steps per tick.
        g_turn.timer = new QTimer();
        QObject::connect(g_turn.timer, &QTimer::timeout, [] { TurnTick(); });
    }
    g_turn.step = step;
    g_turn.timer->start(kTurnFirstPauseMs);
}

void DeleteShapes()
{
    delete g_eyepieceShape;
    g_eyepieceShape = nullptr;
    delete g_telradShape;
    g_telradShape = nullptr;
    delete g_finderShape;
    g_finderShape = nullptr;
    delete g_ccdShape;
    g_ccdShape = nullptr;
}

// The end of every placement, fixed or cancelled.
void EndPlacement()
{
    // The timer stops before the shapes go, because its tick works on g_ccdShape.
    StopTurning();
    DeleteShapes();
    g_overlayRubberBandActive = 0;
    g_eyepiecePlacing = 0;
    g_telradPlacing = 0;
    g_finderPlacing = 0;
    g_ccdPlacing = 0;
    g_overlayPlacementPending = 0;
    if (View() != nullptr) {
        // Releases the mouse only if the view holds the grab, so a grab held by another widget is
        // left alone.
        if (QWidget::mouseGrabber() == View())
            View()->releaseMouse();
        // Puts back the cursor BeginPlacement saved before showing the drag cursor.
        View()->setCursor(g_savedCursor);
    }
    RepaintView();
}

void FixPlacement()
{
    // Fix has to run before EndPlacement, which deletes the shape. A shape whose list is full
    // stores nothing, but the placement still ends.
    if (g_eyepiecePlacing != 0 && g_eyepieceShape != nullptr)
        g_eyepieceShape->Fix();
    else if (g_telradPlacing != 0 && g_telradShape != nullptr)
        g_telradShape->Fix();
    else if (g_finderPlacing != 0 && g_finderShape != nullptr)
        g_finderShape->Fix();
    else if (g_ccdPlacing != 0 && g_ccdShape != nullptr)
        g_ccdShape->Fix();
    // Remembered here because EndPlacement clears g_ccdPlacing.
    const bool ccd = g_ccdPlacing != 0;
    EndPlacement();
    if (ccd && g_ccdRightButtonAction == kCcdFreezeCancel) {
        ViewParams.fieldChangedFlag = 1;
        RefreshReadout();
    }
    // A full chart redraw, not just a repaint of the view, since the list of placed overlays has
    // changed.
    RedrawChart();
}

void CancelPlacement()
{
    // Read before EndPlacement clears the flag. Nothing was stored, so unlike FixPlacement this
    // needs no RedrawChart; the repaint in EndPlacement removes the outline.
    const bool ccd = g_ccdPlacing != 0;
    EndPlacement();
    if (ccd && g_ccdRightButtonAction == kCcdFreezeCancel) {
        ViewParams.fieldChangedFlag = 0;
        RefreshReadout();
    }
}

// Steps 1 to 6 of every start: the outline at the plot centre, the pointer
// moved there, the kind's flag set, the drag cursor shown.
void BeginPlacement(OverlayKind kind)
{
    QWidget* view = View();
    if (view != nullptr)
        view->setFocus(Qt::OtherFocusReason);
    if (kind != kOverlayCcd)
        g_overlayPlacementPending = 1;
    const int32_t left = ChartState.plotLeft, right = ChartState.plotRight;
    const int32_t top = ChartState.plotTop, bottom = ChartState.plotBottom;
    // The CCD frame rounds its centre up where the others round down: with edges 0 and 99 a circle
    // starts at 49 and a frame at 50.
    int32_t x = (left + right) / 2;
    int32_t y = (top + bottom) / 2;
    if (kind == kOverlayCcd) {
        x = (left + right + 1) / 2;
        y = (top + bottom + 1) / 2;
    }
    // Where the platform cannot move the pointer, the outline waits at the
    // centre and jumps to the pointer at its first move.
    if (view != nullptr)
        QCursor::setPos(view->mapToGlobal(QPoint(x, y)));
    switch (kind) {
    case kOverlayEyepiece:
        g_eyepieceRubberBandX = x;
        g_eyepieceRubberBandY = y;
        g_eyepieceShape = new CEyepieceCircleShape;
        g_eyepiecePlacing = 1;
        break;
    case kOverlayTelrad:
        g_telradRubberBandX = x;
        g_telradRubberBandY = y;
        g_telradShape = new CTelradRingsShape;
        g_telradPlacing = 1;
        break;
    case kOverlayFinder:
        g_finderRubberBandX = x;
        g_finderRubberBandY = y;
        g_finderShape = new CFinderCircleShape;
        g_finderPlacing = 1;
        break;
    case kOverlayCcd:
        g_ccdRubberBandX = x;
        g_ccdRubberBandY = y;
        g_ccdShape = new CCcdFrameShape;
        g_ccdPlacing = 1;
        break;
    }
    // PaintOverlayRubberBand needs both this flag and a kind flag before it draws.
    g_overlayRubberBandActive = 1;
    // Needs the centre set above and the pixel sizes left by CheckCcdSize. Without this call the
    // first paint would use the corners of an earlier frame, or zeros.
    if (kind == kOverlayCcd)
        g_ccdShape->Rotate(0);   // lays the corners out at the current angle
    RepaintView();
    if (view != nullptr) {
        // Must be read before setCursor, or EndPlacement would restore the drag cursor.
        g_savedCursor = view->cursor();
        view->setCursor(kind == kOverlayCcd ? Cursors.drag : Cursors.overlayDrag);
        // The view takes the mouse until the placement ends, so a click
        // elsewhere (a menu, a toolbar) cannot start other work meanwhile.
        if (view->isVisible())
            view->grabMouse();
    }
}

OverlayStartResult Refuse(OverlayStartResult result, const std::string& text)
{
    ShowMessageOk(text);
    return result;
}

// Empties the kind's list (with a redraw when it held anything).
void EraseAll(OverlayKind kind)
{
    // A reference into the kind's own counter, so setting it to 0 empties the list; the stored
    // coordinates stay and are overwritten later.
    int32_t& count = *kKinds[kind].count;
    if (count > 0) {
        count = 0;
        RedrawChart();
    }
}

// The two size checks of an eyepiece circle; the radius on success.
OverlayStartResult CheckEyepieceSize()
{
    // Both sides are arcseconds. A field of 1800 needs a chart field of at least 2340.
    if (g_eyepieceTrueField * kFieldMargin > ViewParams.fieldSize)
        return Refuse(kOverlayFieldTooSmall, std::string(kTooSmall) + kKinds[kOverlayEyepiece].sizeName);
    // Half the diameter in pixels: 1800 arcseconds at 0.5 pixels per arcsecond gives a radius of
    // 450. The global is written only once the radius has passed, so a refusal leaves the old
    // value.
    const int32_t radius = Trunc(g_eyepieceTrueField * ScreenPxPerArcsec() / 2.0f);
    if (radius <= kSmallestCircleRadius)
        return Refuse(kOverlayFieldTooLarge, std::string(kTooLarge) + kKinds[kOverlayEyepiece].sizeName);
    g_eyepieceRubberBandRadius = radius;
    return kOverlayStarted;
}

// The selected finder's field, degrees; 0 or less when it has none.
float SelectedFinderField()
{
    // The range check comes before the array read; -1 then makes CheckFinderSize refuse the
    // finder.
    if (g_selectedFinder < 0 || g_selectedFinder >= kFinderSlots)
        return -1.0f;
    return g_finderFields[g_selectedFinder];
}

OverlayStartResult CheckFinderSize()
{
    // The negated comparison below refuses NaN as well as zero and negative fields.
    const float field = SelectedFinderField();
    // A finder without a field would give a negative circle.
    if (!(field > 0.0f))
        return Refuse(kOverlayNoFinderField,
                      "The selected finder has no field size.\nSet it with Select Finder... first.");
    if (field * 3600.0f * kFieldMargin > ViewParams.fieldSize)
        return Refuse(kOverlayFieldTooSmall, std::string(kTooSmall) + kKinds[kOverlayFinder].sizeName);
    // Degrees to a radius in arcseconds is 3600 / 2 = 1800. A 5 degree finder at 0.03125 pixels
    // per arcsecond gives 281.25, cut to 281.
    g_finderRubberBandRadius = Trunc(field * 1800.0f * ScreenPxPerArcsec());
    return kOverlayStarted;
}

OverlayStartResult CheckTelradSize()
{
    // Ring diameters are arcminutes, hence 60 to reach arcseconds. Only ring 1 is measured against
    // the chart.
    if (ViewParams.telradRing1 * 60.0f * kFieldMargin > ViewParams.fieldSize)
        return Refuse(kOverlayFieldTooSmall, std::string(kTooSmall) + kKinds[kOverlayTelrad].sizeName);
    const float px = ScreenPxPerArcsec();
    // Half of 60 arcseconds is 30, so a diameter of 30 at 0.25 pixels per arcsecond gives a radius
    // of 225. Rings 2 and 3 are optional: a diameter of 0 or less becomes -1.
    const auto radius = [px](float diameter) { return diameter > 0.0f ? Trunc(diameter * 30.0f * px) : -1; };
    g_telradRubberBandRadius1 = Trunc(ViewParams.telradRing1 * 30.0f * px);
    g_telradRubberBandRadius2 = radius(ViewParams.telradRing2);
    g_telradRubberBandRadius3 = radius(ViewParams.telradRing3);
    return kOverlayStarted;
}

OverlayStartResult CheckCcdSize()
{
    // Has to come first: the checks below, and later Rotate, read the pixel sizes it leaves in the
    // globals.
    ComputeCcdPixelSizes();
    // The longer half side is compared with the shorter side of the chart, so a half width of 500
    // is refused on a chart 800 by 480.
    const int32_t half = std::max(Trunc(g_ccdHalfWidthPx), Trunc(g_ccdHalfHeightPx));
    if (half > std::min(g_chartWidthPx, g_chartHeightPx))
        return Refuse(kOverlayFieldTooSmall, std::string(kTooSmall) + kKinds[kOverlayCcd].sizeName);
    // Either half side below the limit is enough to refuse; the untruncated values are compared,
    // so 3.0 fails and 3.2 passes.
    if (g_ccdHalfWidthPx < kSmallestFrameHalfPx || g_ccdHalfHeightPx < kSmallestFrameHalfPx)
        return Refuse(kOverlayFieldTooLarge, "CCD frame size is too small for this field.");
    return kOverlayStarted;
}

OverlayStartResult CheckSize(OverlayKind kind)
{
    switch (kind) {
    case kOverlayEyepiece: return CheckEyepieceSize();
    case kOverlayTelrad: return CheckTelradSize();
    case kOverlayFinder: return CheckFinderSize();
    case kOverlayCcd: return CheckCcdSize();
    }
    // Reached only by a value outside the four kinds; it keeps the callers from starting a
    // placement.
    return kOverlayBusy;
}

} // namespace

void CEyepieceCircleShape::DrawRubberBand(QPainter* painter)
{
    BandCircle(painter, g_eyepieceRubberBandX, g_eyepieceRubberBandY, g_eyepieceRubberBandRadius);
}

void CEyepieceCircleShape::Fix()
{
    // The count is the index of the next free slot, so it is checked again here before the arrays
    // are written. Outside the range the call does nothing.
    if (g_eyepieceCircleCount < 0 || g_eyepieceCircleCount >= kPlacedOverlaySlots)
        return;
    const int32_t i = g_eyepieceCircleCount;
    ChartToSky(g_eyepieceRubberBandX, g_eyepieceRubberBandY, &g_eyepieceCircleRa[i], &g_eyepieceCircleDec[i]);
    // Raised only after the coordinates are in place, so the count never covers a slot this
    // function has not filled.
    ++g_eyepieceCircleCount;
}

void CTelradRingsShape::DrawRubberBand(QPainter* painter)
{
    BandCircle(painter, g_telradRubberBandX, g_telradRubberBandY, g_telradRubberBandRadius1);
    BandCircle(painter, g_telradRubberBandX, g_telradRubberBandY, g_telradRubberBandRadius2);
    // Rings 2 and 3 may hold -1, in which case their calls draw nothing.
    BandCircle(painter, g_telradRubberBandX, g_telradRubberBandY, g_telradRubberBandRadius3);
}

void CTelradRingsShape::Fix()
{
    if (g_telradCount < 0 || g_telradCount >= kPlacedOverlaySlots)
        return;
    const int32_t i = g_telradCount;
    // The rings share one centre, so a single sky position is stored and no radius.
    ChartToSky(g_telradRubberBandX, g_telradRubberBandY, &g_telradRa[i], &g_telradDec[i]);
    ++g_telradCount;
}

void CFinderCircleShape::DrawRubberBand(QPainter* painter)
{
    BandCircle(painter, g_finderRubberBandX, g_finderRubberBandY, g_finderRubberBandRadius);
}

void CFinderCircleShape::Fix()
{
    if (g_finderCircleCount < 0 || g_finderCircleCount >= kPlacedOverlaySlots)
        return;
    const int32_t i = g_finderCircleCount;
    ChartToSky(g_finderRubberBandX, g_finderRubberBandY, &g_finderCircleRa[i], &g_finderCircleDec[i]);
    ++g_finderCircleCount;
}

void CCcdFrameShape::DrawRubberBand(QPainter* painter)
{
    const CcdCornersRecord& c = g_ccdCorners;
    const int32_t xs[4] = {c.x1, c.x2, c.x3, c.x4};
    const int32_t ys[4] = {c.y1, c.y2, c.y3, c.y4};
    BandOutline(painter, xs, ys);
    // The guider chip's corners are kept up to date even while it is hidden, so this switch
    // affects drawing only.
    if (g_ccdShowGuiderChip != 0) {
        const int32_t gx[4] = {c.guiderX1, c.guiderX2, c.guiderX3, c.guiderX4};
        const int32_t gy[4] = {c.guiderY1, c.guiderY2, c.guiderY3, c.guiderY4};
        BandOutline(painter, gx, gy);
    }
    // The two circles around the frame's centre bound the band the guider chip sweeps: offset 100
    // and half height 20 give radii 79 and 121, one pixel clear on each side.
    if (g_ccdShowGuiderAnnulus != 0) {
        BandCircle(painter, g_ccdRubberBandX, g_ccdRubberBandY,
                   Trunc(g_ccdGuiderOffsetPx - g_ccdGuiderHalfHeightPx - 1.0f));
        BandCircle(painter, g_ccdRubberBandX, g_ccdRubberBandY,
                   Trunc(g_ccdGuiderOffsetPx + g_ccdGuiderHalfHeightPx + 1.0f));
    }
}

void CCcdFrameShape::Fix()
{
    if (g_ccdFrameCount < 0 || g_ccdFrameCount >= kPlacedOverlaySlots)
        return;
    CcdFramePlacement& f = g_ccdFrames[g_ccdFrameCount];
    const CcdCornersRecord& c = g_ccdCorners;
    const int32_t xs[4] = {c.x1, c.x2, c.x3, c.x4};
    const int32_t ys[4] = {c.y1, c.y2, c.y3, c.y4};
    const int32_t gx[4] = {c.guiderX1, c.guiderX2, c.guiderX3, c.guiderX4};
    const int32_t gy[4] = {c.guiderY1, c.guiderY2, c.guiderY3, c.guiderY4};
    for (int k = 0; k < 4; ++k) {
        // All corners go to the sky, not a centre and an angle, and the guider's are stored
        // whether or not the chip is shown.
        ChartToSky(xs[k], ys[k], &f.ra[k], &f.dec[k]);
        ChartToSky(gx[k], gy[k], &f.guiderRa[k], &f.guiderDec[k]);
    }
    ++g_ccdFrameCount;
}

void CCcdFrameShape::Rotate(int32_t step)
{
    // One correction either way is enough because steps are far smaller than a full turn: 360 + 5
    // becomes 5 and 0 - 5 becomes 355. Exactly 360 stays as it is and draws like 0. A step of 0
    // only recomputes the corners.
    g_ccdFrameAngle += step;
    if (g_ccdFrameAngle > 360)
        g_ccdFrameAngle -= 360;
    if (g_ccdFrameAngle < 0)
        g_ccdFrameAngle += 360;
    // Corners are always worked out afresh from the angle and half sizes, so truncation errors do
    // not build up over many steps.
    const float a = static_cast<float>(g_ccdFrameAngle) * kDegToRadF;
    const float s = std::sin(a);
    const float c = std::cos(a);
    const int32_t cx = g_ccdRubberBandX;
    const int32_t cy = g_ccdRubberBandY;
    // Corners 1 to 4 at (u, v) = (-w, h), (w, h), (w, -h), (-w, -h).
    const auto corners = [](int32_t x0, int32_t y0, float w, float h, float sn, float cs, int32_t* xs,
                            int32_t* ys) {
        // With centre (200, 150), half sizes 40 and 30 and angle 0 the corners are (160, 180),
        // (240, 180), (240, 120) and (160, 120). Since y grows downward, a positive angle turns
        // the frame counter-clockwise on the screen.
        const float us[4] = {-w, w, w, -w};
        const float vs[4] = {h, h, -h, -h};
        for (int k = 0; k < 4; ++k) {
            xs[k] = x0 + Trunc(us[k] * cs + vs[k] * sn);
            ys[k] = y0 + Trunc(vs[k] * cs - us[k] * sn);
        }
    };
    int32_t xs[4], ys[4];
    corners(cx, cy, g_ccdHalfWidthPx, g_ccdHalfHeightPx, s, c, xs, ys);
    // The guider sits on one of four sides, 90 degrees apart, and turns with the frame. At frame
    // angle 0, position 0 puts its centre straight above the frame's and position 1 to the left.
    const float g = static_cast<float>(g_ccdGuiderPosition * 90 + g_ccdFrameAngle) * kDegToRadF;
    const float gs = std::sin(g);
    const float gc = std::cos(g);
    g_ccdGuiderCentreX = cx - Trunc(g_ccdGuiderOffsetPx * gs);
    g_ccdGuiderCentreY = cy - Trunc(g_ccdGuiderOffsetPx * gc);
    int32_t gx[4], gy[4];
    // The chip is rotated by its own combined angle, so it keeps facing the frame's centre.
    corners(g_ccdGuiderCentreX, g_ccdGuiderCentreY, g_ccdGuiderHalfWidthPx, g_ccdGuiderHalfHeightPx, gs, gc, gx,
            gy);
    CcdCornersRecord& r = g_ccdCorners;
    r.x1 = xs[0], r.x2 = xs[1], r.x3 = xs[2], r.x4 = xs[3];
    r.y1 = ys[0], r.y2 = ys[1], r.y3 = ys[2], r.y4 = ys[3];
    r.guiderX1 = gx[0], r.guiderX2 = gx[1], r.guiderX3 = gx[2], r.guiderX4 = gx[3];
    r.guiderY1 = gy[0], r.guiderY2 = gy[1], r.guiderY3 = gy[2], r.guiderY4 = gy[3];
    RepaintView();
}

void ComputeCcdPixelSizes()
{
    const float px = ScreenPxPerArcsec();
    // With unit 2 the values are already arcseconds and need only the scale; otherwise they are
    // lengths in the same unit as the focal length.
    const bool angular = g_ccdUnits == 2;
    const float focal = g_scopeFocalLength;
    const auto toPx = [&](float v) {
        if (angular)
            return v * px;
        // The angle a length v subtends at the focal length: v = 5 and focal = 1000 give about
        // 0.005 radians or 1031 arcseconds, which is 103 pixels at 0.1 pixels per arcsecond.
        const double radians = 2.0 * std::atan(static_cast<double>(v) / 2.0 / static_cast<double>(focal));
        return static_cast<float>(radians / kArcsecToRad) * px;
    };
    g_ccdHalfWidthPx = toPx(g_ccdValueB);
    g_ccdHalfHeightPx = toPx(g_ccdChipHalfHeight);
    g_ccdGuiderHalfWidthPx = toPx(g_ccdGuiderHalfWidth);
    g_ccdGuiderHalfHeightPx = toPx(g_ccdGuideA);
    g_ccdGuiderOffsetPx = toPx(g_ccdValueC);
}

OverlayStartResult StartOverlayCommand(OverlayKind kind, bool eraseAll)
{
    // A second start would overwrite the shape pointer and the saved cursor of the placement in
    // progress, so it is turned away.
    if (OverlayPlacing() != 0)
        return kOverlayBusy;
    int32_t& count = *kKinds[kind].count;
    if (kind == kOverlayEyepiece) {
        // With no eyepiece selected there is no field to draw, so the selection command is sent
        // instead and this start ends. StartEyepieceAfterSelection is the entry that begins a
        // placement without this test.
        if (ViewParams.eyepieceSel < 0) {
            if (g_commandRegistry != nullptr)
                (void)g_commandRegistry->Dispatch(kSelectEyepieceCommand);
            return kOverlayNoEyepiece;
        }
        // In this mode the list is set to exactly one circle and the chart redrawn at once; no
        // outline follows the mouse.
        if (g_eyepieceCirclePlaced == 0) {
            count = 1;
            RedrawChart();
            return kOverlayCentred;
        }
    }
    if (eraseAll) {
        // The eyepiece empties its list before its size checks, the others after.
        if (kind == kOverlayEyepiece)
            EraseAll(kind);
        const OverlayStartResult size = CheckSize(kind);
        if (size != kOverlayStarted)
            return size;
        // For an eyepiece the count is already 0 here, so this call does nothing. For the other
        // kinds a refused size has returned above with their list intact.
        EraseAll(kind);
    } else if (kind == kOverlayCcd) {
        // A frame that cannot be drawn at this field is said so first, even
        // with ten frames placed; the count is checked after the sizes.
        const OverlayStartResult size = CheckSize(kind);
        if (size != kOverlayStarted)
            return size;
        if (count >= kPlacedOverlaySlots)
            return Refuse(kOverlayAtLimit, kKinds[kind].limitMessage);
    } else {
        // Circles and rings test the count first, so with a full list the limit message appears
        // even if the size would also be refused.
        if (count >= kPlacedOverlaySlots)
            return Refuse(kOverlayAtLimit, kKinds[kind].limitMessage);
        const OverlayStartResult size = CheckSize(kind);
        if (size != kOverlayStarted)
            return size;
    }
    BeginPlacement(kind);
    return kOverlayStarted;
}

OverlayStartResult StartEyepieceAfterSelection()
{
    if (OverlayPlacing() != 0)
        return kOverlayBusy;
    // Sizes are checked before the list is emptied, so a refusal keeps the circles already placed.
    // No limit check is needed because the list is empty when the placement begins.
    const OverlayStartResult size = CheckEyepieceSize();
    if (size != kOverlayStarted)
        return size;
    EraseAll(kOverlayEyepiece);
    BeginPlacement(kOverlayEyepiece);
    return kOverlayStarted;
}

void EraseLastOverlay(OverlayKind kind)
{
    int32_t& count = *kKinds[kind].count;
    if (count <= 0)
        return;
    // Only the count drops; the slot keeps its old coordinates until the next Fix writes over
    // them.
    --count;
    RedrawChart();
}

int32_t OverlayPlacing()
{
    return (g_eyepiecePlacing != 0 || g_telradPlacing != 0 || g_finderPlacing != 0 || g_ccdPlacing != 0) ? 1 : 0;
}

void OverlayLeftDown(int32_t, int32_t)
{
    if (OverlayPlacing() == 0)
        return;
    // While the buttons are set to turn the frame, a click cannot fix it; OverlayKey does that.
    if (g_ccdPlacing != 0 && g_ccdRightButtonAction != kCcdFreezeCancel) {
        StartTurning(+kTurnStepDegrees);
        return;
    }
    FixPlacement();
}

void OverlayLeftUp()
{
    // Tests the sign so that only the left button's own turn stops. If the right button has taken
    // over with -5, releasing the left one leaves it running.
    if (g_turn.step > 0)
        StopTurning();
}

void OverlayMouseMove(int32_t x, int32_t y)
{
    if (OverlayPlacing() == 0)
        return;
    // Outside the plot the outline stays at its last valid position, so a later Fix still converts
    // a point inside the plot.
    if (!InsidePlotRect(x, y))
        return;
    if (g_eyepiecePlacing != 0) {
        g_eyepieceRubberBandX = x;
        g_eyepieceRubberBandY = y;
    } else if (g_telradPlacing != 0) {
        g_telradRubberBandX = x;
        g_telradRubberBandY = y;
    } else if (g_finderPlacing != 0) {
        g_finderRubberBandX = x;
        g_finderRubberBandY = y;
    } else {
        // The frame moves by the difference from its old centre, so the corners are shifted
        // without trigonometry. From (200, 150) to (210, 145) every x grows by 10 and every y
        // drops by 5.
        const int32_t dx = x - g_ccdRubberBandX;
        const int32_t dy = y - g_ccdRubberBandY;
        g_ccdRubberBandX += dx;
        g_ccdRubberBandY += dy;
        // The centres move together with the corners; Rotate builds the next corners around the
        // frame's centre, and a stale one would make the frame jump back.
        g_ccdGuiderCentreX += dx;
        g_ccdGuiderCentreY += dy;
        CcdCornersRecord& c = g_ccdCorners;
        for (int32_t* v : {&c.x1, &c.x2, &c.x3, &c.x4, &c.guiderX1, &c.guiderX2, &c.guiderX3, &c.guiderX4})
            *v += dx;
        for (int32_t* v : {&c.y1, &c.y2, &c.y3, &c.y4, &c.guiderY1, &c.guiderY2, &c.guiderY3, &c.guiderY4})
            *v += dy;
    }
    RepaintView();
}

void OverlayRightDown(int32_t, int32_t)
{
    // In the other modes the press does nothing, and the cancel waits for the release in
    // OverlayRightUp.
    if (g_ccdPlacing != 0 && g_ccdRightButtonAction != kCcdFreezeCancel)
        StartTurning(-kTurnStepDegrees);
}

void OverlayRightUp()
{
    if (OverlayPlacing() == 0)
        return;
    if (g_ccdPlacing != 0 && g_ccdRightButtonAction != kCcdFreezeCancel) {
        // Mirror of OverlayLeftUp: only a turn started by the right button ends here, and the
        // placement goes on.
        if (g_turn.step < 0)
            StopTurning();
        return;
    }
    CancelPlacement();
}

void OverlayKey(int32_t key)
{
    if (OverlayPlacing() == 0)
        return;
    // Every key other than Escape fixes the overlay, in both CCD button modes.
    if (key == kEscapeKey)
        CancelPlacement();
    else
        FixPlacement();
}

void PaintOverlayRubberBand(QPainter* painter)
{
    if (g_overlayRubberBandActive == 0 || OverlayPlacing() == 0)
        return;
    // The caller's painter gets its mode, pen and brush back through the matching restore below.
    painter->save();
    // Inverts the pixels underneath, so the outline shows on light and dark charts and the pen's
    // colour does not matter. Inverting twice restores a pixel, so two rings of equal radius would
    // cancel out.
    painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::black, 0));
    if (g_eyepiecePlacing != 0 && g_eyepieceShape != nullptr)
        g_eyepieceShape->DrawRubberBand(painter);
    else if (g_telradPlacing != 0 && g_telradShape != nullptr)
        g_telradShape->DrawRubberBand(painter);
    else if (g_finderPlacing != 0 && g_finderShape != nullptr)
        g_finderShape->DrawRubberBand(painter);
    else if (g_ccdPlacing != 0 && g_ccdShape != nullptr)
        g_ccdShape->DrawRubberBand(painter);
    painter->restore();
}

bool CcdFrameTurning() { return g_turn.step != 0; }

// Drops a placement without storing anything. With the kind flags cleared OverlayPlacing returns
// 0, and the mouse and key handlers ignore their events.
void ResetOverlayPlacement()
{
    StopTurning();
    DeleteShapes();
    g_eyepiecePlacing = 0;
    g_telradPlacing = 0;
    g_finderPlacing = 0;
    g_ccdPlacing = 0;
}

void ConnectOverlayPlacementHooks()
{
    // Until these pointers are set, the hook table does not lead to the handlers here.
    g_shellHooks.overlayPlacing = OverlayPlacing;
    g_shellHooks.overlayLeftDown = OverlayLeftDown;
    g_shellHooks.overlayLeftUp = OverlayLeftUp;
    g_shellHooks.overlayMouseMove = OverlayMouseMove;
    g_shellHooks.overlayRightDown = OverlayRightDown;
    g_shellHooks.overlayRightUp = OverlayRightUp;
    g_shellHooks.overlayKey = OverlayKey;
    g_shellHooks.overlayPaintBand = PaintOverlayRubberBand;
    AddInitReset(&g_initHooks.resetTransientChartState, kInitOwnerOverlays, ResetOverlayPlacement);
    // The angle is reset separately from the placement state, so a reset of the transient chart
    // state alone keeps the frame's last angle.
    AddInitReset(&g_initHooks.resetImageAndScopeState, kInitOwnerOverlays, [] { g_ccdFrameAngle = 0; });
}
