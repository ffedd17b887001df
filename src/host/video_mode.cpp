/*
 * Holds the graphics state in the global video and defines the drawing built-ins. MODE picks a
 * mode from Modes or from an explicit size, then resets or releases the framebuffer between the
 * screen's before and after hooks. It reports the text and pixel extents. COLOR sets the pen.
 * MOVE, DRAW and their relative forms read coordinate pairs and draw lines from video's current
 * point, which each line moves to its end.
 */
#include "host/video_mode.h"

#include "core/arg_fetch.h"
#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "host/console.h"
#include "host/screen_refresh.h"
#include "host/terminal_cursor.h"
#include "heap/constructors.h"

namespace korva {

VideoState video;

namespace {

struct ModeRow {
    int mode;
    int width, height;  // 0: a text mode
    PaletteKind palette;
};

// Without an explicit size, MODE accepts only the numbers listed here.
constexpr ModeRow Modes[] = {
    {0, 0, 0, PaletteKind::SixteenColour},    {1, 0, 0, PaletteKind::SixteenColour},
    {2, 0, 0, PaletteKind::SixteenColour},    {3, 0, 0, PaletteKind::SixteenColour},
    {4, 320, 200, PaletteKind::FourColour},   {5, 320, 200, PaletteKind::FourColour},
    {6, 640, 200, PaletteKind::TwoColour},    {13, 320, 200, PaletteKind::SixteenColour},
    {14, 640, 200, PaletteKind::SixteenColour}, {16, 640, 350, PaletteKind::SixteenColour},
    {17, 640, 480, PaletteKind::TwoColour},   {18, 640, 480, PaletteKind::SixteenColour},
    {19, 320, 200, PaletteKind::VgaDefault},
};

// Returns nullptr for a mode number not in Modes.
const ModeRow* find_mode(int mode) {
    for (const ModeRow& row : Modes)
        if (row.mode == mode) return &row;
    return nullptr;
}

// The before hook runs before any state changes and the after hook runs last. A width of 0 (a text
// mode) releases the framebuffer, leaving it 0 by 0. bx is only stored.
void set_mode(int mode, int bx, int width, int height, PaletteKind palette) {
    screen_before_mode_change();
    video.chosen_mode = mode;
    video.chosen_bx = bx;
    if (width > 0) {
        video.frame.reset(width, height, palette_of(palette));
    } else {
        video.frame.release();
    }
    screen_mode_changed();
}

// Conses from the last number back, so {80, 25, 319, 199} becomes (80 25 319 199). list is
// Protected across the allocations.
CellRef fixnum_list(std::initializer_list<int> numbers) {
    Protected list;
    for (auto it = std::rbegin(numbers); it != std::rend(numbers); ++it) list = make_cons(make_integer(*it), list);
    return list;
}

// In a text mode the frame is 0 by 0, so no point is inside and nothing is drawn.
bool inside_picture(int x, int y) { return x >= 0 && y >= 0 && x < video.frame.width && y < video.frame.height; }

// One line from the current point, which then moves to its end whether or
// not the line could be drawn.
bool line_to(int16_t x, int16_t y) {
    int from_x = video.point_x, from_y = video.point_y;
    video.point_x = x;
    video.point_y = y;
    // There is no clipping: a line with either end outside the picture is not drawn at all.
    if (!inside_picture(from_x, from_y) || !inside_picture(x, y)) return false;
    // The pen colour is taken modulo the palette size. For example, colour 15 in a four-colour
    // mode draws value 3.
    uint8_t value = static_cast<uint8_t>(video.colour % video.frame.palette.size);
    video.frame.draw_line(from_x, from_y, x, y, value);
    return true;
}

struct Point {
    int16_t x, y;
};

// The next x y pair of arguments, absolute or relative to the current point.
Point next_point(bool relative) {
    // Only the low 16 bits are kept, and relative sums wrap within int16_t.
    int16_t x = low_16_bits(next_fixnum_arg());
    int16_t y = low_16_bits(next_fixnum_arg());
    if (!relative) return Point{x, y};
    return Point{static_cast<int16_t>(video.point_x + x), static_cast<int16_t>(video.point_y + y)};
}

// Lines through the remaining pairs; the result tells whether the last line
// was drawn.
CellRef draw_through_pairs(bool relative) {
    // Pending console text is written out before any line is drawn.
    flush_console_buffer();
    bool drawn = false;
    while (more_args()) {
        Point to = next_point(relative);
        drawn = line_to(to.x, to.y);
        screen_refresh_if_due();
    }
    // With no pairs left, the result is NIL.
    return drawn ? sym::t : NIL;
}

// The first pair only moves the point; for MOVEREL it is relative to the old point. The remaining
// pairs then draw from there.
CellRef move_then_draw(bool relative) {
    Point to = next_point(relative);
    video.point_x = to.x;
    video.point_y = to.y;
    return draw_through_pairs(relative);
}

}  // namespace

// Takes either a mode alone or mode, bx, width and height. For example, (mode 4) selects 320 by
// 200 with four colours.
CellRef lisp_mode() {
    int mode = fixnum_value(next_fixnum_arg());
    bool sized = more_args();
    int bx = 0, width = 0, height = 0;
    if (sized) {
        bx = fixnum_value(next_fixnum_arg());
        width = fixnum_value(next_fixnum_arg());
        height = fixnum_value(next_fixnum_arg());
    }
    check_no_more_args();
    flush_console_buffer();
    const ModeRow* row = find_mode(mode);
    if (sized) {
        // A size outside 1 to LargestPictureSide gives NIL and leaves the mode unchanged.
        if (width < 1 || height < 1 || width > LargestPictureSide || height > LargestPictureSide) return NIL;
        // A known mode keeps its colours; other numbers name extended modes,
        // which had 256 colours.
        set_mode(mode, bx, width, height, row ? row->palette : PaletteKind::VgaDefault);
    } else {
        if (!row) return NIL;
        set_mode(mode, 0, row->width, row->height, row->palette);
    }
    TextSize text = text_screen_size();
    // In a text mode the frame is empty, so the last two numbers are -1 and -1.
    return fixnum_list({text.columns, text.rows, video.frame.width - 1, video.frame.height - 1});
}

CellRef lisp_color() {
    CellRef colour = next_fixnum_arg();
    check_no_more_args();
    // Only the low eight bits are stored, but the argument is returned as given. For example,
    // (color 257) stores 1 and returns 257.
    video.colour = static_cast<uint8_t>(fixnum_value(colour) & 0xFF);
    return colour;
}

CellRef lisp_move() { return move_then_draw(false); }
CellRef lisp_moverel() { return move_then_draw(true); }

CellRef lisp_draw() { return draw_through_pairs(false); }
CellRef lisp_drawrel() { return draw_through_pairs(true); }

}  // namespace korva
