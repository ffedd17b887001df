/*
 * Collects console output for standard error in a 256-byte buffer that is flushed when full and
 * after each newline, and keeps the column and row in the shared console state. console_write is
 * the checked entry: it looks for a break key first, expands tabs, counts columns and passes each
 * code to the transcript, while the raw_ functions skip that bookkeeping.
 */
#include "host/console.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "host/code_page.h"
#include "host/keyboard.h"
#include "streams/open_files.h"

namespace korva {

ConsoleState console;
void (*console_output_tap)(const char* bytes, size_t count) = nullptr;

namespace {

constexpr int ConsoleBufferSize = 256;
char output_buffer[ConsoleBufferSize];
int buffered = 0;

// Two handles count as the same file when device and inode match; a failed fstat counts as
// different, which detect_redirection then reports as redirection.
bool same_file(int a, int b) {
    struct stat sa, sb;
    if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

void detect_redirection() {
    // Standard error is taken as the console, so a standard input or output that is not the same
    // file as it counts as redirected.
    console.stdin_redirected = !same_file(STDIN_FILENO, STDERR_FILENO);
    console.stdout_redirected = !same_file(STDOUT_FILENO, STDERR_FILENO);
    console.is_terminal = isatty(STDERR_FILENO) != 0;
    console.utf8 =
        console.is_terminal && locale_uses_utf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

void flush_console_buffer() {
    // The tap sees the whole buffer before the write, so it gets the bytes even when the write
    // then fails.
    if (console_output_tap && buffered > 0) console_output_tap(output_buffer, static_cast<size_t>(buffered));
    int done = 0;
    while (done < buffered) {
        ssize_t n = write(STDERR_FILENO, output_buffer + done, static_cast<size_t>(buffered - done));
        if (n <= 0) break;  // console write failures are not reported
        done += static_cast<int>(n);
    }
    buffered = 0;
}

void raw_console_put(int code) {
    // Flushing before storing keeps the index below 256, so the store never overruns.
    if (buffered == ConsoleBufferSize) flush_console_buffer();
    output_buffer[buffered++] = static_cast<char>(code);
    if (code == '\n') {
        console.row = std::min(console.row + 1, 0xFFFF);  // the screen's size clamps it when read
        flush_console_buffer();
    }
}

void console_put_glyph(int code) {
    // Only the low byte is kept, so codes are 0-255; those of 128 and above become UTF-8 glyph
    // bytes only on a UTF-8 terminal.
    code &= 255;
    if (code < 128 || !console.utf8) {
        raw_console_put(code);
        return;
    }
    for (char byte : utf8_of(glyph_of_code(code))) raw_console_put(static_cast<unsigned char>(byte));
}

void console_beep() { raw_console_put(7); }

int console_width() {
    if (!console.is_terminal) return 0;
    struct winsize size {};
    // A terminal that cannot report its size, or reports 0 columns, counts as 80 columns wide.
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
    return size.ws_col;
}

void raw_console_newline() {
    // In raw mode a newline alone does not return the cursor, so a terminal gets CR before LF.
    if (console.is_terminal) raw_console_put('\r');
    raw_console_put('\n');
    console.column = 0;
}

void console_write(int code) {
    check_break();
    code &= 255;
    if (code == '\n') {
        raw_console_newline();
    } else if (code == '\t') {
        // The do loop writes a space before testing, so from column 5 three spaces reach column 8,
        // and from column 8 eight spaces reach column 16.
        do {
            raw_console_put(' ');
            ++console.column;
        } while (console.column % 8 != 0);
    } else {
        console_put_glyph(code);
        ++console.column;
    }
    // The transcript receives the code itself, such as a tab, not the spaces or UTF-8 bytes sent
    // to the terminal.
    transcript_put(code);
}

}  // namespace korva
