// GOTO-XY, CLS and CLEOL: the text screen through the terminal's escape
// sequences. The console's buffered output goes first, so that text and
// cursor moves stay in order.
#include "host/text_screen.h"

#include "core/arg_fetch.h"
#include "core/protect_stack.h"
#include "host/console.h"
#include "host/picture_display.h"
#include "host/screen_refresh.h"
#include "host/terminal_cursor.h"
#include "host/video_mode.h"
#include "heap/constructors.h"

namespace korva {

CellRef lisp_goto_xy() {
    bool moving = more_args();
    int column = 0, row = 0;
    if (moving) {
        column = low_16_bits(next_fixnum_arg());
        row = low_16_bits(next_fixnum_arg());
    }
    check_no_more_args();
    flush_console_buffer();
    CursorPosition before = cursor_position();
    if (moving) move_cursor(column, row);
    Protected result(make_cons(make_integer(before.row), NIL));
    return make_cons(make_integer(before.column), result);
}

CellRef lisp_cls() {
    check_no_more_args();
    flush_console_buffer();
    console.column = 0;
    console.row = 0;
    // In a graphics mode the whole screen is the picture, cleared to colour 0.
    if (video.frame.active()) {
        video.frame.clear();
        clear_picture_text();
        screen_refresh_if_due();
    } else if (console.is_terminal) {
        write_to_terminal("\x1b[H\x1b[2J");
    }
    return NIL;
}

CellRef lisp_cleol() {
    check_no_more_args();
    flush_console_buffer();
    console.column = cursor_position().column;
    if (console.is_terminal) write_to_terminal("\x1b[K");
    return NIL;
}

}  // namespace korva
