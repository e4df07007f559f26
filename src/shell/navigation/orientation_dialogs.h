// Field orientation: the "Field Orientation" dialog (150) and the rotation
// tool CRotateWin, a small floating window with a dial whose arrow the user
// drags to turn the chart.
//
// Both run on the user-interface thread. At most one rotation tool exists;
// g_rotateWin points at it (null when closed) and its place and size live in
// g_rotateWinPos, g_rotateWinWidth and g_rotateWinHeight, which the
// floating-window positions file keeps between runs.
#pragma once

#include <QDialog>
#include <QWidget>
#include <cstdint>

// "Field Orientation": mode radios 3602 Zenith Up, 3603 North Up, 3604 South
// Up, 3605 Free Rotation; angle box 1123 with "+ / -" 1124; "North" 1000 and
// "South" 1001 (angles measured from); increment box 3501; "Show Rotation
// Tool" 3500, "Invert Field" 3600, "Mirror Field" 3601.
class CFieldOrientationDlg : public QDialog {
public:
    explicit CFieldOrientationDlg(QWidget* parent = nullptr);
    void OnInitDialog();
    void OnModeRadio(int32_t radioId);
    void OnPlusMinus();
    // Checks both angle boxes before anything is stored; a rejected box
    // keeps the dialog open and every setting as it was (returns 0).
    int32_t OnOK();
    int32_t OnCancel();

    int32_t showRotationTool = 0;   // 1 after OK with "Show Rotation Tool" checked
};

// The rotation tool. The arrow points at dialAngle (radians, counter-clockwise
// from straight up); a drag turns it and, on release, turns the chart.
class CRotateWin : public QWidget {
public:
    explicit CRotateWin(QWidget* owner);
    ~CRotateWin() override;

    // Sets the dial (radians), repaints, and hands the focus back to the main frame.
    void SetDialAngle(double radians);
    // Recomputes centre, radius, tip and the arrowhead from the client size.
    void ComputeArrow();
    // The angle of a client point seen from the centre (0 straight up,
    // growing to the left), 0 to 2 pi.
    double AngleAt(int32_t x, int32_t y) const;

    int32_t arrowBase[2] = {0, 0};
    int32_t headLeft[2] = {0, 0};
    int32_t headRight[2] = {0, 0};
    double headSize = 7.0;           // pixels
    int32_t skipFirstMove = 1;       // the placement move after creation is not the user's
    int32_t dragging = 0;
    double dialAngle = 0.0;          // radians, 0 to 2 pi
    int32_t radius = 0;              // pixels
    int32_t tip[2] = {0, 0};
    int32_t centre[2] = {0, 0};

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateTitle();
};

extern CRotateWin* g_rotateWin;

// Opens the rotation tool (closing an open one first) at its saved place and
// size, or at the plot's top-right corner the first time. Returns 1.
int32_t ShowRotateWin();
// Closes the rotation tool when it is open.
void DestroyRotateWin();
// Connects the render pass's rotation-tool hooks.
void ConnectRotateWinHooks();
