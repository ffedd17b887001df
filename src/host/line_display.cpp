#include "host/line_display.h"

#include "host/console.h"

namespace korva {

namespace {

void put_sequence(int count, char final_byte) {
    for (char c : "\x1b[" + std::to_string(count) + final_byte) raw_console_put(static_cast<unsigned char>(c));
}

}  // namespace

LineDisplay::LineDisplay(int start_column, int width)
    : width_(width), origin_(width > 0 ? start_column % width : start_column) {}

int LineDisplay::row(int position) const { return width_ > 0 ? (origin_ + position) / width_ : 0; }

int LineDisplay::column(int position) const { return width_ > 0 ? (origin_ + position) % width_ : origin_ + position; }

void LineDisplay::put(int code) {
    console_put_glyph(code);
    ++shown_;
    // A terminal leaves the cursor on the last column until the next
    // character; going to the next row at once keeps it where it is counted.
    if (width_ > 0 && column(shown_) == 0) {
        raw_console_put('\r');
        raw_console_put('\n');
    }
}

void LineDisplay::draw(const std::string& text, int end) {
    while (shown_ < end) put(shown_ < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[shown_]) : ' ');
}

void LineDisplay::move_to(const std::string& text, int target) {
    if (target >= shown_) {
        draw(text, target);
        return;
    }
    int rows_up = row(shown_) - row(target);
    if (rows_up > 0) put_sequence(rows_up, 'A');
    int from = column(shown_), to = column(target);
    if (to > from) put_sequence(to - from, 'C');
    for (int i = to; i < from; ++i) raw_console_put('\b');
    shown_ = target;
}

void LineDisplay::leave(const std::string& text) {
    int end = static_cast<int>(text.size());
    move_to(text, end);
    // A line that fills its last row has already gone to the next one.
    if (end > 0 && width_ > 0 && column(end) == 0) {
        console.column = 0;
    } else {
        raw_console_newline();
    }
}

}  // namespace korva
