#include "host/picture_display.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/console.h"

namespace korva {

namespace {

struct CellValues {
    uint8_t top = 0, bottom = 0;
    bool operator==(const CellValues&) const = default;
};

struct Display {
    bool shown = false;
    PictureLayout layout;
    // What the terminal shows, and for which picture; empty when unknown.
    std::vector<CellValues> cells;
    int frame_width = 0, frame_height = 0;
    const Rgb* palette = nullptr;
    std::string text;  // console output written while the picture is shown
};
Display display;
volatile sig_atomic_t on_alternate_screen = 0;

// Enough for a long session at the prompt; older text is dropped first.
constexpr size_t KeptTextBytes = 1 << 18;
// The alternate screen is cleared before it is left: some terminals carry its
// lines over to the normal screen after a resize.
constexpr char LeaveSequence[] = "\x1b[0m\x1b[r\x1b[H\x1b[2J\x1b[?25h\x1b[?1049l";
constexpr char UpperHalfBlock[] = "\xe2\x96\x80";

void keep_console_text(const char* bytes, size_t count) {
    display.text.append(bytes, count);
    if (display.text.size() <= KeptTextBytes) return;
    size_t cut = display.text.find('\n', display.text.size() - KeptTextBytes / 2);
    display.text.erase(0, cut == std::string::npos ? display.text.size() - KeptTextBytes / 2 : cut + 1);
}

// Enough of the kept text to fill the text lines again, from a line start.
std::string recent_text() {
    constexpr size_t Enough = 8192;
    if (display.text.size() <= Enough) return display.text;
    size_t start = display.text.find('\n', display.text.size() - Enough);
    return start == std::string::npos ? std::string() : display.text.substr(start + 1);
}

std::string cursor_to(int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

std::string colour_sequence(int ground, const Rgb& c) {
    return "\x1b[" + std::to_string(ground) + ";2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" +
           std::to_string(c.b) + "m";
}

// A blank screen laid out for the window: the text lines scroll on their own
// below the picture, and the cursor waits in them.
std::string lay_out_screen(const Framebuffer& frame) {
    const PictureLayout& l = display.layout;
    std::string out = "\x1b[r\x1b[H\x1b[2J";
    if (l.picture_rows > 0) out += "\x1b[" + std::to_string(l.picture_rows + 1) + ";" + std::to_string(l.window.rows) + "r";
    // The text lines show the end of what was written since the picture came.
    out += cursor_to(l.picture_rows, 0) + recent_text();
    display.cells.clear();
    display.frame_width = frame.width;
    display.frame_height = frame.height;
    display.palette = frame.palette.colours;
    return out;
}

bool same_picture_geometry(const Framebuffer& frame) {
    return display.frame_width == frame.width && display.frame_height == frame.height &&
           display.palette == frame.palette.colours;
}

// The cells over the changed area whose colours differ from what is shown.
std::string draw_changed_cells(const Framebuffer& frame, ScreenArea area) {
    const PictureLayout& l = display.layout;
    int columns = l.window.columns, sample_rows = l.picture_rows * l.samples;
    bool everything = display.cells.empty();
    if (everything) {
        display.cells.assign(static_cast<size_t>(columns) * l.picture_rows, CellValues{});
        area = ScreenArea{0, 0, frame.width - 1, frame.height - 1};
    }
    if (area.empty() || l.picture_rows == 0) return "";
    auto scaled_down = [](int pixel, int count, int size) { return static_cast<int>(static_cast<long long>(pixel) * count / size); };
    auto scaled_up = [](int pixel, int count, int size) {
        return static_cast<int>((static_cast<long long>(pixel) * count + size - 1) / size);
    };
    int first_column = scaled_down(area.left, columns, frame.width);
    int end_column = std::min(columns, scaled_up(area.right + 1, columns, frame.width));
    int first_row = scaled_down(area.top, sample_rows, frame.height) / l.samples;
    int end_row = std::min(l.picture_rows, (scaled_up(area.bottom + 1, sample_rows, frame.height) + l.samples - 1) / l.samples);

    std::string out;
    int at_row = -1, at_column = -1, foreground = -1, background = -1;
    for (int row = first_row; row < end_row; ++row) {
        for (int column = first_column; column < end_column; ++column) {
            int left, right;
            sample_span(column, columns, frame.width, left, right);
            CellValues values;
            for (int half = 0; half < l.samples; ++half) {
                int top, bottom;
                sample_span(row * l.samples + half, sample_rows, frame.height, top, bottom);
                uint8_t v = block_value(frame, left, right, top, bottom);
                if (half == 0) values.top = values.bottom = v; else values.bottom = v;
            }
            CellValues& shown = display.cells[static_cast<size_t>(row) * columns + column];
            if (!everything && shown == values) continue;
            shown = values;
            if (row != at_row || column != at_column) out += cursor_to(row, column);
            if (l.samples == 2 && values.top != foreground) {
                foreground = values.top;
                out += colour_sequence(38, frame.palette.colours[values.top]);
            }
            if (values.bottom != background) {
                background = values.bottom;
                out += colour_sequence(48, frame.palette.colours[values.bottom]);
            }
            out += l.samples == 2 ? UpperHalfBlock : " ";
            at_row = row;
            at_column = column + 1 < columns ? column + 1 : -1;  // the last column leaves the cursor pending
        }
    }
    if (out.empty()) return "";
    return "\x1b" "7\x1b[?25l" + out + "\x1b[0m\x1b[?25h\x1b" "8";
}

}  // namespace

PictureLayout layout_picture(TextSize window, bool half_blocks) {
    PictureLayout l;
    l.window = window;
    l.samples = half_blocks ? 2 : 1;
    // Two text lines at least, so that they can scroll on their own.
    int text_rows = std::clamp(window.rows / 5, 2, 8);
    l.picture_rows = window.rows - text_rows >= 2 ? window.rows - text_rows : 0;
    return l;
}

void sample_span(int sample, int samples, int size, int& first, int& end) {
    first = static_cast<int>(static_cast<long long>(sample) * size / samples);
    end = std::max(first + 1, static_cast<int>(static_cast<long long>(sample + 1) * size / samples));
}

uint8_t block_value(const Framebuffer& frame, int left, int right, int top, int bottom) {
    if (right - left == 1 && bottom - top == 1) return frame.at(left, top);
    uint32_t counts[256];
    std::memset(counts, 0, sizeof counts);
    uint8_t best = 0;
    uint32_t best_count = 0;
    for (int row = top; row < bottom; ++row) {
        const uint8_t* p = frame.pixels.data() + static_cast<size_t>(row) * frame.width;
        for (int column = left; column < right; ++column) {
            uint8_t v = p[column];
            if (v != 0 && ++counts[v] > best_count) {
                best = v;
                best_count = counts[v];
            }
        }
    }
    return best;
}

bool picture_shown() { return display.shown; }

void show_picture(Framebuffer& frame) {
    PictureLayout wanted = layout_picture(text_screen_size(), console.utf8);
    std::string out;
    if (!display.shown) {
        flush_console_buffer();
        out = "\x1b[?1049h";
        on_alternate_screen = 1;
        display.shown = true;
        // The text lines start a line of their own, on the normal screen too.
        if (console.column != 0) {
            display.text += "\r\n";
            console.column = 0;
        }
        console_output_tap = keep_console_text;
    }
    if (out.size() || wanted.window != display.layout.window || wanted.samples != display.layout.samples ||
        !same_picture_geometry(frame)) {
        display.layout = wanted;
        out += lay_out_screen(frame);
    }
    out += draw_changed_cells(frame, frame.changed);
    frame.changed = ScreenArea{};
    if (!out.empty()) write_to_terminal(out);
}

void close_picture() {
    if (!display.shown) return;
    flush_console_buffer();
    console_output_tap = nullptr;
    display.shown = false;
    on_alternate_screen = 0;
    std::string out = LeaveSequence + display.text;
    display.text.clear();
    display.cells.clear();
    write_to_terminal(out);
}

void close_picture_from_signal() {
    if (!on_alternate_screen) return;
    ssize_t ignored = write(STDERR_FILENO, LeaveSequence, sizeof LeaveSequence - 1);
    (void)ignored;
}

void clear_picture_text() {
    if (!display.shown) return;
    write_to_terminal(cursor_to(display.layout.picture_rows, 0) + "\x1b[J");
}

}  // namespace korva
