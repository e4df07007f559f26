// The 24 chart cursor shapes on a 32 x 32 grid, and the two cursor sets
// made from them: set 0 black with a one-pixel white edge, set 1 white with
// a black edge (X11 cursors cannot invert the screen, so the first set is
// drawn so that it shows on any background too).
//
// | style | shape                       | size                     | lines |
// |-------|-----------------------------|--------------------------|-------|
// | 0-2   | square                      | half side 5, 7, 10       | 1 px  |
// | 3-5   | cross                       | arms 6, 10, 15           | 1 px  |
// | 6-8   | open cross                  | arms 3-9, 4-13, 4-15     | 1 px  |
// | 9     | arrow pointer, tip (7, 1)   | white with black outline |       |
// | 10-18 | as 0-8                      |                          | 2 px  |
// | 19-22 | circle                      | radius 7, 7, 12, 12      | 1, 2, 1, 2 px |
// | 23    | square with a cross inside  | half side 12, arms 4     | 1 px  |
//
// 2-px lines are doubled one pixel to the right or below; 2-px squares get a
// second outline one pixel outside. Every shape but the arrow is centred on
// pixel (15, 15), its hot spot.
#pragma once

#include <QImage>
#include <QPoint>
#include <cstdint>

inline constexpr int32_t kCursorGrid = 32;
inline constexpr int32_t kArrowCursorStyle = 9;

// The shape's pixels: true where the shape is drawn (for the arrow, its
// outline and its fill). Styles outside 0-23 give style 0.
struct CursorShape {
    bool ink[kCursorGrid][kCursorGrid] = {};    // [y][x]: the shape (the arrow's outline)
    bool fill[kCursorGrid][kCursorGrid] = {};   // [y][x]: the arrow's white inside
};
CursorShape ChartCursorShape(int32_t style);

QPoint ChartCursorHotSpot(int32_t style);

// The cursor picture (ARGB, transparent around the shape) of set 0 or 1.
QImage ChartCursorImage(int32_t set, int32_t style);
