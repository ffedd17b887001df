#include "host/keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <deque>

#include "core/arg_fetch.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/registers.h"
#include "heap/constructors.h"
#include "host/code_page.h"
#include "host/console.h"
#include "host/screen_refresh.h"
#include "host/status.h"

namespace korva {

namespace {

// How long the rest of an escape sequence or of a UTF-8 character may lag
// behind its first byte.
constexpr int SequenceWaitMs = 50;
// Like the PC's type-ahead buffer, a full queue beeps and drops the key.
constexpr size_t MaxQueuedKeys = size_t{1} << 20;

// What reading the terminal gives besides key codes.
constexpr int SourceEnded = -1;
constexpr int DroppedKey = -2;  // a character the code page cannot hold

std::deque<int> typed_ahead;
// Bytes read but not yet decoded: one read past the end of a broken UTF-8
// character, or keys that came while the terminal was asked something.
std::deque<unsigned char> unread_bytes;

// With standard input redirected the keys come from the console's own handle.
int key_source() { return console.stdin_redirected ? STDERR_FILENO : STDIN_FILENO; }

// -1 at the end of the source or on a failure.
int read_byte() {
    if (!unread_bytes.empty()) {
        int byte = unread_bytes.front();
        unread_bytes.pop_front();
        return byte;
    }
    unsigned char byte;
    for (;;) {
        ssize_t n = read(key_source(), &byte, 1);
        if (n == 1) return byte;
        if (n < 0 && errno == EINTR) continue;
        return -1;
    }
}

bool byte_waiting(int timeout_ms) {
    if (!unread_bytes.empty()) return true;
    struct pollfd p {key_source(), POLLIN, 0};
    return poll(&p, 1, timeout_ms) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR));
}

int tilde_key(int number) {
    switch (number) {
        case 1: case 7: return key::Home;
        case 4: case 8: return key::End;
        case 3: return key::Delete;
        default: return key::Extended;  // an unknown key: the editor beeps
    }
}

int letter_key(int letter) {
    switch (letter) {
        case 'A': return key::Up;
        case 'B': return key::Down;
        case 'C': return key::Right;
        case 'D': return key::Left;
        case 'H': return key::Home;
        case 'F': return key::End;
        default: return key::Extended;
    }
}

// After ESC [ : parameters, then one final byte.
int decode_csi() {
    int number = 0;
    for (;;) {
        int c = read_byte();
        if (c < 0) return key::Escape;
        if (c >= '0' && c <= '9') {
            number = number * 10 + (c - '0');
        } else if (c == '~') {
            return tilde_key(number);
        } else if (c >= 0x40 && c <= 0x7E) {
            return letter_key(c);
        } else if (c != ';') {
            return key::Extended;
        }
    }
}

int decode_escape() {
    if (!byte_waiting(SequenceWaitMs)) return key::Escape;
    int c = read_byte();
    if (c == '[') return decode_csi();
    if (c == 'O') {
        int letter = read_byte();
        return letter < 0 ? key::Escape : letter_key(letter);
    }
    return key::Extended;
}

// The code of a UTF-8 character whose first byte was read; anything the code
// page cannot hold (or broken UTF-8) beeps and is dropped.
int decode_glyph(int lead) {
    unsigned char bytes[4] = {static_cast<unsigned char>(lead)};
    int length = utf8_sequence_length(bytes[0]);
    int have = 1;
    while (have < length && byte_waiting(SequenceWaitMs)) {
        int c = read_byte();
        if (c < 0) break;
        if ((c & 0xC0) != 0x80) {
            unread_bytes.push_front(static_cast<unsigned char>(c));
            break;
        }
        bytes[have++] = static_cast<unsigned char>(c);
    }
    long glyph = have == length ? decode_utf8(bytes, length) : -1;
    int code = glyph < 0 ? -1 : code_of_glyph(static_cast<char32_t>(glyph));
    if (code >= 0) return code;
    console_beep();
    return DroppedKey;
}

// One key from the terminal, or SourceEnded, or DroppedKey.
int read_terminal_key() {
    int c = read_byte();
    if (c < 0) return SourceEnded;
    if (c == key::Escape) return decode_escape();
    if (c == key::Delete127) return key::Backspace;
    if (c >= 128 && console.utf8) return decode_glyph(c);
    return c;
}

// While a picture is shown the wait is cut into slices, so that a resized
// window gets its picture redrawn.
void watch_screen_until_key() {
    screen_before_waiting();
    while (screen_needs_watching() && !byte_waiting(ScreenWatchIntervalMs)) screen_while_waiting();
}

// Waits for the next key typed at the terminal, past the queue.
int wait_for_typed_key() {
    flush_console_buffer();
    long started = waiting_clock_now();
    watch_screen_until_key();
    int code;
    do {
        code = read_terminal_key();
    } while (code == DroppedKey);
    add_waiting_time(waiting_clock_now() - started);
    return code == SourceEnded ? key::CtrlZ : code;
}

void queue_key(int code) {
    if (typed_ahead.size() < MaxQueuedKeys) {
        typed_ahead.push_back(code);
    } else {
        console_beep();
    }
}

void forget_typed_ahead() {
    typed_ahead.clear();
    console_reset_line();
}

// A job in the background leaves the keys to the shell. (A terminal that is
// nobody's controlling terminal has no foreground to ask about.)
bool console_in_foreground() {
    pid_t group = tcgetpgrp(key_source());
    return group < 0 || group == getpgrp();
}

}  // namespace

int read_key() {
    flush_console_buffer();
    int queued = take_queued_key();
    return queued >= 0 ? queued : wait_for_typed_key();
}

int key_input_handle() { return key_source(); }

void keep_typed_ahead(const std::string& bytes) {
    unread_bytes.insert(unread_bytes.end(), bytes.begin(), bytes.end());
    check_break();
}

int take_queued_key() {
    if (typed_ahead.empty()) return -1;
    int code = typed_ahead.front();
    typed_ahead.pop_front();
    return code;
}

void interrupt_to_top_level() {
    forget_typed_ahead();
    raw_console_newline();
    // Nobody is there to go on at a top level: a batch run ends as failed.
    if (batch_mode) fatal_error("interrupted");
    back_to_top_level();
}

void (*break_check_observer)() = nullptr;

void check_break() {
    if (break_check_observer) break_check_observer();
    if (!console.initialised || !console.is_terminal) return;
    // Everything waiting is read, so that a break key behind typed-ahead
    // keys still acts now.
    while (byte_waiting(0) && console_in_foreground()) {
        switch (int code = read_terminal_key()) {
            case SourceEnded: return;
            case DroppedKey: break;
            case key::CtrlB:
                forget_typed_ahead();
                raw_console_newline();
                break_with("**BREAK**", UnboundMarker);
                return;
            case key::CtrlC: interrupt_to_top_level();
            case key::CtrlS: wait_for_typed_key(); break;
            case key::CtrlT: print_status(); break;
            default: queue_key(code); break;
        }
    }
}

CellRef lisp_get_key() {
    check_no_more_args();
    return make_integer(read_key());
}

}  // namespace korva
