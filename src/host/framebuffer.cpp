/*
 * Holds a graphics picture and tracks two kinds of change: reset, clear and draw_line widen the
 * changed area for the next terminal redraw and set unsaved for the picture file, while release
 * drops the pixel storage and both marks.
 */
#include "host/framebuffer.h"

#include <algorithm>
#include <cstdlib>

namespace korva {

// The first point makes the area that single cell; later points widen the bounding box.
void ScreenArea::add(int column, int row) {
    if (empty()) {
        left = right = column;
        top = bottom = row;
        return;
    }
    left = std::min(left, column);
    right = std::max(right, column);
    top = std::min(top, row);
    bottom = std::max(bottom, row);
}

void Framebuffer::reset(int new_width, int new_height, Palette new_palette) {
    width = new_width;
    height = new_height;
    palette = new_palette;
    pixels.assign(static_cast<size_t>(width) * height, 0);
    changed = ScreenArea{0, 0, width - 1, height - 1};
    unsaved = true;
}

void Framebuffer::release() {
    width = height = 0;
    // Swapping with an empty vector frees the storage instead of only emptying it.
    std::vector<uint8_t>().swap(pixels);
    changed = ScreenArea{};
    unsaved = false;
}

void Framebuffer::clear() {
    std::fill(pixels.begin(), pixels.end(), 0);
    changed = ScreenArea{0, 0, width - 1, height - 1};
    unsaved = true;
}

void Framebuffer::draw_line(int x1, int y1, int x2, int y2, uint8_t value) {
    // The start point is flipped to a screen row: on a 200-row picture y2 = 0 is row 199.
    int column = x2, row = height - 1 - y2;
    int dx = x1 - x2, dy = y1 - y2;
    int across = std::abs(dx), up = std::abs(dy);
    // Screen rows run downwards while y runs upwards.
    std::ptrdiff_t step_x = dx < 0 ? -1 : 1;
    std::ptrdiff_t step_y = dy < 0 ? width : -static_cast<std::ptrdiff_t>(width);
    // The longer axis steps at every pixel and the error term decides when the shorter one steps
    // too; equal lengths take x as longer, giving a plain diagonal.
    bool x_longer = across >= up;
    int longer = x_longer ? across : up, shorter = x_longer ? up : across;
    std::ptrdiff_t long_step = x_longer ? step_x : step_y, short_step = x_longer ? step_y : step_x;

    uint8_t* p = pixels.data() + static_cast<std::ptrdiff_t>(row) * width + column;
    *p = value;
    // From (0,0) towards (4,2): longer 4, shorter 2, error 0, -4, 0, -4 before each step, so the
    // pixels are (0,0), (1,1), (2,1), (3,2), (4,2).
    int error = 2 * shorter - longer;
    for (int i = 0; i < longer; ++i) {
        p += long_step;
        if (error >= 0) {
            p += short_step;
            error += 2 * shorter - 2 * longer;
        } else {
            error += 2 * shorter;
        }
        *p = value;
    }
    // The line lies inside the box of its two end points, so adding just those covers every pixel
    // written.
    changed.add(column, row);
    changed.add(x1, height - 1 - y1);
    unsaved = true;
}

}  // namespace korva
