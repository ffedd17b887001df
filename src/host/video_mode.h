// The video mode chosen with MODE, the graphics state the line drawer uses,
// and the built-ins that draw.
#pragma once

#include <cstdint>

#include "heap/cell.h"
#include "host/framebuffer.h"

namespace korva {

struct VideoState {
    int chosen_mode = 0;  // 0: MODE was never used
    int chosen_bx = 0;
    int16_t point_x = 0, point_y = 0;
    uint8_t colour = 15;
    Framebuffer frame;  // empty in text modes: its size - 1 is the largest pixel coordinate
};
extern VideoState video;

constexpr int LargestPictureSide = 4096;

// Coordinates are the low 16 bits of FIXNUMs.
inline int16_t low_16_bits(CellRef fixnum) { return static_cast<int16_t>(fixnum_value(fixnum)); }

CellRef lisp_mode();
CellRef lisp_color();
CellRef lisp_move();
CellRef lisp_draw();
CellRef lisp_moverel();
CellRef lisp_drawrel();

}  // namespace korva
