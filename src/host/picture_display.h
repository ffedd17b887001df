// The picture on the terminal: the alternate screen shows it in half blocks
// of 24-bit colour, scaled to the window, above a few lines of text where the
// console's output goes on. That text is kept and written on the normal
// screen when the picture goes away, so nothing written meanwhile is lost.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/framebuffer.h"
#include "host/terminal_cursor.h"

namespace korva {

// Whether the alternate screen shows a picture.
bool picture_shown();
// Shows the picture: switches to the alternate screen when needed, lays it
// out anew when the window changed size, and draws the cells that changed.
void show_picture(Framebuffer& frame);
// Back to the normal screen, where the text written meanwhile follows.
void close_picture();
// The same from a signal handler: only the terminal's own state is put back.
void close_picture_from_signal();
// Clears the text lines below the picture (CLS in a graphics mode).
void clear_picture_text();

// How the window is shared between the picture and the text lines below it.
struct PictureLayout {
    TextSize window;
    int picture_rows = 0;  // character rows of picture from the top
    int samples = 2;       // picture pixels per character cell, vertically
};
PictureLayout layout_picture(TextSize window, bool half_blocks);

// The pixel value shown for a block of pixels (columns [left, right), rows
// [top, bottom)): the most frequent colour other than 0 (the background), or
// 0 when there is none, so that thin lines survive shrinking.
uint8_t block_value(const Framebuffer& frame, int left, int right, int top, int bottom);
// The pixels a sample covers along one axis: [first, end) of `size` pixels
// shared among `samples`; never empty.
void sample_span(int sample, int samples, int size, int& first, int& end);

}  // namespace korva
