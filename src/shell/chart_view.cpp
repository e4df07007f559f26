#include "shell/chart_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <cstdlib>

#include "chart/chart_layers.h"
#include "chart/field_navigation.h"
#include "chart/projection.h"
#include "chart/readout_strip.h"
#include "chart/render_pass.h"
#include "platform/event_guard.h"
#include "settings/chart_state.h"
#include "settings/global_params.h"
#include "settings/stored_settings.h"
#include "settings/view_params.h"
#include "shell/main_caption.h"
#include "shell/shell_state.h"
#include "shell/view_gestures.h"
#include "ui/shell_hooks.h"
#include "ui/ui_helpers.h"

namespace {

constexpr int32_t kClickSlop = 2;   // pixels a click may wander and stay a click
constexpr int32_t kDataBoxOrder[8] = {0, 6, 1, 3, 4, 2, 5, 7};
constexpr int kEscapeKey = 27;

// The centre of the plot rectangle, where a centred object now lies.
void PlotCentre(int32_t* x, int32_t* y)
{
    *x = (ChartState.plotLeft + ChartState.plotRight) / 2;
    *y = (ChartState.plotTop + ChartState.plotBottom) / 2;
}

void RefreshReadoutStrip()
{
    if (ChartState.readoutBarPosition != 0 && g_animationRunning == 0)
        DrawReadoutBar(g_readoutRa, g_readoutDec);
}

// The readout strip follows the pointer: on every move over the plot it is
// drawn for the sky position under the pointer. Only the strip is drawn and
// shown again, never the chart; the readout position that a redraw shows
// (the centre or the last identified point) is left as it is. Without a
// chart image, during an animation (whose steps redraw the strip) and while
// a print or clipboard pass renders, nothing happens.
void FollowPointerInReadoutStrip(int32_t x, int32_t y)
{
    if (ChartState.readoutBarPosition == 0 || g_animationRunning != 0 || g_renderTarget != 0
        || g_offscreenValid == 0 || !InsidePlotRect(x, y))
        return;
    float ra = 0.0f;
    int32_t dec = 0;
    ChartToSky(x, y, &ra, &dec);
    DrawReadoutBar(ra, dec);
}

void EndDragCursor(QWidget* view)
{
    view->setCursor(g_savedCursor);
}

} // namespace

bool OverlayPlacementActive()
{
    return g_shellHooks.overlayPlacing != nullptr && g_shellHooks.overlayPlacing() != 0;
}

void SetChartCentreFromClick(float ra, int32_t dec)
{
    SetChartCentre(ra, dec);
    g_readoutRa = ra;
    g_readoutDec = dec;
    ViewParams.pickRaHours = static_cast<int32_t>(ra / 3600.0f);
    g_sexMin = (static_cast<int32_t>(ra) % 3600) / 60;
    ViewParams.pickRaSeconds = ra - static_cast<float>(ViewParams.pickRaHours) * 3600.0f
                               - static_cast<float>(g_sexMin) * 60.0f;
}

void ShowDataBoxes(int32_t x, int32_t y)
{
    if (g_shellHooks.showDataBox == nullptr)
        return;
    for (const int32_t kind : kDataBoxOrder)
        g_shellHooks.showDataBox(kind, x, y);
}

COv5View::COv5View(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("COv5View"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::PreventContextMenu);   // the right-button release decides
    g_chartViewHwnd = this;
}

COv5View::~COv5View()
{
    delete g_zoomBand;
    g_zoomBand = nullptr;
    if (g_chartViewHwnd == this)
        g_chartViewHwnd = nullptr;
}

void COv5View::RequestRedraw()
{
    if (redrawPending_)
        return;
    redrawPending_ = true;
    QTimer::singleShot(0, this, [this] { RunPendingRedraw(); });
}

void COv5View::RunPendingRedraw()
{
    if (InsideEventGuard()) {
        // A wait or cancel probe is processing events: try again afterwards.
        QTimer::singleShot(10, this, [this] { RunPendingRedraw(); });
        return;
    }
    redrawPending_ = false;
    RedrawChart();
}

void COv5View::paintEvent(QPaintEvent* event)
{
    if (g_renderTarget != 0)
        return;
    g_chartViewHwnd = this;
    const int32_t w = width();
    const int32_t h = height();
    QPainter painter(this);
    const bool imageFits = !g_chartImage.isNull() && g_chartImage.width() == w && g_chartImage.height() == h;
    if (g_offscreenValid != 0 && imageFits && w == g_paintCacheWidth && h == g_paintCacheHeight) {
        // Only the exposed part is copied: the readout strip asks for its
        // own rectangle on every mouse move.
        const QRect exposed = event->rect();
        painter.drawImage(exposed.topLeft(), g_chartImage, exposed);
        if (g_zoomBand != nullptr)
            g_zoomBand->Draw(&painter);
        if (g_shellHooks.overlayPaintBand != nullptr)
            g_shellHooks.overlayPaintBand(&painter);
        UpdateMainCaption();
        return;
    }
    // The chart is stale or of another size: show what there is and redraw
    // from the event loop, never inside this handler.
    g_paintCacheWidth = w;
    g_paintCacheHeight = h;
    g_offscreenValid = 0;
    if (!g_chartImage.isNull())
        painter.drawImage(0, 0, g_chartImage);
    else
        painter.fillRect(rect(), Qt::black);
    RequestRedraw();
}

