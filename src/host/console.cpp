#include "host/console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "host/keyboard.h"
#include "streams/open_files.h"

namespace korva {

ConsoleState console;
void (*console_output_tap)(const char* bytes, size_t count) = nullptr;

namespace {

constexpr int ConsoleBufferSize = 256;
char output_buffer[ConsoleBufferSize];
int buffered = 0;

bool same_file(int a, int b) {
    struct stat sa, sb;
    if (fstat(a, &sa) != 0 || fstat(b, &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

void detect_redirection() {
    console.stdin_redirected = !same_file(STDIN_FILENO, STDERR_FILENO);
    console.stdout_redirected = !same_file(STDOUT_FILENO, STDERR_FILENO);
    console.is_terminal = isatty(STDERR_FILENO) != 0;
}

void flush_console_buffer() {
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
    if (buffered == ConsoleBufferSize) flush_console_buffer();
    output_buffer[buffered++] = static_cast<char>(code);
    if (code == '\n') {
        console.row = std::min(console.row + 1, 0xFFFF);  // the screen's size clamps it when read
        flush_console_buffer();
    }
}

void raw_console_newline() {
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
        do {
            raw_console_put(' ');
            ++console.column;
        } while (console.column % 8 != 0);
    } else {
        raw_console_put(code);
        ++console.column;
    }
    transcript_put(code);
}

}  // namespace korva
