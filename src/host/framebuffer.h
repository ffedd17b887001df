// The picture of a graphics mode: one byte per pixel, row 0 at the top of
// the screen, and the area changed since it was last shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/palettes.h"

namespace korva {

// Screen columns and rows, inclusive; empty when left > right.
struct ScreenArea {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return left > right; }
    void add(int column, int row);
};

struct Framebuffer {
    int width = 0, height = 0;
    Palette palette;
    std::vector<uint8_t> pixels;
    ScreenArea changed;          // since the terminal last showed the picture
    bool unsaved = false;        // changed since the picture file was written

    bool active() const { return width > 0; }
    // A new picture of the size, every pixel colour 0.
    void reset(int new_width, int new_height, Palette new_palette);
    void release();
    void clear();
    uint8_t at(int column, int row) const { return pixels[static_cast<size_t>(row) * width + column]; }
    // Pixel coordinates have their origin at the lower left. Both points lie
    // inside the picture; the pixels are written from (x2, y2) towards (x1, y1).
    void draw_line(int x1, int y1, int x2, int y2, uint8_t value);
};

}  // namespace korva
