/*
 * Sends message text and escaped printed objects to the stream held in a message variable's value,
 * such as *ERROR-OUTPUT*, and falls back to the console when the variable is unset or holds no
 * stream. message_stream picks the target, then text_on or print_on writes through put_char or the
 * printer, and each public helper binds one variable. Stream cells stay Protected while they are
 * written, because writing to a string stream makes a new cons for each character.
 * console_direct_text writes glyphs straight to the console, without the streams or the heap, and
 * keeps the console column itself.
 */
#include "streams/messages.h"

#include "core/protect_stack.h"
#include "core/system_symbols.h"
#include "host/console.h"
#include "heap/vector_space.h"
#include "reader/printer.h"
#include "streams/open_files.h"
#include "streams/stream_cell.h"
#include "streams/stream_io.h"

namespace korva {

namespace {

// The stream in a message variable, or NIL while the variable has none.
CellRef message_stream(CellRef symbol) {
    // Slot 0 is the symbol's value cell, the same slot set_special_value fills when the standard
    // streams are installed.
    if (symbol == NIL) return NIL;
    CellRef value = slot(symbol, 0);
    return streamp(value) ? value : NIL;
}

// Characters written on the current line of a message stream.
int column_of(CellRef stream) { return stream == NIL ? console.column : stream_column(stream); }

// A NIL target goes to the console here, because put_char would silently discard it.
void put_on(CellRef stream, int code) {
    if (stream == NIL) {
        console_write(code);
    } else {
        put_char(stream, code);
    }
}

void text_on(CellRef symbol, const std::string& text) {
    CellRef target = message_stream(symbol);
    if (target == NIL) {
        // Also before the heap and its stacks exist (the banner).
        for (char c : text) console_write(static_cast<unsigned char>(c));
        return;
    }
    Protected stream(target);
    for (char c : text) put_char(stream, static_cast<unsigned char>(c));
}

// The object is guarded before message_stream runs, so it survives any collection while the stream
// is fetched and written.
void print_on(CellRef symbol, CellRef object, bool newline) {
    ProtectGuard guard(object);
    Protected stream(message_stream(symbol));
    write_escaped_object(object, stream);
    if (newline) put_on(stream, '\n');
}

}  // namespace

void write_escaped_object(CellRef object, CellRef stream) {
    ProtectGuard guard(stream);
    if (stream != NIL) {
        print_object(stream, object, true);
        return;
    }
    // With no stream, the object is printed to a string first and then copied to the console one
    // byte at a time.
    for (char c : print_to_string(object, true)) console_write(static_cast<unsigned char>(c));
}

void standard_output_text(const std::string& text) { text_on(sym::standard_output, text); }
void error_output_text(const std::string& text) { text_on(sym::error_output, text); }
void debug_io_text(const std::string& text) { text_on(sym::debug_io, text); }
void trace_output_text(const std::string& text) { text_on(sym::trace_output, text); }

void standard_output_print(CellRef object) { print_on(sym::standard_output, object, true); }
void error_output_print(CellRef object) { print_on(sym::error_output, object, true); }
void debug_io_print(CellRef object) { print_on(sym::debug_io, object, true); }
void error_output_object(CellRef object) { print_on(sym::error_output, object, false); }
void trace_output_object(CellRef object) { print_on(sym::trace_output, object, false); }

void error_output_fresh_line() {
    Protected stream(message_stream(sym::error_output));
    // column_of falls back to console.column, so a fresh line also works before any stream is
    // installed.
    if (column_of(stream) != 0) put_on(stream, '\n');
}

int debug_io_column() {
    return column_of(message_stream(sym::debug_io));
}

void console_direct_text(const std::string& text) {
    for (char c : text) {
        // A newline goes through raw_console_newline, so only printed glyphs advance the column.
        if (c == '\n') {
            raw_console_newline();
        } else {
            console_put_glyph(static_cast<unsigned char>(c));
            ++console.column;
        }
    }
    // The flush makes the text appear at once, even if the program stops right after this call.
    flush_console_buffer();
}

void flush_console_output() { flush_console_buffer(); }

}  // namespace korva
