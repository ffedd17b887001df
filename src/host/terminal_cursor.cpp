#include "host/terminal_cursor.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/clock.h"
#include "host/console.h"
#include "host/keyboard.h"
#include "host/picture_display.h"
#include "host/status.h"

namespace korva {

namespace {

// A terminal on this machine answers within a few milliseconds; one across a
// slow link may take longer, and a wrong guess costs one report.
constexpr long ReportWaitMs = 250;

bool report_unanswered = false;

// Digits of at most four places; the index after them, or `from` when none.
size_t read_number(const std::string& bytes, size_t from, int& number) {
    size_t i = from;
    number = 0;
    while (i < bytes.size() && i - from < 4 && bytes[i] >= '0' && bytes[i] <= '9') number = number * 10 + (bytes[i++] - '0');
    return i;
}

// Only a terminal showing text has a cursor worth asking about: with a picture
// shown it sits in the text lines below it.
bool terminal_can_answer() { return console.is_terminal && !report_unanswered && !picture_shown(); }

bool ask_terminal(CursorPosition& position) {
    write_to_terminal("\x1b[6n");
    long started = real_time_ms();
    std::string got;
    for (;;) {
        CursorReport report;
        if (find_cursor_report(got, report)) {
            keep_typed_ahead(got.substr(0, report.start) + got.substr(report.end));
            add_waiting_time(real_time_ms() - started);
            position = report.position;
            return true;
        }
        long left = started + ReportWaitMs - real_time_ms();
        if (left <= 0) break;
        struct pollfd p {key_input_handle(), POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char chunk[64];
        ssize_t n = read(p.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got.append(chunk, static_cast<size_t>(n));
    }
    // Whatever came meanwhile was typed by the user.
    keep_typed_ahead(got);
    add_waiting_time(real_time_ms() - started);
    report_unanswered = true;
    return false;
}

}  // namespace

bool find_cursor_report(const std::string& bytes, CursorReport& report) {
    for (size_t start = bytes.find("\x1b["); start != std::string::npos; start = bytes.find("\x1b[", start + 1)) {
        int row, column;
        size_t i = read_number(bytes, start + 2, row);
        if (i == start + 2 || i >= bytes.size() || bytes[i] != ';') continue;
        size_t j = read_number(bytes, i + 1, column);
        if (j == i + 1 || j >= bytes.size() || bytes[j] != 'R') continue;
        report.start = start;
        report.end = j + 1;
        report.position = CursorPosition{std::max(column - 1, 0), std::max(row - 1, 0)};
        return true;
    }
    return false;
}

TextSize text_screen_size() {
    struct winsize size {};
    if (console.is_terminal && ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
        return TextSize{size.ws_col, size.ws_row};
    return TextSize{};
}

CursorPosition cursor_position() {
    TextSize size = text_screen_size();
    console.row = std::clamp(console.row, 0, size.rows - 1);
    CursorPosition position;
    if (terminal_can_answer() && ask_terminal(position)) {
        console.row = std::min(position.row, size.rows - 1);
        return position;
    }
    return CursorPosition{std::min(console.column, size.columns - 1), console.row};
}

void move_cursor(int column, int row) {
    TextSize size = text_screen_size();
    column = std::clamp(column, 0, size.columns - 1);
    row = std::clamp(row, 0, size.rows - 1);
    console.column = column;
    console.row = row;
    if (console.is_terminal && !picture_shown())
        write_to_terminal("\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H");
}

void write_to_terminal(const std::string& bytes) {
    flush_console_buffer();
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(STDERR_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // console write failures are not reported
        done += static_cast<size_t>(n);
    }
}

}  // namespace korva
