// Placing field-of-view overlays with the mouse: eyepiece circles, Telrad
// rings, finder circles and CCD frames.
//
// A command starts a placement (StartOverlayPlacement): the outline appears
// at the plot centre and the pointer moves there; the chart view then hands
// its mouse and keys to the shape being placed (the g_shellHooks.overlay*
// hooks, connected by ConnectOverlayPlacementHooks). A fixed overlay is
// stored by its sky position in the lists of settings/stored_settings.h and
// drawn by the render pass on every redraw.
//
// The outline is never drawn into the backing image: the view's paint
// handler paints the chart image and then the outline with the NOT rule
// (PaintOverlayRubberBand), so moving it is only a repaint of the view.
//
// All of this runs on the user-interface thread.
#pragma once

#include <cstdint>

class QPainter;

// --- placement state (one placement at a time) ---
extern int32_t g_eyepiecePlacing;          // 1 while an eyepiece circle is being placed
extern int32_t g_telradPlacing;            // 1 while a Telrad is being placed
extern int32_t g_finderPlacing;            // 1 while a finder circle is being placed
extern int16_t g_ccdPlacing;               // 1 while a CCD frame is being placed

extern int32_t g_eyepieceRubberBandX;      // centre, view client pixels
extern int32_t g_eyepieceRubberBandY;
extern int32_t g_eyepieceRubberBandRadius; // pixels
extern int32_t g_telradRubberBandX;
extern int32_t g_telradRubberBandY;
extern int32_t g_telradRubberBandRadius1;  // pixels; rings 2 and 3 -1 when not drawn
extern int32_t g_telradRubberBandRadius2;
extern int32_t g_telradRubberBandRadius3;
extern int32_t g_finderRubberBandX;
extern int32_t g_finderRubberBandY;
extern int32_t g_finderRubberBandRadius;
extern int32_t g_ccdRubberBandX;           // centre of the main chip
extern int32_t g_ccdRubberBandY;

// Corners of the frame being placed, view client pixels; corner k of the
// main chip is (xk, yk), of the guider chip (guiderXk, guiderYk).
struct CcdCornersRecord {
    int32_t x1 = 0, x2 = 0, x3 = 0, x4 = 0;
    int32_t y1 = 0, y2 = 0, y3 = 0, y4 = 0;
    int32_t guiderX1 = 0, guiderX2 = 0, guiderX3 = 0, guiderX4 = 0;
    int32_t guiderY1 = 0, guiderY2 = 0, guiderY3 = 0, guiderY4 = 0;
};
extern CcdCornersRecord g_ccdCorners;
extern int32_t g_ccdGuiderCentreX;         // view client pixels
extern int32_t g_ccdGuiderCentreY;
extern float g_ccdHalfWidthPx;             // pixel sizes computed when a placement starts
extern float g_ccdHalfHeightPx;
extern float g_ccdGuiderHalfWidthPx;
extern float g_ccdGuiderHalfHeightPx;
extern float g_ccdGuiderOffsetPx;          // main centre to guider centre, pixels
extern int32_t g_ccdFrameAngle;            // degrees 0-360, kept from one frame to the next

// --- the shapes being placed ---
// Each shape draws its outline from the globals above and fixes it into the
// kind's list. No shape owns anything.
class CEyepieceCircleShape {
public:
    virtual void DrawRubberBand(QPainter* painter);
    virtual void Fix();
    virtual ~CEyepieceCircleShape() = default;
};
class CTelradRingsShape {
public:
    virtual void DrawRubberBand(QPainter* painter);
    virtual void Fix();
    virtual ~CTelradRingsShape() = default;
};
class CFinderCircleShape {
public:
    virtual void DrawRubberBand(QPainter* painter);
    virtual void Fix();
    virtual ~CFinderCircleShape() = default;
};
class CCcdFrameShape {
public:
    virtual void DrawRubberBand(QPainter* painter);
    virtual void Fix();
    // Turns the frame by step degrees (0 lays it out at the current angle).
    virtual void Rotate(int32_t step);
    virtual ~CCcdFrameShape() = default;
};
extern CEyepieceCircleShape* g_eyepieceShape;
extern CTelradRingsShape* g_telradShape;
extern CFinderCircleShape* g_finderShape;
extern CCcdFrameShape* g_ccdShape;

// --- commands ---
enum OverlayKind : int32_t {
    kOverlayEyepiece = 0,
    kOverlayTelrad = 1,
    kOverlayFinder = 2,
    kOverlayCcd = 3,
};

// What a start command did.
enum OverlayStartResult : int32_t {
    kOverlayStarted = 0,          // the outline follows the mouse
    kOverlayAtLimit = 1,          // ten already placed (message shown)
    kOverlayFieldTooSmall = 2,    // the chart is smaller than the outline (message shown)
    kOverlayFieldTooLarge = 3,    // the outline would be 3 pixels or less (message shown)
    kOverlayNoEyepiece = 4,       // no eyepiece selected: "Select Eyepiece" was sent instead
    kOverlayCentred = 5,          // centred eyepiece mode: one circle shown at the centre
    kOverlayNoFinderField = 6,    // the selected finder has no field (message shown)
    kOverlayBusy = 7,             // another placement is running
};

// Add New (eraseAll false) or Erase All / Add New (true) of a kind: the
// start checks, then the start. Add New checks the count of ten before the
// sizes, except for the CCD frame, whose sizes come first. Reads the kind's
// settings and the screen's pixels per arc second; shows the refusal
// messages.
[[nodiscard]] OverlayStartResult StartOverlayCommand(OverlayKind kind, bool eraseAll);
// Erase Last: removes the last overlay of the kind and redraws; nothing
// (no redraw) on an empty list.
void EraseLastOverlay(OverlayKind kind);
// The two size checks of an eyepiece circle (Add New Circle), then the start
// with an emptied list; used after "Select Eyepiece" in movable mode.
[[nodiscard]] OverlayStartResult StartEyepieceAfterSelection();

// The CCD pixel sizes for the selected frame at the screen's scale (into
// g_ccdHalfWidthPx ... g_ccdGuiderOffsetPx).
void ComputeCcdPixelSizes();

// 1 while any placement runs.
int32_t OverlayPlacing();
// The view's calls during a placement (connected to g_shellHooks).
void OverlayLeftDown(int32_t x, int32_t y);
void OverlayLeftUp();
void OverlayMouseMove(int32_t x, int32_t y);
void OverlayRightDown(int32_t x, int32_t y);
void OverlayRightUp();
void OverlayKey(int32_t key);   // 27 (Esc) cancels, any other key fixes
// Paints the outline being placed with the NOT rule; nothing when none.
void PaintOverlayRubberBand(QPainter* painter);
// True while a held mouse button turns the CCD frame.
bool CcdFrameTurning();

// Ends any placement without fixing it and clears the placing flags (the
// initialization's reset of transient chart state).
void ResetOverlayPlacement();

// Connects the view's placement hooks and the initialization resets.
void ConnectOverlayPlacementHooks();
