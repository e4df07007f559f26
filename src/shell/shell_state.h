// The application shell's program-wide state: the main window, the chart
// view's gestures, the click measure, the window rectangles and moved labels,
// the animation clock, the shared message and path buffers, and the cursors.
//
// Plain globals used on the user-interface thread only, defined in
// shell_state.cpp and put back to their start-up values by ResetShellState().
#pragma once

#include <QCursor>
#include <QPoint>
#include <cstdint>
#include <string>

#include "deepsky/designation_codec.h"

class QWidget;
class RubberBandRect;

inline constexpr int kShellPathLength = 260;

// --- windows ---
extern QWidget* g_mainFrameHwnd;     // the main frame, null before it is created
extern QWidget* g_chartViewHwnd;     // the chart view, null before it is created

// --- shared texts and buffers ---
extern std::string g_messageText;    // the last message put up (Windows-1252)
extern std::string g_errorPrefixText;// "Error opening file "
extern std::string g_errorFileText;  // the file name of the last open error
extern char g_startDirectory[kShellPathLength];  // where file dialogs open, trailing '/'
extern char g_pathText[kShellPathLength];        // the shared path buffer of file dialogs
extern char g_lineBuffer[500];                   // shared scratch line
extern char g_lineCopyBuffer[180];
extern char g_dataBoxAppendFile[kShellPathLength];
extern int16_t g_abortRequested;     // the user asked a long run to stop

// --- window rectangles (windparm.ovp), screen pixels ---
struct WindowLayoutRecord {
    int32_t mainX = 0;
    int32_t mainY = 0;
    int32_t mainWidth = 0;
    int32_t mainHeight = 0;
    int32_t dbUtilX = 0;
    int32_t dbUtilY = 0;
    int32_t dbUtilWidth = 0;
    int32_t dbUtilHeight = 0;
};
extern WindowLayoutRecord WindowLayout;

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
extern int16_t g_keepLockedObjectCentred;
extern int32_t g_ssBoxKind;          // locked object: 1 comet or asteroid, 3 planet
extern int32_t g_ssBoxIndex;

// --- cursors of the chart view ---
struct CursorsRecord {
    QCursor busy;
    QCursor drag;
    QCursor image;
    QCursor pressed;
    QCursor overlayDrag;
    QCursor chart;
    QCursor telescope;
    QCursor animForward;
    QCursor animBackward;
};
extern CursorsRecord Cursors;
extern QCursor g_savedCursor;        // the cursor a drag replaced

// Start-up values of everything above.
void ResetShellState();
