// The application shell's own state: the chart view's gestures, the moved
// labels, the Undo Last Zoom record and the animation clock. The program-wide
// window pointers, shared buffers, window rectangles and cursors are in
// ui/ui_state.h, which this header includes.
//
// Plain globals used on the user-interface thread only, defined in
// shell_state.cpp and put back to their start-up values by ResetShellState().
#pragma once

#include <QPoint>
#include <cstdint>
#include <string>

#include "deepsky/designation_codec.h"
#include "objinfo/objinfo_globals.h"
#include "ui/ui_state.h"

class RubberBandRect;

// --- labels the user dragged (movedlabels.ovp) ---
inline constexpr int32_t kMovedLabelSlots = 1000;
struct MovedLabelEntry {
    PackedDesignation designation;   // the object's designation
    float ra = 0.0f;                 // label position, seconds of time (J2000)
    int32_t dec = 0;                 // arc seconds
};
extern int32_t g_movedLabelCount;    // entries in use, 0-1000
extern int32_t g_movedLabelNext;     // entry the next new label overwrites, 0-999
extern MovedLabelEntry g_movedLabels[kMovedLabelSlots];

// --- the chart view's gestures ---
inline constexpr int32_t kZoomDragging = 2;
extern int32_t g_paintCacheWidth;    // client size at the last paint's size check, pixels
extern int32_t g_paintCacheHeight;
extern int32_t g_zoomDragState;      // 0, or kZoomDragging while a zoom rectangle is dragged
extern int32_t g_zoomRectX1;         // zoom rectangle, view pixels: press (x1, y2), corner (x2, y1)
extern int32_t g_zoomRectY1;
extern int32_t g_zoomRectX2;
extern int32_t g_zoomRectY2;
extern RubberBandRect* g_zoomBand;   // the band while a zoom drag runs
extern int16_t g_zoomRectMoving;     // 1 while the right button moves the whole rectangle
extern int32_t g_zoomMoveLastX;
extern int32_t g_zoomMoveLastY;
extern int32_t g_pressX;             // where the left button went down in the plot
extern int32_t g_pressY;
extern int32_t g_labelDragActive;    // 1 while a deep-sky label is dragged
extern int32_t g_dragLabelIndex;     // index in g_plottedDsos of the dragged label, -1 none
extern int16_t g_overlayRubberBandActive;  // 1 while anything follows the mouse
extern int32_t g_overlayPlacementPending;  // 1 from a left press until it ends
extern int32_t g_bandLeft;           // the rectangle the rubber band last drew
extern int32_t g_bandTop;
extern int32_t g_bandRight;
extern int32_t g_bandBottom;
extern QPoint g_contextMenuPoint;    // screen position of the right press of the context menu

// The Undo Last Zoom record, written by the drag zoom. A negative RA means
// there is nothing to undo (the start-up value, and after every view load).
inline constexpr float kNoUndoZoom = -1.0f;
extern float g_undoZoomRa;           // seconds of time, 0-86400; negative: nothing to undo
extern int32_t g_undoZoomDec;        // arc seconds
extern float g_undoZoomFieldSize;    // arc seconds, 0 none

// --- animation clock ---
extern int32_t g_animationRunning;   // +1 forward, -1 backward, 0 none
extern uint32_t g_lastAnimationTick; // tick count of the last idle step
extern int32_t g_animationFrameCount;// steps since Run Forward or Run Backward
extern double g_animationStartJd;    // chart time at the start; 0 none
// The locked object (g_keepLockedObjectCentred, g_ssBoxKind, g_ssBoxIndex)
// is declared in objinfo/objinfo_globals.h (included here) and reset there.

// Start-up values of everything above and of ui/ui_state.h (ResetUiState).
void ResetShellState();
