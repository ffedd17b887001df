#include "streams/messages.h"

#include <unistd.h>

#include <cstdio>

#include "core/registers.h"
#include "heap/vector_space.h"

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

std::string basic_print(CellRef object) {
    char buffer[64];
    switch (type_byte(object)) {
        case Fixnum: std::snprintf(buffer, sizeof buffer, "%ld", static_cast<long>(fixnum_value(object))); return buffer;
        case Flonum: std::snprintf(buffer, sizeof buffer, "%g", flonum_value(object)); return buffer;
        case String: return "\"" + std::string(string_text(object), string_length(object)) + "\"";
        case Symbol: {
            CellRef name = slot(object, 3);
            return std::string(string_text(name), string_length(name));
        }
        default: std::snprintf(buffer, sizeof buffer, "#<cell: #%lx>", static_cast<unsigned long>(object)); return buffer;
    }
}

}  // namespace

void debug_io_text(const std::string& text) { write_console(text); }
void error_output_text(const std::string& text) { write_console(text); }
void error_output_fresh_line() {
    if (console_column != 0) write_console("\n");
}
void error_output_object(CellRef object) { write_console(basic_print(object)); }
void flush_console_output() {}

}  // namespace korva