void COv5View::OnLButtonDown(int32_t x, int32_t y, bool shift)
{
    g_overlayPlacementPending = 1;
    if (OverlayPlacementActive()) {
        if (g_shellHooks.overlayLeftDown != nullptr)
            g_shellHooks.overlayLeftDown(x, y);
        return;
    }
    if (!InsidePlotRect(x, y)) {
        g_overlayPlacementPending = 0;
        return;
    }
    g_pressX = x;
    g_pressY = y;
    if (shift) {
        if (PickDsoLabel(x, y) == 1) {
            g_labelDragActive = 1;
            g_overlayRubberBandActive = 1;
            g_savedCursor = cursor();
            setCursor(Cursors.pressed);
        } else {
            // Nothing starts, so nothing is pending: the right button's
            // release may open the context menu again.
            g_overlayPlacementPending = 0;
        }
        return;
    }
    const bool restarting = g_zoomDragState == kZoomDragging;
    g_zoomRectX1 = g_zoomRectX2 = x;
    g_zoomRectY1 = g_zoomRectY2 = y;
    delete g_zoomBand;
    g_zoomBand = new RubberBandRect(g_zoomRectX1, g_zoomRectY1, g_zoomRectX2, g_zoomRectY2);
    g_overlayRubberBandActive = 1;
    g_zoomDragState = kZoomDragging;
    if (!restarting) {
        g_savedCursor = cursor();
        setCursor(Cursors.drag);
    }
}

void COv5View::OnMouseMove(int32_t x, int32_t y)
{
    FollowPointerInReadoutStrip(x, y);
    if (g_overlayRubberBandActive != 0 && g_zoomDragState != 0) {
        if (!InsidePlotRect(x, y))
            return;
        if (g_zoomRectMoving != 0) {
            const int32_t dx = x - g_zoomMoveLastX;
            const int32_t dy = y - g_zoomMoveLastY;
            g_zoomRectX1 += dx;
            g_zoomRectX2 += dx;
            g_zoomRectY1 += dy;
            g_zoomRectY2 += dy;
            g_zoomMoveLastX = x;
            g_zoomMoveLastY = y;
        } else {
            g_zoomRectX2 = x;
            g_zoomRectY1 = y;
        }
        if (g_zoomBand != nullptr)
            g_zoomBand->Move(g_zoomRectX1, g_zoomRectY1, g_zoomRectX2, g_zoomRectY2);
        return;
    }
    if (OverlayPlacementActive()) {
        if (InsidePlotRect(x, y) && g_shellHooks.overlayMouseMove != nullptr)
            g_shellHooks.overlayMouseMove(x, y);
        return;
    }
    UpdateViewCursor();
}

void COv5View::OnLButtonUp(int32_t x, int32_t y)
{
    if (OverlayPlacementActive()) {
        if (g_shellHooks.overlayLeftUp != nullptr)
            g_shellHooks.overlayLeftUp();
        return;
    }
    if (g_overlayRubberBandActive != 0 && g_labelDragActive != 0) {
        g_overlayRubberBandActive = 0;
        g_labelDragActive = 0;
        g_zoomRectMoving = 0;
        g_overlayPlacementPending = 0;
        EndDragCursor(this);
        (void)MoveDsoLabel(x, y);
        return;
    }
    bool click = false;
    if (g_overlayRubberBandActive != 0 && g_zoomDragState != 0) {
        g_overlayPlacementPending = 0;
        g_overlayRubberBandActive = 0;
        g_zoomDragState = 0;
        g_zoomRectMoving = 0;
        EndDragCursor(this);
        const int32_t left = g_bandLeft, top = g_bandTop, right = g_bandRight, bottom = g_bandBottom;
        delete g_zoomBand;   // erases the band: the next paint shows the chart alone
        g_zoomBand = nullptr;
        update();
        bool zoom = BandIsZoom(left, top, right, bottom);
        if (zoom && GlobalParams.confirmZoom != 0 && g_shellHooks.confirmZoomField != nullptr)
            zoom = g_shellHooks.confirmZoomField() == 1;
        if (zoom) {
            g_undoZoomRa = g_chartCentreRa;
            g_undoZoomDec = g_chartCentreDec;
            g_undoZoomFieldSize = ViewParams.fieldSize;
            const ZoomRequest request = ZoomFromBand(left, top, right, bottom, g_chartWidthPx, g_chartHeightPx,
                                                     ViewParams.fieldSize);
            float ra = 0.0f;
            int32_t dec = 0;
            ChartToSky(request.centreX, request.centreY, &ra, &dec);
            SetChartCentre(ra, dec);
            g_readoutRa = ra;
            g_readoutDec = dec;
            ViewParams.fieldSize = request.fieldSize;
            ChartState.fieldWidth = static_cast<float>(g_chartWidthPx) * request.fieldSize
                                    / static_cast<float>(g_chartHeightPx);
            SwapPreviousFieldSize();
            g_chartMovedForScope = 1;
            CloseInfoWindows();
            RedrawChart();
            return;
        }
        click = true;
    }
    if (!click)
        return;
    g_overlayPlacementPending = 0;
    if (std::abs(g_pressX - x) > kClickSlop || std::abs(g_pressY - y) > kClickSlop)
        return;
    float ra = 0.0f;
    int32_t dec = 0;
    ChartToSky(x, y, &ra, &dec);
    g_readoutRa = ra;
    g_readoutDec = dec;
    MeasureClick(x, y, ra, dec);
    CloseInfoWindows();
    ShowDataBoxes(x, y);
    RefreshReadoutStrip();
}

