// The console line reader: the own line editor, or the terminal's canonical
// line input when *DOS-INPUT* asks for it. Lines are handed out one character
// at a time, each ending in a newline.
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "core/context.h"
#include "core/system_symbols.h"
#include "host/code_page.h"
#include "host/completion.h"
#include "host/console.h"
#include "host/keyboard.h"
#include "host/line_display.h"
#include "host/line_history.h"
#include "host/screen_refresh.h"
#include "host/status.h"
#include "heap/vector_space.h"
#include "streams/open_files.h"

namespace korva {

namespace {

// A long pasted line still fits; only beyond it does the editor beep.
constexpr int MaxLineLength = 4096;
constexpr int MaxHostLineLength = 75;

std::string buffered_line;  // the line being handed out, newline included
size_t read_position = 0;

// The line being edited, the cursor, and where it all stands on the screen.
struct EditState {
    std::string text;
    int cursor = 0;
    int start_column;
    LineDisplay display;

    EditState() : start_column(console.column), display(console.column, console_width()) {}
    int length() const { return static_cast<int>(text.size()); }
    void move_to(int position) {
        display.move_to(text, position);
        cursor = position;
    }
    // Redraws from the cursor to the end and `erase` cells past it.
    void redraw_tail(int erase) {
        display.draw(text, length() + erase);
        display.move_to(text, cursor);
    }
};

void insert_key(EditState& e, int code) {
    if (e.length() >= MaxLineLength) {
        console_beep();
        return;
    }
    e.text.insert(e.text.begin() + e.cursor, static_cast<char>(code));
    e.display.draw(e.text, e.length());
    e.move_to(e.cursor + 1);
}

void backspace_key(EditState& e) {
    if (e.cursor == 0) {
        console_beep();
        return;
    }
    e.move_to(e.cursor - 1);
    e.text.erase(e.text.begin() + e.cursor);
    e.redraw_tail(1);
}

void delete_key(EditState& e) {
    if (e.cursor >= e.length()) {
        console_beep();
        return;
    }
    e.text.erase(e.text.begin() + e.cursor);
    e.redraw_tail(1);
}

void left_key(EditState& e) {
    if (e.cursor == 0) console_beep(); else e.move_to(e.cursor - 1);
}

void right_key(EditState& e) {
    if (e.cursor >= e.length()) console_beep(); else e.move_to(e.cursor + 1);
}

// Shows another line in place of the one displayed, the cursor at its end.
void replace_line(EditState& e, const std::string& replacement) {
    e.move_to(0);
    int old_length = e.length();
    e.text = replacement;
    e.display.draw(e.text, std::max(old_length, e.length()));
    e.move_to(e.length());
}

void up_key(EditState& e) {
    int older = history.recall + 1;
    if (older >= HistoryLines || older >= history.count) {
        console_beep();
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
        console_beep();
        return;
    }
    history.recall = newer;
    replace_line(e, history.lines[newer]);
}

// Starts the line again on a fresh console line, after something was listed
// below it.
void show_again(EditState& e) {
    int cursor = e.cursor;
    e.start_column = 0;
    e.display = LineDisplay(0, console_width());
    e.display.draw(e.text, e.length());
    e.move_to(cursor);
}

void tab_key(EditState& e) {
    e.display.leave(e.text);
    list_completions(e.text, e.cursor);
    raw_console_newline();
    show_again(e);
}

// Leaves the line abandoned on the screen.
void abandon_line(EditState& e) {
    e.display.leave(e.text);
    console_reset_line();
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
    e.display.leave(e.text);
    return hand_out_line(e.text);
}

// Returns the line's first character, or -1 at end of input.
int edit_line() {
    EditState e;
    for (;;) {
        console.column = e.start_column + e.cursor;
        int code = read_key();
        switch (code) {
            case key::CtrlC: e.move_to(e.length()); interrupt_to_top_level();
            case key::CtrlG: abandon_line(e); clean_up();
            case key::CtrlP: abandon_line(e); continue_break();
            case key::Backspace: backspace_key(e); break;
            case key::Tab: tab_key(e); break;
            case key::Return:
            case key::LineFeed: return accept_line(e);
            case key::CtrlT:
                e.display.leave(e.text);
                print_status();
                raw_console_newline();
                e = EditState{};
                break;
            case key::CtrlD:
                if (!e.text.empty()) {
                    console_beep();
                    break;
                }
                [[fallthrough]];
            case key::CtrlZ: abandon_line(e); return -1;
            case key::Escape: replace_line(e, ""); break;
            case key::Home: e.move_to(0); break;
            case key::Up: up_key(e); break;
            case key::Left: left_key(e); break;
            case key::Right: right_key(e); break;
            case key::End: e.move_to(e.length()); break;
            case key::Down: down_key(e); break;
            case key::Delete: delete_key(e); break;
            default:
                if (code >= 32 && code <= 255) insert_key(e, code); else console_beep();
                break;
        }
    }
}

bool host_line_input_wanted() {
    return sym::dos_input != NIL && slot(sym::dos_input, 0) != NIL && !console.stdin_redirected &&
           !console.stdout_redirected;
}

// Keys typed ahead begin the line, shown as the terminal would echo them.
// True when they hold the whole line.
bool take_typed_ahead(std::string& text) {
    for (int code; (code = take_queued_key()) >= 0;) {
        if (code == key::Return || code == key::LineFeed) {
            raw_console_newline();
            return true;
        }
        if (code == key::Backspace && !text.empty()) {
            text.pop_back();
            for (char c : std::string("\b \b")) raw_console_put(c);
        } else if (code >= 32 && code <= 255) {
            text += static_cast<char>(code);
            console_put_glyph(code);
        }
    }
    return false;
}

// The terminal's UTF-8 as code-page characters; what the code page cannot
// hold beeps and is dropped.
std::string from_terminal_text(const std::string& bytes) {
    if (!console.utf8) return bytes;
    std::string text;
    for (size_t i = 0; i < bytes.size();) {
        auto* at = reinterpret_cast<const unsigned char*>(bytes.data() + i);
        int length = std::max(1, utf8_sequence_length(*at));
        length = static_cast<int>(std::min<size_t>(static_cast<size_t>(length), bytes.size() - i));
        long glyph = decode_utf8(at, length);
        int code = glyph < 128 ? static_cast<int>(glyph) : code_of_glyph(static_cast<char32_t>(glyph));
        if (code >= 0) text += static_cast<char>(code); else console_beep();
        i += static_cast<size_t>(length);
    }
    return text;
}

// The rest of the line from the terminal's own canonical line input, with
// its echo and editing; false at its end of file with nothing read.
bool read_canonical_line(std::string& text) {
    std::string bytes;
    char chunk[256];
    bool ended = false;
    console_restore();
    for (;;) {
        ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            ended = bytes.empty();
            break;
        }
        bytes.append(chunk, static_cast<size_t>(n));
        if (bytes.back() == '\n') break;
    }
    console_resume();
    if (!bytes.empty() && bytes.back() == '\n') bytes.pop_back();
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    text += from_terminal_text(bytes);
    return !ended;
}

int host_line_input() {
    screen_before_waiting();
    std::string text;
    bool whole = take_typed_ahead(text);
    flush_console_buffer();
    long started = waiting_clock_now();
    bool ended = !whole && !read_canonical_line(text) && text.empty();
    add_waiting_time(waiting_clock_now() - started);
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
