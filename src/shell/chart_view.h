// COv5View: the chart view inside the main frame. It paints the chart from
// the render pass's backing image (never rendering in its paint handler),
// turns mouse gestures into chart operations (drag a rectangle to zoom,
// click to identify and measure, double-click or right-click to centre,
// Shift-drag to move a deep-sky label) and hands the mouse and keys to an
// overlay being placed.
#pragma once

#include <QWidget>
#include <cstdint>

class COv5View : public QWidget {
public:
    explicit COv5View(QWidget* parent = nullptr);
    ~COv5View() override;

    // The gesture handlers, in view pixels; the Qt event handlers call them
    // and tests call them directly.
    void OnLButtonDown(int32_t x, int32_t y, bool shift);
    void OnMouseMove(int32_t x, int32_t y);
    void OnLButtonUp(int32_t x, int32_t y);
    void OnRButtonDown(int32_t x, int32_t y, QPoint screenPoint);
    void OnRButtonUp(int32_t x, int32_t y, QPoint screenPoint);
    void OnLButtonDblClk(int32_t x, int32_t y);
    // true when the key was taken by an overlay placement.
    bool OnKeyDown(int key);
    // The cursor the view shows over its client area now.
    void UpdateViewCursor();

    // A redraw was asked for from a paint: it runs from the event loop.
    bool redrawPending() const { return redrawPending_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void RequestRedraw();
    void RunPendingRedraw();
    bool redrawPending_ = false;
};

// 1 while an overlay is being placed with the mouse (the frame then skips
// its hot keys, and the idle handler does nothing).
bool OverlayPlacementActive();

// The chart centre becomes (ra, dec): the centre globals, the readout
// position and the split right ascension of the view settings.
void SetChartCentreFromClick(float ra, int32_t dec);

// The data boxes of the eight kinds at (x, y), in their fixed order.
void ShowDataBoxes(int32_t x, int32_t y);