void COv5View::OnRButtonDown(int32_t x, int32_t y, QPoint screenPoint)
{
    if (OverlayPlacementActive()) {
        if (g_shellHooks.overlayRightDown != nullptr)
            g_shellHooks.overlayRightDown(x, y);
        return;
    }
    if (g_zoomDragState == kZoomDragging) {
        g_zoomRectMoving = 1;
        g_zoomMoveLastX = x;
        g_zoomMoveLastY = y;
        return;
    }
    if (!InsidePlotRect(x, y))
        return;
    if (GlobalParams.useContextMenu != 0) {
        g_contextMenuPoint = screenPoint;
        return;
    }
    float ra = 0.0f;
    int32_t dec = 0;
    ChartToSky(x, y, &ra, &dec);
    SetChartCentreFromClick(ra, dec);
    g_chartMovedForScope = 1;
    CloseInfoWindows();
    RedrawChart();
    CloseInfoWindows();
    int32_t cx = 0, cy = 0;
    PlotCentre(&cx, &cy);   // the clicked position now lies at the plot centre
    ShowDataBoxes(cx, cy);
    RefreshReadoutStrip();
}

void COv5View::OnRButtonUp(int32_t, int32_t, QPoint screenPoint)
{
    if (g_zoomDragState == kZoomDragging) {
        g_zoomRectMoving = 0;
        return;
    }
    if (OverlayPlacementActive()) {
        if (g_shellHooks.overlayRightUp != nullptr)
            g_shellHooks.overlayRightUp();
        return;
    }
    if (g_overlayPlacementPending == 0 && GlobalParams.useContextMenu != 0
        && g_shellHooks.showContextMenu != nullptr)
        g_shellHooks.showContextMenu(screenPoint.x(), screenPoint.y());
}

void COv5View::OnLButtonDblClk(int32_t x, int32_t y)
{
    if (OverlayPlacementActive())
        return;
    float ra = 0.0f;
    int32_t dec = 0;
    ChartToSky(x, y, &ra, &dec);
    SetChartCentreFromClick(ra, dec);
    if (g_shellHooks.setGotoTarget != nullptr)
        g_shellHooks.setGotoTarget(ra, dec);
    g_chartMovedForScope = 1;
    CloseInfoWindows();
    ChartState.zenithUpRecompute = 1;
    RedrawChart();
    CloseInfoWindows();
    int32_t cx = 0, cy = 0;
    PlotCentre(&cx, &cy);
    ShowDataBoxes(cx, cy);
    RefreshReadoutStrip();
}

bool COv5View::OnKeyDown(int key)
{
    if (!OverlayPlacementActive())
        return false;
    if (g_shellHooks.overlayKey != nullptr)
        g_shellHooks.overlayKey(key == Qt::Key_Escape ? kEscapeKey : key);
    return true;
}

void COv5View::UpdateViewCursor()
{
    if (g_zoomDragState != 0 || g_labelDragActive != 0)
        return;   // a drag shows its own cursor
    if (g_animationRunning > 0)
        setCursor(Cursors.animForward);
    else if (g_animationRunning < 0)
        setCursor(Cursors.animBackward);
    else
        setCursor(Cursors.chart);
}

void COv5View::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(p.x(), p.y(), (event->modifiers() & Qt::ShiftModifier) != 0);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(p.x(), p.y(), event->globalPosition().toPoint());
}

void COv5View::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    OnMouseMove(p.x(), p.y());
}

void COv5View::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(p.x(), p.y());
    else if (event->button() == Qt::RightButton)
        OnRButtonUp(p.x(), p.y(), event->globalPosition().toPoint());
}

void COv5View::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(p.x(), p.y());
}

void COv5View::keyPressEvent(QKeyEvent* event)
{
    if (!OnKeyDown(event->key()))
        QWidget::keyPressEvent(event);
}

bool COv5View::event(QEvent* event)
{
    // The accelerator gate: while an overlay is placed every key reaches the
    // view (and ends the placement) instead of running its hot key.
    if (event->type() == QEvent::ShortcutOverride && OverlayPlacementActive()) {
        event->accept();
        return true;
    }
    // Tab would move the focus instead; during a placement it ends the
    // placement like any other key.
    if (event->type() == QEvent::KeyPress && OverlayPlacementActive()) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}
