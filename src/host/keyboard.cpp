#include "host/keyboard.h"

#include <poll.h>
#include <cerrno>
#include <unistd.h>

#include <deque>

#include "core/arg_fetch.h"
#include "core/context.h"
#include "core/errors.h"
#include "core/registers.h"
#include "host/console.h"
#include "host/screen_refresh.h"
#include "host/status.h"
#include "heap/constructors.h"

namespace korva {

namespace {

// How long a lone Escape waits for the rest of a sequence.
constexpr int EscapeWaitMs = 50;

// With standard input redirected the keys come from the console's own handle.
int key_source() { return console.stdin_redirected ? STDERR_FILENO : STDIN_FILENO; }

// Keys that arrived while the terminal was asked something; read first,
// except by the break-key poll, which looks only at keys typed since.
std::deque<unsigned char> typed_ahead;
bool fresh_keys_only = false;

class FreshKeysOnly {
public:
    FreshKeysOnly() { fresh_keys_only = true; }
    ~FreshKeysOnly() { fresh_keys_only = false; }
};

bool typed_ahead_waiting() { return !fresh_keys_only && !typed_ahead.empty(); }

// -1 at the end of the source or on a failure.
int read_byte() {
    if (typed_ahead_waiting()) {
        int kept = typed_ahead.front();
        typed_ahead.pop_front();
        return kept;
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
    if (typed_ahead_waiting()) return true;
    struct pollfd p {key_source(), POLLIN, 0};
    return poll(&p, 1, timeout_ms) > 0 && (p.revents & (POLLIN | POLLHUP));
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
    if (!byte_waiting(EscapeWaitMs)) return key::Escape;
    int c = read_byte();
    if (c == '[') return decode_csi();
    if (c == 'O') {
        int letter = read_byte();
        return letter < 0 ? key::Escape : letter_key(letter);
    }
    return key::Extended;
}

// While a picture is shown the wait is cut into slices, so that a resized
// window gets its picture redrawn.
void wait_for_key() {
    screen_before_waiting();
    while (screen_needs_watching() && !byte_waiting(ScreenWatchIntervalMs)) screen_while_waiting();
}

}  // namespace

int key_input_handle() { return key_source(); }

void keep_typed_ahead(const std::string& bytes) { typed_ahead.insert(typed_ahead.end(), bytes.begin(), bytes.end()); }

int read_key() {
    flush_console_buffer();
    long started = waiting_clock_now();
    wait_for_key();
    int c = read_byte();
    int code;
    if (c < 0) {
        code = key::CtrlZ;
    } else if (c == key::Escape) {
        code = decode_escape();
    } else if (c == key::Delete127) {
        code = key::Backspace;
    } else {
        code = c;
    }
    add_waiting_time(waiting_clock_now() - started);
    return code;
}

void check_break() {
    // A redirected standard input is data, not keys; without a terminal
    // there is no keyboard to poll.
    if (!console.initialised || console.stdin_redirected || !console.is_terminal) return;
    int code;
    {
        FreshKeysOnly fresh;
        if (!byte_waiting(0)) return;
        code = read_key();
    }
    switch (code) {
        case key::CtrlB:
            console_reset_line();
            raw_console_newline();
            break_with("**BREAK**", UnboundMarker);
            break;
        case key::CtrlC:
            console_reset_line();
            raw_console_newline();
            back_to_top_level();
        case key::CtrlS: read_key(); break;
        case key::CtrlT: print_status(); break;
        default: break;
    }
}

CellRef lisp_get_key() {
    check_no_more_args();
    return make_integer(read_key());
}

}  // namespace korva
