// The program's own artwork, drawn in code: the toolbar image strips (a
// normal half and a red night-vision half, one small picture per button,
// artwork_toolbar.cpp), the chart cursors (two sets of
// 24, black and white) and the other cursors, the splash picture and the
// program icon.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <cstdint>

inline constexpr int kToolbarImageWidth = 18;    // pixels
inline constexpr int kToolbarImageHeight = 16;
inline constexpr int kChartCursorStyles = 24;

// Image k of a toolbar's strip (bar by its creation index, 0-9): images below
// the bar's normal count are normal colours, the rest the night-vision copy
// of image k - count. Out-of-range images are blank.
QPixmap ToolbarImage(int barIndex, int32_t image);
// Images in the normal half of a bar's strip (by creation index).
int32_t ToolbarGlyphCount(int barIndex);

// What image k of a bar's normal half stands for: the command of the button
// that shows it (0 for a slot no button uses), whether it is the image of a
// setting that is on, and whether a picture is drawn for it.
struct ToolbarPictureInfo {
    int32_t command = 0;
    bool on = false;
    bool drawn = false;
};
ToolbarPictureInfo ToolbarPictureOf(int barIndex, int32_t k);
// The first image of a bar's normal half that shows command (its off
// image, the one a new bar starts with); -1 when the bar has none.
int32_t ToolbarFirstImage(int barIndex, int32_t command);

// A chart cursor: style 0-23 of set 0 (black) or 1 (white).
QCursor ChartCursor(int32_t set, int32_t style);

enum CursorKind : int32_t {
    kCursorBusy = 0,
    kCursorDrag = 1,
    kCursorImage = 2,
    kCursorPressed = 3,
    kCursorOverlayDrag = 4,
    kCursorTelescope = 5,
    kCursorAnimForward = 6,
    kCursorAnimBackward = 7,
};
// The other cursors; set 1 gives the white variants of busy, drag, image and pressed.
QCursor ProgramCursor(CursorKind kind, int32_t set);

// The splash picture and the program icon.
QPixmap SplashPicture();
QIcon ProgramIcon();
