// What a terminal shows for a program's output: enough of a VT100-like
// screen (UTF-8 text, CR, LF, backspace, cursor up/down/forward/back,
// the pending wrap at the last column, scrolling) to check what the line
// editor leaves on the screen rather than the bytes it sends.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace korva::testing {

// cells_ holds one u32string of code points per row, row_ and column_ are the cursor, and
// pending_wrap_ records a character written in the last column.
class TerminalScreen {
public:
    TerminalScreen(int rows, int columns) : columns_(columns), cells_(rows, std::u32string(columns, U' ')) {}

    void feed(const std::string& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(bytes[i]);
            // A lone ESC is dropped, and the byte after it is handled on its own.
            if (c == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                i = control_sequence(bytes, i + 2);
            } else if (c == '\r') {
                column_ = 0;
                pending_wrap_ = false;
            } else if (c == '\n') {
                line_feed();
            } else if (c == '\b') {
                if (column_ > 0) --column_;
                pending_wrap_ = false;
            } else if (c >= 0x20 && c != 0x7f) {
                // Returns the index of the last byte used, so the loop's ++i moves past a
                // multibyte sequence.
                i = character(bytes, i);
            }
        }
    }

    // One row as UTF-8, without trailing blanks.
    std::string row(int r) const {
        std::u32string text = cells_[static_cast<size_t>(r)];
        // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // row is erased.
        text.erase(text.find_last_not_of(U' ') + 1);
        std::string out;
        for (char32_t g : text) append_utf8(out, g);
        return out;
    }
    int rows() const { return static_cast<int>(cells_.size()); }
    int cursor_row() const { return row_; }

private:
    // Produces 1 to 3 bytes by range, e.g. U+00E9 gives 0xC0|3 = C3 and 0x80|0x29 = A9.
    static void append_utf8(std::string& out, char32_t g) {
        if (g < 0x80) {
            out += static_cast<char>(g);
        } else if (g < 0x800) {
            out += static_cast<char>(0xC0 | (g >> 6));
            out += static_cast<char>(0x80 | (g & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (g >> 12));
            out += static_cast<char>(0x80 | ((g >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (g & 0x3F));
        }
    }

    size_t character(const std::string& bytes, size_t i) {
        unsigned char lead = static_cast<unsigned char>(bytes[i]);
        char32_t glyph = lead;
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // Keeps the lead byte's payload bits: for C3, extra is 1, and C3 & 0x1F = 3, then (3 << 6)
        // | 0x29 = E9. A sequence cut off by the end of the input stops early.
        if (lead >= 0x80) glyph = lead & (0x3F >> extra);
        for (int k = 0; k < extra && i + 1 < bytes.size(); ++k) glyph = (glyph << 6) | (bytes[++i] & 0x3F);
        // The wrap is done only when the next character arrives, so a line that exactly fills the
        // width does not move down on its own.
        if (pending_wrap_) {
            column_ = 0;
            line_feed();
        }
        cells_[static_cast<size_t>(row_)][static_cast<size_t>(column_)] = glyph;
        if (column_ == columns_ - 1) {
            pending_wrap_ = true;
        } else {
            ++column_;
        }
        return i;
    }

    size_t control_sequence(const std::string& bytes, size_t i) {
        int count = 0;
        bool given = false;
        for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
            count = count * 10 + (bytes[i] - '0');
            given = true;
        }
        // "\x1b[C" with no digits moves one column.
        if (!given) count = 1;
        // A sequence cut off at the end returns bytes.size(), which ends feed's loop.
        if (i >= bytes.size()) return i;
        int last_row = rows() - 1;
        switch (bytes[i]) {
            case 'A': row_ = std::max(0, row_ - count); break;
            case 'B': row_ = std::min(last_row, row_ + count); break;
            case 'C': column_ = std::min(columns_ - 1, column_ + count); break;
            case 'D': column_ = std::max(0, column_ - count); break;
            default: break;
        }
        // Even unknown final bytes clear the pending wrap.
        pending_wrap_ = false;
        return i;
    }

    void line_feed() {
        pending_wrap_ = false;
        if (row_ < rows() - 1) {
            ++row_;
            return;
        }
        // At the bottom row the top row scrolls away and a blank row is appended, leaving the
        // cursor on the last row.
        cells_.erase(cells_.begin());
        cells_.emplace_back(static_cast<size_t>(columns_), U' ');
    }

    int columns_;
    std::vector<std::u32string> cells_;
    int row_ = 0, column_ = 0;
    bool pending_wrap_ = false;
};

}  // namespace korva::testing
