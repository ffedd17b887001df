#include "streams/messages.h"

#include <unistd.h>

#include <cstdio>

#include "core/registers.h"
#include "heap/vector_space.h"
#include "reader/printer.h"

namespace korva {

// Until the stream layer owns the console, messages go straight to the
// console's handle, with the column kept for fresh lines.
namespace {

int console_column = 0;

void write_console(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    for (char c : text) console_column = (c == '\n') ? 0 : console_column + 1;
}

}  // namespace

void debug_io_text(const std::string& text) { write_console(text); }
void error_output_text(const std::string& text) { write_console(text); }
void error_output_fresh_line() {
    if (console_column != 0) write_console("\n");
}
void error_output_object(CellRef object) { write_console(print_to_string(object, true)); }
void flush_console_output() {}

}  // namespace korva
