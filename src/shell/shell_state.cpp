/*
 * Defines the shell's global variables with their start-up values and gives a function that writes
 * those values again. Each value therefore stands twice, at the definition and in ResetShellState,
 * and the two must be changed together.
 */
#include "shell/shell_state.h"

#include "deepsky/designation_codec.h"

// Declared with the designation decoder that reads it; set by the start-up.
int32_t g_designationListsPresent = 0;

int32_t g_movedLabelCount = 0;
int32_t g_movedLabelNext = 0;
MovedLabelEntry g_movedLabels[kMovedLabelSlots];

int32_t g_paintCacheWidth = 0;
int32_t g_paintCacheHeight = 0;
int32_t g_zoomDragState = 0;
int32_t g_zoomRectX1 = 0;
int32_t g_zoomRectY1 = 0;
int32_t g_zoomRectX2 = 0;
int32_t g_zoomRectY2 = 0;
RubberBandRect* g_zoomBand = nullptr;
int16_t g_zoomRectMoving = 0;
int32_t g_zoomMoveLastX = 0;
int32_t g_zoomMoveLastY = 0;
int32_t g_pressX = 0;
int32_t g_pressY = 0;
int32_t g_labelDragActive = 0;
// -1 because 0 is a valid index.
int32_t g_dragLabelIndex = -1;
int16_t g_overlayRubberBandActive = 0;
int32_t g_overlayPlacementPending = 0;
int32_t g_bandLeft = 0;
int32_t g_bandTop = 0;
int32_t g_bandRight = 0;
int32_t g_bandBottom = 0;
QPoint g_contextMenuPoint;

// Negative because 0 is a valid right ascension; clearing it to 0 would look like a recorded zoom.
float g_undoZoomRa = kNoUndoZoom;
int32_t g_undoZoomDec = 0;
float g_undoZoomFieldSize = 0.0f;

int32_t g_animationRunning = 0;
uint32_t g_lastAnimationTick = 0;
int32_t g_animationFrameCount = 0;
double g_animationStartJd = 0.0;

void ResetShellState()
{
    // Resets the program-wide interface state first; the lines below cover only the globals of
    // this file.
    ResetUiState();
    g_designationListsPresent = 0;
    g_movedLabelCount = 0;
    g_movedLabelNext = 0;
    // All slots are cleared, not just the count: the deep-sky hook that returns a label's
    // designation checks the slot range but not the count, so old entries would remain readable.
    for (MovedLabelEntry& entry : g_movedLabels)
        entry = MovedLabelEntry{};
    g_paintCacheWidth = g_paintCacheHeight = 0;
    g_zoomDragState = 0;
    g_zoomRectX1 = g_zoomRectY1 = g_zoomRectX2 = g_zoomRectY2 = 0;
    g_zoomBand = nullptr;   // owned by the view, which deletes it when its drag ends
    g_zoomRectMoving = 0;
    g_zoomMoveLastX = g_zoomMoveLastY = 0;
    g_pressX = g_pressY = 0;
    g_labelDragActive = 0;
    g_dragLabelIndex = -1;
    g_overlayRubberBandActive = 0;
    g_overlayPlacementPending = 0;
    g_bandLeft = g_bandTop = g_bandRight = g_bandBottom = 0;
    g_contextMenuPoint = QPoint();
    g_undoZoomRa = kNoUndoZoom;
    g_undoZoomDec = 0;
    g_undoZoomFieldSize = 0.0f;
    g_animationRunning = 0;
    g_lastAnimationTick = 0;
    g_animationFrameCount = 0;
    g_animationStartJd = 0.0;
}
