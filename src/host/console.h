// The console: the terminal behind standard error. Its writer keeps the
// column and expands tabs; its reader hands out lines from the line editor.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korva {

struct ConsoleState {
    bool initialised = false;
    bool stdin_redirected = false;
    bool stdout_redirected = false;
    bool is_terminal = false;  // standard error is a terminal: raw mode and CR LF
    bool utf8 = false;         // that terminal speaks UTF-8: codes 128-255 travel as their glyphs
    int column = 0;            // characters, not bytes
    int row = 0;               // counted from newlines: where the cursor is when the terminal cannot say
};
extern ConsoleState console;

// Puts the terminal in raw mode (and arranges its restoration on every way
// out) and detects redirection.
void console_init();
// Puts the terminal settings found by console_init back.
void console_restore();
// Raw mode again after console_restore (after a child program).
void console_resume();
// Fills the redirection flags from the handles, and tells whether the
// console is a terminal and speaks UTF-8; console_init calls it too.
void detect_redirection();

void console_write(int code);
int console_read();
void console_reset_line();
// One byte to standard error through the 256-byte buffer; a newline flushes.
void raw_console_put(int code);
// A character as the terminal shows it: its UTF-8 glyph on a UTF-8 terminal,
// else the byte. No column bookkeeping, no break check.
void console_put_glyph(int code);
void console_beep();
// Columns of the console terminal; 0 when the console is not a terminal (no
// wrapping to follow).
int console_width();
void flush_console_buffer();
// When set, sees every byte the console writes to the terminal.
extern void (*console_output_tap)(const char* bytes, size_t count);
// A newline as the terminal wants it (CR LF on a terminal), column 0,
// without the break check.
void raw_console_newline();

}  // namespace korva
