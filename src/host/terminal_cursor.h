// The text screen on the terminal: its size, where the cursor is, moving it.
#pragma once

#include <cstddef>
#include <string>

namespace korva {

struct TextSize {
    int columns = 80, rows = 25;
    bool operator==(const TextSize&) const = default;
};
// The terminal window's size, followed as it changes; 80 x 25 without one.
TextSize text_screen_size();

struct CursorPosition {
    int column = 0, row = 0;
};
// The terminal's own answer when it gives one; otherwise (and after one
// unanswered request, for good) the position the console tracks.
CursorPosition cursor_position();
// Moves the cursor (clamped to the screen) and keeps the console's position.
void move_cursor(int column, int row);

// A cursor position report (ESC [ row ; column R) in bytes read from the
// terminal: where it starts and ends, and the 0-based position it gives.
struct CursorReport {
    size_t start = 0, end = 0;
    CursorPosition position;
};
bool find_cursor_report(const std::string& bytes, CursorReport& report);

// Writes straight to the terminal after the console's buffered output.
void write_to_terminal(const std::string& bytes);

}  // namespace korva
