// Where the line being edited stands on the terminal. A line longer than the
// terminal is wide wraps over as many rows as it needs; the cursor follows it
// with backspaces within a row, cursor-up and cursor-forward sequences across
// rows, and by re-writing characters to the right.
#pragma once

#include <string>

namespace korva {

class LineDisplay {
public:
    // The line starts at this console column; width 0 means nothing wraps.
    LineDisplay(int start_column, int width);

    // The line position the terminal's cursor is at.
    int position() const { return shown_; }
    // Writes the text from the cursor up to `end` (blanks past the text's end).
    void draw(const std::string& text, int end);
    void move_to(const std::string& text, int target);
    // Moves past the end of the text and starts a new console line.
    void leave(const std::string& text);

private:
    int row(int position) const;
    int column(int position) const;
    void put(int code);

    int width_;
    int origin_;  // screen column of the line's first character
    int shown_ = 0;
};

}  // namespace korva
