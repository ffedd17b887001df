// The console line reader: the own line editor, or the terminal's canonical
// line input when *DOS-INPUT* asks for it. Lines are handed out one character
// at a time, each ending in a newline.
#include <termios.h>
#include <unistd.h>

#include <string>

#include "core/context.h"
#include "core/system_symbols.h"
#include "host/completion.h"
#include "host/console.h"
#include "host/keyboard.h"
#include "host/line_history.h"
#include "host/screen_refresh.h"
#include "host/status.h"
#include "heap/vector_space.h"
#include "streams/open_files.h"

namespace korva {

namespace {

constexpr int MaxLineLength = 76;
constexpr int MaxHostLineLength = 75;

std::string buffered_line;  // the line being handed out, newline included
size_t read_position = 0;

// The line being edited and the cursor; start_column is where it begins.
struct EditState {
    std::string text;
    int cursor = 0;
    int start_column = 0;
};

void echo(int code) { raw_console_put(code); }
void beep() { echo(7); }

void sync_column(const EditState& e) { console.column = e.start_column + e.cursor; }

void move_left(EditState& e, int n) {
    for (int i = 0; i < n; ++i) echo(8);
    e.cursor -= n;
}

// Writes the text from the cursor to the end, blanks `erase` trailing cells,
// and returns the cursor to where it was.
void redraw_tail(EditState& e, int erase) {
    int tail = static_cast<int>(e.text.size()) - e.cursor;
    for (int i = e.cursor; i < static_cast<int>(e.text.size()); ++i) echo(static_cast<unsigned char>(e.text[i]));
    for (int i = 0; i < erase; ++i) echo(' ');
    for (int i = 0; i < tail + erase; ++i) echo(8);
}

void replace_line(EditState& e, const std::string& replacement) {
    move_left(e, e.cursor);
    int old_length = static_cast<int>(e.text.size());
    e.text = replacement;
    for (char c : e.text) echo(static_cast<unsigned char>(c));
    int erase = old_length - static_cast<int>(e.text.size());
    for (int i = 0; i < erase; ++i) echo(' ');
    for (int i = 0; i < erase; ++i) echo(8);
    e.cursor = static_cast<int>(e.text.size());
}

void erase_line(EditState& e) { replace_line(e, ""); }

void insert_key(EditState& e, int code) {
    if (static_cast<int>(e.text.size()) >= MaxLineLength) {
        beep();
        return;
    }
    e.text.insert(e.text.begin() + e.cursor, static_cast<char>(code));
    echo(code);
    ++e.cursor;
    redraw_tail(e, 0);
}

void backspace_key(EditState& e) {
    if (e.cursor == 0) {
        beep();
        return;
    }
    move_left(e, 1);
    e.text.erase(e.text.begin() + e.cursor);
    redraw_tail(e, 1);
}

void delete_key(EditState& e) {
    if (e.cursor >= static_cast<int>(e.text.size())) {
        beep();
        return;
    }
    e.text.erase(e.text.begin() + e.cursor);
    redraw_tail(e, 1);
}

void end_key(EditState& e) {
    for (int i = e.cursor; i < static_cast<int>(e.text.size()); ++i) echo(static_cast<unsigned char>(e.text[i]));
    e.cursor = static_cast<int>(e.text.size());
}

void up_key(EditState& e) {
    int older = history.recall + 1;
    if (older >= HistoryLines || older >= history.count) {
        beep();
        return;
    }
    history.recall = older;
    replace_line(e, history.lines[older]);
}

void down_key(EditState& e) {
    if (e.text.empty() && history.recall >= 0) {
        replace_line(e, history.lines[history.recall]);
        return;
    }
    int newer = history.recall - 1;
    if (newer < 0) {
        beep();
        return;
    }
    history.recall = newer;
    replace_line(e, history.lines[newer]);
}

void tab_key(EditState& e) {
    raw_console_newline();
    list_completions(e.text, e.cursor);
    raw_console_newline();
    e.start_column = 0;
    for (char c : e.text) echo(static_cast<unsigned char>(c));
    for (int i = e.cursor; i < static_cast<int>(e.text.size()); ++i) echo(8);
}

// Leaves the line abandoned on the screen.
void abandon_line() {
    console_reset_line();
    raw_console_newline();
}

int hand_out_line(const std::string& text) {
    buffered_line = text + "\n";
    read_position = 1;
    transcript_write(buffered_line.data(), buffered_line.size());
    console.column = 0;
    return static_cast<unsigned char>(buffered_line[0]);
}

int accept_line(EditState& e) {
    history.accept(e.text);
    raw_console_newline();
    return hand_out_line(e.text);
}

// Returns the line's first character, or -1 at end of input.
int edit_line() {
    EditState e;
    e.start_column = console.column;
    for (;;) {
        sync_column(e);
        int code = read_key();
        switch (code) {
            case key::CtrlC: abandon_line(); back_to_top_level();
            case key::CtrlG: abandon_line(); clean_up();
            case key::CtrlP: abandon_line(); continue_break();
            case key::Backspace: backspace_key(e); break;
            case key::Tab: tab_key(e); break;
            case key::Return:
            case key::LineFeed: return accept_line(e);
            case key::CtrlT:
                print_status();
                raw_console_newline();
                e = EditState{};
                break;
            case key::CtrlZ: abandon_line(); return -1;
            case key::Escape: erase_line(e); break;
            case key::Home: move_left(e, e.cursor); break;
            case key::Up: up_key(e); break;
            case key::Left:
                if (e.cursor == 0) beep(); else move_left(e, 1);
                break;
            case key::Right:
                if (e.cursor >= static_cast<int>(e.text.size())) {
                    beep();
                } else {
                    echo(static_cast<unsigned char>(e.text[e.cursor]));
                    ++e.cursor;
                }
                break;
            case key::End: end_key(e); break;
            case key::Down: down_key(e); break;
            case key::Delete: delete_key(e); break;
            default:
                if (code >= 32 && code <= 255) insert_key(e, code); else beep();
                break;
        }
    }
}

bool host_line_input_wanted() {
    return sym::dos_input != NIL && slot(sym::dos_input, 0) != NIL && !console.stdin_redirected &&
           !console.stdout_redirected;
}

// The terminal's own canonical line input, with its echo and editing.
int host_line_input() {
    screen_before_waiting();
    flush_console_buffer();
    long started = waiting_clock_now();
    console_restore();
    std::string text;
    char chunk[256];
    bool ended = false;
    for (;;) {
        ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            ended = text.empty();
            break;
        }
        text.append(chunk, static_cast<size_t>(n));
        if (text.back() == '\n') break;
    }
    console_resume();
    add_waiting_time(waiting_clock_now() - started);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // The terminal echoed the line end already.
    console.column = 0;
    if (ended) return -1;
    if (static_cast<int>(text.size()) > MaxHostLineLength) text.resize(MaxHostLineLength);
    return hand_out_line(text);
}

}  // namespace

void console_reset_line() {
    buffered_line.clear();
    read_position = 0;
}

int console_read() {
    if (read_position < buffered_line.size()) return static_cast<unsigned char>(buffered_line[read_position++]);
    console_reset_line();
    if (host_line_input_wanted()) return host_line_input();
    return edit_line();
}

}  // namespace korva
